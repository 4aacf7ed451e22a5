#include "platform/OutputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/FileSystem.h"
#include "platform/TempBeside.h"

namespace qm::platform {

namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kMaxLinks = 40;  // as the kernel follows them
// The work for a device or standard output is done here, under this name.
constexpr const char kDirectBase[] = "quillmaze-output";

// The path a chain of symbolic links at `path` ends in (`path` itself when it is no link); it
// need not exist. Empty with `error` set when the chain cannot be followed.
std::string FollowLinks(const std::string& path, int& error) {
    std::string at = path;
    for (int step = 0; step < kMaxLinks; ++step) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0 || size_t(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        link.resize(size_t(n));
        at = link[0] == '/' ? link : FolderOf(at) + "/" + link;
    }
    error = ELOOP;
    return {};
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    struct stat st {};
    if (tmp && tmp[0] == '/' && ::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode)) return tmp;
    return "/tmp";
}

// Writes all of `size` bytes to `fd`, waiting while a non-blocking one is full.
int WriteWhole(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p = {fd, POLLOUT, 0};
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return errno;
            continue;
        }
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;  // no progress and no reason: out of room
        data += n;
        size -= size_t(n);
    }
    return 0;
}

}  // namespace

int MoveByLink(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

int MoveOverReservation(const std::string& from, const std::string& to) {
    // The name is ours once created exclusively; the rename then replaces only our empty file.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int error = errno;
    // Only a file system (or kernel) without the refusing rename goes on to the other ways.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return error;
    error = MoveByLink(from, to);
    if (error != EPERM && error != ENOTSUP && error != ENOSYS) return error;
    return MoveOverReservation(from, to);
}

OutputFile::OutputFile(const std::string& target, Replacing replacing, const std::vector<std::string>& inputs)
    : replacing_(replacing) {
    for (const std::string& input : inputs) {
        struct stat st {};
        if (::stat(input.c_str(), &st) == 0) inputs_.push_back({(unsigned long)st.st_dev, (unsigned long)st.st_ino});
    }
    Prepare(target);
    if (!Ready()) RemoveWork();
}

OutputFile::~OutputFile() {
    if (!committed_) RemoveWork();
    if (closeDirect_ && directFd_ >= 0) ::close(directFd_);
}

bool OutputFile::Fail(int error) {
    error_ = error;
    return false;
}

bool OutputFile::IsAnInput(const struct stat& st) const {
    for (const auto& [dev, ino] : inputs_)
        if ((unsigned long)st.st_dev == dev && (unsigned long)st.st_ino == ino) return true;
    return false;
}

bool OutputFile::IsAnInput(int fd) const {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && IsAnInput(st);
}

bool OutputFile::IsAnInput(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && IsAnInput(st);
}

void OutputFile::Prepare(const std::string& target) {
    if (target.empty()) {
        Fail(ENOENT);
        return;
    }
    std::string workName;
    struct stat st {};
    if (target == "-") {
        if (::fcntl(1, F_GETFD) < 0) {
            Fail(errno);
            return;
        }
        mode_ = Mode::Direct;
        directFd_ = 1;
        workName = "stdout";
    } else if (::stat(target.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Opened now, so a refusal comes before the work; a FIFO waits here for its reader.
        int fd;
        do {
            fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            Fail(errno);
            return;
        }
        directFd_ = fd;
        closeDirect_ = true;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode))) {
            Fail(EAGAIN);  // replaced by something else between the look and the open
            return;
        }
        mode_ = Mode::Direct;
        workName = BaseNameOf(target);
    }
    if (mode_ == Mode::Direct) {
        if (IsAnInput(directFd_)) {
            isInput_ = true;
            return;
        }
        final_ = target;
        const int fd = CreateLockedTemp(TemporaryFolder(), kDirectBase, TempKind::Folder, workFolder_, error_);
        if (fd < 0) return;
        lockFd_ = fd;
        workPath_ = workFolder_ + "/" + workName;
        return;
    }

    // A file (or nothing yet) at the end of any links: replaced by a rename beside it.
    int error = 0;
    final_ = FollowLinks(target, error);
    if (final_.empty()) {
        Fail(error);
        return;
    }
    // Also when this run is refused: what dead runs left is of no use to anyone.
    RemoveStaleTemps(FolderOf(final_), BaseNameOf(final_));
    if (::stat(final_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            Fail(EISDIR);
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            refusal_ = "it is neither a file nor a device that can be written";
            Fail(EINVAL);
            return;
        }
        struct stat named {};
        if (::stat(target.c_str(), &named) != 0 || !SameFile(st, named)) {
            // A link of the system's own (/proc) that names no path of the file.
            refusal_ = "it names no file that can be replaced";
            Fail(EINVAL);
            return;
        }
        if (IsAnInput(final_)) {
            isInput_ = true;
            return;
        }
        if (replacing_ == Replacing::Never) {
            Fail(EEXIST);
            return;
        }
        // Root could replace it all the same; the user made it read-only.
        if ((st.st_mode & kAnyWriteBit) == 0) {
            Fail(EACCES);
            return;
        }
    } else if (errno != ENOENT) {
        Fail(errno);
        return;
    }
    const std::string folder = FolderOf(final_), base = BaseNameOf(final_);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) {
        Fail(errno);
        return;
    }
    if (!S_ISDIR(dir.st_mode)) {
        Fail(ENOTDIR);
        return;
    }
    if ((dir.st_mode & kAnyWriteBit) == 0) {
        Fail(EACCES);
        return;
    }
    if (base.empty() || base == "." || base == "..") {
        Fail(EISDIR);
        return;
    }
    if (base.size() > NameMaxOf(folder)) {
        Fail(ENAMETOOLONG);
        return;
    }
    const int fd = CreateLockedTemp(folder, base, TempKind::Folder, workFolder_, error_);
    if (fd < 0) return;
    lockFd_ = fd;
    workPath_ = workFolder_ + "/" + base;
}

