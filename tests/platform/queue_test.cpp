// The message queue: kind filters, FIFO order, the synthesised paint, quit last, and waits that
// sleep instead of spinning.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <chrono>
#include <vector>

#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "support/PlatformEnvironment.h"

using namespace qm;
using namespace qm::platform;

namespace {

// The platform functions take no queue or window argument, so the tests here work on one shared
// state. Resetting it on both sides of a test keeps leftover messages, a quit request or a window
// from reaching the next one.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPlatformState(); }
    void TearDown() override { ResetPlatformState(); }
    // Takes out every message of the range, oldest first.
    static std::vector<uint32_t> Drain(uint32_t first, uint32_t last) {
        std::vector<uint32_t> kinds;
        // The cap of 20 matters when a window has an invalid region: PeekMessage then returns
        // WM_PAINT again and again even with removal, and the loop would not end by itself.
        Message m;
        while (kinds.size() < 20 && PeekMessage(m, first, last, true)) kinds.push_back(m.kind);
        return kinds;
    }
};

// User plus system time of the whole process, so 1 s and 250000 us give 1.25. Callers subtract two
// readings and compare the difference with wall time: a sleeping wait adds almost nothing, a
// spinning one nearly the full time.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Both ends of the range are included, so WM_USER to WM_USER takes that one kind; 0 and 0 mean no
// filter.
struct FilterCase {
    uint32_t first;
    uint32_t last;
    std::vector<uint32_t> taken;  // in the order PeekMessage removes them
    std::vector<uint32_t> left;   // what stays behind, still in posting order
};

class KindFilterTest : public QueueTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(KindFilterTest, TakesOnlyTheRangeInPostingOrder) {
    const FilterCase& c = GetParam();
    // Other kinds lie between the key down and the key up, so a key filter has to skip over
    // messages without removing or reordering them.
    PostMessage(WM_KEYDOWN, 'A', 0);
    PostMessage(WM_COMMAND, 121, 0);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 4));
    PostMessage(WM_KEYUP, 'A', 0);
    PostMessage(WM_USER, 4, 0);
    // The filtered drain must run first: the unfiltered one after it empties the queue and so
    // shows what the filter left behind.
    EXPECT_EQ(Drain(c.first, c.last), c.taken);
    EXPECT_EQ(Drain(0, 0), c.left);
}

// The key range takes the first and fourth message and leaves the other three in order.
// WM_LBUTTONUP was not posted, so that case takes nothing and leaves all five.
INSTANTIATE_TEST_SUITE_P(
    Ranges, KindFilterTest,
    ::testing::Values(
        FilterCase{0, 0, {WM_KEYDOWN, WM_COMMAND, WM_LBUTTONDOWN, WM_KEYUP, WM_USER}, {}},
        FilterCase{WM_KEYFIRST, WM_KEYLAST, {WM_KEYDOWN, WM_KEYUP}, {WM_COMMAND, WM_LBUTTONDOWN, WM_USER}},
        FilterCase{WM_MOUSEFIRST, WM_MOUSELAST, {WM_LBUTTONDOWN}, {WM_KEYDOWN, WM_COMMAND, WM_KEYUP, WM_USER}},
        FilterCase{WM_LBUTTONUP, WM_LBUTTONUP, {}, {WM_KEYDOWN, WM_COMMAND, WM_LBUTTONDOWN, WM_KEYUP, WM_USER}},
        FilterCase{WM_USER, WM_USER, {WM_USER}, {WM_KEYDOWN, WM_COMMAND, WM_LBUTTONDOWN, WM_KEYUP}}));

TEST_F(QueueTest, PeekWithoutRemovalLeavesTheMessageAndItsValues) {
    PostMessage(WM_COMMAND, 116, 7);
    Message m;
    ASSERT_TRUE(PeekMessage(m, 0, 0, false));
    EXPECT_EQ(m.kind, uint32_t(WM_COMMAND));
    EXPECT_EQ(m.wParam, 116u);
    EXPECT_EQ(m.lParam, 7);
    EXPECT_EQ(PendingMessageCount(), 1);
    // The same message comes a second time because the first peek did not remove it; after this
    // one the queue is empty and a further peek returns false.
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(PendingMessageCount(), 0);
    EXPECT_FALSE(PeekMessage(m, 0, 0, true));
}

