// The window's pixels as the program drew them, and the same window painted afresh, for tests
// that the screen shows what is true and nothing stale.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Window.h"
#include "shell/Shell.h"

namespace qm::test {

// The client area's program pixels, top-down 24-bit rows.
inline std::vector<uint8_t> WindowPixels() {
    std::vector<uint8_t> rows;
    platform::Bitmap copy = platform::CopyWindowSurface();
    if (!copy) return rows;
    platform::DibFormat format;
    const Rect client = platform::ClientRect();
    format.width = client.right - client.left;
    format.height = -(client.bottom - client.top);
    format.bitsPerPixel = 24;
    platform::GetDibRows(copy, nullptr, format, rows);
    platform::DeleteObject(copy);
    return rows;
}

// The pixels after the whole client area is cleared and painted again by the current screen.
inline std::vector<uint8_t> FreshlyPaintedPixels() {
    platform::InvalidateRect(nullptr, true);
    UpdateMainWindow();
    return WindowPixels();
}

// Where two sets of rows first differ, as (x, y) in pixels of a window `width` wide; (-1, -1) when
// they are the same.
inline Point FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    const size_t stride = size_t(platform::DibStride(width, 24));
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return Point{int((i % stride) / 3), int(i / stride)};
    if (a.size() != b.size()) return Point{0, int(n / stride)};
    return Point{-1, -1};
}

}  // namespace qm::test
