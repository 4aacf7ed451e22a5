// The puzzle document on the real POSIX file layer: saves by rename, permissions, files that are
// not regular, folders nobody can write, and a save that runs into a file-size limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "document/PuzzleDocument.h"
#include "platform/Files.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;

struct NoPictures : PictureCodec {
    Bytes ToPackedDib(const Picture&) override { return {}; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t>) override { return nullptr; }
};

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

size_t EntriesIn(const std::filesystem::path& folder) {
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class PosixDocumentTest : public ::testing::Test {
protected:
    test::TempDir dir;
    platform::PosixFileSystem& fs = platform::Files();
    RecordingDocumentUi ui;
    NoPictures codec;
    std::string path = dir.File("puzzle.qmz");

    // A new puzzle with its word list, then its default records written at close.
    void MakePuzzle() {
        PuzzleDocument doc(fs, ui, codec);
        doc.Open(path);
        Bytes block(kWordListBlockSize, 0);
        std::memcpy(block.data(), "HEN\r\nOWL", 8);
        doc.SetWordListBlock(&block);
        doc.SetModified(true);
        doc.Write();
        doc.SetWordListBlock(nullptr);
        doc.Close();

        PuzzleDocument again(fs, ui, codec);
        again.Open(path);
        PuzzleRecord record = NewPuzzleRecord();
        PrintLayoutRecord layout;
        static_cast<PuzzleRecord&>(layout) = NewPuzzleRecord();
        again.SetPuzzleRecord(&record);
        again.SetPrintLayoutRecord(&layout);
        again.SetModified(true);
        again.Close();
    }
};

TEST_F(PosixDocumentTest, SaveReplacesTheFileAndKeepsItsPermissions) {
    MakePuzzle();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(ReadAll(path).size(), 3136u);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    PuzzleDocument doc(fs, ui, codec);
    doc.Open(path);
    RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
    RecordLoad<PrintLayoutRecord> plo = doc.LoadPLO();
    ASSERT_TRUE(pzo.record && plo.record);
    const SoundBlock sound(1000, 0x42);
    doc.SetFoundSound(&sound);
    doc.SetModified(true);
    doc.Write();
    EXPECT_TRUE(ui.messages.empty());

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's name
    EXPECT_EQ(after.st_size, 3136 + 1000);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);  // no temporary or probe file left behind
    // The document reads the file it just wrote.
    std::unique_ptr<SoundBlock> back = doc.LoadSound(FoundSoundChunk);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sound);
    doc.ClearAliases();
    doc.Close();
}

TEST_F(PosixDocumentTest, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
    const std::string fifo = dir.File("pipe.qmz");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& p : {fifo, dir.Path().string(), std::string("/dev/null")}) {
        SCOPED_TRACE(p);
        RecordingDocumentUi boxes;
        PuzzleDocument doc(fs, boxes, codec);
        const auto start = std::chrono::steady_clock::now();
        doc.Open(p);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(doc.OpenFailed());
        ASSERT_FALSE(boxes.messages.empty());
        EXPECT_EQ(boxes.messages[0], (DocumentMessage{"0", "The file could not be opened."}));
    }
}

TEST_F(PosixDocumentTest, FolderNobodyCanWriteIsLocked) {
    EXPECT_FALSE(IsLockedVolume(fs, path));
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);  // the probe is gone
    EXPECT_TRUE(IsLockedVolume(fs, "/proc/puzzle.qmz"));  // even root cannot create files here
    EXPECT_TRUE(IsLockedVolume(fs, dir.File("missing/puzzle.qmz")));

    PuzzleDocument doc(fs, ui, codec);
    doc.Open("/proc/puzzle.qmz");
    ui.messages.clear();
    PuzzleRecord record = NewPuzzleRecord();
    doc.SetPuzzleRecord(&record);
    doc.SetModified(true);
    doc.Write();
    EXPECT_EQ(ui.messages, (std::vector<DocumentMessage>{
                               {"Sorry", "This file cannot be updated because it is on a locked volume."}}));
    EXPECT_FALSE(doc.modified());
}

TEST_F(PosixDocumentTest, SaveCutOffByAFileSizeLimitLeavesTheOldFile) {
    MakePuzzle();
    const Bytes original = ReadAll(path);
    ASSERT_EQ(original.size(), 3136u);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit lets the old file be read but not a longer one be written.
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4000, 4000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecordingDocumentUi boxes;
        PuzzleDocument doc(fs, boxes, codec);
        doc.Open(path);
        RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
        const SoundBlock sound(5000, 0x11);
        doc.SetFoundSound(&sound);
        doc.SetModified(true);
        doc.Write();
        const bool reported =
            boxes.messages == std::vector<DocumentMessage>{
                                  {std::to_string(EFBIG),
                                   "The puzzle could not be saved. Its file on the disk was left as it was."}};
        doc.ClearAliases();
        ::_exit(reported && pzo.record && doc.modified() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    PuzzleDocument doc(fs, ui, codec);
    doc.Open(path);
    EXPECT_EQ(doc.LoadList(), "HEN\r\nOWL");
    EXPECT_TRUE(doc.LoadPZO().record);
    doc.ClearAliases();
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace qm
