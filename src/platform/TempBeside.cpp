#include "platform/TempBeside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/FileSystem.h"

namespace qm::platform {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

namespace {

// Whether `name` in the folder `dir` is still the file open as `fd`.
bool StillNamed(int dir, const std::string& name, int fd) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(open, named);
}

// Empties a leftover folder of the files in it (nothing deeper is ever made there).
void RemoveFilesIn(int folder) {
    const int listing = ::dup(folder);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        ::unlinkat(folder, name.c_str(), 0);  // a folder inside is refused and kept, with its parent
    }
    ::closedir(dir);
}

// The temporary names of `base` only ever take names that fit the system's limit.
size_t TempNameMaxOf(const std::string& folder) { return std::min(NameMaxOf(folder), kDefaultNameMax); }

}  // namespace

size_t NameMaxOf(const std::string& folder) {
    errno = 0;
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? size_t(max) : kDefaultNameMax;
}

void RemoveTempFolder(int fd, const std::string& path) {
    if (fd < 0) return;
    RemoveFilesIn(fd);
    ::rmdir(path.c_str());
    ::close(fd);
}

void RemoveStaleTemps(const std::string& folder, const std::string& base) {
    const size_t nameMax = TempNameMaxOf(folder);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    const int listing = ::dup(dirFd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) ::close(listing);
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTempNameOf(name, base, nameMax)) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Another user's leftover is theirs to remove.
        const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
        // Locked, and still the file of that name: nobody is writing it, nor has replaced it.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(dirFd, name, fd)) {
            if (S_ISREG(st.st_mode)) {
                ::unlinkat(dirFd, name.c_str(), 0);
            } else if (S_ISDIR(st.st_mode)) {
                RemoveFilesIn(fd);
                ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
            }
        }
        ::close(fd);
    }
    ::closedir(dir);
    ::close(dirFd);
}

int CreateLockedTemp(const std::string& folder, const std::string& base, TempKind kind, std::string& path, int& error) {
    RemoveStaleTemps(folder, base);
    const std::string pattern = folder + "/" + TempNamePattern(base, TempNameMaxOf(folder));
    // Another run's clean-up may take a fresh file in the moment before it is locked; a new name
    // then. That needs a leftover's clean-up to meet a creation, so a few tries are plenty.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = pattern;
        int fd = -1;
        if (kind == TempKind::File) {
            // mkostemp creates the file exclusively (O_EXCL) under a name of its own making.
            fd = ::mkostemp(name.data(), O_CLOEXEC);
        } else if (::mkdtemp(name.data())) {
            fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) continue;  // already taken by a clean-up
            if (fd < 0) {
                error = errno;
                ::rmdir(name.c_str());
                return -1;
            }
        }
        if (fd < 0) {
            error = errno;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(AT_FDCWD, name, fd)) {
            path = name;
            return fd;
        }
        // Taken by a clean-up (held, or already gone): what is left of it is its to remove.
        ::close(fd);
    }
    error = EEXIST;
    return -1;
}

}  // namespace qm::platform
