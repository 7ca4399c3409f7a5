#include "Scanners.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ReaderOracle.hpp"

namespace {

using test_support::onePass;
using test_support::scanned;
using test_support::standard;

// The standard extraction, NumberScanner a character at a time, and the
// one-pass readers read the same.
void expectSame(const std::string& text) {
    const test_support::Reading expected = standard(text);
    EXPECT_EQ(scanned(text), expected) << '"' << text.substr(0, 80) << '"';
    EXPECT_EQ(onePass(text), expected) << "in one pass: \"" << text.substr(0, 80) << '"';
}

TEST(NumberScanner, StopsAtTheCharactersNextToTheDigits) {
    for (const std::string& token : test_support::digitNeighbourTokens()) {
        expectSame(token);
    }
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
        // Exponents whose digits wrap 64 bits round to a small one.
        "1e18446744073709551617", "1e-18446744073709551615", "1.5e18446744073709551616",
        // Not numbers, or numbers only up to a point.
        "0x1p3", "0X10", "inf", "-inf", "nan", "INF", "infinity", "1,5", "1_000", "a1", "", " ",
        "\t\n\v\f\r42", "4\xc2\xa0", "\xff",
        // The characters on either side of the digits ('/' and ':', and bytes
        // past 0x7f), after a point, and past the 18 digits a mantissa takes,
        // where the rest of a run is passed over eight bytes at a time.
        "1.5/2", "1.5:2", "0.1234567/8", "2.0123456:", ".5@", "1.25\x80", "1.25\xb9", "7.7 8",
        "1234567890123456789012/3456789", "1234567890123456789012:3456789",
        "0.1234567890123456789012\200345678", "1234567890123456789012.\271345678",  // 0x80, 0xb9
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
        // Whole numbers of 16 to 20 digits, past the exact ones: around 2^53,
        // 2^63 and 2^64, and with an exponent, where a mantissa of 16 digits
        // is no longer exact and multiplying it by a power of ten rounds twice.
        "9007199254740993", "1234567890123456", "12345678901234567", "123456789012345678",
        "9223372036854775807", "9223372036854775808", "9999999999999999999",
        "18446744073709551615", "18446744073709551617", "99999999999999999999",
        "9007199254740993e1", "9007199254740993e-1", "1234567890123456789e5",
        // Products and quotients that extended precision, a 64-bit mantissa
        // (x87, the 68881), rounds onto a midpoint of two doubles, and then to
        // the wrong one, found by exact simulation.
        "37123334.252569e-4", "69314590755e16", "671610328317e21", "1432039749e15", "93263e22",
        "7071947525064e14", "669156e-13", "2573e-18", "613820827e-22", "70527e-19", "419205e-21",
        "1220875161071490e18", "4352973143000000e15",
        // The same with leading zeros that make 18 digits with the rest: they
        // count as kept digits, so the fraction's are dropped, from_chars
        // reads the text, and its own shortcut rounds.
        "000000000005967465.0e18", "000000069314590755.0e16", "000000000000093263.00e22",
    };
    // clang-format on
    for (const char* token : tokens) {
        expectSame(token);
    }
    expectSame(std::string("1\0002", 3));
}

