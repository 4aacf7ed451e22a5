// A file system held in memory, with switches that make it fail where a test wants: files that
// open only for reading or not at all, locked folders, a limit on the bytes written, failing
// reads, flushes and renames. Also used where real disks would only add noise (benchmarks).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/FileSystem.h"

namespace qm {

class MemoryFileSystem : public FileSystem {
public:
    struct Node {
        std::vector<uint8_t> bytes;
        uint64_t zerosTo = 0;  // the file reads as zeros from the end of `bytes` up to here
        bool regular = true;
        uint64_t Size() const { return std::max<uint64_t>(bytes.size(), zerosTo); }
    };

    std::unique_ptr<FileHandle> Open(const std::string& path, Access access, int& error) override;
    std::unique_ptr<FileHandle> Create(const std::string& path, int& error) override;
    int Exists(const std::string& path) override;
    std::unique_ptr<FileHandle> CreateTempBeside(const std::string& path, std::string& tempPath, int& error) override;
    int ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) override;
    int Remove(const std::string& path) override;
    bool IsLockedFolderOf(const std::string& path) override;

    // ---- the test's side ----
    void Put(const std::string& path, std::vector<uint8_t> bytes);
    // A file of `size` bytes that holds `bytes` at its start and zeros after them, without
    // keeping the zeros in memory (a sparse file).
    void PutSparse(const std::string& path, std::vector<uint8_t> bytes, uint64_t size);
    // The file's bytes, or empty when there is none (of a sparse file, the bytes it holds).
    std::vector<uint8_t> Bytes(const std::string& path) const;
    bool Has(const std::string& path) const { return files_.count(path) != 0; }
    size_t FileCount() const { return files_.size(); }

    std::set<std::string> readOnlyFiles;  // open for reading only
    std::set<std::string> unopenable;     // exist but cannot be opened at all
    std::set<std::string> nonRegular;     // exist but are not regular files
    std::set<std::string> lockedFolders;
    bool failCreate = false;
    int64_t writeLimit = -1;  // total bytes any write may still put down; -1: no limit
    int readError = 0;        // errno every read returns, 0: reads work
    // A read that starts at one of these offsets fails with EIO, as many times as the count says
    // (a negative count: always).
    std::map<uint64_t, int> readFailuresAt;
    int sizeError = 0;  // errno of every size query
    int syncError = 0;
    int renameError = 0;
    int closeError = 0;
    int64_t bytesWritten = 0;  // over the whole life of the file system
    int64_t bytesRead = 0;

private:
    friend class MemoryFileHandle;
    std::map<std::string, std::shared_ptr<Node>> files_;
    int tempCounter_ = 0;
};

}  // namespace qm
