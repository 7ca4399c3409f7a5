#include "DateReader.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ReaderOracle.hpp"
#include "Scanners.hpp"

namespace {

using test_support::dialogueTrace;
using test_support::standardDialogueTrace;
using test_support::TextFile;

// Byte counts per read: a token straddles reads at every size but the last.
constexpr std::size_t kReadSizes[] = {1, 2, 3, 7, kInputCapacity};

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
    "1 1 9999999999999999999\ny\n",
    "1 1 10000000000000000000\ny\n",
    "1 1 99999999999999999999\ny\n",
    "1 1 9223372036854775808\ny\n",
    "1 1 9223372036854776833\ny\n",
    "1 1 00000000000000000001\ny\n",
    "1 1 9007199254740993\ny\n",
    "1 1 999999999999999999\ny\n",
    "1 1 12:\ny\n",
    "1 1 123456789:\ny\n",
    "1 1 123456789012345678/\ny\n",
    "1 12345678: 1\ny\n",
    "123456789: 1 1\ny\n",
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

// Lines of the common shape, short numbers and the longest, with a byte
// just outside '0'..'9' ('/' or ':') after each of their digits in turn.
std::vector<std::string> digitNeighbourLines() {
    std::vector<std::string> lines;
    for (const std::string line :
         {"12 31 2013\ny\n", "123456789 987654321 1234567890123456789\ny\n"}) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (digitValue(line[i - 1]) <= 9) {
                lines.push_back(line.substr(0, i) + '/' + line.substr(i));
                lines.push_back(line.substr(0, i) + ':' + line.substr(i));
            }
        }
    }
    return lines;
}

TEST(ReadDate, ReadsCommonLinesAndTheirNeighboursAsTheStandardExtractionAtEveryOffsetOfARead) {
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
            const test_support::Trace expected = standardDialogueTrace(session);
            for (const LineForm form : test_support::lineFormsHere()) {
                ASSERT_EQ(dialogueTrace(session, capacity, form), expected)
                    << '"' << text << "\" after " << before << " bytes, read " << capacity
                    << " bytes at a time, in the " << test_support::nameOf(form) << " form";
            }
        }
    }
}

TEST(ReadDate, ReadsALineFromTheMasksOfTheLinesBeforeAsTheStandardExtraction) {
    // A run reads three lines from the masks of the 48 bytes at the first:
    // the second, third or fourth at each place within them or past them,
    // the line no common line, or one whose digits and blanks lie where the
    // masks of its own first 16 bytes end, which no reader may take one for
    // the other.
    const char* const probes[] = {"12345678901234567890 1 1\ny\n",
                                  "1 1 12345678901234567\ny\n",
                                  "12 31 20131231 1\ny\n",
                                  "123 45 6789 1 1\ny\n",
                                  "1 1 11111111 1 1 1\ny\n",
                                  "11 1 1111111111111 11\ny\n",
                                  "1 1 1\nn\n"};
    for (std::size_t before = 1; before < 4; ++before) {
        for (std::size_t zeros = 0; zeros < 14; ++zeros) {
            for (std::size_t moreZeros = 0; moreZeros < (before == 1 ? 1 : 14); ++moreZeros) {
                // The grammar reads the first line, and the run the rest.
                std::string session = "1 1 1\ny\n1 1 " + std::string(zeros, '0') + "1\ny\n";
                for (std::size_t line = 1; line < before; ++line) {
                    session += "1 1 " + std::string(moreZeros, '0') + "1\ny\n";
                }
                for (const char* probe : probes) {
                    const std::string text = session + probe + "2 23 2013\nn\n";
                    const test_support::Trace expected = standardDialogueTrace(text);
                    for (const LineForm form : test_support::lineFormsHere()) {
                        ASSERT_EQ(dialogueTrace(text, kInputCapacity, form), expected)
                            << '"' << text << "\" in the " << test_support::nameOf(form) << " form";
                    }
                }
            }
        }
    }
}

TEST(ReadDate, TakesNoByteAfterTheEndOfARead) {
    // Read 4 bytes at a time, the last read of 2 ends after the year, and
    // the byte after its end mark is a blank the read before left there:
    // the input ends where the answer would begin.
    const std::string text = "1 2 3\ny\n1 2 3\n";
    for (const LineForm form : test_support::lineFormsHere()) {
        EXPECT_EQ(dialogueTrace(text, 4, form), standardDialogueTrace(text));
        EXPECT_EQ(dialogueTrace(text, 4, form).back(), "ended");
    }
}

TEST(DateReader, AnswerIsNoOnlyForTheWholeWordNOrCapitalN) {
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
            InputBuffer input(file.fd(), output, capacity);
            DateReader reader(input);
            std::vector<Answer> answers;
            for (std::size_t i = 0; i < c.answers.size(); ++i) {
                answers.push_back(reader.answer());
            }
            EXPECT_EQ(answers, c.answers) << '"' << c.text << '"';
        }
    }
}

}  // namespace
