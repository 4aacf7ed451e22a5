// Sound: what reaches the output and when a synchronous play returns, through the recorder; on a
// sound server in the process, when a synchronous play ends and what becomes of the input that
// arrives meanwhile; and, where the machine has an audio output, the real one.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/Sounds.h"
#include "shell/Shell.h"
#include "support/FakeSoundServer.h"
#include "support/ManualClock.h"
#include "support/PlatformEnvironment.h"
#include "support/SoundRecording.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using namespace platform;
using test::FmtFields;
using test::PatternBytes;
using test::PcmWave;
using test::SoundEvent;
using test::SoundRecording;
using test::WaveBuilder;
// Short names for the expected event lists, which are compared whole, so an extra or missing stop
// fails as well.
constexpr SoundEvent::Kind kPlay = SoundEvent::Play;
constexpr SoundEvent::Kind kStop = SoundEvent::Stop;

bool HasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

// Puts a manual clock in for one scope. The destructor body runs before the member is destroyed,
// so the platform never holds a pointer to a dead clock.
class ClockScope {
public:
    explicit ClockScope(uint64_t start) : clock(start) { SetClockSource(&clock); }
    ~ClockScope() { SetClockSource(nullptr); }
    ManualClock clock;
};

// Real elapsed time, taken from the standard library so that it does not depend on the platform's
// clock source.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each play gives a stop and then a play, and StopSound adds a stop of its own, hence five events
// with the plays at 1 and 4. A 24-bit stereo frame is 6 bytes, so of 27 data bytes four frames, 24
// bytes, are handed over and the last 3 are dropped.
TEST(Sound, EachPlayStopsWhatPlaysThenHandsOverTheSamples) {
    SoundRecording rec;
    // The samples given are the data chunk's whole frames, wherever it lies in the image.
    const std::vector<uint8_t> stereo24 = WaveBuilder()
                                              .Chunk("LIST", PatternBytes(3))
                                              .Fmt(FmtFields{1, 2, 32000, 24, std::nullopt})
                                              .Data(PatternBytes(27))
                                              .Image();
    // In 8-bit mono a frame is one byte, so all 5 bytes count and the odd length loses nothing.
    const std::vector<uint8_t> mono8 = PcmWave(FmtFields{1, 1, 8000, 8, std::nullopt}, PatternBytes(5));

    EXPECT_TRUE(PlayWaveImage(stereo24, false));
    StopSound();
    EXPECT_TRUE(PlayWaveImage(mono8, true));

    ASSERT_EQ(rec.Kinds(), (std::vector{kStop, kPlay, kStop, kStop, kPlay}));
    const SoundEvent& first = rec.events[1];
    EXPECT_FALSE(first.synchronous);
    EXPECT_EQ(first.format.channels, 2);
    EXPECT_EQ(first.format.sampleRate, 32000u);
    EXPECT_EQ(first.format.bitsPerSample, 24);
    EXPECT_EQ(first.pcm, PatternBytes(24));
    const SoundEvent& second = rec.events[4];
    EXPECT_TRUE(second.synchronous);
    EXPECT_EQ(second.format.bitsPerSample, 8);
    EXPECT_EQ(second.pcm, PatternBytes(5));
}

TEST(Sound, AnImageThatIsNotASoundOnlyStopsWhatPlays) {
    SoundRecording rec;
    const FmtFields mono16{1, 1, 22050, 16, std::nullopt};
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        WaveBuilder().Fmt(mono16).Image(),                                   // no samples
        PcmWave(FmtFields{3, 1, 22050, 32, std::nullopt}, PatternBytes(8)),  // float
        PcmWave(FmtFields{1, 1, 22050, 16, 3}, PatternBytes(8)),             // wrong block align
        WaveBuilder().Data(PatternBytes(8)).Fmt(mono16).Image(),             // fmt after data
    };
    for (const std::vector<uint8_t>& image : broken) {
        rec.events.clear();
        EXPECT_FALSE(PlayWaveImage(image, true));
        EXPECT_EQ(rec.Kinds(), std::vector{kStop});
    }
}

