// Running dialogs from templates, and what procedures do with them.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include <algorithm>

#include "platform/qt/DialogWidget.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace {

// The stack of running dialogs, innermost last. RunDialog pushes each one before OnInit and pops
// it after OnDestroy. The entries point at RunDialog's local objects, so a push left without its
// pop would leave a dangling pointer for ActiveDialog to return.
std::vector<DialogObject*>& OpenDialogs() { return qt::State().modals.openDialogs; }

// Gives null for a null dialog or an unknown id. The callers lean on this: a Qt cast of null is
// null too, so setters then do nothing and getters return an empty value.
QWidget* Item(Dialog dialog, int id) {
    if (dialog == nullptr) {
        return nullptr;
    }
    const auto it = dialog->items.find(id);
    return it == dialog->items.end() ? nullptr : it->second;
}

// Multi-line edits hold CR LF between lines, as the program expects of them.
QString FromEditText(std::string_view text) {
    QString s = qt::FromAnsi(text);
    // Folds line ends to the single LF that ToEditText expands again: "a\r\nb" is held as "a\nb"
    // and read back as "a\r\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::string ToEditText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return qt::ToAnsi(s);
}

// Right and bottom are exclusive here, while QRect::right() is left + width - 1: left 10 and width
// 5 give 15, not 14.
Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

int RunDialog(int templateId, DialogProc& proc) {
    const auto tmpl = LoadDialogResource(templateId);
    // Returns before a modal scope is opened, so a missing template uses up no scripted answer.
    if (!tmpl) {
        return -1;
    }
    return RunDialog(*tmpl, proc);
}

int RunDialog(const DialogTemplate& tmpl, DialogProc& proc) {
    qt::ModalScope scope(ModalKind::Dialog, tmpl.caption, std::string(), 0, tmpl.id);
    DialogObject dialog;
    dialog.tmpl = tmpl;
    dialog.proc = &proc;
    // Owned here, but the owner window deletes its children when it goes: hence the guard.
    dialog.widget = new DialogWidget(dialog, qt::ModalParent());
    BuildControls(dialog);
    OpenDialogs().push_back(&dialog);

    // The handler may already call EndDialog. As `running` is still false, that only stores the
    // result, and the modal loop below is then never entered.
    proc.OnInit(&dialog);
    dialog.initialised = true;
    int result = IDCANCEL;
    if (scope.Scripted()) {
        // Every modal takes its answer, also one that ended itself while initialising, so the
        // queue stays in step with the modals asked for.
        ModalAnswer answer = scope.TakeAnswer(IDCANCEL);
        if (!dialog.endResult && answer.script) {
            answer.script(&dialog);
        }
        // A value given to EndDialog wins over the scripted one: EndDialog(&dialog, 7) with an
        // answer of IDOK returns 7.
        result = dialog.endResult.value_or(answer.result);
    } else if (!dialog.endResult) {
        // Set only around the loop, since EndDialog closes the widget only while this is true.
        dialog.running = true;
        qt::ExecModal(*dialog.widget);
        dialog.running = false;
        // A loop that stops without EndDialog having stored a result counts as Cancel.
        result = dialog.endResult.value_or(IDCANCEL);
    } else {
        result = *dialog.endResult;
    }

    // Runs before the widget is deleted, so the procedure can still read its controls here.
    proc.OnDestroy(&dialog);
    // Dialogs opened from this one's handlers have returned and popped their own entries by now,
    // so the last entry is this dialog.
    OpenDialogs().pop_back();
    // The pointer is null when the owner has already deleted the widget, and the delete then does
    // nothing.
    delete dialog.widget.data();
    scope.Finish(result);
    return result;
}

void EndDialog(Dialog dialog, int result) {
    if (dialog == nullptr) {
        return;
    }
    // Stored whether or not the loop runs, so it also works from OnInit and from scripts. When
    // called more than once, the last value stands.
    dialog->endResult = result;
    if (dialog->running && dialog->widget != nullptr) {
        dialog->widget->done(result);
    }
}

