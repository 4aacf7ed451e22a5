// The scrolling word list. Its items are painted into the main window's framebuffer, as a child
// window paints into the screen it shares with its parent: the main window does not clip its
// children, so what the program draws with a window context (a drag frame) shows over the list,
// and a copy of the window's pixels holds the list. Qt is kept only for the scroll bar's input:
// a QScrollBar child that paints nothing itself, whose look is drawn into the framebuffer too.
//
// The list repaints itself (clipped to what was painted) after every paint of the main window, as
// a child does after its parent; its own changes are painted before anything looks at or draws on
// the window (a window context, a copy of the surface, a present), not once per added item.
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <vector>

#include "base/Letters.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {

namespace {

constexpr int kTextIndent = 2;      // pixels between the list's left edge and its text
constexpr int kWheelStepLines = 3;  // lines per notch of the wheel

class ListScrollBar;

}  // namespace

struct ListBoxObject {
    Rect rect;  // client coordinates, border included
    int controlId = 0;
    void* userData = nullptr;
    std::vector<std::string> texts;  // the items as the program gave them
    int top = 0;                     // the first item shown
    bool visible = false;
    bool enabled = true;
    bool dirty = false;  // changed since it was last painted
    OwnedFont font;      // the list's own copy (the program may delete its font)
    int itemHeight = 0;
    QPointer<ListScrollBar> scrollBar;
    QImage look;  // the scroll bar as last drawn into the framebuffer
};

namespace {

std::vector<ListBox>& Boxes() { return qt::State().listBoxes.boxes; }

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The input half of the list's scroll bar. It paints nothing on the window: its look goes into
// the framebuffer, where window contexts can draw over it.
class ListScrollBar final : public QScrollBar {
public:
    ListScrollBar(ListBox box, QWidget* parent) : QScrollBar(Qt::Vertical, parent), box_(box) {}
    // The bar as Qt draws it now (arrows, thumb, a pressed arrow), at the device pixels the
    // window shows it with.
    QImage Look() {
        const double ratio = double(std::max(1, qt::DeviceScale())) / qt::Zoom();
        QImage image((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(palette().color(QPalette::Window));
        rendering_ = true;
        render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        rendering_ = false;
        return image;
    }

protected:
    // Qt asks for a paint whenever the bar's state changes (an arrow pressed, the thumb moved):
    // once the event is done, the framebuffer gets the new look. An unchanged look is not drawn
    // again, so what a window context drew over the bar stays.
    void paintEvent(QPaintEvent* event) override {
        if (rendering_) {
            QScrollBar::paintEvent(event);
            return;
        }
        if (refreshQueued_) return;
        refreshQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshQueued_ = false;
                RefreshLook();
            },
            Qt::QueuedConnection);
    }

private:
    void RefreshLook();

