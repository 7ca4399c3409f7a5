#include "Weekday.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>

namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar, in
// exact integers (Howard Hinnant's days_from_civil). Exact for |y| up to
// about 2.5e16 in 64 bits.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                    // [0, 399]
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    return era * 146097 + doe - 719468;
}

// ISO weekday from days since 1970-01-01, a Thursday.
std::int32_t isoWeekday(std::int64_t days) {
    return static_cast<std::int32_t>(((days % 7) + 7 + 3) % 7 + 1);
}

struct Case {
    double month, day, year;
    std::int32_t w;
    std::string_view name;
};

TEST(DayOfWeek, KnownDates) {
    const Case cases[] = {
        {1, 1, 2000, 6, "Saturday"},   // z 2653; January counts in 1999
        {2, 29, 2000, 2, "Tuesday"},   // z 2684
        {12, 25, 2012, 2, "Tuesday"},  // z 2698
        {2, 23, 2013, 6, "Saturday"},  // z 2702
        {1, 1, 2013, 2, "Tuesday"},    // z 2677
        {13, 1, 2013, 2, "Tuesday"},   // 13 is January of the same year
        {14, 1, 2013, 5, "Friday"},    // 14 is February of the same year
        {0, 1, 2013, 4, "Thursday"},   // no validation
        {3, 1.5, 2013, 5, "Friday"},   // z 2652.5: the fraction is dropped
        {2, 29, 2013, 5, "Friday"},    // = 1 March 2013
        {2, 30, 2013, 6, "Saturday"},  // = 2 March 2013
        {7, 4, 1776, 4, "Thursday"},   // z 2350
        {1, 1, 1, 1, "Monday"},        // z 37
        {3, 1, 0, 3, "Wednesday"},     // z 11
        {3, 1, -8, 7, "Sunday"},       // z below the range of a plain remainder
        {1, 1, -1000000, 6, "Saturday"}, {1, 1.5, 2000, 6, "Saturday"},
        {1.5, 1, 2000, 6, "Saturday"},  // z 2632: 1.5 is not January, no year shift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << ' ' << c.day << ' ' << c.year);
        const std::int32_t w = dayOfWeek(c.month, c.day, c.year);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(dayName(w), c.name);
    }
}

TEST(DayOfWeek, EveryDayOfYearsMinus32767To32767MatchesChrono) {
    using namespace std::chrono;
    for (int y = -32767; y <= 32767; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const unsigned last =
                static_cast<unsigned>(year_month_day_last{year{y}, month_day_last{month{m}}}.day());
            for (unsigned d = 1; d <= last; ++d) {
                const year_month_day date{year{y}, month{m}, std::chrono::day{d}};
                const auto expected =
                    static_cast<std::int32_t>(weekday{sys_days{date}}.iso_encoding());
                const std::int32_t w = dayOfWeek(m, d, y);
                if (w != expected) {
                    FAIL() << m << ' ' << d << ' ' << y << ": " << w << " instead of " << expected;
                }
            }
        }
    }
}

TEST(DayOfWeek, YearsOutToSixQuadrillionMatchIntegerReference) {
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> day(1, 31);
    std::uniform_real_distribution<double> magnitude(0, 15.778);  // 10^15.778 ~ 6e15
    const std::int64_t limit = 6'000'000'000'000'000;
    std::int64_t years[100'000] = {limit, -limit, limit - 1, -limit + 1};
    for (std::size_t i = 4; i < std::size(years); ++i) {
        const auto y = static_cast<std::int64_t>(std::pow(10.0, magnitude(random)));
        years[i] = std::min(y, limit) * (i % 2 ? -1 : 1);
    }
    for (const std::int64_t y : years) {
        const int m = month(random);
        const int d = day(random);
        const std::int32_t expected = isoWeekday(daysFromCivil(y, m, d));
        ASSERT_EQ(dayOfWeek(m, d, static_cast<double>(y)), expected) << m << ' ' << d << ' ' << y;
    }
}

TEST(DayOfWeek, InexactSumsInfinitiesAndNanGiveZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double max = std::numeric_limits<double>::max();
    const double cases[][3] = {
        {1, 1, 1e16},  {1, 1, -1e16}, {1, 1, max},   {1, 1, -max},    {1, 1, inf},
        {1, 1, -inf},  {1, 1, nan},   {1, 1e300, 1}, {1, inf, 1},     {1, nan, 1},
        {1e300, 1, 1}, {-inf, 1, 1},  {nan, 1, 1},   {nan, nan, nan},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayOfWeek(c[0], c[1], c[2]), 0) << c[0] << ' ' << c[1] << ' ' << c[2];
    }
}

TEST(DayName, NamesOnlyOneToSeven) {
    const std::string_view names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
    for (std::int32_t w = 1; w <= 7; ++w) {
        EXPECT_EQ(dayName(w), names[w - 1]);
    }
    for (const std::int32_t w : {0, -1, -5, 8, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_TRUE(dayName(w).empty()) << w;
    }
}

}  // namespace
