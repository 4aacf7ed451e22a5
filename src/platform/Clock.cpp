#include "platform/Clock.h"

#include <chrono>
#include <thread>

#include "platform/Window.h"
#include "platform/qt/PlatformState.h"

namespace qm::platform {
namespace {

class SteadyClock final : public ClockSource {
public:
    uint64_t NowMilliseconds() override {
        using namespace std::chrono;
        return uint64_t(duration_cast<milliseconds>(steady_clock::now() - start_).count());
    }
    void SleepUntil(uint64_t deadline) override {
        // Sleep the whole remainder; wake-ups come a little late, never early.
        for (uint64_t now = NowMilliseconds(); now < deadline; now = NowMilliseconds())
            std::this_thread::sleep_for(std::chrono::milliseconds(deadline - now));
    }

private:
    // Starts away from 0 so that the 32-bit tick of a fresh process is not near 0 or near a wrap.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now() - std::chrono::milliseconds(100000);
};

SteadyClock& RealClock() {
    static SteadyClock clock;
    return clock;
}

ClockSource& Current() {
    ClockSource* source = qt::State().clock.source;
    return source ? *source : RealClock();
}

}  // namespace

uint32_t TickCount() { return uint32_t(Current().NowMilliseconds() & 0xFFFFFFFFu); }
uint64_t NowMilliseconds() { return Current().NowMilliseconds(); }
// A sleep blocks the window: what was drawn before it must be on the screen during it (the flashes
// of an animation are drawn, then waited on).
void SleepMilliseconds(uint32_t milliseconds) {
    PresentWindow();
    ClockSource& c = Current();
    c.SleepUntil(c.NowMilliseconds() + milliseconds);
}
void SleepUntil(uint64_t deadline) {
    PresentWindow();
    Current().SleepUntil(deadline);
}
void SetClockSource(ClockSource* source) { qt::State().clock.source = source; }

}  // namespace qm::platform
