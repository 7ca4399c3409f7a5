// The dialogue: ask for a date, name its weekday, ask whether to go on.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "Console.hpp"
#include "DateReading.hpp"
#include "Platform.hpp"
#include "Weekday.hpp"

namespace {

constexpr std::string_view kDatePrompt = "Enter month, day, and year separated by spaces: ";
constexpr std::string_view kAgainPrompt = "Would you like to enter another date (y/n): ";

// Exit statuses besides 0 (the user declined another date, or the input
// ended where a new date or an answer would begin).
constexpr int kInputEndedInDate = 1;
constexpr int kReadOrWriteFailed = 2;  // the input could not be read or the output written

// Texts one after another as a Piece.
constexpr Piece pieceOf(std::initializer_list<std::string_view> texts) {
    Piece piece;
    for (const std::string_view text : texts) {
        for (const char c : text) {
            piece.bytes[piece.size++] = c;
        }
    }
    return piece;
}

// What follows a date whose weekday number is w, for w in [0, 7]: the
// weekday's name and a line end, where w has a name, then the question;
// and the same with the next date's prompt after it, for a date whose
// answer is at hand. Made at compile time, so that each pass writes one
// piece after its date and the program's start builds nothing.
struct Reply {
    Piece last;
    Piece thenPrompt;
};

constexpr std::array<Reply, 8> kReplies = [] {
    std::array<Reply, 8> replies;
    for (std::int32_t w = 0; w < 8; ++w) {
        const std::string_view name = dayName(w);
        const std::string_view lineEnd = name.empty() ? "" : "\n";
        replies[static_cast<std::size_t>(w)] = {
            pieceOf({name, lineEnd, kAgainPrompt}),
            pieceOf({name, lineEnd, kAgainPrompt, kDatePrompt})};
    }
    return replies;
}();
static_assert(sizeof "Wednesday\n" - 1 + kAgainPrompt.size() + kDatePrompt.size() <= Piece::kSize);

}  // namespace

int main() {
    Output output(platform::kStandardOutput);
    Input input(platform::kStandardInput, output);
    int status = 0;
    output.write(kDatePrompt);
    while (!output.failed()) {
        std::int32_t w = 0;  // set where a date is read
        const DateRead date = readDate(input, w);
        if (date == DateRead::none) {
            break;
        }
        if (date == DateRead::cutShort) {
            status = kInputEndedInDate;
            break;
        }
        if (date == DateRead::unreadable) {
            output.write(kDatePrompt);  // its line dropped
            continue;
        }

        // The weekday's name on a line of its own, if it has one, then the
        // question: with the next prompt, where the answer is at hand.
        const Reply& reply = kReplies[static_cast<std::size_t>(w)];  // w in [0, 7]
        Answer answer{};
        if (input.answerInBuffer(answer)) {
            if (answer == Answer::no) {
                output.write(reply.last);
                break;
            }
            output.write(reply.thenPrompt);
            continue;
        }
        output.write(reply.last);
        if (input.answer() != Answer::other) {
            break;  // "n", "N", or the input ended or failed
        }
        output.write(kDatePrompt);
    }
    output.flush();
    return output.failed() || input.failed() ? kReadOrWriteFailed : status;
}
