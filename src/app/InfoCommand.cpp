#include "app/InfoCommand.h"

#include <cstdio>

#include "shell/DocumentServices.h"
#include "document/InfoReport.h"
#include "platform/Files.h"

namespace qm {

int RunInfoCommand(const char* path) {
    BitmapPictureCodec codec(nullptr);
    InfoResult result = PuzzleInfo(path, platform::Files(), codec);
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
    std::fflush(stdout);
    return result.exitStatus;
}

}  // namespace qm
