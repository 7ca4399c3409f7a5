#include "Weekday.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

// dayOfWeek works the weekday sum z exactly, in integers, for every date
// of three finite numbers: each number is first reduced by its period,
// which moves z by a multiple of 7 and so leaves the weekday as it is.
// ARCHITECTURE.md ("Exact weekdays") derives the formula and the periods;
// the static_asserts below hold the periods.

namespace {

constexpr int kMonthPeriod = 35;
constexpr int kDayPeriod = 7;
constexpr int kYearPeriod = 400;
// What z moves by when each number moves by its period: multiples of 7.
static_assert(13 * kMonthPeriod % 5 == 0 && 13 * kMonthPeriod / 5 % 7 == 0);
static_assert(kDayPeriod % 7 == 0);
static_assert((kYearPeriod + kYearPeriod / 4 + 6 * (kYearPeriod / 100) + kYearPeriod / 400) % 7 ==
              0);

// Whole numbers below it enter weekdaySum as they are (see there for the
// room); the tables still take the year's remainder by 400 for its row.
constexpr double kSmallLimit = 0x1p32;
constexpr std::int64_t kMaxSmall = (std::int64_t{1} << 32) - 1;

// Makes January and February months 13 and 14, by exact equality: 1.5 is
// neither. True if the month is then 13 or 14, whose year is the one before
// (a month typed as 13 or 14 moves the year too). The year is lowered in the
// sum, after any reduction, where the 1 cannot be lost to rounding.
template <typename Number>
constexpr bool countFromMarch(Number& month) {
    if (month == 1) {
        month = 13;
    } else if (month == 2) {
        month = 14;
    }
    return month == 13 || month == 14;
}

// The sum z itself, for a month m, day d and year y, all whole in
// [0, 2^32), and t = floor(13 * the month's fraction) in [0, 12]. The year
// is lowered here for yearBefore, after any reduction, and raised by 400,
// which keeps it non-negative and changes nothing modulo 7.
// (13 * (m + 1) + t) / 5 is floor(13 * (m + 1 + the fraction) / 5):
// 13 * (m + 1) + t is whole, and the rest of 13 * the fraction, below 1,
// cannot carry it past a multiple of 5.
template <typename Int>
constexpr Int weekdaySum(Int m, Int t, Int d, Int y, bool yearBefore) {
    y = y + kYearPeriod - yearBefore;
    return (13 * (m + 1) + t) / 5 + d + y + y / 4 + 6 * (y / 100) + y / 400;
}
// The largest sum it forms, every argument at its largest (the reduced
// numbers are smaller), is a constant expression in signed 64 bits, where an
// overflow would not compile: so it fits 64 bits, and with room.
static_assert(weekdaySum<std::int64_t>(kMaxSmall, 12, kMaxSmall + 1, kMaxSmall, false) <
              (std::int64_t{1} << 36));

// w for a sum z >= 0, 1 for Monday to 7 for Sunday. For dates before year 1
// the sum is made non-negative by the reductions, so the remainder is the
// non-negative one and those dates get their weekday too.
template <typename Unsigned>
constexpr std::int32_t weekdayOf(Unsigned z) {
    return static_cast<std::int32_t>((z + 5) % 7 + 1);  // [1, 7]
}
// 1 January 2000, month 13 of 1999, was a Saturday.
static_assert(weekdayOf(weekdaySum<std::uint64_t>(13, 0, 1, 2000, true)) == 6);

// True if x is whole and in [0, 2^32), which i is then set to. The bits of
// a double x >= 0 order as x does, and those of a negative x (its sign bit
// set) or a NaN lie above those of 2^32: one comparison bounds x, where
// x >= 0 && x < kSmallLimit takes two and a branch more.
bool toSmall(double x, std::uint64_t& i) {
    if (std::bit_cast<std::uint64_t>(x) >= std::bit_cast<std::uint64_t>(kSmallLimit)) {
        return false;
    }
    i = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));  // the cheaper conversion
    return static_cast<double>(i) == x;
}

// Below it in magnitude, a double's floor converts to a 64-bit integer.
constexpr double kWhole64Limit = 0x1p63;

// i mod n in [0, n).
template <int n>
std::uint64_t mod(std::int64_t i) {
    const std::int64_t r = i % n;  // (-n, n)
    return static_cast<std::uint64_t>(r < 0 ? r + n : r);
}

