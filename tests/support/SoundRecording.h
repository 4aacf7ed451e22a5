// A recorder that takes the audio output's place while it lives: it keeps every play and stop in
// order, and says each sound lasts `lasts` milliseconds (a synchronous play sleeps that long on
// the platform's clock).
//
// Header-only; a test that uses it links the platform.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Clock.h"
#include "platform/Sound.h"

namespace qm::test {

struct SoundEvent {
    enum Kind { Play, Stop } kind = Stop;
    platform::WaveFormat format;
    std::vector<uint8_t> pcm;
    bool synchronous = false;
    uint64_t at = 0;  // the platform clock when it happened
};

class SoundRecording final : public platform::SoundRecorder {
public:
    explicit SoundRecording(uint32_t lastsMilliseconds = 0) : lasts(lastsMilliseconds) {
        platform::SetSoundRecorder(this);
    }
    ~SoundRecording() override { platform::SetSoundRecorder(nullptr); }
    SoundRecording(const SoundRecording&) = delete;
    SoundRecording& operator=(const SoundRecording&) = delete;

    uint32_t Play(const platform::WaveFormat& format, std::span<const uint8_t> pcm, bool synchronous) override {
        events.push_back(SoundEvent{SoundEvent::Play, format, std::vector<uint8_t>(pcm.begin(), pcm.end()), synchronous,
                                    platform::NowMilliseconds()});
        return lasts;
    }
    void Stop() override { events.push_back(SoundEvent{SoundEvent::Stop, {}, {}, false, platform::NowMilliseconds()}); }

    // The kinds in order, as "stop play ..." for short comparisons.
    std::vector<SoundEvent::Kind> Kinds() const {
        std::vector<SoundEvent::Kind> k;
        for (const SoundEvent& e : events) k.push_back(e.kind);
        return k;
    }

    uint32_t lasts = 0;
    std::vector<SoundEvent> events;
};

}  // namespace qm::test
