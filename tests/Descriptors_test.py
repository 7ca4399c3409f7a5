#!/usr/bin/env python3
"""The built program on real descriptors that fail or do not block: a read
that fails is not taken for the end of the input (where poll can watch the
descriptor), and a descriptor in non-blocking mode costs no byte. Every wait is bounded by a timeout.
Usage: Descriptors_test.py [--crlf] [EMULATOR] PATH-TO-weekday (see TestSupport.py)

The Windows program (--crlf, under Wine) has no pseudo-terminal to read: the
cases of a terminal are skipped there."""

import atexit
import fcntl
import os
import platform
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

import TestSupport

PROGRAM = None  # the command that runs it
WINDOWS = False  # the Windows program, under Wine
P, Q = TestSupport.PROMPT, TestSupport.QUESTION
SAT = P + b"Saturday\n" + Q  # with the program's line end, once it is known
TIMEOUT = 30
# System call numbers of read and of the waits in poll, by machine.
SYSCALLS = {"x86_64": {"read": {0}, "poll": {7, 271}},
            "aarch64": {"read": {63}, "poll": {73}}}.get(platform.machine())


def set_nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def read_exactly(fd, size):
    """Reads size bytes from fd, or what comes before its end or the timeout."""
    return TestSupport.read_until(fd, lambda data: len(data) >= size, TIMEOUT,
                                  most=lambda data: size - len(data))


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


def wait_for_state(pid, state, syscall=None):
    """Waits until the process is in `state` (a letter of /proc/PID/stat:
    S asleep, T stopped), and if `syscall` is given, inside that call."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        with open(f"/proc/{pid}/stat") as stat:
            now = stat.read().rsplit(")", 1)[1].split()[0]
        if now == "Z":  # it has ended, and will reach no other state
            raise RuntimeError(f"process {pid} ended before it reached {state}")
        if now == state and syscall is None:
            return
        if now == state:
            with open(f"/proc/{pid}/syscall") as call:
                number = call.read().split()[0]
            if number.isdigit() and int(number) in SYSCALLS[syscall]:
                return
        time.sleep(0.001)  # polling for a state, not standing for one
    raise TimeoutError(f"process {pid} never reached {state} {syscall or ''}")


STARTED = []  # every program started, killed at the end where it still runs


@atexit.register
def kill_the_rest():
    for process in STARTED:
        if process.poll() is None:
            process.kill()


def start(stdin, preexec_fn=None):
    """The program with standard output on a pipe; returns it and the reader."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(PROGRAM, stdin=stdin, stdout=write_end, stderr=subprocess.PIPE,
                               preexec_fn=preexec_fn, start_new_session=True)
    STARTED.append(process)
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
    fd = os.open(os.path.dirname(PROGRAM[-1]), os.O_RDONLY | os.O_DIRECTORY)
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
        for case in (directory, closed, write_only, socket_reset):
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
        for piece in (b"2 23", b" 2013\ny\n1 1 ", b"2000\nn\n"):
            # It waits before the first date and inside one.
            if SYSCALLS:
                wait_for_state(process.pid, "S", "poll")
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
            process = subprocess.Popen(PROGRAM, stdin=stdin, stdout=write_end,
                                       stderr=subprocess.PIPE)
            STARTED.append(process)
            os.close(write_end)
            reader = Reader(read_end, size=1 << 14, pause=0.0005)
            status = process.wait(TIMEOUT)
            stdout = reader.result()
            os.close(read_end)
        self.assertEqual(status, 0)
        self.assertEqual(len(stdout), len(SAT) * dates)
        self.assertEqual(stdout, SAT * dates)
        self.assertEqual(stderr_of(process), b"")


# A pseudo-terminal whose other side hangs up: each says how to time the
# hang-up against the program, which has read one date and is waiting for its
# answer, so that its output so far is SAT. (name, whether standard input is
# in non-blocking mode, what to do before the hang-up, and after it)
def asleep_in_read(pid):
    wait_for_state(pid, "S", "read")


def asleep_in_poll(pid):
    wait_for_state(pid, "S", "poll")


def stopped(pid):
    wait_for_state(pid, "S", "read")
    os.kill(pid, signal.SIGSTOP)
    wait_for_state(pid, "T")


