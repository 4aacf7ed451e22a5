// The title chime: a bell-like arpeggio rising over a soft low chord, about two seconds of
// 22,050 Hz 16-bit mono PCM in a RIFF WAVE image.
#pragma once

#include <cstdint>
#include <vector>

namespace titleart {

constexpr std::uint32_t kSampleRate = 22050;

std::vector<std::int16_t> TitleChimeSamples();
std::vector<std::uint8_t> WaveImage(const std::vector<std::int16_t>& samples);

}  // namespace titleart
