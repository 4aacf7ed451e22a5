// The puzzle document's file services on POSIX: pread/pwrite on descriptors, non-regular files
// refused without blocking, saves through a uniquely named file beside the puzzle that is
// flushed and renamed over it, and the locked-folder test.
//
// Permission bits are honoured also by root, who could otherwise write anything: a file without
// any write bit opens for reading only, and a folder without any is locked.
#pragma once

#include <memory>
#include <string>

#include "base/FileSystem.h"

namespace qm::platform {

class PosixFileSystem : public qm::FileSystem {
public:
    std::unique_ptr<FileHandle> Open(const std::string& path, Access access, int& error) override;
    std::unique_ptr<FileHandle> Create(const std::string& path, int& error) override;
    int Exists(const std::string& path) override;
    std::unique_ptr<FileHandle> CreateTempBeside(const std::string& path, std::string& tempPath, int& error) override;
    int ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) override;
    int Remove(const std::string& path) override;
    bool IsLockedFolderOf(const std::string& path) override;
};

// The one instance the program uses.
PosixFileSystem& Files();

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG instead of ending the
// process with SIGXFSZ, so a save that meets it is reported and the old file kept. Called first
// thing at start-up.
void IgnoreFileSizeSignal();

// Folders, for the program's own puzzle folder and the file dialogs.
bool FolderExists(const std::string& path);
// 0 when the folder was made or already exists as a folder, else the errno.
int CreateFolder(const std::string& path);
// The process's current folder ("" when it cannot be had, e.g. it was removed).
std::string CurrentFolder();

}  // namespace qm::platform
