// The dialog window and its controls, laid out at template geometry.
#include "platform/qt/DialogWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "platform/Menus.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace {

// Sent by both kinds of edit through Command. It is not 0, so an edit change can never set off
// Command's default ending for OK and Cancel.
constexpr int kEditChange = 0x0300;  // the edit's change notification

// Bytes of an edit's text as the program reads it: each line break is CR LF.
size_t EditTextBytes(const QString& text) {
    // ToAnsi gives one byte for each UTF-16 unit, so only line breaks change the count: "a\nb"
    // counts as 4 bytes.
    QString s = text;
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return qt::ToAnsi(s).size();
}

// "MS Sans Serif" 8 in the templates; its metrics are what the base units stand for.
QFont DialogFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

QRect ControlRect(const ControlTemplate& c) {
    return QRect(DialogUnitsToPixelsX(c.x), DialogUnitsToPixelsY(c.y), DialogUnitsToPixelsX(c.cx),
                 DialogUnitsToPixelsY(c.cy));
}

// BuildControls also lets mouse clicks pass through the kinds listed here. A kind not listed
// counts as focusable and can become a label's buddy.
bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::StaticCentre:
        case ControlKind::StaticSunken:
        case ControlKind::GroupBox:
        case ControlKind::Frame: return false;
        default: return true;
    }
}

QLabel* MakeLabel(const ControlTemplate& c, QWidget* parent) {
    auto* label = new QLabel(qt::FromAnsi(c.text), parent);
    // Plain text keeps Qt from reading markup into a caption, and a label's & mnemonic works only
    // with plain text.
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    label->setIndent(0);
    switch (c.kind) {
        case ControlKind::StaticCentre:
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setWordWrap(!c.noWrap);
            break;
        case ControlKind::StaticSunken:
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        default:
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(!c.noWrap);
            break;
    }
    return label;
}

}  // namespace

DialogWidget::DialogWidget(DialogObject& owner, QWidget* parent) : QDialog(parent), owner_(owner) {
    const DialogTemplate& t = owner.tmpl;
    // CustomizeWindowHint drops Qt's default title bar buttons, so only the hints added below
    // appear.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (t.caption.empty()) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(qt::FromAnsi(t.caption));
    setFont(DialogFont());
    setModal(true);
    // Position relative to the owner's corner, as templates are; dialogs centre themselves anyway.
    QPoint origin(DialogUnitsToPixelsX(t.x), DialogUnitsToPixelsY(t.y));
    if (parent != nullptr) {
        origin += parent->geometry().topLeft();
    }
    move(origin);
    setFixedSize(DialogUnitsToPixelsX(t.cx), DialogUnitsToPixelsY(t.cy));
    // At least 1 x 1, because a QImage of no size is null and cannot be painted on.
    surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface_.fill(palette().color(QPalette::Window));
}

// The rectangle is remembered until a paint event covers it. paintEvent then copies it from the
// surface and leaves it out of the area it erases.
void DialogWidget::NoteDrawn(const QRect& rect) {
    presentOnly_ += rect;
    update(rect);
}

// Once a result is set, late notifications are dropped. Unlike Key and Close, this does not wait
// for `initialised`, so a text change made during set-up already reaches the procedure.
void DialogWidget::Command(int id, int notify) {
    if (owner_.endResult) {
        return;
    }
    const bool handled = owner_.proc->OnCommand(&owner_, id, notify);
    // The result is checked again because the procedure may have ended the dialog itself while
    // returning false. Only notification 0 counts, so a change in an edit whose id equals IDOK
    // does not end the dialog.
    if (!handled && notify == 0 && (id == IDOK || id == IDCANCEL) && !owner_.endResult) {
        EndDialog(&owner_, id);
    }
}

// The first default button in template order wins. The IDOK fallback need not belong to a control.
int DialogWidget::DefaultCommand() const {
    for (const ControlTemplate& c : owner_.tmpl.controls) {
        if (c.kind == ControlKind::DefPushButton) {
            return c.id;
        }
    }
    return IDOK;
}

