// A clock that tests move by hand; sleeping moves it to the deadline at once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Clock.h"
#include "platform/Messages.h"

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

// The test clock that also sees every sleep: a hook may look at the screen as it stands during
// the sleep, or type a key. A celebration that never ends would hang the test: a key ends it at
// last.
class SleepClock final : public ClockSource {
public:
    uint64_t NowMilliseconds() override { return clock.NowMilliseconds(); }
    void SleepUntil(uint64_t deadline) override {
        sleeps.push_back(uint32_t(deadline - clock.NowMilliseconds()));
        if (onSleep) onSleep(sleeps.size() - 1);
        if (sleeps.size() == 500) platform::PostMessage(platform::WM_KEYDOWN, 'Z', 1);
        clock.SleepUntil(deadline);
    }
    ManualClock clock{5000000};
    std::vector<uint32_t> sleeps;
    std::function<void(size_t)> onSleep;
};

}  // namespace qm
