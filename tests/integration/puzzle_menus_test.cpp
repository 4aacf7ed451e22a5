// The puzzle screen's menus and commands through the queue: the items each state enables,
// checks and relabels, accelerators of grayed items, the menu bar toggle, Upper/Lower Case, the
// sound accelerators, the File menu, and Edit Word List on a writable and on a locked folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QPoint>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "features/LayoutMode.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "print/PrintLayout.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "support/HandScreen.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/SoundRecording.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using namespace platform;
using test::HandScreen;
using test::PumpAll;

// Drives the running program by posting key and command messages, pumping the queue, then
// comparing menus, puzzle state, recorded dialogs and file bytes. One fixture builds a three-word
// puzzle by hand on the started program; the other starts the program on a temporary home folder
// and makes a real puzzle file through scripted dialogs. Answers have to be queued before the
// message that opens their dialog, because the dialog runs inside the pump. The record of shown
// dialogs is shared state, so it is cleared just before the step whose dialogs are counted.
constexpr int kWordListEdit = 1000;
// Equal to kWordListEdit without a clash: each number is looked up in the dialog handed to the
// answer, and the two belong to different dialogs.
constexpr int kCreateNew = 1000;
constexpr const char* kLockedVolume = "This file cannot be updated because it is on a locked volume.";

// Carries the key and the Ctrl modifier in one WM_KEYDOWN parameter, so no separate press of Ctrl
// has to be posted.
uint64_t Accelerator(uint16_t key) { return MakeKeyWParam(key, KEYMOD_CONTROL); }

// Goes through the queue as a menu choice would, and bypasses the accelerator keys. A command that
// opens a dialog has finished with it by the time this returns.
void Command(CommandId id) {
    PostMessage(WM_COMMAND, uint64_t(IdOf(id)), 0);
    PumpAll();
}

// The grid's letters row by row, to tell one arrangement from another.
std::string Letters(const LetterGrid& grid) {
    std::string s;
    // Rows and columns count from 1. Nothing separates the rows, so the strings compare
    // arrangements of one grid size: a 1 by 3 and a 3 by 1 grid could read the same.
    for (int r = 1; r <= grid.rows; ++r)
        for (int c = 1; c <= grid.columns; ++c) s += grid.At(r, c).letter;
    return s;
}

class HandMenuTest : public test::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for here before a screen is built on a program that did not start.
        if (HasFatalFailure()) return;
        hand_ = std::make_unique<HandScreen>();
        hand_->screen->BuildPuzzleMenu();
        hand_->Place("CAT", 1, 1, 0, 1);
        hand_->Place("DOG", 3, 2, 1, 0);
        hand_->Place("HORSE", 6, 3, 0, 1);
        hand_->Finish();
        // Drops whatever was recorded while the program started, so a test counts only its own
        // dialogs.
        ModalHost::ClearShown();
    }
    // Valid only while the hand-built screen is alive; a test that has left the puzzle must not
    // call it.
    PuzzleScreen& screen() { return *hand_->screen; }

    // The `screen` inside is a plain pointer to the object App().currentScreen holds. A test that
    // goes back to the start screen sets it to null, since the object it pointed to has been
    // replaced.
    std::unique_ptr<HandScreen> hand_;
};

// ---- InitMenu ----

struct MenuState {
    const char* name;
    PuzzleMode mode;
    bool lowerCase;
    // This and gridLines are applied and compared only in the Print Layout rows; the other rows
    // leave them false.
    bool printListBox;
    bool gridLines;
};