void DialogWidget::Key(int virtualKey) {
    if (owner_.endResult || !owner_.initialised) {
        return;
    }
    // A procedure that returns true has used up the key. One that ended the dialog gets no Escape
    // or Enter handling either, whatever it returned.
    if (owner_.proc->OnKeyDown(&owner_, virtualKey) || owner_.endResult) {
        return;
    }
    if (virtualKey == VK_ESCAPE) {
        Command(IDCANCEL, 0);
    } else if (virtualKey == VK_RETURN) {
        // A focused push button is the one Enter presses; otherwise the default one.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr) {
            // click() comes back through the clicked connection as Command(id, 0). A disabled
            // focused button swallows Enter rather than passing it to the default button.
            if (button->isEnabled()) button->click();
            return;
        }
        const int id = DefaultCommand();
        const auto it = owner_.items.find(id);
        // An id with no control still gets its command, so Enter acts as OK in a dialog without
        // buttons. Only a control that exists and is disabled blocks it.
        if (it == owner_.items.end() || it->second->isEnabled()) {
            Command(id, 0);
        }
    }
}

void DialogWidget::Close() {
    if (owner_.endResult || !owner_.initialised) {
        return;
    }
    if (owner_.proc->OnClose(&owner_) || owner_.endResult) {
        return;
    }
    Command(IDCANCEL, 0);
}

void DialogWidget::Press(int x, int y) {
    if (owner_.endResult || !owner_.initialised) {
        return;
    }
    owner_.proc->OnLButtonDown(&owner_, x, y);
}

void DialogWidget::paintEvent(QPaintEvent* event) {
    // Drawing done outside a paint only needs showing; the rest is erased and painted anew.
    const QRegion repaint = event->region() - presentOnly_;
    // Only the part this event shows is dropped; noted drawing outside it waits for its own paint
    // event. If a 20 x 20 drawing was noted and the whole window is painted, everything but that
    // square is erased and redrawn.
    presentOnly_ -= event->region();
    if (!repaint.isEmpty() && owner_.initialised) {
        {
            // The inner scope ends this painter before the context draws on the same image, as an
            // image takes one active painter at a time.
            QPainter erase(&surface_);
            erase.setClipRegion(repaint);
            erase.fillRect(surface_.rect(), palette().color(QPalette::Window));
        }
        Dc dc = qt::CreateImageDc(&surface_, repaint, nullptr);
        if (dc != nullptr) {
            owner_.proc->OnPaint(&owner_, dc);
            DeleteDc(dc);
        }
    }
    // The whole surface is drawn, but Qt clips it to the event's region. Before initialisation
    // this shows just the plain background.
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
    // Qt delivers the first size late (at the first show or grab): nothing changes then.
    if (event->size().expandedTo(QSize(1, 1)) == surface_.size()) {
        QDialog::resizeEvent(event);
        return;
    }
    QImage next(event->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The old picture stays at the top left and any added area starts in the window colour.
    next.fill(palette().color(QPalette::Window));
    {
        QPainter copy(&next);
        copy.drawImage(0, 0, surface_);
    }
    surface_ = next;
    // Forgetting the noted drawing makes the next paint event erase and repaint all of its region
    // through the procedure.
    presentOnly_ = QRegion();
    QDialog::resizeEvent(event);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    const uint16_t vk = qt::VirtualKeyFor(event->key(), event->modifiers());
    if (qt::IsSystemKey(vk, event->modifiers())) {
        // The system's: Alt+F4 closes, as the title bar's close box does (Cancel); Alt and F10
        // and the mnemonics stay with Qt, never with the procedure.
        if (vk == VK_F1 + 3 && (event->modifiers() & Qt::AltModifier)) {
            event->accept();
            Close();
            return;
        }
        QDialog::keyPressEvent(event);
        return;
    }
    // The key is not passed on to QDialog, whose own Escape and Enter handling would act without
    // asking the procedure. Key alone decides what they do.
    event->accept();
    Key(vk);
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        Press(p.x(), p.y());
    }
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The title bar's close box is Cancel, as the system menu's Close is, unless the procedure
    // takes it.
    event->ignore();
    // With the event ignored, Qt leaves the window open; it goes only if the procedure or the
    // Cancel command ends the dialog.
    Close();
}

