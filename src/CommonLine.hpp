// The common line's reader: a line of whole numbers ("2 23 2013", then the
// answer), the month and the day of 1 to 9 digits and the year of 1 to 19,
// read a line at a time from masks of its digits and blanks, with no loop
// over a number's digits. Where a number's length varies from line to line,
// a loop over its digits ends at a branch that the processor mispredicts;
// here each length is worked out from the masks instead.
//
// Three forms of the masks and of the short line's numbers, the same
// answers: in plain integer arithmetic, eight bytes at a time, for any
// processor (portable); with SSE2, the baseline of amd64 (sse2); and with
// SSSE3 besides, chosen at run time (ssse3).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "InputBuffer.hpp"
#include "Scanners.hpp"
#include "Weekday.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes the reader classifies at p: kLineBytes for a line of short
// numbers, twice as many for a long year, three times for any other; with
// eight more from within them, and 32 before a number's end, all within the
// input buffer's margin.
constexpr std::size_t kLineBytes = 16;
constexpr std::size_t kWideLineBytes = 3 * kLineBytes;
static_assert(kWideLineBytes <= kMargin && 32 <= kMargin);

// The most digits of a month or a day (below 10^9 < 2^32) and of a year
// (below 10^19 < 2^64).
constexpr unsigned kMaxLineDigits = 9;
constexpr unsigned kMaxLineYearDigits = 19;

// bmi2: the ssse3 form, its run of lines built for BMI1 and BMI2 too.
enum class LineForm { portable, sse2, ssse3, bmi2 };

// The forms this processor runs fastest, read once: the common line's
// reader's, SSSE3 where it has it, and BMI1 and BMI2 besides on amd64; and
// whether the output copies its replies with 32-byte stores, where it has
// AVX2 and the system keeps those registers.
struct Forms {
    LineForm line;
    bool wideStores;
};
Forms fastestForms();
// The forms the program runs: fastestForms(), or in a build of the program
// for the tests, the line form that WEEKDAY_LINE_FORM names, with 16-byte
// stores.
Forms programForms();

// The numbers of a common line, and where its year ends.
struct CommonLine {
    std::uint32_t month;  // [0, 10^9), as is day
    std::uint32_t day;
    std::uint64_t year;     // [0, 10^19), rounded to a double as the grammar's reading rounds it
    std::uint32_t year400;  // the year's remainder by 400, for its weekday
    const char* end;        // the byte of white space after the year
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
// each number needs there. One row for each key: the digit bits of the
// line's first six bytes, a blank leading where the first is none.
struct alignas(16) LineShape {
    // In the low half the digits it needs, the first of each number and a
    // month's or day's second; in the high half the blanks, the lead's if
    // any, and those after the month and the day.
    std::uint32_t want;
    std::uint8_t monthAt;    // [0, 1]
    std::uint8_t monthTens;  // 10 for a month of two digits, else 1
    std::uint8_t monthOnes;  // 1 for a month of two digits, else 0
    std::uint8_t dayAt;      // [2, 4]
    std::uint8_t dayTens;
    std::uint8_t dayOnes;
    std::uint8_t yearAt;   // [4, 7]
    std::uint8_t gathers;  // the first of the shape's rows in kGathers
};
constexpr unsigned kShapeKeyDigits = 6;
constexpr unsigned shapeKey(std::uint32_t digits) {
    return digits & ((1U << kShapeKeyDigits) - 1);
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

constexpr std::size_t kShapeKeys = std::size_t{1} << kShapeKeyDigits;
constexpr auto kLineShapes = [] {
    std::array<LineShape, kShapeKeys> shapes{};
    for (unsigned key = 0; key < kShapeKeys; ++key) {
        const unsigned digits = key;
        const unsigned lead = ~digits & 1;  // a blank, which `want` asks for
        const unsigned month2 = digits >> (lead + 1) & 1;
        const unsigned dayAt = placesOf(lead, month2, 0).dayAt;
        const unsigned day2 = digits >> (dayAt + 1) & 1;
        const unsigned yearAt = placesOf(lead, month2, day2).yearAt;
        LineShape& shape = shapes[key];
        const unsigned wantDigits =
            1U << lead | month2 << (lead + 1) | 1U << dayAt | day2 << (dayAt + 1) | 1U << yearAt;
        const unsigned wantSpaces = lead | 1U << (lead + 1 + month2) | 1U << (dayAt + 1 + day2);
        shape.want = wantDigits | wantSpaces << kLineBytes;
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

// The three numbers of the ssse3 form, and the year's remainder by 400:
// the digits gathered into their places by the row for the shape and a year
// of `yearLength` digits, [1, 8], then tens and ones summed in 16 bits, the
// year's hundreds in 32 and ten thousands by two more multiply-adds, where
// the other forms take a dozen multiplications.
inline __m128i gatheredPairs(__m128i v, const LineShape& shape, std::uint32_t yearLength) {
    const __m128i digits = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i gathered =
        shuffleBytes(digits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                 kGathers[shape.gathers + yearLength - 1].data())));
    // In 16 bits: the year's four pairs of digits, the month in lane 4 and
    // the day in lane 6.
    return multiplyAddBytes(gathered, _mm_set1_epi16(0x010A));  // 10, 1
}
inline void gatherNumbers(__m128i v, const LineShape& shape, std::uint32_t yearLength,
                          CommonLine& line) {
    const __m128i pairs = gatheredPairs(v, shape, yearLength);
    line.month = static_cast<std::uint32_t>(_mm_extract_epi16(pairs, 4));
    line.day = static_cast<std::uint32_t>(_mm_extract_epi16(pairs, 6));
    // The year's remainder by 400 from its last four digits, 10^4 being a
    // multiple of 400: their hundreds' remainder by 4, then their last two.
    line.year400 = (static_cast<std::uint32_t>(_mm_extract_epi16(pairs, 2)) & 3) * 100 +
                   static_cast<std::uint32_t>(_mm_extract_epi16(pairs, 3));
    // The year whole, which the weekday does not need: its first and last
    // four digits in 32 bits, then in 16 bits by one more multiply-add.
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 0, 0, 0, 0));
    const __m128i year =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10'000, 1, 0, 0, 0, 0, 0, 0));
    line.year = static_cast<std::uint32_t>(_mm_cvtsi128_si32(year));  // below 10^8
}
#endif

