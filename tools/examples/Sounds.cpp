#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace examples {

namespace {

struct Note {
    double start = 0;      // seconds
    double frequency = 0;  // hertz
    double level = 1;
    double decay = 0.2;  // seconds for the note to fall to 1/e
};

struct Partial {
    double ratio;
    double level;
    double decayFactor;  // how much faster than the fundamental it dies away
};

std::vector<Partial> Partials(SoundKind kind) {
    if (kind == SoundKind::Marimba) return {{1.0, 1.0, 1.0}, {3.93, 0.18, 4.0}, {9.2, 0.04, 9.0}};
    return {{1.0, 1.0, 1.0}, {2.0, 0.32, 1.7}, {3.0, 0.11, 2.6}, {4.17, 0.05, 3.5}};
}

constexpr double kAttack = 0.006;  // seconds of the raised-cosine onset
constexpr double kNyquistMargin = 10000.0;

// Renders the notes, fades the last `fadeOut` seconds to silence and scales the loudest sample
// to `peak` of full scale.
std::vector<int16_t> Render(const std::vector<Note>& notes, SoundKind kind, double seconds, double fadeOut,
                            double peak) {
    const size_t count = size_t(std::lround(seconds * kSampleRate));
    std::vector<double> mix(count, 0.0);
    const std::vector<Partial> partials = Partials(kind);
    for (const Note& note : notes) {
        const size_t first = size_t(std::lround(note.start * kSampleRate));
        for (size_t i = first; i < count; ++i) {
            const double t = double(i - first) / kSampleRate;
            double onset = 1.0;
            if (t < kAttack) onset = 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttack);
            double v = 0;
            for (const Partial& p : partials) {
                const double f = note.frequency * p.ratio;
                if (f >= kNyquistMargin) continue;
                v += p.level * std::exp(-t * p.decayFactor / note.decay) * std::sin(2.0 * std::numbers::pi * f * t);
            }
            mix[i] += note.level * onset * v;
        }
    }
    const size_t fade = std::min(count, size_t(std::lround(fadeOut * kSampleRate)));
    for (size_t k = 0; k < fade; ++k) {
        const size_t i = count - fade + k;
        // From 1 down to exactly 0 at the last sample.
        mix[i] *= 0.5 + 0.5 * std::cos(std::numbers::pi * double(k + 1) / double(fade));
    }
    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    const double scale = loudest > 0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(std::clamp<long>(std::lround(mix[i] * scale), -32767, 32767));
    return samples;
}

double Semitones(double key, int n) { return key * std::pow(2.0, n / 12.0); }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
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
    Put16(out, 2);                // bytes per sample frame
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

std::vector<uint8_t> FoundSound(SoundKind kind, double key) {
    // An octave above the key, then its fifth: a bright "got it".
    const double low = Semitones(key, 12);
    const std::vector<Note> notes = {{0.0, low, 0.8, 0.10}, {0.075, Semitones(low, 7), 1.0, 0.11}};
    return WaveImage(Render(notes, kind, 0.30, 0.05, 0.50));
}

std::vector<uint8_t> SolvedSound(SoundKind kind, double key) {
    std::vector<Note> notes;
    // Up the major chord over two octaves, then the top three together.
    const int steps[] = {0, 4, 7, 12, 16, 19};
    for (int i = 0; i < 6; ++i) notes.push_back({0.11 * i, Semitones(key, steps[i]), 0.75, 0.30});
    for (int n : {12, 16, 19, 24}) notes.push_back({0.72, Semitones(key, n), 0.45, 0.50});
    return WaveImage(Render(notes, kind, 1.50, 0.20, 0.55));
}

}  // namespace examples
