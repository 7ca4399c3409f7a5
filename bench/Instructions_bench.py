#!/usr/bin/env python3
"""Instructions and mispredicted branches per date, by callgrind (with its
branch simulation), for each shape of Shapes_bench.py: the count of a
session of 2N dates less that of N dates, over N, so that what the program
does once (its start, its buffers) drops out. Counts, not times: the same
for the same binary and inputs on any machine load, so that a change of a
few instructions a date shows. The mispredicts are those of callgrind's
model of a predictor, conditional and indirect branches together: a guide
to where a processor's predictor fails, not its count.

Usage: Instructions_bench.py WEEKDAY [DATES]  (N, 20000 unless given)"""

import os
import re
import subprocess
import sys
import tempfile

from Shapes_bench import SHAPES, session


def counts(program, stdin_path):
    """Instructions and mispredicted branches of one run."""
    with open(stdin_path, "rb") as stdin:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--branch-sim=yes",
                                 "--callgrind-out-file=/dev/null", program], stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    # Ir Bc Bcm Bi Bim: instructions, conditional branches and their
    # mispredicts, indirect branches and theirs.
    ir, _, bcm, _, bim = map(int, re.search(rb"Collected : ([\d ]+)", result.stderr).group(1).split())
    return ir, bcm + bim


def main():
    program = sys.argv[1]
    dates = int(sys.argv[2]) if len(sys.argv) > 2 else 20_000
    print(f"{'shape':32} {'instructions/date':>18} {'mispredicts/date':>17}")
    with tempfile.TemporaryDirectory() as work:
        for name, shape, _ in SHAPES:
            runs = []
            for count in (dates, 2 * dates):
                path = os.path.join(work, "session")
                with open(path, "wb") as f:
                    f.write(session(shape, count))
                runs.append(counts(program, path))
            (ir1, miss1), (ir2, miss2) = runs
            print(f"{name:32} {(ir2 - ir1) / dates:18.1f} {(miss2 - miss1) / dates:17.3f}")


if __name__ == "__main__":
    main()
