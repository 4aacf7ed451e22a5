// How much of a core the puzzle screen uses while a selection without a drag waits: the real
// message loop runs on a puzzle put together by hand, and the main window gets synthesized input
// as a player's would be. Measured, each for `seconds`:
//   1. after a first click, the pointer still (the outline waits for it to move);
//   2. the same with the pointer moving 60 times a second, for comparison;
//   3. the keys' cursor shown and a run started from it, no key pressed.
// The CPU time is the process's own (getrusage). The idle figures (1 and 3) should be near none:
// the loop sleeps until input comes.
//
// Usage: select_cpu [seconds]   (offscreen unless QT_QPA_PLATFORM says otherwise)
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "CpuTime.h"
#include "app/Screens.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "shell/Shell.h"
#include "support/FreshContext.h"
#include "support/HandScreen.h"

namespace {

using namespace qm;
using namespace qm::platform;

void SendMouse(QEvent::Type type, Point client) {
    const QPointF p(qt::ToWindowPoint(QPoint(client.x, client.y)));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, p, p, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &event);
}

void SendKey(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &release);
}

// One measured stretch: the CPU used between its start and its end.
struct Stretch {
    double cpu = 0;
    std::chrono::steady_clock::time_point wall;
    double share = 0;
    void Start() {
        cpu = CpuSeconds();
        wall = std::chrono::steady_clock::now();
    }
    void Stop() {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        share = (CpuSeconds() - cpu) / seconds;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds <= 0) seconds = 10;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitPlatform(argc, argv);
    int status = 1;
    {
        test::FreshContext context;
        RegisterScreens();
        if (!StartUp()) return 1;
        ClearMessageQueue();  // no title screen
        auto hand = std::make_unique<test::HandScreen>();
        hand->Place("COW", 6, 4, 0, 1);
        hand->Finish();
        const Point start = hand->CellCentre(6, 4);
        std::vector<Point> path;
        for (int c = 1; c <= 8; ++c) path.push_back(hand->CellCentre(6 + c % 3, c));

        Stretch still, moving, keys;
        const int ms = seconds * 1000;
        constexpr int kSettle = 300;  // input handled and drawn before a stretch starts
        QTimer mover;
        size_t step = 0;
        QObject::connect(&mover, &QTimer::timeout, [&] { SendMouse(QEvent::MouseMove, path[step++ % path.size()]); });
        mover.setInterval(1000 / 60);

        int at = 0;
        auto then = [&](int after, std::function<void()> action) {
            at += after;
            QTimer::singleShot(at, Qt::PreciseTimer, std::move(action));
        };
        then(100, [&] {
            SendMouse(QEvent::MouseButtonPress, start);
            SendMouse(QEvent::MouseButtonRelease, start);
        });
        then(kSettle, [&] { still.Start(); });
        then(ms, [&] {
            still.Stop();
            mover.start();
            moving.Start();
        });
        then(ms, [&] {
            moving.Stop();
            mover.stop();
            SendKey(Qt::Key_Escape);
            for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Space, Qt::Key_Right, Qt::Key_Down})
                SendKey(key);
        });
        then(kSettle, [&] { keys.Start(); });
        then(ms, [&] {
            keys.Stop();
            PostQuitMessage(0);
        });
        hand->screen = nullptr;  // the loop's end destroys it
        RunMessageLoop();

        std::printf("first click waiting, pointer still, %d s: %.2f %% of one core (target: under 1 %%)\n", seconds,
                    still.share * 100);
        std::printf("first click waiting, pointer moving 60 times a second, %d s: %.2f %% of one core\n", seconds,
                    moving.share * 100);
        std::printf("keys' cursor and run shown, no key, %d s: %.2f %% of one core (target: under 1 %%)\n", seconds,
                    keys.share * 100);
        status = still.share < 0.01 && keys.share < 0.01 ? 0 : 1;
    }
    ShutdownPlatform();
    return status;
}
