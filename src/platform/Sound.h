// Sounds played from RIFF WAVE images in memory on the default audio output, one at a time.
#pragma once

#include <cstdint>
#include <span>

#include "platform/WaveImage.h"

namespace qm::platform {

// Stops what plays, then plays the image when ParseWaveImage takes it.
// Synchronous: returns when the sound has been heard. What was drawn is presented first; the wait
// sleeps for the sound's length, then until the output has played it, but for no more than the
// output's latency (should it run later, the rest plays on in the background). Input that reaches
// the window meanwhile is kept and comes afterwards, in order, one event a pass of the loop.
// Background: returns at once; the sound plays on until it ends or the next play or stop. Nothing plays, with no beep
// in its place, when the image is not such a sound or there is no audio output, and the call returns at once. True when
// the sound went to an output (a device, or the recorder below).
bool PlayWaveImage(std::span<const uint8_t> image, bool synchronous);
// Stops the sound that plays, if any.
void StopSound();

// For tests: a recorder takes the place of the audio output and sees every play and every stop.
class SoundRecorder {
public:
    virtual ~SoundRecorder() = default;
    // A sound that would play: its format and its samples as the image holds them. Returns how
    // long it lasts in milliseconds; a synchronous play sleeps that long on the platform's clock
    // (Clock.h), so a test clock makes it instant and measurable.
    virtual uint32_t Play(const WaveFormat& format, std::span<const uint8_t> pcm, bool synchronous) = 0;
    virtual void Stop() = 0;
};
// Null gives the audio output back. The recorder must outlive its installation; ResetPlatformState
// leaves it installed, so a test's recorder is installed for exactly the life it gives it.
void SetSoundRecorder(SoundRecorder* recorder);

}  // namespace qm::platform