TEST_F(HandMenuTest, EveryStateSetsItsItemsBothWays) {
    const Application& app = App();
    using enum CommandId;
    // Enabled only in Layout Mode. The copy commands below are the reverse, grayed in Layout Mode
    // and enabled while playing.
    const std::vector<CommandId> editing = {EditWordList, ListDisplay, WordDirections, HintOptions, PuzzleFont,
                                            ListFont,     Case,        PastePicture,   PasteSound,  BackgroundColor};
    const std::vector<CommandId> copies = {CopyPuzzlePict, CopyKeyPict, CopyListPict, CopyFramePict};
    // One screen through the states and back, so each setting is seen made and unmade.
    const std::vector<MenuState> states = {
        {"Playing", PuzzleMode::Playing, false, false, false},
        {"LayoutMode", PuzzleMode::LayoutMode, false, false, false},
        {"PlayingInLowerCase", PuzzleMode::Playing, true, false, false},
        {"LayoutModeInLowerCase", PuzzleMode::LayoutMode, true, false, false},
        {"PrintLayout", PuzzleMode::PrintLayout, true, true, false},
        {"PrintLayoutOtherChecks", PuzzleMode::PrintLayout, false, false, true},
        {"PlayingAgain", PuzzleMode::Playing, false, false, false},
    };
    for (const MenuState& s : states) {
        SCOPED_TRACE(s.name);
        PuzzleState& state = screen().state;
        // The Print Layout's settings are its session's, made as entering makes it.
        if (s.mode != PuzzleMode::PrintLayout)
            state.session.reset();
        else if (!state.session)
            state.session = std::make_unique<PrintLayoutSession>(state.program, false);
        state.mode = s.mode;
        state.play.lowerCase = s.lowerCase;
        // Looked up after the mode and the session are set, as it depends on the state just made;
        // outside the Print Layout there are no such settings to fill in.
        if (PrintLayoutSession* view = ShownPrintLayout(state)) {
            view->puzzle.printListBox = s.printListBox;
            view->puzzle.gridLines = s.gridLines;
        }
        // Called directly instead of posted, so the menus are brought up to date before the next
        // line reads them.
        WindowProc(Message{WM_INITMENU, reinterpret_cast<uint64_t>(GetMenuBar()), 0});

        const bool layoutMode = s.mode == PuzzleMode::LayoutMode, printLayout = s.mode == PuzzleMode::PrintLayout;
        EXPECT_EQ(IsMenuItemGrayed(app.menus.File(), IdOf(PrintLayout)), printLayout);
        // The caption names the case the command would switch to, not the present one: with
        // lowerCase true it offers "Upper &Case".
        const char* caseText = s.lowerCase ? "Upper &Case" : "Lower &Case";
        if (printLayout) {
            EXPECT_EQ(GetMenuItemText(app.menus.PrintLayout(), IdOf(LayoutCase)), caseText);
            EXPECT_EQ(IsMenuItemChecked(app.menus.PrintLayout(), IdOf(PrintListBox)), s.printListBox);
            EXPECT_EQ(IsMenuItemChecked(app.menus.PrintLayout(), IdOf(GridLines)), s.gridLines);
            // The Word Search menu is not looked at in the Print Layout; the checks below are for
            // playing and Layout Mode.
            continue;
        }
        EXPECT_EQ(GetMenuItemText(app.menus.WordSearch(), IdOf(Case)), caseText);
        EXPECT_EQ(IsMenuItemChecked(app.menus.WordSearch(), IdOf(LayoutMode)), layoutMode);
        EXPECT_EQ(IsMenuItemGrayed(app.menus.WordSearch(), IdOf(LayoutMode)), false);
        for (CommandId id : editing)
            EXPECT_EQ(IsMenuItemGrayed(app.menus.WordSearch(), IdOf(id)), !layoutMode) << IdOf(id);
        for (CommandId id : copies)
            EXPECT_EQ(IsMenuItemGrayed(app.menus.WordSearch(), IdOf(id)), layoutMode) << IdOf(id);
    }
}

TEST_F(HandMenuTest, AnAcceleratorOfAGrayedItemDoesNothing) {
    // Ctrl+L, List Font: its dialog is asked only while Layout Mode enables the item.
    for (bool layout : {false, true}) {
        SCOPED_TRACE(layout ? "Layout Mode" : "playing");
        ModalHost::ClearShown();
        // The mode is changed behind the menus' back and no WM_INITMENU is sent here, so the key
        // must be judged by the new mode and not by graying left from the previous pass.
        screen().state.mode = layout ? PuzzleMode::LayoutMode : PuzzleMode::Playing;
        PostMessage(WM_KEYDOWN, Accelerator('L'), 1);
        PumpAll();
        EXPECT_EQ(ModalHost::Shown().size(), layout ? 1u : 0u);
    }
}

// ---- commands ----

