// A clock that tests move by hand; sleeping moves it to the deadline at once.
#pragma once

#include <cstdint>

#include "base/Clock.h"

namespace qm {

class ManualClock final : public ClockSource {
public:
    explicit ManualClock(uint64_t start = 0) : now_(start) {}
    uint64_t NowMilliseconds() override { return now_; }
    void SleepUntil(uint64_t deadline) override {
        if (deadline > now_) now_ = deadline;
    }
    void Advance(uint64_t ms) { now_ += ms; }
    void Set(uint64_t ms) { now_ = ms; }

private:
    uint64_t now_;
};

}  // namespace qm