    ListBox box_;
    bool rendering_ = false;
    bool refreshQueued_ = false;
};

bool Alive(ListBox box) {
    const std::vector<ListBox>& boxes = Boxes();
    return box && std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

int ScrollBarWidth(const ListBoxObject& box) {
    if (!box.scrollBar) return 0;
    return box.scrollBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box.scrollBar);
}

// Inside the one-pixel border (WS_BORDER): the items, and the scroll bar on the right.
Rect Inner(const ListBoxObject& box) {
    return Rect{box.rect.left + 1, box.rect.top + 1, box.rect.right - 1, box.rect.bottom - 1};
}
Rect ScrollBarRect(const ListBoxObject& box) {
    Rect inner = Inner(box);
    return Rect{std::max(inner.left, inner.right - ScrollBarWidth(box)), inner.top, inner.right, inner.bottom};
}
Rect ItemsRect(const ListBoxObject& box) {
    Rect inner = Inner(box);
    inner.right = ScrollBarRect(box).left;
    return inner;
}

int WholeItemsShown(const ListBoxObject& box) {
    if (box.itemHeight <= 0) return 1;
    return std::max(1, ItemsRect(box).Height() / box.itemHeight);
}
int MaxTop(const ListBoxObject& box) { return std::max(0, int(box.texts.size()) - WholeItemsShown(box)); }

void MeasureItems(ListBoxObject& box) {
    OwnedDc measure(CreateMemoryDc());
    ScopedSelect font(measure.get(), box.font ? box.font.get() : GetStockFont(StockFont::System));
    TextMetrics metrics;
    box.itemHeight = GetTextMetrics(measure.get(), metrics) ? std::max(1, int(metrics.height)) : 16;
}

// The scroll bar follows the list: its place, its range (disabled, not hidden, when everything
// fits: LBS_DISABLENOSCROLL) and the top item.
void SyncScrollBar(ListBoxObject& box) {
    ListScrollBar* bar = box.scrollBar;
    if (!bar) return;
    QSignalBlocker quiet(bar);
    Rect r = ScrollBarRect(box);
    QRect at = qt::ToWindowRect(QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())));
    bar->setGeometry(at.x(), at.y(), std::clamp(at.width(), 0, 32767), std::clamp(at.height(), 0, 32767));
    int whole = WholeItemsShown(box);
    bar->setRange(0, MaxTop(box));
    bar->setPageStep(whole);
    bar->setSingleStep(1);
    bar->setValue(box.top);
    bar->setEnabled(box.enabled && MaxTop(box) > 0);
    // Layout Mode disables the list so that presses on it reach the screen below.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents, !box.enabled);
    bar->setVisible(box.visible && qt::MainWidget() && r.Width() > 0 && r.Height() > 0);
}

ControlColours AskColours(ListBox box) {
    ControlColours colours;
    ControlColourHook hook = qt::State().listBoxes.colourHook;
    if (!hook || !hook(box, colours)) colours = ControlColours{};
    return colours;
}

void DrawLook(ListBoxObject& box, const QImage& look, const QRegion& limit) {
    QImage* fb = qt::Framebuffer();
    if (!fb || !box.scrollBar || box.scrollBar->isHidden()) return;
    Rect r = ScrollBarRect(box);
    QRegion clip = limit & ToQRect(r) & fb->rect();
    box.look = look;
    if (clip.isEmpty()) return;
    const QRect place = ToQRect(r);
    {
        QPainter painter(fb);
        painter.setClipRegion(clip);
        if (look.size() == place.size()) {
            painter.drawImage(place.topLeft(), look);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(place, look);
        }
    }
    if (QImage* shown = qt::ShownFramebuffer()) {
        const int scale = shown->width() / std::max(1, fb->width());
        QPainter painter(shown);
        painter.setClipRegion(qt::ScaledRegion(clip, scale));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(place.topLeft() * scale, place.size() * scale), look);
    }
    qt::NoteDrawn(clip.boundingRect());
}

// Paints the list into the framebuffer where `limit` (client coordinates) allows.
void Paint(ListBox box, const QRegion& limit) {
    QImage* fb = qt::Framebuffer();
    if (!fb || !box->visible) return;
    QRegion clip = limit & ToQRect(box->rect) & fb->rect();
    if (clip.isEmpty()) return;
    ControlColours colours = AskColours(box);
    {
        OwnedDc dc(qt::CreateFramebufferDc(clip));
        FrameRect(dc.get(), box->rect, GetStockBrush(StockBrush::Black));
        Rect items = ItemsRect(*box);
        OwnedBrush background(CreateSolidBrush(colours.background));
        FillRect(dc.get(), items, background.get());
        SelectClipRect(dc.get(), items);
        ScopedSelect font(dc.get(), box->font ? box->font.get() : GetStockFont(StockFont::System));
        SetTextColor(dc.get(), colours.text);
        SetBkMode(dc.get(), TRANSPARENT);
        int y = items.top;
        for (size_t i = size_t(std::max(0, box->top)); i < box->texts.size() && y < items.bottom; ++i) {
            TextOut(dc.get(), items.left + kTextIndent, y, box->texts[i]);
            y += box->itemHeight;
        }
    }
    if (box->scrollBar) DrawLook(*box, box->scrollBar->Look(), clip);
}

