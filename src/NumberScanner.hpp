// Reading a double from text exactly as `std::istream >> double` reads it in
// the classic locale: the same text accepted, the same characters taken, the
// same value, in bounded memory however long the number.
//
// The grammar of a number: [sign] digits [point [digits]] [mark [sign]
// digits], with a digit before the point or after it, and one before the
// exponent mark. A reader scans the text into a Decimal, and toDouble
// converts that, through the exact tiers in order. The readers: in one pass
// over bytes that hold the whole number, scanShortWhole for short whole
// numbers, then scanNumber for any other; and NumberScanner, a character at
// a time, for a number that the end of a read cuts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// c's value as a digit: above 9 for any other character. Worked out in
// the full width of an unsigned, so that a digit needs no widening before
// it is added.
constexpr unsigned digitValue(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}
constexpr bool isSign(char c) {
    return c == '+' || c == '-';
}
constexpr bool isPoint(char c) {
    return c == '.';
}
constexpr bool isExponentMark(char c) {
    return c == 'e' || c == 'E';
}
// True for the characters besides digits that may follow the digits of a
// number's whole part and go on with the number.
constexpr bool continuesWholePart(char c) {
    return isPoint(c) || isExponentMark(c);
}

// Past it, an exponent's digits only saturate it: no double needs it.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000;

// An exponent with one more digit, the way every reader saturates it: once
// at kExponentLimit or more, it stays, in [kExponentLimit, kExponentLimit *
// 10).
constexpr std::int64_t nextExponent(std::int64_t exponent, unsigned digit) {
    return exponent < kExponentLimit ? exponent * 10 + digit : exponent;
}

// A number as a reader scanned it: mantissa * 10^exponent, with the sign,
// where no significant digit was dropped; else the text says the rest.
struct Decimal {
    std::uint64_t mantissa = 0;  // the kept digits, while kept <= kMantissaDigits
    // Significant digits kept, in [0, NumberScanner::kMaxDigits]; leading
    // zeros that scanShortWhole passed over count too (at most
    // kMantissaDigits of them), which moves the magnitude below by no more
    // than that.
    std::int64_t kept = 0;
    std::int64_t exponent = 0;  // the power of ten of the last kept digit
    bool dropped = false;       // significant digits past the kept ones
    bool negative = false;
    // The number's digits, point and exponent, as from_chars reads them.
    const char* first = nullptr;
    const char* last = nullptr;
};

// Converts d: mantissa and power by one exact operation where both are exact
// in a double, 0 for a mantissa of 0, else from_chars on the text. A number
// out of a double's range is 0 where it lies below 1 and no number (false)
// at 1 or more: kept + exponent tells which, since every such number lies
// beyond 10^300 or below 10^-300.
bool toDouble(const Decimal& d, double& value);

// The most significant digits a reader keeps as its 64-bit mantissa:
// 10^18 < 2^63, so that neither a signed nor an unsigned one wraps, and a
// signed one converts to a double rounded as the decimal rounds.
// scanShortWhole reads whole numbers of up to this many digits; the other
// readers pass a longer mantissa to from_chars. (exactDecimal bounds the
// mantissa by 2^53 itself.)
constexpr std::size_t kMantissaDigits = 18;

class NumberScanner {
  public:
    // Offers the next character of the input. True if it belongs to the
    // number and is taken; false if the number ended before it, in which case
    // the character stays unread and no further character may be offered.
    bool take(char c) {
        const unsigned digit = digitValue(c);
        switch (state_) {
            case State::start:
                state_ = State::mantissa;
                if (isSign(c)) {
                    negative_ = c == '-';
                    return true;
                }
                return take(c);
            case State::mantissa:
                if (digit <= 9) {
                    addDigit(digit);
                    return true;
                }
                if (isPoint(c) && !inFraction_) {
                    inFraction_ = true;
                    return true;
                }
                if (isExponentMark(c) && hasDigit_) {
                    state_ = State::exponentSign;
                    return true;
                }
                return false;
            case State::exponentSign:
                state_ = State::exponent;
                if (isSign(c)) {
                    exponentNegative_ = c == '-';
                    return true;
                }
                return take(c);
            case State::exponent:
                if (digit <= 9) {
                    hasExponentDigit_ = true;
                    exponent_ = nextExponent(exponent_, digit);
                    return true;
                }
                return false;
        }
        return false;
    }

    // The number read, once it has ended. False where the text taken is no
    // number ("", "+", ".", "1e", "1e+") or is too large for a double.
    bool value(double& out) const {
        if (!hasDigit_ || (state_ >= State::exponentSign && !hasExponentDigit_)) {
            return false;
        }
        return convert(out);
    }

