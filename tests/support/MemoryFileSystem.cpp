/*
 * Keeps files as shared nodes in a map from path to node, and hands out handles that read and
 * write those nodes directly. A handle shares ownership of its node, so replacing or removing a
 * path leaves handles opened earlier on the old contents. The failure switches are public fields
 * of the file system, and handles consult them on each operation, so a test can change them while
 * a file is open.
 */
#include "support/MemoryFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qm {

// Holds a plain reference to the file system, which must therefore outlive the handle. An empty
// node_ marks the handle as closed.
class MemoryFileHandle : public FileHandle {
public:
    MemoryFileHandle(MemoryFileSystem& fs, std::shared_ptr<MemoryFileSystem::Node> node, bool writable)
        : fs_(fs), node_(std::move(node)), writable_(writable) {}

    IoResult ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        if (!node_) return {0, EBADF};
        if (fs_.readError != 0) return {0, fs_.readError};
        // Matches only the exact starting offset, not a read that merely spans it. A positive
        // count drops by one per failure, and at 0 the entry stays in the map but reads work
        // again.
        if (auto it = fs_.readFailuresAt.find(offset); it != fs_.readFailuresAt.end() && it->second != 0) {
            if (it->second > 0) --it->second;
            return {0, EIO};
        }
        const auto& b = node_->bytes;
        const uint64_t end = node_->Size();
        if (offset >= end) return {0, 0};
        size_t n = size_t(std::min<uint64_t>(size, end - offset));
        // Splits the read between stored bytes and the zero tail. With 10 stored bytes and zerosTo
        // 100, a read of 20 at offset 8 copies 2 bytes and clears 18.
        size_t held = offset < b.size() ? size_t(std::min<uint64_t>(n, b.size() - offset)) : 0;
        if (held) std::memcpy(data, b.data() + offset, held);
        if (n > held) std::memset(data + held, 0, n - held);
        fs_.bytesRead += int64_t(n);
        return {n, 0};
    }
    IoResult WriteAt(uint64_t offset, const uint8_t* data, size_t size) override {
        if (!node_ || !writable_) return {0, EBADF};
        size_t n = size;
        if (fs_.writeLimit >= 0) {
            if (fs_.writeLimit == 0) return {0, EFBIG};
            // With a limit of 5, a write of 8 puts down 5 bytes and reports 5; the next write
            // fails with EFBIG.
            n = size_t(std::min<int64_t>(int64_t(size), fs_.writeLimit));
            fs_.writeLimit -= int64_t(n);
        }
        auto& b = node_->bytes;
        // Writing past the stored bytes fills the gap with real zeros, even inside a sparse tail.
        if (b.size() < offset + n) b.resize(size_t(offset + n));
        std::memcpy(b.data() + offset, data, n);
        fs_.bytesWritten += int64_t(n);
        return {n, 0};  // a short count, like a write that meets a size limit
    }
    int Size(uint64_t& size) override {
        if (!node_) return EBADF;
        if (fs_.sizeError != 0) return fs_.sizeError;
        size = node_->Size();
        return 0;
    }
    int Sync() override { return node_ ? fs_.syncError : EBADF; }
    int Close() override {
        if (!node_) return EBADF;
        // The node is let go before closeError is returned, so the handle is closed even when a
        // failure is reported.
        node_.reset();
        return fs_.closeError;
    }

    MemoryFileSystem& fs_;
    std::shared_ptr<MemoryFileSystem::Node> node_;
    bool writable_;
};

std::unique_ptr<FileHandle> MemoryFileSystem::Open(const std::string& path, Access access, int& error) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        error = ENOENT;
        return nullptr;
    }
    if (unopenable.count(path) || nonRegular.count(path) || !it->second->regular) {
        error = EACCES;
        return nullptr;
    }
    if (access == Access::ReadWrite && readOnlyFiles.count(path)) {
        error = EACCES;
        return nullptr;
    }
    return std::make_unique<MemoryFileHandle>(*this, it->second, access == Access::ReadWrite);
}

std::unique_ptr<FileHandle> MemoryFileSystem::Create(const std::string& path, int& error) {
    if (failCreate || lockedFolders.count(FolderOf(path))) {
        error = EACCES;
        return nullptr;
    }
    auto node = std::make_shared<Node>();
    // An existing file gets a fresh node rather than being truncated in place.
    files_[path] = node;
    return std::make_unique<MemoryFileHandle>(*this, node, true);
}

int MemoryFileSystem::Exists(const std::string& path) { return files_.count(path) ? 0 : ENOENT; }

std::unique_ptr<FileHandle> MemoryFileSystem::CreateTempBeside(const std::string& path, std::string& tempPath,
                                                               int& error) {
    if (failCreate || lockedFolders.count(FolderOf(path))) {
        error = EACCES;
        return nullptr;
    }
    // The counter never restarts, so a name is not reused after its file is gone; names already
    // taken are skipped.
    do {
        tempPath = path + ".tmp" + std::to_string(++tempCounter_);
    } while (files_.count(tempPath));
    auto node = std::make_shared<Node>();
    files_[tempPath] = node;
    return std::make_unique<MemoryFileHandle>(*this, node, true);
}

int MemoryFileSystem::ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) {
    // The temporary handle must still be open here, since a closed one gives EBADF. Each early
    // return leaves both paths as they were.
    if (int e = temp.Sync(); e != 0) return e;
    if (renameError != 0) return renameError;
    auto it = files_.find(tempPath);
    if (it == files_.end()) return ENOENT;
    // Only the map entry moves: the temporary handle stays usable and now refers to the file at
    // path.
    files_[path] = it->second;
    files_.erase(tempPath);
    return 0;
}

int MemoryFileSystem::Remove(const std::string& path) { return files_.erase(path) ? 0 : ENOENT; }

bool MemoryFileSystem::IsLockedFolderOf(const std::string& path) { return lockedFolders.count(FolderOf(path)) != 0; }

void MemoryFileSystem::Put(const std::string& path, std::vector<uint8_t> bytes) {
    auto node = std::make_shared<Node>();
    node->bytes = std::move(bytes);
    files_[path] = node;
}

void MemoryFileSystem::PutSparse(const std::string& path, std::vector<uint8_t> bytes, uint64_t size) {
    auto node = std::make_shared<Node>();
    node->bytes = std::move(bytes);
    node->zerosTo = size;
    files_[path] = node;
}

std::vector<uint8_t> MemoryFileSystem::Bytes(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? std::vector<uint8_t>() : it->second->bytes;
}

}  // namespace qm