void PaintWhole(ListBox box) {
    QImage* fb = qt::Framebuffer();
    if (fb) Paint(box, QRegion(fb->rect()));
    box->dirty = false;
}

// The list changed: repaint it before anything next looks at the window.
void Changed(ListBox box) {
    SyncScrollBar(*box);
    box->dirty = true;
}

void ListScrollBar::RefreshLook() {
    if (!Alive(box_) || !box_->visible) return;
    QImage look = Look();
    if (look != box_->look) DrawLook(*box_, look, QRegion(ToQRect(ScrollBarRect(*box_))));
}

// Follows the cursor over the scroll bar, so drags that pass over it still see where it is.
class CursorFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            auto* w = qobject_cast<QWidget*>(watched);
            QWidget* main = qt::MainWidget();
            if (w && main && w->window() == main) {
                QPointF p = w->mapTo(main, static_cast<QMouseEvent*>(event)->position());
                QPoint client = qt::ToClientPoint(p);
                SetCursorPos(client.x(), client.y());
            }
        }
        return false;
    }
};

ListBox BoxAt(QPoint client) {
    // The newest box lies on top.
    const std::vector<ListBox>& boxes = Boxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        ListBox box = *it;
        if (box->visible && ToQRect(box->rect).contains(client)) return box;
    }
    return nullptr;
}

void Hide(ListBox box) {
    if (!box->visible) return;
    box->visible = false;
    SyncScrollBar(*box);
    // What the list covered is the main window's to paint again, erased first.
    InvalidateRect(&box->rect, true);
}

}  // namespace

namespace qt {

void RepositionListBoxes() {
    for (ListBox box : Boxes()) SyncScrollBar(*box);
}

void DestroyAllListBoxes() {
    std::vector<ListBox>& boxes = Boxes();
    for (ListBox box : boxes) {
        delete box->scrollBar.data();
        delete box;
    }
    boxes.clear();
}

QWidget* ListBoxWidget(ListBox box) { return Alive(box) ? box->scrollBar.data() : nullptr; }

Font ListBoxFont(ListBox box) { return Alive(box) ? box->font.get() : nullptr; }

void PaintChangedListBoxes() {
    for (ListBox box : Boxes())
        if (box->dirty) PaintWhole(box);
}

void PaintListBoxesIn(const QRegion& clientRegion) {
    for (ListBox box : Boxes()) {
        if (box->dirty)
            PaintWhole(box);
        else
            Paint(box, clientRegion);
    }
}

bool ListBoxTakesMouse(QPoint client) {
    ListBox box = BoxAt(client);
    return box && box->enabled;
}

bool ScrollListBoxAt(QPoint client, int wheelDelta) {
    ListBox box = BoxAt(client);
    if (!box || !box->enabled) return false;
    int lines = -wheelDelta * kWheelStepLines / 120;
    if (lines == 0) return true;
    int top = std::clamp(box->top + lines, 0, MaxTop(*box));
    if (top != box->top) {
        box->top = top;
        Changed(box);
        PaintWhole(box);
    }
    return true;
}

}  // namespace qt

ListBox CreateListBox(const Rect& clientRect, int controlId) {
    if (!QCoreApplication::instance()) return nullptr;
    auto* box = new ListBoxObject;
    box->rect = clientRect;
    box->controlId = controlId;
    auto* bar = new ListScrollBar(box, qt::MainWidget());
    // Keys belong to the main window (hints, accelerators), never to the list.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setAttribute(Qt::WA_Hover, false);
    bar->setMouseTracking(true);
    bar->installEventFilter(new CursorFilter(bar));
    bar->hide();
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [box](int value) {
        box->top = value;
        PaintWhole(box);
    });
    box->scrollBar = bar;
    Boxes().push_back(box);
    MeasureItems(*box);
    SyncScrollBar(*box);
    return box;
}

