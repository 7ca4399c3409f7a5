// For the tests of the POSIX descriptor code: a pipe that closes itself.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace test_support {

// A pipe, fds[0] to read from and fds[1] to write to, closed at the end.
struct Pipe {
    explicit Pipe(int flags = 0) {
        EXPECT_EQ(pipe2(fds, flags), 0);
    }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int fds[2] = {-1, -1};
};

inline void setNonBlocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

}  // namespace test_support
