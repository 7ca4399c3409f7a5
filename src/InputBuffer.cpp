#include "InputBuffer.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Platform.hpp"

namespace {

// The UTF-8 encoding of U+FEFF, which Notepad and Windows PowerShell 5.1
// write before a text: at the start of the input it is dropped.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

InputBuffer::InputBuffer(int fd, Output& output, std::size_t capacity)
    : fd_(fd),
      output_(output),
      // Left unset, so that the bytes' pages are touched only as reads fill
      // them: the margin before them is set here, the one after the end
      // marks by each read's markEnd.
      storage_(new char[kMargin + std::max(capacity, kByteOrderMark.size()) + 2 + kMargin]),
      buffer_(storage_.get() + kMargin),
      capacity_(capacity) {
    std::memset(storage_.get(), 0, kMargin);
    next_ = end_ = buffer_;
    markEnd(0);
}

void InputBuffer::markEnd(long n) {
    char* const marks = buffer_ + n;
    marks[0] = marks[1] = kEndMark;
    std::memset(marks + 2, 0, kMargin);  // set bytes, never those of no read
}

bool InputBuffer::refill() {
    if (ended_) {
        return false;
    }
    long n = readSome(buffer_, capacity_);
    if (atStart_) {
        atStart_ = false;
        n = dropByteOrderMark(n);
    }
    if (n > 0) {
        next_ = buffer_;
        end_ = next_ + n;
        markEnd(n);
        return true;
    }
    return false;
}

long InputBuffer::readSome(char* data, std::size_t size) {
    if (++reads_ > 1 || !platform::readable(fd_)) {
        output_.flush();
    }
    if (output_.failed()) {
        ended_ = true;  // what is read now can never be answered
        return 0;
    }
    bool woken = false;
    for (;;) {
        const long n = platform::read(fd_, data, size);
        if (n > 0) {
            return n;
        }
        if (n == platform::kWouldWait) {
            output_.flush();  // for a wait that the check above did not foresee
            if (output_.failed()) {
                ended_ = true;
                return 0;
            }
            if (platform::waitToRetry(fd_, false, woken)) {
                continue;
            }
        }
        // The end of the input, or an error: either way nothing more comes,
        // but an error is no end the dialogue may take for success.
        ended_ = true;
        failed_ = n != 0 || platform::failedAtEnd(fd_);
        return 0;
    }
}

long InputBuffer::dropByteOrderMark(long n) {
    char* const data = buffer_;
    const auto isMarkSoFar = [data](long count) {
        return kByteOrderMark.starts_with({data, static_cast<std::size_t>(count)});
    };
    // Bytes that begin the mark: the next ones tell. Where the input ends
    // first, the bytes stay, as the word they are.
    while (n > 0 && static_cast<std::size_t>(n) < kByteOrderMark.size() && isMarkSoFar(n)) {
        const std::size_t rest = kByteOrderMark.size() - static_cast<std::size_t>(n);
        const long more = readSome(data + n, std::min(rest, capacity_));
        if (more == 0) {
            break;
        }
        n += more;
    }
    if (static_cast<std::size_t>(n) < kByteOrderMark.size() ||
        !isMarkSoFar(static_cast<long>(kByteOrderMark.size()))) {
        return n;
    }
    n -= static_cast<long>(kByteOrderMark.size());
    std::memmove(data, data + kByteOrderMark.size(), static_cast<std::size_t>(n));
    return n > 0 ? n : readSome(data, capacity_);  // the mark alone
}

bool InputBuffer::skipSpaceAcrossReads() {
    while (refill()) {
        if (skipSpaceInBuffer()) {
            return true;
        }
    }
    return false;
}

std::size_t InputBuffer::word(char& first) {
    if (!skipSpace()) {
        return 0;
    }
    first = *next_;
    if (isSpace(next_[1])) {  // a word of one byte; the end mark is no space
        ++next_;
        return 1;
    }
    std::size_t length = 0;
    do {
        const char* p = next_;
        while (p != end_ && !isSpace(*p)) {
            ++p;
        }
        length += static_cast<std::size_t>(p - next_);
        next_ = p;
        if (p != end_) {
            break;
        }
    } while (refill());
    return length;
}

void InputBuffer::skipLine() {
    while (peek() >= 0) {
        const auto* lineEnd = static_cast<const char*>(
            std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_)));
        if (lineEnd) {
            next_ = lineEnd + 1;
            return;
        }
        next_ = end_;
    }
}
