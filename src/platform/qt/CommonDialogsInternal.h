// Internal to the platform layer (Qt visible): what the common dialogs share.
#pragma once

class QWidget;

namespace qm::platform::qt {

// Moves a window, keeping its size, so that it is centred on the whole screen (the metrics the
// program sees, so tests that simulate a screen see the dialogs centred on it).
void CentreOnScreen(QWidget& window);

}  // namespace qm::platform::qt
