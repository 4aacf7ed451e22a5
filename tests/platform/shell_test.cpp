// The shell: play-area placement, utilities, the message routing, accelerators and the screen
// sequence, driven through the real platform offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <filesystem>

#include "app/CommandTable.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "app/TitleScreen.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "shell/Application.h"
#include "shell/Screen.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"
#include "support/FreshContext.h"
#include "support/PlatformEnvironment.h"
#include "support/Pump.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using test::PumpAll;

using namespace platform;

// Runs each test on a context of its own with modal dialogs answered by script, so the shell can
// be driven without a user. Tests of plain arithmetic set the play area or the metrics and call
// the helpers directly. Tests of message routing call StartUp, often empty the queue and install a
// small recording screen, then post messages or send Qt events and pump until the queue has been
// dealt with. The recording screens keep their results in static members, so a test resets them
// before use. PumpAll returning true means that the program's loop has ended.
class ShellTest : public ::testing::Test {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so ShutDown still has a
    // context to work on.
    test::FreshContext context_;
    void SetUp() override {
        test::ResetScriptedModals();
        RegisterScreens();
    }
    void TearDown() override {
        ShutDown();
        ResetPlatformState();
    }
};

struct PlayAreaCase {
    int fullWidth, fullHeight;
    int mode;
    Rect expected;
};

// Modes 2 and 3 place the 640x480 area outright, mode 3 lower by m. For 1024x738, mode 2 gives
// left (1024 - 640) / 2 = 192 and top (738 - 480) / 2 = 129, and mode 3 gives top 149. A window
// too small yields negative edges: width 600 gives left -20. The 400-high rows expect top -20 and
// 0, still 20 apart.
TEST_F(ShellTest, PositionPlayAreaCentresForEveryMode) {
    // m = menu height 19 + border 1 = 20.
    const PlayAreaCase cases[] = {
        {1024, 738, 3, {192, 149, 832, 629}}, {1024, 738, 2, {192, 129, 832, 609}}, {640, 480, 3, {0, 20, 640, 500}},
        {640, 480, 2, {0, 0, 640, 480}},      {640, 400, 2, {0, -20, 640, 460}},    {640, 400, 3, {0, 0, 640, 480}},
        {600, 480, 2, {-20, 0, 620, 480}},    {641, 480, 2, {0, 0, 640, 480}},  // half a pixel to the left
    };
    for (const PlayAreaCase& c : cases) {
        ScreenMetrics m{1280, 800, c.fullWidth, c.fullHeight, 19, 1};
        OverrideScreenMetrics(&m);
        // A rectangle that matches no expected result, so a mode that left the area alone or
        // merely shifted it would be noticed.
        App().playArea = Rect{5, 5, 645, 485};
        PositionPlayArea(c.mode);
        EXPECT_EQ(App().playArea, c.expected) << c.fullWidth << "x" << c.fullHeight << " mode " << c.mode;
    }
}

// Mode 1 moves the area down by menu height plus border and mode 0 moves it back up: top goes 129,
// 149, 129. Left and right stay as mode 2 set them.
TEST_F(ShellTest, MenuBarModesUndoEachOther) {
    ScreenMetrics m{1280, 800, 1024, 738, 19, 1};
    OverrideScreenMetrics(&m);
    PositionPlayArea(2);
    PositionPlayArea(1);
    EXPECT_EQ(App().playArea.top, 149);
    PositionPlayArea(0);
    EXPECT_EQ(App().playArea, (Rect{192, 129, 832, 609}));
    PositionPlayArea(7);  // unknown modes do nothing
    EXPECT_EQ(App().playArea, (Rect{192, 129, 832, 609}));
}

