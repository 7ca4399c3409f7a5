#include "Console.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "Number.hpp"

namespace {

// The classic locale's white space.
bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for what may follow the digits of a number's whole part.
bool continuesNumber(char c) {
    return isDigit(c) || c == '.' || c == 'e' || c == 'E';
}

// True if a read of fd would return at once.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

}  // namespace

Output::Output(int fd, std::size_t capacity)
    : fd_(fd), buffer_(new char[capacity]), capacity_(capacity) {}

void Output::writeLong(std::string_view text) {
    while (!text.empty()) {
        if (size_ == capacity_) {
            flush();
        }
        const std::size_t n = std::min(text.size(), capacity_ - size_);
        std::memcpy(buffer_.get() + size_, text.data(), n);
        size_ += n;
        text.remove_prefix(n);
    }
}

void Output::flush() {
    const char* data = buffer_.get();
    std::size_t left = failed_ ? 0 : size_;
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failed_ = true;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    size_ = 0;
}

Input::Input(int fd, Output& output, std::size_t capacity)
    : fd_(fd), output_(output), buffer_(new char[capacity]), capacity_(capacity) {}

bool Input::refill() {
    if (ended_) {
        return false;
    }
    if (!readable(fd_)) {
        output_.flush();
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), capacity_);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // An error reads as the end: nothing more can come.
            ended_ = true;
            return false;
        }
        next_ = buffer_.get();
        end_ = next_ + n;
        return true;
    }
}

bool Input::skipSpace() {
    // Locals: a store through a char pointer could alias the members.
    do {
        const char* p = next_;
        const char* const end = end_;
        while (p != end && isSpace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        next_ = p;
        if (p != end) {
            return true;
        }
    } while (refill());
    return false;
}

Read Input::number(double& value) {
    if (!skipSpace()) {
        return Read::ended;
    }
    // Most numbers are whole and short. Up to 15 digits, followed in the
    // buffer by a character that no number goes on with, are exact in a
    // double as they stand.
    std::uint64_t whole = 0;
    const char* const start = next_;
    const char* const last = start + std::min<std::ptrdiff_t>(end_ - start, 16);
    const char* p = start;
    for (; p != last && isDigit(*p); ++p) {
        whole = whole * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p != start && p != last && !continuesNumber(*p)) {
        next_ = p;
        value = static_cast<double>(whole);
        return Read::ok;
    }

    NumberScanner scanner;
    int c;
    while ((c = peek()) >= 0 && scanner.take(static_cast<char>(c))) {
        ++next_;
    }
    return scanner.value(value) ? Read::ok : Read::unreadable;
}

Answer Input::answer() {
    if (!skipSpace()) {
        return Answer::ended;
    }
    const char first = *next_;
    std::size_t length = 0;
    do {
        const char* p = next_;
        const char* const end = end_;
        while (p != end && !isSpace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        length += static_cast<std::size_t>(p - next_);
        next_ = p;
        if (p != end) {
            break;
        }
    } while (refill());
    return length == 1 && (first == 'n' || first == 'N') ? Answer::no : Answer::other;
}

void Input::skipLine() {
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
