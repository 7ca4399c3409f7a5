#include "Decimal.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#if defined(WEEKDAY_FAST_FLOAT)
#include <fast_float/fast_float.h>
#endif

#include "RoundToDouble.hpp"

namespace {

// 10^22 is the largest power of ten that is exact in a double (5^22 < 2^53).
constexpr std::int64_t kMaxExactPowerOfTen = 22;

// 10^0 ... 10^kMaxExactPowerOfTen.
constexpr double kPowersOfTen[kMaxExactPowerOfTen + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 2^53: every whole number up to it is exact in a double.
constexpr std::uint64_t kMaxExactMantissa = std::uint64_t{1} << 53;

}  // namespace

bool exactDecimal(std::uint64_t mantissa, std::int64_t power, bool negative, double& value) {
    if (mantissa > kMaxExactMantissa || power < -kMaxExactPowerOfTen ||
        power > kMaxExactPowerOfTen) {
        return false;
    }
    [[maybe_unused]] const RoundToDouble rounding;
    const auto m = static_cast<double>(static_cast<std::int64_t>(mantissa));
    const double scale = kPowersOfTen[power < 0 ? -power : power];
    const double magnitude = power < 0 ? m / scale : m * scale;
    value = negative ? -magnitude : magnitude;
    return true;
}

namespace {

// The text's value, rounded once to nearest: infinite where it overflows, 0
// where it underflows.
double valueOf(const char* first, const char* last) {
    [[maybe_unused]] const RoundToDouble rounding;
    double out = 0;
#if defined(WEEKDAY_FAST_FLOAT)
    fast_float::from_chars(first, last, out);
#else
    // out is left 0 where the number is out of range; an overflow then
    // gives 0 too, which toDouble tells from an underflow by the record.
    std::from_chars(first, last, out);
#endif
    return out;
}

// mantissa * 10^exponent, the exponent clamped where every such number is
// out of range already.
double valueOf(std::uint64_t mantissa, std::int64_t exponent) {
    std::array<char, sizeof "18446744073709551615e-100000"> text{};
    char* end = std::to_chars(text.data(), text.data() + text.size(), mantissa).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text.data() + text.size(),
                        std::clamp(exponent, -kMaxClampedExponent, kMaxClampedExponent))
              .ptr;
    return valueOf(text.data(), end);
}

}  // namespace

double magnitudeOf(const Decimal& d) {
    if (d.dropped && d.kept <= static_cast<std::int64_t>(kMaxMantissaDigits)) {
        const double low = valueOf(d.mantissa, d.exponent);
        if (low == valueOf(d.mantissa + 1, d.exponent)) {
            return low;
        }
    }
    return valueOf(d.first, d.last);
}
