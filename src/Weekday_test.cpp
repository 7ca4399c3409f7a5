#include "Weekday.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace {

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
        {1, 1, -1000000, 6, "Saturday"},
        {1, 1.5, 2000, 6, "Saturday"},
        {1.5, 1, 2000, 6, "Saturday"},  // z 2632: 1.5 is not January, no year shift
        // Whole numbers whose sum is small, but not exact at every step in
        // doubles: (month + 1) * 26 rounds.
        {982144660543610, 1, 2013, 6, "Saturday"},
        // Whole numbers whose sum passes 2^53 get their weekday all the same.
        {1, 1, 1e300, 2, "Tuesday"},
        // A fraction of a day is dropped for negative sums too: halfway
        // through 1 March of year -100 is a Thursday, as that day is.
        {3, 1.5, -100, 4, "Thursday"},
        // A fraction just below a whole day: the sum in doubles rounds up to
        // 2652, the exact sum lies just below it.
        {3, 0.9999999999999999, 2013, 4, "Thursday"},
        // Each step of the exact arithmetic of fractions. 13 times the
        // month's fraction, just below 10, rounds up to 10 in doubles, and
        // 13 * 5 + 10 is a multiple of 5: only the exact product tells the
        // day.
        {4.769230769230769, 1, 2013, 2, "Tuesday"},
        // The day's and the year's fractions add up to just below 1, or -1,
        // or just beyond, and their sum in doubles, or in x87's 64-bit
        // mantissa and then in doubles, rounds to 1 or -1: only a floor
        // worked without rounding tells the day. Fractions of either sign.
        {3, 0.49999999999999994, 2013.5, 4, "Thursday"},
        {3, 0x1.fcp-54, 0x1.fffffffffffffp-1, 2, "Tuesday"},   // 1 - 2^-60
        {3, -0x1.fcp-54, -0x1.fffffffffffffp-1, 7, "Sunday"},  // -1 + 2^-60
        {3, -0.5000000000000001, -2013.5, 4, "Thursday"},      // -1 - 2^-53
        {3, -0.5, -2013.5, 5, "Friday"},                       // -1
        {3, 0.75, -0.25, 1, "Monday"},
        {3, 0.25, -0.75, 7, "Sunday"},
        // Fractions that add up to 1, -1 or 0 exactly.
        {3, 0.25, 2013.75, 5, "Friday"},
        {3, 0.5, 2013.5, 5, "Friday"},
        {3, -0.25, -2013.75, 5, "Friday"},
        {3, -0.25, 2013.25, 4, "Thursday"},
        {3, 0.25, -2013.25, 6, "Saturday"},
        // Dates with a fraction whose sum in doubles passes 2^53 are named
        // too: halfway through 1 March 10^16, as that day is.
        {3, 1.5, 1e16, 3, "Wednesday"},
        {3, 1, 1e16, 3, "Wednesday"},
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

// Random whole numbers of magnitude 10^0 to 10^digits, of either sign.
class WholeNumbers {
  public:
    WholeNumbers(std::uint64_t seed, double digits) : random_(seed), magnitude_(0, digits) {}
    double operator()() {
        const double x = std::floor(std::pow(10.0, magnitude_(random_)));
        return sign_(random_) ? -x : x;
    }

  private:
    std::mt19937_64 random_;
    std::uniform_real_distribution<double> magnitude_;
    std::bernoulli_distribution sign_;
};

