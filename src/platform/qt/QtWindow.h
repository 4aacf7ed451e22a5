// Internal to the platform layer (Qt visible): how the dialog, message-box and printer code reach
// the main window and the native event pump. Program code never includes this.
#pragma once

class QWidget;

namespace qm::platform::qt {

// The main window's widget, or null while there is none (tests, the command-line mode).
QWidget* MainWidget();
// Processes the pending native events without waiting; input is translated into the queue, and
// one event of input kept back (WindowInternal.h) is handed over.
void PumpNativeEvents();
// Sleeps in the native event loop until an event arrives (at most `milliseconds`; negative: no
// limit). Never spins.
void WaitNativeEvents(int milliseconds);

// ---- the queue's owner (Messages.cpp) ----
// The main window exists again (posts are taken) or has gone (the queue is emptied, later posts
// are dropped).
void SetQueueOwnerAlive(bool alive);
// Puts a message in front of everything queued, also while posts are dropped.
void PushFrontMessage(uint32_t kind, uint64_t wParam, int64_t lParam);

// ---- sent messages (Window.cpp) ----
// Calls the program's window procedure with the message at once; false when none is set.
bool SendToWindow(uint32_t kind, uint64_t wParam, int64_t lParam);
// Lets the program paint what is invalid now (WM_PAINT through the window procedure), then
// presents: what a window system does before and during a modal loop.
void PaintPendingNow();

}  // namespace qm::platform::qt
