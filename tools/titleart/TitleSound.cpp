#include "TitleSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace titleart {
namespace {

constexpr double kSeconds = 2.2;
constexpr double kFadeOut = 0.35;  // the last stretch falls to silence, so the end cannot click
constexpr double kAttack = 0.005;  // raised-cosine onset of every note
constexpr double kNyquistMargin = 10000.0;

struct Bell {
    double start;      // seconds
    double frequency;  // hertz
    double level;
    double decay;  // seconds to fall to 1/e
};

struct Partial {
    double ratio;
    double level;
    double decayFactor;  // how much faster than the fundamental it fades
};

// A celesta-like tone: the octave and twelfth, and one slightly sharp partial for shimmer.
constexpr Partial kPartials[] = {{1.0, 1.0, 1.0}, {2.0, 0.34, 1.8}, {3.0, 0.12, 2.8}, {4.07, 0.05, 4.2}};

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

double Onset(double t, double attack) {
    if (t >= attack) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
}

}  // namespace

std::vector<std::int16_t> TitleChimeSamples() {
    const std::size_t count = static_cast<std::size_t>(std::lround(kSeconds * kSampleRate));
    std::vector<double> mix(count, 0.0);

    // G4 C5 E5 G5 C6 rising, then a quiet sparkle of E6 G6 C7 together.
    std::vector<Bell> bells;
    const int rise[] = {-2, 3, 7, 10, 15};
    for (int i = 0; i < 5; ++i) bells.push_back({0.13 * i, Note(rise[i]), 0.8 + 0.05 * i, 0.55});
    for (int n : {19, 22, 27}) bells.push_back({0.74, Note(n), 0.32, 0.75});

    for (const Bell& b : bells) {
        const std::size_t first = static_cast<std::size_t>(std::lround(b.start * kSampleRate));
        for (std::size_t i = first; i < count; ++i) {
            const double t = static_cast<double>(i - first) / kSampleRate;
            double v = 0.0;
            for (const Partial& p : kPartials) {
                const double f = b.frequency * p.ratio;
                if (f >= kNyquistMargin) continue;
                v += p.level * std::exp(-t * p.decayFactor / b.decay) * std::sin(2.0 * std::numbers::pi * f * t);
            }
            mix[i] += b.level * Onset(t, kAttack) * v;
        }
    }

    // A warm open fifth underneath (C3 G3 C4), swelling in and dying away slowly.
    for (int n : {-21, -14, -9}) {
        const double f = Note(n);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double envelope = Onset(t, 0.30) * std::exp(-t / 1.6);
            mix[i] += 0.16 * envelope *
                      (std::sin(2.0 * std::numbers::pi * f * t) + 0.2 * std::sin(2.0 * std::numbers::pi * 2.0 * f * t));
        }
    }

    const std::size_t fade = std::min(count, static_cast<std::size_t>(std::lround(kFadeOut * kSampleRate)));
    for (std::size_t k = 0; k < fade; ++k) {
        mix[count - fade + k] *=
            0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(k + 1) / static_cast<double>(fade));
    }
    double loudest = 0.0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    const double scale = loudest > 0.0 ? 0.6 * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(std::clamp<long>(std::lround(mix[i] * scale), -32767, 32767));
    }
    return samples;
}

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> WaveImage(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);  // bytes per second
    Put16(out, 2);                // bytes per frame
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace titleart
