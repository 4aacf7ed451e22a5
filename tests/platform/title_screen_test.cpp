// The title screen through the shell's loop, with the title library the build puts beside the
// program: the schedule on a test clock, what ends it and what does not, the cursor, the chime,
// a missing library, and that the real loop sleeps between frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "app/TitleScreen.h"
#include "platform/Clock.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "shell/Application.h"
#include "shell/Screen.h"
#include "shell/Shell.h"
#include "support/FreshContext.h"
#include "support/IndexedDib.h"
#include "support/ManualClock.h"
#include "support/PlatformEnvironment.h"
#include "support/SoundRecording.h"
#include "support/TempDir.h"
#include "title/TitleSchedule.h"

namespace qm {
namespace {

using namespace platform;
using test::IndexedDib;

// The factory is installed as a plain function pointer and cannot carry a path, so the path
// travels in this global. It must be set before the title screen is made.
std::string g_library;

// Only the title screen is made here, to give it the test's library path; other codes get the
// program's own screens, so the start screen that follows is the real one.
std::unique_ptr<Screen> Screens(int code) {
    if (code == TitleScreenCode) return std::make_unique<TitleScreen>(g_library);
    return MakeScreen(code);
}

bool CursorHidden() { return qt::MainWidget() && qt::MainWidget()->cursor().shape() == Qt::BlankCursor; }

// The cast of a null pointer is null, so both checks also answer false while there is no current
// screen.
bool IsTitle() { return dynamic_cast<TitleScreen*>(App().currentScreen.get()) != nullptr; }
bool IsStart() { return dynamic_cast<StartScreen*>(App().currentScreen.get()) != nullptr; }

bool StartScreenAsked() {
    Message m;
    // Peeks without removing, so the request stays queued and a later PumpOnce can still carry out
    // the switch.
    return PeekMessage(m, WM_USER, WM_USER, false) && m.wParam == uint64_t(StartScreenCode);
}

IndexedDib LibraryPicture(int id) {
    ResourceLibrary library = LoadResourceLibrary(QM_TITLE_LIBRARY);
    std::optional<std::vector<uint8_t>> bytes = LoadResource(library, ResourceType::Bitmap, id);
    // The resource was returned as a vector of its own, so the library can be freed before the
    // picture is decoded.
    FreeResourceLibrary(library);
    std::optional<IndexedDib> dib = bytes ? IndexedDib::From(*bytes) : std::nullopt;
    EXPECT_TRUE(dib.has_value()) << "bitmap " << id;
    return dib.value_or(IndexedDib{});
}

// Every other pixel of a rectangle of the window.
std::vector<ColorRef> WindowPixels(const Rect& r) {
    std::vector<ColorRef> out;
    Bitmap surface = CopyWindowSurface();
    // Rows first, then columns, in steps of two: FramePixels walks a frame the same way, so the
    // two vectors can be compared directly. Right and bottom are exclusive.
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) out.push_back(GetBitmapPixel(surface, x, y));
    DeleteObject(surface);
    return out;
}

// The same pixels of frame `frame` of a strip.
std::vector<ColorRef> FramePixels(const IndexedDib& strip, const TitleElement& e, int frame) {
    std::vector<ColorRef> out;
    // The frames of a strip are stacked from the top down, so frame 2 starts at row 2 *
    // frameHeight.
    for (int y = 0; y < e.frameHeight; y += 2)
        for (int x = 0; x < e.frameWidth; x += 2) out.push_back(strip.Colour(x, frame * e.frameHeight + y));
    return out;
}

// An element's destination is relative to the picture, and `area` says where the picture lies in
// the window; their sum is the frame's place in the window.
Rect Inset(const TitleElement& e, const Rect& area) {
    return Rect{area.left + e.destination.x, area.top + e.destination.y, area.left + e.destination.x + e.frameWidth,
                area.top + e.destination.y + e.frameHeight};
}

class TitleScreenTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    void SetUp() override {
        ResetPlatformState();
        // Set anew for each test, because the test without a library leaves another path in the
        // global.
        g_library = QM_TITLE_LIBRARY;
        SetScreenFactory(&Screens);
    }
    void TearDown() override {
        ShutDown();
        ResetPlatformState();
    }

    // Starts the program with the test clock at tick t0 and runs the loop up to the title
    // screen's activation.
    void StartAt(int32_t t0) {
        SetClockSource(&clock);
        // A tick is 16 units of the clock, so t0 = 10000 sets it to 160000. The clock then stands
        // still until RunTick, which makes t0 the tick of the title screen's activation.
        clock.Set(uint64_t(t0) * 16);
        ASSERT_TRUE(StartUp());
        for (int i = 0; i < 20 && !IsTitle(); ++i) PumpOnce();
        ASSERT_TRUE(IsTitle());
        // Worked out from the actual client area, so the tests don't depend on the window's size.
        area = CentredTitleArea(ClientRect(), 640, 480);
    }