bool OutputFile::Commit() {
    if (!Ready() || committed_) return false;
    const bool done = mode_ == Mode::Direct ? CommitDirect() : CommitByRename();
    if (done) {
        committed_ = true;
        RemoveWork();
    }
    return done;
}

bool OutputFile::CommitByRename() {
    const int fd = ::open(workPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    struct stat st {
    }, old{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(EINVAL);
    }
    // A replacement takes the old file's permissions (and owner, where we may set it); a new file
    // gets what a newly created one would.
    mode_t mode = 0666 & ~CurrentUmask();
    if (::stat(final_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed to give the file away: it keeps our owner, which is fine.
        }
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error);
    }
    ::close(fd);
    // The input may have been moved to the target's name while the work was done.
    if (IsAnInput(final_)) {
        isInput_ = true;
        return false;
    }
    if (replacing_ == Replacing::Never) {
        if (const int error = MoveWithoutReplacing(workPath_, final_); error != 0) return Fail(error);
    } else if (::rename(workPath_.c_str(), final_.c_str()) != 0) {
        return Fail(errno);
    }
    // Make the rename itself durable; the data is already safe, so a failure here is not one.
    const int dir = ::open(FolderOf(final_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool OutputFile::CommitDirect() {
    const int fd = ::open(workPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    std::vector<char> piece(64 * 1024);
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        if ((error = WriteWhole(directFd_, piece.data(), size_t(n))) != 0) break;
    }
    ::close(fd);
    if (error != 0) return Fail(error);
    if (closeDirect_) {
        const int device = directFd_;
        directFd_ = -1;
        if (::close(device) != 0) return Fail(errno);
    }
    return true;
}

void OutputFile::RemoveWork() {
    if (lockFd_ < 0) return;
    RemoveTempFolder(lockFd_, workFolder_);
    lockFd_ = -1;
}

std::string OutputFile::Reason() const {
    if (isInput_) return "it is the file being read";
    if (!refusal_.empty()) return refusal_;
    return std::strerror(error_);
}

}  // namespace qm::platform
