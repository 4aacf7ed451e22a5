// What the fuzz harnesses share: boxes and notices that nobody sees, a read-only file system
// holding one input in memory, the platform started once, and a check that stops the run.
//
// Each harness is one LLVMFuzzerTestOneInput over bytes in memory. Built with clang's libFuzzer it
// is a fuzzer; built with ReplayMain.cpp it replays saved inputs in the ordinary test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/FileSystem.h"
#include "base/Notices.h"
#include "document/DocumentUi.h"

namespace qm::fuzz {

// Every box answered with OK and forgotten: the harnesses run millions of inputs.
class QuietDocumentUi final : public DocumentUi {
public:
    void ShowErrorBox(const std::string&, int32_t) override { ++shown; }
    void MessageBox(const std::string&, const std::string&) override { ++shown; }
    int shown = 0;
};

class QuietNotices final : public Notices {
public:
    void Notice(std::string_view, std::string_view) override { ++shown; }
    int shown = 0;
};

// One file, `path`, holding `bytes` (not copied: they must outlive the file system). It opens for
// reading and writing, but nothing can be written, created or removed; its folder is locked.
class InputFileSystem final : public FileSystem {
public:
    InputFileSystem(std::string path, std::span<const uint8_t> bytes) : path_(std::move(path)), bytes_(bytes) {}

    std::unique_ptr<FileHandle> Open(const std::string& path, Access access, int& error) override;
    std::unique_ptr<FileHandle> Create(const std::string& path, int& error) override;
    int Exists(const std::string& path) override;
    std::unique_ptr<FileHandle> CreateTempBeside(const std::string& path, std::string& tempPath, int& error) override;
    int ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) override;
    int Remove(const std::string& path) override;
    bool IsLockedFolderOf(const std::string& path) override;

private:
    std::string path_;
    std::span<const uint8_t> bytes_;
};

// Starts the platform (the Qt application object, offscreen) the first time it is called, with
// Qt's own warnings silenced. Harnesses that make bitmaps or use the clipboard call it from
// LLVMFuzzerInitialize.
void StartPlatform();

// A property that must hold for every input: when it does not, says which and aborts, which the
// fuzzer reports as a crash with the input that caused it.
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace qm::fuzz

#define QM_FUZZ_CHECK(condition)                                            \
    do {                                                                    \
        if (!(condition)) ::qm::fuzz::Fail(#condition, __FILE__, __LINE__); \
    } while (0)
