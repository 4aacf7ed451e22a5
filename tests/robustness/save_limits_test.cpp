// Saves the system refuses part of the way: a file-size limit (setrlimit, with SIGXFSZ ignored as
// the program's start-up leaves it), a full file system (a small tmpfs), a read-only bind mount.
// The puzzle is then the old version or, where the save fit, the new one; a save that failed was
// reported and left the document holding its changes. The mounts need root and a mount namespace
// of the child's own; without them those tests are skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "robustness/SaveVersions.h"
#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using test::Bytes;
using test::ChildResult;
using test::RunInChild;

const std::string kSaveFailed = "The puzzle could not be saved. Its file on the disk was left as it was.";

// One save, judged: which version the file holds, what the user was told, and what else is left
// in its folder. Runs in the child, whose state the parent cannot see.
std::string JudgedSave(const test::Versions& versions, const std::string& path, size_t soundBytes) {
    const test::SaveOutcome saved = test::SaveNewVersion(platform::Files(), path, soundBytes);
    std::string told;
    for (const DocumentMessage& m : saved.messages) told += "[" + m.caption + "] " + m.text + "\n";
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string name = std::filesystem::path(path).filename().string();
    return versions.Which(path) + (saved.stillModified ? " modified" : " clean") + "\n" + told +
           "left: " + std::to_string(test::OtherEntries(folder, name).size());
}

// What JudgedSave reports for a save that worked and for one that failed with `error`.
std::string Saved() { return "new clean\n[Notice] " + test::kTooLargeNotice.text + "\nleft: 0"; }
std::string Refused(int error) {
    return "old modified\n[Notice] " + test::kTooLargeNotice.text + "\n[" + std::to_string(error) + "] " + kSaveFailed +
           "\nleft: 0";
}

class SaveLimitsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("puzzle.qmz");
    test::Versions versions;
    size_t soundBytes = test::kNewSoundBytes;

    // Both versions, with a found sound of `sound` bytes in the new one.
    void MakeVersions(size_t sound) {
        soundBytes = sound;
        versions.oldBytes = test::OldPuzzleFile();
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
        test::SaveNewVersion(platform::Files(), path, soundBytes);
        versions.newBytes = test::ReadFileBytes(path);
        ASSERT_GT(versions.newBytes.size(), versions.oldBytes.size());
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
    }
};

TEST_F(SaveLimitsTest, FileSizeLimitAnywhereInTheWriteKeepsTheOldPuzzleAndIsReported) {
    MakeVersions(test::kNewSoundBytes);
    const uint64_t size = versions.newBytes.size();
    // A limit inside every chunk of the new file, one byte short of it, and just enough.
    std::vector<uint64_t> limits = {1, kChunkDirectorySize};
    const ChunkDirectory layout = DecodeChunkDirectory(versions.newBytes);
    for (const ChunkEntry& e : layout.entries)
        if (e.length > 0) limits.push_back(e.offset + e.length / 2);
    limits.push_back(size - 1);
    limits.push_back(size);
    for (uint64_t limit : limits) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(size));
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
        ChildResult run = RunInChild([&] {
            platform::IgnoreFileSizeSignal();
            const struct rlimit r = {limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return std::string("setrlimit failed");
            return JudgedSave(versions, path, soundBytes);
        });
        ASSERT_TRUE(run.Exited()) << run.Describe();
        EXPECT_EQ(run.report, limit >= size ? Saved() : Refused(EFBIG));
        EXPECT_EQ(versions.Which(path), limit >= size ? "new" : "old");
    }
}

