// The Print Layout's page preview: where the reduced page stands in the window, and how preview
// pixels and page points turn into one another for the presses and drags on it; its handle square
// and resize rule serve Layout Mode's drags on the screen as well. Pure arithmetic.
//
// The preview shows one page point as `scale` pixels. Values are cut to signed 16 bits where the
// page's coordinates are 16-bit; everything is computed wide first.
#pragma once

#include <cstdint>
#include <optional>

#include "base/Types.h"

namespace qm {

struct PagePreview {
    Rect rect;           // client coordinates of the main window
    double scale = 1.0;  // pixels per page point
    friend bool operator==(const PagePreview&, const PagePreview&) = default;
};

// The page of pageWidth x pageHeight points as high as the client rectangle and centred across
// it: scale = client height / pageHeight, width trunc(pageWidth x scale). The page must not be
// empty (the caller takes 612 x 792 for a printer without a page).
PagePreview PreviewOfPage(const Rect& client, int32_t pageWidth, int32_t pageHeight);

// The preview's side at most, in device pixels.
constexpr int64_t kMaxPreviewSide = 8192;
// Device pixels per window pixel at which the page is composed for a preview of `area` (window
// pixels), on a window of `deviceScale`: that scale while both sides stay within
// kMaxPreviewSide device pixels, else 1. None for an area of no size or wider or higher than
// kMaxPreviewSide window pixels, which shows no preview.
std::optional<int> PreviewComposeScale(const Rect& area, int deviceScale);

// trunc(v) cut to a signed 16-bit value.
int16_t TruncLow16(double v);

// The page point under a preview pixel: each coordinate times 1 / scale, truncated, 16-bit.
Point PagePointOfPixel(Point pixel, double scale);

// A box of page points as preview pixels: its corner trunc(left x scale), trunc(top x scale)
// and its size trunc(width x scale) x trunc(height x scale), each 16-bit.
Rect PixelsOfBox(const Rect& box, double scale);

// What a drag's frame (preview pixels) makes of `box` in page points: the corner
// trunc(left / scale), trunc(top / scale); a resize takes the frame's size divided by the scale,
// a move keeps the box's size.
Rect BoxOfFrame(const Rect& frame, double scale, bool resize, const Rect& box);

// The bottom-right handle square of a rectangle, `side` on each side.
Rect HandleSquare(const Rect& r, int32_t side = 15);

// A resized box keeps a positive width and height against the box it replaces; a moved box must
// stay inside the page without touching its edges.
bool ResizeAccepted(const Rect& resized, const Rect& box);
bool MoveAccepted(const Rect& moved, const Rect& page);

}  // namespace qm
