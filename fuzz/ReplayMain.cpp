// The main of a harness in the ordinary test build: runs LLVMFuzzerTestOneInput once on every file
// named on the command line, or found (sorted, not recursively) in a folder named there. A folder
// that is missing counts as empty, so a harness without saved findings replays its seeds alone.
// Exit status 0 when every input ran; a finding aborts through the sanitizers or QM_FUZZ_CHECK.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the file's length, so reading one byte past it is caught.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    static uint8_t none = 0;  // libFuzzer never hands over a null pointer, even for no bytes
    LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(named, error)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& entry : std::filesystem::directory_iterator(named))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else if (std::filesystem::exists(named, error)) {
            files.push_back(named);
        }
    }
    size_t replayed = 0;
    for (const auto& file : files) {
        if (!Replay(file)) return 1;
        ++replayed;
    }
    std::printf("replayed %zu inputs\n", replayed);
    // Seeds are made by the build: none at all means the corpus was never written.
    return replayed > 0 ? 0 : 1;
}
