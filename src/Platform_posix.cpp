// POSIX: read, write and poll, and nothing more (no Linux-only call).
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "Platform.hpp"

// Each system call by one name: the system's, unless a test build of this
// unit names a scripted double (tests/ScriptedPlatform.cpp).
#ifndef WEEKDAY_SYSTEM_CALL
#define WEEKDAY_SYSTEM_CALL(call) ::call
#endif

namespace platform {

static_assert(kStandardInput == STDIN_FILENO && kStandardOutput == STDOUT_FILENO);

namespace {

// What the next read or write on a descriptor in non-blocking mode says when
// it is not ready. Non-blocking mode belongs to the open file, so whoever
// shares it may have set it.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

// A poll that fails, or reports only an error or a hang-up, or cannot watch
// the descriptor (POLLNVAL, as some systems answer for a terminal), says no.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return WEEKDAY_SYSTEM_CALL(poll)(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

long read(int fd, char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = WEEKDAY_SYSTEM_CALL(read)(fd, data, size);
        if (n >= 0) {
            return n;
        }
        if (errno != EINTR) {
            return wouldBlock(errno) ? kWouldWait : kFailed;
        }
    }
}

long write(int fd, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = WEEKDAY_SYSTEM_CALL(write)(fd, data, size);
        if (n > 0) {
            return n;
        }
        if (n == 0 || errno != EINTR) {
            return n < 0 && wouldBlock(errno) ? kWouldWait : kFailed;
        }
    }
}

Wait wait(int fd, bool forWrite) {
    const short event = forWrite ? POLLOUT : POLLIN;
    pollfd p{fd, event, 0};
    int n;
    while ((n = WEEKDAY_SYSTEM_CALL(poll)(&p, 1, -1)) < 0 && errno == EINTR) {
    }
    if (n != 1) {
        return Wait::impossible;
    }
    return (p.revents & event) != 0 ? Wait::ready : Wait::woken;
}

// A terminal that hung up reads 0 bytes once the hang-up is complete (EIO
// only for a read already asleep), and only then does poll report POLLERR.
// The ends that stay ends report none: Ctrl-D at a terminal nothing, a pipe
// with no writer POLLHUP, a Unix socket shut down POLLIN and POLLHUP, a TCP
// socket whose peer shut down POLLIN, a file or /dev/null POLLIN. Where
// poll cannot watch the descriptor (POLLNVAL), a hang-up reads as the end.
bool failedAtEnd(int fd) {
    pollfd p{fd, POLLIN, 0};
    return WEEKDAY_SYSTEM_CALL(poll)(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}

}  // namespace platform
