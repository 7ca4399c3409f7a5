#include "Decimal.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The exact tier takes a mantissa up to 2^53 and a power of ten up to 10^22
// either way, and nothing past them; what it gives is what from_chars gives
// for the same decimal.
TEST(ExactDecimal, ReachesToItsBoundsAndRoundsAsFromChars) {
    constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;
    const struct {
        std::uint64_t mantissa;
        std::int64_t power;
        bool exact;
    } cases[] = {
        {kTwoTo53, 22, true},     {kTwoTo53, -22, true}, {kTwoTo53 + 1, 0, false},
        {1, 23, false},           {1, -23, false},       {0, 0, true},
        {kTwoTo53 - 1, 22, true}, {123456789, -7, true}, {3, -1, true},
    };
    for (const auto& c : cases) {
        for (const bool negative : {false, true}) {
            double value = 0;
            ASSERT_EQ(exactDecimal(c.mantissa, c.power, negative, value), c.exact)
                << c.mantissa << "e" << c.power;
            if (c.exact) {
                const std::string text = (negative ? "-" : "") + std::to_string(c.mantissa) + "e" +
                                         std::to_string(c.power);
                double expected = 0;
                std::from_chars(text.data(), text.data() + text.size(), expected);
                EXPECT_EQ(value, expected) << text;
            }
        }
    }
}

// Against the conversion, with its rounding worked by the processor: every
// bit count from 53 to 64, at each count the numbers next to a tie, and
// random ones up to 10^19, the longest year the common line's reader takes.
TEST(NearestDouble, RoundsAsTheConversionToDouble) {
    std::vector<std::uint64_t> wholes = {0, 1, 999'999'999'999'999'999, 1'000'000'000'000'000'000,
                                         9'999'999'999'999'999'999U};
    for (int bits = 53; bits <= 64; ++bits) {
        const std::uint64_t top = bits < 64 ? std::uint64_t{1} << bits : 0;  // 2^64 wraps to 0
        const std::uint64_t half = std::uint64_t{1} << (bits - 53);          // half a step
        for (const std::uint64_t base : {top, top + 2 * half, top * 2 - 4 * half}) {
            for (const std::uint64_t offset : {std::uint64_t{0}, half - 1, half, half + 1}) {
                wholes.push_back(base - 1);
                wholes.push_back(base + offset);
            }
        }
    }
    std::mt19937_64 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): each run the same numbers
    std::uniform_int_distribution<std::uint64_t> any(0, 9'999'999'999'999'999'999U);
    for (int i = 0; i < 100'000; ++i) {
        wholes.push_back(any(random));
    }
    constexpr std::uint64_t kNoDoubleBelow2To64 =
        (std::uint64_t{1} << 63) + ((std::uint64_t{1} << 63) - 1024);
    for (const std::uint64_t whole : wholes) {
        if (whole >= kNoDoubleBelow2To64) {
            continue;  // its nearest double is 2^64
        }
        // The two halves are exact as doubles, and so is their sum in any
        // precision of 64 bits or more; stored through memory, it rounds
        // once, where x87 registers would keep every bit.
        const volatile double converted = static_cast<double>(whole >> 32) * 4294967296.0 +
                                          static_cast<double>(whole & 0xFFFFFFFF);
        ASSERT_EQ(nearestDouble(whole), static_cast<std::uint64_t>(converted)) << whole;
    }
}

}  // namespace
