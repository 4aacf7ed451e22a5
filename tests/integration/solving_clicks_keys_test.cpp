// Solving without a drag, on the real screen offscreen and through the queue: a click that marks
// the start and a second that ends the run, the keys' cell cursor, what cancels a run, the hint
// letters beside the keys, and drags drawing what they always drew.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Screens.h"
#include "app/StartScreen.h"
#include "base/Clock.h"
#include "platform/Clock.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "support/HandScreen.h"
#include "support/ManualClock.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedMouse.h"
#include "support/SoundRecording.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using namespace platform;
using test::HandScreen;
using test::PumpAll;
using test::ScriptedMouse;
using test::Shot;

constexpr ColorRef kBlue = Rgb(0, 0, 160);
constexpr uint32_t kSoundLasts = 300;

std::string OutputPath(const std::string& name) { return (test::OutputFolder() / name).string(); }

struct CellAt {
    int row;
    int column;
};

class ClicksKeysTest : public test::StartedProgram {
public:
    void SetUp() override {
        StartedProgram::SetUp();
        SetClockSource(&clock);
    }

    // COW forwards in row 6, PIG down a diagonal from (2, 2), HEN up column 10 from (8, 10).
    HandScreen& MakeFarm(uint16_t hintMode = 1) {
        PuzzleRecord record = NewPuzzleRecord();
        record.puzzleColour = kBlue;
        record.hintMode = hintMode;
        hand_ = std::make_unique<HandScreen>(record);
        HandScreen& h = *hand_;
        EXPECT_GE(h.grid().rows, 10);
        EXPECT_GE(h.grid().columns, 14);
        h.Place("COW", 6, 4, 0, 1);
        h.Place("PIG", 2, 2, 1, 1);
        h.Place("HEN", 8, 10, -1, 0);
        h.screen->state.file.parts.SetFoundSound(std::make_unique<SoundBlock>(foundWave_));
        h.screen->state.file.parts.SetSolvedSound(std::make_unique<SoundBlock>(test::ToneWave(8000, 50, 880.0)));
        h.Finish();
        return h;
    }

    // A press and a release on the cell, with no move between.
    void Click(CellAt at) {
        ScriptedMouse mouse;
        mouse.Press(hand_->CellCentre(at.row, at.column));
        mouse.Release();
        mouse.Start();
        PumpAll();
        EXPECT_TRUE(mouse.Done());
    }
    void Drag(CellAt from, CellAt to, std::function<void()> during = {}) {
        ScriptedMouse mouse;
        mouse.Press(hand_->CellCentre(from.row, from.column));
        mouse.MoveTo(hand_->CellCentre(to.row, to.column));
        if (during) mouse.Then(during);
        mouse.Release();
        mouse.Start();
        PumpAll();
        EXPECT_TRUE(mouse.Done());
    }
    // The pointer over the cell with no button held, and the loop run until it has nothing left
    // to do, as it would before sleeping.
    void PointTo(CellAt at) {
        const Point p = hand_->CellCentre(at.row, at.column);
        SetCursorPos(p.x, p.y);
        Settle();
    }
    void Settle() {
        PumpAll();
        for (int i = 0; i < 10 && App().currentScreen && App().currentScreen->HasIdleWork(); ++i) PumpOnce();
        ASSERT_FALSE(App().currentScreen && App().currentScreen->HasIdleWork()) << "idle work that never ends";
    }
    static void Down(uint32_t key) {
        PostMessage(WM_KEYDOWN, key, 1);
        PumpAll();
    }
    static void Up(uint32_t key) {
        PostMessage(WM_KEYUP, key, 1 | KEYDATA_PREVIOUS_DOWN | KEYDATA_RELEASED);
        PumpAll();
    }
    static void Tap(uint32_t key) {
        Down(key);
        Up(key);
    }
    static void Taps(std::initializer_list<uint32_t> keys) {
        for (uint32_t k : keys) Tap(k);
    }

    std::vector<int> FoundWords() const {
        std::vector<int> found;
        for (int i = 1; i <= hand_->table().count; ++i)
            if (hand_->table().Entry(i).found) found.push_back(i);
        return found;
    }
    int FoundSoundsPlayed() const {
        const std::vector<uint8_t> pcm(foundWave_.begin() + 44, foundWave_.end());
        int n = 0;
        for (const test::SoundEvent& e : sounds.events) n += e.kind == test::SoundEvent::Play && e.pcm == pcm;
        return n;
    }
    Rect Area() const { return Rect{0, 0, App().playArea.Width(), App().playArea.Height()}; }

