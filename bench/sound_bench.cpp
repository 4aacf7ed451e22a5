// How long a synchronous play keeps the program on the machine's default audio output: a 16-bit
// stereo tone of 0.35 s (the found sound's length) and of 0.5 s (a pasted sound), played as the
// program plays them. Reports the wall time of each play and the counter "over_ms", what it took
// beyond the sound's own length: the output's latency, allowed once. Figure to reach: under 200 ms
// over on a desktop's sound server or on PulseAudio's null sink
// (`pulseaudio --start --exit-idle-time=-1`, `pactl load-module module-null-sink`). Without an
// audio output the benchmark reports an error instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/Sound.h"
#include "platform/Window.h"
#include "support/WaveBuilder.h"

namespace {

using namespace qm::platform;

// A RIFF WAVE image of a quiet tone, 44100 Hz, two channels of 16 bits.
std::vector<uint8_t> Tone(uint32_t milliseconds) {
    constexpr uint32_t kRate = 44100;
    const uint32_t frames = kRate * milliseconds / 1000;
    std::vector<uint8_t> pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = int16_t(std::lround(3000 * std::sin(2 * std::numbers::pi * 660 * i / kRate)));
        qm::test::PutLe(pcm, uint16_t(v), 2);
        qm::test::PutLe(pcm, uint16_t(v), 2);
    }
    return qm::test::PcmWave(qm::test::FmtFields{1, 2, kRate, 16, std::nullopt}, pcm);
}

void BM_SynchronousPlay(benchmark::State& state) {
    const auto milliseconds = uint32_t(state.range(0));
    const std::vector<uint8_t> image = Tone(milliseconds);
    double over = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!PlayWaveImage(image, true)) {
            state.SkipWithError("no audio output");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        over += seconds * 1000 - milliseconds;
    }
    StopSound();
    state.counters["over_ms"] = benchmark::Counter(over, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SynchronousPlay)->Arg(350)->Arg(500)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutdownPlatform();
    return 0;
}
