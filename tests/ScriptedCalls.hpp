// The system calls of the POSIX platform unit as the calls test scripts
// them (src/InputBuffer_calls_test.cpp): tests/ScriptedPlatform.cpp builds the
// unit against these in place of the system's.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

namespace scripted {

ssize_t read(int fd, void* data, std::size_t size);
ssize_t write(int fd, const void* data, std::size_t size);
int poll(pollfd* fds, nfds_t count, int timeout);

}  // namespace scripted
