// Buffered standard input and output for the dialogue. Output is held back
// until the program is about to wait for input, its buffer is full, or the
// program ends, so a person or a program at the other end always sees every
// prompt before it is asked to answer, while a piped session costs two
// system calls (poll, then read) per kInputCapacity bytes read and one per
// kOutputCapacity bytes written. The system calls themselves are in
// Platform.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "CommonLine.hpp"
#include "Scanners.hpp"

// A session writes about eight times what it reads. 256 KiB pieces take a
// quarter of the write calls of 64 KiB ones, and with the input's buffer
// they stay in a core's second-level cache, where 1 MiB pieces would not
// (the row "to /dev/null" of bench/Throughput_bench.py).
constexpr std::size_t kOutputCapacity = std::size_t{256} * 1024;
constexpr std::size_t kInputCapacity = std::size_t{64} * 1024;

// A text of at most kSize bytes, kept in a block of kSize bytes, so that it
// is copied whole with no call and no loop over its length, and 128 bytes
// apart in a table of them (every row of bench/Instructions_bench.py).
struct alignas(128) Piece {
    static constexpr std::size_t kSize = 112;
    std::array<char, kSize> bytes{};
    std::size_t size = 0;  // [0, kSize]
};

class Output {
  public:
    explicit Output(int fd, std::size_t capacity = kOutputCapacity);

    // Inline in the dialogue's loop, where the compiler would call it (the
    // rows "common" and "decimal days" of bench/Instructions_bench.py, at a
    // cost on "signs" and the years of 11 to 19 digits).
    [[gnu::always_inline]] void write(const Piece& piece) {
        if (Piece::kSize <= capacity_ - size_) {
            std::memcpy(buffer_.get() + size_, piece.bytes.data(), Piece::kSize);
            size_ += piece.size;
        } else {
            writeLong({piece.bytes.data(), piece.size});
        }
    }
    void write(std::string_view text) {
        if (text.size() <= capacity_ - size_) {
            std::memcpy(buffer_.get() + size_, text.data(), text.size());
            size_ += text.size();
        } else {
            writeLong(text);
        }
    }
    // Writes out what is held, waiting for a descriptor in non-blocking mode
    // as long as it takes. Once a write has failed, output is dropped.
    void flush();
    bool failed() const {
        return failed_;
    }

  private:
    // Out of line, so that the writes save no registers (every row of
    // bench/Instructions_bench.py).
    [[gnu::noinline]] void writeLong(std::string_view text);

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    bool failed_ = false;
};

enum class Read {
    ok,
    unreadable,  // a word that is not what was asked for
    ended,       // the input ended, or failed, before the word began
};

enum class Answer { no, other, ended };  // ended as Read::ended

// The numbers of a date, as many as a line of the common shape ("2 23 2013",
// then "y") gave.
struct CommonDate {
    static constexpr std::size_t kDate = 3;  // all three numbers read
    std::uint32_t month;                     // [0, 10^9), as is day
    std::uint32_t day;
    std::uint64_t year;  // [0, 10^19), a whole number a double holds
};

class Input {
  public:
    // Reads fd in pieces of up to `capacity` bytes; before a read that would
    // wait, flushes `output`. A descriptor in non-blocking mode is waited for
    // as a blocking one would be. commonLine reads in the form given.
    Input(int fd, Output& output, std::size_t capacity = kInputCapacity,
          LineForm lineForm = programLineForm());

    // Skips white space, then reads one number as `std::istream >> double`
    // reads it in the classic locale: what follows it stays unread.
    Read number(double& value);
    // Skips white space, then reads one word: "n" or "N", or anything else.
    Answer answer();
    // As answer(), where the bytes read hold the whole answer as one byte of
    // white space, a word of one byte and one byte of white space: true, with
    // the word read; else false, with nothing read. An answer at hand lets
    // the dialogue write the question and the next prompt as one piece
    // (every row of bench/Instructions_bench.py).
    bool answerInBuffer(Answer& answer) {
        const char* const p = next_;
        // The end marks are no space, so none of them is taken for one.
        if (!isSpace(p[0]) || isSpace(p[1]) || !isSpace(p[2])) {
            return false;
        }
        answer = isNo(p[1]) ? Answer::no : Answer::other;
        next_ = p + 2;
        return true;
    }
    // Reads, where the bytes read hold it within kLineBytes, a line of the
    // common shape of short numbers (scanCommonLine): true, with its numbers,
    // and the year's white space left unread, for answerInBuffer; else false,
    // with nothing read.
    // Tried only where the line before was one too, as a script's lines are
    // mostly of one shape: other lines cost no more than they would without
    // it (every row but "common" of bench/Instructions_bench.py).
    bool commonLine(CommonLine& line) {
        if (shortLines_) {
            if (scanCommonLineAs(lineForm_, next_, line)) {
                next_ = line.end;
                return true;
            }
            shortLines_ = false;
        }
        return false;
    }
    // Reads the numbers of a line of the common shape, as far as the bytes
    // read hold them: at most one byte of white space, then three whole
    // numbers, the month and the day of 1 to 9 digits and the year of 1 to
    // 19, each followed by one byte of white space (the year's stays unread,
    // for answerInBuffer). Reads into `date` what number() would read of
    // them, and says how many. What it does not read is left as it stands,
    // for number() to go on from: only the number it stopped in is read
    // again. The separators are read in the pass over the digits, and the
    // numbers stay integers (the rows "years of 11 to 15", "of 16" and "of
    // 17 to 19 digits" of bench/Instructions_bench.py, at a cost on "of 300
    // digits").
    std::size_t commonDate(CommonDate& date) {
        const char* p = next_ + isSpace(*next_);
        std::size_t read = 0;
        if (commonNumber<kMaxCommonDigits>(p, date.month)) {
            ++read;
            if (commonNumber<kMaxCommonDigits>(p, date.day)) {
                ++read;
                if (commonNumber<kMaxCommonYearDigits>(p, date.year)) {
                    // A year that commonLine would have read: try it again.
                    shortLines_ = date.year < kShortYearLimit;
                    date.year = nearestDouble(date.year);  // as number() reads it
                    --p;                                   // back on the year's white space
                    ++read;
                }
            }
        }
        next_ = p;
        return read;
    }
    // Drops the rest of the current line, its line end included.
    void skipLine();
    // True once a read has failed with an error, not at the end of the
    // input. From then on the input reads as ended.
    bool failed() const {
        return failed_;
    }

