// The puzzle screen end to end through the message queue and the modal host: creating a puzzle
// from a typed list, cancelling it, opening an existing one, and what reaches the file when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "puzzle/WordListDialog.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/ProgramRun.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "support/WindowPixels.h"

namespace qm {
namespace {

using test::PumpAll;

namespace fs = std::filesystem;
using namespace platform;

constexpr int kCreateNew = 1000;
constexpr int kWordListEdit = 1000;
constexpr uint64_t kNewFileSize = 80 + 2048;                 // the directory and the word list
constexpr uint64_t kClosedFileSize = 80 + 2048 + 200 + 808;  // and both records

ModalAnswer Press(int button) {
    return ModalAnswer(IDOK, [button](Dialog d) { ClickDialogButton(d, button); });
}

ModalAnswer TypeWords(std::string text, int button = IDOK) {
    return ModalAnswer(IDOK, [text, button](Dialog d) {
        SetDialogItemText(d, kWordListEdit, text);
        ClickDialogButton(d, button);
    });
}

class PuzzleScreenTest : public test::ProgramFixture {
protected:
};

TEST_F(PuzzleScreenTest, NewPuzzleFromATypedListIsShownAndWrittenInFull) {
    const std::string file = Puzzles() + "/animals.qmz";
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    ModalHost::QueueAnswer(TypeWords("Cat\nDog\r\nHorse\nguinea pig\n"));
    PuzzleScreen* screen = GoToPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    EXPECT_EQ(screen->state.file.path, file);
    ASSERT_EQ(screen->state.file.wordTable->count, 4);
    EXPECT_EQ(screen->state.file.wordTable->Entry(4).Text(), "GUINEAPIG");
    EXPECT_EQ(screen->state.file.wordTable->placedCount, 4);
    EXPECT_EQ(screen->state.file.grid->rows, 10);  // Arial 18 in the default box
    EXPECT_EQ(screen->state.file.grid->columns, 14);
    // Until the puzzle is closed the file holds the directory and the word list only.
    EXPECT_EQ(fs::file_size(file), kNewFileSize);
    EXPECT_NE(App().menus.Bar(), nullptr);

    PumpAll();
    EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / "puzzle-screen-new.png").string()));

    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    PumpAll();
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    EXPECT_EQ(fs::file_size(file), kClosedFileSize);

    // `quillmaze new` makes the same file of the same list (as the edit box keeps it, in lines
    // ending CR LF) and the same name, which gives the title.
    {
        test::TempDir dir;
        const std::string words = dir.File("words.txt"), made = dir.File("animals.qmz");
        std::ofstream(words, std::ios::binary) << "Cat\r\nDog\r\nHorse\r\nguinea pig\r\n";
        const test::ProgramRun run = test::RunProgram(dir, {"new", words, "-o", made});
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
        EXPECT_TRUE(test::ReadAll(made) == test::ReadAll(file));
    }

    // Opened again later: the same words, a new arrangement of them from the file.
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    screen = GoToPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    EXPECT_EQ(screen->state.file.wordTable->count, 4);
    EXPECT_EQ(screen->state.file.puzzleRecord()->version, 206);
}

TEST_F(PuzzleScreenTest, APasteLongerThanTheListHoldsKeepsOnlyWholeWords) {
    // 180 ten-letter words in 2,160 characters: the list keeps the 170 lines that fit whole in
    // 2,047 and says so; no piece of the 171st becomes a word.
    std::string pasted;
    for (int i = 0; i < 180; ++i) pasted += "ELEPHANT" + std::string{char('A' + i / 26), char('A' + i % 26)} + "\r\n";
    ASSERT_EQ(pasted.size(), 2160u);
    const std::string file = Puzzles() + "/long.qmz";
    std::string shown;
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
        PasteIntoDialogItem(d, kWordListEdit, pasted);
        shown = GetDialogItemText(d, kWordListEdit);
        ClickDialogButton(d, IDOK);
    }));
    PuzzleScreen* screen = GoToPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    EXPECT_EQ(shown, pasted.substr(0, 170 * 12));
    ASSERT_EQ(screen->state.file.wordTable->count, 170);
    for (int i = 1; i <= screen->state.file.wordTable->count; ++i)
        EXPECT_EQ(screen->state.file.wordTable->Entry(i).Text().size(), 10u);
    const auto told = std::find_if(ModalHost::Shown().begin(), ModalHost::Shown().end(), [](const ModalRecord& r) {
        return r.kind == ModalKind::MessageBox && r.caption == "FYI" && r.text == kWordListCutText;
    });
    EXPECT_NE(told, ModalHost::Shown().end());
}

