// The source of millisecond ticks. The platform supplies a monotonic one; tests install a clock
// of their own and advance it instead of sleeping.
#pragma once

#include <cstdint>

namespace qm {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint64_t NowMilliseconds() = 0;
    // Returns when NowMilliseconds() has reached `deadline` (or at once if it has).
    virtual void SleepUntil(uint64_t deadline) = 0;
};

}  // namespace qm
