// Playing a puzzle on the real screen, offscreen, through the queue: drags with a scripted mouse
// over a grid written by hand, the lasting outlines and list marks, the solved celebration timed
// on a test clock, and the hint letters of every hint option.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Screens.h"
#include "app/StartScreen.h"
#include "base/Clock.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/DrawingGeometry.h"
#include "puzzle/Solving.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"
#include "support/FakeSoundServer.h"
#include "support/HandScreen.h"
#include "support/ManualClock.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedMouse.h"
#include "support/SoundRecording.h"
#include "support/StartedProgram.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using namespace platform;
using test::HandScreen;
using test::PumpAll;
using test::ScriptedMouse;
using test::Shot;

// A found word's outline takes this colour, while a selection still being dragged inverts white to
// black. Since blue is neither white nor black, one pixel on the capsule tells a lasting outline
// from a running selection.
constexpr ColorRef kBlue = Rgb(0, 0, 160);
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0;
// The length the sound recorder is given for each sound it notes. The celebration test expects
// exactly this value as the wait after the found sound and again after the solved sound.
constexpr uint32_t kSoundLasts = 700;

std::string OutputPath(const char* name) {
    // getenv gives null when the variable is not set, and the pictures then go to the working
    // directory.
    const char* folder = std::getenv("QM_TEST_OUTPUT");
    return std::string(folder ? folder : ".") + "/" + name;
}

// Rows and columns count from 1, as the grid does: (1, 1) is the first cell, and a grid of 10 by 2
// ends at (10, 2).
struct CellAt {
    int row;
    int column;
};

// A pixel on the upper side of the capsule round a word in one row: above its middle letter.
Point CapsuleTop(HandScreen& h, int row, int firstColumn, int lastColumn) {
    const OutlineQuad quad =
        OutlinePoints(h.grid().At(row, firstColumn).cellRect, h.grid().At(row, lastColumn).cellRect).value();
    // Integer division picks the middle column: 5 for a word in columns 4 to 6. A word of even
    // length has no middle, and the left one of the two cells is taken.
    const Rect middle = h.grid().At(row, (firstColumn + lastColumn) / 2).cellRect;
    // y grows downwards, so the smaller of the two is the upper side, whichever of a and b lies
    // there.
    return Point{(middle.left + middle.right) / 2, std::min(quad.a.y, quad.b.y)};
}

// Shared base of the tests here. A test fills hand_ with a grid, plays on it through Drag or
// posted key messages, and then reads the result from the word table, the list box, the recorded
// sounds, the recorded sleeps or the difference between two Shots.
class SolvingTest : public test::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        // Done before a test builds its screen, so the waits of the celebration land in
        // clock.sleeps and time can be compared to the millisecond.
        SetClockSource(&clock);
    }

    static PuzzleRecord BlueRecord() {
        PuzzleRecord record = NewPuzzleRecord();
        record.puzzleColour = kBlue;
        return record;
    }

    // The grid most tests play on (at least 10 x 14 cells with the default font and box): CAT
    // stored in row 9 and spelt again off the eight lines, C at (1, 1), A at (2, 2), T at (3, 2);
    // COW in row 6; DOG stored in row 4 and spelt again down column 12 by chance.
    HandScreen& MakeFarm() {
        hand_ = std::make_unique<HandScreen>(BlueRecord());
        HandScreen& h = *hand_;
        // These are EXPECT and not ASSERT because a fatal gtest assertion returns without a value
        // and compiles only in a void function, while this one returns a reference. The reference
        // points into hand_, so it is good only until hand_ is given another screen.
        EXPECT_GE(h.grid().rows, 10);
        EXPECT_GE(h.grid().columns, 14);
        // The order of the Place calls gives the entry numbers: CAT 1, COW 2, DOG 3.
        // DragCase::found and FoundWords use these numbers, while list box items count from 0, so
        // COW is item 1. A word added before the others would shift both.
        h.Place("CAT", 9, 5, 0, 1);
        h.Write(1, 1, 'C');
        h.Write(2, 2, 'A');
        h.Write(3, 2, 'T');
        h.Place("COW", 6, 4, 0, 1);
        h.Place("DOG", 4, 6, 0, 1);
        for (int k = 0; k < 3; ++k) h.Write(1 + k, 12, "DOG"[k]);
        SetSounds(h);
        h.Finish();
        return h;
    }
    void SetSounds(HandScreen& h) {
        h.screen->state.file.parts.SetFoundSound(std::make_unique<SoundBlock>(foundWave_));
        h.screen->state.file.parts.SetSolvedSound(std::make_unique<SoundBlock>(solvedWave_));
    }

    // Presses on `from`, moves through `via` to `to` and releases there; `during` runs while the
    // button is still held at `to`.
    void Drag(CellAt from, std::vector<CellAt> via, CellAt to, std::function<void()> during = {}) {
        // The steps are only collected until Start, and PumpAll then carries them out, so all
        // effects of the drag, a celebration included, have happened when this returns. Done fails
        // the test if part of the script never ran.
        ScriptedMouse mouse;
        mouse.Press(hand_->CellCentre(from.row, from.column));
        // The end cell joins the path, so even a drag with an empty `via` makes one move, to `to`,
        // before the release.
        via.push_back(to);
        for (CellAt c : via) mouse.MoveTo(hand_->CellCentre(c.row, c.column));
        if (during) mouse.Then(during);
        mouse.Release();
        mouse.Start();
        PumpAll();
        EXPECT_TRUE(mouse.Done());
    }

    std::vector<int> FoundWords() const {
        std::vector<int> found;
        // Entries count from 1, so the loop includes count itself. The result is in rising order,
        // whatever the order in which the words were found.
        for (int i = 1; i <= hand_->table().count; ++i)
            if (hand_->table().Entry(i).found) found.push_back(i);
        return found;
    }
    // The found sounds played since the recorder started.
    int FoundSoundsPlayed() const {
        int n = 0;
        // The comparison gives 1 or 0 to add. Comparing the samples leaves out the solved sound,
        // which is a tone of another pitch.
        for (const test::SoundEvent& e : sounds.events) n += e.kind == test::SoundEvent::Play && e.pcm == foundPcm_;
        return n;
    }

    SleepClock clock;
    test::SoundRecording sounds{kSoundLasts};
    std::unique_ptr<HandScreen> hand_;

