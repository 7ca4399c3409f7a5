// InputBuffer and Output over the POSIX platform unit, on a system that answers
// read, write and poll as each test says: the unit is built against the
// scripted calls defined here (tests/ScriptedPlatform.cpp), so this test is
// built apart from the other tests. On kScripted, a descriptor no test
// opens, each call takes the next answer of its script and is logged:
// partial counts, 0, -1 with any errno, a stale errno, poll's answers with
// and without POLLIN. On any other descriptor the calls are the system's,
// but for a poll that cannot watch (cannotWatch), as some systems answer
// POLLNVAL for a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "InputBuffer.hpp"
#include "Output.hpp"
#include "Scanners.hpp"
#include "ScriptedCalls.hpp"
#include "TestDescriptors.hpp"

namespace {

bool cannotWatch = false;  // poll answers POLLNVAL at once
int polls = 0;             // how often, while cannotWatch
constexpr int kSpinning = 100;

constexpr int kScripted = 1000;

// What the system replies to one call on kScripted.
struct Reply {
    long result;             // a count, or poll's result; -1 goes with `error`
    int error = 0;           // errno as the call leaves it, stale where result >= 0
    const char* bytes = "";  // what a read gives
    short revents = 0;       // what poll reports
};

struct Script {
    std::deque<Reply> reads, writes, polls;
    std::vector<std::string> log;  // each call, in order
};
Script script;

// The next answer for a call, or, where the script foresaw no more, a
// failure of the test and of the call.
Reply next(std::deque<Reply>& answers, const std::string& call) {
    if (answers.empty()) {
        ADD_FAILURE() << "a call the script did not foresee: " << call;
        errno = EIO;
        return {-1, EIO};
    }
    const Reply reply = answers.front();
    answers.pop_front();
    errno = reply.error;
    return reply;
}

}  // namespace