// A finite double x as its sign and |x| = mantissa * 2^exponent, the
// mantissa an integer below 2^53 (of 53 bits unless x is subnormal or 0).
struct Binary {
    bool negative;
    std::uint64_t mantissa;
    int exponent;  // [-1074, 971]
};
Binary binaryOf(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> 52 & 0x7ff);  // [0, 2046]
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {  // subnormal, or 0
        return {bits >> 63 != 0, fraction, -1074};
    }
    return {bits >> 63 != 0, fraction | std::uint64_t{1} << 52, biased - 1075};
}

// The exponents e of 2^e in a whole double of 2^63 or more: a 53-bit
// integer times 2^e, e in [11, 971].
constexpr int kMaxWholeExponent = 1023 - 52;

// 2^e mod n for e in [0, kMaxWholeExponent].
template <int n>
constexpr auto kPowersOfTwoMod = [] {
    std::array<std::uint16_t, kMaxWholeExponent + 1> powers{};
    unsigned power = 1 % n;
    for (auto& p : powers) {
        p = static_cast<std::uint16_t>(power);
        power = power * 2 % n;
    }
    return powers;
}();

// floor(x) mod n in [0, n), for any finite x, exactly, in integers: below
// 2^63 in magnitude by a 64-bit remainder, and beyond, where x is whole, as
// its 53-bit integer mantissa times 2^e, each taken mod n.
template <int n>
std::uint64_t floorMod(double x) {
    if (std::fabs(x) < kWhole64Limit) {
        const auto i = static_cast<std::int64_t>(x);      // toward zero
        return mod<n>(i - (x < static_cast<double>(i)));  // the floor
    }
    const Binary b = binaryOf(x);  // exponent in [11, 971]
    const std::uint64_t r =
        b.mantissa % n * kPowersOfTwoMod<n>[static_cast<std::size_t>(b.exponent)] % n;
    return b.negative ? (n - r) % n : r;
}

// x - trunc(x) in (-1, 1), exactly, for a finite x, with no library call:
// from kWhole64Limit in magnitude every double is whole.
double lessWholePart(double x) {
    if (!(std::fabs(x) < kWhole64Limit)) {
        return 0;
    }
    return x - static_cast<double>(static_cast<std::int64_t>(x));  // toward zero
}

// floor(a + b), exactly, for a and b in (-1, 1), by comparisons whose every
// operand is exact: 1 - hi for hi in [0.5, 1) and -1 - lo for lo in
// (-1, -0.5] are exact (Sterbenz), so no step rounds, in any precision the
// arithmetic is worked in (x87's 64-bit mantissa too).
int floorOfSum(double a, double b) {
    const double hi = std::max(a, b);
    const double lo = std::min(a, b);
    if (lo >= 0) {  // a + b in [0, 2): 1 where it reaches 1, which needs hi >= 0.5
        return hi >= 0.5 && lo >= 1 - hi ? 1 : 0;
    }
    if (hi < 0) {  // (-2, 0): -2 where it lies below -1, which needs lo < -0.5
        return lo < -0.5 && hi < -1 - lo ? -2 : -1;
    }
    return hi >= -lo ? 0 : -1;  // (-1, 1)
}

// floor(13 * r), exactly, for r in (-1, 1), in integers: r is a 53-bit
// integer times 2^-shift, shift >= 53 (|r| < 1), and 13 times that integer
// lies below 2^57. No floating-point operation, so no rounding mode or
// precision, and no library call, has a say.
int floorOf13Times(double r) {
    const Binary b = binaryOf(r);
    const int shift = -b.exponent;                  // [53, 1074]
    const std::uint64_t product = 13 * b.mantissa;  // [0, 2^57)
    std::uint64_t whole = 0;                        // floor(13 * |r|), [0, 12]
    bool fraction = product != 0;                   // 13 * |r| is not whole
    if (shift < 64) {
        whole = product >> shift;
        fraction = (product & ((std::uint64_t{1} << shift) - 1)) != 0;
    }
    const auto magnitude = static_cast<int>(whole);
    return b.negative ? -magnitude - fraction : magnitude;  // [-13, 12]
}

// The months with a row of their own: every month of the year, 13 and 14
// among them.
constexpr std::uint32_t kRowMonths = 16;

