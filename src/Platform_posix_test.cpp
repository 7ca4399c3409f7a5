// The POSIX calls, each cut short by a signal whose handler does not ask for
// a restart: the call is retried and completes. Each test waits for a state
// of the calling thread (asleep in the call, the signal handled), never for a
// time, and fails with a message when the state has not come within seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>

#include "Platform.hpp"
#include "TestDescriptors.hpp"

namespace {

std::atomic<int> handled{0};

extern "C" void onSignal(int) {
    handled.fetch_add(1);
}

// True if thread `tid` of this process is asleep in one of `calls`.
bool asleepIn(pid_t tid, std::initializer_list<long> calls) {
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    std::ifstream statFile(task + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    const auto paren = stat.rfind(')');
    if (paren == std::string::npos || stat.compare(paren, 3, ") S") != 0) {
        return false;
    }
    std::ifstream syscallFile(task + "/syscall");
    long number = -1;
    if (!(syscallFile >> number)) {
        return false;  // "running"
    }
    return std::find(calls.begin(), calls.end(), number) != calls.end();
}

// Waits until `ready()`, for a few seconds at most: false if it never was.
bool waitFor(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Runs `call` on this thread while a helper interrupts it once, asleep in
// one of `calls`, with SIGUSR1, whose handler does not restart it; once the
// call is asleep again, or has returned, the helper runs `release`, which
// lets the call complete. Returns what `call` returned.
long interruptedOnce(std::initializer_list<long> calls, const std::function<long()>& call,
                     const std::function<void()>& release) {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    struct sigaction previous = {};
    sigaction(SIGUSR1, &action, &previous);
    handled = 0;

    const auto tid = static_cast<pid_t>(syscall(SYS_gettid));
    const pthread_t self = pthread_self();
    std::atomic<bool> returned{false};
    const auto asleepOrReturned = [&] { return returned || asleepIn(tid, calls); };
    // Where a state never comes, the helper fails the test and releases the
    // call, so that it returns.
    std::thread helper([&] {
        if (!waitFor(asleepOrReturned)) {
            ADD_FAILURE() << "the call never slept in the system call";
        } else {
            pthread_kill(self, SIGUSR1);
            if (!waitFor([] { return handled != 0; })) {
                ADD_FAILURE() << "the signal was never handled";
            } else if (!waitFor(asleepOrReturned)) {
                ADD_FAILURE() << "the call never slept again after the signal";
            }
        }
        release();
    });
    const long result = call();
    returned = true;
    helper.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(handled, 1);
    return result;
}

using test_support::Pipe;
using test_support::setNonBlocking;

#ifdef SYS_poll
constexpr std::initializer_list<long> kPollCalls = {SYS_poll, SYS_ppoll};
#else
constexpr std::initializer_list<long> kPollCalls = {SYS_ppoll};
#endif

TEST(Platform, ReadCutShortBySignalIsRetried) {
    Pipe pipe;
    char byte = 0;
    const long n = interruptedOnce(
        {SYS_read}, [&] { return platform::read(pipe.fds[0], &byte, 1); },
        [&] { EXPECT_EQ(::write(pipe.fds[1], "x", 1), 1); });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(byte, 'x');
}

TEST(Platform, WriteCutShortBySignalIsRetried) {
    Pipe pipe;
    setNonBlocking(pipe.fds[1], true);
    while (::write(pipe.fds[1], "f", 1) == 1) {  // until the pipe is full
    }
    setNonBlocking(pipe.fds[1], false);
    const long n = interruptedOnce(
        {SYS_write}, [&] { return platform::write(pipe.fds[1], "x", 1); },
        [&] {
            setNonBlocking(pipe.fds[0], true);
            char drain[4096];
            while (::read(pipe.fds[0], drain, sizeof drain) > 0) {
            }
        });
    EXPECT_EQ(n, 1);
}

TEST(Platform, WaitCutShortBySignalIsRetried) {
    Pipe pipe;
    setNonBlocking(pipe.fds[0], true);
    char byte = 0;
    EXPECT_EQ(platform::read(pipe.fds[0], &byte, 1), platform::kWouldWait);
    const long wait = interruptedOnce(
        kPollCalls, [&] { return static_cast<long>(platform::wait(pipe.fds[0], false)); },
        [&] { EXPECT_EQ(::write(pipe.fds[1], "x", 1), 1); });
    EXPECT_EQ(wait, static_cast<long>(platform::Wait::ready));
    EXPECT_EQ(platform::read(pipe.fds[0], &byte, 1), 1);
}

}  // namespace
