// The dialogue's reading of a date: the common line's reader first, then the
// general readers from where it stopped, and the weekday of what they read.
#pragma once

#include <cstdint>

#include "Console.hpp"

enum class DateRead {
    read,        // three numbers, and their weekday number
    unreadable,  // a word that is not a number: the rest of its line is dropped
    none,        // the input ended, or failed, before the month
    cutShort,    // the input ended, or failed, after the month or the day
};

// Reads the next date of the dialogue from `input` and, where it reads
// three numbers, sets w to their weekday number (dayOfWeek's, [0, 7]). A line
// of the common shape ("2 23 2013", then the answer) is read by
// Input::commonDate and its integers go to wholeDayOfWeek; any other goes
// on in Input::number from the number the common line's reader stopped in,
// and its doubles go to dayOfWeek.
DateRead readDate(Input& input, std::int32_t& w);
