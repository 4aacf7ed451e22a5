// The program's message queue and the pump and waits on Qt's event loop behind it.
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace {

qt::QueuePart& Queue() { return qt::State().queue; }

bool InRange(uint32_t kind, uint32_t first, uint32_t last) {
    return (first == 0 && last == 0) || (first <= kind && kind <= last);
}

bool SomethingWaiting() {
    const qt::QueuePart& q = Queue();
    return !q.messages.empty() || q.quitPosted || HasInvalidRegion() || qt::HasHeldInput();
}

// Qt's timers take an int; a day is as good as forever here.
int ClampedTimeout(uint32_t milliseconds) { return int(std::min<uint32_t>(milliseconds, 86400000u)); }

}  // namespace

namespace qt {

void PumpNativeEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Input kept back comes one event at a time, once the program has looked at the one before: a
    // drag loop reads the cursor between two looks, so it sees every step before the release.
    HandOverHeldInput();
}

void WaitNativeEvents(int milliseconds) {
    if (!QCoreApplication::instance()) {
        // Nothing native can arrive; still honour the time limit by sleeping, never spinning.
        if (milliseconds > 0) SleepMilliseconds(uint32_t(milliseconds));
        return;
    }
    if (milliseconds == 0) {
        PumpNativeEvents();
        return;
    }
    // The timer's expiry is itself a native event that ends the wait. One timer serves every wait:
    // polling loops wait a hundred times a second, and a timer object each time costs more than
    // the wait itself.
    QPointer<QTimer>& timer = Queue().waitTimer;
    if (milliseconds > 0) {
        if (!timer) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
        }
        timer->start(milliseconds);
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (timer) timer->stop();
}

void SetQueueOwnerAlive(bool alive) {
    Queue().ownerGone = !alive;
    if (!alive) {
        Queue().messages.clear();
        DropHeldInput();
    }
}

void PushFrontMessage(uint32_t kind, uint64_t wParam, int64_t lParam) {
    Queue().messages.push_front(Message{kind, wParam, lParam});
}

}  // namespace qt

void PostMessage(uint32_t kind, uint64_t wParam, int64_t lParam) {
    qt::QueuePart& q = Queue();
    if (q.ownerGone) return;
    q.messages.push_back(Message{kind, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
    Queue().quitPosted = true;
    Queue().exitCode = exitCode;
}

bool PeekMessage(Message& out, uint32_t first, uint32_t last, bool remove) {
    qt::PumpNativeEvents();
    qt::QueuePart& q = Queue();
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!InRange(it->kind, first, last)) continue;
        out = *it;
        if (remove) {
            q.messages.erase(it);
            qt::HeldInputLookedAt();
        }
        return true;
    }
    // The quit request before the paint, as the classic queue orders them.
    if (q.quitPosted && InRange(WM_QUIT, first, last)) {
        out = Message{WM_QUIT, uint64_t(int64_t(q.exitCode)), 0};
        if (remove) {
            q.quitPosted = false;
            qt::HeldInputLookedAt();
        }
        return true;
    }
    if (HasInvalidRegion() && InRange(WM_PAINT, first, last)) {
        out = Message{WM_PAINT, 0, 0};
        return true;
    }
    qt::HeldInputLookedAt();
    return false;
}

void WaitMessage() {
    PresentWindow();
    qt::HeldInputLookedAt();
    if (SomethingWaiting()) return;
    qt::WaitNativeEvents(-1);
}

void WaitMessageTimeout(uint32_t milliseconds) {
    PresentWindow();
    qt::HeldInputLookedAt();
    if (SomethingWaiting()) return;
    qt::WaitNativeEvents(ClampedTimeout(milliseconds));
}

void WaitForInputOrTimeout(uint32_t milliseconds) {
    PresentWindow();
    qt::HeldInputLookedAt();
    // Kept input is input that has arrived: no sleep, and the next pass hands it over, not this.
    if (qt::HasHeldInput()) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    qt::WaitNativeEvents(ClampedTimeout(milliseconds));
}

void ClearMessageQueue() {
    qt::QueuePart& q = Queue();
    q.messages.clear();
    q.quitPosted = false;
    q.exitCode = 0;
    q.ownerGone = false;
    qt::DropHeldInput();
}

int PendingMessageCount() { return int(Queue().messages.size()); }

}  // namespace qm::platform
