// The found and solved chimes, synthesised: 22,050 Hz, 16-bit mono PCM in a RIFF WAVE image, as a
// sound pasted from the Clipboard would be. Every note starts from silence and the whole sound
// fades to silence, so neither end clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "Catalogue.h"

namespace examples {

constexpr int kSampleRate = 22050;

// About 0.3 s: two quick rising notes.
std::vector<uint8_t> FoundSound(SoundKind kind, double key);
// About 1.5 s: a rising arpeggio that ends on a ringing chord.
std::vector<uint8_t> SolvedSound(SoundKind kind, double key);

// The RIFF WAVE image of mono 16-bit samples at kSampleRate.
std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples);

}  // namespace examples