void SetDialogItemText(Dialog dialog, int id, std::string_view text) {
    QWidget* w = Item(dialog, id);
    // The control's class picks the setter. None of these classes derives from another, so the
    // order of the tests is free; a control of another kind is left unchanged.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(qt::FromAnsi(text));
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        multi->setPlainText(FromEditText(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(qt::FromAnsi(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(qt::FromAnsi(text));
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(qt::FromAnsi(text));
    }
}

std::string GetDialogItemText(Dialog dialog, int id) {
    QWidget* w = Item(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return qt::ToAnsi(edit->text());
    }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        return ToEditText(multi->toPlainText());
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return qt::ToAnsi(label->text());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return qt::ToAnsi(button->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        return qt::ToAnsi(group->title());
    }
    // An absent control reads the same as an empty one.
    return {};
}

std::string GetDialogItemUtf8(Dialog dialog, int id) {
    QWidget* w = Item(dialog, id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        text = edit->text();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        text = multi->toPlainText();
        // ToEditText would do this too, but it ends in the 8-bit text this function exists to
        // avoid.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
    }
    return text.toStdString();
}

void CheckDialogButton(Dialog dialog, int id, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(Item(dialog, id));
    if (button == nullptr || !button->isCheckable()) {
        return;
    }
    QButtonGroup* group = button->group();
    // An exclusive group never lets its checked button go by itself.
    if (!checked && group != nullptr && group->exclusive()) {
        // Lifting exclusivity for a moment lets the whole group end up with no button checked. It
        // must be restored, or later clicks could leave several checked.
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

bool IsDialogButtonChecked(Dialog dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(Item(dialog, id));
    return button != nullptr && button->isChecked();
}

void EnableDialogItem(Dialog dialog, int id, bool enable) {
    if (QWidget* w = Item(dialog, id)) {
        w->setEnabled(enable);
    }
}

void SetDialogFocus(Dialog dialog, int id) {
    if (QWidget* w = Item(dialog, id)) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

Rect GetDialogRect(Dialog dialog) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return {};
    }
    return ToRect(dialog->widget->frameGeometry());
}

void MoveDialog(Dialog dialog, int x, int y, int width, int height) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return;
    }
    DialogWidget* w = dialog->widget;
    // The frame's own size (none while never shown, or for frameless dialogs) comes off the client.
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    // Example: a frame 410 wide around a client 400 wide gives 10 extra, so a requested width of
    // 400 makes the client 390.
    const int extraW = frame.width() - client.width();
    const int extraH = frame.height() - client.height();
    // Fixing the size also stops the user from resizing; RunFileDialog lifts that again after
    // OnInit.
    w->setFixedSize(std::max(0, width - extraW), std::max(0, height - extraH));
    w->move(x, y);  // a window's position is that of its frame
}

Rect GetDialogClientRect(Dialog dialog) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return {};
    }
    return Rect{0, 0, dialog->widget->width(), dialog->widget->height()};
}

Rect GetDialogItemRect(Dialog dialog, int id) {
    QWidget* w = Item(dialog, id);
    return w == nullptr ? Rect{} : ToRect(w->geometry());
}

void InvalidateDialog(Dialog dialog) {
    if (dialog != nullptr && dialog->widget != nullptr) {
        dialog->widget->update();
    }
}

Dc GetDialogDc(Dialog dialog) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return nullptr;
    }
    DialogWidget* w = dialog->widget;
    QImage& surface = w->Surface();
    // Drawing goes to the widget's own image, and the callback tells the widget which rectangle
    // changed. Both the image and the captured pointer belong to the widget, so the Dc must be
    // released before the dialog is destroyed.
    return qt::CreateImageDc(&surface, QRegion(surface.rect()), [w](const QRect& r) { w->NoteDrawn(r); });
}

void ReleaseDialogDc(Dialog, Dc dc) {
    if (dc != nullptr) {
        DeleteDc(dc);
    }
}

void ClickDialogButton(Dialog dialog, int id) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(Item(dialog, id))) {
        // Qt ignores click() on a disabled button, so no command results then.
        button->click();  // toggles check boxes and radio buttons, then reports the click
    } else {
        // An id without a button is still sent as a command, with notify code 0.
        dialog->widget->Command(id, 0);
    }
}

Dialog ActiveDialog() { return OpenDialogs().empty() ? nullptr : OpenDialogs().back(); }

void SendDialogKey(Dialog dialog, int virtualKey) {
    if (dialog != nullptr && dialog->widget != nullptr) {
        dialog->widget->Key(virtualKey);
    }
}

void MoveDialogItem(Dialog dialog, int id, int x, int y, int width, int height) {
    // Negative sizes become 0; the position is taken as given.
    if (QWidget* w = Item(dialog, id)) w->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
}

void LimitDialogItemText(Dialog dialog, int id, size_t limit) {
    if (auto* edit = dynamic_cast<LimitedTextEdit*>(Item(dialog, id))) edit->SetLimit(limit);
}

void PasteIntoDialogItem(Dialog dialog, int id, std::string_view text) {
    if (auto* edit = dynamic_cast<LimitedTextEdit*>(Item(dialog, id))) {
        // This also drops any selection, so the pasted text is added at the end instead of
        // replacing selected text.
        edit->moveCursor(QTextCursor::End);
        edit->InsertLimited(qt::FromAnsi(text));
    }
}

void SendDialogClose(Dialog dialog) {
    if (dialog != nullptr && dialog->widget != nullptr) {
        dialog->widget->Close();
    }
}

void SendDialogClick(Dialog dialog, int x, int y) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return;
    }
    // Topmost first: later controls lie above earlier ones.
    const auto& controls = dialog->widget->children();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        // isHidden looks at the control itself, whereas isVisible would be false for every control
        // of a dialog that is not on screen, as in scripted runs.
        if (w == nullptr || w->isWindow() || w->isHidden() || w->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            !w->geometry().contains(x, y)) {
            continue;
        }
        // A disabled control swallows the click: neither a control beneath it nor the procedure
        // gets it.
        if (!w->isEnabled()) {
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->click();
        } else {
            w->setFocus(Qt::MouseFocusReason);
        }
        return;
    }
    // Reached only when no eligible control covers the point.
    dialog->widget->Press(x, y);
}

Bitmap GrabDialogSurface(Dialog dialog) {
    if (dialog == nullptr || dialog->widget == nullptr) {
        return nullptr;
    }
    // grab() renders the widget and its children afresh, so this works for a dialog that was never
    // shown.
    return qt::BitmapFromImage(dialog->widget->grab().toImage());
}

}  // namespace qm::platform
