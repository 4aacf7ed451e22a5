// Saves cut short by SIGKILL: at every step of the document's write (a file layer that ends its
// own process at the k-th step, for every k), and at moments of the real file layer's own (a
// child killed after a delay). After each, the puzzle reads back as the old or the new version,
// never anything else, and nothing left over can be taken for a puzzle.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "robustness/SaveVersions.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using test::Bytes;
using test::ChildResult;
using test::RunInChild;

// Passes every call to the real file layer, and ends the process with SIGKILL at step `killAt`
// (0: never). A step comes before each call that changes a file or folder, midway through each
// write (half of its bytes are down), and after the rename that replaces the puzzle.
class KillingFileSystem : public FileSystem {
public:
    explicit KillingFileSystem(long killAt) : killAt_(killAt) {}
    long steps() const { return steps_; }

    void Step() {
        if (++steps_ == killAt_) ::kill(::getpid(), SIGKILL);
    }

    class Handle : public FileHandle {
    public:
        Handle(KillingFileSystem& fs, std::unique_ptr<FileHandle> inner) : fs_(fs), inner_(std::move(inner)) {}
        IoResult ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
            return inner_->ReadAt(offset, data, size);
        }
        IoResult WriteAt(uint64_t offset, const uint8_t* data, size_t size) override {
            fs_.Step();
            const size_t half = size / 2;
            IoResult first = inner_->WriteAt(offset, data, half);
            if (first.error != 0 || first.count != half) return first;
            fs_.Step();
            IoResult rest = inner_->WriteAt(offset + half, data + half, size - half);
            return {half + rest.count, rest.error};
        }
        int Size(uint64_t& size) override { return inner_->Size(size); }
        int Sync() override {
            fs_.Step();
            return inner_->Sync();
        }
        int Close() override { return inner_->Close(); }
        FileHandle& inner() { return *inner_; }

    private:
        KillingFileSystem& fs_;
        std::unique_ptr<FileHandle> inner_;
    };

    std::unique_ptr<FileHandle> Open(const std::string& path, Access access, int& error) override {
        return Wrap(real_.Open(path, access, error));
    }
    std::unique_ptr<FileHandle> Create(const std::string& path, int& error) override {
        Step();
        return Wrap(real_.Create(path, error));
    }
    int Exists(const std::string& path) override { return real_.Exists(path); }
    std::unique_ptr<FileHandle> CreateTempBeside(const std::string& path, std::string& tempPath, int& error) override {
        Step();
        return Wrap(real_.CreateTempBeside(path, tempPath, error));
    }
    int ReplaceWith(FileHandle& temp, const std::string& tempPath, const std::string& path) override {
        Step();
        const int error = real_.ReplaceWith(static_cast<Handle&>(temp).inner(), tempPath, path);
        Step();
        return error;
    }
    int Remove(const std::string& path) override {
        Step();
        return real_.Remove(path);
    }
    bool IsLockedFolderOf(const std::string& path) override {
        Step();  // the probe file it makes and removes
        return real_.IsLockedFolderOf(path);
    }

private:
    std::unique_ptr<FileHandle> Wrap(std::unique_ptr<FileHandle> h) {
        return h ? std::make_unique<Handle>(*this, std::move(h)) : nullptr;
    }

    platform::PosixFileSystem& real_ = platform::Files();
    long killAt_;
    long steps_ = 0;
};

class SaveKillTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("puzzle.qmz");
    test::Versions versions;

    void SetUp() override {
        versions.oldBytes = test::OldPuzzleFile();
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
        versions.oldContents = test::ReadBack(path);
        const test::SaveOutcome saved = test::SaveNewVersion(platform::Files(), path);
        ASSERT_EQ(saved.messages, std::vector<DocumentMessage>{test::kTooLargeNotice});
        ASSERT_FALSE(saved.stillModified);
        versions.newBytes = test::ReadFileBytes(path);
        versions.newContents = test::ReadBack(path);
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
    }

    // The names beside the puzzle after a kill must not be taken for a puzzle: the only ones
    // allowed are hidden and do not end in .qmz, the save's temporary files and the probe of the
    // locked-folder test. Returns how many temporary files there are.
    size_t ExpectNoLookAlike(const std::string& when) {
        size_t temps = 0;
        for (const std::string& name : test::OtherEntries(dir.Path().string(), "puzzle.qmz")) {
            const bool temp = name.rfind(".puzzle.qmz.", 0) == 0 && name.size() == std::strlen(".puzzle.qmz.XXXXXX");
            const bool probe = name.rfind(".qm-probe-", 0) == 0 && name.find('.', 1) == std::string::npos;
            EXPECT_TRUE(temp || probe) << when << ": " << name;
            temps += temp;
        }
        return temps;
    }
};

