// Standard output, held back until the program is about to wait for input,
// its buffer is full, or the program ends: a person or a program at the
// other end sees every prompt before it is asked to answer, while a piped
// session costs one system call per kOutputCapacity bytes written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

constexpr std::size_t kOutputCapacity = std::size_t{256} * 1024;

// A text of at most kSize bytes, kept in a block of 128 bytes, so that it
// is copied whole with no call and no loop over its length.
struct alignas(128) Piece {
    static constexpr std::size_t kSize = 112;
    std::array<char, kSize> bytes{};
    std::size_t size = 0;  // [0, kSize]
};
static_assert(sizeof(Piece) == 128);

class Output {
  public:
    // Writes to fd once `capacity` bytes (or Piece::kSize, if more) are held,
    // each write but the last a whole buffer; writeEach copies with 32-byte
    // stores where `wideStores` says the processor has them.
    explicit Output(int fd, std::size_t capacity = kOutputCapacity, bool wideStores = false);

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
    // Writes pieces[indexes[i]] for each i below count, with the place to
    // write at in a register.
    template <std::size_t n>
    void writeEach(const std::array<Piece, n>& pieces, const std::uint8_t* indexes,
                   std::size_t count) {
#if defined(__x86_64__)
        if (wideStores_) {
            writeEachWide(pieces, indexes, count);
            return;
        }
#endif
        char* const buffer = buffer_.get();
        char* const last = buffer + capacity_ - Piece::kSize;  // the last place a piece fits
        char* out = buffer + size_;
        for (std::size_t i = 0; i < count; ++i) {
            const Piece& piece = pieces[indexes[i]];
            if (out > last) {
                size_ = static_cast<std::size_t>(out - buffer);
                writeLong({piece.bytes.data(), piece.size});
                out = buffer + size_;
                continue;
            }
            std::memcpy(out, piece.bytes.data(), Piece::kSize);
            out += piece.size;
        }
        size_ = static_cast<std::size_t>(out - buffer);
    }
    // Writes the piece but for its last `held` bytes, which stay after what
    // is written, a flush moving them along, until release() writes them;
    // nothing else may be written in between.
    [[gnu::always_inline]] void writeHolding(const Piece& piece, std::size_t held) {
        if (Piece::kSize <= capacity_ - size_) {
            std::memcpy(buffer_.get() + size_, piece.bytes.data(), Piece::kSize);
            size_ += piece.size - held;
        } else {
            writeLong({piece.bytes.data(), piece.size - held});
            // Past the capacity where need be, into the room after it.
            std::memcpy(buffer_.get() + size_, piece.bytes.data() + piece.size - held, held);
        }
        held_ = held;
    }
    void release() {
        size_ += held_;
        held_ = 0;
        if (size_ > capacity_) {
            spill();
        }
    }
    // Writes out what is held, waiting for a descriptor in non-blocking mode
    // as long as it takes. Once a write has failed, output is dropped.
    void flush();
    bool failed() const {
        return failed_;
    }

  private:
#if defined(__x86_64__)
    // writeEach with AVX2: each piece as its whole block of 128 bytes, four
    // 32-byte stores, into the room after the capacity where need be.
    template <std::size_t n>
    [[gnu::target("avx2")]] void writeEachWide(const std::array<Piece, n>& pieces,
                                               const std::uint8_t* indexes, std::size_t count) {
        char* const buffer = buffer_.get();
        char* const last = buffer + capacity_ - Piece::kSize;  // the last place a piece fits
        char* out = buffer + size_;
        for (std::size_t i = 0; i < count; ++i) {
            const Piece& piece = pieces[indexes[i]];
            if (out > last) {
                size_ = static_cast<std::size_t>(out - buffer);
                writeLong({piece.bytes.data(), piece.size});
                out = buffer + size_;
                continue;
            }
            const auto* const from = reinterpret_cast<const __m256i*>(&piece);
            auto* const to = reinterpret_cast<__m256i*>(out);
            for (std::size_t k = 0; k < sizeof piece / sizeof *from; ++k) {
                _mm256_storeu_si256(to + k, _mm256_load_si256(from + k));
            }
            out += piece.size;
        }
        size_ = static_cast<std::size_t>(out - buffer);
    }
#endif
    [[gnu::noinline]] void writeLong(std::string_view text);
    // Writes out a whole buffer and keeps what lies past it.
    void spill();

    int fd_;
    std::size_t capacity_;  // at least Piece::kSize, so that what a release spills fits it
    // capacity_ bytes, and sizeof(Piece) after them, past which no held
    // bytes lie and no piece's block is copied.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t held_ = 0;  // the bytes after size_ that the last writeHolding held
    bool failed_ = false;
    bool wideStores_;
};
