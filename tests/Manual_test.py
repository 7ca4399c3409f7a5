#!/usr/bin/env python3
"""The manual page renders without a warning and fits 60 columns, as the
Windows manual rendered from it does, which speaks of nothing but Windows;
and the page's examples and the README's are what the built program prints
(the README's run it as ./build/weekday, the manual page's as weekday). For
the Windows program (run by Wine), the Windows manual's cmd examples are, in
Wine's cmd; its PowerShell examples are run nowhere.
Usage: Manual_test.py --page=PAGE [--crlf] [EMULATOR] PATH-TO-weekday (see TestSupport.py)"""

import os
import shutil
import subprocess
import tempfile
import unittest

import TestSupport

PAGE = PROGRAM = None  # the page, and the command that runs the program


def render(*options):
    return subprocess.run(["groff", "-man", *options, PAGE], capture_output=True, timeout=60)


class Manual(unittest.TestCase):
    def test_renders_without_warnings(self):
        result = render("-ww", "-z")
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_the_windows_manual_renders_without_warnings(self):
        result = render("-ww", "-z", "-rWindows=1")
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    @unittest.skipUnless(shutil.which("man"), "man is not installed")
    def test_man_shows_both_without_warnings_in_60_columns(self):
        for options in "", "-rWindows=1":
            result = subprocess.run(["man", "--warnings", "-l", PAGE], capture_output=True,
                                    timeout=60, env=dict(os.environ, MANWIDTH="60", MANPAGER="cat",
                                                         MANROFFOPT=options))
            self.assertEqual((result.returncode, result.stderr), (0, b""), options)
            long = [line for line in result.stdout.decode().splitlines() if len(line) > 60]
            self.assertEqual(long, [], options)

    def test_the_windows_manual_speaks_of_windows_alone(self):
        text = render("-Tascii", "-P-cbou", "-rWindows=1").stdout.decode()
        for unix in "Ctrl-D", "SIGPIPE", "SIGHUP", "141", "terminal", "descriptor", "non-blocking",\
                "printf", "sed ", "grep", "$ ", "date(1)", "SEE ALSO", "The Windows program":
            self.assertNotIn(unix, text)
        for windows in "Ctrl-Z, then Enter", "C:\\>", "PS> ", "CRLF":
            self.assertIn(windows, text)



class Examples(unittest.TestCase):
    def test_examples_show_what_the_program_prints(self):
        text = render("-Tascii", "-P-cbou").stdout.decode()
        examples = text[text.index("\nEXAMPLES\n"):text.index("\nSEE ALSO\n")]
        self.check_examples([line.strip() for line in examples.splitlines()] + [""])

    def test_the_readme_examples_show_what_the_program_prints(self):
        readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "README.md")
        with open(readme) as f:
            # Its examples are indented blocks: their lines, and "" for any other.
            self.check_examples([line[4:].rstrip() if line.startswith("    ") else ""
                                 for line in f.read().splitlines()] + [""])

    def check_examples(self, lines):
        """hold_examples of the commands after "$ ", each run in sh, in turn
        and in one directory."""
        directory = TestSupport.on_path(PROGRAM, "weekday")
        self.addCleanup(shutil.rmtree, directory)
        env = dict(os.environ, PATH=directory + os.pathsep + os.environ["PATH"])
        work = tempfile.mkdtemp()  # where the examples make their files, in turn
        self.addCleanup(shutil.rmtree, work)
        # The README's examples run the program as ./build/weekday, from the
        # source tree.
        os.symlink(directory, os.path.join(work, "build"))
        hold_examples(self, lines, "$ ", lambda command: subprocess.run(
            ["sh", "-c", command], capture_output=True, env=env, cwd=work, timeout=60).stdout)


class WindowsExamples(unittest.TestCase):
    # hold_examples of the Windows manual's commands after "C:\>", each run
    # in cmd, in one directory that holds the program as weekday.exe.
    def test_cmd_examples_show_what_the_program_prints(self):
        text = render("-Tascii", "-P-cbou", "-rWindows=1", "-rcR=1").stdout.decode()
        lines = [line.strip() for line in text[text.index("\nEXAMPLES\n"):].splitlines()]
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        shutil.copy(PROGRAM[-1], os.path.join(work, "weekday.exe"))
        hold_examples(self, lines + [""], "C:\\>", lambda command: subprocess.run(
            [*PROGRAM[:-1], "cmd", "/c", command], cwd=work, stdin=subprocess.DEVNULL,
            capture_output=True, timeout=60).stdout)


def hold_examples(test, lines, prompt, run):
    """Runs each line of `lines` that starts with `prompt`, with the lines
    after it that start with "> " (the shell's prompt for more), by
    run(command), and holds what it prints against the lines after those, up
    to an empty line or the next command."""
    commands = [i for i, line in enumerate(lines) if line.startswith(prompt)]
    test.assertTrue(commands)
    for i in commands:
        start = next(j for j in range(i + 1, len(lines)) if not lines[j].startswith("> "))
        end = next(j for j in range(start, len(lines))
                   if lines[j] == "" or lines[j].startswith(prompt))
        command = "\n".join([lines[i][len(prompt):]] + [line[2:] for line in lines[i + 1:start]])
        printed = [line.rstrip() for line in run(command).decode().splitlines()]
        test.assertEqual(printed, lines[start:end], command)


if __name__ == "__main__":
    ARGS = TestSupport.arguments(__doc__, lambda parser: parser.add_argument(
        "--page", required=True, help="the manual page, weekday.1"))
    PAGE, PROGRAM = os.path.abspath(ARGS.page), ARGS.command
    windows = os.path.basename(PROGRAM[0]).startswith("wine")
    unittest.main(verbosity=2, defaultTest=["Manual", "WindowsExamples" if windows else "Examples"])
