// Message boxes: the text, a caption, OK or OK and Cancel, a stop or information icon.
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "platform/Dialogs.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {

namespace {

// `recorded` is the text as the caller gave it, for the modal host's record.
int ShowMessageBox(const QString& text, std::string_view recorded, std::string_view caption, uint32_t flags) {
    qt::ModalScope scope(ModalKind::MessageBox, std::string(caption), std::string(recorded), flags, 0);
    const bool withCancel = (flags & 0xF) == MB_OKCANCEL;
    if (scope.Scripted()) {
        const int result = scope.TakeAnswer(IDOK).result;
        scope.Finish(result);
        return result;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((flags & 0xF0) == MB_ICONHAND) {
        icon = QMessageBox::Critical;
    } else if ((flags & 0xF0) == MB_ICONINFORMATION) {
        icon = QMessageBox::Information;
    }
    // Always owned by the main window, also when the caller asked for no owner: a box without
    // one would open behind the frameless full-screen window.
    // On the heap behind a guard: the owner deletes its children if it goes while the box is up.
    QPointer<QMessageBox> box =
        new QMessageBox(icon, qt::FromAnsi(caption), text,
                        withCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, qt::ModalParent());
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    // Escape and the close box are OK: Cancel can end the program (the reader's boxes), so only
    // a press of the Cancel button means Cancel.
    box->setEscapeButton(QMessageBox::Ok);
    qt::ExecModal(*box);
    // A box taken down with its owner was answered by nobody: Cancel, as for every dialog.
    int result = withCancel ? IDCANCEL : IDOK;
    if (box) {
        result = withCancel && box->clickedButton() == box->button(QMessageBox::Cancel) ? IDCANCEL : IDOK;
        delete box.data();
    }
    scope.Finish(result);
    return result;
}

}  // namespace

int MessageBox(std::string_view text, std::string_view caption, uint32_t flags) {
    return ShowMessageBox(qt::FromAnsi(text), text, caption, flags);
}

int MessageBoxUtf8(std::string_view utf8Text, std::string_view caption, uint32_t flags) {
    return ShowMessageBox(QString::fromUtf8(utf8Text.data(), qsizetype(utf8Text.size())), utf8Text, caption, flags);
}

}  // namespace qm::platform
