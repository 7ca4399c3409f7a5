/*
 * Passes text to the descriptor through one buffer: writeLong fills it piecemeal, and writeLong
 * and spill both empty it through flush, which keeps held bytes.
 */
#include "Output.hpp"

#include <algorithm>
#include <cstring>

#include "Platform.hpp"

Output::Output(int fd, std::size_t capacity, bool wideStores)
    : fd_(fd),
      capacity_(std::max(capacity, Piece::kSize)),
      buffer_(new char[capacity_ + Piece::kSize]),
      wideStores_(wideStores) {}

void Output::writeLong(std::string_view text) {
    while (!text.empty()) {
        if (size_ == capacity_) {
            flush();
        }
        // With capacity 112 and 100 bytes in the buffer, a text of 20 puts in 12, flushes, then
        // leaves 8 waiting.
        const std::size_t n = std::min(text.size(), capacity_ - size_);
        std::memcpy(buffer_.get() + size_, text.data(), n);
        size_ += n;
        text.remove_prefix(n);
    }
}

void Output::spill() {
    const std::size_t over = size_ - capacity_;
    size_ = capacity_;
    // Marked as held, the excess is moved to the front by flush, which zeroes size_, so size_ is
    // set again afterwards.
    held_ = over;
    flush();
    size_ = over;
}

void Output::flush() {
    const char* data = buffer_.get();
    // After a failure nothing is written, yet size_ still returns to 0, so writeLong's loop ends.
    std::size_t left = failed_ ? 0 : size_;
    bool woken = false;
    while (left > 0) {
        const long n = platform::write(fd_, data, left);
        if (n > 0) {
            data += n;
            left -= static_cast<std::size_t>(n);
            woken = false;
        } else if (n != platform::kWouldWait || !platform::waitToRetry(fd_, true, woken)) {
            failed_ = true;
            break;
        }
    }
    // The bytes a writeHolding holds, moved to the front for their release.
    std::memmove(buffer_.get(), buffer_.get() + size_, held_);
    size_ = 0;
}
