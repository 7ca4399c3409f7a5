#!/usr/bin/env python3
"""The program as a person at a terminal meets it: what is on the screen
before it waits.
Usage: Terminal_test.py [EMULATOR] PATH-TO-weekday (see TestSupport.py)"""

import os
import select
import subprocess
import termios
import unittest

import TestSupport

PROGRAM = None  # the command that runs it
P, Q = TestSupport.PROMPT, TestSupport.QUESTION
DEADLINE = 10  # seconds to wait for output that is due
QUIET = 0.3  # seconds of silence that show the program prints nothing


class Session:
    """The program on a pseudo-terminal, or on a pair of pipes."""

    def __init__(self, terminal):
        if terminal:
            master, slave = os.openpty()
            # Without echo the screen holds only what the program wrote.
            attributes = termios.tcgetattr(slave)
            attributes[3] &= ~termios.ECHO
            termios.tcsetattr(slave, termios.TCSANOW, attributes)
            self.process = subprocess.Popen(PROGRAM, stdin=slave, stdout=slave,
                                            stderr=subprocess.DEVNULL, start_new_session=True)
            os.close(slave)
            self.read_fd = self.write_fd = master
        else:
            self.process = subprocess.Popen(PROGRAM, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.read_fd = self.process.stdout.fileno()
            self.write_fd = self.process.stdin.fileno()

    def type(self, data):
        os.write(self.write_fd, data)

    def read(self, expected):
        return TestSupport.read_expected(self.read_fd, expected, DEADLINE)

    def silent(self):
        """True if nothing at all comes for a while."""
        ready, _, _ = select.select([self.read_fd], [], [], QUIET)
        return not ready

    def status(self):
        return self.process.wait(timeout=DEADLINE)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process.stdin:
            self.process.stdin.close()
            self.process.stdout.close()
        else:
            os.close(self.read_fd)


class Terminal(unittest.TestCase):
    def setUp(self):
        self.session = Session(terminal=True)

    def tearDown(self):
        self.session.close()

    def test_exchange(self):
        s = self.session
        self.assertEqual(s.read(P), P)  # on the screen while the program waits
        s.type(b"\n")
        self.assertTrue(s.silent())  # an empty line prints nothing
        s.type(b"2 23\n")
        self.assertTrue(s.silent())  # half a date: still waiting, no new prompt
        s.type(b"2013\n")
        self.assertEqual(s.read(b"Saturday\r\n" + Q), b"Saturday\r\n" + Q)
        s.type(b"\n")
        self.assertTrue(s.silent())
        s.type(b"y 1 1 2000\n")  # the words after the answer are the next date
        self.assertEqual(s.read(P + b"Saturday\r\n" + Q), P + b"Saturday\r\n" + Q)
        s.type(b"n\n")
        self.assertEqual(s.status(), 0)
        self.assertEqual(s.read(b"x"), b"")  # nothing more

    def test_ctrl_d_at_the_date_prompt(self):
        s = self.session
        self.assertEqual(s.read(P), P)
        s.type(b"\x04")
        self.assertEqual(s.status(), 0)

    def test_ctrl_d_after_a_year_ends_the_date_then_the_input(self):
        # The first Ctrl-D hands over the line without a line end, the
        # second reads as the end: the year ends there, the date is named,
        # and the end stays the end at the question.
        s = self.session
        self.assertEqual(s.read(P), P)
        s.type(b"3 1 2000\x04")
        self.assertTrue(s.silent())  # the year may go on
        s.type(b"\x04")
        self.assertEqual(s.read(b"Wednesday\r\n" + Q), b"Wednesday\r\n" + Q)
        self.assertEqual(s.status(), 0)

    def test_ctrl_d_at_the_question(self):
        s = self.session
        self.assertEqual(s.read(P), P)
        s.type(b"1 1 2000\n")
        self.assertEqual(s.read(b"Saturday\r\n" + Q), b"Saturday\r\n" + Q)
        s.type(b"\x04")
        self.assertEqual(s.status(), 0)


if __name__ == "__main__":
    PROGRAM = TestSupport.arguments(__doc__).command
    unittest.main(verbosity=2)