TEST(NumberScanner, AgreesOnNumbersLongerThanTheDigitsKept) {
    const std::string many(3000, '0');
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

// The exact decimal, "0." and 1075 digits, of the midpoint of two positive
// doubles below 1 that are neighbours: (a + b) / 2, worked digit by digit.
std::string exactMidpoint(double a, double b) {
    constexpr int kPlaces = 1075;  // every double below 1 is exact in 1074
    char x[kPlaces + 3];
    char y[kPlaces + 3];
    std::to_chars(x, std::end(x), a, std::chars_format::fixed, kPlaces);
    std::to_chars(y, std::end(y), b, std::chars_format::fixed, kPlaces);
    std::string sum(kPlaces, '0');
    int carry = 0;
    for (int i = kPlaces - 1; i >= 0; --i) {
        const int digit = (x[i + 2] - '0') + (y[i + 2] - '0') + carry;
        sum[static_cast<std::size_t>(i)] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    std::string half = "0.";
    int rest = carry;  // a + b < 2
    for (const char c : sum) {
        const int value = rest * 10 + (c - '0');
        half += static_cast<char>('0' + value / 2);
        rest = value % 2;
    }
    return half;  // rest is 0: a + b has at most 1074 places
}

std::size_t significantDigits(const std::string& decimal) {
    const std::size_t first = decimal.find_first_not_of("0.");
    const std::size_t last = decimal.find_last_not_of('0');
    return last - first + 1;
}

TEST(NumberScanner, TellsOverflowFromUnderflowByTheWholeTextsMagnitude) {
    // Out of a double's range, a number is no number at 10^309 and up and 0
    // below 10^-324; with a long mantissa its exponent alone does not tell
    // which, nor do its digits alone: each of these goes the other way where
    // one part of the magnitude is misread (the exponent's digits, its sign,
    // the zeros that open a fraction, a character past the digits).
    const std::string zeros(500, '0');
    const std::string cases[] = {
        "1" + zeros + "e-100",                               // 10^400: no number
        "1" + zeros + "e-1",                                 // 10^499
        "1" + std::string(400, '0') + "e-800",               // 10^-400: 0
        "-1" + std::string(400, '0') + "e-800",              // -0
        "0." + zeros + "1e100",                              // 10^-401: 0
        "0." + zeros + "1e-100",                             // 10^-601: 0
        "0." + zeros + "1e900",                              // 10^399: no number
        "1." + zeros + "e400",                               // 10^400, the fraction all zeros
        "1" + std::string(400, '0') + ".5e-50",              // 10^350, past the point too
        "1" + std::string(400, '0') + ".5e-450",             // 10^-50: a number
        "1" + std::string(30, '0') + "." + zeros + "e-400",  // 10^-370: 0
        "1" + std::string(400, '0') + ":e-5",                // 10^400, then ':'
        "1" + std::string(400, '0') + "/5",                  // 10^400, then '/'
        "0." + zeros + "1:e900",                             // 10^-501, then ':'
    };
    for (const std::string& text : cases) {
        expectSame(text);
    }
}

TEST(NumberScanner, ReadsExponentsOfThirteenDigitsAndMoreFromTheirFirstDigit) {
    // Past 12 digits an exponent's digits are read again one by one, as they
    // saturate: leading zeros there must leave it as it was, on numbers that
    // stand at the edge of a double's range either way.
    const std::string big = "1" + std::string(309, '0');           // 10^309
    const std::string small = "0." + std::string(330, '0') + "1";  // 10^-331
    for (const std::string& zeros : {std::string(13, '0'), std::string(30, '0')}) {
        for (const char* sign : {"", "+", "-"}) {
            const std::string exponent = std::string("e") + sign + zeros;
            for (const std::string& text :
                 {"1" + exponent, big + exponent, small + exponent, big + exponent + "1",
                  small + exponent + "7", "7" + exponent + "308", "7" + exponent + "324"}) {
                expectSame(text);
            }
        }
    }
}

TEST(NumberScanner, RoundsTheDecimalThatNeedsTheMostDigits) {
    // No double needs more than 767 significant digits, and no midpoint of
    // two more than 768: those between 2^-1022 and 2^-1021, whose tie breaks
    // to the even neighbour only if all of its digits are read.
    const double smallestNormal = std::numeric_limits<double>::min();
    const double next = std::nextafter(smallestNormal, 1.0);
    const std::string tie = exactMidpoint(smallestNormal, next);
    ASSERT_EQ(significantDigits(tie), 768U);
    static_assert(NumberScanner::kMaxDigits >= 768);
    const std::string cases[] = {
        tie,                                                      // to even: 2^-1022
        tie + "1",                                                // above the tie: up
        tie + std::string(NumberScanner::kMaxDigits, '0') + "1",  // far past the digits kept
    };
    for (const std::string& text : cases) {
        expectSame(text);
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(smallestNormal), scanned(tie).bits);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(next), scanned(tie + "1").bits);
}

TEST(NumberScanner, AgreesOnRandomText) {
    std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): each run the same text
    const std::string alphabet = "0123456789000.....eeE++--x \n";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 200'000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text += alphabet[letter(random)];
        }
        expectSame(text);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(NumberScanner, AgreesOnRandomDecimals) {
    std::mt19937_64 random(11);  // NOLINT(cert-msc32-c,cert-msc51-cpp): each run the same text
    std::uniform_int_distribution<int> digits(1, 40);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-360, 330);
    for (int i = 0; i < 200'000; ++i) {
        const int n = digits(random);
        std::string text;
        for (int k = 0; k < n; ++k) {
            text += static_cast<char>('0' + digit(random));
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
