// The scanners of a number's text: each reads what `std::istream >> double`
// takes of a text in the classic locale, the same characters, into a
// Decimal that Decimal.hpp converts, in bounded memory however long the
// number.
//
// The grammar of a number: [sign] digits [point [digits]] [mark [sign]
// digits], with a digit before the point or after it, and one before the
// exponent mark. The scanners: in one pass over bytes that hold the whole
// number, scanShortWhole for short whole numbers, then scanNumber for any
// other; and NumberScanner, a character at a time, for a number that the
// end of a read cuts. readNumber reads a number from the input's buffer by
// them. Beside them only the common line's reader (CommonLine.hpp) knows
// what a digit is.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Decimal.hpp"
#include "InputBuffer.hpp"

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

// Past it, an exponent's digits only saturate it: no double needs it.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000;

// An exponent with one more digit, the way every reader saturates it: once
// at kExponentLimit or more, it stays, in [kExponentLimit, kExponentLimit *
// 10).
constexpr std::int64_t nextExponent(std::int64_t exponent, unsigned digit) {
    return exponent < kExponentLimit ? exponent * 10 + digit : exponent;
}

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

// The digits at the start of a token, as scanShortWhole passed over them,
// at most kMaxMantissaDigits + 1 of them: where it stopped, and their value.
struct LeadingDigits {
    const char* end;
    std::uint64_t value;
};

// The eight bytes at p as one integer, p[0] in its lowest byte whatever the
// processor's byte order.
inline std::uint64_t eightBytes(const char* p) {
    std::uint64_t x = 0;
    std::memcpy(&x, p, sizeof x);
    if constexpr (std::endian::native == std::endian::big) {
        x = __builtin_bswap64(x);
    }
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

// The value of eight digits as eightBytes gives them, the first the most
// significant; a zero byte counts as a 0 digit. Paired, then in fours and in
// eights, by three multiplications, where a loop would take eight steps.
constexpr std::uint32_t eightDigitsValue(std::uint64_t x) {
    x = (x & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
    x = (x & 0x00FF00FF00FF00FF) * 6553601 >> 16;
    return static_cast<std::uint32_t>((x & 0x0000FFFF0000FFFF) * 42949672960001 >> 32);
}
static_assert(eightDigitsValue(0x3837363534333231) == 12345678);
static_assert(eightDigitsValue(0x3939393939393939) == 99999999);

// True where the digits at p, as a digit loop passed over them, are a whole
// number of 1 to kMaxMantissaDigits digits followed by white space, as
// nearly every one is: whatever else follows, the other readers decide
// whether it ends the number.
inline bool isShortWhole(const char* p, LeadingDigits digits) {
    // 1 to kMaxMantissaDigits digits, in one comparison.
    return static_cast<std::size_t>(digits.end - p - 1) < kMaxMantissaDigits &&
           isSpace(*digits.end);
}

// Reads at p a whole number of 1 to kMaxMantissaDigits digits, as
// NumberScanner would read it, and moves p past it; false, with p unmoved,
// where the text at p is no such number, and `digits` tells what it passed
// over. The text must end in a byte that is no white space, as the input
// buffer's end marks are: a number that runs into it may go on past the
// text, and is left to the other readers. Tried before scanNumber.
inline bool scanShortWhole(const char*& p, double& value, LeadingDigits& digits) {
    // Past kMaxMantissaDigits + 1 digits the number is no short one: the
    // digits are not passed over further, where there may be hundreds.
    const char* const most = p + kMaxMantissaDigits + 1;
    const char* q = p;
    std::uint64_t whole = 0;
    for (unsigned digit; q != most && (digit = digitValue(*q)) <= 9; ++q) {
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

enum class Read {
    whole,       // a number of digits alone, read
    ok,          // any other number, read
    unreadable,  // a word that is not a number
    ended,       // the input ended, or failed, before the word began
};

// Skips white space, then reads one number from `input` as `std::istream >>
// double` reads it in the classic locale: what follows it stays unread.
// Short whole numbers by scanShortWhole, others by scanNumber where they lie
// wholly in the bytes read, else by NumberScanner across reads.
Read readNumber(InputBuffer& input, double& value);