    // One pass of the loop at `tick`: what is queued first (but not a switch, which a test
    // looks at), then the idle step.
    void RunTick(int32_t tick) {
        clock.Set(uint64_t(tick) * 16);
        Message m;
        // Looks before it pumps and stops at WM_USER, the request to switch screens; pumping that
        // would replace the title screen before StartScreenAsked could see it.
        for (int i = 0; i < 20 && PeekMessage(m, 0, 0, false) && m.kind != WM_USER; ++i) PumpOnce();
        // The idle step needs an empty queue. With a switch still waiting, this PumpOnce would
        // carry it out instead.
        if (!PeekMessage(m, 0, 0, false)) PumpOnce();
    }

    void Screenshot(const std::string& name) {
        const std::filesystem::path folder = test::OutputFolder() / "title";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(SaveWindowSurfacePng((folder / name).string()));
    }

    ManualClock clock;
    Rect area{};
};

TEST_F(TitleScreenTest, WithoutInputElementFourPlaysOnScheduleAndTheStartScreenFollows) {
    const int32_t t0 = 10000;
    StartAt(t0);
    const TitleElement& four = TitleElements()[3];
    const IndexedDib title = LibraryPicture(kTitlePictureId);
    const IndexedDib strip = LibraryPicture(four.stripId);
    const Rect inset = Inset(four, area);
    // The picture is up, centred on black, before the first step.
    std::vector<ColorRef> pictureThere;
    for (int y = 0; y < four.frameHeight; y += 2)
        for (int x = 0; x < four.frameWidth; x += 2)
            pictureThere.push_back(title.Colour(four.destination.x + x, four.destination.y + y));
    EXPECT_EQ(WindowPixels(inset), pictureThere);
    // A window no wider than the picture leaves no margin to check.
    if (area.left > 0) {
        const std::vector<ColorRef> beside = WindowPixels(Rect{0, area.top, area.left, area.bottom});
        EXPECT_EQ(std::count(beside.begin(), beside.end(), 0u), std::ptrdiff_t(beside.size())) << "black beside it";
    }
    EXPECT_TRUE(CursorHidden());

    // Offsets from t0 at which the inset changed. Its size before each push is also the index of
    // the frame expected: the change at 151 must show frame 0, the one at 191 frame 5.
    std::vector<int32_t> changes;
    std::vector<ColorRef> last = WindowPixels(inset);
    std::optional<int32_t> end;
    // The limit of 800 lies beyond the expected end at 672, so a sequence that never ends fails
    // the test instead of hanging it.
    for (int32_t tick = t0 + 1; tick <= t0 + 800 && !end; ++tick) {
        RunTick(tick);
        if (StartScreenAsked()) end = tick;
        std::vector<ColorRef> now = WindowPixels(inset);
        if (now != last) {
            // The frame shown is the strip's next one, whole.
            EXPECT_EQ(now, FramePixels(strip, four, int(changes.size()))) << "at T0+" << tick - t0;
            changes.push_back(tick - t0);
            last = std::move(now);
        }
        if (tick == t0 + 1) Screenshot("title-first-step.png");
        if (tick == t0 + 120) Screenshot("title-before-the-name-is-found.png");
        if (tick == t0 + 170) Screenshot("title-ringing-the-name.png");
        if (tick == t0 + 400) Screenshot("title-holding.png");
        // The cursor must stay hidden up to t0 + 671; at 672 the sequence ends and shows it again.
        if (tick < t0 + 672) {
            ASSERT_TRUE(CursorHidden()) << "at T0+" << tick - t0;
        }
    }
    EXPECT_EQ(changes, (std::vector<int32_t>{151, 159, 167, 175, 183, 191}));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end - t0, 672);
    EXPECT_FALSE(CursorHidden()) << "shown again as the sequence ends";
    // The request was only peeked at so far; this pass makes the switch.
    PumpOnce();
    EXPECT_TRUE(IsStart());
    EXPECT_FALSE(CursorHidden());
}

