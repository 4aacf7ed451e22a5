/*
 * Fits a page into the window and converts between its points and preview pixels. PreviewOfPage
 * yields the scale; PixelsOfBox takes a box to pixels, BoxOfFrame brings a dragged frame back, and
 * the two Accepted tests judge the result. No conversion adds the preview rectangle's corner, so
 * pixels count from the page's own corner.
 */
#include "pages/PreviewGeometry.h"

#include <cmath>

#include "base/Arith.h"

namespace qm {

// Saturating comes before the 16-bit cut, which wraps: 40000.0 gives -25536.
int16_t TruncLow16(double v) { return Low16(SaturateToInt32(std::trunc(v))); }

PagePreview PreviewOfPage(const Rect& client, int32_t pageWidth, int32_t pageHeight) {
    PagePreview preview;
    const int16_t clientHeight = Low16(int64_t(client.bottom) - client.top);
    preview.scale = pageHeight != 0 ? double(clientHeight) / double(pageHeight) : 1.0;
    // A 1000 x 792 client and a 612 x 792 page give scale 1, width 612 and left 194.
    const int16_t width = TruncLow16(double(pageWidth) * preview.scale);
    // Integer division truncates toward zero, also for a page wider than the window.
    const int64_t left = int64_t(client.left) + (int64_t(client.right) - width - client.left) / 2;
    preview.rect = Rect{Low32(left), client.top, Low32(left + width), client.bottom};
    return preview;
}

// The scale must not be zero.
Point PagePointOfPixel(Point pixel, double scale) {
    const double inverse = 1.0 / scale;
    return Point{TruncLow16(double(pixel.x) * inverse), TruncLow16(double(pixel.y) * inverse)};
}

Rect PixelsOfBox(const Rect& box, double scale) {
    const int16_t left = TruncLow16(double(box.left) * scale);
    const int16_t top = TruncLow16(double(box.top) * scale);
    // Scaled apart from the corner, so moving a box never changes its pixel size.
    const int16_t width = TruncLow16(double(int64_t(box.right) - box.left) * scale);
    const int16_t height = TruncLow16(double(int64_t(box.bottom) - box.top) * scale);
    return Rect{left, top, int32_t(left) + width, int32_t(top) + height};
}

Rect BoxOfFrame(const Rect& frame, double scale, bool resize, const Rect& box) {
    const int16_t left = TruncLow16(double(frame.left) / scale);
    const int16_t top = TruncLow16(double(frame.top) / scale);
    if (resize) {
        const int32_t width = SaturateToInt32(std::trunc(double(int64_t(frame.right) - frame.left) / scale));
        const int32_t height = SaturateToInt32(std::trunc(double(int64_t(frame.bottom) - frame.top) / scale));
        return Rect{left, top, Low32(int64_t(left) + width), Low32(int64_t(top) + height)};
    }
    // Taking the size from the frame would shrink it: at scale 0.5, 3 points become 1 pixel, then
    // 2 points.
    return Rect{left, top, Low32(int64_t(left) + box.right - box.left), Low32(int64_t(top) + box.bottom - box.top)};
}

std::optional<int> PreviewComposeScale(const Rect& area, int deviceScale) {
    const int64_t width = int64_t(area.right) - area.left, height = int64_t(area.bottom) - area.top;
    if (width <= 0 || height <= 0 || width > kMaxPreviewSide || height > kMaxPreviewSide) return std::nullopt;
    // At device scale 2, a 5000-pixel side would need 10000, so 1 is returned.
    if (width * deviceScale > kMaxPreviewSide || height * deviceScale > kMaxPreviewSide) return 1;
    return deviceScale;
}

Rect HandleSquare(const Rect& r, int32_t side) {
    return Rect{Low32(int64_t(r.right) - side), Low32(int64_t(r.bottom) - side), r.right, r.bottom};
}

bool ResizeAccepted(const Rect& resized, const Rect& box) {
    // Measured from the old box's corner; equality, an empty side, is refused.
    return resized.right > box.left && resized.bottom > box.top;
}

bool MoveAccepted(const Rect& moved, const Rect& page) {
    // Left and top are compared with 0, so the page must start at the origin.
    return moved.left > 0 && moved.top > 0 && moved.right < page.right && moved.bottom < page.bottom;
}

}  // namespace qm
