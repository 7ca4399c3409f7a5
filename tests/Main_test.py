#!/usr/bin/env python3
"""End to end: the built program fed a whole standard input, its exact
standard output and exit status checked.
Usage: Main_test.py [--binary-mode-parent=PARENT] [--crlf] [EMULATOR] PATH-TO-weekday
(see TestSupport.py)

PARENT, for the Windows program, runs it with standard input in binary mode."""

import os
import signal
import subprocess
import unittest

import TestSupport

PROGRAM = None  # the command that runs it
BINARY_MODE_PARENT = None  # the command that runs it from such a parent
LINE_END = b"\n"
P, Q = TestSupport.PROMPT, TestSupport.QUESTION


def answer(name):
    """One full pass: prompt, name and its line end, question."""
    return P + name + b"\n" + Q


SAT = answer(b"Saturday")

# (what it shows, standard input, standard output, exit status)
CASES = [
    ("a whole exchange", b"2 23 2013\nn\n", SAT, 0),
    ("a date over three lines", b"2\n23\n2013\nn\n", SAT, 0),
    ("date and answer on one line, no final line end", b"2 23 2013 n", SAT, 0),
    ("N ends too, blanks before it do not matter", b"2 23 2013\n   N\n", SAT, 0),
    ("only n and N end", b"1 1 2000\nno\n1 1 2000\nNo\n1 1 2000\nyes\n1 1 2000\ny\n"
     b"1 1 2000\nnn\n1 1 2000\n0\n1 1 2000\nn\n", SAT * 7, 0),
    ("words after the answer are the next date", b"1 1 2000 y 1 1 2000 n\n", SAT * 2, 0),
    ("empty lines print nothing", b"\n\n2 23\n\n2013\n\n\nn\n", SAT, 0),
    ("tabs, carriage returns, vertical tabs and form feeds are blanks",
     b"\t2\r\n23\v2013\f\r\nn\r\n", SAT, 0),
    ("whole numbers of any size are named", b"1 1 1e16 y 3 1 -1e300 n",
     answer(b"Saturday") + answer(b"Sunday"), 0),
    ("dates with a fraction of any size are named", b"1 1.5 1e16\ny\n3 1.5 1e16\nn\n",
     answer(b"Saturday") + answer(b"Wednesday"), 0),
    ("a fraction of a day is dropped before year 1 too", b"3 1.5 -100 n",
     answer(b"Thursday"), 0),
    ("with a fractional year the fractions add before the floor", b"3 1.5 2000.5 n",
     answer(b"Thursday"), 0),
    ("a fractional month leaves the reading of the next year as it is",
     b"1.5 1 1 y 1 1 7e22 y 1 1 5967465e18 n",
     answer(b"Sunday") + answer(b"Friday") + answer(b"Monday"), 0),
    ("dates before year 1", b"3 1 -8\ny\n1 1 -1000000\nn\n",
     answer(b"Sunday") + answer(b"Saturday"), 0),
    ("no validation", b"13 1 2013 y 14 1 2013 y 0 1 2013 y 3 1.5 2013 y 2 30 2013 n",
     answer(b"Tuesday") + answer(b"Friday") + answer(b"Thursday") + answer(b"Friday")
     + answer(b"Saturday"), 0),
    ("numbers in any standard form", b"+2 2.3e1 20130e-1 n", SAT, 0),
    ("month, day, year in that order: the day first is another month",
     b"23 2 2013 n", answer(b"Tuesday"), 0),
    ("a date with dashes is three numbers with signs", b"2013-02-23 n",
     answer(b"Wednesday"), 0),
    ("dates before the Gregorian reform get the proleptic weekday", b"10 4 1582 n",
     answer(b"Monday"), 0),
    ("a UTF-8 byte-order mark begins the input", b"\xef\xbb\xbf2 23 2013\nn\n", SAT, 0),
    ("a byte-order mark anywhere else is a word", b"2 23 2013 y \xef\xbb\xbf1 1 2000\n"
     b"2 23 2013 n\n", SAT + P + SAT, 0),
    ("UTF-16 is no number: each line a word that is not", "2 23 2013\nn\n".encode("utf-16"),
     P * 4, 0),
    # The end of the input.
    ("end at the first prompt", b"", P, 0),
    ("end after blank lines at a prompt", b" \n\t\n", P, 0),
    ("end at the question", b"2 23 2013\n", SAT, 0),
    ("end at the question after blanks", b"2 23 2013\n  \n", SAT, 0),
    ("end after one number of a date", b"2", P, 1),
    ("end after two numbers of a date", b"2 23\n", P, 1),
    # Words that are not numbers: no weekday, the rest of the line is
    # dropped, the date is asked for again.
    ("a date with slashes", b"2/23/2013\n2 23 2013\nn\n", P + SAT, 0),
    ("the rest of the line goes, the next line counts", b"x 1 1 2000\n2 23 2013 n\n",
     P + SAT, 0),
    ("a bad third number", b"2 23 y2013 2 23 2013\n2 23 2013 n\n", P + SAT, 0),
    ("not numbers: inf, nan, lone signs and points",
     b"inf\nnan\n+ 1 1\n- 1 1\n. 1 1\n-.e1\n2 23 2013\nn\n", P * 6 + SAT, 0),
    ("hexadecimal reads its 0 and leaves the rest", b"1 1 0x7d0\n", SAT + P, 0),
    ("an exponent without digits", b"1e 1 1\n1 1e+ 1\n2 23 2013 n\n", P * 2 + SAT, 0),
    ("a number too large for a double", b"1e400 1 1\n2 23 2013 n\n", P + SAT, 0),
    ("a number too small for a double is 0", b"3 1 1e-400\nn\n", answer(b"Wednesday"), 0),
    ("a long number too large for a double", b"3 1 1" + b"0" * 500 + b"e-100 n\n" +
     b"3 1 1" + b"0" * 400 + b":e-5\n2 23 2013 n", P * 2 + SAT, 0),
    ("numbers longer than a read, with exponents past a double's",
     b"3 1 " + b"7" * 70000 + b"e200000\n3 1 " + b"7" * 70000 + b"e-200000 n",
     P + answer(b"Wednesday"), 0),
    ("a long number too small for a double is 0", b"3 1 0." + b"0" * 500 + b"1e100 n",
     answer(b"Wednesday"), 0),
    ("a bad number at the end of the input", b"2 23 2013x", SAT + P, 0),
    ("a bad word and no more input", b"hello", P * 2, 0),
    ("a prompt for each line that is no date, past the output's buffer", b"x\n" * 6000,
     P * 6001, 0),
    ("an exponent cut by the end of the input", b"3 1 1e", P * 2, 0),
    ("a lone CR ends no dropped line", b"x 1\r2 23 2013 n\n2 23 2013 n", P + SAT, 0),
    ("a bad number after two good ones, then the end", b"2 23 2013e", P * 2, 0),
    ("2013.2.3 reads 2013.2 and leaves .3", b"2 23 2013.2.3\n", SAT + P, 0),
]


