// The dialogue's reader: the next date, as three numbers and their weekday
// number, and the answer to the question. It alone orders the readers: the
// common line's reader first, then the number grammar.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CommonLine.hpp"
#include "InputBuffer.hpp"
#include "Scanners.hpp"

enum class DateRead {
    read,        // a date, whose answer answer() reads
    run,         // dates whose answers were at hand, none "n" or "N"
    unreadable,  // a word that is not a number: the rest of its line is dropped
    none,        // the input ended, or failed, before the month
    cutShort,    // the input ended, or failed, after the month or the day
};

// The weekday numbers (dayOfWeek's, [0, 7]) of the dates read: one, or a
// run of them.
struct Dates {
    static constexpr std::size_t kMostInRun = 255;  // a whole number of a run's groups of lines
    std::array<std::uint8_t, kMostInRun> weekdays;
    std::size_t count;  // [1, kMostInRun]
};

// The answers that end the dialogue, "n" and "N".
constexpr bool isNo(char c) {
    return c == 'n' || c == 'N';
}
// The bytes that, alone between white space, are an answer that asks for
// another date: neither white space nor isNo.
inline constexpr auto kAsksForMore = [] {
    std::array<bool, 256> more{};
    for (unsigned c = 0; c < 256; ++c) {
        more[c] = !kSpaces[c] && !isNo(static_cast<char>(c));
    }
    return more;
}();

enum class Answer { no, other, ended };  // ended: the input ended or failed first

class DateReader {
    // What a script answers after a date's line, before the next date.
    static constexpr char kScriptsAnswer[] = "\ny\n";

  public:
    // Reads from `input`, the common line in the form given.
    explicit DateReader(InputBuffer& input, LineForm form = programForms().line)
        : input_(input), form_(form) {}

    // Reads the next date, or where the bytes read hold them, a run of
    // dates of common lines, each with its answer at hand and not "n", their
    // answers taken, as most of a script's are. Where it reads numbers, sets
    // `dates` to their weekday numbers. A run ends before anything that
    // would wait for input.
    DateRead date(Dates& dates);

    // Reads one word: "n" or "N", or anything else. Where the bytes read
    // hold it as one byte of white space, a byte and one byte of white
    // space, the common case, with no call, and that last byte taken too.
    Answer answer() {
        const char* const p = input_.next();
        // A script's answer after its date's line, in one comparison first.
        if (std::memcmp(p, kScriptsAnswer, 3) == 0) {
            input_.take(p + 3);
            return Answer::other;
        }
        if (!answerAt(p)) {
            return anyAnswer();
        }
        input_.take(p + 3);
        return isNo(p[1]) ? Answer::no : Answer::other;
    }

  private:
    // The answer at p, where it is one byte of white space, a byte and one
    // byte of white space.
    static bool answerAt(const char* p) {
        // The end marks are no space, so none of them is taken for one.
        return isSpace(p[0]) && !isSpace(p[1]) && isSpace(p[2]);
    }
    // After a common line's end, a byte of white space already: an answer
    // at hand that asks for another date, then white space, each byte by one
    // table row.
    static bool moreAfterLine(const char* end) {
        // A script's answer after the line's white space, whatever it is, in one
        // comparison first.
        return std::memcmp(end + 1, kScriptsAnswer + 1, 2) == 0 ||
               (kAsksForMore[static_cast<unsigned char>(end[1])] && isSpace(end[2]));
    }

    // The run at p: where it ends.
    template <LineForm form>
    static const char* runLines(const char* p, Dates& dates);
#if defined(__x86_64__)
    // The ssse3 form's, built for BMI1 and BMI2.
    static const char* runLinesBmi2(const char* p, Dates& dates);
#endif
    template <LineForm form>
    void runIn(Dates& dates, CommonLine& stopped);
    // The run at the bytes read, if any: their count. Where there is none,
    // `stopped` is set to the common line there, whose answer is not at
    // hand or is "n", read again, its end null where there is none.
    std::size_t run(Dates& dates, CommonLine& stopped);
    Answer anyAnswer();

    InputBuffer& input_;
    LineForm form_;
    // The common line's reader read the last line, or the grammar read it
    // as three whole numbers with no sign, point or exponent: as a script's
    // lines are mostly of one shape, the line reader is tried only then.
    bool lines_ = true;
};
