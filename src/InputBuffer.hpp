// Standard input as bytes: read kInputCapacity at a time, with a UTF-8
// byte-order mark that begins it dropped, white space skipped, and the
// output flushed before a read that may wait. It knows nothing of what a
// number or an answer looks like: the readers above it do.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "Output.hpp"

constexpr std::size_t kInputCapacity = std::size_t{64} * 1024;

// The promise of the bytes read to every reader of them, from next() to
// end(): end()[0] and end()[1] are kEndMark, a point, neither white space
// nor a digit, so that a scan over either stops at the end with no bound
// check of its own (a look two bytes ahead too), and a character that
// continues a number's whole part, so that no number is taken as ended
// there; and kMargin bytes before the buffer's first byte and after the end
// marks may be loaded, whatever they hold.
constexpr char kEndMark = '.';
constexpr std::size_t kMargin = 64;

// The classic locale's white space: blank, tab, line feed, vertical tab,
// form feed, carriage return.
inline constexpr auto kSpaces = [] {
    std::array<bool, 256> spaces{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        spaces[static_cast<unsigned char>(c)] = true;
    }
    return spaces;
}();
inline bool isSpace(char c) {
    return kSpaces[static_cast<unsigned char>(c)];
}

class InputBuffer {
  public:
    // Reads fd in pieces of up to `capacity` bytes; before a read that would
    // wait, flushes `output`. A descriptor in non-blocking mode is waited for
    // as a blocking one would be.
    InputBuffer(int fd, Output& output, std::size_t capacity = kInputCapacity);

    // The bytes read and not yet taken, with the promise above.
    const char* next() const {
        return next_;
    }
    const char* end() const {
        return end_;
    }
    // Takes the bytes up to p, in [next(), end()].
    void take(const char* p) {
        next_ = p;
    }
    // Skips white space: false at the end of the input, else next() is the
    // first byte after it.
    bool skipSpace() {
        return skipSpaceInBuffer() || skipSpaceAcrossReads();
    }
    // The next byte, or -1 at the end of the input.
    int peek() {
        return next_ != end_ || refill() ? static_cast<unsigned char>(*next_) : -1;
    }
    // Skips white space, then takes one word: its length (0 at the end of the
    // input), with its first byte in `first`.
    std::size_t word(char& first);
    // Drops the rest of the current line, its line end included.
    void skipLine();
    // The dialogue begins to read a date or an answer: a second read within
    // it first writes out what the output holds, so that a failed write
    // ends even an endless token.
    void beginRead() {
        reads_ = 0;
    }
    // True once a read has failed with an error, not at the end of the
    // input. From then on the input reads as ended.
    bool failed() const {
        return failed_;
    }

  private:
    // False if the buffer holds nothing after the white space.
    bool skipSpaceInBuffer() {
        const char* p = next_;
        while (isSpace(*p)) {  // stops at the end mark at the latest
            ++p;
        }
        next_ = p;
        return p != end_;
    }
    bool skipSpaceAcrossReads();
    // Reads the next bytes into the buffer; false at the end of the input.
    bool refill();
    // Up to `size` bytes into `data`: their count, or 0 once the input has
    // ended or failed, or the output has. Flushes the output first where the
    // read may wait, and on a second read within a date or an answer.
    long readSome(char* data, std::size_t size);
    // The end marks after the first n bytes, and the margin after them set.
    void markEnd(long n);
    // The first read's count, less a byte-order mark that begins the input.
    long dropByteOrderMark(long n);

    int fd_;
    Output& output_;
    std::unique_ptr<char[]> storage_;  // the margin, the bytes, the end marks, the margin
    char* buffer_;
    std::size_t capacity_;
    const char* next_;
    const char* end_;
    bool atStart_ = true;  // no byte read yet
    unsigned reads_ = 0;   // since beginRead()
    bool ended_ = false;
    bool failed_ = false;
};