TEST_F(HandMenuTest, CtrlSpaceTwiceLeavesThePlayAreaWhereItWas) {
    const Rect area = App().playArea;
    const Menu bar = GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The play area is in client coordinates, so its top plus the top of the client area is its
    // place on the screen. If hiding the bar moves the client area up by 20, the play area's top
    // must grow by 20 to keep this sum.
    const int screenTop = area.top + qt::ClientTop();
    // Where the list stands: its corner inside it, the pixel beyond outside.
    auto listAt = [&](const char* when) {
        const Rect r = ToClient(hand_->record().listBox);
        EXPECT_TRUE(qt::ListBoxTakesMouse(QPoint(r.left + 1, r.top + 1))) << when;
        EXPECT_TRUE(qt::ListBoxTakesMouse(QPoint(r.right - 2, r.bottom - 2))) << when;
        EXPECT_FALSE(qt::ListBoxTakesMouse(QPoint(r.left - 2, r.top - 2))) << when;
    };
    // The first press hides the bar and the second brings it back, so the list is tested for mouse
    // hits in both positions.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        PostMessage(WM_KEYDOWN, Accelerator(VK_SPACE), 1);
        PumpAll();
        EXPECT_EQ(platform::HasMenuBar(), press == 2);
        EXPECT_EQ(App().playArea.top + qt::ClientTop(), screenTop) << "the same place on the screen";
        listAt("after the toggle");
    }
    EXPECT_EQ(App().playArea, area);
    // The same menu handle is put back, not a newly built one.
    EXPECT_EQ(GetMenuBar(), bar);
}

TEST_F(HandMenuTest, ABarHiddenWhenThePuzzleEndsGoesWithIt) {
    const Menu bar = GetMenuBar();
    PostMessage(WM_KEYDOWN, Accelerator(VK_SPACE), 1);
    PumpAll();
    ASSERT_EQ(GetMenuBar(), nullptr);
    ASSERT_EQ(App().menus.Bar(), bar) << "taken off the window, still held";
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    PumpAll();
    // Escape has replaced the puzzle screen, so the fixture's pointer is cleared before anything
    // can use it.
    hand_->screen = nullptr;
    ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    // The old handle is kept only to ask about it; -1 is the count for a menu that no longer
    // exists.
    EXPECT_EQ(MenuItemCount(bar), -1) << "destroyed, not left behind";
    EXPECT_NE(GetMenuBar(), nullptr) << "the start screen's own bar";
}

TEST_F(HandMenuTest, UpperOrLowerCaseArrangesTheWordsAnew) {
    BeginLayoutMode(screen().state);  // where the command is enabled
    // Marked by hand so that the first pass can see the new arrangement clear it.
    hand_->table().Entry(1).found = true;
    std::string before = Letters(hand_->grid());
    for (bool lower : {true, false}) {
        SCOPED_TRACE(lower ? "to lower case" : "back to upper case");
        // Cleared on each pass, so the check below sees the change made by this command and not by
        // the one before.
        ShownLayoutMode(screen().state)->layoutChanged = false;
        Command(CommandId::Case);
        EXPECT_EQ(screen().state.play.lowerCase, lower);
        // The puzzle record holds the case as 0 or 1 beside the play state's bool, and the command
        // must keep the two in step.
        EXPECT_EQ(hand_->record().lowerCase, lower ? 1 : 0);
        EXPECT_TRUE(LayoutChanged(ShownLayoutMode(screen().state)));
        const std::string after = Letters(hand_->grid());
        EXPECT_NE(after, before) << "a new arrangement";
        before = after;
        EXPECT_EQ(hand_->table().placedCount, 3);
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(hand_->table().Entry(i).found);
        EXPECT_EQ(ListBoxText(screen().state.list.listWindow, 0), lower ? "   cat" : "   CAT");
        // The caption is renewed when the menu is initialised, so this has to come before the text
        // is read.
        WindowProc(Message{WM_INITMENU, reinterpret_cast<uint64_t>(GetMenuBar()), 0});
        EXPECT_EQ(GetMenuItemText(App().menus.WordSearch(), IdOf(CommandId::Case)),
                  lower ? "Upper &Case" : "Lower &Case");
    }
}

struct SoundCase {
    const char* name;
    CommandId id;
    bool found;  // which sounds the puzzle has
    bool solved;
    int plays;  // 0: only a stop
    // Which of the two waves is expected; it has no meaning when plays is 0.
    bool playsFound;
};

