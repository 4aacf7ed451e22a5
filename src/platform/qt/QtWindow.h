// Internal to the platform layer (Qt visible): how the dialog, message-box and printer code reach
// the main window and the native event pump. Program code never includes this.
#pragma once

class QWidget;

namespace qm::platform::qt {

// The main window's widget, or null while there is none (tests, the command-line mode).
QWidget* MainWidget();
// Processes the pending native events without waiting; input is translated into the queue.
void PumpNativeEvents();
// Sleeps in the native event loop until an event arrives (at most `milliseconds`; negative: no
// limit). Never spins.
void WaitNativeEvents(int milliseconds);

}  // namespace qm::platform::qt
