// The file services the puzzle document needs, as an interface so tests can hand it a file
// system that fails where they want. The POSIX one is platform/Files.h; MemoryFileSystem.h keeps
// files in memory. Errors are errno values (0 is success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qm {

struct IoResult {
    size_t count = 0;  // bytes moved; may be short without an error (end of file, size limit)
    int error = 0;     // errno of the failing call, 0 if none
};

// An open regular file. Reads and writes name their offset; there is no file position.
class FileHandle {
public:
    virtual ~FileHandle() = default;
    virtual IoResult ReadAt(uint64_t offset, uint8_t* data, size_t size) = 0;
    virtual IoResult WriteAt(uint64_t offset, const uint8_t* data, size_t size) = 0;
    virtual int Size(uint64_t& size) = 0;
    virtual int Sync() = 0;
    // Closes the file; the handle does nothing afterwards. Returns the close's error.
    virtual int Close() = 0;
};

class FileSystem {
public:
    enum class Access { ReadWrite, ReadOnly };

    virtual ~FileSystem() = default;
    // Opens an existing regular file. Anything else (a folder, a FIFO, a device) is refused
    // without blocking. Null with `error` set on failure.
    [[nodiscard]] virtual std::unique_ptr<FileHandle> Open(const std::string& path, Access access, int& error) = 0;
    // Creates `path` as an empty regular file for reading and writing (truncating one that
    // appeared meanwhile).
    [[nodiscard]] virtual std::unique_ptr<FileHandle> Create(const std::string& path, int& error) = 0;
    // 0 when something exists at `path`, else the errno of the test (ENOENT: not found).
    virtual int Exists(const std::string& path) = 0;
    // A new, uniquely named, exclusively created file in the folder of `path`, for writing a
    // replacement of `path`. `tempPath` receives its name.
    [[nodiscard]] virtual std::unique_ptr<FileHandle> CreateTempBeside(const std::string& path, std::string& tempPath,
                                                                       int& error) = 0;
    // Gives `temp` the permissions of `path` (when it exists), flushes it to the disk and renames
    // it over `path`. On success `temp` refers to the file now named `path`.
    virtual int ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) = 0;
    virtual int Remove(const std::string& path) = 0;
    // True when a save of `path` cannot be made because of the folder it would be written in:
    // that of the file a symbolic link at `path` points to, else that of `path`. Locked when it is
    // on a read-only mount, has no write permission bit at all, or a probe file cannot be created
    // there.
    virtual bool IsLockedFolderOf(const std::string& path) = 0;
};

// The folder that holds `path` ("." for a bare name, "/" for a file in the root).
std::string FolderOf(const std::string& path);
// The last part of `path` (all of it when it has no "/").
std::string BaseNameOf(const std::string& path);

// The longest file name a folder takes when the system does not tell (Linux's NAME_MAX).
constexpr size_t kDefaultNameMax = 255;
// Files and folders made beside a file named `base` while a new version of it is written are
// called "." stem "." and six letters or digits: hidden, never ending like the file itself. The
// stem is `base`, cut where needed so that the whole name fits `nameMax` bytes, on the first byte
// of a UTF-8 character. Uniqueness comes from the six letters, chosen when the file is created
// exclusively; a cut stem only says whose replacement it may be.
// The pattern for mkstemp and its kind: the stem's name ending in "XXXXXX".
std::string TempNamePattern(const std::string& base, size_t nameMax);
// Whether `name` is one the pattern of `base` makes.
bool IsTempNameOf(const std::string& name, const std::string& base, size_t nameMax);

}  // namespace qm
