// Runs a fuzz target over saved inputs, for builds without libFuzzer, so that
// a corpus is an ordinary test: each argument is a file or a folder of files.
// Fails on a path it cannot read and on a corpus with no input at all; the
// target itself aborts on a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool replay(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    if (!file.is_open() || file.bad()) {
        static_cast<void>(std::fprintf(stderr, "cannot read %s\n", path.string().c_str()));
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> paths;
        std::error_code error;
        if (std::filesystem::is_directory(argv[i], error)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
                paths.push_back(entry.path());
            }
        } else {
            paths.emplace_back(argv[i]);
        }
        if (error) {
            static_cast<void>(
                std::fprintf(stderr, "cannot read %s: %s\n", argv[i], error.message().c_str()));
            return 1;
        }
        for (const auto& path : paths) {
            if (!replay(path)) {
                return 1;
            }
            ++count;
        }
    }
    if (count == 0) {
        static_cast<void>(std::fputs("no input to replay\n", stderr));
        return 1;
    }
    // The count is news for a person; the status alone carries the result.
    static_cast<void>(std::printf("%zu inputs replayed\n", count));
    return 0;
}
