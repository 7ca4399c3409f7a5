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
// day below 10^9, with no round trip through a double: the same w as
// dayOfWeek of their doubles.
std::int32_t wholeDayOfWeek(std::uint32_t month, std::uint32_t day, std::uint64_t year);

// "Monday" ... "Sunday" for w in [1, 7]; empty for any other w.
constexpr std::string_view dayName(std::int32_t w) {
    constexpr std::string_view kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
    return w >= 1 && w <= 7 ? kNames[w - 1] : std::string_view();
}
