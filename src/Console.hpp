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
#include <cstring>
#include <memory>
#include <string_view>

#include "NumberScanner.hpp"

// A session writes about eight times what it reads: 1 MiB pieces take a
// sixteenth of the write calls of 64 KiB pieces.
constexpr std::size_t kOutputCapacity = std::size_t{1024} * 1024;
constexpr std::size_t kInputCapacity = std::size_t{64} * 1024;

class Output {
  public:
    explicit Output(int fd, std::size_t capacity = kOutputCapacity);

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
    void writeLong(std::string_view text);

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

class Input {
  public:
    // Reads fd in pieces of up to `capacity` bytes; before a read that would
    // wait, flushes `output`. A descriptor in non-blocking mode is waited for
    // as a blocking one would be.
    Input(int fd, Output& output, std::size_t capacity = kInputCapacity);

    // Skips white space, then reads one number as `std::istream >> double`
    // reads it in the classic locale: what follows it stays unread.
    Read number(double& value);
    // Skips white space, then reads one word: "n" or "N", or anything else.
    Answer answer();
    // Drops the rest of the current line, its line end included.
    void skipLine();
    // True once a read has failed with an error, not at the end of the
    // input. From then on the input reads as ended.
    bool failed() const {
        return failed_;
    }

  private:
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
    // read brings decides it. The rare second is kept out of line, so that
    // the others save no registers (the row "common" of
    // bench/Instructions_bench.py).
    Read otherNumber(LeadingDigits digits, double& value);
    [[gnu::noinline]] Read numberAcrossReads(double& value);
    // False at the end of the input.
    bool skipSpace() {
        return skipSpaceInBuffer() || skipSpaceAcrossReads();
    }
    // False if the buffer holds nothing after the white space.
    bool skipSpaceInBuffer() {
        // A local: a char that is loaded may be a byte of next_ itself, so
        // with the member the loop would store it before each load (the row
        // "common" of bench/Instructions_bench.py).
        const char* p = next_;
        while (isSpace(*p)) {  // stops at the end mark at the latest
            ++p;
        }
        next_ = p;
        return p != end_;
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
    // end of a read to the scanner.
    const char* next_;
    const char* end_;
    bool atStart_ = true;  // no byte read yet
    bool ended_ = false;
    bool failed_ = false;
};