// Each origin is half of the box's size less the rectangle's. The 100x50 one lands at (640 - 100)
// / 2 = 270 and (480 - 50) / 2 = 215, and one larger than the box gets a negative origin rather
// than being clamped.
TEST_F(ShellTest, CentringArithmetic) {
    Rect r{10, 10, 110, 60};
    CenterRectIn(r, 0, 0, 640, 480);
    EXPECT_EQ(r, (Rect{270, 215, 370, 265}));
    Rect big{0, 0, 700, 500};
    CenterRectIn(big, 0, 0, 640, 480);
    EXPECT_EQ(big, (Rect{-30, -10, 670, 490}));
    Rect odd{0, 0, 3, 3};
    // The box is 10x10, so the origin is (10 - 3) / 2 = 3 on both axes. The box's 100 is not
    // added; a caller who needs it must add it.
    CenterRectIn(odd, 100, 100, 110, 110);  // the box's own origin is the caller's
    EXPECT_EQ(odd, (Rect{3, 3, 6, 6}));

    EXPECT_EQ(CenteredOrigin(1024, 768, 640, 480), (Point{192, 144}));
    EXPECT_EQ(CenteredOrigin(1024, 768, 1025, 480), (Point{0, 144}));            // -1 / 2 truncates to 0
    // 0x10000 + 100 keeps only 100 in 16 bits, hence x = (800 - 100) / 2 = 350.
    EXPECT_EQ(CenteredOrigin(800, 600, 0x10000 + 100, 100), (Point{350, 250}));  // widths are 16-bit
}

// Converting to client coordinates adds the area's left and top, here 192 and 129, and converting
// back subtracts them, so the pair must restore the rectangle exactly.
TEST_F(ShellTest, PlayAreaCoordinates) {
    App().playArea = Rect{192, 129, 832, 609};
    Rect r{1, 2, 3, 4};
    AreaToClientRect(r);
    EXPECT_EQ(r, (Rect{193, 131, 195, 133}));
    ClientToAreaRect(r);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    // Points left of the play area are legal and have negative coordinates; -192 is the client's
    // left edge.
    Point p{-192, 0};
    AreaToClientPoint(p);
    EXPECT_EQ(p, (Point{0, 129}));
    EXPECT_EQ(SamePoint(1, 2, 1, 2), 1);
    EXPECT_EQ(SamePoint(1, 2, 2, 1), 0);
}

class CountingClock final : public ClockSource {
public:
    uint64_t NowMilliseconds() override {
        ++reads;
        return now;
    }
    // Jumps straight to the deadline instead of sleeping. A deadline already past leaves the time
    // alone, so this clock never runs backwards.
    void SleepUntil(uint64_t deadline) override {
        if (deadline > now) now = deadline;
    }
    int reads = 0;
    uint64_t now = 0xFFFFFFF0u;  // just before the 32-bit tick wraps
};

TEST_F(ShellTest, WaitMillisecondsSleepsForItsTimeEvenAcrossTheWrap) {
    CountingClock clock;
    SetClockSource(&clock);
    // A wait of zero must return before it even reads the clock.
    WaitMilliseconds(0);
    EXPECT_EQ(clock.reads, 0);
    WaitMilliseconds(100);
    // The sum is 0x100000054. A deadline cut to 32 bits would be 0x54, which lies before the
    // current time, and the wait would end at once.
    EXPECT_EQ(clock.now, uint64_t(0xFFFFFFF0u) + 100);
}

TEST_F(ShellTest, ErrorBoxCaptionIsTheCode) {
    // One answer for each of the two boxes, queued before they open because ShowErrorBox returns
    // only once its box is answered.
    ModalHost::QueueAnswer(IDOK);
    ModalHost::QueueAnswer(IDOK);
    EXPECT_EQ(ShowErrorBox("Failure on file closure.", 0), IDOK);
    EXPECT_EQ(ShowErrorBox("Something", -1), IDOK);
    const auto& shown = ModalHost::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "0");
    EXPECT_EQ(shown[0].text, "Failure on file closure.");
    EXPECT_EQ(shown[0].flags, uint32_t(MB_OKCANCEL | MB_ICONHAND));
    EXPECT_EQ(shown[1].caption, "-1");
}

// The exit assertion runs the block in a child process, since cancelling ends the process.
// Scripting is switched on and the answer queued inside the block so that they hold in that child.
// Both the status and the text on standard error must match.
TEST_F(ShellTest, ErrorBoxCancelEndsTheProgramWithStatus3) {
    EXPECT_EXIT(
        {
            ModalHost::SetScripted(true);
            ModalHost::QueueAnswer(IDCANCEL);
            ShowErrorBox("ERROR: Bad file header.", 2);
        },
        ::testing::ExitedWithCode(3), "abnormal program termination");
}