TEST_F(SaveKillTest, TheTwoVersionsDifferInSizeAndInWhatTheReaderFinds) {
    EXPECT_NE(versions.oldBytes.size(), versions.newBytes.size());
    EXPECT_EQ(versions.oldContents.list, "HEN\r\nOWL");
    EXPECT_EQ(versions.newContents.list, "FOX\r\nCAT\r\nDOG\r\nYAK");
    ASSERT_TRUE(versions.oldContents.found && versions.newContents.found);
    EXPECT_NE(versions.oldContents.found->size(), versions.newContents.found->size());
    EXPECT_FALSE(versions.oldContents.screenPicture);
    EXPECT_TRUE(versions.newContents.screenPicture);
    ASSERT_TRUE(versions.oldContents.puzzle && versions.newContents.puzzle);
    EXPECT_EQ(versions.newContents.puzzle->hintMode, 2);
    EXPECT_NE(versions.oldContents.puzzle->hintMode, 2);
    // The picture too large to show survives the save: both say so when opened.
    EXPECT_EQ(versions.oldContents.messages, std::vector<DocumentMessage>{test::kTooLargeNotice});
    EXPECT_EQ(versions.newContents.messages, std::vector<DocumentMessage>{test::kTooLargeNotice});
}

TEST_F(SaveKillTest, KilledAtEveryStepOfTheSaveTheFileIsTheOldOrTheNewVersion) {
    // A save that is not killed, to count its steps.
    ChildResult whole = RunInChild([&] {
        KillingFileSystem files(0);
        test::SaveNewVersion(files, path);
        return std::to_string(files.steps());
    });
    ASSERT_TRUE(whole.Exited()) << whole.Describe();
    const long steps = std::stol(whole.report);
    ASSERT_GT(steps, 10);
    ASSERT_EQ(versions.Which(path), "new");

    std::string outcomes;  // one letter a kill: o(ld) or n(ew)
    size_t leftOver = 0;
    for (long k = 1; k <= steps; ++k) {
        const std::string when = "killed at step " + std::to_string(k) + " of " + std::to_string(steps);
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
        ChildResult run = RunInChild([&] {
            KillingFileSystem files(k);
            test::SaveNewVersion(files, path);
            return std::string("not killed");
        });
        EXPECT_TRUE(run.Killed()) << when << ": " << run.Describe();
        const std::string which = versions.Which(path);
        EXPECT_TRUE(which == "old" || which == "new") << when << ": " << which;
        outcomes += which == "old" ? 'o' : which == "new" ? 'n' : '?';
        leftOver += ExpectNoLookAlike(when);
        // The next save over what the kill left works, leaves the new version and removes the
        // temporary file of the killed one.
        const test::SaveOutcome again = test::SaveNewVersion(platform::Files(), path);
        EXPECT_FALSE(again.stillModified) << when;
        EXPECT_EQ(versions.Which(path), "new") << when;
        EXPECT_EQ(ExpectNoLookAlike(when + ", then saved"), 0u);
    }
    // Old until the rename, new from it on: the file changes once, whole.
    ASSERT_EQ(outcomes.size(), size_t(steps));
    const size_t firstNew = outcomes.find('n');
    ASSERT_NE(firstNew, std::string::npos) << outcomes;
    EXPECT_GT(firstNew, 0u) << outcomes;
    EXPECT_EQ(outcomes.find_first_not_of('o'), firstNew) << outcomes;
    EXPECT_EQ(outcomes.find_first_not_of('n', firstNew), std::string::npos) << outcomes;
    std::printf("%ld steps: %s; %zu temporary files left by the kills\n", steps, outcomes.c_str(), leftOver);
    // Kills during the write leave its temporary file, until the next save.
    EXPECT_GT(leftOver, 0u);
}

