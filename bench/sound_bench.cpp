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
#include <vector>

#include "platform/Sound.h"
#include "platform/Window.h"

namespace {

using namespace qm::platform;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A RIFF WAVE image of a quiet tone, 44100 Hz, two channels of 16 bits.
std::vector<uint8_t> Tone(uint32_t milliseconds) {
    constexpr uint32_t kRate = 44100;
    const uint32_t frames = kRate * milliseconds / 1000;
    std::vector<uint8_t> image;
    for (char c : {'R', 'I', 'F', 'F'}) image.push_back(uint8_t(c));
    PutLe(image, 36 + frames * 4, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) image.push_back(uint8_t(c));
    PutLe(image, 16, 4);
    PutLe(image, 1, 2);  // PCM
    PutLe(image, 2, 2);
    PutLe(image, kRate, 4);
    PutLe(image, kRate * 4, 4);
    PutLe(image, 4, 2);
    PutLe(image, 16, 2);
    for (char c : {'d', 'a', 't', 'a'}) image.push_back(uint8_t(c));
    PutLe(image, frames * 4, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = int16_t(std::lround(3000 * std::sin(2 * std::numbers::pi * 660 * i / kRate)));
        PutLe(image, uint16_t(v), 2);
        PutLe(image, uint16_t(v), 2);
    }
    return image;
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
