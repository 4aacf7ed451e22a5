// The puzzle document on the real POSIX file layer: saves by rename, permissions, files that are
// not regular, folders nobody can write, and a save that runs into a file-size limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "dib/PackedDib.h"
#include "document/PuzzleDocument.h"
#include "platform/Files.h"
#include "support/LoadPieces.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;

struct NoPictures : PictureCodec {
    Bytes ToPackedDib(const Picture&) override { return {}; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t>) override { return nullptr; }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t>) override { return std::nullopt; }
};

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

size_t EntriesIn(const std::filesystem::path& folder) {
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Makes `folder` writable again when the test ends, so it can be cleaned up by anyone.
struct ModeRestorer {
    std::vector<std::string> folders;
    ~ModeRestorer() {
        for (const std::string& f : folders) ::chmod(f.c_str(), 0755);
    }
};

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
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);                 // the probe is gone
    EXPECT_TRUE(IsLockedVolume(fs, "/proc/puzzle.qmz"));  // even root cannot create files here
    EXPECT_TRUE(IsLockedVolume(fs, dir.File("missing/puzzle.qmz")));

    PuzzleDocument doc(fs, ui, codec);
    doc.Open("/proc/puzzle.qmz");
    ui.messages.clear();
    PuzzleRecord record = NewPuzzleRecord();
    doc.SetPuzzleRecord(&record);
    doc.SetModified(true);
    doc.Write();
    EXPECT_EQ(
        ui.messages,
        (std::vector<DocumentMessage>{{"Sorry", "This file cannot be updated because it is on a locked volume."}}));
    EXPECT_FALSE(doc.modified());
}

// Tests and CI run as root, who may write anything: these hold for root as for anyone.
TEST_F(PosixDocumentTest, FileWithoutAnyWriteBitOpensForReadingOnly) {
    MakePuzzle();
    ui.messages.clear();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const Bytes original = ReadAll(path);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    PuzzleDocument doc(fs, ui, codec);
    doc.Open(path);
    EXPECT_EQ(
        ui.messages,
        (std::vector<DocumentMessage>{{"Notice", "The puzzle is open for reading only. Changes will not be saved."}}));
    EXPECT_TRUE(doc.ReadOnly());
    RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
    ASSERT_TRUE(pzo.record);
    pzo.record->hintMode = 3;
    doc.SetModified(true);
    doc.Close();
    doc.ClearAliases();
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadAll(path), original);

    // For root, one write bit, anyone's, is enough to open it for writing.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0464), 0);
        ui.messages.clear();
        PuzzleDocument writable(fs, ui, codec);
        writable.Open(path);
        EXPECT_FALSE(writable.ReadOnly());
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(PosixDocumentTest, FolderWithoutAnyWriteBitIsLocked) {
    ModeRestorer restore;
    const std::string folder = dir.File("shelf");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    path = folder + "/puzzle.qmz";
    MakePuzzle();
    ui.messages.clear();
    const Bytes original = ReadAll(path);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    restore.folders.push_back(folder);
    EXPECT_TRUE(IsLockedVolume(fs, path));
    EXPECT_TRUE(IsLockedVolume(fs, folder + "/new.qmz"));

    PuzzleDocument doc(fs, ui, codec);
    doc.Open(path);
    PuzzleRecord record = NewPuzzleRecord();
    doc.SetPuzzleRecord(&record);
    doc.SetModified(true);
    doc.Write();
    EXPECT_EQ(
        ui.messages,
        (std::vector<DocumentMessage>{{"Sorry", "This file cannot be updated because it is on a locked volume."}}));
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(EntriesIn(folder), 1u);  // no probe, no new file
    doc.ClearAliases();
}

