// Fuzz target: on any bytes, NumberScanner, the one-pass readers
// (scanShortWhole then scanNumber) and readNumber over the input's buffer
// (after a byte-order mark that begins the bytes) read numbers exactly as
// the standard extraction does: where it succeeds, the same value bit for
// bit after the same characters; where it fails, a failure; and the
// dialogue's reader reads dates and answers as the standard extraction does,
// in every form of the common line's reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ReaderOracle.hpp"

namespace {

// A finding: says which readers differ, and aborts for the fuzzer to keep the
// input. There is nothing to do where the message cannot be written.
[[noreturn]] void fail(const char* message) {
    static_cast<void>(std::fputs(message, stderr));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const test_support::Reading reading = test_support::standard(text);
    if (test_support::scanned(text) != reading) {
        fail("NumberScanner differs from the standard extraction\n");
    }
    if (test_support::onePass(text) != reading) {
        fail("The one-pass readers differ from the standard extraction\n");
    }
    // Through the buffer, with reads of 1 to 8 bytes so that tokens straddle them,
    // and with reads of the size the program uses. The buffer reads the text up
    // to a Ctrl-Z on Windows, and drops a UTF-8 byte-order mark that begins
    // it.
    std::string asRead = text;
#ifdef _WIN32
    asRead = asRead.substr(0, asRead.find('\x1A'));
#endif
    const std::string_view mark = "\xEF\xBB\xBF";
    if (asRead.starts_with(mark)) {
        asRead.erase(0, mark.size());
    }
    const test_support::Trace expected = test_support::standardTrace(asRead);
    // The small read size from the last byte, which a byte-order mark at the
    // start leaves free, so that the mark too is split across reads.
    const std::size_t small = size == 0 ? 1 : data[size - 1] % 8 + 1;
    if (test_support::inputTrace(text, small) != expected ||
        test_support::inputTrace(text, kInputCapacity) != expected) {
        fail("readNumber differs from the standard extraction\n");
    }
    // The dialogue's reading of dates and answers, the common line's reader
    // first, against the standard extraction.
    const test_support::Trace dialogue = test_support::standardDialogueTrace(asRead);
    for (const LineForm form : test_support::lineFormsHere()) {
        for (const std::size_t capacity : {small, kInputCapacity}) {
            if (test_support::dialogueTrace(text, capacity, form) != dialogue) {
                fail("The dialogue's reading differs from the standard extraction\n");
            }
        }
    }
    return 0;
}
