// Millisecond ticks from a monotonic clock, and waits that sleep. Tests install a clock of their
// own and advance it instead of sleeping.
#pragma once

#include <cstdint>

#include "base/Clock.h"

namespace qm::platform {

using qm::ClockSource;

// The tick as the classic 32-bit millisecond counter: it wraps after 2^32 milliseconds.
uint32_t TickCount();
uint64_t NowMilliseconds();
// Both present what has been drawn (PresentWindow) before they sleep; neither handles messages.
void SleepMilliseconds(uint32_t milliseconds);
void SleepUntil(uint64_t deadline);

// Null restores the real monotonic clock. The source must outlive its installation.
void SetClockSource(ClockSource* source);

}  // namespace qm::platform
