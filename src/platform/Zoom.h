// The whole zoom of the play area on large screens: every program pixel becomes zoom x zoom
// window pixels, while the program's own coordinates stay as they are. Pure arithmetic, so the
// choice is tested without a screen.
#pragma once

#include <string_view>

namespace qm::platform {

inline constexpr int kMaxZoom = 8;
// The play area that must fit, in program pixels.
inline constexpr int kZoomAreaWidth = 640;
inline constexpr int kZoomAreaHeight = 480;

// Program pixels a bar of `barHeight` window pixels takes at `zoom`: rounded up, so the bar
// (which is not zoomed) is padded to whole program pixels and the client starts on one.
int BarHeightAtZoom(int barHeight, int zoom);

// The largest zoom (1 to kMaxZoom) at which the play area, with the menu bar and its one-pixel
// border above it, fits an available area of the given size (window pixels). 1 when nothing
// larger fits, also for sizes that make no sense.
int ZoomForArea(int availableWidth, int availableHeight, int barHeight);

// A zoom the user asked for (the QUILLMAZE_ZOOM variable): a whole number 1 to kMaxZoom, spaces
// around it allowed; 0 for anything else, which leaves the choice to the screen.
int ParseZoom(std::string_view text);

// Device pixels per program pixel for a zoom on a window system scaling by `ratio` (its device
// pixel ratio): the product, rounded up to a whole number so every program pixel covers the
// same square of device pixels; at least 1.
int DeviceScaleFor(int zoom, double ratio);

}  // namespace qm::platform
