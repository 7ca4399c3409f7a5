#include "DateReader.hpp"

#include <array>
#include <cstddef>

#include "Weekday.hpp"

namespace {

// The most digits of a month or day of the common shape: below
// 10^9 < 2^32.
constexpr std::size_t kMaxCommonDigits = 9;
// The most digits of a year of the common shape: below 10^19 < 2^64.
constexpr std::size_t kMaxCommonYearDigits = 19;

// The whole number of 1 to maxDigits digits at p, followed by one byte of
// white space: its value, and p moved past that byte; false, with p
// unmoved, for anything else. The end mark is neither digit nor space.
template <std::size_t maxDigits, typename Whole>
bool commonNumber(const char*& p, Whole& value) {
    const char* const end = scanCommonWhole<maxDigits>(p, value);
    if (end == p || !isSpace(*end)) {  // no digit, a digit too many, or anything else
        return false;
    }
    p = end + 1;
    return true;
}

}  // namespace

std::size_t DateReader::commonDate(CommonDate& date) {
    const char* p = input_.next();
    p += isSpace(*p);
    std::size_t read = 0;
    if (commonNumber<kMaxCommonDigits>(p, date.month)) {
        ++read;
        if (commonNumber<kMaxCommonDigits>(p, date.day)) {
            ++read;
            if (commonNumber<kMaxCommonYearDigits>(p, date.year)) {
                // A year that the line reader would have read: try it again.
                shortLines_ = date.year < kShortYearLimit;
                date.year = nearestDouble(date.year);  // as readNumber reads it
                --p;                                   // back on the year's white space
                ++read;
            }
        }
    }
    input_.take(p);
    return read;
}

DateRead DateReader::date(std::int32_t& w) {
    if (shortLines_) {
        CommonLine line{};
        if (scanCommonLineAs(form_, input_.next(), line)) {
            input_.take(line.end);
            w = shortDayOfWeek(line.month, line.day, line.year);
            return DateRead::read;
        }
        shortLines_ = false;
    }
    CommonDate common{};
    const std::size_t first = commonDate(common);
    if (first == 3) {
        w = wholeDayOfWeek(common.month, common.day, common.year);
        return DateRead::read;
    }
    std::array<double, 3> numbers;  // the month, the day and the year, as each is read
    // Unrolled, each number keeps its place in a register with no loop to
    // count.
#pragma GCC unroll 3
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i < first) {
            numbers[i] = i == 0 ? common.month : common.day;
            continue;
        }
        switch (readNumber(input_, numbers[i])) {
            case Read::ok:
                break;
            case Read::unreadable:
                input_.skipLine();
                return DateRead::unreadable;
            case Read::ended:
                return i == 0 ? DateRead::none : DateRead::cutShort;
        }
    }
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
