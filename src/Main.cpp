// The dialogue: ask for a date, name its weekday, ask whether to go on.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Console.hpp"
#include "Platform.hpp"
#include "Weekday.hpp"

namespace {

constexpr std::string_view kDatePrompt = "Enter month, day, and year separated by spaces: ";
constexpr std::string_view kAgainPrompt = "Would you like to enter another date (y/n): ";

// Exit statuses besides 0 (the user declined another date, or the input
// ended where a new date or an answer would begin).
constexpr int kInputEndedInDate = 1;
constexpr int kReadOrWriteFailed = 2;  // the input could not be read or the output written

enum class DateRead {
    read,
    unreadable,  // a word that is not a number
    none,        // the input ended, or failed, before the month
    cutShort,    // the input ended, or failed, after the month or the day
};

DateRead readDate(Input& input, double& month, double& day, double& year) {
    // Unrolled, each number keeps its place in a register with no loop to
    // count, on the path every date takes (the row "common" of
    // bench/Instructions_bench.py).
#pragma GCC unroll 3
    for (double* const number : {&month, &day, &year}) {
        switch (input.number(*number)) {
            case Read::ok:
                break;
            case Read::unreadable:
                return DateRead::unreadable;
            case Read::ended:
                return number == &month ? DateRead::none : DateRead::cutShort;
        }
    }
    return DateRead::read;
}

// What follows a date whose weekday number is w, for w in [0, 7]: the
// weekday's name and a line end, where w has a name, then the question.
// Made once, so that each pass writes one piece after its date.
std::array<std::string, 8> makeReplies() {
    std::array<std::string, 8> replies;
    for (std::int32_t w = 0; w < 8; ++w) {
        std::string& reply = replies[static_cast<std::size_t>(w)];
        const std::string_view name = dayName(w);
        if (!name.empty()) {
            reply += name;
            reply += '\n';
        }
        reply += kAgainPrompt;
    }
    return replies;
}

}  // namespace

int main() {
    Output output(platform::kStandardOutput);
    Input input(platform::kStandardInput, output);
    double month = 0;
    double day = 0;
    double year = 0;
    int status = 0;
    const std::array<std::string, 8> replies = makeReplies();
    while (!output.failed()) {
        output.write(kDatePrompt);
        const DateRead date = readDate(input, month, day, year);
        if (date == DateRead::none) {
            break;
        }
        if (date == DateRead::cutShort) {
            status = kInputEndedInDate;
            break;
        }
        if (date == DateRead::unreadable) {
            input.skipLine();
            continue;
        }

        // The weekday's name on a line of its own, if it has one, then the
        // question.
        const std::int32_t w = dayOfWeek(month, day, year);
        output.write(replies[static_cast<std::size_t>(w >= 1 && w <= 7 ? w : 0)]);
        if (input.answer() != Answer::other) {
            break;  // "n", "N", or the input ended or failed
        }
    }
    output.flush();
    return output.failed() || input.failed() ? kReadOrWriteFailed : status;
}