TEST_F(PosixDocumentTest, LockedFolderIsTheOneASymbolicLinkLeadsTo) {
    ModeRestorer restore;
    const std::string open = dir.File("open"), shut = dir.File("shut");
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(shut.c_str(), 0755), 0);
    // A link in a folder nobody may write, to a puzzle in one that may be written: saved.
    path = open + "/real.qmz";
    MakePuzzle();
    ui.messages.clear();
    const std::string link = shut + "/link.qmz";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    // A link in a writable folder, to a puzzle in one nobody may write: locked.
    const std::string lockedTarget = shut + "/kept.qmz";
    std::filesystem::copy_file(path, lockedTarget);
    const std::string lockedLink = open + "/to-kept.qmz";
    ASSERT_EQ(::symlink(lockedTarget.c_str(), lockedLink.c_str()), 0);
    ASSERT_EQ(::chmod(shut.c_str(), 0555), 0);
    restore.folders.push_back(shut);

    EXPECT_FALSE(IsLockedVolume(fs, link));
    EXPECT_TRUE(IsLockedVolume(fs, lockedLink));

    PuzzleDocument doc(fs, ui, codec);
    doc.Open(link);
    RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
    RecordLoad<PrintLayoutRecord> plo = doc.LoadPLO();
    ASSERT_TRUE(pzo.record && plo.record);
    const SoundBlock sound(777, 0x33);
    doc.SetFoundSound(&sound);
    doc.SetModified(true);
    doc.Write();
    doc.ClearAliases();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));  // the link stays a link
    EXPECT_EQ(ReadAll(path).size(), 3136u + 777);    // and its target was replaced
    EXPECT_EQ(EntriesIn(open), 2u);                  // real.qmz and to-kept.qmz, nothing left over
    EXPECT_EQ(EntriesIn(shut), 2u);
}

// ---- what opening a hostile file may cost ----