// The recorder is told that a sound lasts 750 ms and the clock is manual, so no real time is
// spent. The play is handed over at 5000 and the call returns at 5750: the wait follows the start
// of the sound.
TEST(Sound, SynchronousPlayReturnsWhenTheSoundHasEnded) {
    ClockScope time(5000);
    SoundRecording rec(750);
    const std::vector<uint8_t> image = test::ToneWave(8000, 750, 440);

    EXPECT_TRUE(PlayWaveImage(image, true));
    EXPECT_EQ(NowMilliseconds(), 5750u);
    ASSERT_EQ(rec.Kinds(), (std::vector{kStop, kPlay}));
    EXPECT_EQ(rec.events[1].at, 5000u);

    EXPECT_TRUE(PlayWaveImage(image, false));
    EXPECT_EQ(NowMilliseconds(), 5750u);  // the background play does not wait
}

// PlaySoundImage plays synchronously, so the 300 ms block moves the clock from 100 to 400. A null
// block and one that is no sound image give a stop only and must leave the time unchanged.
TEST(Sound, PlaySoundImagePlaysTheBlockToItsEndOrOnlyStops) {
    ClockScope time(100);
    SoundRecording rec(300);
    PlaySoundImage(nullptr);
    EXPECT_EQ(rec.Kinds(), std::vector{kStop});
    EXPECT_EQ(NowMilliseconds(), 100u);

    rec.events.clear();
    const SoundBlock block = test::ToneWave(11025, 300, 660);
    PlaySoundImage(&block);
    ASSERT_EQ(rec.Kinds(), (std::vector{kStop, kPlay}));
    EXPECT_TRUE(rec.events[1].synchronous);
    EXPECT_EQ(NowMilliseconds(), 400u);

    rec.events.clear();
    const SoundBlock notASound(100, 0x52);
    PlaySoundImage(&notASound);
    EXPECT_EQ(rec.Kinds(), std::vector{kStop});
    EXPECT_EQ(NowMilliseconds(), 400u);
}

// StartUp was never called here; ShutDown must send its stop even so.
TEST(Sound, TheProgramsEndStopsTheSound) {
    SoundRecording rec;
    ShutDown();
    EXPECT_EQ(rec.Kinds(), std::vector{kStop});
}

// No recorder is in place, so the plays go to the machine itself. They return false although the
// image is good, and the limit of 5 seconds is half the length of the sound, so a synchronous play
// that waited it out would fail.
TEST(Sound, WithoutAnAudioOutputAPlayReturnsAtOnce) {
    if (HasAudioOutput()) GTEST_SKIP() << "this machine has an audio output";
    const std::vector<uint8_t> tenSeconds = test::ToneWave(8000, 10000, 440);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PlayWaveImage(tenSeconds, true));
    EXPECT_FALSE(PlayWaveImage(tenSeconds, false));
    StopSound();
    EXPECT_LT(SecondsSince(start), 5.0);
}

// ---- on a sound server in the process ----

struct ServerCase {
    const char* name;
    uint32_t soundMs;
    qint64 reportedLatencyMs;
    qint64 heardAfterMs;
    int failsAfterMs;
    double atLeast;  // seconds the play must last
    double below;    // and the generous bound it must stay under
};

class ServerTimingTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerTimingTest, ASynchronousPlayEndsWhenTheSoundHasBeenHeard) {
    const ServerCase& c = GetParam();
    test::FakeSoundServer server;
    server.reportedLatencyUs = c.reportedLatencyMs * 1000;
    server.heardAfterUs = c.heardAfterMs * 1000;
    server.failsAfterMs = c.failsAfterMs;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PlayWaveImage(test::ToneWave(22050, c.soundMs, 440), true));
    const double lasted = SecondsSince(start);
    EXPECT_GE(lasted, c.atLeast);
    EXPECT_LT(lasted, c.below);
    EXPECT_EQ(server.formats.size(), 1u);
    StopSound();
}

// The bounds leave the loaded machine room; a fixed stall or a wait for a late server's drain
// (two seconds and more) lies beyond each of them.
INSTANTIATE_TEST_SUITE_P(Servers, ServerTimingTest,
                         ::testing::Values(
                             // Heard as soon as its latency has passed: the play ends then.
                             ServerCase{"HeardOnTime", 350, 40, 40, -1, 0.39, 1.2},
                             // Says it is ahead of the samples: the sound's length is waited all the same.
                             ServerCase{"ClaimsNoLatency", 350, 0, 0, -1, 0.35, 1.2},
                             // Holds two seconds, as a null sink does, but reports 145 ms: that much is allowed, once.
                             ServerCase{"HoldsMoreThanItSays", 350, 145, 2000, -1, 0.49, 1.3},
                             // Reports ten seconds: at most half a second of latency is waited.
                             ServerCase{"ReportsAHugeLatency", 350, 10000, 10000, -1, 0.85, 1.7},
                             // Gives up early: nothing more will be heard, so nothing more is waited.
                             ServerCase{"FailsEarly", 2000, 40, 40, 50, 0.04, 1.0}),
                         [](const ::testing::TestParamInfo<ServerCase>& p) { return std::string(p.param.name); });

