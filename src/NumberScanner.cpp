#include "NumberScanner.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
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

// 2^53: every whole number up to it is exact in a double.
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;

const char* skipZeros(const char* q) {
    while (*q == '0') {
        ++q;
    }
    return q;
}

// mantissa * 10^power with its sign, where that rounds once: a mantissa up
// to 2^53 and a power of ten up to 10^22 are both exact, so one
// multiplication or division rounds correctly. False elsewhere.
bool exactDecimal(std::uint64_t mantissa, std::int64_t power, bool negative, double& value) {
    if (mantissa > kExactMantissaLimit || power < -kMaxExactPowerOfTen ||
        power > kMaxExactPowerOfTen) {
        return false;
    }
    const auto m = static_cast<double>(static_cast<std::int64_t>(mantissa));
    const double scale = kPowersOfTen[power < 0 ? -power : power];
    const double magnitude = power < 0 ? m / scale : m * scale;
    value = negative ? -magnitude : magnitude;
    return true;
}

// The k with the number whose digits, point and exponent stand in [first,
// last), not 0, in [10^(k - 1), 10^k).
std::int64_t decimalMagnitude(const char* first, const char* last) {
    const char* q = skipZeros(first);
    const char* const significant = q;
    while (digitValue(*q) <= 9) {
        ++q;
    }
    std::int64_t k = q - significant;
    if (q != last && isPoint(*q)) {
        ++q;
        if (k == 0) {
            const char* const zeros = q;
            q = skipZeros(q);
            k = zeros - q;
        }
        while (digitValue(*q) <= 9) {
            ++q;
        }
    }
    if (q != last && isExponentMark(*q)) {
        ++q;
        const bool negative = *q == '-';
        q += isSign(*q);
        std::int64_t exponent = 0;
        for (; q != last; ++q) {
            exponent = std::min<std::int64_t>(exponent * 10 + digitValue(*q), kExponentLimit);
        }
        k += negative ? -exponent : exponent;
    }
    return k;
}

// The number whose digits, point and exponent from_chars reads in [first,
// last), with its sign: where it is out of a double's range, 0 if it lies
// below 1 (it underflowed), no number if at 1 or more (it overflowed). Kept
// out of line, so that the fast cases of scanNumber keep no stack.
[[gnu::noinline]] Scan fromChars(const char* first, const char* last, bool negative,
                                 double& value) {
    double out = 0;
    const auto [ptr, error] = std::from_chars(first, last, out);
    if (error == std::errc::result_out_of_range) {
        if (decimalMagnitude(first, last) > 0) {
            return Scan::notNumber;
        }
        out = 0;
    }
    value = negative ? -out : out;
    return Scan::number;
}

