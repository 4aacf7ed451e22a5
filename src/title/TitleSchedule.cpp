/*
 * Decides which frame each title element shows at a given tick and when the title is over. The
 * caller keeps the state (TitleTimers, the start tick and `finished`) and passes it in; an
 * element's index is the same in TitleElements and in the timers. StepElement advances one element
 * and sets `finished` when a non-repeating one ends, which lets StepEnd start its hold.
 * NextDueTick repeats their conditions without changing anything, so a change to one must be made
 * in the other.
 */
#include "title/TitleSchedule.h"

#include <algorithm>

#include "base/Arith.h"

namespace qm {

const std::array<TitleElement, kTitleElementCount>& TitleElements() {
    static const std::array<TitleElement, kTitleElementCount> elements = {{
        {kFirstStripId + 0, 67, 37, 10, true, Point{292, 104}, 5, true},
        {kFirstStripId + 1, 90, 57, 5, true, Point{275, 258}, 11, true},
        {kFirstStripId + 2, 28, 28, 5, false, Point{34, 242}, 9, true},
        {kFirstStripId + 3, 391, 78, 6, false, Point{0, 323}, 7, false},
    }};
    return elements;
}

// Frames lie one below another in the strip: at a height of 50, frame 2 spans 100 to 150.
Rect FrameSource(const TitleElement& element, int frame) {
    const int32_t top = Low32(int64_t(frame) * element.frameHeight);
    return Rect{0, top, element.frameWidth, Low32(int64_t(top) + element.frameHeight)};
}

namespace {

int32_t After(int32_t now, int32_t ticks) { return Low32(int64_t(now) + ticks); }

// Counting down with 10 frames, counter 0 shows frame 9 and counter 9 shows frame 0.
int ShownFrame(const TitleElement& element, uint16_t counter) {
    return element.countsDown ? element.frames - 1 - counter : counter;
}

}  // namespace

std::optional<int> StepElement(int element, TitleTimers& timers, int32_t startTick, int16_t& finished, int32_t now) {
    if (element < 0 || element >= kTitleElementCount) return std::nullopt;
    const TitleElement& insert = TitleElements()[size_t(element)];
    ElementTimer& timer = timers.elements[size_t(element)];
    if (insert.repeats) {
        // The tick must be past nextTick, not equal to it: with a period of 5, a frame shown at
        // 100 is followed at 106. A repeating element ignores startTick.
        if (timer.nextTick >= now) return std::nullopt;
        const int frame = ShownFrame(insert, timer.counter);
        timer.counter = uint16_t(timer.counter + 1);
        if (timer.counter > insert.frames - 1) timer.counter = 0;
        timer.nextTick = After(now, insert.period);
        return frame;
    }
    // Held at its first frame until the delay has passed.
    if (startTick > now) timer.counter = 0;
    if (timer.nextTick >= now || timer.counter == kElementDone || startTick >= now) return std::nullopt;
    const int frame = ShownFrame(insert, timer.counter);
    timer.counter = uint16_t(timer.counter + 1);
    // The last frame is still returned by the call that marks the element done; later calls return
    // nothing.
    if (timer.counter > insert.frames - 1) timer.counter = kElementDone;
    timer.nextTick = After(now, insert.period);
    if (timer.counter == kElementDone) finished = 1;
    return frame;
}

bool StepEnd(TitleTimers& timers, int16_t& finished, int32_t now) {
    if (!finished) return false;
    // An endTick of 0 means the hold has not begun. The first call after `finished` begins it, and
    // the call that returns true clears both, so the end is reported once.
    if (timers.endTick == 0) {
        timers.endTick = After(now, kTitleHold);
        return false;
    }
    if (timers.endTick >= now) return false;
    finished = 0;
    timers.endTick = 0;
    return true;
}

int32_t NextDueTick(const TitleTimers& timers, int32_t startTick, int16_t finished) {
    int64_t due = INT64_MAX;
    const auto& elements = TitleElements();
    for (size_t k = 0; k < elements.size(); ++k) {
        const ElementTimer& timer = timers.elements[k];
        if (elements[k].repeats) {
            due = std::min<int64_t>(due, int64_t(timer.nextTick) + 1);
        } else if (timer.counter != kElementDone) {
            // Both ticks must have passed, hence the later one; the 1 added matches the strict
            // comparison in StepElement.
            due = std::min<int64_t>(due, int64_t(std::max(timer.nextTick, startTick)) + 1);
        }
    }
    // A hold not yet begun is due at once, so the result is clamped to INT32_MIN. With nothing
    // pending it is INT32_MAX.
    if (finished) due = std::min<int64_t>(due, timers.endTick == 0 ? INT64_MIN : int64_t(timers.endTick) + 1);
    return int32_t(std::clamp<int64_t>(due, INT32_MIN, INT32_MAX));
}

// A 640 x 480 title in an 800 x 600 client area starts at (80, 60); in a smaller one the corner
// turns negative and the edges are cut off evenly.
Rect CentredTitleArea(const Rect& client, int32_t width, int32_t height) {
    Rect area{0, 0, width, height};
    area.Offset(Low32((int64_t(client.Width()) - width) / 2), Low32((int64_t(client.Height()) - height) / 2));
    return area;
}

}  // namespace qm