TEST(SoundServer, ABackgroundPlayIsNotWaitedOnAndARefusedOneIsNoPlay) {
    test::FakeSoundServer server;
    server.heardAfterUs = 2000000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PlayWaveImage(test::ToneWave(22050, 2000, 440), false));
    EXPECT_LT(SecondsSince(start), 1.0);
    server.refuse = true;
    EXPECT_FALSE(PlayWaveImage(test::ToneWave(22050, 2000, 440), true));
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_EQ(server.formats.size(), 1u);
}

class HeldInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlatformState();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 320, 240));
        ValidateRect(nullptr);  // no paint among the messages taken
    }
    void TearDown() override { ResetPlatformState(); }

    static void Mouse(QEvent::Type type, Point client, Qt::MouseButtons held) {
        const QPointF p(qt::ToWindowPoint(QPoint(client.x, client.y)));
        QMouseEvent event(type, p, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(qt::MainWidget(), &event);
    }
    static void Key(QEvent::Type type, Qt::Key key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(qt::MainWidget(), &event);
    }
    // Each step runs from the sound's event loop, one timer tick after the other, while it plays.
    void DuringTheSound(std::vector<std::function<void()>> steps) {
        server.whilePlaying = [this, steps] {
            for (size_t i = 0; i < steps.size(); ++i) QTimer::singleShot(int(5 * i), qt::MainWidget(), steps[i]);
        };
    }

    // What one pass of a loop sees: the message it takes, if any, then the cursor and the button.
    struct Pass {
        uint32_t kind;  // WM_NULL: no message
        uint64_t key;   // the key code of a key message
        Point cursor;
        bool held;
        bool operator==(const Pass&) const = default;
        friend void PrintTo(const Pass& p, std::ostream* os) {
            *os << "{kind " << p.kind << ", key " << p.key << ", at (" << p.cursor.x << ", " << p.cursor.y << "), "
                << (p.held ? "held" : "up") << "}";
        }
    };
    static Pass TakeOne() {
        Message m;
        Pass pass{WM_NULL, 0, {}, false};
        if (PeekMessage(m, 0, 0, true)) {
            pass.kind = m.kind;
            if (m.kind == WM_KEYDOWN || m.kind == WM_KEYUP) pass.key = KeyCodeOf(m.wParam);
        }
        pass.cursor = GetCursorPos();
        pass.held = IsLeftButtonHeld();
        return pass;
    }

    test::FakeSoundServer server;
};

TEST_F(HeldInputTest, InputDuringASynchronousPlayComesAfterItInOrderOneEventAPass) {
    struct Seen {
        int queued = -1;
        bool held = true;
        Point cursor;
    } seen;
    DuringTheSound({
        [] {
            Mouse(QEvent::MouseButtonPress, Point{10, 10}, Qt::LeftButton);
        },
        [] {
            Mouse(QEvent::MouseMove, Point{40, 15}, Qt::LeftButton);
        },
        [] {
            Mouse(QEvent::MouseMove, Point{60, 25}, Qt::LeftButton);
        },  // the cursor ends here
        [] {
            Mouse(QEvent::MouseButtonRelease, Point{60, 25}, Qt::NoButton);
        },
        [] { Key(QEvent::KeyPress, Qt::Key_A); },
        [] { Key(QEvent::KeyRelease, Qt::Key_A); },
        [] {
            Mouse(QEvent::MouseMove, Point{70, 30}, Qt::NoButton);
        },
        [&] {
            seen = Seen{PendingMessageCount(), IsLeftButtonHeld(), GetCursorPos()};
        },
    });
    SetCursorPos(1, 2);
    EXPECT_TRUE(PlayWaveImage(test::ToneWave(22050, 300, 440), true));
    EXPECT_EQ(seen.queued, 0) << "nothing reaches the queue while the sound plays";
    EXPECT_FALSE(seen.held);
    EXPECT_TRUE(seen.cursor.x == 1 && seen.cursor.y == 2);
    EXPECT_EQ(PendingMessageCount(), 0);

    // Input arriving now queues up behind what was kept.
    Key(QEvent::KeyPress, Qt::Key_B);
    std::vector<Pass> passes;
    for (int i = 0; i < 8; ++i) passes.push_back(TakeOne());
    const std::vector<Pass> expected{
        {WM_LBUTTONDOWN, 0, {10, 10}, true}, {WM_NULL, 0, {60, 25}, true},     {WM_LBUTTONUP, 0, {60, 25}, false},
        {WM_KEYDOWN, 'A', {60, 25}, false},  {WM_KEYUP, 'A', {60, 25}, false}, {WM_NULL, 0, {70, 30}, false},
        {WM_KEYDOWN, 'B', {70, 30}, false},  {WM_NULL, 0, {70, 30}, false},
    };
    EXPECT_EQ(passes, expected);
}