private:
    // Members are initialised in the order they are declared, so both waves must stay above
    // foundPcm_ and solvedPcm_, which copy from them. That is why a private part stands between
    // two protected ones.
    std::vector<uint8_t> foundWave_ = test::ToneWave(8000, 50, 660.0);
    std::vector<uint8_t> solvedWave_ = test::ToneWave(8000, 50, 880.0);

protected:
    // The samples of the found sound (after the 44 bytes of RIFF, "fmt " and "data" headers).
    std::vector<uint8_t> foundPcm_{foundWave_.begin() + 44, foundWave_.end()};
    std::vector<uint8_t> solvedPcm_{solvedWave_.begin() + 44, solvedWave_.end()};
};

// ---- drags ----

struct DragCase {
    const char* name;
    CellAt from;
    std::vector<CellAt> via;
    CellAt to;
    int found;      // the entry found (1 CAT, 2 COW, 3 DOG), 0 for none
    bool asStored;  // the selection is the word's stored placement, as a paint draws it
};

class DragTest : public SolvingTest, public ::testing::WithParamInterface<DragCase> {};

// Runs one drag on the farm and compares the screen before and after. A drag that finds nothing
// must leave the pixels alone, apart from the mark of a click; one that finds a word must leave an
// outline, play one sound and mark one entry.
TEST_P(DragTest, ReleaseFindsWhatTheRunSpellsEitherWay) {
    const DragCase& c = GetParam();
    HandScreen& h = MakeFarm();
    const Rect box = h.record().puzzleBox;
    Shot before;
    Drag(c.from, c.via, c.to);
    Shot after;

    EXPECT_EQ(FoundWords(), c.found ? std::vector<int>{c.found} : std::vector<int>{});
    EXPECT_EQ(FoundSoundsPlayed(), c.found ? 1 : 0);
    // Each case finds at most one of the three listed words, so the puzzle stays unsolved and no
    // celebration replaces the screen that the checks below read.
    EXPECT_FALSE(h.screen->state.play.solved);
    if (!c.found) {
        // A click marks its cell as the start of a run of two clicks, and draws nothing else.
        const bool click = c.via.empty() && c.from.row == c.to.row && c.from.column == c.to.column;
        const Rect start = h.grid().At(c.from.row, c.from.column).innerRect;
        EXPECT_EQ(after.Differences(before, box), click ? start.Width() * start.Height() : 0)
            << "the selection is gone without a trace";
        // The same count was just asked of the whole puzzle box. If both hold, every changed pixel
        // lies inside the start cell, and the whole of that cell has changed.
        EXPECT_EQ(after.Differences(before, start), click ? start.Width() * start.Height() : 0);
        return;
    }
    EXPECT_GT(after.Differences(before, box), 40) << "the lasting outline";
    EXPECT_TRUE(SaveWindowSurfacePng(OutputPath((std::string("solving-drag-") + c.name + ".png").c_str())));
    // A paint draws a found word at its stored placement, so only a selection made there, in that
    // direction, is compared. CAT dragged from (1, 1) to (3, 2) is stored in row 9, where the next
    // paint would put its outline.
    if (c.asStored) {
        HandScreen::Paint();
        Shot painted;
        EXPECT_EQ(after.Differences(painted, box), 0) << "drawn where the next paint draws it";
    }
}