// The fixture already derives from a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SoundCommandTest : public HandMenuTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundCommandTest, CtrlAAndCtrlBPlayTheirSoundOrOnlyStop) {
    const SoundCase& c = GetParam();
    // Two different tones, so the recorded samples tell which sound was played. The vectors stay
    // here for the comparison after the blocks are handed over.
    const std::vector<uint8_t> found = test::ToneWave(8000, 40, 500.0), solved = test::ToneWave(8000, 40, 700.0);
    if (c.found) screen().state.file.parts.SetFoundSound(std::make_unique<SoundBlock>(found));
    if (c.solved) screen().state.file.parts.SetSolvedSound(std::make_unique<SoundBlock>(solved));
    // Started after the sounds are set and just before the key, so it holds only what the command
    // causes.
    test::SoundRecording recording;
    PostMessage(WM_KEYDOWN, Accelerator(c.id == CommandId::PlayFoundSound ? 'A' : 'B'), 1);
    PumpAll();
    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().kind, test::SoundEvent::Stop) << "what plays stops first";
    std::vector<std::vector<uint8_t>> played;
    for (const test::SoundEvent& e : recording.events)
        if (e.kind == test::SoundEvent::Play) played.push_back(e.pcm);
    // Fatal on a mismatch, because played[0] is read below.
    ASSERT_EQ(int(played.size()), c.plays);
    if (c.plays) {
        const std::vector<uint8_t>& wave = c.playsFound ? found : solved;
        // The recording holds bare samples, so the header of a plain WAV file is skipped: 12 bytes
        // of RIFF, 24 of the format chunk and 8 in front of the data make 44.
        EXPECT_EQ(played[0], std::vector<uint8_t>(wave.begin() + 44, wave.end()));
    }
}

// In the cases without a sound the other one is still present, so playing the wrong sound in its
// place would be caught.
INSTANTIATE_TEST_SUITE_P(Accelerators, SoundCommandTest,
                         ::testing::Values(SoundCase{"FoundSound", CommandId::PlayFoundSound, true, true, 1, true},
                                           SoundCase{"SolvedSound", CommandId::PlaySolvedSound, true, true, 1, false},
                                           SoundCase{"NoFoundSound", CommandId::PlayFoundSound, false, true, 0, false},
                                           SoundCase{"NoSolvedSound", CommandId::PlaySolvedSound, true, false, 0,
                                                     false}),
                         [](const ::testing::TestParamInfo<SoundCase>& p) { return std::string(p.param.name); });

struct RoutedCase {
    CommandId id;
    ModalKind kind;
    int templateId;  // dialogs
};

// Each command reaches the operation that asks its dialog, under the wait cursor, whatever the
// state (the menus gray items, the routing does not).
TEST_F(HandMenuTest, CommandsReachTheirDialogsUnderTheWaitCursor) {
    using enum CommandId;
    const std::vector<RoutedCase> cases = {
        {ListDisplay, ModalKind::Dialog, 110},  {WordDirections, ModalKind::Dialog, 104},
        {HintOptions, ModalKind::Dialog, 118},  {PuzzleFont, ModalKind::CommonDialog, 0},
        {ListFont, ModalKind::CommonDialog, 0}, {PageSetup, ModalKind::Dialog, 14},
        {About, ModalKind::Dialog, 116},        {BackgroundColor, ModalKind::CommonDialog, 0},
    };
    for (const RoutedCase& c : cases) {
        SCOPED_TRACE(IdOf(c.id));
        ModalHost::ClearShown();
        // Stays empty if the answer's script never runs, which then fails the comparison with the
        // wait cursor.
        std::optional<Qt::CursorShape> during;
        ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&during](Dialog d) {
            during = qt::MainWidget()->cursor().shape();
            // The script may be handed no dialog, so there is a button to click only when the
            // handle is set; otherwise the queued IDCANCEL is the answer.
            if (d) ClickDialogButton(d, IDCANCEL);
        }));
        Command(c.id);
        // An unused answer would be taken by the next case, and its script refers to `during`,
        // which ends with this pass.
        ModalHost::ClearAnswers();
        ASSERT_EQ(ModalHost::Shown().size(), 1u);
        EXPECT_EQ(ModalHost::Shown()[0].kind, c.kind);
        if (c.kind == ModalKind::Dialog) {
            EXPECT_EQ(ModalHost::Shown()[0].templateId, c.templateId);
            EXPECT_EQ(during, Qt::WaitCursor) << "the script ran inside the command";
        }
        EXPECT_EQ(qt::MainWidget()->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(HandMenuTest, PrintLayoutOnALockedDiskSaysSoFirst) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "writable");
        ModalHost::ClearShown();
        // Only the flag is set; no folder is locked, so the notice has to follow from the flag.
        screen().state.file.lockedDisk = locked;
        Command(CommandId::PrintLayout);
        std::vector<ModalRecord> boxes = ModalHost::Shown();
        ASSERT_EQ(boxes.size(), locked ? 1u : 0u);
        if (!locked) continue;
        EXPECT_EQ(boxes[0].text, "This puzzle is on a locked disk. You may edit it, but changes will not be saved.");
        EXPECT_EQ(boxes[0].caption, "Quillmaze");
        EXPECT_EQ(boxes[0].flags, MB_ICONINFORMATION);
    }
}