// A picture as the display keeps it: four bytes a pixel.
struct DisplayBitmap : Picture {
    std::vector<uint32_t> pixels;
};
struct DisplayCodec : PictureCodec {
    Bytes ToPackedDib(const Picture&) override { return {}; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        const auto layout = ValidateDib(dib.data(), dib.size());
        if (!layout) return nullptr;
        auto bitmap = std::make_unique<DisplayBitmap>();
        bitmap->pixels.assign(size_t(layout->header.width) * size_t(std::abs(layout->header.height)), 0xFF336699u);
        return bitmap;
    }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return DibPackedSize(header.data(), header.size());
    }
};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// How far the peak resident memory of a child that runs `work` rises above what it started
// with, in KiB; -1 when the child did not finish.
long PeakGrowthKiB(const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const long start = std::max(ResidentKiB(), before.ru_maxrss);
        work();
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = std::max(0L, after.ru_maxrss - start);
        const ssize_t written = ::write(fds[1], &growth, sizeof growth);
        ::_exit(written == sizeof growth ? 0 : 1);
    }
    ::close(fds[1]);
    long growth = -1;
    if (::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

// Opens the file at `path` the way the puzzle screen does, holding every piece at once.
void OpenLikeTheScreen(const std::string& path) {
    RecordingDocumentUi boxes;
    DisplayCodec codec;
    PuzzleDocument doc(platform::Files(), boxes, codec);
    PuzzleParts parts(&doc);
    doc.Open(path);
    test::LoadEveryPiece(doc, parts);
    doc.ClearAliases();
}

// A sparse file of `size` bytes with `head` at its start and `dib` at `dibAt`.
void WriteSparse(const std::string& path, const Bytes& head, uint64_t dibAt, const Bytes& dib, uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(::pwrite(fd, dib.data(), dib.size(), off_t(dibAt)), ssize_t(dib.size()));
    ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
    ::close(fd);
}

TEST_F(PosixDocumentTest, HostileFilesOpenWithinWhatTheirAcceptedPiecesNeed) {
    const auto entry = [](Bytes& head, int chunk, uint64_t offset, uint64_t length) {
        WriteU32(head, size_t(8 * chunk), uint32_t(offset));
        WriteU32(head, size_t(8 * chunk + 4), uint32_t(length));
    };
    const auto header = [](int32_t side) {
        const DibHeader h = MakeDibHeader(side, side, 1);
        return SerialiseDib(h, {DibColour{0, 0, 0, 0}, DibColour{255, 255, 255, 0}}, {});
    };
    constexpr uint64_t kDibAt = 1 << 20;

    // 2 GiB, almost all of it holes: a word list and two sounds of a gigabyte or more, and five
    // entries on one 8192 x 8192 picture. Nothing of it is accepted.
    const std::string hostile = dir.File("hostile.qmz");
    Bytes head(80, 0);
    entry(head, 0, 80, 1ull << 30);
    entry(head, 1, 16u << 20, 0x7F000000u);
    entry(head, 2, 16u << 20, 0x7F000000u);
    const Bytes big = header(8192);
    for (int chunk : {3, 5, 6, 7, 8}) entry(head, chunk, kDibAt, big.size() + (8u << 20));
    WriteSparse(hostile, head, kDibAt, big, 2ull << 30);
    const long hostileGrowth = PeakGrowthKiB([&] { OpenLikeTheScreen(hostile); });
    ASSERT_GE(hostileGrowth, 0);
    EXPECT_LT(hostileGrowth, 32 * 1024) << "KiB";

    // Pieces at the limits, each pointed at by several entries: one 64 MiB sound and one picture
    // of 16,777,216 pixels are accepted, once.
    const std::string shared = dir.File("shared.qmz");
    Bytes sharedHead(80, 0);
    const Bytes limit = header(4096);
    const uint64_t soundAt = kDibAt + (4u << 20);
    entry(sharedHead, 1, soundAt, kMaxSoundBytes);
    entry(sharedHead, 2, soundAt, kMaxSoundBytes);
    for (int chunk : {3, 5, 6, 7, 8}) entry(sharedHead, chunk, kDibAt, limit.size() + 4096 / 8 * 4096);
    WriteSparse(shared, sharedHead, kDibAt, limit, soundAt + kMaxSoundBytes);
    const long needKiB = long((4ull * 4096 * 4096 + kMaxSoundBytes) / 1024);
    const long sharedGrowth = PeakGrowthKiB([&] { OpenLikeTheScreen(shared); });
    ASSERT_GE(sharedGrowth, 0);
    EXPECT_LT(sharedGrowth, needKiB + 32 * 1024) << "KiB, of which the accepted pieces need " << needKiB;
}

TEST_F(PosixDocumentTest, SaveCutOffByAFileSizeLimitLeavesTheOldFile) {
    MakePuzzle();
    const Bytes original = ReadAll(path);
    ASSERT_EQ(original.size(), 3136u);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit lets the old file be read but not a longer one be written. The program's own
        // start-up (main) leaves the signal ignored, which the info command's test checks on the
        // real binary; here the save after it.
        platform::IgnoreFileSizeSignal();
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
            boxes.messages ==
            std::vector<DocumentMessage>{
                {std::to_string(EFBIG), "The puzzle could not be saved. Its file on the disk was left as it was."}};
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

namespace qm {
namespace {

// A puzzle whose name is as long as the folder takes saves like any other: the file written
// beside it has a shortened name that fits, and what a killed save of it left is removed.
TEST_F(PosixDocumentTest, PuzzlesWithTheLongestNamesSave) {
    const std::string e = "\xC3\xA9";
    std::string accents;
    for (int i = 0; i < 125; ++i) accents += e;
    for (const std::string& name :
         {std::string(246, 'p') + ".qmz", accents + "x.qmz", std::string(251, 'q') + ".qmz"}) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        path = dir.File(name);
        MakePuzzle();
        ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].caption << ": " << ui.messages[0].text;
        EXPECT_EQ(ReadAll(path).size(), 3136u);
        // Left by a save that was killed: nobody holds it.
        std::string stale = TempNamePattern(name, kDefaultNameMax);
        stale.replace(stale.size() - 6, 6, "k1LLed");
        std::ofstream(dir.File(stale)) << "half a puzzle";

        PuzzleDocument doc(fs, ui, codec);
        doc.Open(path);
        RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
        RecordLoad<PrintLayoutRecord> plo = doc.LoadPLO();
        ASSERT_TRUE(pzo.record && plo.record);
        const SoundBlock sound(100, 0x42);
        doc.SetFoundSound(&sound);
        doc.SetModified(true);
        doc.Write();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_FALSE(doc.modified());
        doc.ClearAliases();
        doc.Close();
        EXPECT_EQ(ReadAll(path).size(), 3136u + 100u);
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);  // the leftover went, and no new one stayed
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace qm
