// Input and Output on a system whose poll cannot watch their descriptors, as
// some answer POLLNVAL for a terminal: a descriptor in non-blocking mode that
// is not ready gives up after one wait, rather than spin, and before a read
// the output is still flushed. This test program's own poll stands in for
// the system's, so it is built apart from the other tests.
// glibc's checked poll, with _FORTIFY_SOURCE, is an inline definition of its
// own, and this file defines poll.
#undef _FORTIFY_SOURCE
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "Console.hpp"
#include "PosixTestSupport.hpp"

namespace {

bool cannotWatch = false;  // poll answers POLLNVAL at once
int polls = 0;             // how often, while cannotWatch
constexpr int kSpinning = 100;

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    if (!cannotWatch) {
        if (timeout < 0) {
            return ppoll(fds, count, nullptr, nullptr);
        }
        const timespec limit{timeout / 1000, timeout % 1000 * 1'000'000L};
        return ppoll(fds, count, &limit, nullptr);
    }
    if (++polls >= kSpinning) {  // a spin: end it
        errno = EINVAL;
        return -1;
    }
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = POLLNVAL;
    }
    return static_cast<int>(count);
}

namespace {

using test_support::Pipe;

class CannotWatch : public ::testing::Test {
  protected:
    void SetUp() override {
        cannotWatch = true;
        polls = 0;
    }
    void TearDown() override {
        cannotWatch = false;
    }
    Pipe nonBlocking_{O_NONBLOCK};
};

TEST_F(CannotWatch, AReadThatWouldWaitFailsAfterOneWaitHavingFlushedTheOutput) {
    Pipe out;
    Output output(out.fds[1]);
    Input input(nonBlocking_.fds[0], output);
    output.write("prompt");
    double value = 0;
    EXPECT_EQ(input.number(value), Read::ended);
    EXPECT_TRUE(input.failed());
    EXPECT_EQ(polls, 2);  // readable, then one wait
    char text[16] = {};
    EXPECT_EQ(read(out.fds[0], text, sizeof text), 6);
    EXPECT_EQ(std::string(text), "prompt");
}

TEST_F(CannotWatch, AWriteThatWouldWaitFailsAfterOneWait) {
    while (write(nonBlocking_.fds[1], "f", 1) == 1) {  // until the pipe is full
    }
    Output output(nonBlocking_.fds[1]);
    output.write("Saturday\n");
    output.flush();
    EXPECT_TRUE(output.failed());
    EXPECT_EQ(polls, 1);
}

}  // namespace