TEST_F(ShellTest, InputHelpersRemoveWhatTheySayAndLeaveTheRest) {
    PostMessage(WM_USER, 1, 0);
    PostMessage(WM_KEYDOWN, 'A', 1);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    PostMessage(WM_KEYUP, 'A', 1);
    PostMessage(WM_LBUTTONUP, 0, MakeLParam(5, 5));

    Message m;
    // A pending button-up is removed and ends the drag.
    EXPECT_EQ(MouseStillDown(), 0);
    // Passing false leaves a found message in the queue, so this checks without disturbing what
    // follows.
    EXPECT_FALSE(PeekMessage(m, WM_LBUTTONUP, WM_LBUTTONUP, false));
    // Keys first, then the click.
    EXPECT_EQ(TakeKeyOrClick(), 1);
    // The first call took the key-down, though the click was posted before the key-up. The key-up
    // is still there and goes next, ahead of the click.
    ASSERT_TRUE(PeekMessage(m, WM_KEYFIRST, WM_KEYLAST, false));
    EXPECT_EQ(m.kind, uint32_t(WM_KEYUP));
    EXPECT_EQ(TakeKeyOrClick(), 1);
    EXPECT_EQ(TakeKeyOrClick(), 1);  // the click
    EXPECT_EQ(TakeKeyOrClick(), 0);
    // WM_USER was posted first and passed over by each helper; the range 0, 0 accepts a message of
    // any kind.
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_USER));

    PostMessage(WM_KEYDOWN, 'B', 1);
    PostMessage(WM_USER, 4, 0);
    PostMessage(WM_RBUTTONDOWN, 0, 0);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // Must take the key and both button presses but leave the WM_USER that stands between them.
    FlushInput();
    EXPECT_EQ(PendingMessageCount(), 1);
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_USER));
}

// A screen that records what reaches it and grays Exit whenever a menu is initialised.
class RecordingScreen final : public Screen {
public:
    // Static, so the test can read the results without casting the Screen that the context owns.
    static inline std::vector<uint64_t> commands;
    static inline int initMenus = 0;
    // The command's id is the low 16 bits of wParam; the rest is masked off.
    void Command(uint64_t wParam, uint16_t, uint16_t) override { commands.push_back(wParam & 0xFFFF); }
    void InitMenu(Menu menu) override {
        ++initMenus;
        EnableMenuItem(menu, IdOf(CommandId::Exit), grayExit ? ItemState::Grayed : ItemState::Enabled);
    }
    static inline bool grayExit = true;
};

// Delivers the key press and release directly to the main widget before returning, but the
// resulting command is only seen after pumping. The assertion leaves this helper alone, not the
// calling test.
void SendCtrlKey(int qtKey) {
    QWidget* w = qt::MainWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::ControlModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::ControlModifier);
    QApplication::sendEvent(w, &release);
}

TEST_F(ShellTest, AcceleratorOfAGrayedItemSendsNothing) {
    ASSERT_TRUE(StartUp());
    // StartUp leaves a request for the title screen in the queue. If it stayed, pumping would
    // replace the recording screen installed next.
    ClearMessageQueue();
    App().currentScreen = std::make_unique<RecordingScreen>();
    RecordingScreen::commands.clear();
    RecordingScreen::initMenus = 0;

    App().menus.ShowStartBar(OwnedMenu(LoadMenuResource(108)));  // File: About, Exit
    const Menu bar = App().menus.Bar();
    ASSERT_NE(bar, nullptr);

    RecordingScreen::grayExit = true;
    SendCtrlKey(Qt::Key_Q);
    PumpAll();
    // The menu is initialised before the item's state is looked at, so a screen's graying already
    // counts for the keystroke that prompted it.
    EXPECT_GE(RecordingScreen::initMenus, 1);
    EXPECT_TRUE(RecordingScreen::commands.empty());

    RecordingScreen::grayExit = false;
    SendCtrlKey(Qt::Key_Q);
    PumpAll();
    ASSERT_EQ(RecordingScreen::commands.size(), 1u);
    EXPECT_EQ(RecordingScreen::commands[0], uint64_t(IdOf(CommandId::Exit)));

    // With the bar hidden the command is sent whatever the item's state.
    RecordingScreen::grayExit = true;
    // Grayed by hand, so the command sent below shows that the state is ignored and not that the
    // item happened to be enabled.
    EnableMenuItem(bar, IdOf(CommandId::Exit), ItemState::Grayed);
    HideMenuBar();
    SendCtrlKey(Qt::Key_Q);
    PumpAll();
    // The counts add up over the test: one from the enabled item, now two, and three after the
    // popup is detached.
    EXPECT_EQ(RecordingScreen::commands.size(), 2u);
    RestoreMenuBar();

    ASSERT_EQ(GetMenuBar(), bar);

    // So it is when the item's popup is detached from the bar.
    OwnedMenu file(GetSubMenu(bar, 0));
    // Once removed, the popup no longer belongs to the bar, so the owner declared above is what
    // frees it.
    ASSERT_TRUE(RemoveMenuItem(bar, 0));
    SendCtrlKey(Qt::Key_Q);
    PumpAll();
    EXPECT_EQ(RecordingScreen::commands.size(), 3u);
}

