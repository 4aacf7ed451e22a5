/*
 * Serves bytes in memory through the file interface and reports failures as errno values, with 0
 * for success. Open hands out an InputFile that views the same bytes as the file system, so the
 * caller's buffer must outlive both. Each handle has its own closed flag, so closing one leaves
 * the others readable.
 */
#include "FuzzSupport.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Window.h"

namespace qm::fuzz {

namespace {

class InputFile final : public FileHandle {
public:
    explicit InputFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    IoResult ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        if (closed_) return {0, EBADF};
        // Reading at or past the end gives zero bytes and no error. Returning here also keeps the
        // subtraction below from wrapping.
        if (offset >= bytes_.size()) return {0, 0};
        // Cuts the read at the end: with 10 bytes held, asking for 4 at offset 8 yields 2.
        const size_t n = size_t(std::min<uint64_t>(size, bytes_.size() - offset));
        if (n) std::memcpy(data, bytes_.data() + offset, n);
        return {n, 0};
    }
    IoResult WriteAt(uint64_t, const uint8_t*, size_t) override { return {0, closed_ ? EBADF : EROFS}; }
    int Size(uint64_t& size) override {
        if (closed_) return EBADF;
        size = bytes_.size();
        return 0;
    }
    int Sync() override { return closed_ ? EBADF : 0; }
    int Close() override {
        closed_ = true;
        return 0;
    }

private:
    std::span<const uint8_t> bytes_;
    bool closed_ = false;
};

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

std::unique_ptr<FileHandle> InputFileSystem::Open(const std::string& path, Access, int& error) {
    if (path != path_) {
        error = ENOENT;
        return nullptr;
    }
    error = 0;
    return std::make_unique<InputFile>(bytes_);
}

std::unique_ptr<FileHandle> InputFileSystem::Create(const std::string&, int& error) {
    error = EROFS;
    return nullptr;
}

int InputFileSystem::Exists(const std::string& path) { return path == path_ ? 0 : ENOENT; }

std::unique_ptr<FileHandle> InputFileSystem::CreateTempBeside(const std::string&, std::string&, int& error) {
    error = EROFS;
    return nullptr;
}

int InputFileSystem::ReplaceWith(FileHandle&, const std::string&, const std::string&) { return EROFS; }

int InputFileSystem::Remove(const std::string&) { return EROFS; }

bool InputFileSystem::IsLockedFolderOf(const std::string&) { return true; }

void StartPlatform() {
    static bool started = false;
    if (started) return;
    started = true;
    // Image decoders warn about every broken file through Qt's log; a fuzzer feeds it nothing else.
    qInstallMessageHandler(DropMessage);
    // Replaces any value already set, and must come before InitPlatform, where Qt picks its
    // display backend.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because Qt's application object keeps referring to argc and argv after this function
    // returns.
    static int argc = 1;
    static char name[] = "quillmaze-fuzz";
    static char* argv[] = {name, nullptr};
    platform::InitPlatform(argc, argv);
    std::atexit(platform::ShutdownPlatform);
}

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace qm::fuzz
