// Internal to the platform layer: a dialog built from a template, and the object behind a Dialog
// handle.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <map>
#include <optional>

#include "platform/Dialogs.h"

class QButtonGroup;

namespace qm::platform {

class DialogWidget;

struct DialogObject {
    DialogTemplate tmpl;
    DialogProc* proc = nullptr;
    QPointer<DialogWidget> widget;  // null once gone, also when its owner took it down
    std::map<int, QWidget*> items;  // the first control with each id
    std::vector<QButtonGroup*> radioGroups;
    std::optional<int> endResult;
    bool running = false;  // inside Qt's modal loop
    bool initialised = false;
};

// The dialog window. Its client area is backed by an image: the procedure paints into the image
// and the image is shown behind the controls, so program drawing sits under them.
class DialogWidget : public QDialog {
public:
    DialogWidget(DialogObject& owner, QWidget* parent);

    QImage& Surface() { return surface_; }
    // Something was drawn into the surface outside a paint: show it without painting it again.
    void NoteDrawn(const QRect& rect);
    // The command path of a button click or an edit change.
    void Command(int id, int notify);
    // A key as the dialog receives it: the procedure first, then Escape (Cancel) and Enter (the
    // focused push button, else the default command).
    void Key(int virtualKey);
    // A left press at client coordinates that no control took.
    void Press(int x, int y);
    // The title bar's close box or Alt+F4: the procedure first, else Cancel.
    void Close();
    // The id Enter gives: the default push button's, else OK's.
    int DefaultCommand() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DialogObject& owner_;
    QImage surface_;
    QRegion presentOnly_;  // drawn outside a paint: blit, do not erase and repaint
};

// The multi-line edit. With a limit it holds at most that many bytes of its text as the program
// reads it (lines ending in CR LF): typing past the limit is refused, and an insertion that does
// not fit (a paste, a drop) keeps only its lines that fit whole, and is reported as cut.
class LimitedTextEdit : public QPlainTextEdit {
public:
    LimitedTextEdit(QWidget* parent, std::function<void()> onCut) : QPlainTextEdit(parent), onCut_(std::move(onCut)) {}
    void SetLimit(size_t limit) { limit_ = limit; }
    // Inserts at the cursor as a paste does.
    void InsertLimited(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The bytes left once the selection is replaced.
    size_t Room() const;

    size_t limit_ = 0;  // 0: none
    std::function<void()> onCut_;
};

// Builds the controls of the template as children of the widget.
void BuildControls(DialogObject& dialog);

}  // namespace qm::platform
