#include "app/InfoCommand.h"

#include <cstdio>
#include <cstring>

#include "app/CommandOutput.h"
#include "dib/PackedDib.h"
#include "document/InfoReport.h"
#include "platform/Files.h"

namespace qm {

namespace {

// The report only says which pictures the program would show, so it needs no bitmaps, and no
// display: the command starts no toolkit, and nothing but its own output reaches the terminal.
// A block is accepted exactly when the display's codec would make a bitmap of it.
class CheckingPictureCodec final : public PictureCodec {
public:
    std::vector<uint8_t> ToPackedDib(const Picture&) override { return {}; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        if (!ValidateDib(dib.data(), dib.size())) return nullptr;
        return std::make_unique<Checked>();
    }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return DibPackedSize(header.data(), header.size());
    }

private:
    struct Checked : Picture {};
};

}  // namespace

int RunInfoCommand(const char* path) {
    CheckingPictureCodec codec;
    InfoResult result = PuzzleInfo(path, platform::Files(), codec);
    const bool written = WriteStandardOutput(result.output, "the report");
    std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
    if (result.exitStatus == 1 && result.errors.empty()) {
        // Not opened, or refused by its version: the system's reason when there is one.
        int error = 0;
        if (!platform::Files().Open(path, FileSystem::Access::ReadOnly, error) && error != 0)
            std::fprintf(stderr, "quillmaze: %s: %s\n", path, std::strerror(error));
    }
    if (!written) return 1;
    return result.exitStatus;
}

}  // namespace qm
