#!/usr/bin/env python3
"""The built program on real descriptors that fail or do not block: a read
that fails is never taken for the end of the input, and a descriptor in
non-blocking mode costs no byte. Every wait is bounded by a timeout.
Usage: Descriptors_test.py PATH-TO-weekday"""

import fcntl
import os
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = None
P = b"Enter month, day, and year separated by spaces: "
Q = b"Would you like to enter another date (y/n): "
SAT = P + b"Saturday\n" + Q
TIMEOUT = 30


def set_nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def read_exactly(fd, size):
    """Reads size bytes from fd, or what comes before its end or the timeout."""
    data = b""
    deadline = time.monotonic() + TIMEOUT
    while len(data) < size:
        ready, _, _ = select.select([fd], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(fd, size - len(data)) if ready else b""
        if not chunk:
            break
        data += chunk
    return data


class Reader(threading.Thread):
    """Reads a descriptor to its end, `size` bytes at a time with `pause`
    seconds between reads."""

    def __init__(self, fd, size=1 << 16, pause=0.0):
        super().__init__(daemon=True)
        self.fd, self.size, self.pause, self.data = fd, size, pause, bytearray()
        self.start()

    def run(self):
        while chunk := os.read(self.fd, self.size):
            self.data += chunk
            time.sleep(self.pause)

    def result(self):
        """What was read, once the descriptor's writers have all closed it."""
        self.join(TIMEOUT)
        if self.is_alive():
            raise TimeoutError("standard output was not closed")
        return bytes(self.data)


def start(stdin, preexec_fn=None):
    """The program with standard output on a pipe; returns it and the reader."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen([PROGRAM], stdin=stdin, stdout=write_end, stderr=subprocess.PIPE,
                               preexec_fn=preexec_fn, start_new_session=True)
    os.close(write_end)
    return process, read_end


def finish(process, stdout_fd):
    """Waits for the program; returns its output, status and standard error."""
    reader = Reader(stdout_fd)
    status = process.wait(TIMEOUT)
    stdout = reader.result()
    os.close(stdout_fd)
    return stdout, status, stderr_of(process)


def stderr_of(process):
    with process.stderr:
        return process.stderr.read()


# Each sets up a standard input whose read fails, runs the program on it and
# says what the program printed before: (what it is, function).
def directory(test):
    fd = os.open(os.path.dirname(PROGRAM), os.O_RDONLY | os.O_DIRECTORY)
    process, out = start(fd)
    os.close(fd)
    return finish(process, out), P


def closed(test):
    process, out = start(subprocess.DEVNULL, preexec_fn=lambda: os.close(0))
    return finish(process, out), P


def write_only(test):
    with tempfile.TemporaryFile() as file:
        fd = os.open(f"/proc/self/fd/{file.fileno()}", os.O_WRONLY)
        process, out = start(fd)
        os.close(fd)
        return finish(process, out), P


def terminal_hung_up(test):
    """A pseudo-terminal that is not the program's controlling terminal,
    whose other side closes after one date."""
    master, slave = os.openpty()
    process, out = start(slave)
    os.close(slave)
    test.assertEqual(read_exactly(out, len(P)), P)
    os.write(master, b"2 23 2013\n")
    test.assertEqual(read_exactly(out, len(SAT) - len(P)), SAT[len(P):])
    os.close(master)
    stdout, status, stderr = finish(process, out)
    return (SAT + stdout, status, stderr), SAT


def socket_reset(test):
    """A socketpair whose peer closes with bytes it never read: the program's
    next read gives ECONNRESET."""
    mine, theirs = socket.socketpair()
    process, out = start(theirs.fileno())
    mine.sendall(b"2 23 2013\n")
    test.assertEqual(read_exactly(out, len(SAT)), SAT)
    theirs.sendall(b"unread")  # stays in mine's queue
    theirs.close()
    mine.close()
    stdout, status, stderr = finish(process, out)
    return (SAT + stdout, status, stderr), SAT


class ReadErrors(unittest.TestCase):
    def test_a_failed_read_ends_with_status_2_after_the_output_so_far(self):
        for case in (directory, closed, write_only, terminal_hung_up, socket_reset):
            with self.subTest(case.__name__):
                (stdout, status, stderr), expected = case(self)
                self.assertEqual(stdout, expected)
                self.assertEqual(status, 2)
                self.assertEqual(stderr, b"")


class NonBlocking(unittest.TestCase):
    def test_standard_input_waits_for_a_writer_that_pauses(self):
        read_end, write_end = os.pipe()
        set_nonblocking(read_end)
        process, out = start(read_end)
        os.close(read_end)
        reader = Reader(out)
        for piece in (b"", b"2 23", b" 2013\ny\n1 1 ", b"2000\nn\n"):
            time.sleep(0.3)  # the program waits before the first date and inside one
            os.write(write_end, piece)
        os.close(write_end)
        self.assertEqual(process.wait(TIMEOUT), 0)
        self.assertEqual(reader.result(), SAT + SAT)
        self.assertEqual(stderr_of(process), b"")

    def test_standard_output_loses_no_byte_to_a_slow_reader(self):
        dates = 100_000
        with tempfile.TemporaryFile() as stdin:
            stdin.write(b"2 23 2013 y\n" * (dates - 1) + b"2 23 2013 n\n")
            stdin.seek(0)
            read_end, write_end = os.pipe()
            set_nonblocking(write_end)
            process = subprocess.Popen([PROGRAM], stdin=stdin, stdout=write_end,
                                       stderr=subprocess.PIPE)
            os.close(write_end)
            reader = Reader(read_end, size=1 << 14, pause=0.0005)
            status = process.wait(TIMEOUT)
            stdout = reader.result()
            os.close(read_end)
        self.assertEqual(status, 0)
        self.assertEqual(len(stdout), len(SAT) * dates)
        self.assertEqual(stdout, SAT * dates)
        self.assertEqual(stderr_of(process), b"")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
