// Fuzz target: on any bytes, NumberScanner and Input read numbers exactly as
// the standard extraction does: where it succeeds, the same value bit for bit
// after the same characters; where it fails, a failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReadingCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (check::scanned(text) != check::standard(text)) {
        std::fputs("NumberScanner differs from the standard extraction\n", stderr);
        std::abort();
    }
    // Through Input, with reads of 1 to 8 bytes so that tokens straddle them,
    // and with whole-buffer reads, which take the fast path for whole numbers.
    const check::Trace expected = check::standardTrace(text);
    const std::size_t small = size == 0 ? 1 : data[0] % 8 + 1;
    if (check::inputTrace(text, small) != expected ||
        check::inputTrace(text, 1 << 16) != expected) {
        std::fputs("Input differs from the standard extraction\n", stderr);
        std::abort();
    }
    return 0;
}
