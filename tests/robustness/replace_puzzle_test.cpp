// Create New Puzzle over an existing puzzle, whose new file then cannot be saved (a file-size
// limit leaves no room for it): the puzzle it was to replace stays whole and the user is told.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "robustness/SaveVersions.h"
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

class ReplacePuzzleTest : public test::ProgramFixture {};

TEST_F(ReplacePuzzleTest, ANewPuzzleThatCannotBeSavedLeavesThePuzzleItWasToReplace) {
    const std::string file = Puzzles() + "/kept.qmz";
    QueueNewPuzzle(file, "first\nsecond\n", false);
    ASSERT_NE(GoToPuzzleScreen(), nullptr);
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    test::PumpAll();
    const std::string old = test::ReadAll(file);
    ASSERT_GT(old.size(), 1000u);

    // As the program's start-up leaves it: a write past the limit fails instead of killing.
    IgnoreFileSizeSignal();
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const struct rlimit small = {1000, unlimited.rlim_max};
    ModalHost::ClearShown();
    QueueNewPuzzle(file, "third\n", true);
    for (int box = 0; box < 4; ++box) ModalHost::QueueAnswer(IDOK);  // error boxes: OK, not Cancel
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    PuzzleScreen* screen = GoToPuzzleScreen();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);

    const std::string now = test::ReadAll(file);
    EXPECT_TRUE(now == old) << "the puzzle is now " << now.size() << " bytes, was " << old.size();
    EXPECT_EQ(test::OtherEntries(Puzzles(), "kept.qmz"), std::vector<std::string>{});
    std::vector<std::string> told;
    for (const ModalRecord& r : ModalHost::Shown())
        if (r.kind == ModalKind::MessageBox) told.push_back("[" + r.caption + "] " + r.text);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], "[" + std::to_string(EFBIG) + "] The puzzle could not be saved. Its file on the disk was left as it was.");
    // What the screen shows is the puzzle the file still holds.
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->documentLoaded);
    ASSERT_TRUE(screen->wordTable);
    EXPECT_EQ(screen->wordTable->count, 2);
}

}  // namespace
}  // namespace qm
