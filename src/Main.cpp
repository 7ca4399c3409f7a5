// The dialogue: ask for a date, name its weekday, ask whether to go on.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "DateReader.hpp"
#include "InputBuffer.hpp"
#include "Output.hpp"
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
// weekday's name and a line end, where w has a name, the question, and the
// next date's prompt, which waits for the answer. Made at compile time.
constexpr std::array<Piece, 8> kReplies = [] {
    std::array<Piece, 8> replies;
    for (std::int32_t w = 0; w < 8; ++w) {
        const std::string_view name = dayName(w);
        replies[static_cast<std::size_t>(w)] =
            pieceOf({name, name.empty() ? "" : "\n", kAgainPrompt, kDatePrompt});
    }
    return replies;
}();
static_assert(sizeof "Wednesday\n" - 1 + kAgainPrompt.size() + kDatePrompt.size() <= Piece::kSize);

}  // namespace

int main() {
    const Forms forms = programForms();
    Output output(platform::kStandardOutput, kOutputCapacity, forms.wideStores);
    InputBuffer input(platform::kStandardInput, output);
    DateReader reader(input, forms.line);
    int status = 0;
    output.write(kDatePrompt);
    Dates dates{};
    while (!output.failed()) {
        const DateRead date = reader.date(dates);
        if (date == DateRead::run) {
            // Their answers asked for more: each reply with the next prompt.
            output.writeEach(kReplies, dates.weekdays.data(), dates.count);
            continue;
        }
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
        // question; the next prompt only if the answer asks for it.
        output.writeHolding(kReplies[dates.weekdays[0]], kDatePrompt.size());
        if (reader.answer() != Answer::other) {
            break;  // "n", "N", or the input ended or failed
        }
        output.release();
    }
    output.flush();
    return output.failed() || input.failed() ? kReadOrWriteFailed : status;
}
