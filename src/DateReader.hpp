// The dialogue's reader: the next date, as three numbers and their weekday
// number, and the answer to the question. It alone orders the readers: the
// common line's reader first, then the number grammar.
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
        if (!isSpace(p[0]) || isSpace(p[1]) || !isSpace(p[2])) {
            return anyAnswer();
        }
        input_.take(p + 2);
        return isNo(p[1]) ? Answer::no : Answer::other;
    }

  private:
    static bool isNo(char c) {
        return c == 'n' || c == 'N';
    }
    Answer anyAnswer();

    InputBuffer& input_;
    LineForm form_;
    // The common line's reader read the last line, or the grammar read it
    // as three whole numbers with no sign, point or exponent: as a script's
    // lines are mostly of one shape, the line reader is tried only then.
    bool lines_ = true;
};
