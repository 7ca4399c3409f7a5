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

// Flattened: the reader and the weekday inline in the loop.
template <LineForm form>
[[gnu::flatten]] const char* DateReader::runLines(const char* p, Dates& dates) {
    std::uint8_t* const ws = dates.weekdays.data();
    std::size_t n = 0;
    const auto take = [&](const CommonLine& line) {
        if (!moreAfterLine(line.end)) {
            return false;
        }
        ws[n] = static_cast<std::uint8_t>(wholeDayOfWeek(line.month, line.day, line.year400));
        p = line.end + 3;
        return true;
    };
    // Two lines at a time from the masks of the 2 * kLineBytes bytes at the
    // first: the second's from them too, where it starts within the first
    // kLineBytes, so that its place and its end come from the same loads.
    while (n + 2 <= dates.weekdays.size()) {
        const char* const first = p;
        const line_detail::LineMasks low = line_detail::masksAt<form>(first);
        const line_detail::LineMasks high = line_detail::masksAt<form>(first + kLineBytes);
        if (!scanCommonLine<form>(first, low, take)) {
            break;
        }
        ++n;
        const auto at = static_cast<unsigned>(p - first);
        const bool shifted = at <= kLineBytes;
        // In 64 bits, where a long first line puts `at` past 32; read only
        // where it is within kLineBytes.
        static_assert(kWideLineBytes + 3 <= 64);
        const std::uint64_t digits = low.digits | std::uint64_t{high.digits} << kLineBytes;
        const std::uint64_t spaces = low.spaces | std::uint64_t{high.spaces} << kLineBytes;
        const line_detail::LineMasks next{static_cast<std::uint32_t>(digits >> at) & 0xFFFF,
                                          static_cast<std::uint32_t>(spaces >> at)};
        if (!(shifted ? scanCommonLine<form>(p, next, take) : scanCommonLine<form>(p, take))) {
            break;
        }
        ++n;
    }
    for (; n < dates.weekdays.size(); ++n) {
        if (!scanCommonLine<form>(p, take)) {
            break;
        }
    }
    dates.count = n;
    return p;
}

template <LineForm form>
void DateReader::runIn(Dates& dates, CommonLine& stopped) {
    const char* const p = runLines<form>(input_.next(), dates);
    input_.take(p);
    if (dates.count == 0) {
        stopped = scanCommonLine<form>(p);  // once a run, out of its loop
    }
}

std::size_t DateReader::run(Dates& dates, CommonLine& stopped) {
    switch (form_) {
#if defined(__SSE2__)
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
