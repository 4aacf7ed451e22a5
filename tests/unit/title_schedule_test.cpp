// The title sequence's timing, stepped tick by tick as Idle steps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "title/TitleSchedule.h"

namespace qm {
namespace {

struct Drawn {
    int32_t tick;
    int frame;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

struct Played {
    std::array<std::vector<Drawn>, kTitleElementCount> frames;
    std::optional<int32_t> end;  // the tick at which the sequence was over
};

// The steps of Idle from tick `t0`: the elements in order, then the end. `next` gives the tick
// of the following step: every tick, or only when something is due.
template <typename Next>
Played Sequence(int32_t t0, int32_t lastTick, Next next) {
    Played run;
    TitleTimers timers;
    const int32_t startTick = t0 + kElementFourDelay;
    int16_t finished = 0;
    for (int32_t now = t0; now <= lastTick;) {
        for (int k = 0; k < kTitleElementCount; ++k)
            if (std::optional<int> f = StepElement(k, timers, startTick, finished, now))
                run.frames[size_t(k)].push_back({now, *f});
        if (StepEnd(timers, finished, now)) {
            run.end = now;
            break;
        }
        now = next(now, timers, startTick, finished);
    }
    return run;
}

Played EveryTick(int32_t t0) {
    return Sequence(t0, t0 + 2000, [](int32_t now, const TitleTimers&, int32_t, int16_t) { return now + 1; });
}

TEST(TitleSchedule, ElementFourPlaysOnceAfterTheDelayAndTheEndFollowsItsHold) {
    for (int32_t t0 : {1, 6250, 1 << 27}) {
        SCOPED_TRACE(t0);
        const Played run = EveryTick(t0);
        const std::vector<Drawn> expected = {{t0 + 151, 0}, {t0 + 159, 1}, {t0 + 167, 2},
                                             {t0 + 175, 3}, {t0 + 183, 4}, {t0 + 191, 5}};
        EXPECT_EQ(run.frames[3], expected);
        ASSERT_TRUE(run.end.has_value());
        EXPECT_EQ(*run.end, t0 + 672);
    }
}

TEST(TitleSchedule, TheLoopsCycleTheirFramesInTheirDirectionAtTheirPeriods) {
    const int32_t t0 = 6250;
    const Played run = EveryTick(t0);
    struct Expect {
        int element;
        int32_t every;  // ticks between frames: the period and the tick that must pass it
        std::vector<int> firstFrames;
    };
    const Expect cases[] = {
        {0, 6, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8}},
        {1, 12, {4, 3, 2, 1, 0, 4, 3}},
        {2, 10, {0, 1, 2, 3, 4, 0, 1}},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.element);
        const std::vector<Drawn>& drawn = run.frames[size_t(c.element)];
        ASSERT_GE(drawn.size(), c.firstFrames.size());
        EXPECT_EQ(drawn.front().tick, t0) << "the first frame comes with the first step";
        for (size_t i = 0; i < c.firstFrames.size(); ++i) {
            EXPECT_EQ(drawn[i].frame, c.firstFrames[i]) << i;
            EXPECT_EQ(drawn[i].tick, t0 + c.every * int32_t(i)) << i;
        }
        // They keep cycling until the end.
        EXPECT_GT(drawn.back().tick, t0 + 672 - c.every - 1);
    }
}

TEST(TitleSchedule, SleepingUntilTheNextDueTickMissesNothing) {
    const int32_t t0 = 6250;
    const Played every = EveryTick(t0);
    int steps = 0;
    const Played woken =
        Sequence(t0, t0 + 2000, [&steps](int32_t now, const TitleTimers& timers, int32_t start, int16_t finished) {
            ++steps;
            const int32_t due = NextDueTick(timers, start, finished);
            EXPECT_GT(due, now) << "a step leaves nothing due at its own tick";
            return std::max(due, now + 1);
        });
    EXPECT_EQ(woken.frames, every.frames);
    EXPECT_EQ(woken.end, every.end);
    EXPECT_LT(steps, 300) << "woken far less often than every tick (672)";
}

TEST(TitleSchedule, ElementFourIsHeldAtItsFirstFrameUntilTheDelayHasPassed) {
    TitleTimers timers;
    int16_t finished = 0;
    const int32_t start = 1000;
    for (int k = 0; k < 3; ++k) timers.elements[size_t(k)].nextTick = 5000;  // the loops not due
    // A counter left over is reset while the start lies ahead.
    timers.elements[3].counter = 4;
    EXPECT_EQ(NextDueTick(timers, start, finished), 1001);
    EXPECT_FALSE(StepElement(3, timers, start, finished, 999).has_value());
    EXPECT_EQ(timers.elements[3].counter, 0);
    EXPECT_FALSE(StepElement(3, timers, start, finished, 1000).has_value()) << "not at the start tick itself";
    EXPECT_EQ(StepElement(3, timers, start, finished, 1001), std::optional<int>(0));
    EXPECT_EQ(NextDueTick(timers, start, finished), 1001 + 7 + 1);
}

TEST(TitleSchedule, FramesAreCutFromStripsStackedTopToBottom) {
    const auto& e = TitleElements();
    EXPECT_EQ(FrameSource(e[0], 0), (Rect{0, 0, 67, 37}));
    EXPECT_EQ(FrameSource(e[0], 9), (Rect{0, 333, 67, 370}));
    EXPECT_EQ(FrameSource(e[3], 5), (Rect{0, 390, 391, 468}));
    // Every destination lies within the first 391 x 401 pixels of the picture.
    for (const TitleElement& el : e) {
        EXPECT_LE(el.destination.x + el.frameWidth, 391);
        EXPECT_LE(el.destination.y + el.frameHeight, 401);
    }
}

TEST(TitleSchedule, TheTitleAreaIsCentredWithTruncation) {
    struct Case {
        Rect client;
        int32_t w, h;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0, 800, 800}, 640, 480, {80, 160, 720, 640}},
        {{0, 0, 641, 481}, 640, 480, {0, 0, 640, 480}},    // half a pixel left and up
        {{0, 0, 600, 479}, 640, 480, {-20, 0, 620, 480}},  // -0.5 truncates toward zero
        {{0, 0, 1024, 749}, 0, 0, {512, 374, 512, 374}},
    };
    for (const Case& c : cases) EXPECT_EQ(CentredTitleArea(c.client, c.w, c.h), c.expected);
}

TEST(TitleSchedule, TheTickIsSixteenMilliseconds) {
    EXPECT_EQ(TitleTick(0), 0);
    EXPECT_EQ(TitleTick(15), 0);
    EXPECT_EQ(TitleTick(16), 1);
    EXPECT_EQ(TitleTick(0xFFFFFFFFu), 0x0FFFFFFF);
}

}  // namespace
}  // namespace qm