namespace scripted {

ssize_t read(int fd, void* data, std::size_t size) {
    if (fd != kScripted) {
        return ::read(fd, data, size);
    }
    script.log.emplace_back("read");
    const Reply reply = next(script.reads, "read");
    if (reply.result > 0) {
        std::memcpy(data, reply.bytes, static_cast<std::size_t>(reply.result));
    }
    return reply.result;
}

ssize_t write(int fd, const void* data, std::size_t size) {
    if (fd != kScripted) {
        return ::write(fd, data, size);
    }
    const Reply reply = next(script.writes, "write");
    const auto taken = reply.result > 0 ? static_cast<std::size_t>(reply.result) : 0;
    script.log.push_back("write " + std::string(static_cast<const char*>(data), taken));
    return reply.result;
}

int poll(pollfd* fds, nfds_t count, int timeout) {
    if (count == 1 && fds[0].fd == kScripted) {
        const std::string call = timeout == 0 ? "poll now" : "poll and wait";
        script.log.push_back(call);
        const Reply reply = next(script.polls, call);
        fds[0].revents = reply.revents;
        return static_cast<int>(reply.result);
    }
    if (!cannotWatch) {
        return ::poll(fds, count, timeout);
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

}  // namespace scripted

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
    InputBuffer input(nonBlocking_.fds[0], output);
    output.write("prompt");
    double value = 0;
    EXPECT_EQ(readNumber(input, value), Read::ended);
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

namespace {

using Log = std::vector<std::string>;

// After each case: a call the script foresaw and the case did not make
// fails it, as a call too many does.
void expectUsedUp(const std::string& what) {
    EXPECT_TRUE(script.reads.empty() && script.writes.empty() && script.polls.empty())
        << what << ": calls the script foresaw were not made";
}

// Output on a descriptor whose writes answer as given, flushing "Saturday\n".
struct WriteCase {
    std::string what;
    std::vector<Reply> writes;
    std::vector<Reply> polls;
    Log log;
    bool failed;
};

TEST(Scripted, OutputWritesEveryByteOrFails) {
    std::vector<WriteCase> cases = {
        {"whole", {{9}}, {}, {"write Saturday\n"}, false},
        {"a byte at a time",
         {{1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}},
         {},
         {"write S", "write a", "write t", "write u", "write r", "write d", "write a", "write y",
          "write \n"},
         false},
        {"cut by a signal, then whole",
         {{-1, EINTR}, {9}},
         {},
         {"write ", "write Saturday\n"},
         false},
        {"would wait, then whole",
         {{-1, EAGAIN}, {9}},
         {{1, 0, "", POLLOUT}},
         {"write ", "poll and wait", "write Saturday\n"},
         false},
        {"would wait, and the wait fails",
         {{-1, EAGAIN}},
         {{-1, ENOMEM}},
         {"write ", "poll and wait"},
         true},
        // A wake-up for something else counts only until bytes go out.
        {"would wait, woken by a hang-up, partly, would wait, then the rest",
         {{-1, EAGAIN}, {3}, {-1, EAGAIN}, {6}},
         {{1, 0, "", POLLHUP}, {1, 0, "", POLLOUT}},
         {"write ", "poll and wait", "write Sat", "write ", "poll and wait", "write urday\n"},
         false},
        {"would wait, woken twice for nothing",
         {{-1, EAGAIN}, {-1, EAGAIN}},
         {{1, 0, "", POLLHUP}},
         {"write ", "poll and wait", "write "},
         true},
        {"fails", {{-1, EIO}}, {}, {"write "}, true},
        {"partly, then fails", {{3}, {-1, ENOSPC}}, {}, {"write Sat", "write "}, true},
        // 0 bytes written is a failure, whatever errno says from before.
        {"0 bytes, errno EINTR from before", {{0, EINTR}}, {}, {"write "}, true},
        {"0 bytes, errno EAGAIN from before", {{0, EAGAIN}}, {}, {"write "}, true},
    };
    // Partial writes of every length, then the rest.
    for (long k = 1; k < 9; ++k) {
        const std::string text = "Saturday\n";
        cases.push_back({"partly, " + std::to_string(k) + " bytes",
                         {{k}, {9 - k}},
                         {},
                         {"write " + text.substr(0, static_cast<std::size_t>(k)),
                          "write " + text.substr(static_cast<std::size_t>(k))},
                         false});
    }
    for (const WriteCase& c : cases) {
        script = {};
        script.writes.assign(c.writes.begin(), c.writes.end());
        script.polls.assign(c.polls.begin(), c.polls.end());
        Output output(kScripted);
        output.write("Saturday\n");
        output.flush();
        EXPECT_EQ(output.failed(), c.failed) << c.what;
        EXPECT_EQ(script.log, c.log) << c.what;
        expectUsedUp(c.what);
    }
}

TEST(Scripted, OutputWritesNothingMoreOnceAWriteHasFailed) {
    for (const Reply& failure : {Reply{-1, EIO}, Reply{0}}) {
        script = {};
        script.writes = {failure, {9}, {4}};  // two answers no call may take
        Output output(kScripted);
        output.write("Saturday\n");
        output.flush();
        output.write("more");
        output.flush();
        output.flush();
        EXPECT_TRUE(output.failed());
        EXPECT_EQ(script.log, Log{"write "});
    }
}

// InputBuffer on a descriptor whose reads and polls answer as given, reading one
// number while Output holds "prompt" for the same descriptor.
struct ReadCase {
    std::string what;
    std::vector<Reply> reads;
    std::vector<Reply> polls;
    Log log;
    Read read;
    bool failed;
};

TEST(Scripted, InputFlushesBeforeAReadThatMayWaitAndTellsAFailureFromTheEnd) {
    const Reply five{2, 0, "5 "};
    const Reply inReady{1, 0, "", POLLIN};
    const std::vector<ReadCase> cases = {
        // Output waits while a read would return at once.
        {"ready", {five}, {inReady}, {"poll now", "read"}, Read::ok, false},
        {"ready, and hung up",
         {five},
         {{1, 0, "", POLLIN | POLLHUP}},
         {"poll now", "read"},
         Read::ok,
         false},
        // Else it goes first: nothing waiting, poll failing, or only an error
        // or a hang-up reported, or a descriptor poll cannot watch.
        {"nothing waiting", {five}, {{0}}, {"poll now", "write prompt", "read"}, Read::ok, false},
        {"poll fails",
         {five},
         {{-1, EINTR}},
         {"poll now", "write prompt", "read"},
         Read::ok,
         false},
        {"only a hang-up",
         {five},
         {{1, 0, "", POLLHUP}},
         {"poll now", "write prompt", "read"},
         Read::ok,
         false},
        {"only an error",
         {five},
         {{1, 0, "", POLLERR}},
         {"poll now", "write prompt", "read"},
         Read::ok,
         false},
        {"cannot watch",
         {five},
         {{1, 0, "", POLLNVAL}},
         {"poll now", "write prompt", "read"},
         Read::ok,
         false},
        // Reads that are retried.
        {"cut by a signal",
         {{-1, EINTR}, five},
         {inReady},
         {"poll now", "read", "read"},
         Read::ok,
         false},
        {"would wait, then ready",
         {{-1, EAGAIN}, five},
         {inReady, inReady},
         {"poll now", "read", "write prompt", "poll and wait", "read"},
         Read::ok,
         false},
        {"would wait, woken by something else, then ready",
         {{-1, EAGAIN}, five},
         {inReady, {1, 0, "", POLLNVAL}},
         {"poll now", "read", "write prompt", "poll and wait", "read"},
         Read::ok,
         false},
        // Ends and failures.
        {"would wait, and the wait fails",
         {{-1, EAGAIN}},
         {inReady, {-1, ENOMEM}},
         {"poll now", "read", "write prompt", "poll and wait"},
         Read::ended,
         true},
        {"would wait, woken twice for nothing",
         {{-1, EAGAIN}, {-1, EAGAIN}},
         {inReady, {1, 0, "", POLLNVAL}},
         {"poll now", "read", "write prompt", "poll and wait", "read"},
         Read::ended,
         true},
        {"fails", {{-1, EIO}}, {inReady}, {"poll now", "read"}, Read::ended, true},
        {"ends",
         {{0}},
         {inReady, {1, 0, "", POLLHUP}},
         {"poll now", "read", "poll now"},
         Read::ended,
         false},
        {"ends, hung up",
         {{0}},
         {inReady, {1, 0, "", POLLIN | POLLERR}},
         {"poll now", "read", "poll now"},
         Read::ended,
         true},
        {"ends, and poll cannot tell",
         {{0}},
         {inReady, {-1, EINVAL}},
         {"poll now", "read", "poll now"},
         Read::ended,
         false},
    };
    for (const ReadCase& c : cases) {
        script = {};
        script.reads.assign(c.reads.begin(), c.reads.end());
        script.polls.assign(c.polls.begin(), c.polls.end());
        script.writes = {{6}};  // "prompt", where it is written
        Output output(kScripted);
        InputBuffer input(kScripted, output);
        output.write("prompt");
        double value = 0;
        Read read = readNumber(input, value);
        read = read == Read::whole ? Read::ok : read;  // whether by one pass or across reads
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_EQ(input.failed(), c.failed) << c.what;
        EXPECT_EQ(script.log, c.log) << c.what;
        if (c.read == Read::ok) {
            EXPECT_EQ(value, 5) << c.what;
        }
        script.writes.clear();  // the prompt's answer, where it was not needed
        expectUsedUp(c.what);
    }
}

}  // namespace