// The program's own binary, from its own start-up: `new` over an existing puzzle with too little
// room for the new one fails with status 1 and leaves the puzzle.
TEST_F(SaveLimitsTest, ProgramRefusedByAFileSizeLimitSaysSoAndKeepsThePuzzle) {
    const Bytes old = test::OldPuzzleFile();
    const std::string words = dir.File("words.txt");
    ASSERT_TRUE(test::WriteFileBytes(words, Bytes{'F', 'O', 'X', '\n', 'C', 'A', 'T', '\n'}));
    struct Case {
        rlim_t limit;
        int status;
    };
    for (const Case c : {Case{1000, 1}, Case{RLIM_INFINITY, 0}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        ASSERT_TRUE(test::WriteFileBytes(path, old));
        const test::ProgramRun run = test::RunProgram(dir, {"new", words, "-o", path, "--force"}, [&] {
            const struct rlimit r = {c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        ASSERT_TRUE(WIFEXITED(run.status)) << (WIFSIGNALED(run.status) ? ::strsignal(WTERMSIG(run.status)) : "");
        EXPECT_EQ(WEXITSTATUS(run.status), c.status) << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find(path + ": the puzzle could not be written"), std::string::npos) << run.err;
            // The failed save is told once; closing does not try it again.
            const size_t first = run.err.find("could not be saved");
            ASSERT_NE(first, std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("could not be saved", first + 1), std::string::npos) << run.err;
            EXPECT_EQ(test::ReadFileBytes(path), old);
        } else {
            EXPECT_NE(test::ReadFileBytes(path), old);
        }
        // The puzzle, the word list and the run's own output: nothing half-made beside them.
        EXPECT_EQ(test::OtherEntries(dir.Path().string(), "puzzle.qmz"),
                  (std::vector<std::string>{"stderr", "stdout", "words.txt"}));
    }
}

// ---- mounts: root, in a mount namespace of the child's own ----

// Moves the calling child into a mount namespace of its own whose mounts do not reach the test's.
// Empty on success, else why not.
std::string PrivateMounts() {
    if (::geteuid() != 0) return "not running as root";
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making / private: ") + std::strerror(errno);
    return {};
}

// Why mount tests cannot run here; empty when they can.
std::string WhyNoMounts(const std::string& folder) {
    ChildResult probe = RunInChild([&] {
        std::string why = PrivateMounts();
        if (why.empty() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            why = std::string("mounting a tmpfs: ") + std::strerror(errno);
        return why;
    });
    if (!probe.Exited()) return "the probe child ended with " + probe.Describe();
    return probe.report;
}

#define SKIP_WITHOUT_MOUNTS(folder)                                                       \
    if (const std::string why = WhyNoMounts(folder); !why.empty()) {                      \
        GTEST_SKIP() << "needs root and a mount namespace of its own (unshare): " << why; \
    }

// Fills the file system of `folder` with a file of its own, then frees `room` bytes of it.
std::string LeaveRoom(const std::string& folder, off_t room) {
    const std::string filler = folder + "/.filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return "filler: " + std::string(std::strerror(errno));
    const std::vector<char> block(size_t(1) << 16, 'x');
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n <= 0) break;
        size += n;
    }
    const int error = errno;
    const bool freed = ::ftruncate(fd, std::max<off_t>(0, size - room)) == 0;
    ::close(fd);
    if (error != ENOSPC) return "filling stopped with " + std::string(std::strerror(error));
    return freed ? "" : "ftruncate failed";
}

TEST_F(SaveLimitsTest, FullFileSystemAtAnyPointOfTheWriteKeepsTheOldPuzzleAndIsReported) {
    const std::string mountPoint = dir.File("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    SKIP_WITHOUT_MOUNTS(mountPoint);
    MakeVersions(40000);  // ten pages and more: the room runs out in different chunks
    const long page = ::sysconf(_SC_PAGESIZE);
    const long pagesNeeded = long((versions.newBytes.size() + size_t(page) - 1) / size_t(page));
    // The puzzle in a folder of its own, the filler beside that folder.
    const std::string folder = mountPoint + "/puzzles", puzzle = folder + "/puzzle.qmz";

    std::string outcomes;  // a letter for each amount of room: o(ld) or n(ew)
    for (long pages = 0; pages <= pagesNeeded + 1; ++pages) {
        SCOPED_TRACE(std::to_string(pages) + " pages free, " + std::to_string(pagesNeeded) + " needed");
        ChildResult run = RunInChild([&] {
            if (std::string why = PrivateMounts(); !why.empty()) return why;
            if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m,nr_inodes=64") != 0)
                return std::string("tmpfs: ") + std::strerror(errno);
            if (::mkdir(folder.c_str(), 0755) != 0 || !test::WriteFileBytes(puzzle, versions.oldBytes))
                return std::string("the old puzzle could not be written");
            if (std::string room = LeaveRoom(mountPoint, off_t(pages * page)); !room.empty()) return room;
            return JudgedSave(versions, puzzle, soundBytes);
        });
        ASSERT_TRUE(run.Exited()) << run.Describe();
        const bool saved = run.report == Saved();
        if (!saved) {
            EXPECT_EQ(run.report, Refused(ENOSPC));
        }
        outcomes += saved ? 'n' : 'o';
    }
    std::printf("pages free 0 to %ld, %ld needed: %s\n", pagesNeeded + 1, pagesNeeded, outcomes.c_str());
    // Too little room fails wherever it runs out, enough saves, and more never fails.
    EXPECT_EQ(outcomes.front(), 'o') << outcomes;
    EXPECT_EQ(outcomes.back(), 'n') << outcomes;
    EXPECT_EQ(outcomes.find('o', outcomes.find('n')), std::string::npos) << outcomes;
}

// Makes `target` a read-only view of `source` (a folder or a file).
std::string ReadOnlyBind(const std::string& source, const std::string& target) {
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("bind mount: ") + std::strerror(errno);
    if (::mount(nullptr, target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("read-only remount: ") + std::strerror(errno);
    return {};
}

TEST_F(SaveLimitsTest, ReadOnlyMountOpensThePuzzleForReadingOnlyAndSavesNothing) {
    SKIP_WITHOUT_MOUNTS(dir.Path().string());
    MakeVersions(test::kNewSoundBytes);
    const std::string readOnly = "[Notice] The puzzle is open for reading only. Changes will not be saved.\n";
    const std::string locked = "[Sorry] This file cannot be updated because it is on a locked volume.\n";
    const std::string tooLarge = "[Notice] " + test::kTooLargeNotice.text + "\n";
    struct Case {
        const char* name;
        bool wholeFolder;  // else the puzzle file alone, in a folder that may be written
        std::string told;
    };
    const std::vector<Case> cases = {
        {"the folder", true, readOnly + tooLarge + locked},
        {"the file alone", false, readOnly + tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.File(std::string("source-") + (c.wholeFolder ? "folder" : "file"));
        const std::string view = c.wholeFolder ? dir.File("view") : source;
        ASSERT_EQ(::mkdir(source.c_str(), 0755), 0);
        if (c.wholeFolder) {
            ASSERT_EQ(::mkdir(view.c_str(), 0755), 0);
        }
        const std::string original = source + "/puzzle.qmz";
        ASSERT_TRUE(test::WriteFileBytes(original, versions.oldBytes));
        ChildResult run = RunInChild([&] {
            if (std::string why = PrivateMounts(); !why.empty()) return why;
            const std::string bound = c.wholeFolder ? ReadOnlyBind(source, view) : ReadOnlyBind(original, original);
            if (!bound.empty()) return bound;
            return JudgedSave(versions, view + "/puzzle.qmz", soundBytes);
        });
        ASSERT_TRUE(run.Exited()) << run.Describe();
        // Told at opening that nothing will be saved; the save then writes nothing at all.
        EXPECT_EQ(run.report, "old clean\n" + c.told + "left: 0");
        EXPECT_EQ(test::ReadFileBytes(original), versions.oldBytes);
        EXPECT_EQ(test::OtherEntries(source, "puzzle.qmz"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace qm