// The detour passes (2, 9) and (7, 5) and still finds COW, as only the press and the release
// count. (3, 12) to (1, 12) reads GOD and finds DOG. (6, 4) to (6, 7) starts with COW but is four
// letters long, so it finds nothing.
INSTANTIATE_TEST_SUITE_P(Farm, DragTest,
                         ::testing::Values(DragCase{"PressAndReleaseOnOneCell", {6, 5}, {}, {6, 5}, 0, false},
                                           DragCase{"ForwardAfterADetour", {6, 4}, {{2, 9}, {7, 5}}, {6, 6}, 2, true},
                                           DragCase{"Backward", {6, 6}, {{6, 5}}, {6, 4}, 2, false},
                                           DragCase{"OffTheEightLines", {1, 1}, {{2, 1}, {2, 2}}, {3, 2}, 1, false},
                                           DragCase{"ThePlacedCopy", {4, 6}, {}, {4, 8}, 3, true},
                                           DragCase{"TheCopyByChanceBackward", {3, 12}, {{2, 12}}, {1, 12}, 3, false},
                                           DragCase{"ARunThatSpellsNothing", {6, 4}, {}, {8, 4}, 0, false},
                                           DragCase{"RightLettersWrongLength", {6, 4}, {}, {6, 7}, 0, false}),
                         [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(SolvingTest, OutlineFollowsTheCursorWhileTheButtonIsHeld) {
    HandScreen& h = MakeFarm();
    const Rect box = h.record().puzzleBox;
    Shot before;
    // Both values start at 0, which is also kBlack. The check that midDrag is above 40 is
    // therefore the one that shows the callback ran.
    int midDrag = 0;
    ColorRef onTheCapsule = 0;
    const Point side = CapsuleTop(h, 6, 4, 6);
    Drag({6, 4}, {}, {6, 6}, [&] {
        Shot during;
        midDrag = during.Differences(before, box);
        onTheCapsule = during.At(side);
        EXPECT_TRUE(SaveWindowSurfacePng(OutputPath("solving-mid-drag.png")));
    });
    EXPECT_GT(midDrag, 40) << "the inverted capsule is drawn while the button is held";
    EXPECT_EQ(onTheCapsule, kBlack) << "white background inverted";
    EXPECT_TRUE(SaveWindowSurfacePng(OutputPath("solving-found.png")));
    Shot after;
    EXPECT_EQ(after.At(side), kBlue) << "found: the puzzle colour";
    EXPECT_EQ(ListBoxText(h.screen->state.list.listWindow, 1), " * COW");
}

// With a sound server, the found sound plays in real time; a quick player drags over the next
// word before it has ended.
TEST_F(SolvingTest, ADragMadeWhileTheFoundSoundPlaysIsJudgedAfterIt) {
    HandScreen& h = MakeFarm();
    // Replaces the tone from MakeFarm with a longer one, 350 against 50, so that the four timers
    // below, the last at 80 ms, can fire while it still plays.
    h.screen->state.file.parts.SetFoundSound(std::make_unique<SoundBlock>(test::ToneWave(8000, 350, 660.0)));
    // With the recorder taken off, the sound goes to the fake server. FoundSoundsPlayed would
    // count nothing here, so the test counts server.formats instead.
    SetSoundRecorder(nullptr);
    test::FakeSoundServer server;
    auto send = [&](QEvent::Type type, CellAt cell, Qt::MouseButtons held) {
        const Point c = h.CellCentre(cell.row, cell.column);
        const QPointF p(qt::ToWindowPoint(QPoint(c.x, c.y)));
        // Qt's convention for mouse events: a move names no button of its own and only lists those
        // held, and a release lists the buttons still down afterwards, which is why the last call
        // passes NoButton. sendEvent delivers at once and takes no ownership, so the event can
        // live on the stack.
        QMouseEvent event(type, p, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(qt::MainWidget(), &event);
    };
    server.whilePlaying = [&] {
        // DOG's own sound calls this hook again. By then the server has seen two sounds, and the
        // return keeps the second drag from being scheduled a second time.
        if (server.formats.size() > 1) return;
        // DOG, from its first letter over its middle to its last, while COW's sound plays.
        QTimer::singleShot(20, [&] { send(QEvent::MouseButtonPress, {4, 6}, Qt::LeftButton); });
        QTimer::singleShot(40, [&] { send(QEvent::MouseMove, {4, 7}, Qt::LeftButton); });
        QTimer::singleShot(60, [&] { send(QEvent::MouseMove, {4, 8}, Qt::LeftButton); });
        QTimer::singleShot(80, [&] { send(QEvent::MouseButtonRelease, {4, 8}, Qt::NoButton); });
    };

    Drag({6, 4}, {}, {6, 6});
    // COW is entry 2 and DOG entry 3. Had the press, moves or release been lost during the sound,
    // only 2 would be here.
    EXPECT_EQ(FoundWords(), (std::vector<int>{2, 3}));
    EXPECT_EQ(server.formats.size(), 2u) << "the found sound for each";
    EXPECT_EQ(ListBoxText(h.screen->state.list.listWindow, 2), " * DOG");
}

TEST_F(SolvingTest, InLayoutModePressesArrangeAndKeysGiveNoHints) {
    HandScreen& h = MakeFarm();
    PostMessage(WM_KEYDOWN, MakeKeyWParam('M', KEYMOD_CONTROL), 1);  // Layout Mode
    PumpAll();
    ASSERT_EQ(h.screen->state.mode, PuzzleMode::LayoutMode);
    // A copy, because the drag changes the record's box. The expected box is this copy shifted by
    // the way from one cell centre to the other, two columns to the right.
    const Rect box = h.record().puzzleBox;
    const Point from = h.CellCentre(6, 4), to = h.CellCentre(6, 6);
    Drag({6, 4}, {}, {6, 6});
    EXPECT_EQ(FoundWords(), std::vector<int>{});
    Rect moved = box;
    moved.Offset(to.x - from.x, to.y - from.y);
    EXPECT_EQ(h.record().puzzleBox, moved) << "the press moved the puzzle box";
    PostMessage(WM_KEYDOWN, 'C', 1);
    PumpAll();
    EXPECT_EQ(h.screen->state.play.hintMarks, (std::array<char, 2>{'*', '*'}));

    PostMessage(WM_KEYDOWN, MakeKeyWParam('M', KEYMOD_CONTROL), 1);  // and back
    PumpAll();
    ASSERT_NE(h.screen->state.mode, PuzzleMode::LayoutMode);
    // Sent as a fresh press, without KEYDATA_PREVIOUS_DOWN: a repeat takes no hint slot, and the
    // earlier C in layout mode left both slots empty.
    PostMessage(WM_KEYDOWN, 'C', 1);
    PumpAll();
    EXPECT_EQ(h.screen->state.play.hintMarks, (std::array<char, 2>{'C', '*'}));
}

TEST_F(SolvingTest, AFoundWordIsNotFoundAgain) {
    HandScreen& h = MakeFarm();
    Drag({6, 4}, {}, {6, 6});
    ASSERT_EQ(FoundWords(), std::vector<int>{2});
    Shot once;
    // Reads the same cells from the other end, by way of (5, 5). The entry is already found, so
    // there is no second sound and the inverted outline has to be drawn away exactly.
    Drag({6, 6}, {{5, 5}}, {6, 4});
    Shot twice;
    EXPECT_EQ(FoundWords(), std::vector<int>{2});
    EXPECT_EQ(FoundSoundsPlayed(), 1);
    EXPECT_EQ(twice.Differences(once, h.record().puzzleBox), 0) << "the second selection is removed";
}

TEST_F(SolvingTest, MarkingAWordLeavesTheScrollingListWhereItWas) {
    PuzzleRecord record = BlueRecord();
    record.listBox = Rect{340, 20, 480, 100};  // room for a few items only
    hand_ = std::make_unique<HandScreen>(record);
    HandScreen& h = *hand_;
    // Two-letter words, none the reverse of another: A..C then N..Z.
    int n = 0;
    // Seven words in each of five rows make 35. The number n gives the letters: n = 12 is 'A' + 0
    // and 'N' + 12, "AZ", the sixth word of row 2 and so in columns 11 and 12; n = 13 starts again
    // with "BN".
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column + 1 <= 14; column += 2, ++n)
            h.Place(std::string{char('A' + n / 13), char('N' + n % 13)}, row, column, 0, 1);
    h.Finish();
    ListBox list = h.screen->state.list.listWindow;
    ASSERT_EQ(ListBoxCount(list), 35);
    ListBoxSetTopIndex(list, 10);
    // Read back before the drag: if the list could not scroll to item 10, the last check would say
    // nothing about marking.
    ASSERT_EQ(ListBoxGetTopIndex(list), 10);

    Drag({2, 11}, {}, {2, 12});  // the thirteenth word, "AZ"
    EXPECT_EQ(FoundWords(), std::vector<int>{13});
    EXPECT_EQ(ListBoxText(list, 12), " * AZ");
    EXPECT_EQ(ListBoxText(list, 11), "   AY");
    // Still 35 items, so the marked text took the place of the old one and was not added beside
    // it.
    EXPECT_EQ(ListBoxCount(list), 35);
    EXPECT_EQ(ListBoxGetTopIndex(list), 10) << "the list did not scroll";
}

TEST_F(SolvingTest, APressOnAGridWithoutCellsOnlyStoresThePoint) {
    hand_ = std::make_unique<HandScreen>(BlueRecord());
    HandScreen& h = *hand_;
    h.Finish();
    // No rows but 14 columns, set after Finish, so the grid is emptied under a finished screen.
    // The paint that follows makes `before` show this empty grid.
    ResetGrid(h.grid(), 0, 14);
    HandScreen::Paint();
    Shot before;
    // The mouse works in client coordinates and the record in its own. A press 30 right and 30
    // down from the converted corner must therefore be stored as the record's corner plus 30 each
    // way.
    const Rect box = ToClient(h.record().puzzleBox);
    ScriptedMouse mouse;
    mouse.Press(Point{box.left + 30, box.top + 30});
    mouse.MoveTo(Point{box.left + 90, box.top + 60}).Release();
    mouse.Start();
    PumpAll();
    Shot after;
    EXPECT_EQ(h.screen->state.play.clickPoint, (Point{h.record().puzzleBox.left + 30, h.record().puzzleBox.top + 30}));
    EXPECT_EQ(after.Differences(before, h.record().puzzleBox), 0);
    EXPECT_EQ(FoundSoundsPlayed(), 0);
}

// A selection off the eight lines steps in its octant's direction; in a tall narrow grid the
// steps of (10, 2) to (1, 1) leave the grid after one cell, and such a reading fails instead of
// reading cells that are not there.
TEST_F(SolvingTest, AReadingWhoseStepsLeaveTheGridFails) {
    hand_ = std::make_unique<HandScreen>(BlueRecord());
    HandScreen& h = *hand_;
    ResetGrid(h.grid(), 10, 2);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 2; ++c) h.Write(r, c, 'Q');
    h.Write(10, 2, 'A');
    h.Write(9, 1, 'B');
    h.Write(1, 1, 'J');
    // Ten letters, as long as the run from row 10 to row 1. The steps go up and left: (10, 2), (9,
    // 1), then (8, 0), which is no cell. From the other end they go (1, 1), (2, 2), (3, 3), again
    // outside two columns. "AB" needs only the first two cells and so can be read.
    const int tall = h.List("ABCDEFGHIJ", 10, 2, 1, 1);
    const int pair = h.List("AB", 10, 2, 9, 1);
    EXPECT_FALSE(MatchSelection(h.screen->state.file, h.screen->state.play, h.screen->state.list, 10, 2, 1, 1));
    EXPECT_FALSE(MatchSelection(h.screen->state.file, h.screen->state.play, h.screen->state.list, 1, 1, 10, 2));
    EXPECT_FALSE(h.table().Entry(tall).found);
    EXPECT_TRUE(MatchSelection(h.screen->state.file, h.screen->state.play, h.screen->state.list, 10, 2, 9, 1))
        << "a run inside the grid still reads";
    EXPECT_TRUE(h.table().Entry(pair).found);
}

// ---- the last word ----

TEST_F(SolvingTest, TheLastWordEndsInTheCelebrationAndTheStartScreen) {
    hand_ = std::make_unique<HandScreen>(BlueRecord());
    HandScreen& h = *hand_;
    h.Place("HEN", 2, 2, 0, 1);
    h.Place("PIG", 5, 4, 0, 1);
    SetSounds(h);
    h.Finish();
    Drag({2, 2}, {}, {2, 4});
    ASSERT_EQ(FoundWords(), std::vector<int>{1});
    ASSERT_FALSE(h.screen->state.play.solved);

    // A point on the side of each capsule, and what it shows during each sleep.
    const Point hen = CapsuleTop(h, 2, 2, 4), pig = CapsuleTop(h, 5, 4, 6);
    struct Seen {
        ColorRef hen, pig;
        std::string pigItem;
    };
    std::vector<Seen> seen;
    const size_t keyAt = 8;  // the third blink
    // The first drag left its own found sound and wait behind. Both lists are cleared so that
    // sleep 0 and the first recorded sound belong to the last word.
    clock.sleeps.clear();
    sounds.events.clear();
    const uint64_t start = clock.NowMilliseconds();
    // Runs at each sleep, while the screen is still there, and notes what the player would see
    // during that wait. The indexes are 0 and 1 for the sounds, 2 to 5 for the flashes and from 6
    // for the blinks, so a key at 8 ends the third blink.
    clock.onSleep = [&](size_t i) {
        Shot s;
        seen.push_back(Seen{s.At(hen), s.At(pig), ListBoxText(h.screen->state.list.listWindow, 1)});
        if (i == 2) {
            EXPECT_TRUE(SaveWindowSurfacePng(OutputPath("solving-celebration-flash.png")));
        }
        if (i == keyAt) PostMessage(WM_KEYDOWN, 'K', 1);
    };
    // PIG read backwards completes the puzzle, and the whole celebration runs inside this call.
    Drag({5, 6}, {}, {5, 4});
    // The callback refers to local variables and to the screen, while the clock belongs to the
    // fixture and outlives them, so it must not stay set.
    clock.onSleep = nullptr;

    // Found sound, solved sound, two flashes of each word in turn, blinks until the key.
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{kSoundLasts, kSoundLasts, 100, 100, 100, 100, 200, 200, 200}));
    // 1400 for the sounds, 400 for the flashes and 600 for the blinks: 2400 ms in all, with no
    // time passing outside the sleeps.
    EXPECT_EQ(clock.NowMilliseconds() - start, 2 * kSoundLasts + 4 * 100 + 3 * 200);
    std::vector<std::vector<uint8_t>> played;
    for (const test::SoundEvent& e : sounds.events)
        if (e.kind == test::SoundEvent::Play) played.push_back(e.pcm);
    EXPECT_EQ(played, (std::vector<std::vector<uint8_t>>{foundPcm_, solvedPcm_}));

    ASSERT_EQ(seen.size(), keyAt + 1);
    // Each pair is HEN, then PIG. During the flashes one is black while the other is white, by
    // turns; during the blinks both change together.
    const std::vector<std::pair<ColorRef, ColorRef>> expected = {
        {kBlue, kBlue},   {kBlue, kBlue},                                        // the sounds
        {kBlack, kWhite}, {kWhite, kBlack}, {kBlack, kWhite}, {kWhite, kBlack},  // flashes
        {kBlack, kBlack}, {kWhite, kWhite}, {kBlack, kBlack}};                   // blinks
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].hen, expected[i].first) << "sleep " << i;
        EXPECT_EQ(seen[i].pig, expected[i].second) << "sleep " << i;
        EXPECT_EQ(seen[i].pigItem, " * PIG") << "the list is marked before the found sound";
    }
    EXPECT_TRUE(ModalHost::Shown().empty());
    hand_->screen = nullptr;  // the switch destroys it
    PumpAll();
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
}

