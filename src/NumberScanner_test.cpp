/*
 * Feeds the same text to two readers, scanned and standard, and fails where their results differ,
 * so no expected value is written out by hand. Both fixed lists and both random loops go through
 * expectSame. The lists hold edge cases picked by hand, while the loops try 200,000 texts each,
 * first mostly malformed ones and then well-formed decimals. The random engines have fixed seeds,
 * so a failure comes back on the next run with the same standard library.
 */
#include "NumberScanner.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TestSupport.hpp"

namespace {

using test_support::scanned;
using test_support::standard;

void expectSame(const std::string& text) {
    // A mismatch is not fatal, so the rest of a list still runs. The message is cut to 80
    // characters because some texts run past 3000.
    EXPECT_EQ(scanned(text), standard(text)) << '"' << text.substr(0, 80) << '"';
}

TEST(NumberScanner, AgreesWithTheStandardExtractionOnTrickyTokens) {
    // clang-format off
    const char* tokens[] = {
        // Signs, points and zeros.
        "0", "-0", "+0", "00012", "-000.000", "1.", ".5", "-.5", "+.5e1", ".", "+", "-", "+-1",
        "-+1", "++1", "..5", ".e5", "1..2", "1.2.3", "0.000",
        // Exponents.
        "1e", "1e+", "1e-", "1E5", "1e+5", "1e-5", "1e5.5", "1e5e5", "1e+-5", "2.3e1x", "1ee5",
        "1e0000000000000000000000000000005", "1e-99999999999999999999999999", "0e99999999999",
        "1e2147483648", "1e-2147483649", "1e9223372036854775808",
        // Not numbers, or numbers only up to a point.
        "0x1p3", "0X10", "inf", "-inf", "nan", "INF", "infinity", "1,5", "1_000", "a1", "", " ",
        "\t\n\v\f\r42", "4\xc2\xa0", "\xff",
        // The edges of a double.
        "1e400", "-1e400", "1e-400", "-1e-400", "1e308", "1e309", "1e-323", "1e-324",
        "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
        "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308",
        "1.7976931348623158e308", "1.7976931348623159e308",
        "179769313486231580793728971405301e276",
        // Rounding: exact integers, ties, and long digit strings.
        "9007199254740992", "9007199254740993", "9007199254740995", "9007199254740993.0000001",
        "123456789012345678901234567890", "0.1", "0.3", "3.14159265358979323846264338327950288",
        "999999999999999", "9999999999999999", "1e22", "1e23", "123456789012345e-22",
        "123456789012345e-23", "4503599627370496.5", "4503599627370497.5",
    };
    // clang-format on
    for (const char* token : tokens) {
        expectSame(token);
    }
    // The explicit length keeps the NUL in the text: the octal escape ends after three digits,
    // leaving '1', NUL, '2'. Built from a plain literal, as the tokens above are, the string would
    // stop at "1".
    expectSame(std::string("1\0002", 3));
}

TEST(NumberScanner, AgreesOnNumbersLongerThanTheDigitsKept) {
    // Well past kMaxDigits (800), so a digit placed after these zeros is dropped and can only set
    // inexact_.
    const std::string many(3000, '0');
    // For "1", 3000 zeros and e-2999, 800 digits are kept and the other 2201 raise scale_ to 2201,
    // so the value is 10^799 * 10^(2201 - 2999) = 10.
    const std::string cases[] = {
        // A tie between 2^53 and 2^53 + 2, broken only by a digit far past
        // the digits kept.
        "9007199254740993." + many,
        "9007199254740993." + many + "1",
        "9007199254740993" + many + "e-3000",
        "9007199254740993" + many + "1e-3001",
        "-9007199254740993." + many + "1",
        // Leading zeros are no significant digits.
        many + "5",
        "0." + many + "5e3001",
        "0." + many + "1",
        // Integer digits past the kept ones still count in the magnitude.
        "1" + many,
        "1" + many + "e-2999",
        "1" + many + "e-3000",
        "1" + many + "e-3400",
        std::string(799, '9') + "e-799",
        std::string(800, '9') + "e-800",
        std::string(801, '9') + "e-801",
        std::string(2000, '9') + "e-1700",
        "0." + std::string(400, '0') + "1",
        "0." + std::string(300, '0') + "1",
        // The smallest subnormal, written out in full, and just below half of it.
        "0." + std::string(323, '0') + "49406564584124654417656879286822137236505980",
        "0." + std::string(323, '0') + "24703282292062327208828439643411068618252990130716238221",
        "0." + std::string(323, '0') + "24703282292062327208828439643411068618252990130716238222",
    };
    for (const std::string& text : cases) {
        expectSame(text);
    }
}

TEST(NumberScanner, AgreesOnRandomText) {
    std::mt19937 random(7);
    // Repeated characters are drawn more often: '0' 4 times in 28 and '.' 5 times.
    const std::string alphabet = "0123456789000.....eeE++--x \n";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 200'000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text += alphabet[letter(random)];
        }
        expectSame(text);
        // Stops at the first mismatch, which would otherwise be followed by a flood of reports.
        if (HasFailure()) {
            return;
        }
    }
}

TEST(NumberScanner, AgreesOnRandomDecimals) {
    std::mt19937_64 random(11);
    // Lengths on both sides of kMantissaDigits (18).
    std::uniform_int_distribution<int> digits(1, 40);
    std::uniform_int_distribution<int> digit(0, 9);
    // Wide enough to pass both ends of a double's range, even with 21 digits before the point.
    std::uniform_int_distribution<int> exponent(-360, 330);
    for (int i = 0; i < 200'000; ++i) {
        const int n = digits(random);
        std::string text;
        for (int k = 0; k < n; ++k) {
            text += static_cast<char>('0' + digit(random));
            // The point follows digit n / 2, so a digit always precedes it: 4 digits give "123.4",
            // and one gives "7.".
            if (k == n / 2) {
                text += '.';
            }
        }
        text += 'e';
        text += std::to_string(exponent(random));
        expectSame(text);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
