#include "DateReading.hpp"

#include <array>
#include <cstddef>

#include "Weekday.hpp"

DateRead readDate(Input& input, std::int32_t& w) {
    CommonLine line{};
    if (input.commonLine(line)) {
        w = shortDayOfWeek(line.month, line.day, line.year);
        return DateRead::read;
    }
    CommonDate common{};
    const std::size_t first = input.commonDate(common);
    if (first >= CommonDate::kDate) {
        w = wholeDayOfWeek(common.month, common.day, common.year);
        return DateRead::read;
    }
    std::array<double, 3> numbers;  // the month, the day and the year, as each is read
    // Unrolled, each number keeps its place in a register with no loop to
    // count (the rows "signs", "exponents" and "decimal days" of
    // bench/Instructions_bench.py).
#pragma GCC unroll 3
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i < first) {
            numbers[i] = i == 0 ? common.month : common.day;
            continue;
        }
        switch (input.number(numbers[i])) {
            case Read::ok:
                break;
            case Read::unreadable:
                input.skipLine();
                return DateRead::unreadable;
            case Read::ended:
                return i == 0 ? DateRead::none : DateRead::cutShort;
        }
    }
    w = dayOfWeek(numbers[0], numbers[1], numbers[2]);
    return DateRead::read;
}
