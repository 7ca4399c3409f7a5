// The dialogue: ask for a date, name its weekday, ask whether to go on.
#include <iostream>
#include <limits>
#include <string>

#include "Weekday.hpp"

namespace {

// Exit statuses besides 0 (the user declined another date, or the input
// ended where a new date or an answer would begin).
constexpr int kInputEndedInDate = 1;
constexpr int kOutputFailed = 2;

enum class Read { ok, unreadable, ended };

// Reads one number. `ended` only when the input ends before the number
// begins; a word that is not a number, or a number cut short by the end of
// the input, is `unreadable`.
Read readNumber(double& value) {
    std::cin >> std::ws;
    if (std::cin.peek() == std::char_traits<char>::eof()) {
        return Read::ended;
    }
    return std::cin >> value ? Read::ok : Read::unreadable;
}

// Drops what is left of the current input line, its line end included.
void skipLine() {
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

}  // namespace

int main() {
    double month = 0;
    double day = 0;
    double year = 0;
    for (;;) {
        std::cout << "Enter month, day, and year separated by spaces: " << std::flush;
        if (!std::cout) {
            return kOutputFailed;
        }
        Read read = readNumber(month);
        if (read == Read::ended) {
            return 0;
        }
        if (read == Read::ok) {
            read = readNumber(day);
        }
        if (read == Read::ok) {
            read = readNumber(year);
        }
        if (read == Read::ended) {
            return kInputEndedInDate;
        }
        if (read == Read::unreadable) {
            skipLine();
            continue;
        }

        const std::string_view name = dayName(dayOfWeek(month, day, year));
        if (!name.empty()) {
            std::cout << name << std::endl;
        }

        std::cout << "Would you like to enter another date (y/n): " << std::flush;
        if (!std::cout) {
            return kOutputFailed;
        }
        std::string option;
        if (!(std::cin >> option)) {
            return 0;
        }
        if (option == "n" || option == "N") {
            return 0;
        }
    }
}
