// RIFF WAVE images in memory: the checks a sound must pass before anything is played, and the
// sample conversions an audio output may need. Standard library only, so it is tested directly;
// images come from puzzle files and the clipboard and are never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qm::platform {

struct WaveFormat {
    uint16_t channels = 0;       // 1 to 8
    uint32_t sampleRate = 0;     // frames per second, 1 to 384,000
    uint16_t bitsPerSample = 0;  // 8 (unsigned), 16, 24 or 32 (signed, little-endian)
    uint16_t blockAlign = 0;     // bytes per frame: channels * bitsPerSample / 8
};

struct WaveSound {
    WaveFormat format;
    // The samples to play: the part of the "data" chunk that is present in the image, cut to
    // whole frames. Points into the image given to ParseWaveImage. May be empty.
    std::span<const uint8_t> pcm;

    uint64_t FrameCount() const { return format.blockAlign ? pcm.size() / format.blockAlign : 0; }
};

// Checks the image and finds its samples; nothing when it is not a sound we play.
//
// The image starts with "RIFF", a 32-bit size and "WAVE". Its chunks are walked in 64-bit
// positions, each one 8 bytes of header plus its size rounded up to even, within the RIFF size held
// to the bytes present. The first "fmt " chunk must be whole and at least 16 bytes: format 1 (PCM)
// or WAVE_FORMAT_EXTENSIBLE (0xFFFE, at least 40 bytes) whose sub-format is PCM and whose valid
// bits do not exceed the container's; 1 to 8 channels, a rate of 1 to 384,000, 8, 16, 24 or 32
// bits, and a block align equal to channels * bits / 8. The average byte rate is not used. The
// samples are those of the first "data" chunk after it (a "data" chunk before any "fmt " is passed
// over, as a reader that looks for the format first would); a data chunk may run past the end of
// the image, and only the bytes present are played.
std::optional<WaveSound> ParseWaveImage(std::span<const uint8_t> image);

// The sample forms an audio output takes.
enum class SampleForm { UInt8, Int16, Int32, Float };
constexpr size_t SampleFormBytes(SampleForm form) {
    return form == SampleForm::UInt8 ? 1 : form == SampleForm::Int16 ? 2 : 4;
}

// The samples of `pcm` (whole frames of `bitsPerSample` samples, as a WaveSound holds them) in the
// form `to`, little-endian (floats in [-1, 1]). Narrowing keeps the high bits.
std::vector<uint8_t> ConvertSamples(std::span<const uint8_t> pcm, uint16_t bitsPerSample, SampleForm to);

// `pcm` (whole frames of `frameBytes` bytes) with every frame repeated `times` times: the same
// sound at `times` the rate, each frame held.
std::vector<uint8_t> RepeatFrames(std::span<const uint8_t> pcm, size_t frameBytes, uint32_t times);

// The form a WAVE sample size plays as without conversion; none for 24 bits.
std::optional<SampleForm> NativeSampleForm(uint16_t bitsPerSample);

}  // namespace qm::platform