TEST_F(SolvingTest, AWordOfOtherLettersIsFoundAndMarkedInLowerCase) {
    hand_ = std::make_unique<HandScreen>(BlueRecord());
    HandScreen& h = *hand_;
    h.Place("CAF\xC9", 6, 4, 0, 1);
    h.Place("\x8CUVRE", 2, 2, 1, 0);
    // A hex escape takes in every hex digit that follows, and E is one. Split in two, the string
    // keeps 0xDF and E as separate letters.
    h.Place(
        "STRA\xDF"
        "E",
        8, 3, 0, 1);  // left unfound: the puzzle is not solved
    // Set before Finish, after which the list shows small letters. The pairs do not share one
    // distance: 0xC9 goes to 0xE9, but 0x8C goes to 0x9C, so adding 0x20 would not do for both.
    h.screen->state.play.lowerCase = true;
    SetSounds(h);
    h.Finish();
    EXPECT_EQ(ListBoxText(h.screen->state.list.listWindow, 0), "   caf\xE9");
    Drag({6, 7}, {}, {6, 4});  // backwards
    EXPECT_EQ(FoundWords(), std::vector<int>{1});
    EXPECT_EQ(ListBoxText(h.screen->state.list.listWindow, 0), " * caf\xE9")
        << "the list item found by its letters' pairs";
    Drag({2, 2}, {{4, 2}}, {6, 2});
    EXPECT_EQ(FoundWords(), (std::vector<int>{1, 2}));
    EXPECT_EQ(ListBoxText(h.screen->state.list.listWindow, 1), " * \x9Cuvre");
}

