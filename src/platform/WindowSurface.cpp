// The client area as a framebuffer: our own invalid region (which becomes WM_PAINT), the region
// drawn since the last present, and the blit in the widget's paint event.
#include <QPainter>

#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {
namespace {

QImage g_framebuffer;
bool g_hasFramebuffer = false;
QRegion g_invalid;
bool g_erase = false;
QRegion g_dirty;  // drawn but not yet shown

QRect ClientBounds() { return g_hasFramebuffer ? g_framebuffer.rect() : QRect(); }

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

QImage* Framebuffer() { return g_hasFramebuffer ? &g_framebuffer : nullptr; }

void ResizeFramebuffer(const QSize& size) {
    if (g_hasFramebuffer && g_framebuffer.size() == size) return;
    // A zero-height client (a window no taller than its bar) still gets a valid image.
    g_framebuffer = QImage(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    g_framebuffer.fill(Qt::black);
    g_hasFramebuffer = true;
    g_dirty = QRegion();
    // The window class redraws on every size change.
    InvalidateRect(nullptr, true);
}

void DropFramebuffer() {
    g_framebuffer = QImage();
    g_hasFramebuffer = false;
    g_invalid = QRegion();
    g_erase = false;
    g_dirty = QRegion();
}

void NoteDrawn(const QRect& clientRect) {
    QRect r = clientRect & ClientBounds();
    if (r.isEmpty()) return;
    g_dirty += r;
    if (QWidget* w = MainWidget()) w->update(r.translated(0, ClientTop()));
}

void PaintClient(QPainter& painter, const QRegion& windowRegion) {
    int top = ClientTop();
    // Everything outside the framebuffer (the border line under the bar) is background.
    for (const QRect& r : windowRegion) painter.fillRect(r, Qt::black);
    if (!g_hasFramebuffer) return;
    QRegion client = windowRegion.translated(0, -top) & g_framebuffer.rect();
    for (const QRect& r : client) painter.drawImage(r.topLeft() + QPoint(0, top), g_framebuffer, r);
    g_dirty -= client;
}

QRegion InvalidRegion() { return g_invalid; }
bool InvalidNeedsErase() { return g_erase; }

QImage* ScratchImage() {
    static QImage scratch;
    if (scratch.isNull()) {
        scratch = QImage(64, 64, QImage::Format_RGB32);
        scratch.fill(Qt::black);
    }
    return &scratch;
}

}  // namespace qt

void InvalidateRect(const Rect* rect, bool erase) {
    if (!qt::g_hasFramebuffer) return;
    QRect r = rect ? (qt::ToQRect(*rect) & qt::ClientBounds()) : qt::ClientBounds();
    if (r.isEmpty()) return;
    qt::g_invalid += r;
    if (erase) qt::g_erase = true;
}

void ValidateRect(const Rect* rect) {
    if (rect) qt::g_invalid -= qt::ToQRect(*rect);
    else qt::g_invalid = QRegion();
    if (qt::g_invalid.isEmpty()) qt::g_erase = false;
}

bool HasInvalidRegion() { return !qt::g_invalid.isEmpty(); }

void PresentWindow() {
    qt::PaintChangedListBoxes();
    QWidget* w = qt::MainWidget();
    if (!w || qt::g_dirty.isEmpty()) return;
    QRegion region = qt::g_dirty.translated(0, qt::ClientTop());
    qt::g_dirty = QRegion();
    if (w->isVisible()) w->repaint(region);
}

bool SaveWindowSurfacePng(std::string_view path) {
    QString file = QString::fromUtf8(path.data(), qsizetype(path.size()));
    if (!qt::g_hasFramebuffer) return qt::ScratchImage()->save(file, "PNG");
    // The list boxes paint into the framebuffer: it is what a person sees.
    qt::PaintChangedListBoxes();
    return qt::g_framebuffer.save(file, "PNG");
}

}  // namespace qm::platform
