// A clean start for tests that script the program's modals: every dialog and message box takes
// a queued answer, none is queued or recorded yet, and no message is waiting.
#pragma once

#include "platform/Dialogs.h"
#include "platform/Messages.h"

namespace qm::test {

inline void ResetScriptedModals() {
    platform::ModalHost::SetScripted(true);
    platform::ModalHost::ClearAnswers();
    platform::ModalHost::ClearShown();
    platform::ClearMessageQueue();
}

}  // namespace qm::test
