#!/usr/bin/env python3
"""The program as another program on pipes meets it: one that writes a date
and waits for the whole answer before it writes on, which deadlocks unless
every prompt is out before the program waits.
Usage: Peer_test.py [--crlf] [EMULATOR] PATH-TO-weekday (see TestSupport.py)"""

import contextlib
import subprocess
import unittest

import TestSupport

PROGRAM = None  # the command that runs it
LINE_END = b"\n"
P, Q = TestSupport.PROMPT, TestSupport.QUESTION
DEADLINE = 30  # seconds to wait for output that is due


def read(stream, expected):
    return TestSupport.read_expected(stream.fileno(), expected, DEADLINE)


@contextlib.contextmanager
def on_pipes():
    """The program with pipes for its standard input and output, ended at
    the last."""
    process = subprocess.Popen(PROGRAM, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        process.stdout.close()


class Peer(unittest.TestCase):
    def assert_ends_with_nothing_more(self, process):
        self.assertEqual(process.wait(timeout=DEADLINE), 0)
        self.assertEqual(process.stdout.read(), b"")

    def test_every_prompt_is_out_before_the_program_waits(self):
        with on_pipes() as process:
            self.assertEqual(read(process.stdout, P), P)
            for typed, expected in ((b"2 23 2013\n", b"Saturday\n" + Q),
                                    (b"y\n", P),
                                    (b"1 1 2000\n", b"Saturday\n" + Q),
                                    (b"y 3 1 -8\n", P + b"Sunday\n" + Q),
                                    # A line ended by a CR alone is answered at
                                    # once, with nothing after the CR yet.
                                    (b"y\r", P),
                                    (b"2 23 2013\r", b"Saturday\n" + Q)):
                process.stdin.write(typed)
                process.stdin.flush()
                expected = expected.replace(b"\n", LINE_END)
                self.assertEqual(read(process.stdout, expected), expected)
            process.stdin.write(b"n\n")
            process.stdin.close()
            self.assert_ends_with_nothing_more(process)

    def test_ctrl_z_ends_the_input_for_good(self):
        """The Windows program: input after a Ctrl-Z, in a later write, is
        never read."""
        if LINE_END != b"\r\n":
            self.skipTest("the Windows program's text input")
        with on_pipes() as process:
            process.stdin.write(b"2 23 2013 y\r\n\x1a")
            process.stdin.flush()
            expected = (P + b"Saturday\n" + Q + P).replace(b"\n", LINE_END)
            self.assertEqual(read(process.stdout, expected), expected)
            try:
                process.stdin.write(b"1 1 2000 n\r\n")
                process.stdin.close()
            except BrokenPipeError:  # it has ended, as it should
                pass
            self.assert_ends_with_nothing_more(process)


if __name__ == "__main__":
    ARGS = TestSupport.arguments(__doc__)
    PROGRAM, LINE_END = ARGS.command, ARGS.line_end
    unittest.main(verbosity=2)