TEST_F(HeldInputTest, WaitsReturnAtOnceWhileKeptInputIsLeft) {
    DuringTheSound({[] {
                        Mouse(QEvent::MouseMove, Point{30, 30}, Qt::NoButton);
                    },
                    [] { Key(QEvent::KeyPress, Qt::Key_C); }});
    EXPECT_TRUE(PlayWaveImage(test::ToneWave(22050, 100, 440), true));
    const auto start = std::chrono::steady_clock::now();
    WaitForInputOrTimeout(5000);  // the polling pause hands nothing over itself
    EXPECT_EQ(GetCursorPos().x, 0);
    WaitMessage();
    EXPECT_EQ(TakeOne(), (Pass{WM_NULL, 0, {30, 30}, false}));
    WaitMessageTimeout(5000);
    EXPECT_EQ(TakeOne(), (Pass{WM_KEYDOWN, 'C', {30, 30}, false}));
    EXPECT_LT(SecondsSince(start), 2.0);
}

TEST_F(HeldInputTest, KeptInputGoesWithTheWindow) {
    DuringTheSound({[] { Mouse(QEvent::MouseButtonPress, Point{10, 10}, Qt::LeftButton); }});
    EXPECT_TRUE(PlayWaveImage(test::ToneWave(22050, 100, 440), true));
    DestroyMainWindow();
    Message m;
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_DESTROY));
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 320, 240));  // posts are taken again
    for (int pass = 0; pass < 3; ++pass) EXPECT_FALSE(PeekMessage(m, WM_MOUSEFIRST, WM_MOUSELAST, true));
    EXPECT_FALSE(IsLeftButtonHeld());
}

// With a sound server (a desktop's, or a null sink of pulseaudio), the sink plays to the end.
TEST(Sound, OnARealOutputASynchronousPlayLastsAsLongAsTheSound) {
    if (!HasAudioOutput()) GTEST_SKIP() << "no audio output";
    const FmtFields stereo24{1, 2, 48000, 24, std::nullopt};
    std::vector<uint8_t> pcm;
    for (int i = 0; i < 48000 * 4 / 10; ++i) {  // 0.4 s of a quiet square wave
        const int32_t v = (i / 55) % 2 ? 0x100000 : -0x100000;
        for (int channel = 0; channel < 2; ++channel) test::PutLe(pcm, uint32_t(v), 3);
    }
    const std::vector<uint8_t> image = PcmWave(stereo24, pcm);

    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PlayWaveImage(image, true));
    const double lasted = SecondsSince(start);
    EXPECT_GE(lasted, 0.4);
    EXPECT_LT(lasted, 0.4 + 1.5);  // at most half a second of latency, and room for a loaded machine

    // Far below the rates a device plays (Qt's sink would divide by zero at 20 frames a second).
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PlayWaveImage(PcmWave(FmtFields{1, 1, 20, 8, std::nullopt}, {0x40, 0xC0, 0x40, 0xC0}), true));
    EXPECT_GE(SecondsSince(start), 0.2);

    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PlayWaveImage(test::ToneWave(22050, 2000, 523), false));
    EXPECT_LT(SecondsSince(start), 1.0);
    StopSound();
}

}  // namespace
}  // namespace qm
