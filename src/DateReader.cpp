#include "DateReader.hpp"

#include <array>
#include <cstddef>

#include "Weekday.hpp"

DateRead DateReader::date(Dates& dates) {
    input_.beginRead();
    if (lines_) {
        CommonLine line{};  // the common line the run stopped at, if any
        if (run(dates, line) > 0) {
            return DateRead::run;
        }
        dates.count = 1;
        if (line.end != nullptr) {
            input_.take(line.end);  // the year's white space stays, for answer()
            dates.weekdays[0] =
                static_cast<std::uint8_t>(wholeDayOfWeek(line.month, line.day, line.year400));
            return DateRead::read;
        }
        lines_ = false;
    }
    std::array<double, 3> numbers;  // the month, the day and the year, as each is read
    bool whole = true;              // each a whole number of digits alone
    // Unrolled, each number keeps its place in a register with no loop to
    // count.
#pragma GCC unroll 3
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        switch (readNumber(input_, numbers[i])) {
            case Read::whole:
                break;
            case Read::ok:
                whole = false;
                break;
            case Read::unreadable:
                input_.skipLine();
                return DateRead::unreadable;
            case Read::ended:
                return i == 0 ? DateRead::none : DateRead::cutShort;
        }
    }
    lines_ = whole;
    dates.count = 1;
    dates.weekdays[0] = static_cast<std::uint8_t>(dayOfWeek(numbers[0], numbers[1], numbers[2]));
    return DateRead::read;
}

namespace {
// The lines a run reads from the masks of one place. With a fourth, lines
// of long years would put its start about the end of 48 bytes, and the
// choice between those masks and its own would be a branch mispredicted.
constexpr std::size_t kLinesAtOnce = 3;
static_assert(kLinesAtOnce * kLineBytes <= kMargin);
static_assert(Dates::kMostInRun % kLinesAtOnce == 0, "a full run, with no line one at a time");
}  // namespace

// Flattened: the reader and the weekday inline in the loop.
template <LineForm form>
[[gnu::flatten]] const char* DateReader::runLines(const char* p, Dates& dates) {
    std::uint8_t* const ws = dates.weekdays.data();
    std::uint8_t* const wsEnd = ws + dates.weekdays.size();
    std::uint8_t* w = ws;  // the next line's weekday's place
    const auto take = [&](const CommonLine& line) {
        if (!moreAfterLine(line.end)) {
            return false;
        }
        *w++ = static_cast<std::uint8_t>(wholeDayOfWeek(line.month, line.day, line.year400));
        p = line.end + 3;
        return true;
    };
    // Three lines at a time from the masks of the kLinesAtOnce * kLineBytes
    // bytes at the first, their loads all at once: each line after the
    // first from them too, where its kLineBytes lie within them, so that the
    // loads wait on one line in three.
    while (wsEnd - w >= static_cast<std::ptrdiff_t>(kLinesAtOnce)) {
        const char* const first = p;
        const line_detail::LineMasks firstMasks = line_detail::masksAt<form>(first);
        const line_detail::WideMasks m =
            line_detail::wideMasks<form, kLinesAtOnce>(first, firstMasks);
        // A line after the first from them, where its kLineBytes lie within
        // them; past them, after a long line, from its own.
        const auto takeNext = [&] {
            const auto at = static_cast<unsigned>(p - first);
            return at <= kLineBytes * (kLinesAtOnce - 1)
                       ? scanCommonLine<form>(p,
                                              {static_cast<std::uint32_t>(m.digits >> at) & 0xFFFF,
                                               static_cast<std::uint32_t>(m.spaces >> at)},
                                              take)
                       : scanCommonLine<form>(p, take);
        };
        static_assert(kLinesAtOnce == 3, "the first line, then two");
        if (!scanCommonLine<form>(first, firstMasks, take) || !takeNext() || !takeNext()) {
            break;
        }
    }
    while (w < wsEnd && scanCommonLine<form>(p, take)) {
    }
    dates.count = static_cast<std::size_t>(w - ws);
    return p;
}

#if defined(__x86_64__)
// Shifts by any register and bit clears of one instruction, on the chain
// from a line's bytes to the next line's end.
[[gnu::flatten, gnu::target("bmi,bmi2")]] const char* DateReader::runLinesBmi2(const char* p,
                                                                               Dates& dates) {
    return runLines<LineForm::ssse3>(p, dates);
}
#endif

template <LineForm form>
void DateReader::runIn(Dates& dates, CommonLine& stopped) {
    const char* p = nullptr;
#if defined(__x86_64__)
    if constexpr (form == LineForm::ssse3) {  // the bmi2 form's run too, built apart
        p = form_ == LineForm::bmi2 ? runLinesBmi2(input_.next(), dates)
                                    : runLines<form>(input_.next(), dates);
    } else
#endif
    {
        p = runLines<form>(input_.next(), dates);
    }
    input_.take(p);
    if (dates.count == 0) {
        stopped = scanCommonLine<form>(p);  // once a run, out of its loop
    }
}

std::size_t DateReader::run(Dates& dates, CommonLine& stopped) {
    switch (form_) {
#if defined(__SSE2__)
        case LineForm::bmi2:
        case LineForm::ssse3:
            runIn<LineForm::ssse3>(dates, stopped);
            break;
        case LineForm::sse2:
            runIn<LineForm::sse2>(dates, stopped);
            break;
#endif
        default:
            runIn<LineForm::portable>(dates, stopped);
            break;
    }
    return dates.count;
}

Answer DateReader::anyAnswer() {
    input_.beginRead();
    char first = 0;
    const std::size_t length = input_.word(first);
    if (length == 0) {
        return Answer::ended;
    }
    return length == 1 && isNo(first) ? Answer::no : Answer::other;
}
