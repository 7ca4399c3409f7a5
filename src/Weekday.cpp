#include "Weekday.hpp"

#include <cmath>
#include <cstdint>

// The weekday sum is
//
//   z = floor((month + 1) * 26 / 10) + day + year
//       + floor(year / 4) + 6 * floor(year / 100) + floor(year / 400)
//
// after January and February have become months 13 and 14 of the year
// before: the counting year starts in March, so that the leap day, if any,
// is its last day. floor(13 * (month + 1) / 5) counts the weekdays that the
// months from March on shift the first of the month by (30- and 31-day
// months alternate in a 13/5 rhythm); year + floor(year / 4) -
// floor(year / 100) + floor(year / 400) is the shift from the years,
// 365 = 1 (mod 7) and one more for each leap day, with -floor(year / 100)
// entering as 6 * floor(year / 100), the same modulo 7.
//
// Only z modulo 7 matters, and it does not change when the month moves by
// 35 (z moves by 13 * 35 / 5 = 91 = 13 * 7), the day by 7, or the year by 400
// (z moves by 400 + 100 + 6 * 4 + 1 = 525 = 75 * 7). So each number is
// reduced first, exactly, and the rest is small integer arithmetic: exact
// for every date, however large its numbers. Wherever the sum worked in
// doubles is exact at every step (every whole date with all three numbers
// below about 2^45 in magnitude), it is the same sum, and so the same w.

namespace {

constexpr int kMonthPeriod = 35;
constexpr int kDayPeriod = 7;
constexpr int kYearPeriod = 400;

// Beyond it, a sum with a fraction is not exact in a double; below it every
// whole number is.
constexpr double kExactLimit = 0x1p53;

// Every double of magnitude below it, once whole, fits an int64_t.
constexpr double kInt64Limit = 0x1p63;

// x mod n in [0, n), for any x.
int mod(std::int64_t x, int n) {
    const auto r = static_cast<int>(x % n);  // (-n, n)
    return r < 0 ? r + n : r;
}

// floor(x) mod n in [0, n), for any finite x. fmod is exact for every pair
// of doubles, and floor(x) is a whole double.
int floorMod(double x, int n) {
    const double r = std::fmod(std::floor(x), n);  // (-n, n), whole
    return static_cast<int>(r < 0 ? r + n : r);
}

// True if x is whole and fits an int64_t, which is then set to it.
bool toInt64(double x, std::int64_t& i) {
    if (!(std::fabs(x) < kInt64Limit)) {  // also false for NaN
        return false;
    }
    i = static_cast<std::int64_t>(x);
    return static_cast<double>(i) == x;
}

// The month's part of z, floor((13 * (m + 1) + t) / 5), for a month
// m in [0, 34] and t = floor(13 * the month's fraction) in [0, 12].
int monthShift(int m, int t) {
    return (13 * (m + 1) + t) / 5;
}

// The year's whole part in z, y + floor(y / 4) + 6 * floor(y / 100) +
// floor(y / 400), for y in [0, 399]: floor(y / 400) is 0 there.
int yearShift(int y) {
    return y + y / 4 + 6 * (y / 100);
}

// w for z modulo 7 in [0, 6]: the remainder is taken non-negative, so that
// dates before year 1 get their weekday too.
std::int32_t weekdayOf(int z) {
    return (z % 7 + 5) % 7 + 1;  // [1, 7]
}

// The sum worked in doubles as written: used only to bound the dates with a
// fraction, which are named while it stays below 2^53 in magnitude.
double sumInDoubles(double month, double day, double year) {
    return std::floor((month + 1) * 26 / 10) + day + year + std::floor(year / 4) +
           std::floor(year / 100) * 6 + std::floor(year / 400);
}

// floor(a + b), exactly, for a and b in (-1, 1). The rounded sum s and its
// rounding error e add up to a + b exactly (Knuth's two-sum); a + b lies
// below floor(s) only if s is a whole number and e is negative.
int floorOfSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    const double f = std::floor(s);
    return static_cast<int>(f) - (s == f && e < 0);  // [-2, 1]
}

// floor(13 * r), exactly, for r in (-1, 1): fma rounds 13 * r - f once, so
// its sign is that of the exact difference.
int floorOf13Times(double r) {
    const double f = std::floor(13 * r);
    return static_cast<int>(f) - (std::fma(13, r, -f) < 0);  // [-13, 12]
}

// z modulo 7 for a date with a fraction, or with numbers too large for an
// int64_t. Each number x is its whole part floor(x) and a fraction in
// [0, 1); x - trunc(x) is exact, floor(x) - x need not be, so the
// fractions are worked from r = x - trunc(x) in (-1, 1), which is the
// fraction less 1 where r < 0. The floors of year / 4, / 100 and / 400 see
// only floor(year); the year's and the day's fractions add floor of their
// sum, 0 or 1; the month's adds t = floor(13 * its fraction) to 13 * (m + 1)
// before the division by 5, since (13 * (m + 1) + t) has no fraction left
// to carry past a multiple of 5.
int realSumMod7(double month, double day, double year, bool yearBefore) {
    const double rm = month - std::trunc(month);
    const double rd = day - std::trunc(day);
    const double ry = year - std::trunc(year);
    const int t = floorOf13Times(rm) + 13 * (rm < 0);                // [0, 12]
    const int fractions = floorOfSum(rd, ry) + (rd < 0) + (ry < 0);  // [0, 1]
    int y = floorMod(year, kYearPeriod);
    if (yearBefore) {
        y = (y + kYearPeriod - 1) % kYearPeriod;
    }
    return (monthShift(floorMod(month, kMonthPeriod), t) + floorMod(day, kDayPeriod) +
            yearShift(y) + fractions) %
           7;
}

}  // namespace

std::int32_t dayOfWeek(double month, double day, double year) {
    if (month == 1) {
        month = 13;
    } else if (month == 2) {
        month = 14;
    }
    // The year is lowered after it is reduced, where the 1 cannot be lost
    // to rounding.
    const bool yearBefore = month == 13 || month == 14;

    std::int64_t m = 0;
    std::int64_t d = 0;
    std::int64_t y = 0;
    if (toInt64(month, m) && toInt64(day, d) && toInt64(year, y)) {
        int yr = mod(y, kYearPeriod);
        if (yearBefore) {
            yr = (yr + kYearPeriod - 1) % kYearPeriod;
        }
        return weekdayOf(monthShift(mod(m, kMonthPeriod), 0) + mod(d, kDayPeriod) + yearShift(yr));
    }

    if (!std::isfinite(month) || !std::isfinite(day) || !std::isfinite(year)) {
        return 0;
    }
    const bool whole =
        month == std::floor(month) && day == std::floor(day) && year == std::floor(year);
    if (!whole && !(std::fabs(sumInDoubles(month, day, year - yearBefore)) < kExactLimit)) {
        return 0;
    }
    return weekdayOf(realSumMod7(month, day, year, yearBefore));
}

std::string_view dayName(std::int32_t w) {
    static constexpr std::string_view kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
    return w >= 1 && w <= 7 ? kNames[w - 1] : std::string_view();
}
