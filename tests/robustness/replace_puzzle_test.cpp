// Create New Puzzle over an existing puzzle, whose new file then cannot be saved (a file-size
// limit leaves no room for it): the puzzle it was to replace stays whole and the user is told.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PuzzleScreen.h"
#include "platform/Files.h"
#include "robustness/SaveVersions.h"
#include "shell/Application.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/ProgramRun.h"

namespace qm {
namespace {

using namespace platform;

constexpr int kCreateNew = 1000;     // the Open dialog's Create New Puzzle button
constexpr int kWordListEdit = 1000;  // the word list dialog's edit box

// Create New Puzzle at `file`, replacing what is there when asked, with `words` typed.
void QueueNewPuzzle(const std::string& file, const std::string& words, bool replacing) {
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [](Dialog d) { ClickDialogButton(d, kCreateNew); }));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    if (replacing) ModalHost::QueueAnswer(IDOK);  // Replace
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [words](Dialog d) {
        SetDialogItemText(d, kWordListEdit, words);
        ClickDialogButton(d, IDOK);
    }));
}

class ReplacePuzzleTest : public test::ProgramFixture {
protected:
    // Create New Puzzle at `file` with the file size limited to `limit` bytes while it runs;
    // returns the messages shown, "[caption] text".
    std::vector<std::string> NewPuzzleUnderLimit(const std::string& file, bool replacing, rlim_t limit) {
        // As the program's start-up leaves it: a write past the limit fails instead of killing.
        IgnoreFileSizeSignal();
        struct rlimit unlimited {};
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        const struct rlimit small = {limit, unlimited.rlim_max};
        ModalHost::ClearShown();
        QueueNewPuzzle(file, "third\n", replacing);
        for (int box = 0; box < 4; ++box) ModalHost::QueueAnswer(IDOK);  // error boxes: OK, not Cancel
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        GoToPuzzleScreen();
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        std::vector<std::string> told;
        for (const ModalRecord& r : ModalHost::Shown())
            if (r.kind == ModalKind::MessageBox) told.push_back("[" + r.caption + "] " + r.text);
        return told;
    }
};

const std::string kNotSaved =
    "[" + std::to_string(EFBIG) + "] The puzzle could not be saved. Its file on the disk was left as it was.";

TEST_F(ReplacePuzzleTest, ANewPuzzleThatCannotBeSavedLeavesThePuzzleItWasToReplace) {
    const std::string file = Puzzles() + "/kept.qmz";
    QueueNewPuzzle(file, "first\nsecond\n", false);
    ASSERT_NE(GoToPuzzleScreen(), nullptr);
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    test::PumpAll();
    const std::string old = test::ReadAll(file);
    ASSERT_GT(old.size(), 1000u);

    const std::vector<std::string> told = NewPuzzleUnderLimit(file, true, 1000);

    const std::string now = test::ReadAll(file);
    EXPECT_TRUE(now == old) << "the puzzle is now " << now.size() << " bytes, was " << old.size();
    EXPECT_EQ(test::OtherEntries(Puzzles(), "kept.qmz"), std::vector<std::string>{});
    // Told once: closing the unsaved puzzle does not try again.
    EXPECT_EQ(told, std::vector<std::string>{kNotSaved});
    // As after a cancelled list: back at the start screen, nothing open.
    EXPECT_EQ(dynamic_cast<PuzzleScreen*>(App().currentScreen.get()), nullptr);
}

TEST_F(ReplacePuzzleTest, ANewPuzzleThatCannotBeSavedLeavesNoFileOfItsOwn) {
    std::filesystem::create_directories(Puzzles());
    const std::string file = Puzzles() + "/fresh.qmz";
    // Room for the empty file made first, none for its chunks.
    const std::vector<std::string> told = NewPuzzleUnderLimit(file, false, 100);
    EXPECT_EQ(told, std::vector<std::string>{kNotSaved});
    EXPECT_FALSE(std::filesystem::exists(file)) << "a puzzle of no words was left behind";
    EXPECT_EQ(test::OtherEntries(Puzzles(), ""), std::vector<std::string>{});
    EXPECT_EQ(dynamic_cast<PuzzleScreen*>(App().currentScreen.get()), nullptr);
}

}  // namespace
}  // namespace qm
