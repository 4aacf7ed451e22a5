// Sound on Qt Multimedia: a QAudioSink pulls the validated samples from a buffer of our own copy.
// Nothing of Qt reads the image itself, so its chunk sizes are only ever trusted after
// ParseWaveImage has checked them.
#include "platform/Sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/SoundInternal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {

// The sound that plays or last played, kept until the next play or stop: the stream reads the
// buffer, which reads the bytes (so the stream, declared last, goes first).
struct Playback {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<AudioStream> stream;
};

void PlaybackDeleter::operator()(Playback* playback) const { delete playback; }

}  // namespace qt

namespace {

using qt::AudioOutput;
using qt::AudioStream;
using qt::Playback;

qt::SoundPart& Sound() { return qt::State().sound; }

// Qt's PulseAudio sink feeds its stream in 20-millisecond periods and divides by the period's size,
// which is no frame at all below 50 frames a second. Slower sounds play at a multiple of their rate
// with each frame held, which sounds the same.
constexpr uint32_t kMinDeviceRate = 8000;
// The most the copy handed to the device holds; of a longer sound its beginning plays.
constexpr uint64_t kMaxDeviceBytes = uint64_t(256) << 20;
// A synchronous play waits for the sound's length and then, at most once, for the output's
// latency: what it holds as it reports it (at most this much) and the sink's first feed period.
// A server that holds more (a null sink holds two seconds) plays the rest on in the background.
constexpr qint64 kMostLatencyUs = 500000;
constexpr qint64 kFeedPeriodUs = 20000;

// A sink on the default audio device.
class DeviceStream final : public AudioStream {
public:
    DeviceStream(const QAudioDevice& device, const QAudioFormat& format) : sink_(device, format), format_(format) {
        QObject::connect(&sink_, &QAudioSink::stateChanged, &sink_, [this] {
            if (onChange) onChange();
        });
    }
    ~DeviceStream() override {
        onChange = nullptr;
        sink_.stop();
    }
    bool Start(QIODevice& samples) {
        sink_.start(&samples);
        return sink_.state() != QAudio::StoppedState;  // the device refused it
    }
    // What the server has taken less its latency: it runs late on a server that takes samples in
    // long blocks, never early.
    qint64 HeardUs() override { return sink_.processedUSecs(); }
    qint64 LatencyUs() override { return format_.durationForBytes(sink_.bufferSize()); }
    bool Failed() override { return sink_.state() == QAudio::StoppedState; }

private:
    QAudioSink sink_;
    QAudioFormat format_;
};

class DeviceOutput final : public AudioOutput {
public:
    explicit DeviceOutput(QAudioDevice device) : device_(std::move(device)) {}
    bool Supports(const QAudioFormat& format) override { return device_.isFormatSupported(format); }
    std::unique_ptr<AudioStream> Start(const QAudioFormat& format, QIODevice& samples) override {
        auto stream = std::make_unique<DeviceStream>(device_, format);
        if (!stream->Start(samples)) return nullptr;
        return stream;
    }

private:
    QAudioDevice device_;
};

QAudioFormat::SampleFormat QtSampleFormat(SampleForm form) {
    switch (form) {
        case SampleForm::UInt8: return QAudioFormat::UInt8;
        case SampleForm::Int16: return QAudioFormat::Int16;
        case SampleForm::Int32: return QAudioFormat::Int32;
        case SampleForm::Float: return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

QAudioFormat DeviceFormat(uint32_t rate, uint16_t channels, SampleForm form) {
    QAudioFormat f;
    f.setSampleRate(int(rate));
    f.setChannelCount(channels);
    f.setSampleFormat(QtSampleFormat(form));
    return f;
}

// The sound's own sample form when the output takes it, else the first of the wider forms that it
// does (24-bit samples always need one). When the output admits none, it is asked all the same
// and reports its own error.
SampleForm ChooseForm(AudioOutput& output, const WaveFormat& wave, uint32_t rate) {
    std::array<SampleForm, 4> candidates{SampleForm::Int32, SampleForm::Int32, SampleForm::Float, SampleForm::Int16};
    if (std::optional<SampleForm> native = NativeSampleForm(wave.bitsPerSample)) candidates[0] = *native;
    for (SampleForm form : candidates) {
        if (output.Supports(DeviceFormat(rate, wave.channels, form))) return form;
    }
    return candidates[0];
}

int CeilMilliseconds(qint64 microseconds) { return int(std::clamp<qint64>((microseconds + 999) / 1000, 1, INT32_MAX)); }

// Sleeps in an event loop (the sink is fed from it) until the sound has been heard: never before
// its length has passed since `started`, then as soon as the output says it has played it all, and
// at the latest once the output's latency has passed too. A failing output ends the wait at once.
// The window's input is kept meanwhile (and Qt's own is left waiting, so no menu opens under the
// sound); the loop hands it over afterwards, in order.
void WaitUntilHeard(AudioStream& stream, const QElapsedTimer& started, qint64 durationUs) {
    const qint64 lastUs = durationUs + std::clamp<qint64>(stream.LatencyUs(), 0, kMostLatencyUs) + kFeedPeriodUs;
    qt::InputHold hold;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool done = false;
    auto check = [&] {
        if (done) return;
        const qint64 nowUs = started.nsecsElapsed() / 1000;
        qint64 waitUs = durationUs - nowUs;
        if (waitUs <= 0 && !stream.Failed()) waitUs = durationUs - stream.HeardUs();
        if (stream.Failed() || nowUs >= lastUs || waitUs <= 0) {
            done = true;
            loop.quit();
            return;
        }
        // A timed wait for what is left to hear, as the output counts it.
        timer.start(CeilMilliseconds(std::min(waitUs, lastUs - nowUs)));
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, check);
    stream.onChange = check;
    check();
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    stream.onChange = nullptr;
    // What Qt left waiting is kept too, behind what came through already.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The device path of PlayWaveImage, after the stop.
bool PlayOnDevice(const WaveSound& sound, bool synchronous) {
    if (!QCoreApplication::instance()) return false;
    std::optional<DeviceOutput> device;
    AudioOutput* output = Sound().output;
    if (!output) {
        QAudioDevice defaultDevice = QMediaDevices::defaultAudioOutput();
        if (defaultDevice.isNull()) return false;
        output = &device.emplace(std::move(defaultDevice));
    }
    if (sound.pcm.empty()) return true;  // nothing to hear: it has ended already
    if (synchronous) PresentWindow();    // opening the stream may already keep us a moment

    const WaveFormat& wave = sound.format;
    const uint32_t hold =
        wave.sampleRate < kMinDeviceRate ? (kMinDeviceRate + wave.sampleRate - 1) / wave.sampleRate : 1;
    const uint32_t rate = wave.sampleRate * hold;  // below 2 * kMinDeviceRate
    const SampleForm form = ChooseForm(*output, wave, rate);
    const uint64_t frameBytes = uint64_t(wave.channels) * SampleFormBytes(form);
    const uint64_t frames = std::min<uint64_t>(sound.FrameCount(), kMaxDeviceBytes / (frameBytes * hold));
    const std::span<const uint8_t> pcm = sound.pcm.first(size_t(frames * wave.blockAlign));

    std::unique_ptr<Playback, qt::PlaybackDeleter> playback(new Playback);
    if (NativeSampleForm(wave.bitsPerSample) == form && hold == 1) {
        playback->bytes = QByteArray(reinterpret_cast<const char*>(pcm.data()), qsizetype(pcm.size()));
    } else {
        std::vector<uint8_t> converted = NativeSampleForm(wave.bitsPerSample) == form
                                             ? std::vector<uint8_t>(pcm.begin(), pcm.end())
                                             : ConvertSamples(pcm, wave.bitsPerSample, form);
        if (hold > 1) converted = RepeatFrames(converted, size_t(frameBytes), hold);
        playback->bytes = QByteArray(reinterpret_cast<const char*>(converted.data()), qsizetype(converted.size()));
    }
    playback->buffer.setBuffer(&playback->bytes);
    if (!playback->buffer.open(QIODevice::ReadOnly)) return false;
    playback->stream = output->Start(DeviceFormat(rate, wave.channels, form), playback->buffer);
    if (!playback->stream) return false;
    QElapsedTimer started;
    started.start();
    AudioStream& stream = *playback->stream;
    Sound().playback = std::move(playback);
    // In whole microseconds rounded down, as the sink counts what it has played.
    if (synchronous) WaitUntilHeard(stream, started, qint64(frames * 1000000 / wave.sampleRate));
    return true;
}

}  // namespace

bool PlayWaveImage(std::span<const uint8_t> image, bool synchronous) {
    StopSound();
    const std::optional<WaveSound> sound = ParseWaveImage(image);
    if (!sound) return false;
    if (SoundRecorder* recorder = Sound().recorder) {
        const uint32_t lasts = recorder->Play(sound->format, sound->pcm, synchronous);
        if (synchronous) SleepMilliseconds(lasts);
        return true;
    }
    return PlayOnDevice(*sound, synchronous);
}

void StopSound() {
    if (SoundRecorder* recorder = Sound().recorder) {
        recorder->Stop();
        return;
    }
    Sound().playback.reset();
}

namespace qt {
void ReleaseSoundOutput() { Sound().playback.reset(); }

void SetAudioOutput(AudioOutput* output) {
    Sound().playback.reset();
    Sound().output = output;
}
}  // namespace qt

void SetSoundRecorder(SoundRecorder* recorder) {
    Sound().playback.reset();
    Sound().recorder = recorder;
}

}  // namespace qm::platform
