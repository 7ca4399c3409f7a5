#include "Weekday.hpp"

#include <cmath>

namespace {

// 2^53: below it every integer is exact in a double.
constexpr double kExactLimit = 9007199254740992.0;

}  // namespace

std::int32_t dayOfWeek(double month, double day, double year) {
    // The counting year starts in March, so that the leap day, if any, is the
    // last day of it: January and February are months 13 and 14 of the year
    // before.
    if (month == 1) {
        month = 13;
    } else if (month == 2) {
        month = 14;
    }
    if (month == 13 || month == 14) {
        year -= 1;
    }

    // floor((month + 1) * 26 / 10) counts the weekdays that the months from
    // March on shift the first of the month by (30- and 31-day months
    // alternate in a 13/5 rhythm). year + floor(year / 4) - floor(year / 100)
    // + floor(year / 400) is the shift from the years, 365 = 1 (mod 7) and
    // one more for each leap day; -floor(year / 100) enters as
    // 6 * floor(year / 100), the same modulo 7. For integer inputs every term
    // is an integer and the sum is exact while it stays below 2^53.
    const double z = std::floor((month + 1) * 26 / 10) + day + year + std::floor(year / 4) +
                     std::floor(year / 100) * 6 + std::floor(year / 400);

    // Also false for NaN.
    if (!(std::fabs(z) < kExactLimit)) {
        return 0;
    }
    // The whole-number part of z is exact in 64 bits, and reduced before
    // anything is added to it so that nothing can overflow.
    const std::int64_t r = static_cast<std::int64_t>(z) % 7;  // [-6, 6]
    // (r + 5) is in [-1, 11]; adding 7 before the remainder makes it
    // non-negative, so dates before year 1 get their weekday too.
    return static_cast<std::int32_t>((r + 5 + 7) % 7 + 1);  // [1, 7]
}

std::string_view dayName(std::int32_t w) {
    static constexpr std::string_view kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
    return w >= 1 && w <= 7 ? kNames[w - 1] : std::string_view();
}
