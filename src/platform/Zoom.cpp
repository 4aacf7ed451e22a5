#include "platform/Zoom.h"

#include <cmath>
#include <cstdint>

namespace qm::platform {

int BarHeightAtZoom(int barHeight, int zoom) {
    if (zoom < 1 || barHeight <= 0) return 0;
    return int((int64_t(barHeight) + zoom - 1) / zoom);
}

int ZoomForArea(int availableWidth, int availableHeight, int barHeight) {
    for (int zoom = kMaxZoom; zoom > 1; --zoom) {
        // The bar's border line is one program pixel, as at zoom 1.
        const int64_t top = int64_t(BarHeightAtZoom(barHeight, zoom)) + 1;
        if (int64_t(kZoomAreaWidth) * zoom <= availableWidth && (kZoomAreaHeight + top) * zoom <= availableHeight)
            return zoom;
    }
    return 1;
}

int ParseZoom(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kMaxZoom) return 0;
    return text[0] - '0';
}

int DeviceScaleFor(int zoom, double ratio) {
    if (zoom < 1) zoom = 1;
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1;
    // A ratio a hair above a whole number is that number, not the next one.
    const double scale = std::ceil(zoom * ratio - 1e-6);
    if (scale < 1) return 1;
    return scale > kMaxZoom * 8 ? kMaxZoom * 8 : int(scale);
}

}  // namespace qm::platform