void DestroyListBox(ListBox box) {
    if (!Alive(box)) return;
    Hide(box);
    std::vector<ListBox>& boxes = Boxes();
    boxes.erase(std::find(boxes.begin(), boxes.end(), box));
    delete box->scrollBar.data();
    delete box;
}

void MoveListBox(ListBox box, const Rect& clientRect) {
    if (!Alive(box)) return;
    if (box->visible) InvalidateRect(&box->rect, true);
    box->rect = clientRect;
    box->top = std::min(box->top, MaxTop(*box));
    Changed(box);
}

void ShowListBox(ListBox box, bool show) {
    if (!Alive(box)) return;
    if (!show) {
        Hide(box);
        return;
    }
    // Without a main window there is nothing to show it on.
    if (!qt::MainWidget()) return;
    box->visible = true;
    Changed(box);
}

void EnableListBox(ListBox box, bool enable) {
    if (!Alive(box)) return;
    box->enabled = enable;
    Changed(box);
}

void SetListBoxFont(ListBox box, Font font) {
    if (!Alive(box)) return;
    box->font.reset(font ? CreateFontIndirect(GetFontLogFont(font)) : nullptr);
    MeasureItems(*box);
    box->top = std::min(box->top, MaxTop(*box));
    Changed(box);
}

void SetListBoxUserData(ListBox box, void* data) {
    if (Alive(box)) box->userData = data;
}

void* GetListBoxUserData(ListBox box) { return Alive(box) ? box->userData : nullptr; }

int ListBoxAddString(ListBox box, std::string_view text) {
    if (!Alive(box)) return -1;
    box->texts.emplace_back(text);
    Changed(box);
    return int(box->texts.size()) - 1;
}

int ListBoxInsertString(ListBox box, int index, std::string_view text) {
    if (!Alive(box)) return -1;
    int count = int(box->texts.size());
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    box->texts.insert(box->texts.begin() + index, std::string(text));
    Changed(box);
    return index;
}

int ListBoxDeleteString(ListBox box, int index) {
    if (!Alive(box)) return -1;
    if (index < 0 || index >= int(box->texts.size())) return -1;
    box->texts.erase(box->texts.begin() + index);
    box->top = std::min(box->top, MaxTop(*box));
    Changed(box);
    return int(box->texts.size());
}

int ListBoxFindStringExact(ListBox box, std::string_view text) {
    if (!Alive(box)) return -1;
    auto lower = [](char c) { return LowerLetter(c); };  // Windows-1252's pairs, never the locale
    for (size_t i = 0; i < box->texts.size(); ++i) {
        const std::string& item = box->texts[i];
        if (item.size() == text.size() &&
            std::equal(item.begin(), item.end(), text.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
            return int(i);
    }
    return -1;
}

int ListBoxGetTopIndex(ListBox box) { return Alive(box) ? box->top : 0; }

void ListBoxSetTopIndex(ListBox box, int index) {
    if (!Alive(box) || index < 0 || index >= int(box->texts.size())) return;
    // As far as the item can go: the list never scrolls past its last page.
    int top = std::min(index, MaxTop(*box));
    if (top == box->top) return;
    box->top = top;
    Changed(box);
}

int ListBoxCount(ListBox box) { return Alive(box) ? int(box->texts.size()) : 0; }

std::string ListBoxText(ListBox box, int index) {
    if (!Alive(box) || index < 0 || index >= int(box->texts.size())) return {};
    return box->texts[size_t(index)];
}

void SetControlColourHook(ControlColourHook hook) { qt::State().listBoxes.colourHook = hook; }

}  // namespace qm::platform
