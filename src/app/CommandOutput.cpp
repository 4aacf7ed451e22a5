/*
 * Sends text to stdout and flushes it at once, so that a failure held back by buffering is noticed
 * before success is returned.
 */
#include "app/CommandOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {

bool WriteStandardOutput(std::string_view text, std::string_view what) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
                         !std::ferror(stdout);
    if (written) return true;
    // A short write can leave errno at zero.
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "quillmaze: %.*s could not be written: %s\n", int(what.size()), what.data(),
                 std::strerror(error));
    return false;
}

}  // namespace qm