// The selection counts as gone, since an insertion replaces it. With limit 10 and "ab\ncd" (6
// bytes), selecting "cd" keeps 4 and leaves 6. Text already over the limit gives 0 instead of
// wrapping round. Without a limit the result is also 0, so callers test limit_ first.
size_t LimitedTextEdit::Room() const {
    const QString plain = toPlainText();
    const QTextCursor cursor = textCursor();
    const size_t kept = EditTextBytes(plain.left(cursor.selectionStart()) + plain.mid(cursor.selectionEnd()));
    return kept < limit_ ? limit_ - kept : 0;
}

void LimitedTextEdit::InsertLimited(const QString& text) {
    QString inserted = text;
    // CR LF must go first; replacing single CRs first would turn each pair into two line breaks.
    inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    inserted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool cut = false;
    if (limit_ != 0 && EditTextBytes(inserted) > Room()) {
        // Whole lines only: a word cut in two would become a word of its own.
        const size_t room = Room();
        // Lines are added up with their break until one no longer fits. With room for 8,
        // "abc\ndef\ngh" takes 5 bytes, then would need 10, so only "abc\n" stays. Text after the
        // last break is never kept here, so a single line that is too long inserts nothing.
        size_t used = 0;
        qsizetype end = 0;
        for (qsizetype next = inserted.indexOf(QLatin1Char('\n')); next >= 0;
             next = inserted.indexOf(QLatin1Char('\n'), end)) {
            used += EditTextBytes(inserted.mid(end, next + 1 - end));
            if (used > room) break;
            end = next + 1;
        }
        inserted.truncate(end);
        cut = true;
    }
    // When nothing is left to insert, the selection stays as it was. Otherwise the change
    // notification goes out before the cut is reported.
    if (!inserted.isEmpty()) insertPlainText(inserted);
    if (cut && onCut_) onCut_();
}

