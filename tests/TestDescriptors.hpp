// For the unit tests and the fuzz target: the descriptors they read and
// write, a file of a given text on either system, and on POSIX systems a
// pipe.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <random>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

#include <cstddef>
#include <string>

namespace test_support {

// The few descriptor calls the tests make themselves, on either system.
namespace descriptor {
#ifdef _WIN32
// A new file that goes when it is closed, in binary mode.
inline int temporary() {
    static std::atomic<unsigned> count{0};
    static const unsigned run = std::random_device{}();
    const auto path = std::filesystem::temp_directory_path() /
                      ("weekday-test-" + std::to_string(run) + "-" + std::to_string(count++));
    return _open(path.string().c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                 _S_IREAD | _S_IWRITE);
}
inline long write(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(size));
}
inline long read(int fd, char* data, std::size_t size) {
    return _read(fd, data, static_cast<unsigned>(size));
}
inline void seek(int fd, bool toEnd) {
    _lseek(fd, 0, toEnd ? SEEK_END : SEEK_SET);
}
inline void close(int fd) {
    _close(fd);
}
#else
// A new file with no name.
inline int temporary() {
    std::FILE* file = std::tmpfile();
    const int fd = file ? dup(fileno(file)) : -1;
    if (file) {
        static_cast<void>(std::fclose(file));  // the duplicate stays open whatever this says
    }
    return fd;
}
inline long write(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}
inline long read(int fd, char* data, std::size_t size) {
    return ::read(fd, data, size);
}
inline void seek(int fd, bool toEnd) {
    lseek(fd, 0, toEnd ? SEEK_END : SEEK_SET);
}
inline void close(int fd) {
    ::close(fd);
}
#endif
}  // namespace descriptor

// A file descriptor that reads `text` from its start.
class TextFile {
  public:
    explicit TextFile(const std::string& text) : fd_(descriptor::temporary()) {
        for (std::size_t done = 0; done < text.size();) {
            const long n = descriptor::write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        descriptor::seek(fd_, false);
    }
    ~TextFile() {
        descriptor::close(fd_);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    int fd() const {
        return fd_;
    }
    // All the file holds; later writes through fd() go on at its end.
    std::string contents() const {
        descriptor::seek(fd_, false);
        std::string text;
        char buffer[4096];
        long n;
        while ((n = descriptor::read(fd_, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        descriptor::seek(fd_, true);
        return text;
    }

  private:
    int fd_;
};

#ifndef _WIN32
// A pipe, fds[0] to read from and fds[1] to write to, closed at the end.
struct Pipe {
    explicit Pipe(int flags = 0) {
        if (pipe2(fds, flags) != 0) {
            std::abort();  // no test can run without it
        }
    }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int fds[2] = {-1, -1};
};

inline void setNonBlocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}
#endif

}  // namespace test_support