// The eight bytes at p.
std::uint64_t eightBytes(const char* p) {
    std::uint64_t x = 0;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The top bit of each byte of x that is no digit: above '9' with 0x46
// added, or below '0' less 0x30. A carry or borrow runs only past such a
// byte, so the lowest one set is right.
std::uint64_t notDigits(std::uint64_t x) {
    return ((x + 0x4646464646464646) | (x - 0x3030303030303030)) & 0x8080808080808080;
}

// The character after the digits at q, passed over eight at a time where
// the text before end holds eight.
[[gnu::noinline]] const char* skipDigits(const char* q, const char* end) {
    while (end - q >= 8 && notDigits(eightBytes(q)) == 0) {
        q += 8;
    }
    while (digitValue(*q) <= 9) {
        ++q;
    }
    return q;
}

// 10^0 ... 10^7.
constexpr std::uint64_t kSmallPowersOfTen[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Takes the digits at q into mantissa while `room` lasts, and passes over
// the rest, leaving room below 0. Returns the character after them. A run
// of fewer than eight digits, most of them, is taken in one step, with no
// branch on its length: the branch a loop ends on would be mispredicted.
[[gnu::always_inline]] inline const char* takeDigits(const char* q, const char* end,
                                                     std::uint64_t& mantissa, std::int64_t& room) {
    const std::uint64_t x = eightBytes(q);  // past end: the end mark, then padding
    if (const std::uint64_t marks = notDigits(x); marks != 0) {
        const int n = std::countr_zero(marks) / 8;  // [0, 7]
        if (n == 0) {
            return q;
        }
        if (n <= room) {
            // The n digits, first the most significant, as the last of
            // eight, then combined two, four and eight at a time.
            std::uint64_t v = (x - 0x3030303030303030) << (8 * (8 - n));
            v = v * 10 + (v >> 8);
            v = ((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
                 ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
                32;
            mantissa = mantissa * kSmallPowersOfTen[n] + v;
            room -= n;
            return q + n;
        }
    }
    // Eight digits or more, or more than there is room for.
    for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
        if (--room < 0) {
            return skipDigits(q, end);
        }
        mantissa = mantissa * 10 + digit;
    }
    return q;
}

}  // namespace

Scan scanNumber(const char*& p, const char* end, LeadingDigits leading, double& value) {
    // *end is the caller's end mark, no digit, zero or sign: loops over
    // digits stop there, and each other character is looked at only before
    // end. The mantissa takes the first kShortWholeDigits significant digits
    // (leading zeros only hold places); where there are more, from_chars
    // reads the text.
    const char* q = p;
    const bool negative = *q == '-';
    q += isSign(*q);
    const char* const digits = q;
    std::uint64_t mantissa = 0;
    auto room = static_cast<std::int64_t>(kShortWholeDigits);
    const std::int64_t leadingCount = leading.end - p;
    if (leadingCount > 0 && leadingCount <= room) {
        // Leading zeros among them take room, which only sends to from_chars
        // a number the mantissa could have held.
        q = leading.end;
        mantissa = leading.value;
        room -= leadingCount;
    } else {
        q = takeDigits(skipZeros(q), end, mantissa, room);
    }
    bool hasDigit = q != digits;
    std::int64_t fractionDigits = 0;
    if (q != end && isPoint(*q)) {
        const char* const fraction = ++q;
        q = takeDigits(mantissa == 0 ? skipZeros(q) : q, end, mantissa, room);
        fractionDigits = q - fraction;
        hasDigit |= fractionDigits != 0;
    }
    if (q == end) {
        return Scan::cut;
    }
    if (!hasDigit) {
        p = q;
        return Scan::notNumber;  // "+", ".", "-."
    }
    std::int64_t exponent = 0;
    if (isExponentMark(*q)) {
        ++q;
        const bool exponentNegative = q != end && *q == '-';
        q += q != end && isSign(*q);
        const char* const exponentDigits = q;
        for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
            // Past any exponent a double can need, the value only saturates.
            exponent = std::min<std::int64_t>(exponent * 10 + digit, kExponentLimit);
        }
        if (q == end) {
            return Scan::cut;
        }
        if (q == exponentDigits) {
            p = q;
            return Scan::notNumber;  // "1e", "1e+"
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    p = q;

    if (room < 0) {
        return fromChars(digits, q, negative, value);
    }
    if (exactDecimal(mantissa, exponent - fractionDigits, negative, value)) {
        return Scan::number;
    }
    if (mantissa == 0) {
        value = negative ? -0.0 : 0.0;
        return Scan::number;
    }
    return fromChars(digits, q, negative, value);
}

bool NumberScanner::convert(double& out) const {
    if (kept_ == 0) {
        out = negative_ ? -0.0 : 0.0;
        return true;
    }
    // Both terms are bounded by the token's length or kExponentLimit * 10:
    // no overflow.
    std::int64_t exponent = scale_ + (exponentNegative_ ? -exponent_ : exponent_);

    // A mantissa of up to kExactWholeDigits digits is below 2^53.
    if (kept_ <= kExactWholeDigits && exactDecimal(mantissa_, exponent, negative_, out)) {
        return true;
    }

    // digits ["1"] "e" exponent: the dropped digits stand in as one
    // trailing 1 when any of them was not 0.
    char text[kMaxDigits + sizeof "1e" - 1 + kExponentClampChars];
    char* end = std::copy_n(keptDigits_, kept_, text);
    if (inexact_) {
        *end++ = '1';
        --exponent;
    }
    *end++ = 'e';
    end = std::to_chars(end, std::end(text), std::clamp(exponent, -kExponentClamp, kExponentClamp))
              .ptr;

    return fromChars(text, end, negative_, out) == Scan::number;
}
