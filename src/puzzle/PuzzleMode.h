// What the puzzle screen is doing: nothing open, playing the open puzzle, arranging it in Layout
// Mode, or showing its Print Layout. One value, so no two of them can be on at once.
#pragma once

#include <cstdint>

namespace qm {

enum class PuzzleMode : uint8_t { NoPuzzle, Playing, LayoutMode, PrintLayout };

// What a mode keeps while it lasts (the Print Layout's page, the menus and the play area it
// replaced). Entering the mode makes one; ending the mode destroys it, and its destructor puts
// back what entering changed.
class ModeSession {
public:
    virtual ~ModeSession() = default;
};

}  // namespace qm