TEST_F(SaveKillTest, ASaveRemovesOnlyTheTemporaryFilesOfSavesThatNoLongerRun) {
    // A save still running (its file open), one that was killed (a file nobody holds), and names
    // that are not a save's of this puzzle.
    std::string running;
    int error = 0;
    std::unique_ptr<FileHandle> held = platform::Files().CreateTempBeside(path, running, error);
    ASSERT_TRUE(held) << error;
    const std::string runningName = std::filesystem::path(running).filename().string();
    const std::vector<std::string> others = {".puzzle.qmz.1234567", ".puzzle.qmz.ab-cde", ".other.qmz.Ab12Cd",
                                             "puzzle.qmz.Ab12Cd"};
    for (const std::string& name : others) ASSERT_TRUE(test::WriteFileBytes(dir.File(name), {1, 2, 3}));
    ASSERT_TRUE(test::WriteFileBytes(dir.File(".puzzle.qmz.Zz09aB"), versions.oldBytes));

    const test::SaveOutcome saved = test::SaveNewVersion(platform::Files(), path);
    EXPECT_FALSE(saved.stillModified);
    EXPECT_EQ(versions.Which(path), "new");
    std::vector<std::string> kept = others;
    kept.push_back(runningName);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(test::OtherEntries(dir.Path().string(), "puzzle.qmz"), kept);
    held->Close();
    ::unlink(running.c_str());
}

// Sleeps `d` without spinning.
void SleepFor(std::chrono::nanoseconds d) {
    struct timespec t {
        time_t(d.count() / 1000000000), long(d.count() % 1000000000)
    };
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

TEST_F(SaveKillTest, KilledAtMomentsOfTheRealFileLayerTheFileIsTheOldOrTheNewVersion) {
    // A long sound makes the write and its flush take a while; the kills fall across it.
    constexpr size_t kLongSound = size_t(6) << 20;
    auto save = [&] {
        test::SaveNewVersion(platform::Files(), path, kLongSound, [] {
            // Ready: the parent starts its clock now.
            test::WriteWhole(test::ChildReportPipe(), "r");
        });
        return std::string();
    };
    // One whole save, timed from the moment it starts.
    std::chrono::steady_clock::duration took{};
    ChildResult timed = RunInChild(save, [&](pid_t, int readEnd) {
        char ready = 0;
        ASSERT_EQ(::read(readEnd, &ready, 1), 1);
        const auto start = std::chrono::steady_clock::now();
        char end = 0;
        (void)::read(readEnd, &end, 1);  // end of file: the child is gone
        took = std::chrono::steady_clock::now() - start;
    });
    ASSERT_TRUE(timed.Exited()) << timed.Describe();
    const Bytes longNew = test::ReadFileBytes(path);
    ASSERT_GT(longNew.size(), kLongSound);

    constexpr int kKills = 24;
    int olds = 0, news = 0;
    size_t leftOver = 0;
    for (int i = 0; i < kKills; ++i) {
        ASSERT_TRUE(test::WriteFileBytes(path, versions.oldBytes));
        const auto delay = took * i / (kKills - 4);  // the last few after the save has ended
        ChildResult run = RunInChild(save, [&](pid_t child, int readEnd) {
            char ready = 0;
            if (::read(readEnd, &ready, 1) == 1) SleepFor(delay);
            ::kill(child, SIGKILL);
        });
        const std::string when = "killed " +
                                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
                                 " us into the save (" + run.Describe() + ")";
        const Bytes now = test::ReadFileBytes(path);
        const bool isOld = now == versions.oldBytes, isNew = now == longNew;
        EXPECT_TRUE(isOld || isNew) << when << ": " << now.size() << " bytes";
        olds += isOld;
        news += isNew;
        leftOver += ExpectNoLookAlike(when);
    }
    // One save after them all clears what they left.
    test::SaveNewVersion(platform::Files(), path);
    EXPECT_EQ(ExpectNoLookAlike("saved after the kills"), 0u);
    // Which of the two each kill left depends on the machine's timing; both are correct.
    RecordProperty("old", olds);
    RecordProperty("new", news);
    std::printf(
        "save took %lld us; %d kills left the old version, %d the new one; %zu temporary files seen after them\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()), olds, news,
        leftOver);
}

}  // namespace
}  // namespace qm
