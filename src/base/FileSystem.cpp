#include "base/FileSystem.h"

namespace qm {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

constexpr size_t kTempExtra = 8;  // the leading dot, the dot before the letters and six letters

std::string TempStem(const std::string& base, size_t nameMax) {
    const size_t room = nameMax > kTempExtra ? nameMax - kTempExtra : 0;
    if (base.size() <= room) return base;
    size_t cut = room;
    // Never inside a character: back to the first byte of the one that would be cut.
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    return base.substr(0, cut);
}

}  // namespace

std::string TempNamePattern(const std::string& base, size_t nameMax) {
    return "." + TempStem(base, nameMax) + ".XXXXXX";
}

bool IsTempNameOf(const std::string& name, const std::string& base, size_t nameMax) {
    const std::string prefix = "." + TempStem(base, nameMax) + ".";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

}  // namespace qm