// The masks of the kLineBytes bytes at p in the form given.
template <LineForm form>
LineMasks masksAt(const char* p) {
#if defined(__SSE2__)
    if constexpr (form != LineForm::portable) {
        return sse2Masks(lineBytes(p));
    }
#else
    static_assert(form == LineForm::portable, "no SSE2 on this processor");
#endif
    return portableMasks(p);
}

// The masks of the blocks * kLineBytes bytes at p, kWideLineBytes unless
// given, from those of the first kLineBytes.
struct WideMasks {
    std::uint64_t digits;
    std::uint64_t spaces;
};
template <LineForm form, std::size_t blocks = kWideLineBytes / kLineBytes>
WideMasks wideMasks(const char* p, LineMasks first) {
    static_assert(blocks * kLineBytes <= 64);
    WideMasks wide{first.digits, first.spaces};
    for (std::size_t block = 1; block < blocks; ++block) {
        const LineMasks next = masksAt<form>(p + kLineBytes * block);
        wide.digits |= std::uint64_t{next.digits} << (kLineBytes * block);
        wide.spaces |= std::uint64_t{next.spaces} << (kLineBytes * block);
    }
    return wide;
}

// The value of the digits that end at p[end] and that `count` of the eight
// bytes before it, [0, 8], hold; the bytes before them count for nothing.
inline std::uint64_t digitsBefore(const char* p, std::ptrdiff_t end, std::size_t count) {
    const std::uint64_t x = eightBytes(p + end - 8);
    // The last `count` bytes are the high ones: the shift in two halves, so
    // that a count of 8 shifts all out.
    const std::uint64_t keep = ~((~std::uint64_t{0} >> (4 * count)) >> (4 * count));
    return eightDigitsValue(x & keep);
}

// The value of the `length` digits, [1, 19], that end at p[end].
inline std::uint64_t wholeBefore(const char* p, std::ptrdiff_t end, std::size_t length) {
    const std::uint64_t last = digitsBefore(p, end, std::min<std::size_t>(length, 8));
    const std::uint64_t middle = digitsBefore(
        p, end - 8, std::min<std::size_t>(length - std::min<std::size_t>(length, 8), 8));
    const std::uint64_t first =
        digitsBefore(p, end - 16, length - std::min<std::size_t>(length, 16));  // [0, 3] digits
    return (first * 100'000'000 + middle) * 100'000'000 + last;
}

// The length of the run of digits at bit `at` of the masks.
inline unsigned runAt(std::uint64_t digits, unsigned at) {
    return static_cast<unsigned>(__builtin_ctzll(~(digits >> at)));
}

// Where the month and the day of the line at p are short, of one digit or
// two after at most one byte of white space, each followed by one byte of
// white space: their shape, else null. From the masks of its first
// kLineBytes, by a table.
inline const LineShape* shortShape(LineMasks m) {
    const LineShape& shape = kLineShapes[shapeKey(m.digits)];
    // Both halves in one comparison.
    const std::uint32_t both = m.digits | m.spaces << kLineBytes;
    return (both & shape.want) == shape.want ? &shape : nullptr;
}

