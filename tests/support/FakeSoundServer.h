// A sound server in the process, in the audio device's place while it lives: it takes every sound
// the platform would play on the device, reports a latency and plays in real time, its first
// sample heard `heardAfterUs` after the start (a null sink holds samples much longer than it
// says). Tests time synchronous plays against it and act while a sound plays.
//
// Header-only, with Qt Multimedia: a test that uses it links Qt6::Multimedia.
#pragma once

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QIODevice>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/SoundInternal.h"

namespace qm::test {

class FakeSoundServer final : public platform::qt::AudioOutput {
public:
    FakeSoundServer() { platform::qt::SetAudioOutput(this); }
    ~FakeSoundServer() override { platform::qt::SetAudioOutput(nullptr); }
    FakeSoundServer(const FakeSoundServer&) = delete;
    FakeSoundServer& operator=(const FakeSoundServer&) = delete;

    bool Supports(const QAudioFormat&) override { return true; }
    std::unique_ptr<platform::qt::AudioStream> Start(const QAudioFormat& format, QIODevice& samples) override {
        if (refuse) return nullptr;
        const QByteArray taken = samples.readAll();
        formats.push_back(format);
        auto stream = std::make_unique<Stream>(*this, format.durationForBytes(int(taken.size())));
        if (whilePlaying) whilePlaying();
        return stream;
    }

    qint64 reportedLatencyUs = 40000;
    qint64 heardAfterUs = 40000;
    int failsAfterMs = -1;  // the server gives up this long after a start; -1: never
    bool refuse = false;
    // Runs at each start, before the platform waits: a test schedules what happens during the sound.
    std::function<void()> whilePlaying;
    std::vector<QAudioFormat> formats;  // of every sound started

private:
    class Stream final : public platform::qt::AudioStream {
    public:
        Stream(FakeSoundServer& server, qint64 durationUs) : server_(server), durationUs_(durationUs) {
            clock_.start();
            if (server.failsAfterMs >= 0) {
                failure_.setSingleShot(true);
                QObject::connect(&failure_, &QTimer::timeout, [this] {
                    failed_ = true;
                    if (onChange) onChange();
                });
                failure_.start(server.failsAfterMs);
            }
        }
        qint64 HeardUs() override {
            return std::clamp<qint64>(clock_.nsecsElapsed() / 1000 - server_.heardAfterUs, 0, durationUs_);
        }
        qint64 LatencyUs() override { return server_.reportedLatencyUs; }
        bool Failed() override { return failed_; }

    private:
        FakeSoundServer& server_;
        qint64 durationUs_;
        QElapsedTimer clock_;
        QTimer failure_;
        bool failed_ = false;
    };
};

}  // namespace qm::test
