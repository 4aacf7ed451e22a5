#include "Art.h"

namespace artgen {

// Rows 1..8 of the up arrow widen by a pixel on each side from the point at the middle column to
// the full 15 at the base; row 0 stays white. The down arrow is the same picture upside down.
MonoImage DrawArrowPicture(bool up) {
    MonoImage mono;
    mono.width = kArrowWidth;
    mono.height = kArrowHeight;
    mono.ink.resize(static_cast<std::size_t>(mono.width) * static_cast<std::size_t>(mono.height));
    const int middle = kArrowWidth / 2;
    for (int row = 1; row < kArrowHeight; ++row) {
        const int half = row - 1;
        const int y = up ? row : kArrowHeight - 1 - row;
        for (int x = middle - half; x <= middle + half; ++x) {
            mono.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(mono.width) + static_cast<std::size_t>(x)] =
                true;
        }
    }
    return mono;
}

}  // namespace artgen