TEST_F(TitleScreenTest, AKeyAClickOrACommandEndsItAtOnceOtherInputDoesNot) {
    struct Case {
        const char* what;
        uint32_t kind;
        uint64_t wParam;
        int64_t lParam;
        bool ends;
    };
    const Case cases[] = {
        {"a letter", WM_KEYDOWN, 'A', 1, true},
        {"Ctrl alone", WM_KEYDOWN, VK_CONTROL, 1, true},
        {"a left click", WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(300, 300), true},
        {"a command", WM_COMMAND, uint64_t(IdOf(CommandId::About)), 0, true},
        {"a key-up", WM_KEYUP, 'A', int64_t(0xC0000001), false},
        {"a button-up", WM_LBUTTONUP, 0, MakeLParam(300, 300), false},
        {"a mouse move", WM_MOUSEMOVE, 0, MakeLParam(310, 300), false},
        {"a right click", WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(300, 300), false},
        {"a character", WM_CHAR, 'a', 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t t0 = 20000;
        StartAt(t0);
        // The input arrives 30 ticks in, with the sequence under way but well before element 4
        // begins at 151.
        for (int32_t tick = t0 + 1; tick <= t0 + 30; ++tick) RunTick(tick);
        PostMessage(c.kind, c.wParam, c.lParam);
        // A single pass has to be enough, which is what ending at once means here.
        PumpOnce();
        EXPECT_EQ(StartScreenAsked(), c.ends);
        EXPECT_EQ(CursorHidden(), !c.ends);
        if (!c.ends) {
            // Still animating: element 4 begins on time.
            const Rect inset = Inset(TitleElements()[3], area);
            const std::vector<ColorRef> before = WindowPixels(inset);
            // Runs up to t0 + 151, the tick at which element 4 shows its first frame, so the inset
            // must differ from before.
            for (int32_t tick = t0 + 31; tick <= t0 + 151; ++tick) RunTick(tick);
            EXPECT_FALSE(StartScreenAsked());
            EXPECT_NE(WindowPixels(inset), before);
        }
        PumpOnce();
        EXPECT_EQ(IsStart(), c.ends);
        // The next case calls StartUp again and needs a new window and an empty queue; a message
        // left over could end its title screen early.
        ShutDown();
        DestroyMainWindow();
        ClearMessageQueue();
    }
}

TEST_F(TitleScreenTest, RealInputEndsItOnAKeyNotOnAMove) {
    StartAt(30000);
    QWindow* window = qt::MainWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, QPoint(200, 200));
    QTest::mouseMove(window, QPoint(260, 240));
    for (int32_t tick = 30001; tick <= 30010; ++tick) RunTick(tick);
    EXPECT_FALSE(StartScreenAsked());
    EXPECT_TRUE(IsTitle());
    // Ctrl+Q goes on to the start screen like any key; it does not end the program.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(qt::MainWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(qt::MainWidget(), &release);
    Message m;
    // PumpOnce returns false on a quit message. Both key events are queued by now, and the loop
    // works through them and the switch they cause.
    for (int i = 0; i < 10 && PeekMessage(m, 0, 0, false); ++i) ASSERT_TRUE(PumpOnce()) << "no quit";
    EXPECT_TRUE(IsStart());
    EXPECT_FALSE(CursorHidden());
}

TEST_F(TitleScreenTest, WhatIsErasedMeanwhileGetsThePictureBack) {
    StartAt(50000);
    for (int32_t tick = 50001; tick <= 50010; ++tick) RunTick(tick);
    const std::vector<ColorRef> shown = WindowPixels(area);
    InvalidateRect(nullptr, true);
    Message m;
    ASSERT_TRUE(PeekMessage(m, 0, 0, false));
    EXPECT_EQ(m.kind, uint32_t(WM_PAINT));
    PumpOnce();
    // The paint has to validate the window, or the same paint message would come back on every
    // pass.
    EXPECT_FALSE(HasInvalidRegion());
    // The clock has not moved since `shown` was taken, so no new frame can account for a
    // difference.
    EXPECT_EQ(WindowPixels(area), shown);
    EXPECT_TRUE(IsTitle());
}