// The month and the day of a line at p of `shape`, in the form given.
template <LineForm form>
void readShortNumbers(const char* p, const LineShape& shape, CommonLine& line) {
#if defined(__SSE2__)
    if constexpr (form == LineForm::ssse3) {
        const __m128i pairs = gatheredPairs(lineBytes(p), shape, 8);  // any year's row will do
        line.month = static_cast<std::uint32_t>(_mm_extract_epi16(pairs, 4));
        line.day = static_cast<std::uint32_t>(_mm_extract_epi16(pairs, 6));
        return;
    }
#endif
    line.month = shortNumber(p + shape.monthAt, shape.monthTens, shape.monthOnes);
    line.day = shortNumber(p + shape.dayAt, shape.dayTens, shape.dayOnes);
}

// A line whose month and day have `shape`, and whose year has 1 to 8 digits
// and ends within kLineBytes, in one byte of white space. The year's length
// comes from its run of digit bits.
template <LineForm form>
bool scanShortLine(const char* p, LineMasks m, const LineShape& shape, CommonLine& line) {
    // The year's digits run up to the first byte that is none: there is one,
    // as the masks have kLineBytes bits.
    const auto yearLength = static_cast<unsigned>(__builtin_ctz(~(m.digits >> shape.yearAt)));
    if (yearLength > 8 || (m.spaces >> (shape.yearAt + yearLength) & 1) == 0) {
        return false;
    }
    // The same end, as the third blank after the lead: from the masks
    // alone, with no table between, so that the next line's read may start
    // sooner.
    std::uint32_t blanks = m.spaces & ~1U;
    blanks &= blanks - 1;
    blanks &= blanks - 1;
    line.end = p + __builtin_ctz(blanks);  // the year's end
#if defined(__SSE2__)
    if constexpr (form == LineForm::ssse3) {
        gatherNumbers(lineBytes(p), shape, yearLength, line);
        return true;
    }
#endif
    readShortNumbers<form>(p, shape, line);
    // The year's digits in the high bytes, after zeros for the places it
    // lacks.
    line.year = eightDigitsValue(eightBytes(p + shape.yearAt) << (8 * (8 - yearLength)));
    line.year400 = yearMod400(line.year);
    return true;
}

#if defined(__SSE2__)
// For the ssse3 form: at kTail + n, 32 bytes of which the last n, [0, 32],
// are set.
alignas(16) constexpr auto kTail = [] {
    std::array<unsigned char, 64> tail{};
    std::fill(tail.begin() + 32, tail.end(), 0xFF);
    return tail;
}();

// The value of the `length` digits, [1, 19], that end at p[end], for the
// ssse3 form: of the 32 bytes before it, those before the number masked
// out, summed by tens, hundreds and ten-thousands in three multiply-adds,
// then as three groups of eight digits.
inline std::uint64_t ssse3Whole(const char* p, std::ptrdiff_t end, std::size_t length) {
    // The sixteen bytes from p[end + at] in fours, at = -16 or -32.
    const auto foursAt = [&](std::ptrdiff_t at) {
        const __m128i keep =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTail.data() + length + 32 + at));
        const __m128i digits =
            _mm_and_si128(_mm_sub_epi8(lineBytes(p + end + at), _mm_set1_epi8('0')), keep);
        const __m128i pairs = multiplyAddBytes(digits, _mm_set1_epi16(0x010A));  // 10, 1
        return _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));                // 100, 1
    };
    // In 32 bits: digits -16 to -9, -8 to -1, none, and -24 to -17.
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(foursAt(-16), foursAt(-32)),
                                          _mm_set1_epi32(0x00012710));  // 10'000, 1
    const auto low = [](__m128i v) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm_cvtsi128_si32(v))};
    };
    return (low(_mm_srli_si128(eights, 12)) * 100'000'000 + low(eights)) * 100'000'000 +
           low(_mm_srli_si128(eights, 4));
}
#endif

// The value of the `length` digits, [1, 19], that end at p[end], in the
// form given.
template <LineForm form>
std::uint64_t wholeIn(const char* p, std::ptrdiff_t end, std::size_t length) {
#if defined(__SSE2__)
    if constexpr (form == LineForm::ssse3) {
        return ssse3Whole(p, end, length);
    }
#endif
    return wholeBefore(p, end, length);
}

// A line whose month and day have `shape`, and whose year has 1 to 19
// digits, within 2 * kLineBytes: `m` the masks of the first kLineBytes.
template <LineForm form>
bool scanLongYearLine(const char* p, LineMasks m, const LineShape& shape, CommonLine& line) {
    const LineMasks next = masksAt<form>(p + kLineBytes);
    const std::uint64_t digits = m.digits | std::uint64_t{next.digits} << kLineBytes;
    const std::uint64_t spaces = m.spaces | std::uint64_t{next.spaces} << kLineBytes;
    const unsigned yearLength = runAt(digits, shape.yearAt);
    const unsigned yearEnd = shape.yearAt + yearLength;  // up to bit 32, past the masks
    if ((spaces >> yearEnd & 1) == 0 || yearLength > kMaxLineYearDigits) {
        return false;
    }
    readShortNumbers<form>(p, shape, line);
    line.year = nearestDouble(wholeIn<form>(p, static_cast<std::ptrdiff_t>(yearEnd),
                                            yearLength));  // as a double holds it
    line.year400 = yearMod400(line.year);
    line.end = p + yearEnd;
    return true;
}

