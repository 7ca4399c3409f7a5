// The common line's reader: a line of the common shape ("2 23 2013", then
// the answer) read a line at a time, from 16 bytes classified at once, with
// no branch that depends on a number's length. Where a number's length
// varies from line to line, a loop over its digits ends at a branch that
// the processor mispredicts; here each length is worked out from the masks
// of the line's digits and blanks instead (the mispredicts of the row
// "common" of bench/Instructions_bench.py).
//
// Three forms, the same answers: in plain integer arithmetic, eight bytes at
// a time, for any processor (portable); with SSE2, the baseline of amd64,
// for the masks (sse2); and with SSSE3 besides, chosen at run time, for the
// numbers too (ssse3).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "InputBuffer.hpp"
#include "Scanners.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes a line reader loads at p: p and the kLineBytes - 1 after it, and
// eight more from within them, all within the input buffer's margin.
constexpr std::size_t kLineBytes = 16;
static_assert(2 * kLineBytes <= kMargin);

// The years a common line of short numbers holds: of 8 digits at most.
constexpr std::uint64_t kShortYearLimit = 100'000'000;

enum class LineForm { portable, sse2, ssse3 };

// The fastest form this processor runs: SSSE3 where it has it.
LineForm fastestLineForm();
// The form the program reads in: fastestLineForm(), or in a build of the
// program for the tests, the form that WEEKDAY_LINE_FORM names.
LineForm programLineForm();

// The numbers of a line of the common shape, and where its year ends.
struct CommonLine {
    std::uint32_t month;  // [0, 99], as is day
    std::uint32_t day;
    std::uint32_t year;  // [0, kShortYearLimit)
    const char* end;     // the byte of white space after the year
};

namespace line_detail {

// Of the kLineBytes bytes at p: bit i set where p[i] is a digit, and where it
// is white space in the classic locale (blank, tab, line feed, vertical tab,
// form feed, carriage return).
struct LineMasks {
    std::uint32_t digits;
    std::uint32_t spaces;
};

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of x whose value lies in [low, high], with
// high < 0x80: the low seven bits compared by sums that carry into the high
// bit of their own byte only, and bytes from 0x80 up left out.
constexpr std::uint64_t bytesIn(std::uint64_t x, unsigned low, unsigned high) {
    const std::uint64_t seven = x & ~kHighBits;
    const std::uint64_t atLeastLow = seven + kEachByte * (0x80 - low);
    const std::uint64_t aboveHigh = seven + kEachByte * (0x7F - high);
    return atLeastLow & ~aboveHigh & ~x & kHighBits;
}

// The high bits of the eight bytes of x as eight bits, byte i's as bit i.
constexpr std::uint32_t gather(std::uint64_t highBits) {
    return static_cast<std::uint32_t>(((highBits >> 7) * 0x0102040810204080) >> 56);
}

inline LineMasks portableMasks(const char* p) {
    LineMasks masks{0, 0};
    for (unsigned half = 0; half < 2; ++half) {
        const std::uint64_t x = eightBytes(p + std::size_t{8} * half);
        const std::uint64_t spaces = bytesIn(x, ' ', ' ') | bytesIn(x, '\t', '\r');
        masks.digits |= gather(bytesIn(x, '0', '9')) << (8 * half);
        masks.spaces |= gather(spaces) << (8 * half);
    }
    return masks;
}

#if defined(__SSE2__)
inline __m128i lineBytes(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One load, a handful of byte comparisons and two movemasks.
inline LineMasks sse2Masks(__m128i v) {
    // A byte in [low, high], less low + 0x80, lies at the bottom of the
    // signed bytes, below -0x80 + high - low + 1, and no other byte does.
    const auto in = [v](int low, int high) {
        return _mm_cmplt_epi8(_mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low + 0x80))),
                              _mm_set1_epi8(static_cast<char>(-0x80 + high - low + 1)));
    };
    const __m128i spaces = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), in('\t', '\r'));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(in('0', '9'))),
            static_cast<std::uint32_t>(_mm_movemask_epi8(spaces))};
}
#endif

// What the first bytes of a line say of its shape, where it is a common
// line: whether a blank leads, and whether the month and the day have one
// digit or two. The places of the numbers follow, and the digits and blanks
// each number needs there. One row for each key: the leading blank's bit,
// then the digit bits of the line's first six bytes.
struct alignas(16) LineShape {
    std::uint16_t wantDigits;  // the first digit of each number, a month's or day's second
    std::uint16_t wantSpaces;  // the blanks after the month and the day
    std::uint8_t monthAt;      // [0, 1]
    std::uint8_t monthTens;    // 10 for a month of two digits, else 1
    std::uint8_t monthOnes;    // 1 for a month of two digits, else 0
    std::uint8_t dayAt;        // [2, 4]
    std::uint8_t dayTens;
    std::uint8_t dayOnes;
    std::uint8_t yearAt;   // [4, 7]
    std::uint8_t gathers;  // the first of the shape's rows in kGathers
};
constexpr unsigned kShapeKeyDigits = 6;
constexpr unsigned shapeKey(std::uint32_t digits, std::uint32_t spaces) {
    return (spaces & 1) | (digits & ((1U << kShapeKeyDigits) - 1)) << 1;
}