TEST_F(TitleScreenTest, WithoutTheLibraryItShowsBlackAndAsksForTheStartScreen) {
    test::TempDir dir;
    const std::string notABundle = dir.File("fallow.rcc");
    std::ofstream(notABundle) << "qres, or so it says";
    // A file that is absent and one that is no resource bundle must lead to the same result as
    // having no library.
    for (const std::string& path : {dir.File("missing.rcc"), notABundle, std::string()}) {
        SCOPED_TRACE(path);
        g_library = path;
        SetClockSource(&clock);
        ASSERT_TRUE(StartUp());
        // Something on the window first, so the black is the title screen's own.
        if (Dc dc = GetWindowDc()) {
            FillRect(dc, ClientRect(), GetStockBrush(StockBrush::White));
            ReleaseDc(dc);
        }
        for (int i = 0; i < 20 && !IsTitle(); ++i) PumpOnce();
        ASSERT_TRUE(IsTitle());
        EXPECT_TRUE(StartScreenAsked());
        EXPECT_FALSE(CursorHidden());
        const std::vector<ColorRef> all = WindowPixels(ClientRect());
        EXPECT_EQ(std::count(all.begin(), all.end(), 0u), std::ptrdiff_t(all.size())) << "all black";
        // With nothing to animate, the screen must not keep the loop busy while the switch waits.
        EXPECT_FALSE(App().currentScreen->HasIdleWork());
        PumpOnce();
        EXPECT_TRUE(IsStart());
        ShutDown();
        DestroyMainWindow();
        ClearMessageQueue();
    }
}

TEST_F(TitleScreenTest, TheChimePlaysInTheBackgroundAndStopsWithTheScreen) {
    // Recording has to begin before StartAt, because the chime starts while the title screen is
    // being activated.
    test::SoundRecording rec;
    StartAt(40000);
    // Whatever played is stopped, then the chime starts.
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events.front().kind, test::SoundEvent::Stop);
    ASSERT_EQ(rec.events.back().kind, test::SoundEvent::Play);
    // The count so far is also the index of the next event, which is how the last check finds the
    // first sound event after the key.
    const size_t played = rec.events.size();
    const test::SoundEvent play = rec.events.back();
    EXPECT_FALSE(play.synchronous);
    EXPECT_EQ(play.at, 40000u * 16);
    EXPECT_EQ(play.format.bitsPerSample, 16);
    // Bytes divided by blockAlign give sample frames, and frames divided by the rate give seconds:
    // 88200 bytes at 2 per frame and 22050 Hz last 2 s.
    const double seconds = double(play.pcm.size()) / play.format.blockAlign / play.format.sampleRate;
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 3.0);
    for (int32_t tick = 40001; tick <= 40010; ++tick) RunTick(tick);
    EXPECT_EQ(rec.events.size(), played) << "the steps leave the sound alone";
    // The first pass handles the key and only queues the switch; the second makes it, and that is
    // when the sound stops.
    PostMessage(WM_KEYDOWN, VK_SPACE, 1);
    PumpOnce();
    EXPECT_EQ(rec.events.size(), played) << "it plays on until the screen goes";
    PumpOnce();
    ASSERT_TRUE(IsStart());
    ASSERT_GT(rec.events.size(), played);
    EXPECT_EQ(rec.events[played].kind, test::SoundEvent::Stop);
}

// User and system time of the whole process since it started, so only the difference of two calls
// means anything.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(TitleScreenTest, TheLoopSleepsBetweenFrames) {
    // The real clock and the real loop: two seconds of the sequence, measured once the title
    // screen is up.
    ASSERT_TRUE(StartUp());
    const Rect inset = Inset(TitleElements()[0], CentredTitleArea(ClientRect(), 640, 480));
    // Holds each distinct look of the inset once, so its size counts how many different pictures
    // were sampled.
    std::set<std::vector<ColorRef>> seen;
    bool titleShown = true;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // Stays false once another screen has been seen, even if the title came back.
        titleShown = titleShown && IsTitle();
        seen.insert(WindowPixels(inset));
    });
    sampler.start(100);
    std::chrono::steady_clock::time_point wallStart;
    double cpuStart = 0;
    // Measuring starts 300 ms in, which keeps the cost of start-up out of the figure; the second
    // timer at 2300 ms closes a stretch of about 2 s and ends the loop.
    QTimer::singleShot(300, [&] {
        wallStart = std::chrono::steady_clock::now();
        cpuStart = CpuSeconds();
    });
    double cpu = 0, wall = 0;
    QTimer::singleShot(2300, [&] {
        cpu = CpuSeconds() - cpuStart;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        PostQuitMessage(0);
    });
    EXPECT_EQ(RunMessageLoop(), 0);
    sampler.stop();
    std::printf("title sequence: %.3f s of CPU over %.3f s\n", cpu, wall);
    EXPECT_TRUE(titleShown);
    EXPECT_GE(seen.size(), 5u) << "the glint under the name moves";
    // Timers fire late on a busy machine; the ratio only needs a long enough stretch.
    EXPECT_GT(wall, 1.0);
    // Over 2 s this allows 0.5 s of CPU, the sampling included. A loop that never slept would use
    // nearly as much CPU as wall time.
    EXPECT_LT(cpu, 0.25 * wall) << "the loop spins between frames";
}

}  // namespace
}  // namespace qm
