#include "Decimal.hpp"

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
