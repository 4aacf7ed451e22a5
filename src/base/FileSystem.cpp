/*
 * Finds a path's folder from its last slash, without touching the disk.
 */
#include "base/FileSystem.h"

namespace qm {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace qm