// ---- hints ----

// A key of another layout: VK_PACKET with the character it names.
uint64_t PacketKey(char16_t character) { return MakeKeyWParam(VK_PACKET, 0) | uint64_t(character) << 16; }

TEST_F(SolvingTest, AKeyOfAnotherLayoutShowsItsLettersCellsAndOtherCodesShowNone) {
    PuzzleRecord record = BlueRecord();
    record.hintMode = 3;  // sticky: every key shows its letter until the next paint
    hand_ = std::make_unique<HandScreen>(record);
    HandScreen& h = *hand_;
    // The grid holds the letters that a wrong reading of a key code would show: 0xC0 is also the
    // backquote's key code, and 0xC7 is the capital of 0xE7, the code of VK_PACKET itself.
    const std::vector<std::pair<char, CellAt>> letters = {{'\xC9', {1, 1}}, {'\xC9', {3, 5}}, {'\xC0', {2, 2}},
                                                          {'\x8C', {4, 4}}, {'\xC7', {5, 5}}, {'E', {6, 6}}};
    for (const auto& [letter, at] : letters) h.Write(at.row, at.column, letter);
    h.Finish();
    Shot plain;
    struct Case {
        const char* name;
        uint64_t key;
        std::string shown;  // the letters whose cells show as hints
    };
    const Case cases[] = {
        {"\u00C9 as Qt names the key", PacketKey(u'\u00C9'), "\xC9"},
        {"\u00E9 folds to its capital", PacketKey(u'\u00E9'), "\xC9"},
        {"\u0153 folds to its capital", PacketKey(u'\u0153'), "\x8C"},
        {"a plain E is E alone", 'E', "E"},
        {"the backquote's code 0xC0 is no \u00C0", 0xC0, ""},
        {"a Cyrillic letter (VK_PACKET's own code is no \u00E7)", PacketKey(u'\u0416'), ""},
        {"a sign of another layout", PacketKey(u'\u00B2'), ""},
        {"beyond the units", MakeKeyWParam(VK_PACKET, 0), ""},
    };
    for (const Case& c : cases) {
        PostMessage(WM_KEYDOWN, c.key, 1);
        PumpAll();
        Shot now;
        std::string shown;
        for (const auto& [letter, at] : letters) {
            // A letter counts as shown when one of its cells has changed, and is added once even
            // if, like 0xC9, it stands in two cells.
            if (now.Differences(plain, h.grid().At(at.row, at.column).cellRect) > 0 &&
                shown.find(letter) == std::string::npos) {
                shown += letter;
            }
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        PostMessage(WM_KEYUP, c.key, 1 | KEYDATA_PREVIOUS_DOWN | KEYDATA_RELEASED);
        // Sticky hints outlast the key's release, so without this paint the letters of one case
        // would still show in the next.
        HandScreen::Paint();
    }
}

enum class Do { Down, Repeat, Up, Paint };
// One action and the state expected right after it. In `marks` an asterisk is an empty slot;
// `shown` lists letters in alphabetical order, not in slot order.
struct HintStep {
    Do what;
    uint32_t key;
    const char* marks;  // the two slots afterwards
    const char* shown;  // which of A, B and C show as hints afterwards
};
struct HintCase {
    const char* name;
    uint16_t hintMode;
    std::vector<HintStep> steps;
};

class HintTest : public SolvingTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, KeysTakeSlotsAndShowLetters) {
    const HintCase& c = GetParam();
    PuzzleRecord record = BlueRecord();
    record.hintMode = c.hintMode;
    hand_ = std::make_unique<HandScreen>(record);
    HandScreen& h = *hand_;
    const std::vector<std::pair<char, CellAt>> letters = {{'A', {1, 1}}, {'A', {3, 5}}, {'B', {2, 2}}, {'C', {4, 4}}};
    for (const auto& [letter, at] : letters) h.Write(at.row, at.column, letter);
    h.Finish();
    Shot plain;

