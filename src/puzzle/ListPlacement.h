// Where the scrolling list's window stands: on the record's list box, in client coordinates.
#pragma once

#include "puzzle/PuzzleState.h"

namespace qm {

// Moves the scrolling list's window onto the puzzle record's list box (it is repainted there);
// nothing for a column display or while there is no list window. For when the play area or the
// box has moved.
void PlaceListWindow(PuzzleState& state);

}  // namespace qm
