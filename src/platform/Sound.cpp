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

#include <array>
#include <memory>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/qt/SoundInternal.h"

namespace qm::platform {
namespace {

// How long past its length a synchronous sound may take before the device counts as stalled.
constexpr qint64 kStallMarginMs = 2000;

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

std::unique_ptr<Playback> g_playback;
SoundRecorder* g_recorder = nullptr;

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
SampleForm ChooseForm(const QAudioDevice& device, const WaveFormat& wave) {
    std::array<SampleForm, 4> candidates{SampleForm::Int32, SampleForm::Int32, SampleForm::Float, SampleForm::Int16};
    if (std::optional<SampleForm> native = NativeSampleForm(wave.bitsPerSample)) candidates[0] = *native;
    for (SampleForm form : candidates) {
        QAudioFormat f;
        f.setSampleRate(int(wave.sampleRate));
        f.setChannelCount(wave.channels);
        f.setSampleFormat(QtSampleFormat(form));
        if (device.isFormatSupported(f)) return form;
    }
    return candidates[0];
}

// Sleeps in an event loop (the sink is fed from it) until the sink has drained and the sound's
// length has passed, or the device has given up, or the stall limit is reached.
void WaitForEnd(QAudioSink& sink, const QElapsedTimer& started, qint64 durationMs) {
    QEventLoop loop;
    bool done = false;
    auto finish = [&] {
        done = true;
        loop.quit();
    };
    QTimer tail;
    tail.setSingleShot(true);
    tail.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tail, &QTimer::timeout, &loop, finish);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        sink.stop();
        finish();
    });
    auto settle = [&] {
        switch (sink.state()) {
            case QAudio::ActiveState: return;
            case QAudio::IdleState: {
                // Every sample is with the device; what it still holds is heard until the length
                // of the sound has passed.
                const qint64 left = durationMs - started.elapsed();
                if (left <= 0)
                    finish();
                else if (!tail.isActive())
                    tail.start(int(left));
                return;
            }
            default: finish(); return;  // stopped, suspended or failed: nothing more will be heard
        }
    };
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, settle);
    limit.start(int(std::min<qint64>(durationMs + kStallMarginMs, INT32_MAX)));
    settle();
    if (!done) loop.exec();
}

// The device path of PlayWaveImage, after the stop.
bool PlayOnDevice(const WaveSound& sound, bool synchronous) {
    if (!QCoreApplication::instance()) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    if (sound.pcm.empty()) return true;  // nothing to hear: it has ended already

    const SampleForm form = ChooseForm(device, sound.format);
    QAudioFormat format;
    format.setSampleRate(int(sound.format.sampleRate));
    format.setChannelCount(sound.format.channels);
    format.setSampleFormat(QtSampleFormat(form));

    auto playback = std::make_unique<Playback>();
    if (NativeSampleForm(sound.format.bitsPerSample) == form) {
        playback->bytes = QByteArray(reinterpret_cast<const char*>(sound.pcm.data()), qsizetype(sound.pcm.size()));
    } else {
        std::vector<uint8_t> converted = ConvertSamples(sound.pcm, sound.format.bitsPerSample, form);
        playback->bytes = QByteArray(reinterpret_cast<const char*>(converted.data()), qsizetype(converted.size()));
    }
    playback->buffer.setBuffer(&playback->bytes);
    if (!playback->buffer.open(QIODevice::ReadOnly)) return false;
    playback->sink = std::make_unique<QAudioSink>(device, format);

    QElapsedTimer started;
    started.start();
    playback->sink->start(&playback->buffer);
    if (playback->sink->error() == QAudio::OpenError) return false;
    QAudioSink& sink = *playback->sink;
    g_playback = std::move(playback);
    if (synchronous) {
        PresentWindow();
        WaitForEnd(sink, started, qint64(sound.DurationMilliseconds()));
    }
    return true;
}

}  // namespace

bool PlayWaveImage(std::span<const uint8_t> image, bool synchronous) {
    StopSound();
    const std::optional<WaveSound> sound = ParseWaveImage(image);
    if (!sound) return false;
    if (g_recorder) {
        const uint32_t lasts = g_recorder->Play(sound->format, sound->pcm, synchronous);
        if (synchronous) SleepMilliseconds(lasts);
        return true;
    }
    return PlayOnDevice(*sound, synchronous);
}

void StopSound() {
    if (g_recorder) {
        g_recorder->Stop();
        return;
    }
    g_playback.reset();
}

namespace qt {
void ReleaseSoundOutput() { g_playback.reset(); }
}  // namespace qt

void SetSoundRecorder(SoundRecorder* recorder) {
    g_playback.reset();
    g_recorder = recorder;
}

}  // namespace qm::platform
