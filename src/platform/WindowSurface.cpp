// The client area as a framebuffer: our own invalid region (which becomes WM_PAINT), the region
// drawn since the last present, and the blit in the widget's paint event.
//
// The framebuffer is in program pixels; it is what the program reads back (pixels, copies of the
// window). A zoomed window also keeps a shown copy with DeviceScale() device pixels per program
// pixel, which every window context draws on as well (text at its resolution), and which the
// paint event blits instead.
#include <QPainter>

#include <algorithm>

#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {
namespace {

QImage g_framebuffer;
QImage g_shown;  // null while the window is not scaled
int g_scale = 1;
bool g_hasFramebuffer = false;
QRegion g_invalid;
bool g_erase = false;
QRegion g_dirty;  // drawn but not yet shown, program pixels

QRect ClientBounds() { return g_hasFramebuffer ? g_framebuffer.rect() : QRect(); }

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QRegion ToWindowRegion(const QRegion& client) {
    QRegion out;
    for (const QRect& r : client) out += ToWindowRect(r);
    return out;
}

// The program pixels wholly inside a window rectangle (window pixels).
QRect CoveredClientRect(const QRect& windowRect) {
    const int z = Zoom(), top = ClientTop();
    auto up = [z](int v) { return v >= 0 ? (v + z - 1) / z : -((-v) / z); };
    auto down = [z](int v) { return v >= 0 ? v / z : -((-v + z - 1) / z); };
    int left = up(windowRect.left()), right = down(windowRect.right() + 1);
    int y0 = up(windowRect.top() - top), y1 = down(windowRect.bottom() + 1 - top);
    return right > left && y1 > y0 ? QRect(left, y0, right - left, y1 - y0) : QRect();
}

}  // namespace

QImage* Framebuffer() { return g_hasFramebuffer ? &g_framebuffer : nullptr; }

QImage* ShownFramebuffer() { return g_hasFramebuffer && !g_shown.isNull() ? &g_shown : nullptr; }

Dc CreateFramebufferDc(const QRegion& clip) {
    if (!g_hasFramebuffer) return nullptr;
    Dc dc = CreateImageDc(&g_framebuffer, clip, [](const QRect& r) { NoteDrawn(r); });
    if (!g_shown.isNull()) SetShownCopy(dc, &g_shown, g_scale);
    return dc;
}

void ResizeFramebuffer(const QSize& size, int deviceScale) {
    // A zero-height client (a window no taller than its bar) still gets a valid image.
    QSize wanted(std::max(1, size.width()), std::max(1, size.height()));
    deviceScale = std::max(1, deviceScale);
    if (g_hasFramebuffer && g_framebuffer.size() == wanted && g_scale == deviceScale) return;
    g_framebuffer = QImage(wanted, QImage::Format_RGB32);
    g_framebuffer.fill(Qt::black);
    g_scale = deviceScale;
    g_shown = QImage();
    if (deviceScale > 1) {
        g_shown = QImage(wanted * deviceScale, QImage::Format_RGB32);
        // No memory for the large copy: the framebuffer is shown scaled instead.
        if (!g_shown.isNull()) g_shown.fill(Qt::black);
        else g_scale = 1;
    }
    g_hasFramebuffer = true;
    g_dirty = QRegion();
    // The window class redraws on every size change.
    InvalidateRect(nullptr, true);
}

void DropFramebuffer() {
    g_framebuffer = QImage();
    g_shown = QImage();
    g_scale = 1;
    g_hasFramebuffer = false;
    g_invalid = QRegion();
    g_erase = false;
    g_dirty = QRegion();
}

void NoteDrawn(const QRect& clientRect) {
    QRect r = clientRect & ClientBounds();
    if (r.isEmpty()) return;
    g_dirty += r;
    if (QWidget* w = MainWidget()) w->update(ToWindowRect(r));
}

void PaintClient(QPainter& painter, const QRegion& windowRegion) {
    int top = ClientTop();
    // Everything outside the framebuffer (the border line under the bar) is background.
    for (const QRect& r : windowRegion) painter.fillRect(r, Qt::black);
    if (!g_hasFramebuffer) return;
    const int z = Zoom();
    if (z == 1 && g_shown.isNull()) {
        QRegion client = windowRegion.translated(0, -top) & g_framebuffer.rect();
        for (const QRect& r : client) painter.drawImage(r.topLeft() + QPoint(0, top), g_framebuffer, r);
        g_dirty -= client;
        return;
    }
    // Image pixels per window pixel; 1 device pixel per device pixel when the scale is whole.
    const QImage& image = g_shown.isNull() ? g_framebuffer : g_shown;
    const double k = double(g_shown.isNull() ? 1 : g_scale) / z;
    if (std::abs(k - painter.device()->devicePixelRatioF()) > 1e-6)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !g_shown.isNull());
    QRegion client = windowRegion & ToWindowRect(g_framebuffer.rect());
    for (const QRect& r : client) {
        QRectF source(r.x() * k, (r.y() - top) * k, r.width() * k, r.height() * k);
        painter.drawImage(QRectF(r), image, source);
        g_dirty -= CoveredClientRect(r);
    }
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
    QRegion region = qt::ToWindowRegion(qt::g_dirty);
    qt::g_dirty = QRegion();
    if (w->isVisible()) w->repaint(region);
}

Bitmap CopyShownSurface() {
    qt::PaintChangedListBoxes();
    if (QImage* shown = qt::ShownFramebuffer()) return qt::BitmapFromImage(*shown);
    QImage* fb = qt::Framebuffer();
    return qt::BitmapFromImage(fb ? *fb : *qt::ScratchImage());
}

bool SaveWindowSurfacePng(std::string_view path) {
    QString file = QString::fromUtf8(path.data(), qsizetype(path.size()));
    if (!qt::g_hasFramebuffer) return qt::ScratchImage()->save(file, "PNG");
    // The list boxes paint into the framebuffer: it is what a person sees.
    qt::PaintChangedListBoxes();
    return (qt::g_shown.isNull() ? qt::g_framebuffer : qt::g_shown).save(file, "PNG");
}

}  // namespace qm::platform