    SleepClock clock;
    test::SoundRecording sounds{kSoundLasts};
    std::unique_ptr<HandScreen> hand_;

private:
    std::vector<uint8_t> foundWave_ = test::ToneWave(8000, 50, 660.0);
};

// ---- two clicks ----

struct ClicksCase {
    const char* name;
    CellAt first, second;
    int found;      // 1 COW, 2 PIG, 3 HEN, 0 none
    bool asStored;  // the run is the word's stored placement, as a paint draws it
};

class TwoClicksTest : public ClicksKeysTest, public ::testing::WithParamInterface<ClicksCase> {};

TEST_P(TwoClicksTest, TheSecondClickJudgesTheRunAsADragWould) {
    const ClicksCase& c = GetParam();
    HandScreen& h = MakeFarm();
    const Rect box = h.record().puzzleBox;
    Shot before;
    Click(c.first);
    Shot marked;
    const Rect start = h.grid().At(c.first.row, c.first.column).innerRect;
    EXPECT_EQ(marked.Differences(before, start), start.Width() * start.Height()) << "the start is marked";
    EXPECT_EQ(marked.Differences(before, box), start.Width() * start.Height()) << "and nothing else";
    EXPECT_TRUE(FoundWords().empty());

    Click(c.second);
    Shot after;
    EXPECT_EQ(FoundWords(), c.found ? std::vector<int>{c.found} : std::vector<int>{});
    EXPECT_EQ(FoundSoundsPlayed(), c.found ? 1 : 0);
    if (!c.found) {
        EXPECT_EQ(after.Differences(before, Area()), 0) << "nothing found: every pixel as it was";
        return;
    }
    EXPECT_GT(after.Differences(before, box), 40) << "the lasting outline";
    EXPECT_TRUE(SaveWindowSurfacePng(OutputPath(std::string("clicks-") + c.name + ".png")));
    if (c.asStored) {
        HandScreen::Paint();
        Shot painted;
        EXPECT_EQ(after.Differences(painted, Area()), 0) << "no mark left behind";
    }
    Click(c.second);  // a new first click, not the end of the old run
    EXPECT_EQ(FoundSoundsPlayed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Farm, TwoClicksTest,
                         ::testing::Values(ClicksCase{"Forward", {6, 4}, {6, 6}, 1, true},
                                           ClicksCase{"Backward", {6, 6}, {6, 4}, 1, false},
                                           ClicksCase{"DiagonalForward", {2, 2}, {4, 4}, 2, true},
                                           ClicksCase{"UpBackward", {6, 10}, {8, 10}, 3, false},
                                           ClicksCase{"ARunThatSpellsNothing", {6, 4}, {8, 4}, 0, false}),
                         [](const ::testing::TestParamInfo<ClicksCase>& p) { return std::string(p.param.name); });

TEST_F(ClicksKeysTest, BetweenTheClicksTheOutlineFollowsThePointerAsInADrag) {
    HandScreen& h = MakeFarm();
    const Rect start = h.grid().At(6, 4).innerRect;
    Shot before;
    std::unique_ptr<Shot> midDrag;
    Drag({6, 4}, {8, 4}, [&] { midDrag = std::make_unique<Shot>(); });
    ASSERT_TRUE(midDrag);
    Shot afterDrag;
    ASSERT_EQ(afterDrag.Differences(before, Area()), 0);

    Click({6, 4});
    EXPECT_FALSE(h.screen->HasIdleWork()) << "a still pointer: the loop sleeps";
    const Point p = h.CellCentre(8, 4);
    SetCursorPos(p.x, p.y);
    EXPECT_TRUE(h.screen->HasIdleWork()) << "a move wakes the outline";
    Settle();
    Shot waiting;
    EXPECT_TRUE(SaveWindowSurfacePng(OutputPath("clicks-waiting.png")));
    EXPECT_EQ(waiting.Differences(*midDrag, Area()), start.Width() * start.Height())
        << "the drag's own outline, and the start's mark besides";
    EXPECT_EQ(waiting.Differences(*midDrag, start), start.Width() * start.Height());

    PointTo({6, 5});
    PointTo({8, 4});
    Shot back;
    EXPECT_EQ(back.Differences(waiting, Area()), 0) << "moved away and back: drawn away exactly";
}

// The ways a started run is given up: each leaves the screen as it was before the first click.
struct CancelCase {
    const char* name;
    std::function<void(ClicksKeysTest&)> cancel;
};

class CancelTest : public ClicksKeysTest, public ::testing::WithParamInterface<CancelCase> {};

void CtrlKey(char key) {
    PostMessage(WM_KEYDOWN, MakeKeyWParam(uint16_t(key), KEYMOD_CONTROL), 1);
    PumpAll();
}

TEST_P(CancelTest, LeavesEveryPixelAsItWas) {
    HandScreen& h = MakeFarm();
    Shot before;
    Click({6, 4});
    PointTo({6, 6});
    Shot waiting;
    ASSERT_GT(waiting.Differences(before, Area()), 40);
    GetParam().cancel(*this);
    Settle();
    ASSERT_EQ(App().currentScreen.get(), h.screen) << "still the puzzle screen";
    Shot after;
    EXPECT_EQ(after.Differences(before, Area()), 0);
    EXPECT_TRUE(FoundWords().empty());

    Click({6, 6});  // no second click of the old run now: a first click of a new one
    EXPECT_TRUE(FoundWords().empty());
    EXPECT_EQ(FoundSoundsPlayed(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CancelTest,
    ::testing::Values(CancelCase{"TheStartAgain",
                                 [](ClicksKeysTest& test) {
                                     test.Click({6, 4});
                                 }},
                      CancelCase{"Escape", [](ClicksKeysTest&) { ClicksKeysTest::Tap(VK_ESCAPE); }},
                      CancelCase{"AMenuCommand", [](ClicksKeysTest&) { CtrlKey('B'); }},  // the solved sound
                      CancelCase{"LayoutModeAndBack",
                                 [](ClicksKeysTest&) {
                                     CtrlKey('M');
                                     CtrlKey('M');
                                 }}),
    [](const ::testing::TestParamInfo<CancelCase>& p) { return std::string(p.param.name); });

// ---- the keys ----

struct KeysCase {
    const char* name;
    std::vector<uint32_t> keys;
    int found;
    bool asStored;
};

class KeysTest : public ClicksKeysTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeysTest, TheCursorMarksAStartAndEndsTheRun) {
    const KeysCase& c = GetParam();
    HandScreen& h = MakeFarm();
    for (uint32_t key : c.keys) Tap(key);
    EXPECT_EQ(FoundWords(), std::vector<int>{c.found});
    EXPECT_EQ(FoundSoundsPlayed(), 1);
    EXPECT_EQ(ListBoxText(h.screen->state.list.listWindow, c.found - 1).substr(0, 3), " * ");
    EXPECT_TRUE(SaveWindowSurfacePng(OutputPath(std::string("keys-") + c.name + ".png")));
    if (c.asStored) {
        Shot judged;
        HandScreen::Paint();
        Shot painted;
        EXPECT_EQ(judged.Differences(painted, Area()), 0) << "the outline where a paint draws it, the cursor kept";
    }
}

// The first key shows the cursor on (1, 1); Space and Return act when they are let go.
INSTANTIATE_TEST_SUITE_P(
    Farm, KeysTest,
    ::testing::Values(
        // To (2, 2), marked; down and right by turns, the run snapped to the diagonal; judged.
        KeysCase{"ADiagonal",
                 {VK_DOWN, VK_DOWN, VK_RIGHT, VK_SPACE, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_RETURN},
                 2,
                 true},
        // To (6, 6) by the row's end and back, marked, two to the left: COW read backwards.
        KeysCase{"ARowBackwards",
                 {VK_RIGHT, VK_NEXT, VK_UP, VK_UP, VK_UP, VK_UP, VK_END, VK_HOME, VK_RIGHT, VK_RIGHT, VK_RIGHT,
                  VK_RIGHT, VK_RIGHT, VK_RETURN, VK_LEFT, VK_LEFT, VK_SPACE},
                 1,
                 false},
        // Up column 10 from (8, 10), the cursor taken past the run's end and back.
        KeysCase{"UpAColumn",
                 {VK_UP,    VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_RIGHT,
                  VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_SPACE,
                  VK_PRIOR, VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_DOWN,  VK_SPACE},
                 3,
                 true}),
    [](const ::testing::TestParamInfo<KeysCase>& p) { return std::string(p.param.name); });

TEST_F(ClicksKeysTest, ReleasesOfKeysPressedBeforeTheScreenDoNothing) {
    MakeFarm();
    Shot before;
    // Space and Return let go on the puzzle screen after they were pressed on the start screen.
    Up(VK_SPACE);
    Up(VK_RETURN);
    Shot after;
    EXPECT_EQ(after.Differences(before, Area()), 0) << "no cursor shown";
    Taps({VK_RIGHT, VK_SPACE});
    Up(VK_SPACE);  // a second release of the one press
    Taps({VK_RIGHT, VK_RIGHT});
    Shot running;
    EXPECT_GT(running.Differences(before, hand_->grid().At(1, 1).innerRect), 0) << "the run still started at (1, 1)";
}

TEST_F(ClicksKeysTest, EscapeCancelsTheKeysRunAndASecondEscapeLeaves) {
    HandScreen& h = MakeFarm();
    Shot before;
    Taps({VK_RIGHT, VK_SPACE, VK_RIGHT, VK_RIGHT});
    Shot running;
    EXPECT_GT(running.Differences(before, Area()), 40);
    Tap(VK_ESCAPE);
    ASSERT_EQ(App().currentScreen.get(), h.screen) << "the first Escape only cancels";
    Shot cancelled;
    const Rect cursor = h.grid().At(1, 3).cellRect;
    EXPECT_GT(cancelled.Differences(before, cursor), 0) << "the cursor stays";
    CtrlKey('B');  // a command takes the cursor away too
    Shot cleared;
    EXPECT_EQ(cleared.Differences(before, Area()), 0) << "every pixel as it was";
    EXPECT_TRUE(FoundWords().empty());

    Tap(VK_ESCAPE);
    EXPECT_NE(App().currentScreen.get(), static_cast<Screen*>(h.screen));
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    hand_->screen = nullptr;
}

// An arrow, Space or Return held takes no hint slot: under One Hint a letter shows beside it,
// whichever went down first, and goes when its own key is let go.
class HintBesideKeyTest : public ClicksKeysTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(HintBesideKeyTest, TheLetterShowsAndGoes) {
    const uint32_t key = GetParam();
    HandScreen& h = MakeFarm(1);
    const Rect c = h.grid().At(6, 4).cellRect;  // the only C
    Shot plain;
    auto hinted = [&] {
        Shot now;
        return now.Differences(plain, c) > 0;
    };
    auto marks = [&] {
        return std::string(h.screen->state.play.hintMarks.begin(), h.screen->state.play.hintMarks.end());
    };

    Down(key);
    PostMessage(WM_KEYDOWN, key, 1 | KEYDATA_PREVIOUS_DOWN);  // held: the key repeats
    PumpAll();
    Down('C');
    EXPECT_EQ(marks(), "C*");
    EXPECT_TRUE(hinted());
    Up(key);
    EXPECT_EQ(marks(), "C*");
    EXPECT_TRUE(hinted());
    Up('C');
    EXPECT_EQ(marks(), "**");
    EXPECT_FALSE(hinted());

    Down('C');
    Down(key);
    EXPECT_TRUE(hinted());
    Up(key);
    EXPECT_EQ(marks(), "C*");
    Up('C');
    EXPECT_EQ(marks(), "**");
    EXPECT_FALSE(hinted());

    // The hints drew round what the keys show, which is still there to be drawn away.
    Shot now;
    HandScreen::Paint();
    Shot painted;
    EXPECT_EQ(now.Differences(painted, Area()), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, HintBesideKeyTest,
                         ::testing::Values(uint32_t(VK_RIGHT), uint32_t(VK_DOWN), uint32_t(VK_HOME), uint32_t(VK_NEXT),
                                           uint32_t(VK_SPACE), uint32_t(VK_RETURN)));

TEST_F(ClicksKeysTest, AHintOverTheCursorAndTheStartLeavesThemToBeDrawnAway) {
    MakeFarm(3);  // sticky: a letter shown stays until the next paint
    for (char letter : {'C', 'O', 'W'}) Tap(letter);
    Shot hinted;
    // The cursor to (6, 4), C, marked; the run to (6, 6) over O and W; the letters shown again.
    Taps({VK_DOWN, VK_NEXT, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_SPACE, VK_RIGHT, VK_RIGHT});
    for (char letter : {'C', 'O', 'W'}) Tap(letter);
    Tap(VK_ESCAPE);
    CtrlKey('B');  // what the keys show taken away
    Shot after;
    EXPECT_EQ(after.Differences(hinted, Area()), 0);
    EXPECT_TRUE(FoundWords().empty());
}

// ---- the last word ----

struct LastWordCase {
    const char* name;
    std::function<void(ClicksKeysTest&)> select;  // HEN in row 2 from (2, 2)
};

class LastWordTest : public ClicksKeysTest, public ::testing::WithParamInterface<LastWordCase> {};

TEST_P(LastWordTest, EndsInTheCelebrationUntilTheNextKey) {
    PuzzleRecord record = NewPuzzleRecord();
    record.puzzleColour = kBlue;
    hand_ = std::make_unique<HandScreen>(record);
    HandScreen& h = *hand_;
    h.Place("HEN", 2, 2, 0, 1);
    h.screen->state.file.parts.SetFoundSound(std::make_unique<SoundBlock>(test::ToneWave(8000, 50, 660.0)));
    h.screen->state.file.parts.SetSolvedSound(std::make_unique<SoundBlock>(test::ToneWave(8000, 50, 880.0)));
    h.Finish();
    clock.sleeps.clear();
    clock.onSleep = [](size_t i) {
        if (i == 5) PostMessage(WM_KEYDOWN, 'K', 1);  // at the second blink
    };
    GetParam().select(*this);
    hand_->screen = nullptr;  // the switch destroyed it
    clock.onSleep = nullptr;
    // The found and solved sounds, the word's two flashes, blinks until the key: the release of
    // the key or button that ended the run does not end them.
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{kSoundLasts, kSoundLasts, 100, 100, 200, 200}));
    PumpAll();
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LastWordTest,
    ::testing::Values(
        LastWordCase{"TwoClicks",
                     [](ClicksKeysTest& test) {
                         test.Click({2, 2});
                         test.Click({2, 4});
                     }},
        LastWordCase{"Keys",
                     [](ClicksKeysTest&) {
                         ClicksKeysTest::Taps({VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN, VK_RIGHT, VK_RIGHT, VK_RETURN});
                     }}),
    [](const ::testing::TestParamInfo<LastWordCase>& p) { return std::string(p.param.name); });

// ---- drags as they were ----

// Whatever the clicks or the keys showed before, a drag draws exactly the inverted capsule a drag
// always drew, and on release takes it away or leaves the word's outline.
struct BeforeDragCase {
    const char* name;
    std::function<void(ClicksKeysTest&)> before;
};

class DragAsItWasTest : public ClicksKeysTest, public ::testing::WithParamInterface<BeforeDragCase> {};

TEST_P(DragAsItWasTest, PixelForPixel) {
    HandScreen& h = MakeFarm();
    Shot clean;
    // The references, drawn by hand on the window and taken away again.
    auto drawn = [&](std::initializer_list<int> rops, CellAt from, CellAt to) {
        {
            WindowDcScope window;
            for (int rop : rops)
                DrawWordOutline(h.screen->state.file, window.Get(), from.row, from.column, to.row, to.column, rop);
        }
        auto shot = std::make_unique<Shot>();
        HandScreen::Paint();
        return shot;
    };
    const std::unique_ptr<Shot> inverted = drawn({R2_NOT}, {6, 4}, {8, 4});
    const std::unique_ptr<Shot> found = drawn({R2_NOT, R2_COPYPEN}, {6, 4}, {6, 6});
    ASSERT_GT(inverted->Differences(clean, Area()), 40);

    GetParam().before(*this);
    std::unique_ptr<Shot> midDrag;
    Drag({6, 4}, {8, 4}, [&] { midDrag = std::make_unique<Shot>(); });
    ASSERT_TRUE(midDrag);
    EXPECT_EQ(midDrag->Differences(*inverted, Area()), 0);
    Shot released;
    EXPECT_EQ(released.Differences(clean, Area()), 0);

    Drag({6, 4}, {6, 6});
    EXPECT_EQ(FoundWords(), std::vector<int>{1});
    Shot afterFound;
    EXPECT_EQ(afterFound.Differences(*found, h.record().puzzleBox), 0);
}

INSTANTIATE_TEST_SUITE_P(After, DragAsItWasTest,
                         ::testing::Values(BeforeDragCase{"Nothing", [](ClicksKeysTest&) {}},
                                           BeforeDragCase{"TheKeysCursor",
                                                          [](ClicksKeysTest&) {
                                                              ClicksKeysTest::Taps({VK_DOWN, VK_RIGHT});
                                                          }},
                                           BeforeDragCase{"AKeysRun",
                                                          [](ClicksKeysTest&) {
                                                              ClicksKeysTest::Taps({VK_DOWN, VK_NEXT, VK_SPACE, VK_UP});
                                                          }},
                                           BeforeDragCase{"ACancelledClick",
                                                          [](ClicksKeysTest& test) {
                                                              test.Click({3, 3});
                                                              ClicksKeysTest::Tap(VK_ESCAPE);
                                                          }}),
                         [](const ::testing::TestParamInfo<BeforeDragCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qm
