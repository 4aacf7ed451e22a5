// How much of a core a drag uses while the button is held: the main window gets a synthesized
// left-button press, and a loop polls as the program's drags do (MouseStillDown, the cursor, the
// polling pause) until the release comes `seconds` later. The CPU time is the process's own
// (getrusage). For comparison, the same loop paced by WaitMessageTimeout while a paint is pending,
// which returns at once and so spins.
//
// Usage: drag_cpu [seconds [pause-ms]]   (offscreen unless QT_QPA_PLATFORM says otherwise)
// The pause's timeout only bounds how long a still drag sleeps: motion and the release wake it.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CpuTime.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "shell/Utilities.h"

namespace {

using namespace qm::platform;

void SendButton(QEvent::Type type) {
    QPointF at(100, 100);
    Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, at, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &event);
}

struct Figure {
    double coreShare = 0;
    long polls = 0;
    double seconds = 0;
};

// Holds the button for `milliseconds` while the drag loop runs with `pause` between its polls.
Figure HoldDrag(int milliseconds, const std::function<void()>& pause) {
    SendButton(QEvent::MouseButtonPress);
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, [] { SendButton(QEvent::MouseButtonRelease); });
    auto start = std::chrono::steady_clock::now();
    double cpuStart = CpuSeconds();
    Figure f;
    while (qm::MouseStillDown()) {
        qm::Point cursor = GetCursorPos();
        (void)cursor;
        pause();
        ++f.polls;
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.coreShare = (CpuSeconds() - cpuStart) / f.seconds;
    ClearMessageQueue();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds <= 0) seconds = 10;
    int pauseMs = argc > 2 ? std::atoi(argv[2]) : 10;
    if (pauseMs <= 0) pauseMs = 10;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitPlatform(argc, argv);
    if (!CreateMainWindow("Quillmaze", 800, 600)) return 1;
    ShowMainWindow();
    for (int i = 0; i < 20; ++i) WaitForInputOrTimeout(10);  // let the window settle
    ValidateRect(nullptr);
    ClearMessageQueue();

    Figure pausing = HoldDrag(seconds * 1000, [pauseMs] { WaitForInputOrTimeout(uint32_t(pauseMs)); });
    std::printf(
        "drag held %.1f s, polling with WaitForInputOrTimeout(%d): %.2f %% of one core, %ld polls "
        "(target: under 1 %%)\n",
        pausing.seconds, pauseMs, pausing.coreShare * 100, pausing.polls);

    InvalidateRect(nullptr, false);  // a paint the drag loop never takes
    Figure spinning = HoldDrag(1000, [] { WaitMessageTimeout(10); });
    std::printf(
        "for comparison, 1 s polling with WaitMessageTimeout(10) while a paint is pending: "
        "%.1f %% of one core, %ld polls\n",
        spinning.coreShare * 100, spinning.polls);
    ShutdownPlatform();
    return pausing.coreShare < 0.01 ? 0 : 1;
}
