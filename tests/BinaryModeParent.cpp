// For the tests of the Windows program: runs the program named by its one
// argument with standard input in binary mode, as a parent that set it so
// hands it to its children, and exits with the program's status (125 where
// it could not be run).
#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <cstdint>

int main(int argc, char** argv) {
    if (argc != 2 || _setmode(0, _O_BINARY) < 0) {
        return 125;
    }
    const std::intptr_t status = _spawnl(_P_WAIT, argv[1], argv[1], nullptr);
    return status < 0 ? 125 : static_cast<int>(status);
}
