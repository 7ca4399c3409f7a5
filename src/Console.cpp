#include "Console.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "NumberScanner.hpp"

namespace {

// Stands after the bytes read: see Input::end_.
constexpr char kEndMark = '.';
static_assert(continuesWholePart(kEndMark), "scanShortWhole must stop short of the end");

// True if fd has bytes to read now. A poll that fails, or reports only an
// error or a hang-up, says no: the caller flushes its output, which is
// never wrong before a read.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// After EAGAIN on a descriptor in non-blocking mode, which belongs to the
// open file and so may have been set by whoever shares it: waits with no
// time limit until fd is ready for `event` (POLLIN or POLLOUT), or has an
// error or a hang-up that the next read or write will report. False if
// poll itself fails; otherwise `ready` tells whether `event` came, so that
// a caller meeting EAGAIN again after a wait without it can give up instead
// of spinning.
bool waitFor(int fd, short event, bool& ready) {
    pollfd p{fd, event, 0};
    int n;
    while ((n = poll(&p, 1, -1)) < 0 && errno == EINTR) {
    }
    ready = n == 1 && (p.revents & event) != 0;
    return n == 1;
}

// True for "n" and "N", the answers that end the dialogue: they differ only
// in the bit that sets a letter's case.
bool isNo(char c) {
    return (c | ('n' ^ 'N')) == 'n';
}

bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// After a read of 0 bytes: true if fd failed rather than ended. A terminal
// that hung up reads 0 bytes once the hang-up is complete (EIO only for a
// read already asleep), and only then does poll report POLLERR; the ends
// that stay ends report none: Ctrl-D at a terminal nothing, a pipe with no
// writer POLLHUP, a socket shut down POLLIN and POLLHUP, a file POLLIN.
// Where poll cannot watch the descriptor (POLLNVAL) it reads as ended.
bool failedAtEnd(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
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
    bool ready = true;
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n > 0) {
            data += n;
            left -= static_cast<std::size_t>(n);
            ready = true;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && wouldBlock(errno) && ready && waitFor(fd_, POLLOUT, ready)) {
            continue;
        } else {
            failed_ = true;
            break;
        }
    }
    size_ = 0;
}

Input::Input(int fd, Output& output, std::size_t capacity)
    : fd_(fd), output_(output), buffer_(new char[capacity + sizeof kEndMark]), capacity_(capacity) {
    next_ = end_ = buffer_.get();
    buffer_[0] = kEndMark;
}

bool Input::refill() {
    if (ended_) {
        return false;
    }
    if (!readable(fd_)) {
        output_.flush();
    }
    bool ready = true;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), capacity_);
        if (n > 0) {
            next_ = buffer_.get();
            end_ = next_ + n;
            buffer_[static_cast<std::size_t>(n)] = kEndMark;
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && wouldBlock(errno) && ready) {
            output_.flush();  // for a wait that the check above did not foresee
            if (waitFor(fd_, POLLIN, ready)) {
                continue;
            }
        }
        // The end of the input, or an error: either way nothing more comes,
        // but an error is no end the dialogue may take for success.
        ended_ = true;
        failed_ = n != 0 || failedAtEnd(fd_);
        return false;
    }
}

bool Input::skipSpaceAcrossReads() {
    while (refill()) {
        if (skipSpaceInBuffer()) {
            return true;
        }
    }
    return false;
}

Read Input::number(double& value) {
    if (!skipSpace()) {
        return Read::ended;
    }
    if (scanShortWhole(next_, value)) {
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
    if (isSpace(next_[1])) {  // a word of one letter; the end mark is no space
        ++next_;
        return isNo(first) ? Answer::no : Answer::other;
    }
    std::size_t length = 0;
    do {
        const char* p = next_;
        const char* const end = end_;
        while (p != end && !isSpace(*p)) {
            ++p;
        }
        length += static_cast<std::size_t>(p - next_);
        next_ = p;
        if (p != end) {
            break;
        }
    } while (refill());
    return length == 1 && isNo(first) ? Answer::no : Answer::other;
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
