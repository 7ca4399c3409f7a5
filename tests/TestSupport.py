"""For the end-to-end tests: the command that runs the built program, as a
test's arguments give it: the program's path last, an emulator before it
where there is one (qemu-user for another architecture, wine for the Windows
program), and --crlf where the program ends its lines with CRLF, as the
Windows program does."""

import os
import shlex
import stat
import subprocess
import tempfile


def take_flag(argv, flag):
    """Removes `flag` from argv; True if it was there."""
    there = flag in argv
    argv[:] = [word for word in argv if word != flag]
    return there


def take_option(argv, name):
    """Removes `name=VALUE` from argv; VALUE, or None if it was not there."""
    values = [word.split("=", 1)[1] for word in argv if word.startswith(name + "=")]
    argv[:] = [word for word in argv if not word.startswith(name + "=")]
    return values[0] if values else None


def take_program(argv):
    """Removes the program's arguments from argv, leaving the script's name,
    and returns the command that runs the program and its line end."""
    crlf = take_flag(argv, "--crlf")
    words = argv[1:]
    del argv[1:]
    command = words[:-1] + [os.path.abspath(words[-1])]
    return command, b"\r\n" if crlf else b"\n"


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