// An exact signed integer of 128 bits, two's complement, in four 32-bit
// limbs: what the reference calendars below need, on targets with no
// 128-bit integer type too (i386, armhf). Sums, differences and products by
// a small constant wrap modulo 2^128 as the integers do; the references stay
// far inside (below 2^112 in magnitude).
class Exact {
  public:
    // Implicit, as the integers convert: the references read as they would.
    // cppcheck-suppress noExplicitConstructor
    Exact(std::int64_t i = 0)  // NOLINT(google-explicit-constructor)
        : limbs_{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i >> 32),
                 static_cast<std::uint32_t>(i < 0 ? ~0U : 0U),
                 static_cast<std::uint32_t>(i < 0 ? ~0U : 0U)} {}

    // x, which must be whole and below 2^127 in magnitude. Each step is
    // exact: a division by a power of two, a floor, a remainder of 2^32.
    static Exact ofWhole(double x) {
        Exact r;
        double magnitude = std::fabs(x);
        for (std::uint32_t& limb : r.limbs_) {
            limb = static_cast<std::uint32_t>(std::fmod(magnitude, 0x1p32));
            magnitude = std::floor(magnitude / 0x1p32);
        }
        return x < 0 ? -r : r;
    }

    friend Exact operator+(const Exact& a, const Exact& b) {
        Exact r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            carry += std::uint64_t{a.limbs_[i]} + b.limbs_[i];
            r.limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        return r;
    }
    Exact operator-() const {
        Exact r;
        for (std::size_t i = 0; i < 4; ++i) {
            r.limbs_[i] = ~limbs_[i];
        }
        return r + 1;
    }
    friend Exact operator-(const Exact& a, const Exact& b) {
        return a + -b;
    }
    // a * k for a constant k >= 0.
    friend Exact operator*(std::uint32_t k, const Exact& a) {
        Exact r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            carry += std::uint64_t{a.limbs_[i]} * k;
            r.limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        return r;
    }
    bool negative() const {
        return (limbs_[3] >> 31) != 0;
    }
    friend bool operator==(const Exact& a, const Exact& b) {
        return a.limbs_ == b.limbs_;
    }

    // floor(a / k) for k > 0.
    friend Exact floorDiv(const Exact& a, std::uint32_t k) {
        // Of a non-negative a, by long division; of a negative one, the
        // floor is -ceil(-a / k) = -floor((-a + k - 1) / k).
        const Exact n = a.negative() ? -a + (k - 1) : a;
        Exact q;
        std::uint64_t rest = 0;
        for (std::size_t i = 4; i-- > 0;) {
            rest = rest << 32 | n.limbs_[i];
            q.limbs_[i] = static_cast<std::uint32_t>(rest / k);
            rest %= k;
        }
        return a.negative() ? -q : q;
    }
    // a - k * floor(a / k), in [0, k), for k > 0.
    friend std::uint32_t floorMod(const Exact& a, std::uint32_t k) {
        return (a - k * floorDiv(a, k)).limbs_[0];
    }

  private:
    std::array<std::uint32_t, 4> limbs_;  // the lowest first
};

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar, in
// exact integers (Howard Hinnant's days_from_civil), here in 128 bits:
// exact for |y| up to about 10^33.
Exact daysFromCivil(const Exact& y0, std::uint32_t m, std::uint32_t d) {
    const Exact y = y0 - (m <= 2);
    const Exact era = floorDiv(y, 400);
    const Exact yoe = y - 400 * era;                                            // [0, 399]
    const std::uint32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const Exact doe = 365 * yoe + floorDiv(yoe, 4) - floorDiv(yoe, 100) + doy;  // [0, 146096]
    return 146097 * era + doe - 719468;
}

// The weekday sum of whole numbers as it is written, in exact 128-bit
// integers (for numbers below about 10^36), and its weekday by a
// non-negative remainder.
std::int32_t sumWeekday(Exact m, const Exact& d, Exact y) {
    if (m == 1 || m == 2) {
        m = m + 12;
    }
    if (m == 13 || m == 14) {
        y = y - 1;
    }
    const Exact z = floorDiv(26 * (m + 1), 10) + d + y + floorDiv(y, 4) + 6 * floorDiv(y, 100) +
                    floorDiv(y, 400);
    return static_cast<std::int32_t>(floorMod(z + 5, 7) + 1);
}

