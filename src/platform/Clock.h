// Millisecond ticks from a monotonic clock, and waits that sleep. Tests install a clock of their
// own and advance it instead of sleeping.
#pragma once

#include <cstdint>

namespace qm::platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint64_t NowMilliseconds() = 0;
    // Returns when NowMilliseconds() has reached `deadline` (or at once if it has).
    virtual void SleepUntil(uint64_t deadline) = 0;
};

// The tick as the classic 32-bit millisecond counter: it wraps after 2^32 milliseconds.
uint32_t TickCount();
uint64_t NowMilliseconds();
void SleepMilliseconds(uint32_t milliseconds);
void SleepUntil(uint64_t deadline);

// Null restores the real monotonic clock. The source must outlive its installation.
void SetClockSource(ClockSource* source);

// A clock that tests move by hand; sleeping moves it to the deadline at once.
class ManualClock final : public ClockSource {
public:
    explicit ManualClock(uint64_t start = 0) : now_(start) {}
    uint64_t NowMilliseconds() override { return now_; }
    void SleepUntil(uint64_t deadline) override { if (deadline > now_) now_ = deadline; }
    void Advance(uint64_t ms) { now_ += ms; }
    void Set(uint64_t ms) { now_ = ms; }
private:
    uint64_t now_;
};

}  // namespace qm::platform
