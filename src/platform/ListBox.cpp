// The scrolling word list: a QListWidget child of the main window's client area, unsorted, with
// its vertical scroll bar always shown, coloured by the program through the control-colour hook.
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "platform/Window.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {

struct ListBoxObject;

namespace {

ControlColourHook g_colourHook = nullptr;
std::vector<ListBox> g_boxes;

// Asks for the colours before every paint, as the classic control does, and follows the cursor
// over the box so drags that pass over it still see where it is.
class ListBoxFilter final : public QObject {
public:
    ListBoxFilter(ListBox box, QObject* parent) : QObject(parent), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListBox box_;
};

}  // namespace

struct ListBoxObject {
    QPointer<QListWidget> widget;
    Rect rect;
    int controlId = 0;
    void* userData = nullptr;
    std::vector<std::string> texts;  // the items as the program gave them
    bool coloured = false;
    ControlColours colours;
};

namespace {

bool Alive(ListBox box) { return box && box->widget; }

void ApplyGeometry(ListBox box) {
    if (!Alive(box)) return;
    const Rect& r = box->rect;
    // The classic control takes width and height as 16-bit values.
    int width = std::clamp(r.Width(), 0, 32767);
    int height = std::clamp(r.Height(), 0, 32767);
    box->widget->setGeometry(r.left, r.top + qt::ClientTop(), width, height);
}

QListWidgetItem* NewItem(std::string_view text) {
    auto* item = new QListWidgetItem(qt::FromAnsi(text));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

namespace qt {

void RefreshListBoxColours(ListBox box) {
    if (!Alive(box)) return;
    ControlColours c;
    if (!g_colourHook || !g_colourHook(box, c)) c = ControlColours{};
    if (box->coloured && c.text == box->colours.text && c.background == box->colours.background)
        return;  // setting an equal palette again would only ask for another paint
    box->coloured = true;
    box->colours = c;
    QPalette pal = box->widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, ToQColor(c.text));
        pal.setColor(group, QPalette::Base, ToQColor(c.background));
    }
    box->widget->setPalette(pal);
}

void RepositionListBoxes() {
    for (ListBox box : g_boxes) ApplyGeometry(box);
}

void DestroyAllListBoxes() {
    for (ListBox box : g_boxes) {
        delete box->widget.data();
        delete box;
    }
    g_boxes.clear();
}

QWidget* ListBoxWidget(ListBox box) { return Alive(box) ? box->widget.data() : nullptr; }

}  // namespace qt

bool ListBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        qt::RefreshListBoxColours(box_);
    } else if (event->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* main = qt::MainWidget();
        if (w && main && w->window() == main) {
            QPoint p = w->mapTo(main, static_cast<QMouseEvent*>(event)->position().toPoint());
            SetCursorPos(p.x(), p.y() - qt::ClientTop());
        }
    }
    return false;
}

ListBox CreateListBox(const Rect& clientRect, int controlId) {
    if (!QCoreApplication::instance()) return nullptr;
    auto* box = new ListBoxObject;
    box->rect = clientRect;
    box->controlId = controlId;
    auto* w = new QListWidget(qt::MainWidget());
    w->setSortingEnabled(false);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    w->setSelectionMode(QAbstractItemView::NoSelection);
    w->setUniformItemSizes(true);
    // Keys belong to the main window (hints, accelerators), never to the list.
    w->setFocusPolicy(Qt::NoFocus);
    w->setFrameStyle(QFrame::Box | QFrame::Plain);
    w->setLineWidth(1);
    w->setMouseTracking(true);
    w->viewport()->setMouseTracking(true);
    w->viewport()->installEventFilter(new ListBoxFilter(box, w));
    w->hide();
    box->widget = w;
    g_boxes.push_back(box);
    ApplyGeometry(box);
    qt::RefreshListBoxColours(box);
    return box;
}

void DestroyListBox(ListBox box) {
    if (!box) return;
    auto it = std::find(g_boxes.begin(), g_boxes.end(), box);
    if (it == g_boxes.end()) return;
    g_boxes.erase(it);
    delete box->widget.data();
    delete box;
}

void MoveListBox(ListBox box, const Rect& clientRect) {
    if (!box) return;
    box->rect = clientRect;
    ApplyGeometry(box);
}

void ShowListBox(ListBox box, bool show) {
    if (!Alive(box)) return;
    // Without a main window the box stays a hidden top-level widget.
    if (!show || qt::MainWidget()) box->widget->setVisible(show);
    if (show) qt::RefreshListBoxColours(box);
}

void EnableListBox(ListBox box, bool enable) {
    if (!Alive(box)) return;
    box->widget->setEnabled(enable);
    // Layout Mode disables the list so that presses on it reach the screen below.
    box->widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enable);
}

void SetListBoxUserData(ListBox box, void* data) {
    if (box) box->userData = data;
}

void* GetListBoxUserData(ListBox box) { return box ? box->userData : nullptr; }

int ListBoxAddString(ListBox box, std::string_view text) {
    if (!Alive(box)) return -1;
    box->texts.emplace_back(text);
    box->widget->addItem(NewItem(text));
    return int(box->texts.size()) - 1;
}

int ListBoxInsertString(ListBox box, int index, std::string_view text) {
    if (!Alive(box)) return -1;
    int count = int(box->texts.size());
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    box->texts.insert(box->texts.begin() + index, std::string(text));
    box->widget->insertItem(index, NewItem(text));
    return index;
}

int ListBoxDeleteString(ListBox box, int index) {
    if (!Alive(box)) return -1;
    if (index < 0 || index >= int(box->texts.size())) return -1;
    box->texts.erase(box->texts.begin() + index);
    delete box->widget->takeItem(index);
    return int(box->texts.size());
}

int ListBoxFindStringExact(ListBox box, std::string_view text) {
    if (!box) return -1;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < box->texts.size(); ++i) {
        const std::string& item = box->texts[i];
        if (item.size() == text.size() &&
            std::equal(item.begin(), item.end(), text.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return int(i);
    }
    return -1;
}

int ListBoxGetTopIndex(ListBox box) {
    if (!Alive(box) || box->texts.empty()) return 0;
    // Scrolling by whole items: the scroll bar's value is the top item.
    return std::clamp(box->widget->verticalScrollBar()->value(), 0, int(box->texts.size()) - 1);
}

void ListBoxSetTopIndex(ListBox box, int index) {
    if (!Alive(box) || index < 0 || index >= int(box->texts.size())) return;
    box->widget->doItemsLayout();
    box->widget->verticalScrollBar()->setValue(index);
}

int ListBoxCount(ListBox box) { return box ? int(box->texts.size()) : 0; }

std::string ListBoxText(ListBox box, int index) {
    if (!box || index < 0 || index >= int(box->texts.size())) return {};
    return box->texts[size_t(index)];
}

void SetControlColourHook(ControlColourHook hook) { g_colourHook = hook; }

}  // namespace qm::platform
