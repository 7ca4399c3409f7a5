"""For the end-to-end tests: the dialogue's texts, the command that runs the
built program as a test's arguments give it, a read that waits for what is
due, and a run that Wine never started made once more.

A script's arguments: its own options first, then --crlf where the program
ends its lines with CRLF, as the Windows program does, then the command
that runs the program: an emulator and its options where there is one
(qemu-user for another architecture, wine for the Windows program), and
the program's path last. unittest's own options (-v, -f, -kPATTERN) may
stand before the command."""

import argparse
import os
import select
import shlex
import stat
import subprocess
import sys
import tempfile
import time

# The dialogue's texts, written out here rather than taken from the program.
PROMPT = b"Enter month, day, and year separated by spaces: "
QUESTION = b"Would you like to enter another date (y/n): "


def arguments(description, add_options=None):
    """Parses the script's arguments (see above): the script's own options,
    as `add_options(parser)` adds them, in a namespace with `command`, the
    command that runs the program, and `line_end`, its line end. sys.argv
    is left to unittest: the script's name and any options it did not know."""
    parser = argparse.ArgumentParser(description=description)
    if add_options:
        add_options(parser)
    parser.add_argument("--crlf", action="store_true",
                        help="the program ends its lines with CRLF")
    parser.add_argument("command", nargs=argparse.REMAINDER,
                        help="[EMULATOR [OPTIONS]] PATH-TO-weekday")
    args, rest = parser.parse_known_args()
    if not args.command:
        parser.error("no command that runs the program")
    args.command = args.command[:-1] + [os.path.abspath(args.command[-1])]
    args.line_end = b"\r\n" if args.crlf else b"\n"
    sys.argv[1:] = rest
    return args


def read_until(fd, enough, timeout, most=lambda data: 4096):
    """Reads from fd until enough(data) holds, its end, an error, or
    `timeout` seconds: what came. Each read takes at most most(data) bytes."""
    data = b""
    end = time.monotonic() + timeout
    while not enough(data):
        ready, _, _ = select.select([fd], [], [], max(0, end - time.monotonic()))
        if not ready:
            break
        try:
            chunk = os.read(fd, most(data))
        except OSError:  # a terminal's other side is gone
            break
        if not chunk:
            break
        data += chunk
    return data


def read_expected(fd, expected, timeout):
    """Reads from fd until exactly `expected` has come, or something else
    has, or its end, or `timeout` seconds: what came."""
    return read_until(fd, lambda got: len(got) >= len(expected) or not expected.startswith(got),
                      timeout)


def alike(command, path):
    """The command that runs the program at `path` as `command` runs its
    program: through the same emulator."""
    return command[:-1] + [os.path.abspath(path)]


def emulated(command):
    """True if the program runs through an emulator."""
    return len(command) > 1


def on_path(command, name):
    """A new directory holding `name`, which runs `command` with its
    arguments: the program as a shell finds it. The caller removes it."""
    directory = tempfile.mkdtemp()
    path = os.path.join(directory, name)
    with open(path, "w") as script:
        script.write(f"#!/bin/sh\nexec {shlex.join(command)} \"$@\"\n")
    os.chmod(path, stat.S_IRWXU)
    return directory


def environment(**settings):
    """An environment of just `settings`, and what an emulator needs to run."""
    kept = {name: value for name, value in os.environ.items()
            if name.startswith("WINE") or name.startswith("QEMU") or name == "HOME"}
    return {**kept, **settings}


def run(command, stdin, timeout=60):
    """subprocess.run of the command on `stdin`, its output captured. Under
    Wine, one run in a few thousand, mostly with many at once, ends with
    status 1 and no output at all, the stream-based baseline's as the
    program's: the Windows process never got to run (neither program ends
    so: each prompts before it reads). Such a run is made once more."""
    result = subprocess.run(command, input=stdin, capture_output=True, timeout=timeout)
    if (os.path.basename(command[0]).startswith("wine") and result.returncode == 1
            and not result.stdout and not result.stderr):
        result = subprocess.run(command, input=stdin, capture_output=True, timeout=timeout)
    return result
