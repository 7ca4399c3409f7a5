#!/usr/bin/env python3
"""Instructions per date, by callgrind, for each shape of Shapes_bench.py:
the count of a session of 2N dates less that of N dates, over N, so that
what the program does once (its start, its buffers) drops out. Counts of
instructions, not times: the same for the same binary and inputs on any
machine load, so that a change of a few instructions a date shows.

Usage: Instructions_bench.py WEEKDAY [DATES]  (N, 20000 unless given)"""

import os
import re
import subprocess
import sys
import tempfile

from Shapes_bench import SHAPES, session


def instructions(program, stdin_path):
    with open(stdin_path, "rb") as stdin:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                 program], stdin=stdin, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, check=True)
    return int(re.search(rb"Collected : (\d+)", result.stderr).group(1))


def main():
    program = sys.argv[1]
    dates = int(sys.argv[2]) if len(sys.argv) > 2 else 20_000
    print(f"{'shape':32} {'instructions/date':>18}")
    with tempfile.TemporaryDirectory() as work:
        for name, shape, _ in SHAPES:
            counts = []
            for count in (dates, 2 * dates):
                path = os.path.join(work, "session")
                with open(path, "wb") as f:
                    f.write(session(shape, count))
                counts.append(instructions(program, path))
            print(f"{name:32} {(counts[1] - counts[0]) / dates:18.1f}")


if __name__ == "__main__":
    main()