    for (size_t i = 0; i < c.steps.size(); ++i) {
        const HintStep& s = c.steps[i];
        switch (s.what) {
            case Do::Down: PostMessage(WM_KEYDOWN, s.key, 1); break;
            case Do::Repeat: PostMessage(WM_KEYDOWN, s.key, 1 | KEYDATA_PREVIOUS_DOWN); break;
            case Do::Up: PostMessage(WM_KEYUP, s.key, 1 | KEYDATA_PREVIOUS_DOWN | KEYDATA_RELEASED); break;
            case Do::Paint: HandScreen::Paint(); break;
        }
        PumpAll();
        Shot now;
        std::string shown;
        for (char letter : {'A', 'B', 'C'}) {
            // -1 means no cell of this letter has been looked at yet. The first cell sets the
            // value and later ones must match it, which matters for A, the only letter here with
            // two cells.
            int changed = -1;  // every cell of the letter must agree
            for (const auto& [l, at] : letters) {
                if (l != letter) continue;
                const Rect cell = h.grid().At(at.row, at.column).cellRect;
                const bool differs = now.Differences(plain, cell) > 0;
                if (changed == -1) changed = differs;
                EXPECT_EQ(changed, int(differs)) << "step " << i << ": every " << letter << " alike";
            }
            if (changed == 1) shown += letter;
        }
        // The slots are two plain characters with no terminating zero, so the string is built from
        // the array's bounds.
        EXPECT_EQ(std::string(h.screen->state.play.hintMarks.begin(), h.screen->state.play.hintMarks.end()), s.marks)
            << "step " << i;
        EXPECT_EQ(shown, s.shown) << "step " << i;
    }
}