// A screen that counts the keys and clicks that reach it.
class InputCountingScreen final : public Screen {
public:
    static inline int keys = 0;
    static inline int clicks = 0;
    void KeyDown(uint32_t, uint32_t) override { ++keys; }
    void LButtonDown(uint64_t, int16_t, int16_t) override { ++clicks; }
};

TEST_F(ShellTest, AKeyAndAClickBehindAltF4NeverReachTheScreen) {
    // With and without the window procedure registered with the platform.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        ASSERT_TRUE(StartUp());
        if (registered) SetWindowProcedure(&WindowProc);
        ClearMessageQueue();
        App().currentScreen = std::make_unique<InputCountingScreen>();
        InputCountingScreen::keys = 0;
        InputCountingScreen::clicks = 0;
        QWindow* window = qt::MainWidget()->windowHandle();
        // All three inputs are sent before any pumping, so the key and the click arrive behind the
        // close and must be dropped with the window.
        QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
        QTest::keyClick(window, Qt::Key_A, Qt::NoModifier);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        EXPECT_TRUE(PumpAll()) << "the loop ends";
        EXPECT_EQ(InputCountingScreen::keys, 0);
        EXPECT_EQ(InputCountingScreen::clicks, 0);
        EXPECT_FALSE(HasMainWindow());
        // TearDown runs only after both rounds, so the first has to unregister, shut down and
        // empty the queue itself before StartUp is called again.
        SetWindowProcedure(nullptr);
        ShutDown();
        ClearMessageQueue();
    }
}

TEST_F(ShellTest, ListBoxColoursComeFromTheDataAttachedToTheBox) {
    ASSERT_TRUE(StartUp());
    ListBox box = CreateListBox(Rect{10, 10, 110, 110}, 1018);
    ASSERT_NE(box, nullptr);
    // The box is given the address of this local, so the data must outlive its use; it is detached
    // before the box is destroyed.
    ListColours colours{OwnedBrush(CreateSolidBrush(0xFFFFFF)), Rgb(0, 0, 255)};
    SetListBoxUserData(box, &colours);

    // Filler values that match neither expected colour. The message carries this structure's
    // address in wParam and the box in lParam; the colours come back through the structure and the
    // brush as the result.
    ControlColours out{0x123456, 0x654321};
    int64_t brush =
        WindowProc(Message{WM_CTLCOLORLISTBOX, reinterpret_cast<uint64_t>(&out), reinterpret_cast<int64_t>(box)});
    EXPECT_EQ(brush, reinterpret_cast<int64_t>(colours.brush.get()));
    EXPECT_EQ(out.text, Rgb(0, 0, 255));
    EXPECT_EQ(out.background, 0xFFFFFFu);

    // A box without colours of its own keeps the defaults.
    SetListBoxUserData(box, nullptr);
    ControlColours untouched{0x123456, 0x654321};
    EXPECT_EQ(
        WindowProc(Message{WM_CTLCOLORLISTBOX, reinterpret_cast<uint64_t>(&untouched), reinterpret_cast<int64_t>(box)}),
        0);
    // Returning 0 is not enough: the caller's structure must be left as it was.
    EXPECT_EQ(untouched.text, 0x123456u);
    DestroyListBox(box);
}

// Clearing the queue removes the title screen's request, so pumping runs with no current screen.
// Even the Exit command must not end the loop, and the invalid region must be cleared.
TEST_F(ShellTest, MessagesBeforeTheFirstScreenAreConsumed) {
    ASSERT_TRUE(StartUp());
    ClearMessageQueue();
    PostMessage(WM_KEYDOWN, 'A', 1);
    PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::Exit)), 0);
    InvalidateRect(nullptr, true);
    EXPECT_FALSE(PumpAll());
    EXPECT_FALSE(HasInvalidRegion());
    EXPECT_EQ(App().currentScreen, nullptr);
}

