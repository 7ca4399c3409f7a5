#include "CommonLine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <locale>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ReaderOracle.hpp"

namespace {

using test_support::lineFormsHere;
using test_support::nameOf;

CommonLine scanAs(LineForm form, const char* p) {
    switch (form) {
        case LineForm::portable:
            return scanCommonLine<LineForm::portable>(p);
#if defined(__SSE2__)
        case LineForm::sse2:
            return scanCommonLine<LineForm::sse2>(p);
        case LineForm::ssse3:
            return scanCommonLine<LineForm::ssse3>(p);
#endif
        default:
            ADD_FAILURE() << "no such form in this build";
            return {};
    }
}

bool isSpace(char c) {
    return std::isspace(c, std::locale::classic());
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A common line as its rules say, read plainly: at most one byte of white
// space, the month and the day of 1 to 9 digits and the year of 1 to 19,
// each followed by one byte of white space; the year as the standard
// extraction rounds it to a double.
struct Expected {
    std::uint64_t month, day, year;
    std::size_t end;  // cppcheck-suppress unusedStructMember
};
std::optional<Expected> expectedOf(const std::string& bytes) {
    std::size_t at = isSpace(bytes[0]) ? 1 : 0;
    std::uint64_t numbers[3] = {};
    const std::size_t most[3] = {9, 9, 19};
    for (int i = 0; i < 3; ++i) {
        std::size_t length = 0;
        while (at + length < bytes.size() && isDigit(bytes[at + length])) {
            numbers[i] = numbers[i] * 10 + static_cast<std::uint64_t>(bytes[at + length] - '0');
            ++length;
        }
        if (length == 0 || length > most[i] || !isSpace(bytes[at + length])) {
            return std::nullopt;
        }
        at += length + 1;
    }
    std::istringstream in(std::to_string(numbers[2]));
    double year = 0;
    in >> year;
    return Expected{numbers[0], numbers[1], static_cast<std::uint64_t>(year), at - 1};
}

// The line's bytes in a block as the input's buffer holds them: digits
// before the text, which no reader may take for it, then the text, then
// bytes that are neither digits nor white space, as far as a reader may
// load.
struct Block {
    explicit Block(const std::string& text) : bytes(std::string(kMargin, '7') + text) {
        bytes.resize(bytes.size() + kMargin + kWideLineBytes, '.');
    }
    const char* text() const {
        return bytes.data() + kMargin;
    }
    std::string bytes;
};

void expectAsItsRulesSay(const std::string& text) {
    const Block block(text);
    const std::optional<Expected> expected = expectedOf(block.text());
    for (const LineForm form : lineFormsHere()) {
        if (form == LineForm::bmi2) {
            continue;  // the ssse3 reader, in a run built for BMI1 and BMI2: DateReader_test's
        }
        const CommonLine line = scanAs(form, block.text());
        const bool read = line.end != nullptr;
        ASSERT_EQ(read, expected.has_value()) << nameOf(form) << " \"" << text << '"';
        if (read) {
            EXPECT_EQ(line.month, expected->month) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.day, expected->day) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.year, expected->year) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.year400, expected->year % 400) << nameOf(form) << " \"" << text << '"';
            EXPECT_EQ(line.end - block.text(), static_cast<std::ptrdiff_t>(expected->end))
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
        for (std::size_t m = 1; m <= kMaxLineDigits + 1; ++m) {
            for (std::size_t d = 1; d <= kMaxLineDigits + 1; ++d) {
                for (std::size_t y = 1; y <= kMaxLineYearDigits + 1; ++y) {
                    const std::string month = std::string("1298765432").substr(0, m);
                    const std::string day = std::string("3107654321").substr(0, d);
                    const std::string year = std::string("98765432109876543210").substr(0, y);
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
    for (const std::string line :
         {"\n12 31 20131231\ny\n", "\n123456789 987654321 1234567890123456789\ny\n"}) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            for (const char neighbour : {'/', ':', '.', '+', '\0', '\x80', '\xb9'}) {
                expectAsItsRulesSay(line.substr(0, i) + neighbour + line.substr(i));
            }
            expectAsItsRulesSay(line.substr(0, i));  // cut where the text ends
        }
    }
    for (const char* text :
         {"12 31 201312310\ny\n", "  1 1 1\ny\n", "1  1 1\n", "1 1  1\n", "1 1 1", "1 1 1y\n",
          "x1 1 1\n", "\n12 31 12345678 y\n", "1234567890 1 1\n", "1 1234567890 1\n",
          "1 1 12345678901234567890\n", "1 1 9007199254740993\n", "1 1 9999999999999999999\n",
          "12 31 1234567890123456789012345678901234567890\n"}) {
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
        std::string text(i % 2 == 0 ? kLineBytes : kWideLineBytes, ' ');
        std::generate(text.begin(), text.end(), [&] {
            return i % 8 == 0 ? static_cast<char>(any(random)) : alphabet[pick(random)];
        });
        expectAsItsRulesSay(text);
    }
}

}  // namespace