    // Significant digits kept; a later one only counts as zero or non-zero.
    // Any decimal that lies strictly between two neighbours of this many
    // digits rounds like any other such decimal, since no double needs more
    // than 767 significant digits, and no midpoint of two doubles more than
    // 768 (those between 2^-1022 and 2^-1021).
    static constexpr std::size_t kMaxDigits = 800;

  private:
    enum class State : std::uint8_t { start, mantissa, exponentSign, exponent };

    bool convert(double& out) const;

    void addDigit(unsigned digit) {
        hasDigit_ = true;
        if (kept_ == 0 && digit == 0) {
            // A leading zero: only its place matters, and only after the point.
            scale_ -= inFraction_;
        } else if (kept_ < kMaxDigits) {
            keptDigits_[kept_++] = static_cast<char>('0' + digit);
            mantissa_ = mantissa_ * 10 + digit;  // wraps harmlessly past 19 digits
            scale_ -= inFraction_;
        } else {
            inexact_ |= digit != 0;
            scale_ += !inFraction_;
        }
    }

    State state_ = State::start;
    bool negative_ = false;
    bool inFraction_ = false;
    bool inexact_ = false;  // a dropped digit was not 0
    bool exponentNegative_ = false;
    bool hasDigit_ = false;  // in the mantissa, a zero included
    bool hasExponentDigit_ = false;
    std::size_t kept_ = 0;
    std::uint64_t mantissa_ = 0;  // the kept digits as an integer, while kept_ <= 19
    // value = kept digits as an integer * 10^(scale_ +- exponent_)
    std::int64_t scale_ = 0;
    std::int64_t exponent_ = 0;         // [0, kExponentLimit * 10)
    char keptDigits_[kMaxDigits] = {};  // the first kept_ are the digits
};

// The digits at the start of a token, as scanShortWhole passed over them:
// where they end, and their value (which wraps past 19 digits).
struct LeadingDigits {
    const char* end;
    std::uint64_t value;
};

// The double nearest to a whole number below 2^63, ties to even, as a
// conversion rounds it, but worked in integers, so that no excess precision
// (x87's) can keep the bits it drops: below 2^53, the number itself.
constexpr std::uint64_t nearestDouble(std::uint64_t whole) {
    if (whole >> 53 == 0) {
        return whole;
    }
    // The bits past the 53 a double holds, [1, 10].
    const int dropped = static_cast<int>(std::bit_width(whole)) - 53;
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    const std::uint64_t rest = whole & ((half << 1) - 1);
    std::uint64_t kept = whole >> dropped;
    kept += rest > half || (rest == half && (kept & 1) != 0);
    return kept << dropped;
}

// True where the digits at p, as a digit loop passed over them, are a whole
// number of 1 to kMantissaDigits digits that ends there: the character after
// them does not continue its whole part.
inline bool isShortWhole(const char* p, LeadingDigits digits) {
    // 1 to kMantissaDigits digits, in one comparison.
    return static_cast<std::size_t>(digits.end - p - 1) < kMantissaDigits &&
           !continuesWholePart(*digits.end);
}

// Reads at p a whole number of 1 to kMantissaDigits digits, as
// NumberScanner would read it, and moves p past it; false, with p unmoved,
// where the text at p is no such number, and `digits` tells what it passed
// over. The text must end in a character that continues a whole part, such
// as a point: a number that runs into it may go on past the text, and is
// left to the other readers.
inline bool scanShortWhole(const char*& p, double& value, LeadingDigits& digits) {
    const char* q = p;
    std::uint64_t whole = 0;  // wraps harmlessly past 19 digits
    for (unsigned digit; (digit = digitValue(*q)) <= 9; ++q) {
        whole = whole * 10 + digit;
    }
    digits = {q, whole};
    if (!isShortWhole(p, digits)) {
        return false;
    }
    value = static_cast<double>(static_cast<std::int64_t>(whole));  // the cheaper conversion
    p = q;
    return true;
}

enum class Scan {
    number,     // a number, read
    notNumber,  // text that the grammar takes but that is no number
    cut,        // a token that runs to the end of the text, which may go on
};

// Reads at p, in one pass, the token that NumberScanner would take, where it
// ends before `end`, moves p past it and, for a number, sets value to what
// NumberScanner would make of it. `cut`, with p unmoved, where the token
// runs to `end`: the text that follows decides it. `digits` are those that
// scanShortWhole passed over at p, not read again. *end must be a character
// that continues a whole part.
Scan scanNumber(const char*& p, const char* end, LeadingDigits digits, double& value);
