#include "Console.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ReaderOracle.hpp"

namespace {

// Byte counts per read: a token straddles reads at every size but the last.
constexpr std::size_t kReadSizes[] = {1, 2, 3, 7, kInputCapacity};

using test_support::dialogueTrace;
using test_support::inputTrace;
using test_support::okEntry;
using test_support::standardTrace;
using test_support::TextFile;
using test_support::Trace;

TEST(Input, ReadsNumbersAsTheStandardExtractionWhateverTheReadSize) {
    const std::string texts[] = {
        "2 23 2013\nn\n",
        "  -12.5e-3\t+7\r\n.5 1.2.3 0x1p3 1e400 5\n6 1e 7\n8 1e+ 9\ninf 10\n\v\f11",
        "2/23/2013\n1 1 2000\n",
        "123456789012345678901234567890e-10 " + std::string(5000, '7') + "e-4990 1",
        "1e-400 -1e-400 00000000000000000000000000000001 9007199254740993.000000001",
        // Whole numbers of 15 to 20 digits, on either side of the 18 that the
        // short-number path reads.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text of two lines
        "999999999999999 1234567890123456 9007199254740993 12345678901234567\n"
        "9223372036854775807 9223372036854775808 9999999999999999999 18446744073709551617 "
        "99999999999999999999 9007199254740993e1\n",
        // Signs, exponents and decimals of every length, so that at each read
        // size some end exactly where the bytes read end; runs of digits
        // under and over eight, and mantissas of 19 and 20 significant digits.
        "+2 +23 +2013 2e0 2.3e1 2.013e3 23.25 -0.5e-3 1234567.5e2 -7 +0 -0.0 .25e+2 5.e1\n"
        "12345678.12345678 0.000000012345678e8 00000001.50000000 1e0000000000000000001\n"
        "1234567890123456789.5 12345678901234567890.5 0.1234567890123456789e19 "
        "9007199254740992.5 9007199254740993e-0 4.9e-324 1.7976931348623157e308\n",
        "1 2 3",  // ends inside a number
        "1e",
        "abc",
        "",
    };
    for (const std::string& text : texts) {
        for (const std::size_t capacity : kReadSizes) {
            EXPECT_EQ(inputTrace(text, capacity), standardTrace(text))
                << '"' << text.substr(0, 60) << "\" read " << capacity << " bytes at a time";
        }
    }
}

TEST(Input, ReadsNumbersLongerThanItsBufferOutToEitherEndOfTheRange) {
    // Longer than a read, so read a character at a time, with exponents
    // past any a double needs in either direction: each number's exponent is
    // written out afresh, a longer one after a shorter. Past the range a
    // number is no number, below it 0 (where MinGW's standard extraction
    // fails for some of these, so the expected readings are written out).
    const std::string sevens(70'000, '7');
    const std::string one = "1" + std::string(69'999, '0');  // 10^69999
    const struct {
        std::string text;
        Trace trace;
    } cases[] = {
        {sevens + "e200000\n" + sevens + "e-200000\n", {"bad", okEntry(0), "end"}},
        {sevens + "e-200000\n" + sevens + "e200000\n" + one + "e-69999 5\n",
         {okEntry(0), "bad", okEntry(1), okEntry(5), "end"}},
        {"-0." + sevens + "e-99999999\n" + sevens + "e-999999999999999 5\n",
         {okEntry(-0.0), okEntry(0), okEntry(5), "end"}},
    };
    for (const auto& c : cases) {
        for (const std::size_t capacity : {std::size_t{7}, kInputCapacity}) {
            EXPECT_EQ(inputTrace(c.text, capacity), c.trace)
                << "read " << capacity << " bytes at a time";
        }
    }
}

TEST(Input, EveryByteBetweenNumbersIsSpaceOrAWord) {
    // Each byte value in turn between two numbers, and after the last.
    for (int byte = 0; byte < 256; ++byte) {
#ifdef _WIN32
        if (byte == 0x1A) {
            continue;  // Ctrl-Z, the end of the Windows program's input
        }
#endif
        const std::string text = "1" + std::string(1, static_cast<char>(byte)) + "2 3\n4" +
                                 std::string(1, static_cast<char>(byte));
        for (const std::size_t capacity : kReadSizes) {
            EXPECT_EQ(inputTrace(text, capacity), standardTrace(text))
                << "byte " << byte << " read " << capacity << " bytes at a time";
        }
    }
}

TEST(Input, StopsAtTheCharactersNextToTheDigitsWhateverTheReadSize) {
    // Each token on a line of its own, so that what follows a number that
    // stops early is a word of its own, and a line is dropped after it.
    std::string text;
    for (const std::string& token : test_support::digitNeighbourTokens()) {
        text += token + " 1\n";
    }
    for (const std::size_t capacity : kReadSizes) {
        EXPECT_EQ(inputTrace(text, capacity), standardTrace(text))
            << "read " << capacity << " bytes at a time";
    }
}

TEST(Input, DropsAByteOrderMarkAtTheStartOnly) {
    const std::string mark = "\xEF\xBB\xBF";
    // After the mark, the text reads as it would alone.
    const std::string marked[] = {"2 23 2013\n", "", " 5", "\n7", mark + "1\n2", "1e5" + mark};
    for (const std::string& text : marked) {
        for (const std::size_t capacity : kReadSizes) {
            EXPECT_EQ(inputTrace(mark + text, capacity), standardTrace(text))
                << "the mark, then \"" << text << "\" read " << capacity << " bytes at a time";
        }
    }
    // Anything else is a word like any other: a part of the mark, the mark
    // after other bytes, its bytes in another order.
    const std::string after = "1\n2";
    const std::string others[] = {mark.substr(0, 1),         mark.substr(0, 2),
                                  mark.substr(0, 2) + after, mark.substr(0, 1) + " 3",
                                  " " + mark + after,        mark.substr(1) + after,
                                  "\xEF\xBF\xBB" + after,    "\xEF\xBB\xBE" + after};
    for (const std::string& text : others) {
        for (const std::size_t capacity : kReadSizes) {
            EXPECT_EQ(inputTrace(text, capacity), standardTrace(text))
                << '"' << text << "\" read " << capacity << " bytes at a time";
        }
    }
}

TEST(Input, AnswerIsNoOnlyForTheWholeWordNOrCapitalN) {
    const struct {
        const char* text;
        std::vector<Answer> answers;
    } cases[] = {
        {"n", {Answer::no, Answer::ended}},
        {"  N\n", {Answer::no, Answer::ended}},
        {"\n\n\tn\r\n", {Answer::no, Answer::ended}},
        {"no No nn y Y yes 0 n",
         {Answer::other, Answer::other, Answer::other, Answer::other, Answer::other, Answer::other,
          Answer::other, Answer::no}},
        {"", {Answer::ended}},
        {" \n ", {Answer::ended}},
    };
    for (const auto& c : cases) {
        for (const std::size_t capacity : kReadSizes) {
            TextFile file(c.text);
            Output output(-1);
            Input input(file.fd(), output, capacity);
            std::vector<Answer> answers;
            for (std::size_t i = 0; i < c.answers.size(); ++i) {
                answers.push_back(input.answer());
            }
            EXPECT_EQ(answers, c.answers) << '"' << c.text << '"';
        }
    }
}

// Lines of the common shape and their neighbours: a leading zero, a sign, a
// tenth digit, a 19th digit of the year, a year that a double rounds, tabs
// and line ends of every kind for the blanks, blanks doubled or missing,
// answers of one letter, words, and answers run into the next date.
const char* const kCommonNeighbours[] = {
    "2 23 2013\ny\n",
    "2 23 2013\nn\n",
    "2 23 2013\nN\n",
    "2 23 2013\nno\n",
    "2 23 2013\nny\n",
    "2 23 2013\ny 3 1 2000\nn\n",
    "2 23 2013\ny3 1 2000\nn\n",
    "02 023 02013\ny\n",
    "+2 23 2013\ny\n",
    "2 -23 2013\ny\n",
    "2 23 +2013\ny\n",
    "123456789 987654321 999999999999999999\ny\n",
    "1234567890 1 1\ny\n",
    "1 9999999999 1\ny\n",
    "1 1 1234567890123456789\ny\n",
    "1 1 9007199254740993\ny\n",
    "1 1 999999999999999999\ny\n",
    "2\t23\t2013\ty\t",
    "2 23 2013\r\ny\r\n",
    "2\v23\f2013\n\ny\n",
    "2  23 2013\ny\n",
    "2 23 2013\n y\n",
    "2 23 2013 y\n",
    "2 23 2013\nyes\n",
    "2.0 23 2013\ny\n",
    "2 23.5 2013\ny\n",
    "2 23 2013.5\ny\n",
    "2 23 2013e0\ny\n",
    "2 23 2013x\ny\n",
    "2e 23 2013\ny\n",
    "2 23\n",
    "2 23 2013",
    "2 23 2013\n",
    "2 23 2013\ny",
    "2 23 2013\nyes",
};

// Bytes before a line, `length` of them (at least 8): lines of the common
// shape, the last with as many leading zeros in its year as make the length;
// or, for a length that fills most of a buffer, one line that is no date,
// which the dialogue drops in one step.
std::string linesBefore(std::size_t length) {
    if (length > 1000) {
        return "x" + std::string(length - 2, ' ') + "\n";
    }
    const std::size_t zeros = (length - 8) % 8;
    std::string lines;
    for (std::size_t i = 0; i < (length - 8 - zeros) / 8; ++i) {
        lines += "1 1 1\ny\n";
    }
    return lines + "1 1 " + std::string(zeros, '0') + "1\ny\n";
}

// A line of the common shape with a byte just outside '0'..'9' ('/' or
// ':') after each of its digits in turn.
std::vector<std::string> digitNeighbourLines() {
    const std::string line = "12 31 2013\ny\n";
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (digitValue(line[i - 1]) <= 9) {
            for (const char neighbour : {'/', ':'}) {
                lines.push_back(line.substr(0, i) + neighbour + line.substr(i));
            }
        }
    }
    return lines;
}

TEST(Input, CommonLinesReadAsTheGeneralReadersReadThemAtEveryOffsetOfARead) {
    std::vector<std::string> lines(std::begin(kCommonNeighbours), std::end(kCommonNeighbours));
    const std::vector<std::string> neighbours = digitNeighbourLines();
    lines.insert(lines.end(), neighbours.begin(), neighbours.end());
    for (const std::string& text : lines) {
        // At every offset against the end of a read: within the first reads
        // at the small sizes, and across the end of the first whole buffer.
        std::vector<std::pair<std::size_t, std::size_t>> placings;
        for (const std::size_t capacity : kReadSizes) {
            if (capacity < kInputCapacity) {
                for (std::size_t before = 8; before < 16; ++before) {
                    placings.emplace_back(capacity, before);
                }
            }
        }
        for (std::size_t back = 0; back <= text.size() + 2; ++back) {
            placings.emplace_back(kInputCapacity, kInputCapacity - back);
        }
        for (const auto& [capacity, before] : placings) {
            std::string session = linesBefore(before);
            session += text;
            session += text;
            ASSERT_EQ(dialogueTrace(session, capacity, true),
                      dialogueTrace(session, capacity, false))
                << '"' << text << "\" after " << before << " bytes, read " << capacity
                << " bytes at a time";
        }
    }
}

TEST(Input, TakesNoByteAfterTheEndOfARead) {
    // Read 4 bytes at a time, the last read of 2 ends after the year, and
    // the byte after its end mark is a blank the read before left there:
    // the input ends where the answer would begin.
    const std::string text = "1 2 3\ny\n1 2 3\n";
    EXPECT_EQ(dialogueTrace(text, 4, true), dialogueTrace(text, 4, false));
    EXPECT_EQ(dialogueTrace(text, 4, true).back(), "ended");
}

TEST(Input, SkipLineDropsThroughTheLineEndOnly) {
    TextFile file("a b c\n\n7 x\n8");
    Output output(-1);
    Input input(file.fd(), output, 2);
    double value = 0;
    input.skipLine();
    input.skipLine();  // the empty line
    ASSERT_EQ(input.number(value), Read::ok);
    EXPECT_EQ(value, 7);
    input.skipLine();  // " x\n"
    ASSERT_EQ(input.number(value), Read::ok);
    EXPECT_EQ(value, 8);
    input.skipLine();
    EXPECT_EQ(input.number(value), Read::ended);
}

TEST(Input, AFailedReadEndsTheInputAsAFailure) {
    Output output(-1);
    Input input(-1, output);  // a read from no descriptor fails
    double value = 0;
    EXPECT_FALSE(input.failed());
    EXPECT_EQ(input.number(value), Read::ended);
    EXPECT_TRUE(input.failed());
    EXPECT_EQ(input.answer(), Answer::ended);
}

TEST(Output, HoldsTextUntilFlushedAndKeepsItsOrderPastTheCapacity) {
    TextFile file("");
    Output output(file.fd(), 4);
    output.write("ab");
    EXPECT_EQ(file.contents(), "");
    output.write("cdefghij");
    output.write("k");
    output.flush();
    EXPECT_FALSE(output.failed());
    EXPECT_EQ(file.contents(), "abcdefghijk");
}

TEST(Output, AFailedWriteIsReportedAndLaterTextDropped) {
    Output output(-1);  // a write to no descriptor fails
    output.write("Saturday\n");
    EXPECT_FALSE(output.failed());
    output.flush();
    EXPECT_TRUE(output.failed());
    output.write("more");
    output.flush();
    EXPECT_TRUE(output.failed());
}

}  // namespace