// Any other common line: at most one byte of white space, then the month
// and the day of 1 to 9 digits and the year of 1 to 19, each followed by
// one byte of white space, within kWideLineBytes. Each number's place
// follows from the end of the one before, its length from its run of digit
// bits.
inline bool scanWideLine(const char* p, WideMasks m, CommonLine& line) {
    const auto lead = static_cast<unsigned>(m.spaces & 1);
    const unsigned monthLength = runAt(m.digits, lead);
    const unsigned dayAt = lead + monthLength + 1;
    const unsigned dayLength = runAt(m.digits, dayAt);
    const unsigned yearAt = dayAt + dayLength + 1;
    const unsigned yearLength = runAt(m.digits, yearAt);
    const unsigned yearEnd = yearAt + yearLength;
    // Each length in [1, most] in one comparison, and a blank after each.
    const std::uint64_t blanks = std::uint64_t{1} << (dayAt - 1) |
                                 std::uint64_t{1} << (yearAt - 1) | std::uint64_t{1} << yearEnd;
    if (monthLength - 1 >= kMaxLineDigits || dayLength - 1 >= kMaxLineDigits ||
        yearLength - 1 >= kMaxLineYearDigits || (m.spaces & blanks) != blanks) {
        return false;
    }
    line.month = static_cast<std::uint32_t>(
        wholeBefore(p, static_cast<std::ptrdiff_t>(dayAt) - 1, monthLength));
    line.day = static_cast<std::uint32_t>(
        wholeBefore(p, static_cast<std::ptrdiff_t>(yearAt) - 1, dayLength));
    line.year = nearestDouble(
        wholeBefore(p, static_cast<std::ptrdiff_t>(yearEnd), yearLength));  // as a double holds it
    line.year400 = yearMod400(line.year);
    line.end = p + yearEnd;
    return true;
}

// Any other common line in the form given, out of the short line's way,
// from the masks of its first kLineBytes: numbers of any length. Its end is
// null where it reads none. The masks come as two arguments, which a call
// passes in the registers they are in.
template <LineForm form>
[[gnu::noinline]] CommonLine scanWideLine(const char* p, std::uint32_t digits,
                                          std::uint32_t spaces) {
    CommonLine line{};
    if (!scanWideLine(p, wideMasks<form>(p, {digits, spaces}), line)) {
        line.end = nullptr;
    }
    return line;
}

}  // namespace line_detail

// Reads at p a common line: at most one byte of white space, then the month
// and the day of 1 to 9 digits and the year of 1 to 19, each followed by one
// byte of white space. Where it reads one, calls onLine(line), in each of
// the reader's paths on its own, so that a short line's numbers stay in
// registers, and returns what that returns; false, with nothing read, for
// anything else. A line of short numbers within kLineBytes takes one load of
// masks, a long year after a short month and day two, any other three, out
// of line. p must lie within an input buffer's bytes, whose margin holds
// every load.
template <LineForm form, typename OnLine>
[[gnu::always_inline]] inline bool scanCommonLine(const char* p, OnLine onLine) {
    return scanCommonLine<form>(p, line_detail::masksAt<form>(p), onLine);
}

// The same, given the masks of the kLineBytes bytes at p, m.digits with no
// bit past them (those of m.spaces past them the bytes' own, or clear, which
// leaves the line to a slower tier).
template <LineForm form, typename OnLine>
[[gnu::always_inline]] inline bool scanCommonLine(const char* p, line_detail::LineMasks m,
                                                  OnLine onLine) {
    static_assert(form != LineForm::bmi2, "a build of the ssse3 reader, not a reader");
    using namespace line_detail;
    CommonLine line;
    if (const LineShape* const shape = shortShape(m)) {
        if (scanShortLine<form>(p, m, *shape, line)) {
            return onLine(line);
        }
        return scanLongYearLine<form>(p, m, *shape, line) && onLine(line);
    }
    const CommonLine other = scanWideLine<form>(p, m.digits, m.spaces);
    return other.end != nullptr && onLine(other);
}

// The same, the line itself: its end null where there is none.
template <LineForm form>
CommonLine scanCommonLine(const char* p) {
    CommonLine read{};
    scanCommonLine<form>(p, [&read](const CommonLine& line) {
        read = line;
        return true;
    });
    return read;
}