def resume(pid):
    os.kill(pid, signal.SIGCONT)


HANG_UPS = (
    ("asleep in its read", False, asleep_in_read, None),
    ("asleep in poll, standard input in non-blocking mode", True, asleep_in_poll, None),
    ("stopped", False, stopped, resume),
)


class HungUpTerminal(unittest.TestCase):
    """A terminal that hangs up is a failed read however the hang-up falls
    against the program's reads: status 2 after the output so far."""

    def setUp(self):
        if WINDOWS:
            self.skipTest("a pseudo-terminal, which the Windows program does not read")
        if not (SYSCALLS and os.path.exists("/proc/self/syscall")):
            self.skipTest("needs /proc/PID/syscall to see where the program waits")

    def session(self, nonblocking):
        master, slave = os.openpty()
        if nonblocking:
            set_nonblocking(slave)
        process, out = start(slave)
        os.close(slave)
        self.assertEqual(read_exactly(out, len(P)), P)
        os.write(master, b"2 23 2013\n")
        self.assertEqual(read_exactly(out, len(SAT) - len(P)), SAT[len(P):])
        return master, process, out

    def test_a_hang_up_while_the_program_waits_is_status_2(self):
        for name, nonblocking, before, after in HANG_UPS:
            with self.subTest(name):
                master, process, out = self.session(nonblocking)
                before(process.pid)
                os.close(master)
                if after:
                    after(process.pid)
                stdout, status, stderr = finish(process, out)
                self.assertEqual((stdout, status, stderr), (b"", 2, b""))

    def test_a_terminal_hung_up_before_the_program_starts_is_status_2(self):
        for nonblocking in (False, True):
            with self.subTest(nonblocking=nonblocking):
                master, slave = os.openpty()
                if nonblocking:
                    set_nonblocking(slave)
                os.close(master)
                process, out = start(slave)
                os.close(slave)
                self.assertEqual(finish(process, out), (P, 2, b""))


# Ends of input that stay ends, status 0, each after one date: (name, a
# function that starts the program on it, sends the date and ends the input;
# it returns the program, its output descriptor and what to close at the end).
def terminal_ctrl_d():
    master, slave = os.openpty()
    process, out = start(slave)
    os.close(slave)
    os.write(master, b"2 23 2013\n")
    test_read = read_exactly(out, len(SAT))
    os.write(master, b"\x04")  # the terminal stays open until the program ends
    return process, out, test_read, [master]


def pipe_closed():
    read_end, write_end = os.pipe()
    process, out = start(read_end)
    os.close(read_end)
    os.write(write_end, b"2 23 2013\n")
    test_read = read_exactly(out, len(SAT))
    os.close(write_end)
    return process, out, test_read, []


def socket_shut_down():
    mine, theirs = socket.socketpair()
    process, out = start(theirs.fileno())
    theirs.close()
    mine.sendall(b"2 23 2013\n")
    test_read = read_exactly(out, len(SAT))
    mine.shutdown(socket.SHUT_WR)
    return process, out, test_read, [mine]


def regular_file():
    file = tempfile.TemporaryFile()
    file.write(b"2 23 2013\n")
    file.seek(0)
    process, out = start(file)
    return process, out, read_exactly(out, len(SAT)), [file]


class EndsOfInput(unittest.TestCase):
    def test_an_input_that_ends_is_status_0(self):
        for case in (terminal_ctrl_d, pipe_closed, socket_shut_down, regular_file):
            if WINDOWS and case is terminal_ctrl_d:
                continue  # a pseudo-terminal
            with self.subTest(case.__name__):
                process, out, first, keep = case()
                stdout, status, stderr = finish(process, out)
                for thing in keep:
                    os.close(thing) if isinstance(thing, int) else thing.close()
                self.assertEqual((first + stdout, status, stderr), (SAT, 0, b""))


if __name__ == "__main__":
    ARGS = TestSupport.arguments(__doc__)
    PROGRAM, LINE_END = ARGS.command, ARGS.line_end
    WINDOWS = LINE_END == b"\r\n"
    SAT = P + b"Saturday" + LINE_END + Q
    unittest.main(verbosity=2)
