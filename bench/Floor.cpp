// The floor of a session of common lines: a throwaway that writes the
// program's exact bytes for bench/Throughput_bench.py's session, and for no
// other input. It takes lines "M D Y\n", the month 1 to 12, the day 1 to 28
// and the year 1 to 9999, each answered "y\n" but the last, "n\n", and
// checks nothing: the benchmark compares its output with the program's. As
// fast as its author could make it:
// - the input read 64 KiB at a time, the output written 256 KiB at a time;
// - each line's place from a mask of the line ends of 64 bytes, two bit
//   operations after the line before's, not from the line before's parse;
// - each line's numbers from one 16-byte load: the mask of its separators,
//   one byte shuffle and one multiply-add;
// - its reply from two table rows, of month and year, then of the day;
// - its reply copied as one 128-byte block of four 32-byte stores (AVX2).
// Exits 77, writing nothing, on a processor without AVX2.
#include <immintrin.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kDatePrompt = "Enter month, day, and year separated by spaces: ";
constexpr std::string_view kAgainPrompt = "Would you like to enter another date (y/n): ";

// For each weekday, 0 for Sunday: its name, a line end, the question and
// the next prompt, in a block of 128 bytes; the last reply leaves the
// prompt out.
struct alignas(32) Reply {
    std::array<char, 128> bytes;
    std::size_t size;
};
std::array<Reply, 7> makeReplies() {
    constexpr std::array<std::string_view, 7> kNames = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<Reply, 7> replies{};
    for (std::size_t w = 0; w < replies.size(); ++w) {
        std::string text(kNames[w]);
        text.append("\n").append(kAgainPrompt).append(kDatePrompt);
        std::memcpy(replies[w].bytes.data(), text.data(), text.size());
        replies[w].size = text.size();
    }
    return replies;
}

// Sakamoto's rule: for a month (1 to 12) and a year's remainder by 400,
// the weekday less the day, mod 7, 0 for Sunday.
std::array<std::array<std::uint8_t, 512>, 16> makeTerms() {
    constexpr std::array<int, 12> kMonthTerms = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    std::array<std::array<std::uint8_t, 512>, 16> terms{};
    for (std::size_t m = 1; m <= 12; ++m) {
        for (std::size_t r = 0; r < 400; ++r) {
            const int y = static_cast<int>(r) + 400 - (m < 3 ? 1 : 0);
            terms[m][r] =
                static_cast<std::uint8_t>((y + y / 4 - y / 100 + y / 400 + kMonthTerms[m - 1]) % 7);
        }
    }
    return terms;
}

// For each line's shape, the month of 1 or 2 digits, the day of 1 or 2 and
// the year of 1 to 4: where each of its 16 bytes goes, so that bytes 0-1
// hold the month, 2-3 the day and 4-7 the year, tens before ones, and zeros
// (an index with its high bit set) where a number is shorter.
struct alignas(16) Shuffle {
    std::array<std::uint8_t, 16> indexes;
};
std::array<Shuffle, 16> makeShuffles() {
    std::array<Shuffle, 16> shuffles{};
    for (std::size_t month = 1; month <= 2; ++month) {
        for (std::size_t day = 1; day <= 2; ++day) {
            for (std::size_t year = 1; year <= 4; ++year) {
                auto& s = shuffles[(month - 1) * 8 + (day - 1) * 4 + year - 1].indexes;
                s.fill(0x80);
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
    return shuffles;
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
std::array<char, 64 + kRead + 64> input;
alignas(32) std::array<char, kBlock + 128> output;

}  // namespace

int main() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") == 0) {
        return 77;
    }
    const std::array<Reply, 7> replies = makeReplies();
    const auto terms = makeTerms();
    const std::array<Shuffle, 16> shuffles = makeShuffles();
    std::array<const Reply*, 7 + 31> repliesOfSum{};  // of a term and a day: their sum's reply
    for (std::size_t z = 0; z < repliesOfSum.size(); ++z) {
        repliesOfSum[z] = &replies[z % 7];
    }
    std::memcpy(output.data(), kDatePrompt.data(), kDatePrompt.size());
    char* out = output.data() + kDatePrompt.size();

    // The bytes read and not yet taken, [p, end), a line that a read cut
    // moved to the front before the next read.
    char* const start = input.data() + 64;
    char* p = start;
    char* end = start;
    bool ended = false;
    // The line ends at and after p of the 64 bytes at base, bit i for
    // base[i].
    const char* base = p;
    std::uint64_t lineEnds = 0;
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i weights = _mm_set1_epi16(0x010A);  // 10, 1
    for (;;) {
        if (end - p < 96 && !ended) {
            const auto rest = static_cast<std::size_t>(end - p);
            std::memmove(start, p, rest);
            p = start;
            end = start + rest;
            base = p;
            lineEnds = 0;
            while (!ended && static_cast<std::size_t>(end - start) < kRead / 2) {
                const ssize_t n = ::read(0, end, kRead - static_cast<std::size_t>(end - start));
                ended = n <= 0;
                end += ended ? 0 : n;
            }
            std::memset(end, 0, 64);
        }
        if (p >= end) {
            break;
        }
        if ((lineEnds & (lineEnds - 1)) == 0) {  // no date and answer left: the next 64 bytes'
            base = p;
            const __m256i newline = _mm256_set1_epi8('\n');
            const auto low = static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(p), newline)));
            const auto high = static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(p + 32), newline)));
            lineEnds = std::uint64_t{high} << 32 | low;
        }
        const auto e3 = static_cast<unsigned>(__builtin_ctzll(lineEnds)) -
                        static_cast<unsigned>(p - base);  // the year's line end
        lineEnds &= lineEnds - 1;
        char* const next = p + (static_cast<std::ptrdiff_t>(__builtin_ctzll(lineEnds)) -
                                (p - base) + 1);  // after the answer's
        lineEnds &= lineEnds - 1;
        const __m128i v = load16(p);
        auto separators = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, zero)));
        const auto e1 = static_cast<unsigned>(__builtin_ctz(separators));
        separators &= separators - 1;
        const auto e2 = static_cast<unsigned>(__builtin_ctz(separators));
        const unsigned shape = (e1 - 1) * 8 + (e2 - e1 - 2) * 4 + (e3 - e2 - 2);
        const __m128i digits =
            _mm_shuffle_epi8(_mm_sub_epi8(v, zero), load16(shuffles[shape].indexes.data()));
        const auto numbers =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_maddubs_epi16(digits, weights)));
        const std::size_t month = numbers & 0xFFFF;
        const std::size_t day = numbers >> 16 & 0xFFFF;
        // The year's remainder by 400 from its hundreds' remainder by 4.
        const std::size_t yearMod400 = (numbers >> 32 & 3) * 100 + (numbers >> 48);
        const Reply& reply = *repliesOfSum[terms[month][yearMod400] + day];
        for (std::size_t i = 0; i < reply.bytes.size(); i += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                load32(reply.bytes.data() + i));
        }
        const bool last = next[-2] == 'n';
        out += reply.size - (last ? kDatePrompt.size() : 0);
        p = next;
        if (static_cast<std::size_t>(out - output.data()) >= kBlock) {
            writeAll(output.data(), kBlock);
            const auto over = static_cast<std::size_t>(out - output.data()) - kBlock;
            std::memcpy(output.data(), output.data() + kBlock, over);
            out = output.data() + over;
        }
        if (last) {
            break;
        }
    }
    writeAll(output.data(), static_cast<std::size_t>(out - output.data()));
    return 0;
}
