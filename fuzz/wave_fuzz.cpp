// The RIFF WAVE validator on one image in memory, and the sample conversions a sound goes through
// on its way to the audio output.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/WaveImage.h"

namespace {

using namespace qm::platform;

constexpr uint32_t kMinDeviceRate = 8000;  // the audio output's slowest rate; slower sounds hold frames

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> image(data, size);
    const std::optional<WaveSound> sound = ParseWaveImage(image);
    if (!sound) return 0;

    // What was accepted is a format we play and samples inside the image, in whole frames.
    const WaveFormat& f = sound->format;
    QM_FUZZ_CHECK(f.channels >= 1 && f.channels <= 8);
    QM_FUZZ_CHECK(f.sampleRate >= 1 && f.sampleRate <= 384000);
    QM_FUZZ_CHECK(f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
    QM_FUZZ_CHECK(f.blockAlign == f.channels * f.bitsPerSample / 8);
    QM_FUZZ_CHECK(sound->pcm.data() >= data && sound->pcm.data() + sound->pcm.size() <= data + size);
    QM_FUZZ_CHECK(sound->pcm.size() % f.blockAlign == 0);

    const size_t samples = sound->pcm.size() / (f.bitsPerSample / 8);
    for (SampleForm form : {SampleForm::UInt8, SampleForm::Int16, SampleForm::Int32, SampleForm::Float}) {
        const std::vector<uint8_t> converted = ConvertSamples(sound->pcm, f.bitsPerSample, form);
        QM_FUZZ_CHECK(converted.size() == samples * SampleFormBytes(form));
        if (NativeSampleForm(f.bitsPerSample) == form)
            QM_FUZZ_CHECK(std::equal(converted.begin(), converted.end(), sound->pcm.begin()));
    }

    // A slow sound is played with each frame held; the first frames are enough to check that.
    const uint32_t hold = f.sampleRate < kMinDeviceRate ? (kMinDeviceRate + f.sampleRate - 1) / f.sampleRate : 1;
    const std::span<const uint8_t> head =
        sound->pcm.first(std::min<size_t>(sound->pcm.size(), size_t(f.blockAlign) * 16));
    const std::vector<uint8_t> held = RepeatFrames(head, f.blockAlign, hold);
    QM_FUZZ_CHECK(held.size() == head.size() * hold);
    return 0;
}