TEST_F(ShellTest, ScreenSequenceAndTheStartScreensRules) {
    ASSERT_TRUE(StartUp());
    // Title screen (10) first, which hands over to the start screen (1).
    PumpAll();
    ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    Menu bar = GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(App().menus.Bar(), bar) << "the context's";
    EXPECT_EQ(GetMenuItemText(bar, IdOf(CommandId::About)).value_or(""), "&About Quillmaze...");

    // Ctrl alone changes nothing.
    PostMessage(WM_KEYDOWN, VK_CONTROL, 1);
    PumpOnce();
    EXPECT_EQ(PendingMessageCount(), 0);
    EXPECT_NE(App().currentScreen, nullptr);

    // A letter, Escape or a click asks for the puzzle screen, whose Open dialog (cancelled here)
    // brings the start screen back.
    struct Input {
        uint32_t kind;
        uint64_t w;
    };
    for (Input in : {Input{WM_KEYDOWN, 'A'}, Input{WM_KEYDOWN, VK_ESCAPE}, Input{WM_LBUTTONDOWN, MK_LBUTTON}}) {
        SwitchScreen(StartScreenCode);
        PostMessage(in.kind, in.w, 1);
        // A single pass, so the screen request that the input posts is still in the queue to be
        // looked at. PumpAll below then acts on it.
        PumpOnce();
        Message m;
        ASSERT_TRUE(PeekMessage(m, WM_USER, WM_USER, false));
        EXPECT_EQ(m.wParam, uint64_t(PuzzleScreenCode));
        // Forgets earlier dialogs, so the first entry below is the one this input opened.
        ModalHost::ClearShown();
        PumpAll();
        ASSERT_FALSE(ModalHost::Shown().empty());
        EXPECT_EQ(ModalHost::Shown()[0].kind, ModalKind::CommonDialog);
        EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    }

    // The About box is dialog 116: the picture, and the version written in the strip under it.
    SwitchScreen(StartScreenCode);
    int inkUnder = 0;
    Rect client;
    // The callback runs while the dialog is up, the only time its surface can be grabbed, and IDOK
    // then closes it. It writes to locals by reference, so they must live until PumpAll has
    // returned.
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
        client = GetDialogClientRect(d);
        Bitmap shown = GrabDialogSurface(d);
        // Starts below the picture and counts purely black pixels, which are taken as the
        // version's lettering.
        for (int y = 484; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) inkUnder += GetBitmapPixel(shown, x, y) == Rgb(0, 0, 0) ? 1 : 0;
        DeleteObject(shown);
    }));
    PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::About)), 0);
    ModalHost::ClearShown();
    PumpAll();
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].templateId, 116);
    EXPECT_GE(client.bottom, 482 + 16);
    EXPECT_GT(inkUnder, 20) << "the version stands under the picture";
    EXPECT_EQ(std::string(kVersionText), "Version " + std::string(QM_TEST_VERSION));

    // Ctrl+Q ends the program from the start screen.
    SendCtrlKey(Qt::Key_Q);
    EXPECT_TRUE(PumpAll());
}

TEST_F(ShellTest, StartScreenShowsThePictureInThePlayAreaOnBlack) {
    ASSERT_TRUE(StartUp());
    PumpAll();
    ASSERT_NE(App().currentScreen, nullptr);
    // Forces a full repaint, so the surface copied below holds what the start screen draws.
    InvalidateRect(nullptr, true);
    PumpAll();
    std::filesystem::path png = test::OutputFolder() / "start-screen.png";
    ASSERT_TRUE(SaveWindowSurfacePng(png.string()));
    Bitmap surface = CopyWindowSurface();
    ASSERT_NE(surface, nullptr);
    const Rect area = App().playArea;
    // Outside the play area the window stays black; inside, the picture shows.
    if (area.left > 0) {
        EXPECT_EQ(GetBitmapPixel(surface, area.left - 1, area.top + 10), 0u);
    }
    int coloured = 0;
    // Samples every 16th pixel: 640 / 16 = 40 columns by 480 / 16 = 30 rows. More than half must
    // be other than black, which leaves room for dark parts of the picture.
    for (int y = area.top; y < area.bottom; y += 16)
        for (int x = area.left; x < area.right; x += 16)
            if (GetBitmapPixel(surface, x, y) != 0) ++coloured;
    EXPECT_GT(coloured, 600);  // of 1200 samples
    DeleteObject(surface);
}

}  // namespace
}  // namespace qm
