// A number as a scanner reads it from its text, and its conversion to the
// double that `std::istream >> double` makes of that text in the classic
// locale: by one exact operation where that rounds once, else by
// fast_float's from_chars (or, in a build without it, the C++ runtime's) on
// the text itself.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "RoundToDouble.hpp"

// The most significant digits a scanner keeps as its 64-bit mantissa:
// 10^18 < 2^63, so that neither a signed nor an unsigned one wraps, and a
// signed one converts to a double rounded as the decimal rounds. Longer
// mantissas go to from_chars as text. (exactDecimal bounds the mantissa by
// 2^53 itself.)
constexpr std::size_t kMaxMantissaDigits = 18;

// Beyond this decimal exponent any number of at most 801 digits overflows a
// double, and below its negative rounds to zero.
constexpr std::int64_t kMaxClampedExponent = 100'000;

// A number as a scanner read it: mantissa * 10^exponent, with the sign,
// where no significant digit was dropped; else the text says the rest.
struct Decimal {
    std::uint64_t mantissa = 0;  // the kept digits, while kept <= kMaxMantissaDigits
    // Significant digits kept, in [0, NumberScanner::kMaxDigits]; leading
    // zeros that scanShortWhole passed over count too (at most
    // kMaxMantissaDigits of them), which moves the magnitude below by no
    // more than that.
    std::int64_t kept = 0;
    std::int64_t exponent = 0;  // the power of ten of the last kept digit
    bool dropped = false;       // significant digits past the kept ones
    bool negative = false;
    // The number's digits, point and exponent, as from_chars reads them.
    const char* first = nullptr;
    const char* last = nullptr;
};

// The exact tier alone: mantissa * 10^power with its sign, where that rounds
// once (a mantissa up to 2^53 and a power of ten up to 10^22 are both exact,
// so one multiplication or division rounds correctly). False elsewhere.
bool exactDecimal(std::uint64_t mantissa, std::int64_t power, bool negative, double& value);

// The magnitude of a record that exactDecimal declines, from its text by
// fast_float's from_chars (or, in a build without fast_float, the C++
// runtime's): infinite where it overflows, 0 where it underflows. Where
// digits were dropped past the kept ones, the number lies in [mantissa,
// mantissa + 1) * 10^exponent: where both ends round alike, so does it, and
// the text of its digits, hundreds of them perhaps, is not read.
double magnitudeOf(const Decimal& d);

// Converts d: mantissa and power by one exact operation where both are exact
// in a double, 0 for a mantissa of 0, else by magnitudeOf. A number
// out of a double's range is 0 where it lies below 1 and no number (false)
// at 1 or more: kept + exponent tells which, since every such number lies
// beyond 10^300 or below 10^-300.
// Inline, so that a scanner keeps the record in registers where it would
// otherwise pass it in memory to a call.
inline bool toDouble(const Decimal& d, double& value) {
    if (!d.dropped) {
        if (exactDecimal(d.mantissa, d.exponent, d.negative, value)) {
            return true;
        }
        if (d.mantissa == 0) {
            value = d.negative ? -0.0 : 0.0;
            return true;
        }
    }
    double out = magnitudeOf(d);
    if (out == 0 || out > std::numeric_limits<double>::max()) {
        // 0 where it lies below 1 (it underflowed), no number at 1 or more
        // (it overflowed).
        if (d.kept + d.exponent > 0) {
            return false;
        }
        out = 0;
    }
    value = d.negative ? -out : out;
    return true;
}

// The double nearest to a whole number below 2^64 - 2^10, ties to even, as
// a conversion rounds it, but worked in integers, so that no excess
// precision (x87's) can keep the bits it drops: below 2^53, the number
// itself. (From 2^64 - 2^10 up the nearest double is 2^64, which no 64-bit
// integer holds.)
constexpr std::uint64_t nearestDouble(std::uint64_t whole) {
    // The bits past the 53 a double holds, [0, 11], and none dropped below
    // 2^53: with no branch on the number's size.
    const int dropped = std::max(static_cast<int>(std::bit_width(whole)) - 53, 0);
    const std::uint64_t below = (std::uint64_t{1} << dropped) - 1;
    // Half less one, and one more where the last bit kept is odd: a carry
    // past the bits dropped where they lie above half, or at half with an odd
    // last bit, ties to even.
    whole += (below >> 1) + (whole >> dropped & below & 1);
    return whole & ~below;
}
