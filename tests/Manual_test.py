#!/usr/bin/env python3
"""The manual page renders without a warning, and its examples are what the
built program prints.
Usage: Manual_test.py PAGE [EMULATOR] PATH-TO-weekday (see TestSupport.py)"""

import os
import shutil
import subprocess
import unittest

import TestSupport

PAGE = PROGRAM = None  # the page, and the command that runs the program


def render(*options):
    return subprocess.run(["groff", "-man", *options, PAGE], capture_output=True, timeout=60)


class Manual(unittest.TestCase):
    def test_renders_without_warnings(self):
        result = render("-ww", "-z")
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    @unittest.skipUnless(shutil.which("man"), "man is not installed")
    def test_man_shows_it_without_warnings(self):
        result = subprocess.run(["man", "--warnings", "-l", PAGE], capture_output=True,
                                timeout=60, env=dict(os.environ, MANWIDTH="80", MANPAGER="cat"))
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_examples_show_what_the_program_prints(self):
        text = render("-Tascii", "-P-cbou").stdout.decode()
        examples = text[text.index("\nEXAMPLES\n"):text.index("\nSEE ALSO\n")]
        lines = [line.strip() for line in examples.splitlines()] + [""]
        commands = [i for i, line in enumerate(lines) if line.startswith("$ ")]
        self.assertTrue(commands)
        directory = TestSupport.on_path(PROGRAM, "weekday")
        self.addCleanup(shutil.rmtree, directory)
        env = dict(os.environ, PATH=directory + os.pathsep + os.environ["PATH"])
        for i in commands:
            end = lines.index("", i)
            shown = lines[i + 1:end]
            result = subprocess.run(["sh", "-c", lines[i][2:]], capture_output=True, env=env,
                                    timeout=60)
            printed = [line.rstrip() for line in result.stdout.decode().splitlines()]
            self.assertEqual(printed, shown, lines[i])


if __name__ == "__main__":
    ARGS = TestSupport.arguments(__doc__, lambda parser: parser.add_argument(
        "page", help="the manual page, weekday.1"))
    PAGE, PROGRAM = os.path.abspath(ARGS.page), ARGS.command
    unittest.main(verbosity=2)
