// The title sequence's timing: four inserts animated from frame strips on 16-millisecond ticks,
// the fourth played once after a delay, then a hold before the sequence ends. No drawing here:
// the steps say which frame to copy where, the title screen copies it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/Types.h"

namespace qm {

// Resources of the title library.
constexpr int kTitlePictureId = 22128;
constexpr int kTitleSoundId = 22128;
constexpr int kFirstStripId = 22140;

constexpr int kTitleElementCount = 4;
// Element 4 begins 150 ticks (2.4 s) after the title is shown; the title holds 480 ticks
// (7.68 s) after its last frame.
constexpr int32_t kElementFourDelay = 150;
constexpr int32_t kTitleHold = 480;
// Element 4's counter once its last frame has been shown.
constexpr uint16_t kElementDone = 0xFFFF;

struct TitleElement {
    int stripId;
    int32_t frameWidth;
    int32_t frameHeight;
    uint16_t frames;
    bool countsDown;    // the frame shown for counter c is frames - 1 - c
    Point destination;  // in the title picture
    int32_t period;     // ticks from one frame to the one after the next tick
    bool repeats;       // false: plays once and sets `finished`
};
const std::array<TitleElement, kTitleElementCount>& TitleElements();

// The frame's rectangle in its strip: frames stacked top to bottom.
Rect FrameSource(const TitleElement& element, int frame);

struct ElementTimer {
    uint16_t counter = 0;
    int32_t nextTick = 0;  // a frame is due once the tick has passed it
};
struct TitleTimers {
    std::array<ElementTimer, kTitleElementCount> elements{};
    int32_t endTick = 0;
};

// The tick of a millisecond count: 16 milliseconds each.
constexpr int32_t TitleTick(uint32_t milliseconds) { return int32_t(milliseconds >> 4); }

// One element's step at tick `now` (element 0 to 3): the frame to copy, or none. Element 4
// waits for `startTick` and sets `finished` with its last frame.
std::optional<int> StepElement(int element, TitleTimers& timers, int32_t startTick, int16_t& finished, int32_t now);
// After the elements' steps: once `finished`, the hold begins; true when it is over (then
// `finished` and the end tick are cleared).
bool StepEnd(TitleTimers& timers, int16_t& finished, int32_t now);
// The first tick at which a step would do anything; at or before `now` when something is due.
int32_t NextDueTick(const TitleTimers& timers, int32_t startTick, int16_t finished);

// The title picture's place: its size centred in the client rectangle, truncated toward zero.
Rect CentredTitleArea(const Rect& client, int32_t width, int32_t height);

}  // namespace qm
