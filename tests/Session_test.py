#!/usr/bin/env python3
"""Generated sessions and gigabyte-long tokens, on the built program.

Usage: Session_test.py --baseline=BASELINE [--sanitized] [--crlf] [EMULATOR] WEEKDAY
(see TestSupport.py)

BASELINE is the same dialogue on the standard streams, run as WEEKDAY is; on
every generated session the program must end, with status 0 or 1, nothing on
standard error, output in the dialogue's order, and exactly the baseline's
output and status. Memory is bounded by a few MiB over what a session of one
date takes (an emulator's own memory counts in both); under sanitizers it is
not checked (their shadow memory counts)."""

import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import unittest

import TestSupport

PROGRAM = BASELINE = None  # the commands that run them
SANITIZED = False
P, Q = TestSupport.PROMPT, TestSupport.QUESTION
NAMES = b"Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday"


def dialogue(line_end):
    """The output of any session, with the program's line end."""
    return re.compile(b"(?:" + re.escape(P) + b"(?:(?:(?:" + NAMES + b")" + re.escape(line_end)
                      + b")?" + re.escape(Q) + b")?)*")


SAT = DIALOGUE = None  # made for the program's line end
SEED = 20261222


def sessions():
    """How many sessions to generate: fewer through an emulator, where each
    run of the two programs costs many times as much (qemu) or starts a
    Windows process (Wine)."""
    return 300 if TestSupport.emulated(PROGRAM) else 3000


def word(rng):
    kind = rng.random()
    if kind < 0.45:  # a number of some date
        return rng.choice([str(rng.randint(-3, 15)), str(rng.randint(0, 40)),
                           str(rng.randint(-10000, 10000)), str(rng.randint(0, 10**17)),
                           f"{rng.uniform(-50, 50):.3f}", f"{rng.randint(1, 9)}e{rng.randint(-3, 20)}",
                           "+7", "-0", ".5", "1.", "1e-400"])
    if kind < 0.70:  # an answer
        return rng.choice(["y", "y", "Y", "yes", "no", "No", "nn", "n", "N"])
    if kind < 0.90:  # not a number
        return rng.choice(["abc", "2/23/2013", "inf", "nan", "1e", "1e+", "+", "-", ".",
                           "0x1p3", "1.2.3", "1e400", "--1", "\xff", "x" * rng.randint(1, 9)])
    # overlong
    return rng.choice(["9" * 5000, "z" * 5000, "0" * 5000 + "1", "1" + "0" * 400,
                       "0." + "0" * 3000 + "1e3000"])


def session(rng):
    parts = []
    for _ in range(rng.randint(0, 40)):
        parts.append(word(rng))
        parts.append(rng.choice([" ", " ", " ", "\n", "\t", "\r\n", "\n\n", "  \n ", "\v", "\f"]))
    text = "".join(parts).encode("utf-8", "surrogateescape")
    if rng.random() < 0.3:  # the input ends early, anywhere
        text = text[:rng.randint(0, len(text))]
    return text


def run(program, stdin):
    result = TestSupport.run(program, stdin)
    return result.returncode, result.stdout, result.stderr


class GeneratedSessions(unittest.TestCase):
    def test_sessions_end_in_order_and_as_the_baseline(self):
        rng = random.Random(SEED)
        inputs = [session(rng) for _ in range(sessions())]

        def both(stdin):
            return stdin, run(PROGRAM, stdin), run(BASELINE, stdin)

        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            for stdin, (status, stdout, stderr), baseline in pool.map(both, inputs):
                with self.subTest(stdin=stdin[:200]):
                    self.assertIn(status, (0, 1))
                    self.assertEqual(stderr, b"")
                    self.assertIsNotNone(DIALOGUE.fullmatch(stdout))
                    self.assertEqual((status, stdout), baseline[:2])


def feed(process, pieces):
    """Writes pieces of (bytes, repeat count) to the process's standard input."""
    try:
        for chunk, times in pieces:
            for _ in range(times):
                process.stdin.write(chunk)
        process.stdin.close()
    except BrokenPipeError:
        pass


MIB = 1 << 20


def long_token():
    """The length of the long tokens: a GiB, or a quarter of one through an
    emulator; either is far past the memory bound."""
    return (256 if TestSupport.emulated(PROGRAM) else 1024) * MIB


def peak_memory(pieces):
    """The program's output, status and peak memory in KiB on the input."""
    with tempfile.NamedTemporaryFile() as report:
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name, *PROGRAM],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        writer = threading.Thread(target=feed, args=(process, pieces))
        writer.start()
        # A program that hangs is killed: its output then ends, short.
        deadline = threading.Timer(600, process.kill)
        deadline.start()
        with process.stdout:
            stdout = process.stdout.read()
        writer.join()
        deadline.cancel()
        status = process.wait(timeout=60)
        return stdout, status, int(report.read().split()[-1])


class GigabyteTokens(unittest.TestCase):
    """Memory stays bounded however long a line, a word or a number is: it
    grows by less than 16 MiB over a session of one date. (The tokens are a
    GiB long, or a quarter of one: see long_token.)"""

    @classmethod
    def setUpClass(cls):
        stdout, status, cls.one_date_kib = peak_memory([(b"2 23 2013 n\n", 1)])
        assert (stdout, status) == (SAT, 0), (stdout, status)

    def check(self, pieces, expected):
        stdout, status, peak_kib = peak_memory(pieces)
        self.assertEqual((stdout, status), (expected, 0))
        if not SANITIZED:
            self.assertLess(peak_kib - self.one_date_kib, 16 * 1024)

    def test_line(self):
        self.check([(b"x" * MIB, long_token() // MIB), (b"\n2 23 2013 n\n", 1)], P + SAT)

    def test_word(self):
        self.check([(b"2 23 2013\n", 1), (b"y" * MIB, long_token() // MIB),
                    (b" 2 23 2013 n\n", 1)], SAT + SAT)

    def test_number(self):
        # 2013 followed by that many zeros, scaled back: exactly 2013.
        zeros = long_token()
        self.check([(b"2 23 2013", 1), (b"0" * MIB, zeros // MIB), (b"e-%d n\n" % zeros, 1)],
                   SAT)


if __name__ == "__main__":
    def options(parser):
        parser.add_argument("--baseline", required=True, metavar="PATH",
                            help="the dialogue on the standard streams")
        parser.add_argument("--sanitized", action="store_true",
                            help="the program is built with sanitizers")
    ARGS = TestSupport.arguments(__doc__, options)
    PROGRAM, LINE_END = ARGS.command, ARGS.line_end
    BASELINE, SANITIZED = ARGS.baseline, ARGS.sanitized
    SAT, DIALOGUE = P + b"Saturday" + LINE_END + Q, dialogue(LINE_END)
    BASELINE = TestSupport.alike(PROGRAM, BASELINE)
    unittest.main(verbosity=2)
