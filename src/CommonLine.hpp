// The common line's reader: a line of the common shape ("2 23 2013", then
// the answer) read a line at a time, from 16 bytes classified at once, with
// no branch that depends on a number's length. Where a number's length
// varies from line to line, a loop over its digits ends at a branch that
// the processor mispredicts; here each length is worked out from the masks
// of the line's digits and blanks instead (the mispredicts of the row
// "common" of bench/Instructions_bench.py).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Scanners.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes a line reader may load at p: p and the kLineBytes - 1 after it,
// and kLineBytes more for the year's eight, so that the buffer holding the
// text keeps that many readable bytes after its end mark.
constexpr std::size_t kLineBytes = 16;
constexpr std::size_t kLineSlack = 2 * kLineBytes;

// Of the kLineBytes bytes at p: bit i set where p[i] is a digit, and where it
// is white space in the classic locale (blank, tab, line feed, vertical tab,
// form feed, carriage return).
struct LineMasks {
    std::uint32_t digits;
    std::uint32_t spaces;
};

namespace line_detail {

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

}  // namespace line_detail

// The masks in plain integer arithmetic, eight bytes at a time: for any
// processor.
inline LineMasks lineMasksPortable(const char* p) {
    using namespace line_detail;
    LineMasks masks{0, 0};
    for (unsigned half = 0; half < 2; ++half) {
        const std::uint64_t x = eightBytes(p + 8 * half);
        const std::uint64_t digits = bytesIn(x, '0', '9');
        const std::uint64_t spaces = bytesIn(x, ' ', ' ') | bytesIn(x, '\t', '\r');
        masks.digits |= gather(digits) << (8 * half);
        masks.spaces |= gather(spaces) << (8 * half);
    }
    return masks;
}

#if defined(__SSE2__)
// The masks by SSE2, the baseline of amd64: one load, a handful of byte
// comparisons and two movemasks.
inline LineMasks lineMasksSse2(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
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

// The masks by the fastest form this processor is built for.
inline LineMasks lineMasks(const char* p) {
#if defined(__SSE2__)
    return lineMasksSse2(p);
#else
    return lineMasksPortable(p);
#endif
}

// The years a common line of short numbers holds: of 8 digits at most.
constexpr std::uint64_t kShortYearLimit = 100'000'000;

// The numbers of a line of the common shape, and where its year ends.
struct CommonLine {
    std::uint32_t month;  // [0, 99], as is day
    std::uint32_t day;
    std::uint32_t year;  // [0, 10^8)
    const char* end;     // the byte of white space after the year
};

namespace line_detail {

// What the first bytes of a line say of its shape, where it is a common
// line: whether a blank leads, and whether the month and the day have one
// digit or two. The places of the numbers follow, and the digits and blanks
// each number needs there. One row for each key: the leading blank's bit,
// then the digit bits of the line's first six bytes.
struct LineShape {
    std::uint16_t wantDigits;  // the first digit of each number, a month's or day's second
    std::uint16_t wantSpaces;  // the blanks after the month and the day
    std::uint8_t monthAt;      // [0, 1]
    std::uint8_t monthTens;    // 10 for a month of two digits, else 1
    std::uint8_t monthOnes;    // 1 for a month of two digits, else 0
    std::uint8_t dayAt;        // [2, 4]
    std::uint8_t dayTens;
    std::uint8_t dayOnes;
    std::uint8_t yearAt;  // [4, 7]
};
constexpr unsigned kShapeKeyDigits = 6;
constexpr unsigned shapeKey(std::uint32_t digits, std::uint32_t spaces) {
    return (spaces & 1) | (digits & ((1U << kShapeKeyDigits) - 1)) << 1;
}
constexpr auto kLineShapes = [] {
    std::array<LineShape, 1U << (kShapeKeyDigits + 1)> shapes{};
    for (unsigned key = 0; key < shapes.size(); ++key) {
        const unsigned lead = key & 1;
        const unsigned digits = key >> 1;
        const unsigned month2 = digits >> (lead + 1) & 1;
        const unsigned dayAt = lead + 2 + month2;
        const unsigned day2 = digits >> (dayAt + 1) & 1;
        const unsigned yearAt = dayAt + 2 + day2;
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
    }
    return shapes;
}();

// The number of one or two digits at p, by the row's weights: p[0] * tens +
// p[1] * ones, p[1] counting for nothing where ones is 0.
inline std::uint32_t shortNumber(const char* p, std::uint32_t tens, std::uint32_t ones) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) - '0') * tens +
           (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) - '0') * ones;
}

}  // namespace line_detail

// Reads at p, within its kLineBytes bytes, a line of the common shape: at
// most one byte of white space, then the month and the day of 1 or 2 digits
// and the year of 1 to 8, each followed by one byte of white space. False,
// with nothing read, for anything else. The places of the numbers come from
// a table, the year's length from its run of digit bits, and the numbers by
// arithmetic on the bytes, with no branch on a length. `masks` is lineMasks,
// or one of its forms for the tests.
template <LineMasks (*masks)(const char*) = lineMasks>
bool scanCommonLine(const char* p, CommonLine& line) {
    using namespace line_detail;
    const LineMasks m = masks(p);
    const LineShape& shape = kLineShapes[shapeKey(m.digits, m.spaces)];
    // The year's digits run up to the first byte that is none: there is one,
    // as the masks have kLineBytes bits.
    const auto yearLength =
        static_cast<std::uint32_t>(std::countr_zero(~(m.digits >> shape.yearAt)));
    const std::uint32_t yearEnd = shape.yearAt + yearLength;
    if ((m.digits & shape.wantDigits) != shape.wantDigits ||
        (m.spaces & shape.wantSpaces) != shape.wantSpaces || (m.spaces >> yearEnd & 1) == 0 ||
        yearLength > 8) {
        return false;
    }
    line.month = shortNumber(p + shape.monthAt, shape.monthTens, shape.monthOnes);
    line.day = shortNumber(p + shape.dayAt, shape.dayTens, shape.dayOnes);
    // The year's digits in the high bytes, after zeros for the places it
    // lacks.
    line.year = eightDigitsValue(eightBytes(p + shape.yearAt) << (8 * (8 - yearLength)));
    line.end = p + yearEnd;
    return true;
}