// Paste and drop both arrive here in QPlainTextEdit, so one override limits both.
void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText()) InsertLimited(source->text());
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    if (limit_ != 0) {
        const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString typed = newLine ? QStringLiteral("\n") : event->text();
        // A line break costs 2 bytes, so with 1 byte left a letter is accepted and Enter is
        // refused. Arrows, Backspace and shortcuts carry no printable text and go on to Qt; a
        // pasted text is then limited in insertFromMimeData. Refused typing does not call onCut_.
        if (!typed.isEmpty() && (newLine || typed.at(0).isPrint()) && EditTextBytes(typed) > Room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

// dialog.widget must be set already: it becomes the Qt parent that owns and frees the controls.
// Creation in template order also gives Qt's default tab order.
void BuildControls(DialogObject& dialog) {
    DialogWidget* parent = dialog.widget;
    const QFont font = DialogFont();
    QButtonGroup* radios = nullptr;
    std::vector<QLabel*> pendingBuddies;
    for (const ControlTemplate& c : dialog.tmpl.controls) {
        QWidget* w = nullptr;
        const int id = c.id;
        // A radio group runs from a control marked as starting one up to the next such control.
        if (c.group) {
            radios = nullptr;
        }
        // Each kind needs a case that sets `w`, because the code after the switch uses it
        // unchecked.
        switch (c.kind) {
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* b = new QPushButton(qt::FromAnsi(c.text), parent);
                // Otherwise Qt would make whichever button has the focus the default one, while
                // here the template names it. Key handles Enter on a focused button.
                b->setAutoDefault(false);
                b->setDefault(c.kind == ControlKind::DefPushButton);
                QObject::connect(b, &QPushButton::clicked, parent, [parent, id] { parent->Command(id, 0); });
                w = b;
                break;
            }
            case ControlKind::CheckBox: {
                auto* b = new QCheckBox(qt::FromAnsi(c.text), parent);
                // clicked, unlike toggled, is not sent when the program sets the check mark, so
                // only a real click becomes a command.
                QObject::connect(b, &QCheckBox::clicked, parent, [parent, id] { parent->Command(id, 0); });
                w = b;
                break;
            }
            case ControlKind::AutoRadioButton: {
                auto* b = new QRadioButton(qt::FromAnsi(c.text), parent);
                // Qt's auto-exclusion works among all siblings, and every radio button here has
                // the same parent, so separate groups would act as one.
                b->setAutoExclusive(false);
                if (radios == nullptr) {
                    radios = new QButtonGroup(parent);
                    radios->setExclusive(true);  // also keeps a lone button from unchecking itself
                    dialog.radioGroups.push_back(radios);
                }
                radios->addButton(b);
                QObject::connect(b, &QRadioButton::clicked, parent, [parent, id] { parent->Command(id, 0); });
                w = b;
                break;
            }
            case ControlKind::Static:
            case ControlKind::StaticCentre:
            case ControlKind::StaticSunken:
                w = MakeLabel(c, parent);
                // The control this mnemonic belongs to does not exist yet, so the label waits for
                // the next one that takes focus.
                if (c.text.find('&') != std::string::npos) {
                    pendingBuddies.push_back(static_cast<QLabel*>(w));
                }
                break;
            case ControlKind::Edit:
                w = new QLineEdit(parent);
                static_cast<QLineEdit*>(w)->setText(qt::FromAnsi(c.text));
                break;
            case ControlKind::MultiLineEdit: {
                auto* e = new LimitedTextEdit(parent, [parent, id] { parent->Command(id, EN_MAXTEXT); });
                e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                // Tab moves to the next control instead of being typed into the text.
                e->setTabChangesFocus(true);
                e->setPlainText(qt::FromAnsi(c.text));
                w = e;
                break;
            }
            case ControlKind::GroupBox: w = new QGroupBox(qt::FromAnsi(c.text), parent); break;
            case ControlKind::Frame: {
                auto* f = new QFrame(parent);
                f->setFrameStyle(QFrame::Box | QFrame::Plain);
                QPalette pal = f->palette();
                pal.setColor(QPalette::WindowText, Qt::black);
                f->setPalette(pal);
                w = f;
                break;
            }
        }
        w->setFont(font);
        w->setGeometry(ControlRect(c));
        if (!TakesFocus(c.kind)) {
            // Clicks on texts and frames reach the dialog, as they do on the classic statics.
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            w->setFocusPolicy(Qt::NoFocus);
        } else {
            w->setFocusPolicy(Qt::StrongFocus);
            // A label's mnemonic moves to the control after it.
            for (QLabel* label : pendingBuddies) label->setBuddy(w);
            // Cleared so that later controls do not take the labels over. Several waiting labels
            // share the same control.
            pendingBuddies.clear();
        }
        if (c.disabled) {
            w->setEnabled(false);
        }
        // Hidden explicitly, because showing the dialog shows every child that was not.
        if (!c.visible) {
            w->hide();
        }
        // Controls with id -1 cannot be found through `items`. A later control with a repeated id
        // is not listed either, but still sends its commands under that id.
        if (id != -1 && dialog.items.find(id) == dialog.items.end()) {
            dialog.items.emplace(id, w);
        }
        if (c.kind == ControlKind::Edit) {
            // Connected only after the template's text was set, so that first text sends no change
            // notification.
            QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, parent,
                             [parent, id] { parent->Command(id, kEditChange); });
        } else if (c.kind == ControlKind::MultiLineEdit) {
            QObject::connect(static_cast<QPlainTextEdit*>(w), &QPlainTextEdit::textChanged, parent,
                             [parent, id] { parent->Command(id, kEditChange); });
        }
    }
}

}  // namespace qm::platform