TEST_F(HandMenuTest, CloseInThePrintLayoutStaysOnThePuzzle) {
    screen().state.mode = PuzzleMode::PrintLayout;
    screen().state.play.lowerCase = true;  // the Print Layout's own case
    Command(CommandId::Close);
    // Close first leaves only the Print Layout. This is fatal on failure because the screen is
    // used again below.
    ASSERT_EQ(App().currentScreen.get(), hand_->screen);
    EXPECT_FALSE(screen().state.play.lowerCase) << "the puzzle's case again";

    // From playing, the same command closes the puzzle itself and goes back to the start screen.
    screen().state.mode = PuzzleMode::Playing;
    Command(CommandId::Close);
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    hand_->screen = nullptr;
}

TEST_F(HandMenuTest, ExitClosesThePuzzleAndEndsTheLoop) {
    PostMessage(WM_KEYDOWN, Accelerator('Q'), 1);
    // Pumped one message at a time: handling this key closes the puzzle but leaves the screen
    // object alive, so its state can still be read before the quit message is met.
    EXPECT_TRUE(PumpOnce());
    EXPECT_EQ(screen().state.mode, PuzzleMode::NoPuzzle);
    EXPECT_EQ(screen().state.list.listWindow, nullptr);
    EXPECT_FALSE(PumpOnce()) << "the quit message";
}

// ---- Edit Word List on a puzzle file ----

ModalAnswer Press(int button) {
    // The button is captured by value, since the script runs long after this function has
    // returned.
    return ModalAnswer(IDOK, [button](Dialog d) { ClickDialogButton(d, button); });
}
ModalAnswer TypeWords(std::string text) {
    return ModalAnswer(IDOK, [text](Dialog d) {
        SetDialogItemText(d, kWordListEdit, text);
        ClickDialogButton(d, IDOK);
    });
}
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct EditCase {
    const char* name;
    bool lockFolder;
    bool layoutMode;
    // The two routes differ outside Layout Mode: the key is stopped at the grayed item, while the
    // posted command reaches the operation, which has to refuse by itself.
    bool byAccelerator;              // Ctrl+T rather than the menu command
    std::vector<std::string> words;  // the table afterwards
    bool fileChanged;
    bool toldLocked;
};

class EditWordListTest : public ::testing::TestWithParam<EditCase> {
protected:
    void SetUp() override {
        const char* old = std::getenv("QUILLMAZE_HOME");
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // that follows.
        oldHome_ = old ? old : "";
        ::setenv("QUILLMAZE_HOME", home_.Path().c_str(), 1);
        test::ResetScriptedModals();
        ResetFileDialogs();
        App().openFolderFirstTime = App().saveFolderFirstTime = true;
        RegisterScreens();
        ASSERT_TRUE(StartUp());
        PumpAll();  // the title screen hands over to the start screen
    }
    void TearDown() override {
        // Shut down while QUILLMAZE_HOME still names the temporary folder. The puzzle folder is
        // then made writable again before home_, a member, is destroyed after this function and
        // removes it.
        ShutDown();
        ResetPlatformState();
        ResetFileDialogs();
        ::chmod(Puzzles().c_str(), 0755);
        ::setenv("QUILLMAZE_HOME", oldHome_.c_str(), 1);
    }
    std::string Puzzles() const { return (home_.Path() / "Quillmaze" / "Puzzles").string(); }
    // Presses A on the start screen, so that screen must be showing and the dialog answers already
    // queued. Gives null if the program ends up on another screen; the screen returned belongs to
    // App().
    PuzzleScreen* OpenPuzzleScreen() {
        PostMessage(WM_KEYDOWN, 'A', 1);
        PumpAll();
        return dynamic_cast<PuzzleScreen*>(App().currentScreen.get());
    }

private:
    test::TempDir home_;
    std::string oldHome_;
};

