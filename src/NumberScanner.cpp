#include "NumberScanner.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

// 10^22 is the largest power of ten that is exact in a double (5^22 < 2^53).
constexpr std::int64_t kMaxExactPowerOfTen = 22;

// 10^0 ... 10^kMaxExactPowerOfTen.
constexpr double kPowersOfTen[kMaxExactPowerOfTen + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Beyond this decimal exponent any number of at most kMaxDigits + 1 digits
// overflows a double, and below its negative rounds to zero.
constexpr std::int64_t kExponentClamp = 100'000;
constexpr std::size_t kExponentClampChars = sizeof "-100000" - 1;

}  // namespace

bool NumberScanner::convert(double& out) const {
    const double sign = negative_ ? -1.0 : 1.0;
    if (kept_ == 0) {
        out = sign * 0.0;
        return true;
    }
    // Both terms are bounded by the token's length or kExponentLimit * 10:
    // no overflow.
    std::int64_t exponent = scale_ + (exponentNegative_ ? -exponent_ : exponent_);

    // A mantissa of up to kExactWholeDigits digits and a power of ten up to
    // 10^kMaxExactPowerOfTen are both exact, so one multiplication or
    // division rounds correctly.
    if (kept_ <= kExactWholeDigits && exponent >= -kMaxExactPowerOfTen &&
        exponent <= kMaxExactPowerOfTen) {
        const auto m = static_cast<double>(mantissa_);
        const double power = kPowersOfTen[exponent < 0 ? -exponent : exponent];
        out = sign * (exponent < 0 ? m / power : m * power);
        return true;
    }

    // digits ["1"] "e" exponent: the dropped digits stand in as one
    // trailing 1 when any of them was not 0.
    char text[kMaxDigits + sizeof "1e" - 1 + kExponentClampChars];
    char* end = std::copy_n(keptDigits_, kept_, text);
    std::size_t length = kept_;
    if (inexact_) {
        *end++ = '1';
        ++length;
        --exponent;
    }
    *end++ = 'e';
    end = std::to_chars(end, std::end(text), std::clamp(exponent, -kExponentClamp, kExponentClamp))
              .ptr;

    double magnitude = 0;
    const auto [ptr, error] = std::from_chars(text, end, magnitude);
    if (error == std::errc::result_out_of_range) {
        // The value lies in [10^(length + exponent - 1), 10^(length + exponent)):
        // at 1 or more it overflowed, below 1 it underflowed to zero.
        if (static_cast<std::int64_t>(length) + exponent > 0) {
            return false;
        }
        magnitude = 0;
    }
    out = sign * magnitude;
    return true;
}