constexpr uint32_t kShift = 0x10;

// Under two hints A and B fill both slots and C is turned away. Letting A go frees the first slot,
// the next C takes it, giving "CB", and letting B go leaves "C*". Shift takes a slot like a letter
// but shows nothing, which is how it blocks a single hint. Sticky hints use no slots.
INSTANTIATE_TEST_SUITE_P(Modes, HintTest,
                         ::testing::Values(HintCase{"NoHints", 0, {{Do::Down, 'A', "**", ""}, {Do::Up, 'A', "**", ""}}},
                                           HintCase{"OneHint",
                                                    1,
                                                    {{Do::Down, 'A', "A*", "A"},
                                                     {Do::Down, 'B', "A*", "A"},
                                                     {Do::Up, 'B', "A*", "A"},
                                                     {Do::Up, 'A', "**", ""},
                                                     {Do::Down, 'B', "B*", "B"}}},
                                           HintCase{"OneHintBlockedByShift",
                                                    1,
                                                    {{Do::Down, kShift, "\x10*", ""},
                                                     {Do::Down, 'A', "\x10*", ""},
                                                     {Do::Up, 'A', "\x10*", ""},
                                                     {Do::Up, kShift, "**", ""},
                                                     {Do::Down, 'A', "A*", "A"}}},
                                           HintCase{"TwoHints",
                                                    2,
                                                    {{Do::Down, 'A', "A*", "A"},
                                                     {Do::Repeat, 'A', "A*", "A"},
                                                     {Do::Repeat, 'A', "A*", "A"},
                                                     {Do::Down, 'B', "AB", "AB"},
                                                     {Do::Down, 'C', "AB", "AB"},
                                                     {Do::Up, 'A', "*B", "B"},
                                                     {Do::Down, 'C', "CB", "BC"},
                                                     {Do::Up, 'B', "C*", "C"}}},
                                           HintCase{"StickyHints",
                                                    3,
                                                    {{Do::Down, 'A', "**", "A"},
                                                     {Do::Up, 'A', "**", "A"},
                                                     {Do::Down, 'B', "**", "AB"},
                                                     {Do::Up, 'B', "**", "AB"},
                                                     {Do::Paint, 0, "**", ""}}},
                                           HintCase{"ARepeatAloneIsIgnored", 1, {{Do::Repeat, 'A', "**", ""}}}),
                         [](const ::testing::TestParamInfo<HintCase>& p) { return std::string(p.param.name); });

