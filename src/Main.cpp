// The dialogue: ask for a date, name its weekday, ask whether to go on.
#include <unistd.h>

#include <string_view>

#include "Console.hpp"
#include "Weekday.hpp"

namespace {

constexpr std::string_view kDatePrompt = "Enter month, day, and year separated by spaces: ";
constexpr std::string_view kAgainPrompt = "Would you like to enter another date (y/n): ";

// Exit statuses besides 0 (the user declined another date, or the input
// ended where a new date or an answer would begin).
constexpr int kInputEndedInDate = 1;
constexpr int kOutputFailed = 2;

enum class Date {
    read,
    unreadable,  // a word that is not a number
    none,        // the input ended before the month
    cutShort,    // the input ended after the month or the day
};

Date readDate(Input& input, double& month, double& day, double& year) {
    double* const numbers[] = {&month, &day, &year};
    for (double* number : numbers) {
        switch (input.number(*number)) {
            case Read::ok:
                break;
            case Read::unreadable:
                return Date::unreadable;
            case Read::ended:
                return number == &month ? Date::none : Date::cutShort;
        }
    }
    return Date::read;
}

}  // namespace

int main() {
    Output output(STDOUT_FILENO);
    Input input(STDIN_FILENO, output);
    double month = 0;
    double day = 0;
    double year = 0;
    int status = 0;
    while (!output.failed()) {
        output.write(kDatePrompt);
        const Date date = readDate(input, month, day, year);
        if (date == Date::none) {
            break;
        }
        if (date == Date::cutShort) {
            status = kInputEndedInDate;
            break;
        }
        if (date == Date::unreadable) {
            input.skipLine();
            continue;
        }

        const std::string_view name = dayName(dayOfWeek(month, day, year));
        if (!name.empty()) {
            output.write(name);
            output.write("\n");
        }

        output.write(kAgainPrompt);
        if (input.answer() != Answer::other) {
            break;  // "n", "N" or the end of the input
        }
    }
    output.flush();
    return output.failed() ? kOutputFailed : status;
}