// The lead, a month of two digits and a day of two, as three bits.
constexpr unsigned gatherShape(unsigned lead, unsigned month2, unsigned day2) {
    return lead | month2 << 1 | day2 << 2;
}

// Where the day and the year begin, after a leading blank (lead, 0 or 1)
// and a month and a day of one digit or two (month2, day2: 1 for two).
struct LinePlaces {
    unsigned dayAt;   // [2, 4]
    unsigned yearAt;  // [4, 7]
};
constexpr LinePlaces placesOf(unsigned lead, unsigned month2, unsigned day2) {
    const unsigned dayAt = lead + 2 + month2;
    return {dayAt, dayAt + 2 + day2};
}

constexpr std::size_t kShapeKeys = std::size_t{1} << (kShapeKeyDigits + 1);
constexpr auto kLineShapes = [] {
    std::array<LineShape, kShapeKeys> shapes{};
    for (unsigned key = 0; key < kShapeKeys; ++key) {
        const unsigned lead = key & 1;
        const unsigned digits = key >> 1;
        const unsigned month2 = digits >> (lead + 1) & 1;
        const unsigned dayAt = placesOf(lead, month2, 0).dayAt;
        const unsigned day2 = digits >> (dayAt + 1) & 1;
        const unsigned yearAt = placesOf(lead, month2, day2).yearAt;
        LineShape& shape = shapes[key];
        shape.wantDigits = static_cast<std::uint16_t>(
            1U << lead | month2 << (lead + 1) | 1U << dayAt | day2 << (dayAt + 1) | 1U << yearAt);
        shape.wantSpaces =
            static_cast<std::uint16_t>(1U << (lead + 1 + month2) | 1U << (dayAt + 1 + day2));
        shape.monthAt = static_cast<std::uint8_t>(lead);
        shape.monthTens = static_cast<std::uint8_t>(month2 != 0 ? 10 : 1);
        shape.monthOnes = static_cast<std::uint8_t>(month2);
        shape.dayAt = static_cast<std::uint8_t>(dayAt);
        shape.dayTens = static_cast<std::uint8_t>(day2 != 0 ? 10 : 1);
        shape.dayOnes = static_cast<std::uint8_t>(day2);
        shape.yearAt = static_cast<std::uint8_t>(yearAt);
        shape.gathers = static_cast<std::uint8_t>(8 * gatherShape(lead, month2, day2));
    }
    return shapes;
}();

// For the ssse3 form: for each shape and year length (1 to 8), where each
// byte of the line goes so that the digits, less '0', stand as
//   bytes 0-7: the year, its last digit in byte 7, zeros before it;
//   bytes 8-9 and 12-13: the month and the day, tens then ones;
// every other byte 0 (an index with its high bit set).
constexpr unsigned char kZero = 0x80;
constexpr auto kGathers = [] {
    std::array<std::array<unsigned char, 16>, 64> gathers{};
    for (unsigned lead = 0; lead < 2; ++lead) {
        for (unsigned month2 = 0; month2 < 2; ++month2) {
            for (unsigned day2 = 0; day2 < 2; ++day2) {
                const auto [dayAt, yearAt] = placesOf(lead, month2, day2);
                for (unsigned length = 1; length <= 8; ++length) {
                    auto& g = gathers[8 * gatherShape(lead, month2, day2) + length - 1];
                    g.fill(kZero);
                    for (unsigned k = 0; k < length; ++k) {
                        g[8 - length + k] = static_cast<unsigned char>(yearAt + k);
                    }
                    g[9] = static_cast<unsigned char>(lead + month2);
                    g[8] = month2 != 0 ? static_cast<unsigned char>(lead) : kZero;
                    g[13] = static_cast<unsigned char>(dayAt + day2);
                    g[12] = day2 != 0 ? static_cast<unsigned char>(dayAt) : kZero;
                }
            }
        }
    }
    return gathers;
}();

// The number of one or two digits at p, by the row's weights: p[0] * tens +
// p[1] * ones, p[1] counting for nothing where ones is 0.
inline std::uint32_t shortNumber(const char* p, std::uint32_t tens, std::uint32_t ones) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) - '0') * tens +
           (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) - '0') * ones;
}

