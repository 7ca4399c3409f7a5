// The calls that move bytes between the program and its descriptors, behind
// one interface with one implementation per system: Platform_posix.cpp and
// Platform_windows.cpp, chosen by the build. None of them buffers; each
// retries what its system asks to be retried (a call cut short by a signal).
#pragma once

#include <cstddef>

namespace platform {

// The standard input and output, by their descriptor numbers, which POSIX
// and the Windows C runtime share.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// Results of read and write besides a count of bytes.
constexpr long kFailed = -1;
constexpr long kWouldWait = -2;  // fd is in non-blocking mode and not ready

// True if a read from fd would return at once, with bytes, an end or an
// error. False where it cannot tell, which is never wrong: the caller only
// flushes its output before a read that may wait.
bool readable(int fd);

// Reads up to `size` bytes: the count read, 0 at the end of the input,
// kFailed or kWouldWait.
long read(int fd, char* data, std::size_t size);

// Writes up to `size` bytes, at least one: the count written, kFailed or
// kWouldWait.
long write(int fd, const char* data, std::size_t size);

enum class Wait {
    ready,       // the descriptor is ready for what was waited for
    woken,       // woken by something else, which the next call will report
    impossible,  // the wait itself failed
};
// After kWouldWait: waits with no time limit until fd is ready to be read
// from (forWrite false) or written to.
Wait wait(int fd, bool forWrite);

// After kWouldWait: waits until fd is ready, and says whether to try
// again. A wait woken by something else lets the next call report what it
// was; if that call would wait again, `woken` makes this give up rather
// than spin (where poll cannot watch a descriptor, it answers at once).
inline bool waitToRetry(int fd, bool forWrite, bool& woken) {
    if (woken) {
        return false;
    }
    const Wait answer = wait(fd, forWrite);
    woken = answer == Wait::woken;
    return answer != Wait::impossible;
}

// After a read of 0 bytes: true if that was a failure, not the end of the
// input (a terminal that hung up).
bool failedAtEnd(int fd);

}  // namespace platform
