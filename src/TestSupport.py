"""For the end-to-end tests: the command that runs the built program, as a
test's arguments give it: the program's path last, an emulator before it
where there is one (wine, for the Windows program), and --crlf where the
program ends its lines with CRLF, as the Windows program does."""

import os


def take_program(argv):
    """Removes the program's arguments from argv, leaving the script's name,
    and returns the command that runs the program and its line end."""
    words = argv[1:]
    del argv[1:]
    crlf = "--crlf" in words
    words = [word for word in words if word != "--crlf"]
    command = words[:-1] + [os.path.abspath(words[-1])]
    return command, b"\r\n" if crlf else b"\n"


def environment(**settings):
    """An environment of just `settings`, and what an emulator needs to run."""
    kept = {name: value for name, value in os.environ.items()
            if name.startswith("WINE") or name == "HOME"}
    return {**kept, **settings}