TEST_P(EditWordListTest, TheListIsWrittenAtOnceAndThePuzzleRebuiltFromTheFile) {
    const EditCase& c = GetParam();
    const std::string file = Puzzles() + "/farm.qmz";
    // Answers are used in the order they are queued: the Create New button, the file chooser, then
    // the word list.
    ModalHost::QueueAnswer(Press(kCreateNew));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    ModalHost::QueueAnswer(TypeWords("cat\ndog\n"));
    ASSERT_NE(OpenPuzzleScreen(), nullptr);
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);  // closed, and written whole
    PumpAll();
    // Locked only now, since the file had to be created and closed in a writable folder first. The
    // folder loses its write permission, not the file.
    if (c.lockFolder) {
        ASSERT_EQ(::chmod(Puzzles().c_str(), 0555), 0);
    }
    // The baseline is taken after the closing write, so any later difference comes from Edit Word
    // List.
    const std::vector<uint8_t> stored = ReadAll(file);

    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file));
    PuzzleScreen* screen = OpenPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    EXPECT_EQ(screen->state.file.lockedDisk, c.lockFolder);
    if (c.layoutMode) {
        PostMessage(WM_KEYDOWN, Accelerator('M'), 1);
        PumpAll();
        ASSERT_EQ(screen->state.mode, PuzzleMode::LayoutMode);
    }
    ModalHost::ClearShown();
    // Queued even where no dialog should open: if one did, these words would replace CAT and DOG
    // and the comparison would fail.
    ModalHost::QueueAnswer(TypeWords("horse\nmouse\npig\n"));
    if (c.byAccelerator) {
        PostMessage(WM_KEYDOWN, Accelerator('T'), 1);
        PumpAll();
    } else {
        Command(CommandId::EditWordList);
    }

    std::vector<std::string> words;
    for (int i = 1; i <= screen->state.file.wordTable->count; ++i)
        words.emplace_back(screen->state.file.wordTable->Entry(i).Text());
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(screen->state.file.wordTable->placedCount, int(c.words.size())) << "placed anew";
    EXPECT_EQ(ReadAll(file) != stored, c.fileChanged);
    bool told = false;
    // Both caption and text must match, and other messages may be shown beside it.
    for (const ModalRecord& m : ModalHost::Shown()) told = told || (m.caption == "Sorry" && m.text == kLockedVolume);
    EXPECT_EQ(told, c.toldLocked);
    EXPECT_EQ(screen->state.file.document->wordListBlock(), nullptr) << "the block is released";
}

// With the folder locked, the typed words are refused: the table still reads CAT, DOG, the bytes
// are unchanged and the message is shown. The two cases outside Layout Mode end with the same
// words but no message, because nothing was attempted.
INSTANTIATE_TEST_SUITE_P(
    Folders, EditWordListTest,
    ::testing::Values(EditCase{"Writable", false, true, false, {"HORSE", "MOUSE", "PIG"}, true, false},
                      EditCase{"LockedFolderKeepsTheOldList", true, true, false, {"CAT", "DOG"}, false, true},
                      EditCase{"CtrlTOutsideLayoutModeDoesNothing", false, false, true, {"CAT", "DOG"}, false, false},
                      EditCase{"TheCommandItselfWantsLayoutMode", false, false, false, {"CAT", "DOG"}, false, false},
                      EditCase{"CtrlTInLayoutMode", false, true, true, {"HORSE", "MOUSE", "PIG"}, true, false}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qm