TEST_F(QueueTest, PaintComesWhenNothingElseMatchesAndStaysUntilValidated) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 320, 240));
    EXPECT_TRUE(HasInvalidRegion());  // a new window needs painting
    PostMessage(WM_KEYDOWN, 'B', 0);
    PostMessage(WM_COMMAND, 121, 0);
    Message m;
    // Other messages first, even those of a narrower range that covers the paint.
    ASSERT_TRUE(PeekMessage(m, WM_NULL, WM_COMMAND, true));
    EXPECT_EQ(m.kind, uint32_t(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_COMMAND));
    // Asked for twice with removal on purpose: the paint is derived from the invalid region and is
    // no queue entry, so taking it does not use it up. ValidateRect is what ends it.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessage(m, 0, 0, true));
        EXPECT_EQ(m.kind, uint32_t(WM_PAINT));
    }
    EXPECT_FALSE(PeekMessage(m, WM_KEYFIRST, WM_KEYLAST, true)) << "a key range never sees paint";
    // A 10 x 10 corner of a 320 x 240 window: validating it leaves the remainder invalid, so the
    // paint persists until the null rectangle validates everything.
    Rect part{0, 0, 10, 10};
    ValidateRect(&part);
    EXPECT_TRUE(PeekMessage(m, 0, 0, false)) << "the rest is still invalid";
    ValidateRect(nullptr);
    EXPECT_FALSE(PeekMessage(m, 0, 0, false));
    InvalidateRect(&part, false);
    ASSERT_TRUE(PeekMessage(m, WM_PAINT, WM_PAINT, false));
    EXPECT_EQ(m.kind, uint32_t(WM_PAINT));
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndBeforeThePaint) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 320, 240));
    ASSERT_TRUE(HasInvalidRegion());
    // The quit is requested before the command is posted and still comes out after it, so it is
    // held apart from posting order.
    PostQuitMessage(3);
    PostMessage(WM_COMMAND, 135, 0);
    Message m;
    EXPECT_FALSE(PeekMessage(m, WM_KEYFIRST, WM_KEYLAST, true));
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_COMMAND));
    // A loop that ends on the quit never paints a screen that is going away.
    ASSERT_TRUE(PeekMessage(m, 0, 0, false));
    EXPECT_EQ(m.kind, uint32_t(WM_QUIT));
    // Unlike the paint, the quit is used up by removal. Its wParam carries the 3 given to
    // PostQuitMessage, and the next peek moves on to the paint.
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_PAINT)) << "the paint is still there for a loop that goes on";
    ValidateRect(nullptr);
    EXPECT_FALSE(PeekMessage(m, 0, 0, true));
}

TEST_F(QueueTest, RequestsPostedBeforeLaterInputComeFirst) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 320, 240));
    ValidateRect(nullptr);
    PostMessage(WM_USER, 4, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    // sendEvent delivers synchronously, with no event loop needed, so the key is queued exactly
    // between the two WM_USER posts. Their wParam values 4 and 1 tell the two apart.
    QCoreApplication::sendEvent(qt::MainWidget(), &press);
    PostMessage(WM_USER, 1, 0);
    Message m;
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_USER));
    EXPECT_EQ(m.wParam, 4u);
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.kind, uint32_t(WM_KEYDOWN));
    EXPECT_EQ(KeyCodeOf(m.wParam), 'X');
    ASSERT_TRUE(PeekMessage(m, 0, 0, true));
    EXPECT_EQ(m.wParam, 1u);
}

TEST_F(QueueTest, WaitMessageSleepsUntilATimerPostsSomething) {
    using Clock = std::chrono::steady_clock;
    // A single-shot timer fires when Qt events are processed, so the message can arrive only if
    // WaitMessage runs them while it sleeps.
    QTimer::singleShot(60, [] { PostMessage(WM_USER + 1, 0, 0); });
    auto start = Clock::now();
    double cpuStart = CpuSeconds();
    int waits = 0;
    // A wait may return without a message, hence the loop. The cap of 1000 turns a wait that
    // returns at once into a failed test instead of an endless one.
    while (PendingMessageCount() == 0 && waits < 1000) {
        WaitMessage();
        ++waits;
    }
    double cpu = CpuSeconds() - cpuStart;
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_EQ(PendingMessageCount(), 1);
    // The bound is 10 ms under the timer's 60 to leave room for timer rounding.
    EXPECT_GE(elapsed, 50);
    EXPECT_LT(waits, 50) << "each wait must block, not return at once";
    EXPECT_LT(cpu, 0.05);
}

TEST_F(QueueTest, WaitWithTimeoutSleepsThroughAQuietQueue) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    double cpuStart = CpuSeconds();
    while (Clock::now() - start < std::chrono::milliseconds(200)) WaitMessageTimeout(200);
    double cpu = CpuSeconds() - cpuStart;
    // A loop that spun for the 200 ms would use about 0.2 s of processor time, four times this
    // limit.
    EXPECT_LT(cpu, 0.05) << "an idle wait must not burn the processor";
}