def lines(output):
    """The output with the program's line ends."""
    return output.replace(b"\n", LINE_END)


def run(stdin):
    return TestSupport.run(PROGRAM, stdin)


class Dialogue(unittest.TestCase):
    def test_cases(self):
        for what, stdin, stdout, status in CASES:
            with self.subTest(what, stdin=stdin):
                result = run(stdin)
                # All three at once, so that a failure shows the whole run.
                self.assertEqual((result.stdout, result.returncode, result.stderr),
                                 (lines(stdout), status, b""))

    def test_arguments_and_environment_are_ignored(self):
        result = subprocess.run(PROGRAM + ["--help", "-x"], input=b"2 23 2013 n",
                                capture_output=True, timeout=60,
                                env=TestSupport.environment(LANG="de_DE.UTF-8"))
        self.assertEqual((result.stdout, result.returncode), (lines(SAT), 0))

    def test_a_long_unreadable_line_is_dropped(self):
        stdin = b"x" * (64 << 20) + b"\n2 23 2013 n\n"
        result = run(stdin)
        self.assertEqual((result.stdout, result.returncode), (lines(P + SAT), 0))


class WindowsText(unittest.TestCase):
    """The Windows program reads its input as text: CRLF is a line end, and
    Ctrl-Z ends the input wherever it stands, as Ctrl-Z then Enter does at a
    console."""

    def setUp(self):
        if LINE_END != b"\r\n":
            self.skipTest("the Windows program's text input")

    def test_ctrl_z_ends_the_input_whatever_mode_the_parent_left(self):
        commands = [("text mode", PROGRAM)]
        if BINARY_MODE_PARENT:
            commands.append(("binary mode", BINARY_MODE_PARENT))
        for mode, command in commands:
            for what, stdin, stdout, status in (
                    ("at the question", b"2 23 2013\r\n\x1a\r\n", SAT, 0),
                    ("at a date prompt", b"2 23 2013 y\r\n\x1a 1 1 2000 n", SAT + P, 0),
                    ("before a word", b"2 23 2013 y\r\n\x1a1 1 2000 n\r\n", SAT + P, 0),
                    ("inside a date", b"2 23\x1a 2013 n", P, 1)):
                with self.subTest(what, mode=mode):
                    result = TestSupport.run(command, stdin)
                    self.assertEqual((result.stdout, result.returncode),
                                     (lines(stdout), status))


