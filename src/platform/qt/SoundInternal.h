// Internal to the platform layer: what sounds are played on, and the sound's part in ending the
// platform.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QAudioFormat;
class QIODevice;

namespace qm::platform::qt {

// A sound playing on an output.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // How much of the sound has been heard so far, in microseconds, as the output counts it.
    virtual qint64 HeardUs() = 0;
    // How long the output holds samples before they are heard, in microseconds.
    virtual qint64 LatencyUs() = 0;
    // The output has stopped or failed: nothing more of the sound will be heard.
    virtual bool Failed() = 0;
    // Called from the event loop when the stream's state changes (set by whoever waits on it).
    std::function<void()> onChange;
};

// What sounds are played on: the default audio device, or a test's stand-in for a sound server.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool Supports(const QAudioFormat& format) = 0;
    // Starts playing `samples`, which outlive the stream, in `format`; null when the output refuses.
    virtual std::unique_ptr<AudioStream> Start(const QAudioFormat& format, QIODevice& samples) = 0;
};

// For tests: sounds play on `output` instead of the default device (a recorder still comes first);
// null gives the device back. The output must outlive its installation; a reset leaves it.
void SetAudioOutput(AudioOutput* output);

// Stops and frees the audio output's sink before the application object goes (a sink must not
// outlive it). A recorder installed by a test is not told.
void ReleaseSoundOutput();

}  // namespace qm::platform::qt
