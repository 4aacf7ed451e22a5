// Sound: what reaches the output and when a synchronous play returns, through the recorder; and,
// where the machine has an audio output, the real one.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>

#include <chrono>

#include "platform/Clock.h"
#include "platform/Sound.h"
#include "puzzle/Sounds.h"
#include "shell/Shell.h"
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
constexpr SoundEvent::Kind kPlay = SoundEvent::Play;
constexpr SoundEvent::Kind kStop = SoundEvent::Stop;

bool HasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

class ClockScope {
public:
    explicit ClockScope(uint64_t start) : clock(start) { SetClockSource(&clock); }
    ~ClockScope() { SetClockSource(nullptr); }
    ManualClock clock;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(Sound, EachPlayStopsWhatPlaysThenHandsOverTheSamples) {
    SoundRecording rec;
    // The samples given are the data chunk's whole frames, wherever it lies in the image.
    const std::vector<uint8_t> stereo24 = WaveBuilder()
                                              .Chunk("LIST", PatternBytes(3))
                                              .Fmt(FmtFields{1, 2, 32000, 24, std::nullopt})
                                              .Data(PatternBytes(27))
                                              .Image();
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

TEST(Sound, TheProgramsEndStopsTheSound) {
    SoundRecording rec;
    ShutDown();
    EXPECT_EQ(rec.Kinds(), std::vector{kStop});
}

TEST(Sound, WithoutAnAudioOutputAPlayReturnsAtOnce) {
    if (HasAudioOutput()) GTEST_SKIP() << "this machine has an audio output";
    const std::vector<uint8_t> tenSeconds = test::ToneWave(8000, 10000, 440);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PlayWaveImage(tenSeconds, true));
    EXPECT_FALSE(PlayWaveImage(tenSeconds, false));
    StopSound();
    EXPECT_LT(SecondsSince(start), 5.0);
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
    EXPECT_LT(lasted, 0.4 + 3.5);  // never hangs past the stall limit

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
