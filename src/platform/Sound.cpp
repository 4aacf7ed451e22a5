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
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/SoundInternal.h"

namespace qm::platform {
namespace qt {

// The sound that plays or last played, kept until the next play or stop: the sink reads the
// buffer, which reads the bytes.
struct Playback {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
    ~Playback() {
        if (sink) sink->stop();
        sink.reset();
    }
};

void PlaybackDeleter::operator()(Playback* playback) const { delete playback; }

}  // namespace qt

namespace {

using qt::Playback;

qt::SoundPart& Sound() { return qt::State().sound; }

// How long past its length a synchronous sound may take before the device counts as stalled.
// A sound server may hold a second or two of samples ahead (a null sink holds two).
constexpr qint64 kStallMarginMs = 3000;
// Qt's PulseAudio sink feeds its stream in 20-millisecond periods and divides by the period's size,
// which is no frame at all below 50 frames a second. Slower sounds play at a multiple of their rate
// with each frame held, which sounds the same.
constexpr uint32_t kMinDeviceRate = 8000;
// The most the copy handed to the device holds; of a longer sound its beginning plays.
constexpr uint64_t kMaxDeviceBytes = uint64_t(256) << 20;
// How often a synchronous play looks at the played position once everything is written.
constexpr int kPollMs = 10;

QAudioFormat::SampleFormat QtSampleFormat(SampleForm form) {
    switch (form) {
        case SampleForm::UInt8: return QAudioFormat::UInt8;
        case SampleForm::Int16: return QAudioFormat::Int16;
        case SampleForm::Int32: return QAudioFormat::Int32;
        case SampleForm::Float: return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

// The sound's own sample form when the device takes it, else the first of the wider forms that it
// does (24-bit samples always need one). When the device admits none, the sink is asked all the
// same and reports its own error.
SampleForm ChooseForm(const QAudioDevice& device, const WaveFormat& wave, uint32_t rate) {
    std::array<SampleForm, 4> candidates{SampleForm::Int32, SampleForm::Int32, SampleForm::Float, SampleForm::Int16};
    if (std::optional<SampleForm> native = NativeSampleForm(wave.bitsPerSample)) candidates[0] = *native;
    for (SampleForm form : candidates) {
        QAudioFormat f;
        f.setSampleRate(int(rate));
        f.setChannelCount(wave.channels);
        f.setSampleFormat(QtSampleFormat(form));
        if (device.isFormatSupported(f)) return form;
    }
    return candidates[0];
}

// Sleeps in an event loop (the sink is fed from it) until the device has played the last sample,
// or has given up, or the stall limit is reached. The sink drains (goes idle) while the device
// still holds up to its latency of samples, so the end is the played position reaching the
// sound's length, looked at every few milliseconds.
void WaitForEnd(QAudioSink& sink, qint64 durationUs) {
    QEventLoop loop;
    bool done = false;
    auto finish = [&] {
        done = true;
        loop.quit();
    };
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    auto settle = [&] {
        if (done) return;
        switch (sink.state()) {
            case QAudio::ActiveState: return;
            case QAudio::IdleState:
                if (sink.processedUSecs() >= durationUs)
                    finish();
                else if (!poll.isActive())
                    poll.start(kPollMs);
                return;
            default: finish(); return;  // stopped, suspended or failed: nothing more will be heard
        }
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, settle);
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, settle);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        sink.stop();
        finish();
    });
    limit.start(int(std::min<qint64>(durationUs / 1000 + 1 + kStallMarginMs, INT32_MAX)));
    settle();
    if (!done) loop.exec();
}

// The device path of PlayWaveImage, after the stop.
bool PlayOnDevice(const WaveSound& sound, bool synchronous) {
    if (!QCoreApplication::instance()) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    if (sound.pcm.empty()) return true;  // nothing to hear: it has ended already
    if (synchronous) PresentWindow();    // opening the stream may already keep us a moment

    const WaveFormat& wave = sound.format;
    const uint32_t hold =
        wave.sampleRate < kMinDeviceRate ? (kMinDeviceRate + wave.sampleRate - 1) / wave.sampleRate : 1;
    const uint32_t rate = wave.sampleRate * hold;  // below 2 * kMinDeviceRate
    const SampleForm form = ChooseForm(device, wave, rate);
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
    QAudioFormat format;
    format.setSampleRate(int(rate));
    format.setChannelCount(wave.channels);
    format.setSampleFormat(QtSampleFormat(form));
    playback->sink = std::make_unique<QAudioSink>(device, format);

    playback->sink->start(&playback->buffer);
    if (playback->sink->state() == QAudio::StoppedState) return false;  // the device refused it
    QAudioSink& sink = *playback->sink;
    Sound().playback = std::move(playback);
    // In whole microseconds rounded down, as the sink counts what it has played.
    if (synchronous) WaitForEnd(sink, qint64(frames * 1000000 / wave.sampleRate));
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
}  // namespace qt

void SetSoundRecorder(SoundRecorder* recorder) {
    Sound().playback.reset();
    Sound().recorder = recorder;
}

}  // namespace qm::platform
