// A clean start for tests that script the program's modals: the platform as it started (no
// window, no message waiting, no answer queued or modal recorded), and every dialog and message
// box takes a queued answer.
#pragma once

#include "platform/Dialogs.h"
#include "platform/Window.h"

namespace qm::test {

inline void ResetScriptedModals() {
    platform::ResetPlatformState();
    platform::ModalHost::SetScripted(true);
}

}  // namespace qm::test
