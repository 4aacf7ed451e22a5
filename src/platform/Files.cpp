#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "platform/TempBeside.h"

namespace qm::platform {

namespace {

class PosixFileHandle : public qm::FileHandle {
public:
    explicit PosixFileHandle(int fd) : fd_(fd) {}
    ~PosixFileHandle() override { Close(); }
    PosixFileHandle(const PosixFileHandle&) = delete;
    PosixFileHandle& operator=(const PosixFileHandle&) = delete;

    IoResult ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        if (fd_ < 0) return {0, EBADF};
        size_t done = 0;
        while (done < size) {
            if (offset + done > uint64_t(LLONG_MAX)) return {done, EINVAL};
            ssize_t n = ::pread(fd_, data + done, size - done, off_t(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return {done, errno};
            }
            if (n == 0) break;  // end of file
            done += size_t(n);
        }
        return {done, 0};
    }

    // Keeps going after a short count; a write that then fails (a size limit, a full disk)
    // reports its errno, and one that makes no progress returns the short count.
    IoResult WriteAt(uint64_t offset, const uint8_t* data, size_t size) override {
        if (fd_ < 0) return {0, EBADF};
        size_t done = 0;
        while (done < size) {
            if (offset + done > uint64_t(LLONG_MAX)) return {done, EFBIG};
            ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return {done, errno};
            }
            if (n == 0) break;
            done += size_t(n);
        }
        return {done, 0};
    }

    int Size(uint64_t& size) override {
        struct stat st {};
        if (fd_ < 0) return EBADF;
        if (::fstat(fd_, &st) != 0) return errno;
        size = uint64_t(st.st_size);
        return 0;
    }

    int Sync() override {
        if (fd_ < 0) return EBADF;
        return ::fsync(fd_) == 0 ? 0 : errno;
    }

    int Close() override {
        if (fd_ < 0) return EBADF;
        int fd = fd_;
        fd_ = -1;
        // The descriptor is gone after close() whatever it returns; never retry it.
        return ::close(fd) == 0 ? 0 : errno;
    }

    int Descriptor() const { return fd_; }

private:
    int fd_;
};

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Makes sure `fd` is a regular file, and one that may be written when `forWriting`; otherwise
// closes it and gives the error.
std::unique_ptr<FileHandle> RegularOnly(int fd, bool forWriting, int& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return nullptr;
    }
    // Root opens a file nobody may write for writing all the same; the user made it read-only.
    if (forWriting && (st.st_mode & kAnyWriteBit) == 0) {
        error = EACCES;
        ::close(fd);
        return nullptr;
    }
    // O_NONBLOCK was only for the open; it means nothing for a regular file, but clear it.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::make_unique<PosixFileHandle>(fd);
}

// Saves replace the file a symbolic link points to, not the link.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

}  // namespace

std::unique_ptr<FileHandle> PosixFileSystem::Open(const std::string& path, Access access, int& error) {
    int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    return RegularOnly(fd, access == Access::ReadWrite, error);
}

std::unique_ptr<FileHandle> PosixFileSystem::Create(const std::string& path, int& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // Made just now (with the umask's bits), so it is ours to write whatever its mode says.
    return RegularOnly(fd, false, error);
}

int PosixFileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
}

std::unique_ptr<FileHandle> PosixFileSystem::CreateTempBeside(const std::string& path, std::string& tempPath,
                                                              int& error) {
    const std::string target = ResolveTarget(path);
    // Held until the descriptor closes: marks the file as this running save's.
    const int fd = CreateLockedTemp(FolderOf(target), BaseNameOf(target), TempKind::File, tempPath, error);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFileHandle>(fd);
}

int PosixFileSystem::ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) {
    auto* handle = dynamic_cast<PosixFileHandle*>(&temp);
    if (!handle || handle->Descriptor() < 0) return EBADF;
    const int fd = handle->Descriptor();
    const std::string target = ResolveTarget(path);

    // The new file takes the old one's permissions (and owner, where we may set it); a file that
    // vanished meanwhile gets what a newly created one would.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed to give the file away: it keeps our owner, which is fine.
        }
    } else {
        mode = 0666 & ~CurrentUmask();
    }
    if (::fchmod(fd, mode) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    if (::rename(tempPath.c_str(), target.c_str()) != 0) return errno;
    // Make the rename itself durable; the data is already safe, so a failure here is not one.
    int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

bool PosixFileSystem::IsLockedFolderOf(const std::string& path) {
    // The folder a save really writes: a symbolic link's target is replaced, not the link.
    const std::string folder = FolderOf(ResolveTarget(path));
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0) return true;
    if (vfs.f_flag & ST_RDONLY) return true;
    // Root could create the probe in a folder nobody may write; the user locked it all the same.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
    if ((st.st_mode & kAnyWriteBit) == 0) return true;
    // An unnamed file in the folder: nothing is left behind even if the program dies here.
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        ::close(unnamed);
        return false;
    }
    if (errno == EROFS || errno == EACCES || errno == EPERM) return true;
    // A file system or kernel without unnamed files (EOPNOTSUPP, EISDIR), or another refusal:
    // the probe by name decides.
    // A probe with a name nobody else uses, created exclusively and removed at once; a user's
    // file can never be hit.
    static unsigned counter = 0;
    const auto stamp = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string probe = folder + "/.qm-probe-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
                            "-" + std::to_string(stamp % 1000000007u);
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return false;
        }
        if (errno != EEXIST) return true;
    }
    return true;
}

PosixFileSystem& Files() {
    static PosixFileSystem files;
    return files;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int CreateFolder(const std::string& path) {
    if (path.empty()) return ENOENT;
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    const int error = errno;
    return error == EEXIST && FolderExists(path) ? 0 : error;
}

std::string CurrentFolder() {
    std::string buffer(PATH_MAX, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.c_str());
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

}  // namespace qm::platform