TEST_F(QueueTest, WaitReturnsAtOnceWhenSomethingIsWaiting) {
    using Clock = std::chrono::steady_clock;
    auto check = [](const char* what) {
        auto start = Clock::now();
        WaitMessageTimeout(2000);
        // The limit lies far from both outcomes: an immediate return takes next to no time, a full
        // wait 2000 ms.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << what;
    };
    PostMessage(WM_COMMAND, 1, 0);
    check("a queued message");
    // The three causes are tested one at a time, so the earlier one is cleared before the next is
    // set up; otherwise it could end the wait in its place.
    ClearMessageQueue();
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 100, 100));
    check("a pending paint");
    ValidateRect(nullptr);
    PostQuitMessage(0);
    check("a quit request");
}

TEST_F(QueueTest, PollingPauseSleepsThoughAPaintAndAMessageWait) {
    // A drag loop takes neither the paint nor the key the user pressed meanwhile: its pause must
    // still sleep, where WaitMessageTimeout returns at once.
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 100, 100));
    ASSERT_TRUE(HasInvalidRegion());
    PostMessage(WM_KEYDOWN, 'A', 1);
    auto start = Clock::now();
    double cpuStart = CpuSeconds();
    int pauses = 0;
    while (Clock::now() - start < std::chrono::milliseconds(200)) {
        WaitForInputOrTimeout(20);
        ++pauses;
    }
    double cpu = CpuSeconds() - cpuStart;
    // 200 ms in pauses of 20 ms make about 10; 15 allows for a few early returns, while a pause
    // cut short by the waiting key or paint would give a far larger count.
    EXPECT_LE(pauses, 15) << "each pause must sleep about its 20 ms";
    EXPECT_LT(cpu, 0.05);
    EXPECT_EQ(PendingMessageCount(), 1) << "the pause leaves the queue alone";
}

TEST_F(QueueTest, PollingPauseEndsWhenInputArrives) {
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 100, 100));
    ValidateRect(nullptr);
    QTimer::singleShot(40, [] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(qt::MainWidget(), &release);
    });
    auto start = Clock::now();
    Message m;
    // Peeking without removal lets the condition be tested again and leaves the release in m for
    // the check below. The release comes at about 40 ms; a pause that ignored it would last 3000
    // ms and miss the 2000 ms limit, and the 5 s bound ends the loop if none arrives.
    while (!PeekMessage(m, WM_LBUTTONUP, WM_LBUTTONUP, false) && Clock::now() - start < std::chrono::seconds(5))
        WaitForInputOrTimeout(3000);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000)) << "the release ended the pause";
    EXPECT_EQ(m.kind, uint32_t(WM_LBUTTONUP));
}

// ---- the queue belongs to the window ----

TEST_F(QueueTest, DestroyingTheWindowDropsWhatIsQueuedForItAndLaterPosts) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 100, 100));
    PostMessage(WM_KEYDOWN, 'A', 1);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    PostQuitMessage(7);
    DestroyMainWindow();
    // Posted with no window left, so it is dropped, like the key and the button queued before the
    // destruction. No window procedure is set in this test, which is why WM_DESTROY turns up in
    // the queue.
    PostMessage(WM_USER, 4, 0);
    std::vector<uint32_t> kinds = Drain(0, 0);
    // WM_DESTROY first (nothing can come between the window's end and its handling), then only
    // the thread's quit request.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_DESTROY, WM_QUIT}));

    // A new window takes posts again.
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 100, 100));
    PostMessage(WM_USER, 4, 0);
    EXPECT_EQ(PendingMessageCount(), 1);
}

// The window procedure is a plain function pointer and cannot capture anything, so its findings go
// through globals. A pending count of -1 means it has not run.
int64_t g_destroysSeen = 0;
int g_pendingAtDestroy = -1;
int64_t CountingProcedure(const Message& msg) {
    if (msg.kind == WM_DESTROY) {
        ++g_destroysSeen;
        g_pendingAtDestroy = PendingMessageCount();
        PostQuitMessage(0);
        PostMessage(WM_USER, 1, 0);  // the window is going: dropped
    }
    return 0;
}

TEST_F(QueueTest, WithAWindowProcedureDestroyIsHandledAtOnce) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 100, 100));
    SetWindowProcedure(&CountingProcedure);
    g_destroysSeen = 0;
    PostMessage(WM_KEYDOWN, 'A', 1);
    DestroyMainWindow();
    // Cleared before the checks, so that the drain below runs without the procedure.
    SetWindowProcedure(nullptr);
    EXPECT_EQ(g_destroysSeen, 1) << "sent during DestroyMainWindow, not queued";
    EXPECT_EQ(g_pendingAtDestroy, 0) << "the key had already gone with the window";
    // No WM_DESTROY here, as the procedure has already had it, and no WM_USER. The quit requested
    // inside the procedure outlives the window.
    EXPECT_EQ(Drain(0, 0), (std::vector<uint32_t>{WM_QUIT}));
}

}  // namespace
