#include "DateReader.hpp"

#include <array>
#include <cstddef>

#include "Weekday.hpp"

DateRead DateReader::date(std::int32_t& w) {
    if (lines_) {
        const CommonLine line = scanCommonLineAs(form_, input_.next());
        if (line.end != nullptr) {
            input_.take(line.end);  // the year's white space stays, for answer()
            w = wholeDayOfWeek(line.month, line.day, line.year);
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
    w = dayOfWeek(numbers[0], numbers[1], numbers[2]);
    return DateRead::read;
}

Answer DateReader::anyAnswer() {
    char first = 0;
    const std::size_t length = input_.word(first);
    if (length == 0) {
        return Answer::ended;
    }
    return length == 1 && isNo(first) ? Answer::no : Answer::other;
}
