#include "NumberScanner.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <system_error>

namespace {

#if FLT_EVAL_METHOD != 0 && (defined(__i386__) || defined(__x86_64__))
// x87 arithmetic (i386, where FLT_EVAL_METHOD is 2) rounds a product or a
// quotient to a 64-bit mantissa, and storing it as a double rounds it again:
// about one decimal in 2,000 of those exactDecimal reads then ends one ulp
// off (37123334.252569e-4), and so does from_chars's own shortcut for a
// short mantissa times a power of ten (5967465e18). While one of these is in
// scope, the control word's precision control rounds each operation to a
// double's 53 bits at once; the results here are normal, where that is the
// rounding of a double.
class RoundToDouble {
  public:
    RoundToDouble() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        // Precision control, bits 8 and 9: 53 bits.
        const auto control = static_cast<std::uint16_t>((saved_ & ~0x300U) | 0x200U);
        __asm__ volatile("fldcw %0" : : "m"(control) : "memory");
    }
    ~RoundToDouble() {
        __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory");
    }
    RoundToDouble(const RoundToDouble&) = delete;
    RoundToDouble& operator=(const RoundToDouble&) = delete;

  private:
    std::uint16_t saved_ = 0;
};
#else
static_assert(FLT_EVAL_METHOD == 0, "each operation on doubles must round to a double once");
// Each operation on doubles rounds to a double once: nothing to set.
struct RoundToDouble {};
#endif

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
    [[maybe_unused]] const RoundToDouble rounding;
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
// below 1 (it underflowed), no number if at 1 or more (it overflowed). Only
// then is the text parsed once more, by decimalMagnitude: the callers could
// track where the first significant digit stands, but on the path that every
// number takes.
Scan fromChars(const char* first, const char* last, bool negative, double& value) {
    double out = 0;
    std::errc error{};
    {
        [[maybe_unused]] const RoundToDouble rounding;
        error = std::from_chars(first, last, out).ec;
    }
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

// True if each of the eight bytes in x is a digit. Adding 0x46 sets the top
// bit of a byte in [0x3A, 0xB9]; taking 0x30 away sets it for a byte below
// '0' (by the borrow) or from 0xB0 up; a digit gets it from neither. A carry
// or borrow only runs on from a byte that is no digit, which has already
// made the answer false.
constexpr bool allDigits(std::uint64_t x) {
    return (((x + 0x4646464646464646) | (x - 0x3030303030303030)) & 0x8080808080808080) == 0;
}
// Every byte value in each of the eight places, among the lowest and the
// highest digits.
static_assert([] {
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
        for (int place = 0; place < 64; place += 8) {
            for (const std::uint64_t digits : {0x3030303030303030U, 0x3939393939393939U}) {
                const std::uint64_t x = (digits & ~(std::uint64_t{0xFF} << place)) | byte << place;
                if (allDigits(x) != (byte >= '0' && byte <= '9')) {
                    return false;
                }
            }
        }
    }
    return true;
}());

// The character after the digits at q, passed over eight at a time where
// the text before end holds eight.
const char* skipDigits(const char* q, const char* end) {
    while (end - q >= 8 && allDigits(eightBytes(q))) {
        q += 8;
    }
    while (digitValue(*q) <= 9) {
        ++q;
    }
    return q;
}

// Takes the digits at q into mantissa while `room` lasts, and passes over
// the rest, leaving room below 0. Returns the character after them. A digit
// a step: where the loop ends is a branch that the processor predicts and
// runs past, while an end worked out from the bytes themselves would hold
// up the next number until they were loaded.
const char* takeDigits(const char* q, const char* end, std::uint64_t& mantissa,
                       std::int64_t& room) {
    for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
        if (--room < 0) {
            return skipDigits(q, end);
        }
        mantissa = mantissa * 10 + digit;
    }
    return q;
}

// Adds the digits at q to x, each after those x already holds, and returns
// the character after them. x wraps past 19 digits: the caller bounds them.
const char* appendDigits(const char* q, std::uint64_t& x) {
    for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
        x = x * 10 + digit;
    }
    return q;
}