TEST(DayOfWeek, FractionalMonthsMatchExactArithmetic) {
    // A month a / 2^k, with a whole day and year: floor(13 * (month + 1) / 5)
    // is floor(13 * (a + 2^k) / (5 * 2^k)) in exact integers. The fractions
    // next to whole numbers and to the places where 13 * the fraction
    // reaches a whole number, of either sign, and random ones.
    std::mt19937_64 random(13);  // NOLINT(cert-msc32-c,cert-msc51-cpp): each run the same dates
    for (int k = 1; k <= 26; ++k) {
        const std::int64_t scale = std::int64_t{1} << k;
        std::vector<std::int64_t> numerators;
        for (const std::int64_t whole : {0, 1, 3, 12, 35, 1000}) {
            for (std::int64_t thirteenth = 0; thirteenth <= 13; ++thirteenth) {
                const std::int64_t at = whole * scale + thirteenth * scale / 13;
                for (const std::int64_t a : {at - 1, at, at + 1}) {
                    numerators.push_back(a);
                    numerators.push_back(-a);
                }
            }
        }
        std::uniform_int_distribution<std::int64_t> any(-100 * scale, 100 * scale);
        for (int i = 0; i < 200; ++i) {
            numerators.push_back(any(random));
        }
        for (const std::int64_t a : numerators) {
            const double month = std::ldexp(static_cast<double>(a), -k);
            if (a % scale == 0) {
                continue;  // whole: the other tests' dates
            }
            const Exact year(2013);
            const Exact z =
                floorDiv(13 * (Exact(a) + Exact(scale)), 5 * static_cast<std::uint32_t>(scale)) +
                Exact(23) + year + floorDiv(year, 4) + 6 * floorDiv(year, 100) +
                floorDiv(year, 400);
            EXPECT_EQ(dayOfWeek(month, 23, 2013), static_cast<std::int32_t>(floorMod(z + 5, 7) + 1))
                << "month " << a << " / 2^" << k;
        }
    }
}

TEST(DayOfWeek, WholeNumbersAtTheEdgesOfTheIntegerPaths) {
    // Around 2^32 (the common numbers' bound), 2^53 and 2^63 (the 64-bit
    // reductions' bound, past which a number is its mantissa times 2^e), of
    // either sign, in each of the three places.
    const double edges[] = {0x1p32 - 1,    0x1p32,     0x1p32 + 1,    0x1p53 - 1,
                            0x1p53,        0x1p53 + 2, 0x1p63 - 1024, 0x1p63,
                            0x1p63 + 2048, 0x1p64,     0x1p100,       0x1p105 + 0x1p53};
    for (const double edge : edges) {
        for (const double x : {edge, -edge}) {
            const double dates[][3] = {
                {3, 1, x}, {1, 15, x}, {x, 1, 2013}, {3, x, 2013}, {x, x, x}};
            for (const auto& date : dates) {
                const Exact m = Exact::ofWhole(date[0]);
                const Exact d = Exact::ofWhole(date[1]);
                const Exact y = Exact::ofWhole(date[2]);
                EXPECT_EQ(dayOfWeek(date[0], date[1], date[2]), sumWeekday(m, d, y))
                    << date[0] << ' ' << date[1] << ' ' << date[2];
            }
        }
    }
}

TEST(DayOfWeek, WholeYearsOutTo10To30MatchA128BitCalendar) {
    WholeNumbers years(20261222, 30);
    std::mt19937 random(5);  // NOLINT(cert-msc32-c,cert-msc51-cpp): each run the same dates
    std::uniform_int_distribution<int> month(1, 14);
    std::uniform_int_distribution<int> day(0, 40);
    for (int i = 0; i < 200'000; ++i) {
        const double y = years();
        const int m = month(random);
        const int d = day(random);
        // Months 13 and 14 are January and February of the same year; a day
        // off the month's range counts on from its first day.
        const auto month1To12 = static_cast<std::uint32_t>(m > 12 ? m - 12 : m);
        const Exact days = daysFromCivil(Exact::ofWhole(y), month1To12, 1) + d - 1;
        // 1970-01-01 was a Thursday.
        const auto expected = static_cast<std::int32_t>(floorMod(days + 3, 7) + 1);
        ASSERT_EQ(dayOfWeek(m, d, y), expected) << m << ' ' << d << ' ' << y;
    }
}

// The weekday sum worked in doubles, as the congruence is written, and its
// weekday by a non-negative remainder of the floor.
std::int32_t dayOfWeekInDoubles(double month, double day, double year) {
    if (month == 1) {
        month = 13;
    } else if (month == 2) {
        month = 14;
    }
    if (month == 13 || month == 14) {
        year -= 1;
    }
    const double z = std::floor((month + 1) * 26 / 10) + day + year + std::floor(year / 4) +
                     std::floor(year / 100) * 6 + std::floor(year / 400);
    const auto r = static_cast<std::int64_t>(std::floor(z)) % 7;
    return static_cast<std::int32_t>((r + 7 + 5) % 7 + 1);
}