TEST_F(PuzzleScreenTest, CancelledWordListRemovesOnlyAFileItMade) {
    const std::string fresh = Puzzles() + "/fresh.qmz";
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(fresh));
    ModalHost::QueueAnswer(TypeWords("ignored", IDCANCEL));
    GoToPuzzleScreen();
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);

    // A puzzle the user agreed to replace stays as it was when the new list is cancelled.
    fs::create_directories(Puzzles());
    const std::string old = Puzzles() + "/old.qmz";
    std::ofstream(old, std::ios::binary) << std::string(300, 'x');
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(old));
    ModalHost::QueueAnswer(IDOK);  // Replace
    ModalHost::QueueAnswer(TypeWords("ignored", IDCANCEL));
    GoToPuzzleScreen();
    ASSERT_TRUE(fs::exists(old));
    EXPECT_EQ(fs::file_size(old), 300u);
}

TEST_F(PuzzleScreenTest, AReplacedPuzzleKeepsNothingOfTheOldOne) {
    const std::string file = Puzzles() + "/reused.qmz";
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    ModalHost::QueueAnswer(TypeWords("first\nsecond\n"));
    GoToPuzzleScreen();
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    PumpAll();
    ASSERT_EQ(fs::file_size(file), kClosedFileSize);

    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    ModalHost::QueueAnswer(IDOK);  // Replace
    ModalHost::QueueAnswer(TypeWords("third\n"));
    PuzzleScreen* screen = GoToPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->state.file.wordTable->count, 1);
    EXPECT_EQ(screen->state.file.wordTable->Entry(1).Text(), "THIRD");
    EXPECT_EQ(fs::file_size(file), kNewFileSize);
}

TEST_F(PuzzleScreenTest, ANewPuzzleThatCannotBeMadeAsksForNoWords) {
    // Not even root can make a file here.
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile("/proc/quillmaze-test.qmz"));
    GoToPuzzleScreen();
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    for (const ModalRecord& r : ModalHost::Shown()) EXPECT_NE(r.templateId, 101);
}

// After Edit Word List the window shows the grid the new words were hidden in, not the old
// letters: the drags are judged against what the player sees.
TEST_F(PuzzleScreenTest, EditWordListShowsTheRebuiltGrid) {
    PuzzleScreen* screen = OpenExample("Cuisine.qmz");
    ASSERT_NE(screen, nullptr);
    PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::LayoutMode)), 0);
    PumpAll();
    ASSERT_EQ(screen->state.mode, PuzzleMode::LayoutMode);
    const std::vector<uint8_t> before = test::WindowPixels();
    ModalHost::QueueAnswer(TypeWords("ZEBRA\r\nWOMBAT\r\nYAK\r\nOKAPI\r\n"));
    PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::EditWordList)), 0);
    PumpAll();
    ASSERT_EQ(screen->state.file.wordTable->count, 4);
    EXPECT_EQ(screen->state.file.wordTable->Entry(2).Text(), "WOMBAT");
    const std::vector<uint8_t> shown = test::WindowPixels();
    EXPECT_NE(shown, before);
    const Point stale = test::FirstDifference(shown, test::FreshlyPaintedPixels(), ClientRect().right);
    EXPECT_EQ(stale, (Point{-1, -1}));
}

TEST_F(PuzzleScreenTest, CancelledOpenDialogReturnsToTheStartScreen) {
    ModalHost::QueueAnswer(IDCANCEL);
    GoToPuzzleScreen();
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
}

}  // namespace
}  // namespace qm
