#!/usr/bin/env python3
"""The built program's weekdays over the whole range of a double, against
the weekday sum worked in exact rational arithmetic on the numbers as read.
Usage: Range_test.py PATH-TO-weekday

Python's int and Fraction are unbounded and exact, and float(text) reads
the same double as the program, so the reference shares nothing with the
program's reductions: it works the sum as it is written."""

import math
import os
import random
import subprocess
import sys
import unittest
from fractions import Fraction

PROGRAM = None
P = b"Enter month, day, and year separated by spaces: "
Q = b"Would you like to enter another date (y/n): "
NAMES = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
DOUBLE_MAX = sys.float_info.max


def exact_weekday(month, day, year):
    """The weekday sum of three doubles in exact arithmetic: 1 to 7."""
    m, d, y = Fraction(month), Fraction(day), Fraction(year)
    if m == 1:
        m = Fraction(13)
    elif m == 2:
        m = Fraction(14)
    if m in (13, 14):
        y -= 1
    z = (math.floor((m + 1) * 26 / 10) + d + y + math.floor(y / 4) + 6 * math.floor(y / 100)
         + math.floor(y / 400))
    return (math.floor(z) + 5) % 7 + 1


def floor_double(x):
    return float(math.floor(x)) if math.isfinite(x) else x


def sum_in_doubles(month, day, year):
    """The same sum in double-precision steps, which bounds the dates with a
    fraction that are named."""
    if month == 1:
        month = 13.0
    elif month == 2:
        month = 14.0
    if month in (13, 14):
        year -= 1
    return (floor_double((month + 1) * 26 / 10) + day + year + floor_double(year / 4)
            + floor_double(year / 100) * 6 + floor_double(year / 400))


def expected_name(month, day, year):
    whole = all(x == math.floor(x) for x in (month, day, year))
    if not whole and not abs(sum_in_doubles(month, day, year)) < 2.0**53:
        return None
    return NAMES[exact_weekday(month, day, year) - 1]


def whole_number(rng):
    """A whole double: small, near a month or day, or of any magnitude."""
    kind = rng.random()
    if kind < 0.3:
        return float(rng.randint(-3, 45))
    magnitude = 10.0 ** rng.uniform(0, 308)
    if kind < 0.35:
        magnitude = rng.choice([2.0**52, 2.0**53, 2.0**63, 2.0**64, DOUBLE_MAX]) + rng.choice(
            [0.0, -1.0, 1.0, 2.0])
    return float(math.floor(magnitude)) * rng.choice([1, -1])


def number_with_fraction(rng):
    kind = rng.random()
    if kind < 0.2:  # just below or above a whole day
        return rng.randint(-40, 40) + rng.choice([0.9999999999999999, 1e-300, -1e-300,
                                                  0.5, -0.5, 1e-15])
    if kind < 0.4:
        return round(rng.uniform(-50, 50), 3)
    return rng.uniform(-1, 1) * 10.0 ** rng.uniform(0, 17)


def date(rng):
    numbers = [whole_number(rng) for _ in range(3)]
    if rng.random() < 0.15:
        numbers[0] = rng.choice([1.0, 2.0, 13.0, 14.0])  # the months that move the year
    if rng.random() < 0.3:
        numbers[rng.randrange(3)] = number_with_fraction(rng)
    return tuple(numbers)


class ExactRange(unittest.TestCase):
    def test_dates_of_any_size_against_exact_arithmetic(self):
        rng = random.Random(20261222)
        dates = [date(rng) for _ in range(20000)]
        stdin = "y\n".join(f"{m!r} {d!r} {y!r}\n" for m, d, y in dates) + "n\n"
        result = subprocess.run([PROGRAM], input=stdin.encode(), capture_output=True, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        passes = result.stdout.split(P)[1:]
        self.assertEqual(len(passes), len(dates))
        named = 0
        for (m, d, y), shown in zip(dates, passes):
            name = expected_name(m, d, y)
            named += name is not None
            expected = (name.encode() + b"\n" if name else b"") + Q
            self.assertEqual(shown, expected, f"{m!r} {d!r} {y!r}")
        # Most dates are named: the test holds names, not only silences.
        self.assertGreater(named, len(dates) // 2)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
