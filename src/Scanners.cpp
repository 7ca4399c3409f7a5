#include "Scanners.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

static_assert(!kSpaces[static_cast<unsigned char>(kEndMark)],
              "scanShortWhole must stop short of the end");

namespace {

constexpr std::size_t kMaxClampedExponentChars = sizeof "-100000" - 1;
static_assert(kMaxClampedExponent == 100'000);

const char* skipZeros(const char* q) {
    while (*q == '0') {
        ++q;
    }
    return q;
}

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

// Adds the digits at q to x, each after those x already holds, and returns
// the character after them. x wraps past 19 digits: the caller bounds them.
const char* appendDigits(const char* q, std::uint64_t& x) {
    for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
        x = x * 10 + digit;
    }
    return q;
}

// An exponent's digits past this many may have saturated it (10^12 has 13).
constexpr std::ptrdiff_t kMaxUnsaturatedExponentDigits = 12;
static_assert(kExponentLimit == 1'000'000'000'000);

// Reads at q, just after an exponent mark, [sign] digits: sets `digits` to
// where the digits begin and `exponent` to their value with the sign,
// saturated as NumberScanner saturates it, and returns the character after
// them (`digits` itself where there are none).
const char* scanExponent(const char* q, const char*& digits, std::int64_t& exponent) {
    const bool negative = *q == '-';
    q += isSign(*q);
    digits = q;
    std::uint64_t value = 0;  // wraps harmlessly: long ones are read again below
    q = appendDigits(q, value);
    auto magnitude = static_cast<std::int64_t>(value);
    if (q - digits > kMaxUnsaturatedExponentDigits) {
        magnitude = 0;
        for (const char* d = digits; d != q; ++d) {
            magnitude = nextExponent(magnitude, digitValue(*d));
        }
    }
    exponent = negative ? -magnitude : magnitude;
    return q;
}

// The commonest numbers that are not short whole ones, read with nothing
// kept aside and converted by the exact tier alone: [sign] digits [point
// digits] [exponent], with at most kMaxMantissaDigits digits before the mark,
// ending before `end`, whose value exactDecimal gives. False, with p
// unmoved, for any other text, which scanDecimal then reads afresh.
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
    if (count > kMaxMantissaDigits) {
        return false;
    }
    if (isExponentMark(*q)) {
        const char* exponentDigits = nullptr;
        std::int64_t exponent = 0;
        const char* const e = scanExponent(q + 1, exponentDigits, exponent);
        if (e == exponentDigits) {
            return false;
        }
        power += exponent;
        q = e;
    }
    if (q == end) {
        return false;  // cut by the end
    }
    if (power == 0) {  // whole, below 10^18: one conversion, which rounds once
        const auto magnitude = static_cast<double>(static_cast<std::int64_t>(mantissa));
        value = negative ? -magnitude : magnitude;
    } else if (!exactDecimal(mantissa, power, negative, value)) {
        return false;  // inexact
    }
    p = q;
    return true;
}

// Takes the digits at q into the mantissa while it has room, and passes over
// the rest, noting in `dropped` where the first of them stood, where none
// was dropped before (it is `end` until then). Returns the character after
// them. A digit a step: where the loop ends is a branch that the processor
// predicts and runs past, while an end worked out from the bytes themselves
// would hold up the next number until they were loaded.
const char* takeDigits(const char* q, const char* end, std::uint64_t& mantissa, std::int64_t& kept,
                       const char*& dropped) {
    for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
        if (kept == static_cast<std::int64_t>(kMaxMantissaDigits)) {
            dropped = std::min(dropped, q);  // the first dropped digit, whole part or fraction
            return skipDigits(q, end);
        }
        mantissa = mantissa * 10 + digit;
        ++kept;
    }
    return q;
}

