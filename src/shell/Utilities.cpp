/*
 * Centres windows, converts between play-area and client coordinates, and polls or drains the
 * input queue. The conversions add or subtract the corner of App().playArea as it stands at the
 * call, so converted values go stale once PositionPlayArea moves the area. The polling functions
 * remove the messages they find, so the main loop will not see those again.
 */
#include "shell/Utilities.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Arith.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "shell/Application.h"

namespace qm {

using namespace platform;

int ShowErrorBox(std::string_view message, int32_t code) {
    int answer = MessageBox(message, std::to_string(code), MB_OKCANCEL | MB_ICONHAND);
    if (answer == IDCANCEL) {
        // Cancel means "stop now": nothing is saved and no destructor runs.
        std::fputs("abnormal program termination\n", stderr);
        // Flushed here because std::_Exit need not write out open streams.
        std::fflush(stderr);
        std::_Exit(3);
    }
    return answer;
}

// A 640 x 480 window on a 1024 x 768 screen gets (192, 144). A window larger than the screen gets
// a negative origin and sticks out on both sides.
Point CenteredOrigin(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    int16_t w = Low16(windowWidth);
    int16_t h = Low16(windowHeight);
    return Point{(screenWidth - w) / 2, (screenHeight - h) / 2};
}

void CenterOnScreen(Dialog dialog) {
    if (!dialog) return;
    ScreenMetrics m = GetScreenMetrics();
    Rect r = GetDialogRect(dialog);
    Point p = CenteredOrigin(m.screenWidth, m.screenHeight, r.Width(), r.Height());
    MoveDialog(dialog, p.x, p.y, r.Width(), r.Height());
}

void CenterMainWindowOnScreen() {
    ScreenMetrics m = GetScreenMetrics();
    Rect r = MainWindowRect();
    Point p = CenteredOrigin(m.screenWidth, m.screenHeight, r.Width(), r.Height());
    MoveMainWindow(p.x, p.y);
}

// Only the size of the box counts: a 100 x 50 rectangle in the box (10, 10, 210, 110) becomes (50,
// 25, 150, 75), and the caller adds the box's corner if needed. The 64-bit sums keep extreme
// coordinates from overflowing.
void CenterRectIn(Rect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int64_t w = int64_t(rect.right) - rect.left;
    int64_t h = int64_t(rect.bottom) - rect.top;
    int64_t boxW = int64_t(right) - left;
    int64_t boxH = int64_t(bottom) - top;
    int64_t x = (boxW - w) / 2;
    int64_t y = (boxH - h) / 2;
    rect = Rect{Low32(x), Low32(y), Low32(x + w), Low32(y + h)};
}

Point ToClient(Point p) {
    const Rect& area = App().playArea;
    return Point{Low32(int64_t(p.x) + area.left), Low32(int64_t(p.y) + area.top)};
}

Rect ToClient(const Rect& r) {
    const Rect& area = App().playArea;
    return Rect{Low32(int64_t(r.left) + area.left), Low32(int64_t(r.top) + area.top),
                Low32(int64_t(r.right) + area.left), Low32(int64_t(r.bottom) + area.top)};
}

Rect ToArea(const Rect& r) {
    const Rect& area = App().playArea;
    return Rect{Low32(int64_t(r.left) - area.left), Low32(int64_t(r.top) - area.top),
                Low32(int64_t(r.right) - area.left), Low32(int64_t(r.bottom) - area.top)};
}

void AreaToClientRect(Rect& rect) { rect.Offset(App().playArea.left, App().playArea.top); }
void ClientToAreaRect(Rect& rect) { rect.Offset(-App().playArea.left, -App().playArea.top); }
void AreaToClientPoint(Point& point) {
    point.x += App().playArea.left;
    point.y += App().playArea.top;
}
void ClientToAreaPoint(Point& point) {
    point.x -= App().playArea.left;
    point.y -= App().playArea.top;
}

int SamePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2 ? 1 : 0; }
int HasMenuBar() { return platform::HasMenuBar() ? 1 : 0; }

void WaitMilliseconds(uint32_t n) {
    if (n == 0) return;
    // Measured on the 64-bit clock, so a wait that starts just before the 32-bit tick wraps
    // still lasts n milliseconds.
    SleepUntil(NowMilliseconds() + n);
}

// The filters cover only keyboard and mouse messages, so a posted screen switch stays in the
// queue.
void FlushInput() {
    Message m;
    while (PeekMessage(m, WM_KEYFIRST, WM_KEYLAST, true)) {
    }
    while (PeekMessage(m, WM_MOUSEFIRST, WM_MOUSELAST, true)) {
    }
}

int TakeKeyOrClick() {
    Message m;
    // The range includes key releases, so letting go of a key counts too.
    if (PeekMessage(m, WM_KEYFIRST, WM_KEYLAST, true)) return 1;
    if (PeekMessage(m, WM_LBUTTONDOWN, WM_LBUTTONDOWN, true)) return 1;
    return 0;
}

int MouseStillDown() {
    Message m;
    // The queue is asked first: after a release and a quick new press, the button state alone
    // would still say held.
    if (PeekMessage(m, WM_LBUTTONUP, WM_LBUTTONUP, true)) return 0;
    return IsLeftButtonHeld() ? 1 : 0;
}

}  // namespace qm
