// The puzzle document's file services on POSIX: pread/pwrite on descriptors, non-regular files
// refused without blocking, saves through a uniquely named file beside the puzzle that is
// flushed and renamed over it, and the locked-folder test.
#pragma once

#include <memory>
#include <string>

#include "document/FileSystem.h"

namespace qm::platform {

class PosixFileSystem : public qm::FileSystem {
public:
    std::unique_ptr<FileHandle> Open(const std::string& path, Access access, int& error) override;
    std::unique_ptr<FileHandle> Create(const std::string& path, int& error) override;
    int Exists(const std::string& path) override;
    std::unique_ptr<FileHandle> CreateTempBeside(const std::string& path, std::string& tempPath,
                                                 int& error) override;
    int ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) override;
    int Remove(const std::string& path) override;
    bool IsLockedFolder(const std::string& folder) override;
};

// The one instance the program uses.
PosixFileSystem& Files();

}  // namespace qm::platform
