#include "Console.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Platform.hpp"
#include "Scanners.hpp"

namespace {

// Stands after the bytes read: see Input::end_.
constexpr char kEndMark = '.';
static_assert(continuesWholePart(kEndMark), "scanShortWhole must stop short of the end");

// The UTF-8 encoding of U+FEFF, which Notepad and Windows PowerShell 5.1
// write before a text: at the start of the input it is dropped.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// After platform::kWouldWait: waits until fd is ready, and says whether to
// try again. A wait woken by something else lets the next call report what
// it was; if that call would wait again, `woken` makes this give up rather
// than spin (where poll cannot watch a descriptor, it answers at once).
bool waitAndRetry(int fd, bool forWrite, bool& woken) {
    if (woken) {
        return false;
    }
    const platform::Wait wait = platform::wait(fd, forWrite);
    woken = wait == platform::Wait::woken;
    return wait != platform::Wait::impossible;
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
    bool woken = false;
    while (left > 0) {
        const long n = platform::write(fd_, data, left);
        if (n > 0) {
            data += n;
            left -= static_cast<std::size_t>(n);
            woken = false;
        } else if (n != platform::kWouldWait || !waitAndRetry(fd_, true, woken)) {
            failed_ = true;
            break;
        }
    }
    size_ = 0;
}

Input::Input(int fd, Output& output, std::size_t capacity, LineForm lineForm)
    : fd_(fd),
      output_(output),
      // The end marks, then the bytes a line reader may load past them, set.
      buffer_(
          new char[std::max(capacity, kByteOrderMark.size()) + 2 * sizeof kEndMark + kLineSlack]()),
      capacity_(capacity),
      lineForm_(lineForm) {
    next_ = end_ = buffer_.get();
    buffer_[0] = buffer_[1] = kEndMark;
}

bool Input::refill() {
    if (ended_) {
        return false;
    }
    long n = readSome(buffer_.get(), capacity_);
    if (atStart_) {
        atStart_ = false;
        n = dropByteOrderMark(n);
    }
    if (n > 0) {
        next_ = buffer_.get();
        end_ = next_ + n;
        buffer_[static_cast<std::size_t>(n)] = buffer_[static_cast<std::size_t>(n) + 1] = kEndMark;
        return true;
    }
    return false;
}

long Input::readSome(char* data, std::size_t size) {
    if (!platform::readable(fd_)) {
        output_.flush();
    }
    bool woken = false;
    for (;;) {
        const long n = platform::read(fd_, data, size);
        if (n > 0) {
            return n;
        }
        if (n == platform::kWouldWait) {
            output_.flush();  // for a wait that the check above did not foresee
            if (waitAndRetry(fd_, false, woken)) {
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

long Input::dropByteOrderMark(long n) {
    char* const data = buffer_.get();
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
    LeadingDigits digits;  // set where the number is not a short whole one
    if (scanShortWhole(next_, value, digits)) {
        return Read::ok;
    }
    return otherNumber(digits, value);
}

Read Input::otherNumber(LeadingDigits digits, double& value) {
    const Scan scan = scanNumber(next_, end_, digits, value);
    if (scan != Scan::cut) {
        return scan == Scan::number ? Read::ok : Read::unreadable;
    }
    return numberAcrossReads(value);
}

Read Input::numberAcrossReads(double& value) {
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