  private:
    // The most digits of a month or day of the common shape: below
    // 10^9 < 2^32.
    static constexpr std::size_t kMaxCommonDigits = 9;
    // The most digits of a year of the common shape: below 10^19 < 2^64, so
    // that a year of 19 digits, the longest a 64-bit integer always holds,
    // is read once, not again by the general readers (the row "years of 17
    // to 19 digits" of bench/Instructions_bench.py).
    static constexpr std::size_t kMaxCommonYearDigits = 19;
    // The whole number of 1 to maxDigits digits at p, followed by one byte
    // of white space: its value, and p moved past that byte; false, with p
    // unmoved, for anything else. The end mark is neither digit nor space.
    template <std::size_t maxDigits, typename Whole>
    static bool commonNumber(const char*& p, Whole& value) {
        const char* const end = scanCommonWhole<maxDigits>(p, value);
        if (end == p || !isSpace(*end)) {  // no digit, a digit too many, or anything else
            return false;
        }
        p = end + 1;
        return true;
    }
    // The answers that end the dialogue.
    static bool isNo(char c) {
        return c == 'n' || c == 'N';
    }
    // The classic locale's white space.
    static bool isSpace(char c) {
        return kSpaces[static_cast<unsigned char>(c)];
    }
    static constexpr auto kSpaces = [] {
        std::array<bool, 256> spaces{};
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
            spaces[static_cast<unsigned char>(c)] = true;
        }
        return spaces;
    }();
    // The next byte, or -1 at the end of the input.
    int peek() {
        return next_ != end_ || refill() ? static_cast<unsigned char>(*next_) : -1;
    }
    // Reads the next bytes into the buffer; false at the end of the input.
    bool refill();
    // Up to `size` bytes into `data`: their count, or 0 once the input has
    // ended or failed. Flushes the output first where the read may wait.
    long readSome(char* data, std::size_t size);
    // The first read's count, less a byte-order mark that begins the input.
    long dropByteOrderMark(long n);
    // A number that is not a short whole one: read in one pass where it lies
    // wholly in the buffer, else a character at a time, as what the next
    // read brings decides it.
    Read otherNumber(LeadingDigits digits, double& value);
    Read numberAcrossReads(double& value);
    // False at the end of the input.
    bool skipSpace() {
        return skipSpaceInBuffer() || skipSpaceAcrossReads();
    }
    // False if the buffer holds nothing after the white space.
    bool skipSpaceInBuffer() {
        while (isSpace(*next_)) {  // stops at the end mark at the latest
            ++next_;
        }
        return next_ != end_;
    }
    bool skipSpaceAcrossReads();

    int fd_;
    Output& output_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    // The bytes read and not yet taken. *end_ is kEndMark, a point: neither
    // white space nor a digit, so that a scan over either stops at the end
    // of the bytes read with no bound check of its own, and a character that
    // continues a number, so that scanShortWhole leaves a number cut by the
    // end of a read to the scanner. end_[1] is kEndMark too, so that a look
    // two bytes ahead for white space (answerInBuffer, commonDate) needs no
    // bound check either.
    const char* next_;
    const char* end_;
    bool atStart_ = true;  // no byte read yet
    // The last line that commonDate or commonLine read whole was a line
    // that commonLine reads (its year below kShortYearLimit), and none
    // since has failed commonLine.
    bool shortLines_ = true;
    LineForm lineForm_;
    bool ended_ = false;
    bool failed_ = false;
};
