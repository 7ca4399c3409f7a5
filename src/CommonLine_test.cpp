#include "CommonLine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <locale>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ReaderOracle.hpp"

namespace {

using test_support::lineFormsHere;
using test_support::nameOf;

bool scanAs(LineForm form, const char* p, CommonLine& line) {
    switch (form) {
        case LineForm::portable:
            return scanCommonLine<LineForm::portable>(p, line);
#if defined(__SSE2__)
        case LineForm::sse2:
            return scanCommonLine<LineForm::sse2>(p, line);
        case LineForm::ssse3:
            return scanCommonLine<LineForm::ssse3>(p, line);
#endif
        default:
            ADD_FAILURE() << "no such form in this build";
            return false;
    }
}

bool isSpace(char c) {
    return std::isspace(c, std::locale::classic());
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A common line of short numbers as its rules say, read plainly: at most one
// byte of white space, the month and the day of 1 or 2 digits and the year
// of 1 to 8, each followed by one byte of white space, all within the first
// kLineBytes bytes.
struct Expected {
    std::uint32_t month, day, year;
    std::size_t end;  // cppcheck-suppress unusedStructMember
};
std::optional<Expected> expectedOf(const std::string& bytes) {
    std::size_t at = isSpace(bytes[0]) ? 1 : 0;
    std::uint32_t numbers[3] = {};
    const std::size_t most[3] = {2, 2, 8};
    for (int i = 0; i < 3; ++i) {
        std::size_t length = 0;
        while (at + length < bytes.size() && isDigit(bytes[at + length])) {
            numbers[i] = numbers[i] * 10 + static_cast<std::uint32_t>(bytes[at + length] - '0');
            ++length;
        }
        if (length == 0 || length > most[i] || at + length >= kLineBytes ||
            !isSpace(bytes[at + length])) {
            return std::nullopt;
        }
        at += length + 1;
    }
    return Expected{numbers[0], numbers[1], numbers[2], at - 1};
}

// The line's bytes in a block as the input's buffer holds them: the text,
// then bytes that are neither digits nor white space, as far as a reader
// may load.
struct Block {
    explicit Block(const std::string& text) : bytes(text) {
        bytes.resize(text.size() + kMargin + kLineBytes, '.');
    }
    std::string bytes;
};

void expectAsItsRulesSay(const std::string& text) {
    const Block block(text);
    const std::optional<Expected> expected = expectedOf(block.bytes);
    for (const LineForm form : lineFormsHere()) {
        CommonLine line{};
        const bool read = scanAs(form, block.bytes.data(), line);
        ASSERT_EQ(read, expected.has_value()) << nameOf(form) << " \"" << text << '"';
        if (read) {
            EXPECT_EQ(line.month, expected->month) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.day, expected->day) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.year, expected->year) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.end - block.bytes.data(), static_cast<std::ptrdiff_t>(expected->end))
                << nameOf(form) << " \"" << text << '"';
        }
    }
}

TEST(CommonLine, MasksClassifyEveryByteInEveryPlace) {
    // Each byte value at each place, among digits and among blanks.
    for (const char background : {'7', ' '}) {
        for (std::size_t place = 0; place < kLineBytes; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string bytes(kLineBytes, background);
                bytes[place] = static_cast<char>(byte);
                std::uint32_t digits = 0;
                std::uint32_t spaces = 0;
                for (std::size_t i = 0; i < kLineBytes; ++i) {
                    digits |= static_cast<std::uint32_t>(isDigit(bytes[i])) << i;
                    spaces |= static_cast<std::uint32_t>(isSpace(bytes[i])) << i;
                }
                const line_detail::LineMasks portable = line_detail::portableMasks(bytes.data());
                ASSERT_EQ(portable.digits, digits) << "byte " << byte << " at " << place;
                ASSERT_EQ(portable.spaces, spaces) << "byte " << byte << " at " << place;
#if defined(__SSE2__)
                const line_detail::LineMasks sse2 =
                    line_detail::sse2Masks(line_detail::lineBytes(bytes.data()));
                ASSERT_EQ(sse2.digits, digits) << "byte " << byte << " at " << place;
                ASSERT_EQ(sse2.spaces, spaces) << "byte " << byte << " at " << place;
#endif
            }
        }
    }
}

TEST(CommonLine, ReadsEveryDigitCountAndBlankAsItsRulesSay) {
    // Every count of digits from 1 to one past the most, with and without a
    // leading blank, each blank of every kind in turn.
    const std::string spaces = " \t\n\v\f\r";
    for (const bool lead : {false, true}) {
        for (std::size_t m = 1; m <= 3; ++m) {
            for (std::size_t d = 1; d <= 3; ++d) {
                for (std::size_t y = 1; y <= 9; ++y) {
                    const std::string month = std::string("1298").substr(0, m);
                    const std::string day = std::string("3107").substr(0, d);
                    const std::string year = std::string("987654321").substr(0, y);
                    for (const char blank : spaces) {
                        const std::string b(1, blank);
                        std::string first = lead ? b : "";
                        first.append(month).append(b).append(day).append(" ").append(year);
                        first.append(b).append("y\n");
                        expectAsItsRulesSay(first);
                        std::string second = lead ? " " : "";
                        second.append(month).append(" ").append(day).append(b).append(year);
                        second.append(" y").append(b);
                        expectAsItsRulesSay(second);
                    }
                }
            }
        }
    }
}

TEST(CommonLine, DeclinesABytePastTheDigitsAndALineLongerThanALoad) {
    // A byte just outside '0'..'9' and other bytes after each digit, a
    // blank doubled or missing, and lines that run past kLineBytes bytes or
    // into the bytes after the text (the block's points).
    const std::string line = "\n12 31 20131231\ny\n";
    for (std::size_t i = 1; i < line.size(); ++i) {
        for (const char neighbour : {'/', ':', '.', '+', '\0', '\x80', '\xb9'}) {
            expectAsItsRulesSay(line.substr(0, i) + neighbour + line.substr(i));
        }
        expectAsItsRulesSay(line.substr(0, i));  // cut where the text ends
    }
    for (const char* text : {"12 31 201312310\ny\n", "  1 1 1\ny\n", "1  1 1\n", "1 1  1\n",
                             "1 1 1", "1 1 1y\n", "x1 1 1\n", "\n12 31 12345678 y\n"}) {
        expectAsItsRulesSay(text);
    }
}

TEST(CommonLine, FormsAgreeOnRandomBytes) {
    // Bytes drawn mostly from digits and blanks, so that many blocks are
    // common lines or nearly.
    std::mt19937 random(11);  // NOLINT(cert-msc32-c,cert-msc51-cpp): each run the same bytes
    const std::string alphabet = "0123456789 0123456789  \n\t\r.x/:";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> any(0, 255);
    for (int i = 0; i < 200'000; ++i) {
        std::string text(kLineBytes, ' ');
        std::generate(text.begin(), text.end(), [&] {
            return i % 8 == 0 ? static_cast<char>(any(random)) : alphabet[pick(random)];
        });
        expectAsItsRulesSay(text);
    }
}

}  // namespace
