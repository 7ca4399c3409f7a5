#include "InputBuffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ReaderOracle.hpp"
#include "Scanners.hpp"

namespace {

// Byte counts per read: a token straddles reads at every size but the last.
constexpr std::size_t kReadSizes[] = {1, 2, 3, 7, kInputCapacity};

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

TEST(Input, SkipLineDropsThroughTheLineEndOnly) {
    TextFile file("a b c\n\n7 x\n8");
    Output output(-1);
    InputBuffer input(file.fd(), output, 2);
    double value = 0;
    input.skipLine();
    input.skipLine();  // the empty line
    ASSERT_NE(readNumber(input, value), Read::unreadable);
    EXPECT_EQ(value, 7);
    input.skipLine();  // " x\n"
    ASSERT_NE(readNumber(input, value), Read::unreadable);
    EXPECT_EQ(value, 8);
    input.skipLine();
    EXPECT_EQ(readNumber(input, value), Read::ended);
}

TEST(Input, AFailedReadEndsTheInputAsAFailure) {
    Output output(-1);
    InputBuffer input(-1, output);  // a read from no descriptor fails
    double value = 0;
    EXPECT_FALSE(input.failed());
    EXPECT_EQ(readNumber(input, value), Read::ended);
    EXPECT_TRUE(input.failed());
    char first = 0;
    EXPECT_EQ(input.word(first), 0U);
}

}  // namespace
