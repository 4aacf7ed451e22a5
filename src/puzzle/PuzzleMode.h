// What the puzzle screen is doing: nothing open, playing the open puzzle, arranging it in Layout
// Mode, or showing its Print Layout. One value, so no two of them can be on at once.
#pragma once

#include <cstdint>

namespace qm {

enum class PuzzleMode : uint8_t { NoPuzzle, Playing, LayoutMode, PrintLayout };

}  // namespace qm