TEST(DayOfWeek, WholeNumbersBelow2To45GiveWhatTheSumInDoublesGives) {
    // Below 2^45 every step of the sum in doubles is exact.
    const double digits = 45 * std::log10(2.0);
    WholeNumbers months(1, digits);
    WholeNumbers days(2, digits);
    WholeNumbers years(3, digits);
    for (int i = 0; i < 300'000; ++i) {
        // Small numbers too, and the months that move the year.
        const double m = i % 3 == 0 ? static_cast<double>(i % 17) - 1 : months();
        const double d = i % 5 == 0 ? static_cast<double>(i % 43) - 1 : days();
        const double y = years();
        ASSERT_EQ(dayOfWeek(m, d, y), dayOfWeekInDoubles(m, d, y)) << m << ' ' << d << ' ' << y;
    }
}

TEST(DayOfWeek, InfinitiesAndNanGiveZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][3] = {
        {1, 1, inf},  {1, 1, -inf}, {1, 1, nan},   {1, inf, 1},     {1, nan, 1},
        {-inf, 1, 1}, {nan, 1, 1},  {inf, 1.5, 1}, {nan, nan, nan}, {1.5, 1, -inf},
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

namespace {

TEST(WholeDayOfWeek, EveryMonthAndDayOfTheTablesMatchesTheSumInDoubles) {
    // Every month and day below 2^7, every row of the tables, over two
    // periods of years: the first and the last of 8 digits, where the sum in
    // doubles is exact.
    for (std::uint32_t m = 0; m < 128; ++m) {
        for (std::uint32_t d = 0; d < 128; ++d) {
            for (const std::uint32_t y0 : {0U, 99'999'200U}) {
                for (std::uint32_t y = y0; y < y0 + 800; ++y) {
                    ASSERT_EQ(wholeDayOfWeek(m, d, yearMod400(y)),
                              dayOfWeekInDoubles(m, d, static_cast<double>(y)))
                        << m << ' ' << d << ' ' << y;
                }
            }
        }
    }
}

// Months on either side of the tables' last row, days on either side of two
// digits and up to 9, and years at the edges of 32 and 64 bits, against the
// sum in doubles (exact below 2^45) and the 128-bit calendar (months 1 to
// 14).
TEST(WholeDayOfWeek, EveryTabledMonthAndReducedYearMatchesExactReferences) {
    const std::uint32_t days[] = {0, 1, 28, 31, 127, 128, 999'999'999};
    for (std::uint32_t m = 0; m < 140; ++m) {
        for (const std::uint32_t d : days) {
            for (std::uint64_t y = 0; y < 800; ++y) {
                ASSERT_EQ(wholeDayOfWeek(m, d, yearMod400(y)),
                          dayOfWeekInDoubles(m, d, static_cast<double>(y)))
                    << m << ' ' << d << ' ' << y;
            }
        }
    }
    const std::uint64_t years[] = {(std::uint64_t{1} << 31) - 1, std::uint64_t{1} << 31,
                                   (std::uint64_t{1} << 32) - 1, std::uint64_t{1} << 32,
                                   std::uint64_t{1} << 53,       999'999'999'999'999'872,
                                   1'000'000'000'000'000'000};
    for (const std::uint64_t y : years) {
        for (std::uint32_t m = 1; m <= 14; ++m) {
            for (const std::uint32_t d : days) {
                const std::uint32_t month1To12 = m > 12 ? m - 12 : m;
                const Exact date =
                    daysFromCivil(Exact::ofWhole(static_cast<double>(y)), month1To12, 1) + d - 1;
                const auto expected = static_cast<std::int32_t>(floorMod(date + 3, 7) + 1);
                ASSERT_EQ(wholeDayOfWeek(m, d, yearMod400(y)), expected)
                    << m << ' ' << d << ' ' << y;
                ASSERT_EQ(dayOfWeek(m, d, static_cast<double>(y)), expected);
            }
        }
    }
}

}  // namespace