TEST_F(SolvingTest, AHintOverThePictureKeepsThePictureUnderTheLetter) {
    constexpr ColorRef kRed = Rgb(220, 0, 0);
    PuzzleRecord record = BlueRecord();
    hand_ = std::make_unique<HandScreen>(record);
    HandScreen& h = *hand_;
    h.Write(1, 1, 'A');
    h.Write(6, 9, 'A');
    const Rect under = h.grid().At(1, 1).cellRect;
    // The picture covers the first A with room to spare and leaves the second A, at (6, 9), on the
    // plain background, so one key press tests both.
    h.record().pictureBox = Rect{under.left - 5, under.top - 5, under.right + 30, under.bottom + 30};
    Bitmap picture = CreateBitmap(200, 200);
    {
        Dc dc = CreateMemoryDc();
        Bitmap old = SelectBitmap(dc, picture);
        Brush red = CreateSolidBrush(kRed);
        FillRect(dc, Rect{0, 0, 200, 200}, red);
        DeleteObject(red);
        // A bitmap should not stay selected in a memory DC when that DC is deleted or when others
        // use it, so the old one goes back first.
        SelectBitmap(dc, old);
        DeleteDc(dc);
    }
    h.screen->state.file.parts.SetScreenPicture(std::make_unique<BitmapPicture>(picture));
    h.Finish();
    const Rect away = h.grid().At(6, 9).cellRect;
    Shot plain;
    // A pixel just inside the cell's corner, clear of the letter, shows what lies behind it. It
    // must be red before the hint, or the same check afterwards would prove nothing.
    ASSERT_EQ(plain.At(under.left + 1, under.top + 1), kRed);

    PostMessage(WM_KEYDOWN, 'A', 1);
    PumpAll();
    Shot hinted;
    EXPECT_GT(hinted.Differences(plain, under), 0) << "the letter in the hint font";
    EXPECT_EQ(hinted.At(under.left + 1, under.top + 1), kRed) << "the picture under it";
    EXPECT_EQ(hinted.At(away.left + 1, away.top + 1), kWhite) << "the background elsewhere";
    EXPECT_TRUE(SaveWindowSurfacePng(OutputPath("solving-hint.png")));
}

}  // namespace
}  // namespace qm
