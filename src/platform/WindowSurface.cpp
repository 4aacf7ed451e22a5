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
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {
namespace {

SurfacePart& Surface() { return State().surface; }

QRect ClientBounds() {
    const SurfacePart& s = Surface();
    return s.hasFramebuffer ? s.framebuffer.rect() : QRect();
}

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

QImage* Framebuffer() {
    SurfacePart& s = Surface();
    return s.hasFramebuffer ? &s.framebuffer : nullptr;
}

QImage* ShownFramebuffer() {
    SurfacePart& s = Surface();
    return s.hasFramebuffer && !s.shown.isNull() ? &s.shown : nullptr;
}

Dc CreateFramebufferDc(const QRegion& clip) {
    SurfacePart& s = Surface();
    if (!s.hasFramebuffer) return nullptr;
    Dc dc = CreateImageDc(&s.framebuffer, clip, [](const QRect& r) { NoteDrawn(r); });
    if (!s.shown.isNull()) SetShownCopy(dc, &s.shown, s.scale);
    return dc;
}

void ResizeFramebuffer(const QSize& size, int deviceScale) {
    // A zero-height client (a window no taller than its bar) still gets a valid image.
    QSize wanted(std::max(1, size.width()), std::max(1, size.height()));
    deviceScale = std::max(1, deviceScale);
    SurfacePart& s = Surface();
    if (s.hasFramebuffer && s.framebuffer.size() == wanted && s.scale == deviceScale) return;
    s.framebuffer = QImage(wanted, QImage::Format_RGB32);
    s.framebuffer.fill(Qt::black);
    s.scale = deviceScale;
    s.shown = QImage();
    if (deviceScale > 1) {
        s.shown = QImage(wanted * deviceScale, QImage::Format_RGB32);
        // No memory for the large copy: the framebuffer is shown scaled instead.
        if (!s.shown.isNull())
            s.shown.fill(Qt::black);
        else
            s.scale = 1;
    }
    s.hasFramebuffer = true;
    s.dirty = QRegion();
    // The window class redraws on every size change.
    InvalidateRect(nullptr, true);
}

void DropFramebuffer() {
    SurfacePart& s = Surface();
    s.framebuffer = QImage();
    s.shown = QImage();
    s.scale = 1;
    s.hasFramebuffer = false;
    s.invalid = QRegion();
    s.erase = false;
    s.dirty = QRegion();
}

void NoteDrawn(const QRect& clientRect) {
    QRect r = clientRect & ClientBounds();
    if (r.isEmpty()) return;
    Surface().dirty += r;
    if (QWidget* w = MainWidget()) w->update(ToWindowRect(r));
}

void PaintClient(QPainter& painter, const QRegion& windowRegion) {
    int top = ClientTop();
    // Everything outside the framebuffer (the border line under the bar) is background.
    for (const QRect& r : windowRegion) painter.fillRect(r, Qt::black);
    SurfacePart& s = Surface();
    if (!s.hasFramebuffer) return;
    const int z = Zoom();
    if (z == 1 && s.shown.isNull()) {
        QRegion client = windowRegion.translated(0, -top) & s.framebuffer.rect();
        for (const QRect& r : client) painter.drawImage(r.topLeft() + QPoint(0, top), s.framebuffer, r);
        s.dirty -= client;
        return;
    }
    // Image pixels per window pixel; 1 device pixel per device pixel when the scale is whole.
    const QImage& image = s.shown.isNull() ? s.framebuffer : s.shown;
    const double k = double(s.shown.isNull() ? 1 : s.scale) / z;
    if (std::abs(k - painter.device()->devicePixelRatioF()) > 1e-6)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !s.shown.isNull());
    QRegion client = windowRegion & ToWindowRect(s.framebuffer.rect());
    for (const QRect& r : client) {
        QRectF source(r.x() * k, (r.y() - top) * k, r.width() * k, r.height() * k);
        painter.drawImage(QRectF(r), image, source);
        s.dirty -= CoveredClientRect(r);
    }
}

QRegion InvalidRegion() { return Surface().invalid; }
bool InvalidNeedsErase() { return Surface().erase; }

QImage* ScratchImage() {
    QImage& scratch = Surface().scratch;
    if (scratch.isNull()) {
        scratch = QImage(64, 64, QImage::Format_RGB32);
        scratch.fill(Qt::black);
    }
    return &scratch;
}

}  // namespace qt

int WindowDeviceScale() {
    const qt::SurfacePart& s = qt::State().surface;
    return s.hasFramebuffer && !s.shown.isNull() ? s.scale : 1;
}

void InvalidateRect(const Rect* rect, bool erase) {
    qt::SurfacePart& s = qt::Surface();
    if (!s.hasFramebuffer) return;
    QRect r = rect ? (qt::ToQRect(*rect) & qt::ClientBounds()) : qt::ClientBounds();
    if (r.isEmpty()) return;
    s.invalid += r;
    if (erase) s.erase = true;
}

void ValidateRect(const Rect* rect) {
    qt::SurfacePart& s = qt::Surface();
    if (rect)
        s.invalid -= qt::ToQRect(*rect);
    else
        s.invalid = QRegion();
    if (s.invalid.isEmpty()) s.erase = false;
}

bool HasInvalidRegion() { return !qt::Surface().invalid.isEmpty(); }

void PresentWindow() {
    qt::PaintChangedListBoxes();
    QWidget* w = qt::MainWidget();
    QRegion& dirty = qt::Surface().dirty;
    if (!w || dirty.isEmpty()) return;
    QRegion region = qt::ToWindowRegion(dirty);
    dirty = QRegion();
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
    const qt::SurfacePart& s = qt::Surface();
    if (!s.hasFramebuffer) return qt::ScratchImage()->save(file, "PNG");
    // The list boxes paint into the framebuffer: it is what a person sees.
    qt::PaintChangedListBoxes();
    return (s.shown.isNull() ? s.framebuffer : s.shown).save(file, "PNG");
}

}  // namespace qm::platform