// The most digits of an exponent that scanSimpleNumber reads: a longer one
// is out of exactDecimal's range, or has leading zeros.
constexpr std::size_t kSimpleExponentDigits = 4;

// The commonest numbers that are not short whole ones, read with nothing
// kept aside: [sign] digits [point digits] [mark [sign] digits], with at
// most kMantissaDigits digits before the mark and kSimpleExponentDigits
// after it, ending before `end`, whose value exactDecimal gives. False, with
// p unmoved, for any other text, which scanAnyNumber then reads afresh.
inline bool scanSimpleNumber(const char*& p, const char* end, LeadingDigits leading,
                             double& value) {
    const bool negative = *p == '-';
    const char* const digits = p + isSign(*p);
    const char* q = leading.end;
    std::uint64_t mantissa = leading.value;  // wraps harmlessly: too many digits fail below
    // No digit at p: a sign and digits, or no such number.
    if (q == p) {
        q = appendDigits(digits, mantissa);
        if (q == digits) {
            return false;
        }
    }
    auto count = static_cast<std::size_t>(q - digits);
    std::int64_t power = 0;
    if (q != end && isPoint(*q)) {  // the end mark is a point too
        const char* const fraction = ++q;
        q = appendDigits(fraction, mantissa);
        power = fraction - q;
        count += static_cast<std::size_t>(q - fraction);
    }
    if (count > kMantissaDigits) {
        return false;
    }
    if (isExponentMark(*q)) {
        const char* e = q + 1;
        const bool exponentNegative = *e == '-';
        e += isSign(*e);
        const char* const exponentDigits = e;
        std::uint64_t exponent = 0;  // wraps harmlessly: too many digits fail below
        e = appendDigits(exponentDigits, exponent);
        // 1 to kSimpleExponentDigits digits, in one comparison.
        if (static_cast<std::size_t>(e - exponentDigits - 1) >= kSimpleExponentDigits) {
            return false;
        }
        const auto magnitude = static_cast<std::int64_t>(exponent);
        power += exponentNegative ? -magnitude : magnitude;
        q = e;
    }
    if (q == end || !exactDecimal(mantissa, power, negative, value)) {
        return false;  // cut by the end, or inexact
    }
    p = q;
    return true;
}

// Any other number, where scanSimpleNumber could not read it. Out of line,
// so that scanNumber's simple path saves no registers: 15 instructions a
// date fewer for signed numbers, 8 for exponents, at 11 more for years of 17
// to 19 digits (bench/Instructions_bench.py).
[[gnu::noinline]] Scan scanAnyNumber(const char*& p, const char* end, LeadingDigits leading,
                                     double& value) {
    // *end is the caller's end mark, no digit, zero or sign: loops over
    // digits stop there, and each other character is looked at only before
    // end. The mantissa takes the first kMantissaDigits significant digits
    // (leading zeros only hold places); where there are more, from_chars
    // reads the text.
    const char* q = p;
    const bool negative = *q == '-';
    q += isSign(*q);
    const char* const digits = q;
    std::uint64_t mantissa = 0;
    auto room = static_cast<std::int64_t>(kMantissaDigits);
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

}  // namespace

Scan scanNumber(const char*& p, const char* end, LeadingDigits leading, double& value) {
    if (scanSimpleNumber(p, end, leading, value)) {
        return Scan::number;
    }
    return scanAnyNumber(p, end, leading, value);
}

bool NumberScanner::convert(double& out) const {
    if (kept_ == 0) {
        out = negative_ ? -0.0 : 0.0;
        return true;
    }
    // Both terms are bounded by the token's length or kExponentLimit * 10:
    // no overflow.
    std::int64_t exponent = scale_ + (exponentNegative_ ? -exponent_ : exponent_);

    if (kept_ <= kMantissaDigits && exactDecimal(mantissa_, exponent, negative_, out)) {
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
