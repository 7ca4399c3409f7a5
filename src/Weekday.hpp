// Day of the week of a date in the proleptic Gregorian calendar.
#pragma once

#include <cstdint>
#include <string_view>

// The ISO weekday number of month/day/year: 1 = Monday ... 7 = Sunday.
// Nothing is validated: any three numbers are computed, a month of 13 or 14
// counts as January or February of the same year, a day out of its month's
// range simply adds on, and a fraction of a day is dropped where the year is
// whole (with a fractional year the two fractions add before the floor).
// Every date of three finite numbers gets its weekday in the proleptic
// Gregorian calendar, exactly: the floor of the exact weekday sum of the
// numbers as they are, however large, fractions included. Infinities and
// NaN give 0.
std::int32_t dayOfWeek(double month, double day, double year);
// dayOfWeek of whole numbers that a double holds exactly, the month and the
// day below 10^9, the year given by its remainder by 400 (yearMod400), with
// no round trip through a double: the same w as dayOfWeek of their doubles.
std::int32_t wholeDayOfWeek(std::uint32_t month, std::uint32_t day, std::uint32_t year400);

// year mod 400, by multiplications, with no division instruction: on a
// 64-bit processor in 64 bits; elsewhere in 32-bit remainders, as 2^32 = 96
// (mod 400), where a 64-bit one would be a library call.
constexpr std::uint32_t yearMod400(std::uint64_t year) {
    constexpr std::uint32_t kPeriod = 400;
    if constexpr (sizeof(std::uintptr_t) >= sizeof year) {
        return static_cast<std::uint32_t>(year % kPeriod);
    }
    const auto low = static_cast<std::uint32_t>(year) % kPeriod;
    const auto high = static_cast<std::uint32_t>(year >> 32);
    return high == 0 ? low : (high % kPeriod * 96 + low) % kPeriod;
}
static_assert(yearMod400(9'999'999'999'999'999'999U) == 9'999'999'999'999'999'999U % 400);
static_assert(yearMod400((std::uint64_t{1} << 32) + 7) == ((std::uint64_t{1} << 32) + 7) % 400);

// "Monday" ... "Sunday" for w in [1, 7]; empty for any other w.
constexpr std::string_view dayName(std::int32_t w) {
    constexpr std::string_view kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
    return w >= 1 && w <= 7 ? kNames[w - 1] : std::string_view();
}
