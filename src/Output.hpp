// Standard output, held back until the program is about to wait for input,
// its buffer is full, or the program ends: a person or a program at the
// other end sees every prompt before it is asked to answer, while a piped
// session costs one system call per kOutputCapacity bytes written.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

constexpr std::size_t kOutputCapacity = std::size_t{256} * 1024;

// A text of at most kSize bytes, kept in a block of kSize bytes, so that it
// is copied whole with no call and no loop over its length.
struct alignas(128) Piece {
    static constexpr std::size_t kSize = 112;
    std::array<char, kSize> bytes{};
    std::size_t size = 0;  // [0, kSize]
};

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
        writeEachAs<false>(pieces, indexes, count);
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
    // writeEach, each piece's block copied in 32-byte moves where `wide`,
    // else in 16-byte ones.
    template <bool wide, std::size_t n>
    [[gnu::always_inline]] void writeEachAs(const std::array<Piece, n>& pieces,
                                            const std::uint8_t* indexes, std::size_t count) {
        char* const buffer = buffer_.get();
        char* const last = buffer + capacity_ - Piece::kSize;  // the last place a piece fits
        char* out = buffer + size_;
        const auto copy = [&out](const Piece& piece) {
            if constexpr (wide) {
                // Through 32-byte vectors, which a copy of the block alone
                // would not use; three and the last 16 bytes.
                using Wide = char __attribute__((vector_size(32)));
                using Narrow = char __attribute__((vector_size(16)));
                static_assert(Piece::kSize == 3 * sizeof(Wide) + sizeof(Narrow));
                for (std::size_t k = 0; k < 3; ++k) {
                    move<Wide>(out + sizeof(Wide) * k, piece.bytes.data() + sizeof(Wide) * k);
                }
                move<Narrow>(out + 3 * sizeof(Wide), piece.bytes.data() + 3 * sizeof(Wide));
            } else {
                std::memcpy(out, piece.bytes.data(), Piece::kSize);
            }
            out += piece.size;
        };
        // First the pieces that surely fit, with no check between.
        std::size_t i = 0;
        for (const std::size_t fit = (capacity_ - size_) / Piece::kSize; i < std::min(count, fit);
             ++i) {
            copy(pieces[indexes[i]]);
        }
        for (; i < count; ++i) {
            const Piece& piece = pieces[indexes[i]];
            if (out > last) {
                size_ = static_cast<std::size_t>(out - buffer);
                writeLong({piece.bytes.data(), piece.size});
                out = buffer + size_;
                continue;
            }
            copy(piece);
        }
        size_ = static_cast<std::size_t>(out - buffer);
    }
    // The bytes of one Block from `from` to `to`, as one load and one store.
    template <typename Block>
    [[gnu::always_inline]] static void move(char* to, const char* from) {
        Block block;
        // cppcheck-suppress memsetClass ; a vector of bytes, which cppcheck takes for a class
        std::memcpy(&block, from, sizeof block);
        std::memcpy(to, &block, sizeof block);
    }
#if defined(__x86_64__)
    // writeEachAs<true> built for AVX2, its moves 32-byte stores.
    template <std::size_t n>
    [[gnu::target("avx2")]] void writeEachWide(const std::array<Piece, n>& pieces,
                                               const std::uint8_t* indexes, std::size_t count) {
        writeEachAs<true>(pieces, indexes, count);
    }
#endif
    [[gnu::noinline]] void writeLong(std::string_view text);
    // Writes out a whole buffer and keeps what lies past it.
    void spill();

    int fd_;
    std::size_t capacity_;  // at least Piece::kSize, so that what a release spills fits it
    // capacity_ bytes, and Piece::kSize after them, past which no held bytes
    // lie.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t held_ = 0;  // the bytes after size_ that the last writeHolding held
    bool failed_ = false;
    bool wideStores_;
};
