// Internal to the platform layer (Qt visible): the entry every modal of the platform goes through
// (dialogs, message boxes, common dialogs), so tests can script and inspect all of them alike.
// Program code never includes this; it uses ModalHost in Dialogs.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Dialogs.h"

class QWidget;
class QDialog;

namespace qm::platform::qt {

// One open modal: recorded (kind, caption, text, flags, template id) when constructed, its
// result filled in by Finish, counted in ModalHost::OpenDepth while it lives.
class ModalScope {
public:
    ModalScope(ModalKind kind, std::string caption, std::string text, uint32_t flags, int templateId);
    explicit ModalScope(ModalRecord record);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // While the host is scripted nothing may be shown: take the next queued answer instead
    // (or one carrying `defaultResult` when none is queued).
    bool Scripted() const;
    ModalAnswer TakeAnswer(int defaultResult);
    // Records what the modal returned.
    void Finish(int result);

private:
    size_t index_ = 0;
    uint64_t generation_ = 0;  // records cleared meanwhile: nothing to fill in
};

// The owner of every modal: the main window, or none while there is no main window.
QWidget* ModalParent();
// Runs a Qt dialog in Qt's own modal loop and returns exec()'s value.
int ExecModal(QDialog& dialog);

}  // namespace qm::platform::qt
