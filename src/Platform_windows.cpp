// Windows: the C runtime's _read in binary mode, whatever mode the parent
// left the descriptor in, with the text rule applied here: CR and LF are
// white space to the dialogue as they stand, and Ctrl-Z (0x1A) ends the input
// wherever it stands (at a console, Ctrl-Z then Enter). Text mode would hold
// back a read that ends in a CR until the next byte showed whether an LF
// followed. Writes go by WriteFile on the descriptor's handle, with each LF
// written as CRLF, as text mode writes it, but in large pieces where the
// runtime's _write would make a call for every 2 KiB or so. Reads and writes
// block, so nothing here waits or would wait.
#include <io.h>
#include <windows.h>

#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "Platform.hpp"

namespace platform {

namespace {

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

// A file has its bytes, and a pipe says how many wait in it; a console, or
// anything else, cannot tell.
bool readable(int fd) {
    const HANDLE handle = handleOf(fd);
    switch (GetFileType(handle)) {
        case FILE_TYPE_DISK:
            return true;
        case FILE_TYPE_PIPE: {
            DWORD waiting = 0;
            return PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
        }
        default:
            return false;
    }
}

namespace {

// The descriptors whose input a Ctrl-Z has ended.
std::vector<int>& endedByCtrlZ() {
    static std::vector<int> fds;
    return fds;
}

}  // namespace

long read(int fd, char* data, std::size_t size) {
    std::vector<int>& ended = endedByCtrlZ();
    if (std::find(ended.begin(), ended.end(), fd) != ended.end()) {
        return 0;
    }
    _setmode(fd, _O_BINARY);
    const int n = _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (n <= 0) {
        return n < 0 ? kFailed : 0;
    }
    const auto* ctrlZ =
        static_cast<const char*>(std::memchr(data, 0x1a, static_cast<std::size_t>(n)));
    if (ctrlZ == nullptr) {
        return n;
    }
    ended.push_back(fd);
    return static_cast<long>(ctrlZ - data);
}

long write(int fd, const char* data, std::size_t size) {
    // The text as written, each LF as CRLF, for pieces of up to 256 KiB, the
    // size of Output's (kOutputCapacity, Output.hpp): one call a piece. A
    // longer piece takes more calls.
    static char translated[2 * 256 * 1024];
    const std::size_t taken = std::min(size, sizeof translated / 2);
    std::size_t length = 0;
    for (std::size_t i = 0; i < taken; ++i) {
        if (data[i] == '\n') {
            translated[length++] = '\r';
        }
        translated[length++] = data[i];
    }
    const HANDLE handle = handleOf(fd);
    for (std::size_t done = 0; done < length;) {
        DWORD written = 0;
        if (!WriteFile(handle, translated + done, static_cast<DWORD>(length - done), &written,
                       nullptr) ||
            written == 0) {
            return kFailed;
        }
        done += written;
    }
    return static_cast<long>(taken);
}

Wait wait(int, bool) {
    return Wait::impossible;  // never asked for: nothing would wait
}

// A read that failed says so itself.
bool failedAtEnd(int) {
    return false;
}

}  // namespace platform
