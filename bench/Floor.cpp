// The floor of a session of common lines: a throwaway that writes the
// program's exact bytes for bench/Throughput_bench.py's session, and for no
// other input. It takes lines "M D Y\n", the month 1 to 12, the day 1 to 28
// and the year 1 to 9999, each answered "y\n" but the last, "n\n", and
// checks nothing: the benchmark compares its output with the program's. As
// fast as its author could make it:
// - no C++ runtime to load at its start, and the processor's features read
//   by CPUID alone;
// - the input read 64 KiB at a time, the output written 256 KiB at a time;
// - four dates from each mask of the line ends of the 64 bytes at the
//   first, as four such dates take at most 52 bytes: no branch on where a
//   mask runs out;
// - each date's numbers from one 16-byte load: the mask of its separators,
//   one byte shuffle and one multiply-add;
// - its weekday from two table rows, of month and year, then of the sum
//   with the day;
// - its reply copied as one 128-byte block of four 32-byte stores (AVX2).
// Exits 77, writing nothing, on a processor without AVX2 and BMI1.
#include <cpuid.h>
#include <immintrin.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char kDatePrompt[] = "Enter month, day, and year separated by spaces: ";
constexpr char kAgainPrompt[] = "Would you like to enter another date (y/n): ";
constexpr std::size_t kDatePromptSize = sizeof kDatePrompt - 1;

bool hasAvx2AndBmi1() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) {
        return false;
    }
    unsigned low = 0;
    unsigned high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 6) == 6 && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 &&
           (ebx & bit_AVX2) != 0 && (ebx & bit_BMI) != 0;
}

// For each weekday, 0 for Sunday: its name, a line end, the question and
// the next prompt, in a block of 128 bytes; the last reply leaves the
// prompt out.
struct alignas(32) Reply {
    char bytes[128];
};
Reply replies[7];
std::size_t replySizes[7];
void makeReplies() {
    const char* const names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
    for (std::size_t w = 0; w < 7; ++w) {
        char* out = replies[w].bytes;
        for (const char* part : {names[w], "\n", kAgainPrompt, kDatePrompt}) {
            out = std::copy_n(part, std::strlen(part), out);
        }
        replySizes[w] = static_cast<std::size_t>(out - replies[w].bytes);
    }
}

