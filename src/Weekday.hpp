// Day of the week of a date in the proleptic Gregorian calendar.
#pragma once

#include <cstdint>
#include <string_view>

// The ISO weekday number of month/day/year: 1 = Monday ... 7 = Sunday.
// Nothing is validated: any three numbers are computed, a month of 13 or 14
// counts as January or February of the same year, and a day out of its
// month's range simply adds on. Fractions of a day are dropped.
// Gives 0 when the weekday sum is not exact in a double (|sum| >= 2^53,
// roughly |year| > 6.8e15), or is infinite or NaN.
std::int32_t dayOfWeek(double month, double day, double year);

// "Monday" ... "Sunday" for w in [1, 7]; empty for any other w.
std::string_view dayName(std::int32_t w);
