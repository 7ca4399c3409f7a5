#!/usr/bin/env python3
"""The built program's weekdays over the whole range of a double, against
the weekday sum worked in exact rational arithmetic on the numbers as read.
Usage: Range_test.py [--crlf] [EMULATOR] PATH-TO-weekday (see TestSupport.py)

Python's int and Fraction are unbounded and exact, and float(text) reads
the same double as the program, so the reference shares nothing with the
program's reductions: it works the sum as it is written."""

import math
import random
import sys
import unittest
from fractions import Fraction

import TestSupport

PROGRAM = None  # the command that runs it
LINE_END = b"\n"
P, Q = TestSupport.PROMPT, TestSupport.QUESTION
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


def expected_name(month, day, year):
    """Every date of three finite numbers is named."""
    return NAMES[exact_weekday(month, day, year) - 1]


def ulps_from(x, steps):
    """The double `steps` places above x (below it for steps < 0)."""
    for _ in range(abs(steps)):
        x = math.nextafter(x, math.inf if steps > 0 else -math.inf)
    return x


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
    if kind < 0.4:  # a few ulps from a whole number, small or up to 2^52
        whole = float(rng.choice([rng.randint(-40, 40), rng.randint(-2**52, 2**52)]))
        return ulps_from(whole, rng.choice([-3, -2, -1, 1, 2, 3]))
    if kind < 0.5:
        return round(rng.uniform(-50, 50), 3)
    return rng.uniform(-1, 1) * 10.0 ** rng.uniform(0, 17)


def month_near_a_thirteenth(rng):
    """A month whose 13 * (month + 1) lies a few ulps from a whole number,
    where the product rounds across it unless worked exactly; most in
    (-1, 0), where month + 1 rounds too."""
    offset = rng.choice([0, 0, 0, 1, rng.randint(-40, 40)])
    return ulps_from(offset + rng.randint(1, 12) / 13 - 1, rng.randint(-3, 3))


def complementary_fractions(rng):
    """A day and a year whose fractions add up to a few ulps from a whole
    number, where their sum in doubles rounds across it."""
    day = rng.randint(-40, 40) + rng.choice([0.5, 0.25, 0.75, rng.random()])
    rest = 1 - (day - math.floor(day))
    year = ulps_from(rng.choice([1, -1]) * rest, rng.randint(-3, 3))
    return (day, year) if rng.random() < 0.5 else (-day, -year)


def date(rng):
    numbers = [whole_number(rng) for _ in range(3)]
    if rng.random() < 0.15:
        numbers[0] = rng.choice([1.0, 2.0, 13.0, 14.0])  # the months that move the year
    kind = rng.random()
    if kind < 0.2:  # one fraction
        numbers[rng.randrange(3)] = number_with_fraction(rng)
    elif kind < 0.35:  # two or three fractions in one date
        for i in rng.sample(range(3), rng.choice([2, 3])):
            numbers[i] = number_with_fraction(rng)
    elif kind < 0.4:
        numbers[1], numbers[2] = complementary_fractions(rng)
    elif kind < 0.5:
        numbers[0] = month_near_a_thirteenth(rng)
        if rng.random() < 0.5:
            numbers[rng.choice([1, 2])] = number_with_fraction(rng)
    elif kind < 0.6:
        # A fraction beside a whole number past 2^53, so that the sum in
        # doubles passes 2^53 with a fraction in it.
        large, fractional = rng.sample(range(3), 2)
        numbers[large] = float(rng.choice([1, -1]) * rng.randint(2**53, 2**70))
        numbers[fractional] = number_with_fraction(rng)
    return tuple(numbers)


def powers_of_two():
    """Whole numbers m * 2^e for every e a double has past 2^52, with the
    smallest and the largest mantissa, of either sign, in each place: the
    reductions of the largest numbers, where each number is its mantissa
    times 2^e."""
    dates = []
    for e in range(52, 1024 - 52):
        for mantissa in (2**52, 2**53 - 1):
            for x in (float(mantissa * 2**e), -float(mantissa * 2**e)):
                dates += [(3.0, 1.0, x), (x, 1.0, 2013.0), (3.0, x, 2013.0), (x, x, x)]
    return dates


class ExactRange(unittest.TestCase):
    def check(self, dates):
        stdin = "y\n".join(f"{m!r} {d!r} {y!r}\n" for m, d, y in dates) + "n\n"
        result = TestSupport.run(PROGRAM, stdin.encode(), timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        passes = result.stdout.split(P)[1:]
        self.assertEqual(len(passes), len(dates))
        for (m, d, y), shown in zip(dates, passes):
            self.assertEqual(shown, expected_name(m, d, y).encode() + LINE_END + Q,
                             f"{m!r} {d!r} {y!r}")

    def test_dates_of_any_size_against_exact_arithmetic(self):
        rng = random.Random(20261222)
        self.check([date(rng) for _ in range(20000)])

    def test_every_power_of_two_against_exact_arithmetic(self):
        self.check(powers_of_two())


if __name__ == "__main__":
    ARGS = TestSupport.arguments(__doc__)
    PROGRAM, LINE_END = ARGS.command, ARGS.line_end
    unittest.main(verbosity=2)
