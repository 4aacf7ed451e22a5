// Device contexts on the window: paints clipped to the invalid region, and contexts for drawing
// at any time. Without a main window (tests, the command-line mode) they draw into a scratch image.
#include <QPainter>

#include <algorithm>

#include "platform/Window.h"
#include "platform/qt/GdiInternal.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
Dc BeginPaint(Rect* paintRect) {
    QImage* fb = qt::Framebuffer();
    if (!fb) {
        if (paintRect) *paintRect = Rect{};
        return qt::CreateImageDc(qt::ScratchImage(), QRegion(), nullptr);
    }
    QRegion region = qt::InvalidRegion() & fb->rect();
    if (qt::InvalidNeedsErase() && !region.isEmpty()) {
        QPainter painter(fb);
        for (const QRect& r : region) painter.fillRect(r, Qt::black);
        painter.end();
        if (QImage* shown = qt::ShownFramebuffer()) {
            const int scale = shown->width() / std::max(1, fb->width());
            QPainter zoomed(shown);
            for (const QRect& r : qt::ScaledRegion(region, scale)) zoomed.fillRect(r, Qt::black);
        }
        qt::NoteDrawn(region.boundingRect());
    }
    ValidateRect(nullptr);
    if (paintRect) {
        QRect b = region.boundingRect();
        *paintRect = region.isEmpty() ? Rect{} : Rect{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return qt::CreateFramebufferDc(region);
}

void EndPaint(Dc dc) {
    if (!dc) return;
    // The main window does not clip its children: they paint again where it painted.
    QImage* fb = qt::Framebuffer();
    if (fb && dc->target && dc->target->Raster() == fb && dc->baseClip) qt::PaintListBoxesIn(*dc->baseClip);
    DeleteDc(dc);
}

Dc GetWindowDc() {
    // What is drawn now goes over the children as they are now.
    qt::PaintChangedListBoxes();
    QImage* fb = qt::Framebuffer();
    if (!fb) {
        QImage* scratch = qt::ScratchImage();
        return qt::CreateImageDc(scratch, QRegion(scratch->rect()), nullptr);
    }
    return qt::CreateFramebufferDc(QRegion(fb->rect()));
}

void ReleaseDc(Dc dc) {
    if (dc) DeleteDc(dc);
}

Bitmap CopyWindowSurface() {
    qt::PaintChangedListBoxes();
    QImage* fb = qt::Framebuffer();
    return qt::BitmapFromImage(fb ? *fb : *qt::ScratchImage());
}

}  // namespace qm::platform
