#!/usr/bin/env python3
"""Time per date of the same dates written in other shapes, against the
common shape (whole numbers below 2^32): a session of each shape from a
regular file to a regular file, all shapes run in turn in each round, and
each one's best of the rounds counts, so that a busy spell of the machine
falls on all of them alike.

Usage: Shapes_bench.py WEEKDAY [ROUNDS]"""

import os
import random
import subprocess
import sys
import tempfile
import time

DATES = 500_000
LONG_DATES = 50_000  # for the shapes of hundreds of digits


def common(m, d, y, rng):
    return f"{m} {d} {y}"


def signs(m, d, y, rng):
    return f"+{m} +{d} +{y}"


def scientific(number):
    """23 as 2.3e1, 7 as 7e0."""
    digits = str(number)
    point = "." if len(digits) > 1 else ""
    return f"{digits[0]}{point}{digits[1:]}e{len(digits) - 1}"


def exponents(m, d, y, rng):
    return f"{scientific(m)} {scientific(d)} {scientific(y)}"


def decimal_days(m, d, y, rng):
    return f"{m} {d}.{rng.choice(['25', '5', '75', '125'])} {y}"


def year_of(digits):
    def shape(m, d, y, rng):
        count = rng.randint(*digits) if isinstance(digits, tuple) else digits
        return f"{m} {d} {rng.randint(10 ** (count - 1), 10 ** count - 1)}"
    return shape


SHAPES = [
    ("common: 2 23 2013", common, DATES),
    ("signs: +2 +23 +2013", signs, DATES),
    ("exponents: 2e0 2.3e1 2.013e3", exponents, DATES),
    ("decimal days: 2 23.25 2013", decimal_days, DATES),
    ("years of 11 to 15 digits", year_of((11, 15)), DATES),
    ("years of 16 digits", year_of(16), DATES),
    ("years of 17 to 19 digits", year_of((17, 19)), DATES),
    ("years of 300 digits", year_of(300), LONG_DATES),
]


def session(shape, count, seed=1):
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        m, d, y = rng.randint(1, 12), rng.randint(1, 28), rng.randint(1, 9999)
        lines.append(shape(m, d, y, rng) + "\ny\n")
    return ("".join(lines)[:-2] + "n\n").encode()


def run(program, stdin_path, stdout_path):
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run([program], stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def main():
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with tempfile.TemporaryDirectory() as work:
        inputs = []
        for i, (name, shape, count) in enumerate(SHAPES):
            path = os.path.join(work, f"shape{i}")
            with open(path, "wb") as f:
                f.write(session(shape, count))
            inputs.append((name, path, count, os.path.getsize(path)))
        best = [float("inf")] * len(inputs)
        out = os.path.join(work, "out")
        for _ in range(rounds):
            for i, (_, path, _, _) in enumerate(inputs):
                best[i] = min(best[i], run(program, path, out))
    per_date = [seconds / count for seconds, (_, _, count, _) in zip(best, inputs)]
    print(f"{'shape':32} {'ns/date':>8} {'vs common':>10} {'MB/s in':>8}")
    for (name, _, count, size), seconds, each in zip(inputs, best, per_date):
        print(f"{name:32} {each * 1e9:8.1f} {each / per_date[0]:9.2f}x {size / seconds / 1e6:8.0f}")


if __name__ == "__main__":
    main()