#if defined(__SSE2__)
// SSSE3's byte shuffle and its multiply-add of bytes, written as the
// instructions themselves: the compiler would take their intrinsics only in
// code built for SSSE3, and the ssse3 form is chosen at run time.
inline __m128i shuffleBytes(__m128i v, __m128i indexes) {
    __asm__("pshufb %1, %0" : "+x"(v) : "xm"(indexes));
    return v;
}
inline __m128i multiplyAddBytes(__m128i unsignedBytes, __m128i signedBytes) {
    __asm__("pmaddubsw %1, %0" : "+x"(unsignedBytes) : "xm"(signedBytes));
    return unsignedBytes;
}

// The three numbers of the ssse3 form: the digits gathered into their
// places, then tens and ones summed in 16 bits, hundreds in 32, by two
// multiply-adds, where the other forms take a dozen multiplications (the
// row "common" of bench/Instructions_bench.py).
inline void gatherNumbers(__m128i v, const LineShape& shape, std::uint32_t yearLength,
                          CommonLine& line) {
    const __m128i digits = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i gathered =
        shuffleBytes(digits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                 kGathers[shape.gathers + yearLength - 1].data())));
    const __m128i pairs = multiplyAddBytes(gathered, _mm_set1_epi16(0x010A));  // 10, 1
    // The year's first and last four digits, the month, the day, in 32 bits
    // each; then in 16 bits, the year whole by one more multiply-add.
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 1, 0, 1, 0));
    const __m128i packed = _mm_packs_epi32(fours, fours);
    const __m128i numbers = _mm_madd_epi16(packed, _mm_setr_epi16(10'000, 1, 1, 0, 0, 0, 0, 1));
    line.year = static_cast<std::uint32_t>(_mm_cvtsi128_si32(numbers));
    line.month = static_cast<std::uint32_t>(_mm_extract_epi16(numbers, 2));
    line.day = static_cast<std::uint32_t>(_mm_extract_epi16(numbers, 6));
}
#endif

}  // namespace line_detail

// Reads at p, within its kLineBytes bytes, a line of the common shape: at
// most one byte of white space, then the month and the day of 1 or 2 digits
// and the year of 1 to 8, each followed by one byte of white space. False,
// with nothing read, for anything else. The places of the numbers come from
// a table, the year's length from its run of digit bits, and the numbers by
// arithmetic on the bytes, with no branch on a length.
template <LineForm form>
bool scanCommonLine(const char* p, CommonLine& line) {
    using namespace line_detail;
#if defined(__SSE2__)
    const __m128i v = lineBytes(p);
    const LineMasks m = form == LineForm::portable ? portableMasks(p) : sse2Masks(v);
#else
    static_assert(form == LineForm::portable, "no SSE2 on this processor");
    const LineMasks m = portableMasks(p);
#endif
    const LineShape& shape = kLineShapes[shapeKey(m.digits, m.spaces)];
    // The year's digits run up to the first byte that is none: there is one,
    // as the masks have kLineBytes bits.
    const auto yearLength = static_cast<std::uint32_t>(__builtin_ctz(~(m.digits >> shape.yearAt)));
    const std::uint32_t yearEnd = shape.yearAt + yearLength;
    if ((m.digits & shape.wantDigits) != shape.wantDigits ||
        (m.spaces & shape.wantSpaces) != shape.wantSpaces || (m.spaces >> yearEnd & 1) == 0 ||
        yearLength > 8) {
        return false;
    }
#if defined(__SSE2__)
    if constexpr (form == LineForm::ssse3) {
        gatherNumbers(v, shape, yearLength, line);
        line.end = p + yearEnd;
        return true;
    }
#endif
    line.month = shortNumber(p + shape.monthAt, shape.monthTens, shape.monthOnes);
    line.day = shortNumber(p + shape.dayAt, shape.dayTens, shape.dayOnes);
    // The year's digits in the high bytes, after zeros for the places it
    // lacks.
    line.year = eightDigitsValue(eightBytes(p + shape.yearAt) << (8 * (8 - yearLength)));
    line.end = p + yearEnd;
    return true;
}

// scanCommonLine in the form given, where this build has it (on a processor
// without SSE2, the portable form).
inline bool scanCommonLineAs(LineForm form, const char* p, CommonLine& line) {
#if defined(__SSE2__)
    switch (form) {
        case LineForm::ssse3:
            return scanCommonLine<LineForm::ssse3>(p, line);
        case LineForm::sse2:
            return scanCommonLine<LineForm::sse2>(p, line);
        case LineForm::portable:
            break;
    }
#else
    static_cast<void>(form);
#endif
    return scanCommonLine<LineForm::portable>(p, line);
}