// Sakamoto's rule: for a month (1 to 12) and a year's remainder by 400,
// the weekday less the day, mod 7, 0 for Sunday.
std::uint8_t terms[16][512];
std::uint8_t weekdayOfSum[7 + 31];  // of a term and a day: their sum's weekday
void makeTerms() {
    constexpr int kMonthTerms[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    for (std::size_t m = 1; m <= 12; ++m) {
        for (std::size_t r = 0; r < 400; ++r) {
            const int y = static_cast<int>(r) + 400 - (m < 3 ? 1 : 0);
            terms[m][r] =
                static_cast<std::uint8_t>((y + y / 4 - y / 100 + y / 400 + kMonthTerms[m - 1]) % 7);
        }
    }
    for (std::size_t z = 0; z < sizeof weekdayOfSum; ++z) {
        weekdayOfSum[z] = static_cast<std::uint8_t>(z % 7);
    }
}

// For each line's shape, the month of 1 or 2 digits, the day of 1 or 2 and
// the year of 1 to 4: where each of its 16 bytes goes, so that bytes 0-1
// hold the month, 2-3 the day and 4-7 the year, tens before ones, and zeros
// (an index with its high bit set) where a number is shorter.
struct alignas(16) Shuffle {
    std::uint8_t indexes[16];
};
Shuffle shuffles[16];
void makeShuffles() {
    for (std::size_t month = 1; month <= 2; ++month) {
        for (std::size_t day = 1; day <= 2; ++day) {
            for (std::size_t year = 1; year <= 4; ++year) {
                std::uint8_t* s = shuffles[(month - 1) * 8 + (day - 1) * 4 + year - 1].indexes;
                std::memset(s, 0x80, 16);
                const std::size_t dayAt = month + 1;
                const std::size_t yearAt = dayAt + day + 1;
                for (std::size_t k = 0; k < month; ++k) {
                    s[2 - month + k] = static_cast<std::uint8_t>(k);
                }
                for (std::size_t k = 0; k < day; ++k) {
                    s[4 - day + k] = static_cast<std::uint8_t>(dayAt + k);
                }
                for (std::size_t k = 0; k < year; ++k) {
                    s[8 - year + k] = static_cast<std::uint8_t>(yearAt + k);
                }
            }
        }
    }
}

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(1, data, size);
        if (n <= 0) {
            _exit(2);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

__m128i load16(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
__m256i load32(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

constexpr std::size_t kRead = std::size_t{1} << 16;
constexpr std::size_t kBlock = std::size_t{1} << 18;
char input[64 + kRead + 128];
alignas(32) char output[kBlock + std::size_t{4} * 128];

// The date whose line starts at `line` and ends at `lineEnd`: its reply at
// out; the end of the reply.
[[gnu::always_inline]] inline char* answer(const char* line, unsigned lineEnd, char* out) {
    const __m128i v = load16(line);
    auto separators =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8('0'))));
    const auto e1 = static_cast<unsigned>(__builtin_ctz(separators));
    separators &= separators - 1;
    const auto e2 = static_cast<unsigned>(__builtin_ctz(separators));
    const unsigned shape = (e1 - 1) * 8 + (e2 - e1 - 2) * 4 + (lineEnd - e2 - 2);
    const __m128i digits =
        _mm_shuffle_epi8(_mm_sub_epi8(v, _mm_set1_epi8('0')), load16(shuffles[shape].indexes));
    const auto numbers = static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_maddubs_epi16(digits, _mm_set1_epi16(0x010A))));  // 10, 1
    const std::size_t month = numbers & 0xFFFF;
    const std::size_t day = numbers >> 16 & 0xFFFF;
    // The year's remainder by 400 from its hundreds' remainder by 4.
    const std::size_t yearMod400 = (numbers >> 32 & 3) * 100 + (numbers >> 48);
    const std::size_t w = weekdayOfSum[terms[month][yearMod400] + day];
    const char* const reply = replies[w].bytes;
    for (std::size_t i = 0; i < 128; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), load32(reply + i));
    }
    return out + replySizes[w];
}

}  // namespace

int main() {
    if (!hasAvx2AndBmi1()) {
        return 77;
    }
    makeReplies();
    makeTerms();
    makeShuffles();
    std::memcpy(output, kDatePrompt, kDatePromptSize);
    char* out = output + kDatePromptSize;

    // The bytes read and not yet taken, [p, end), a date that a read cut
    // moved to the front before the next read, and zeros after.
    char* const start = input + 64;
    char* p = start;
    char* end = start;
    bool ended = false;
    for (;;) {
        if (end - p < 80 && !ended) {
            const auto rest = static_cast<std::size_t>(end - p);
            std::memmove(start, p, rest);
            p = start;
            end = start + rest;
            while (!ended && static_cast<std::size_t>(end - start) < kRead / 2) {
                const ssize_t n = ::read(0, end, kRead - static_cast<std::size_t>(end - start));
                ended = n <= 0;
                end += ended ? 0 : n;
            }
            std::memset(end, 0, 128);
        }
        if (p >= end) {
            break;
        }
        // The eight line ends of four dates, each date's and its answer's.
        const __m256i newline = _mm256_set1_epi8('\n');
        const auto low =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(p), newline)));
        const auto high = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(p + 32), newline)));
        std::uint64_t ends = std::uint64_t{high} << 32 | low;
        unsigned at = 0;
        bool last = false;
        for (int k = 0; k < 4 && !last; ++k) {
            const auto lineEnd = static_cast<unsigned>(__builtin_ctzll(ends));
            ends &= ends - 1;
            const auto answerEnd = static_cast<unsigned>(__builtin_ctzll(ends));
            ends &= ends - 1;
            out = answer(p + at, lineEnd - at, out);
            last = p[lineEnd + 1] == 'n';
            at = answerEnd + 1;
        }
        if (last) {
            out -= kDatePromptSize;
            break;
        }
        p += at;
        if (static_cast<std::size_t>(out - output) >= kBlock) {
            writeAll(output, kBlock);
            const auto over = static_cast<std::size_t>(out - output) - kBlock;
            std::memcpy(output, output + kBlock, over);
            out = output + over;
        }
    }
    writeAll(output, static_cast<std::size_t>(out - output));
    return 0;
}
