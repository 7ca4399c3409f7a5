// Standard output, held back until the program is about to wait for input,
// its buffer is full, or the program ends: a person or a program at the
// other end sees every prompt before it is asked to answer, while a piped
// session costs one system call per kOutputCapacity bytes written.
#pragma once

#include <array>
#include <cstddef>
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
    explicit Output(int fd, std::size_t capacity = kOutputCapacity);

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
    // Writes the piece but for its last `held` bytes, which release() may
    // write later, and says where they stand.
    struct Held {
        std::size_t at;  // the buffer's size after what was written, or kNowhere
        std::size_t size;
    };
    [[gnu::always_inline]] Held writeHolding(const Piece& piece, std::size_t held) {
        if (Piece::kSize <= capacity_ - size_) {
            std::memcpy(buffer_.get() + size_, piece.bytes.data(), Piece::kSize);
            size_ += piece.size - held;
            return {size_, held};
        }
        writeLong({piece.bytes.data(), piece.size - held});
        return {kNowhere, held};
    }
    // Writes `text`, the bytes that `held` holds, with nothing written in
    // between: from where they stand, unless the output went out since.
    void release(Held held, std::string_view text) {
        if (held.at == size_) {
            size_ += held.size;
        } else {
            write(text);
        }
    }
    // Writes out what is held, waiting for a descriptor in non-blocking mode
    // as long as it takes. Once a write has failed, output is dropped.
    void flush();
    bool failed() const {
        return failed_;
    }

  private:
    [[gnu::noinline]] void writeLong(std::string_view text);

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    static constexpr std::size_t kNowhere = ~std::size_t{0};

    std::size_t size_ = 0;
    bool failed_ = false;
};