// Reads at p, in one pass, the token that NumberScanner would take, where it
// ends before `end`, and moves p past it; for a number, fills d. `cut`, with
// p unmoved, where the token runs to `end`. `leading` are the digits that
// scanShortWhole passed over at p, not read again.
Scan scanDecimal(const char*& p, const char* end, LeadingDigits leading, Decimal& d) {
    // *end is the caller's end mark, no digit, zero or sign: loops over
    // digits stop there, and each other character is looked at only before
    // end. Leading zeros only hold places.
    const char* q = p;
    const bool negative = *q == '-';
    q += isSign(*q);
    const char* const digits = q;
    std::uint64_t mantissa = 0;
    std::int64_t kept = 0;
    const char* dropped = end;  // where the first digit past the kept ones stood
    const std::int64_t leadingCount = leading.end - p;
    if (leadingCount > 0 && leadingCount <= static_cast<std::int64_t>(kMaxMantissaDigits)) {
        // Leading zeros among them count as kept, which only sends to
        // from_chars a number the mantissa could have held.
        q = leading.end;
        mantissa = leading.value;
        kept = leadingCount;
    } else {
        q = takeDigits(skipZeros(q), end, mantissa, kept, dropped);
    }
    const char* const whole = q;
    bool hasDigit = q != digits;
    const char* fraction = q;
    if (q != end && isPoint(*q)) {
        fraction = ++q;
        q = takeDigits(mantissa == 0 ? skipZeros(q) : q, end, mantissa, kept, dropped);
        hasDigit |= q != fraction;
    }
    if (q == end) {
        return Scan::cut;
    }
    if (!hasDigit) {
        p = q;
        return Scan::notNumber;  // "+", ".", "-."
    }
    const char* const fractionEnd = q;
    std::int64_t exponent = 0;
    if (isExponentMark(*q)) {
        const char* exponentDigits = nullptr;
        q = scanExponent(q + 1, exponentDigits, exponent);
        if (q == end) {
            return Scan::cut;
        }
        if (q == exponentDigits) {
            p = q;
            return Scan::notNumber;  // "1e", "1e+"
        }
    }
    p = q;
    // The power of ten of the last kept digit: past the point, less a place
    // for each fraction digit up to the first dropped one; before it, a
    // place more for each whole digit dropped.
    d.mantissa = mantissa;
    d.kept = kept;
    d.dropped = dropped != end;
    if (dropped < whole) {
        d.exponent = exponent + (whole - dropped);
    } else {
        d.exponent = exponent - ((d.dropped ? dropped : fractionEnd) - fraction);
    }
    d.negative = negative;
    d.first = digits;
    d.last = q;
    return Scan::number;
}

// Any number that scanSimpleNumber could not read.
Scan scanOtherNumber(const char*& p, const char* end, LeadingDigits leading, double& value) {
    Decimal d;
    const Scan scan = scanDecimal(p, end, leading, d);
    if (scan != Scan::number) {
        return scan;
    }
    return toDouble(d, value) ? Scan::number : Scan::notNumber;
}

}  // namespace

Scan scanNumber(const char*& p, const char* end, LeadingDigits leading, double& value) {
    if (scanSimpleNumber(p, end, leading, value)) {
        return Scan::number;
    }
    return scanOtherNumber(p, end, leading, value);
}

bool NumberScanner::convert(double& out) const {
    Decimal d;
    d.mantissa = mantissa_;
    d.kept = static_cast<std::int64_t>(kept_);
    // Both terms are bounded by the token's length or kExponentLimit * 10:
    // no overflow.
    d.exponent = scale_ + (exponentNegative_ ? -exponent_ : exponent_);
    d.dropped = kept_ > kMaxMantissaDigits || inexact_;
    d.negative = negative_;
    // The text from_chars reads: digits ["1"] "e" exponent, the dropped
    // digits standing in as one trailing 1 when any of them was not 0.
    char text[kMaxDigits + sizeof "1e" - 1 + kMaxClampedExponentChars];
    char* end = std::copy_n(keptDigits_, kept_, text);
    std::int64_t exponent = d.exponent;
    if (inexact_) {
        *end++ = '1';
        --exponent;
    }
    *end++ = 'e';
    end = std::to_chars(end, std::end(text),
                        std::clamp(exponent, -kMaxClampedExponent, kMaxClampedExponent))
              .ptr;
    d.first = text;
    d.last = end;
    return toDouble(d, out);
}

namespace {

Read numberAcrossReads(InputBuffer& input, double& value) {
    NumberScanner scanner;
    int c;
    while ((c = input.peek()) >= 0 && scanner.take(static_cast<char>(c))) {
        input.take(input.next() + 1);
    }
    return scanner.value(value) ? Read::ok : Read::unreadable;
}

Read otherNumber(InputBuffer& input, LeadingDigits digits, double& value) {
    const char* p = input.next();
    const Scan scan = scanNumber(p, input.end(), digits, value);
    if (scan != Scan::cut) {
        input.take(p);
        return scan == Scan::number ? Read::ok : Read::unreadable;
    }
    return numberAcrossReads(input, value);
}

}  // namespace

Read readNumber(InputBuffer& input, double& value) {
    if (!input.skipSpace()) {
        return Read::ended;
    }
    const char* p = input.next();
    LeadingDigits digits;  // set where the number is not a short whole one
    if (scanShortWhole(p, value, digits)) {
        input.take(p);
        return Read::whole;
    }
    return otherNumber(input, digits, value);
}