class OutputFailure(unittest.TestCase):
    """When standard output cannot be written, the program ends, not with 0."""

    def test_full_device(self):
        with open("/dev/full", "wb") as full:
            for stdin in (b"2 23 2013 n", b"1 1 2000 y\n" * 100000):
                result = subprocess.run(PROGRAM, input=stdin, stdout=full,
                                        stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, b"")

    def test_a_failed_write_ends_the_program_with_no_wait_for_input(self):
        # Standard input stays open and empty: the program may not wait on it.
        read_end, write_end = os.pipe()
        try:
            with open("/dev/full", "wb") as full:
                process = subprocess.Popen(PROGRAM, stdin=read_end, stdout=full,
                                           stderr=subprocess.PIPE)
                os.close(read_end)
                self.assertEqual(process.wait(60), 2)
                self.assertEqual(process.stderr.read(), b"")
                process.stderr.close()
        finally:
            os.close(write_end)

    def test_a_failed_write_ends_an_endless_word(self):
        with open("/dev/zero", "rb") as zero, open("/dev/full", "wb") as full:
            result = subprocess.run(PROGRAM, stdin=zero, stdout=full, stderr=subprocess.PIPE,
                                    timeout=60)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, b"")

    @staticmethod
    def run_on_closed_pipe(sigpipe):
        """The program writing to a pipe whose reader has gone, with SIGPIPE's
        disposition set to `sigpipe`."""
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            return subprocess.run(
                PROGRAM, input=b"1 1 2000 y\n" * 100000, stdout=write_end,
                stderr=subprocess.PIPE, timeout=60,
                preexec_fn=lambda: signal.signal(signal.SIGPIPE, sigpipe))
        finally:
            os.close(write_end)

    def test_closed_pipe_ends_it_by_sigpipe(self):
        if LINE_END == b"\r\n":
            self.skipTest("Windows has no SIGPIPE")
        result = self.run_on_closed_pipe(signal.SIG_DFL)
        self.assertEqual((result.returncode, result.stderr), (-signal.SIGPIPE, b""))

    def test_closed_pipe_with_sigpipe_ignored(self):
        result = self.run_on_closed_pipe(signal.SIG_IGN)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, b"")

if __name__ == "__main__":
    ARGS = TestSupport.arguments(__doc__, lambda parser: parser.add_argument(
        "--binary-mode-parent", metavar="PARENT", help="runs the Windows program"))
    PROGRAM, LINE_END, parent = ARGS.command, ARGS.line_end, ARGS.binary_mode_parent
    if parent:  # the program by its path as Wine shows it (drive Z: is /)
        BINARY_MODE_PARENT = TestSupport.alike(PROGRAM, parent) + [
            "Z:" + PROGRAM[-1].replace("/", "\\")]
    unittest.main(verbosity=2)
