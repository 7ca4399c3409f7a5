// The dialogue's reader: the next date, as three numbers and their weekday
// number, and the answer to the question. It alone orders the readers: the
// common line's reader first, then the number grammar from where it
// stopped.
#pragma once

#include <cstdint>

#include "CommonLine.hpp"
#include "InputBuffer.hpp"
#include "Scanners.hpp"

enum class DateRead {
    read,        // three numbers, and their weekday number
    unreadable,  // a word that is not a number: the rest of its line is dropped
    none,        // the input ended, or failed, before the month
    cutShort,    // the input ended, or failed, after the month or the day
};

enum class Answer { no, other, ended };  // ended: the input ended or failed first

class DateReader {
  public:
    // Reads from `input`, the common line in the form given.
    explicit DateReader(InputBuffer& input, LineForm form = programLineForm())
        : input_(input), form_(form) {}

    // Reads the next date and, where it reads three numbers, sets w to their
    // weekday number (dayOfWeek's, [0, 7]).
    DateRead date(std::int32_t& w);

    // Reads one word: "n" or "N", or anything else. Where the bytes read
    // hold it as one byte of white space, a byte and one byte of white
    // space, the common case, with no call.
    Answer answer() {
        const char* const p = input_.next();
        // The end marks are no space, so none of them is taken for one.
        if (isSpace(p[0]) && !isSpace(p[1]) && isSpace(p[2])) {
            input_.take(p + 2);
            return isNo(p[1]) ? Answer::no : Answer::other;
        }
        return anyAnswer();
    }

  private:
    static bool isNo(char c) {
        return c == 'n' || c == 'N';
    }
    Answer anyAnswer();

    // The numbers of a date, as many as a line of the common shape gave.
    struct CommonDate {
        std::uint32_t month;  // [0, 10^9), as is day
        std::uint32_t day;
        std::uint64_t year;  // [0, 10^19), a whole number a double holds
    };
    // Reads the numbers of a line of the common shape, as far as the bytes
    // read hold them: at most one byte of white space, then three whole
    // numbers, the month and the day of 1 to 9 digits and the year of 1 to
    // 19, each followed by one byte of white space (the year's stays
    // unread, for answer). Reads into `date` what readNumber would read of
    // them, and says how many; what it does not read stays, for readNumber
    // to go on from.
    std::size_t commonDate(CommonDate& date);

    InputBuffer& input_;
    LineForm form_;
    // The last line that commonDate or the line reader read whole was a
    // line that the line reader reads (its year below kShortYearLimit), and
    // none since has failed it: as a script's lines are mostly of one
    // shape, the line reader is tried only then.
    bool shortLines_ = true;
};