// For a month m below kRowMonths and a year y in [0, kYearPeriod): z's
// month and year terms mod 7, January and February counted as months 13
// and 14 of the year before. From weekdaySum itself, at compile time; the
// year's period being a multiple of 7, they hold for any year congruent to
// y. Its rows a power of two apart, so that a row's place is a shift.
constexpr std::size_t kRowSize = 512;
static_assert(kRowSize >= kYearPeriod);
constexpr auto kMonthYearTerms = [] {
    std::array<std::array<std::uint8_t, kRowSize>, kRowMonths> terms{};
    for (std::size_t m = 0; m < kRowMonths; ++m) {
        for (std::size_t y = 0; y < kYearPeriod; ++y) {
            std::uint64_t month = m;
            const bool yearBefore = countFromMarch(month);
            terms[m][y] = static_cast<std::uint8_t>(
                weekdaySum<std::uint64_t>(month, 0, 0, y, yearBefore) % 7);
        }
    }
    return terms;
}();

// w of whole numbers, the month and the day below 2^32, by one table row
// where the month has one, with no division instruction: for the common
// line's integers, and for the doubles of a date of small whole numbers or
// a day with a fraction.
template <typename Sum>
std::int32_t tabledDayOfWeek(std::uint64_t month, Sum day, std::uint64_t year) {
    const std::uint32_t y = yearMod400(year);
    if (month >= kRowMonths) {  // not 13 or 14: its year is its own
        return weekdayOf(weekdaySum<std::uint64_t>(month, 0, day, y, false));
    }
    return weekdayOf(static_cast<Sum>(kMonthYearTerms[static_cast<std::size_t>(month)][y] + day));
}

// The days below 2^7, every day of two digits, whose weekday comes by a
// row, with no remainder by 7.
constexpr std::uint32_t kShortDayLimit = 128;
// w for the sum of a month's and year's terms, [0, 6], and a day, by a row
// rather than a remainder.
constexpr std::size_t kShortSumLimit = 6 + kShortDayLimit;
constexpr auto kWeekdayOfSum = [] {
    std::array<std::uint8_t, kShortSumLimit> weekdays{};
    for (std::size_t z = 0; z < kShortSumLimit; ++z) {
        weekdays[z] = static_cast<std::uint8_t>(weekdayOf(z));
    }
    return weekdays;
}();

// w for every date that dayOfWeek's common path declines: a month or year
// that is not whole in [0, 2^32), or a day outside [0, 2^32); numbers of any
// size and sign, and fractions (0 where one is not finite). Each number is
// reduced by its period, exactly: below 2^63 in magnitude as a 64-bit
// integer, beyond as its mantissa and exponent. Each number x is
// its whole part floor(x) and a fraction in [0, 1); x - trunc(x) is exact
// where floor(x) - x need not be, so the fractions are worked from
// r = x - trunc(x) in (-1, 1), which is the fraction less 1 where r < 0.
// The floors of year / 4, / 100 and / 400 see only floor(year); the day's
// and the year's fractions add floor of their sum, 0 or 1; the month's adds
// t to 13 * (m + 1).
std::int32_t anyDayOfWeek(double month, double day, double year) {
    const bool yearBefore = countFromMarch(month);
    if (!std::isfinite(month) || !std::isfinite(day) || !std::isfinite(year)) {
        return 0;
    }
    const double rm = lessWholePart(month);
    const double rd = lessWholePart(day);
    const double ry = lessWholePart(year);
    const int t = floorOf13Times(rm) + 13 * (rm < 0);                // [0, 12]
    const int fractions = floorOfSum(rd, ry) + (rd < 0) + (ry < 0);  // [0, 1]
    return weekdayOf(
        weekdaySum<std::uint64_t>(floorMod<kMonthPeriod>(month), static_cast<std::uint64_t>(t),
                                  floorMod<kDayPeriod>(day) + static_cast<std::uint64_t>(fractions),
                                  floorMod<kYearPeriod>(year), yearBefore));
}

}  // namespace

std::int32_t dayOfWeek(double month, double day, double year) {
    std::uint64_t m = 0;
    std::uint64_t y = 0;
    // A small whole month and year, and a day in [0, 2^32): a fraction of the
    // day, the sum's only one, the floor drops.
    if (toSmall(month, m) && toSmall(year, y) && day >= 0 && day < kSmallLimit) {
        const auto d = static_cast<std::uint64_t>(static_cast<std::int64_t>(day));  // the floor
        return tabledDayOfWeek<std::uint64_t>(m, d, y);
    }
    return anyDayOfWeek(month, day, year);
}

std::int32_t wholeDayOfWeek(std::uint32_t month, std::uint32_t day, std::uint32_t year400) {
    if (month < kRowMonths && day < kShortDayLimit) {
        // Two table rows, no remainder by 7.
        return kWeekdayOfSum[kMonthYearTerms[month][year400] + day];
    }
    return tabledDayOfWeek<std::uint32_t>(month, day, year400);  // the sum below 10^9 + 12
}
