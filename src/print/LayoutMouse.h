// Presses on the Print Layout's page: the puzzle box and the list box moved, or resized by their
// bottom-right handle, the title and the four pictures moved, a picture removed with Shift held.
// A drag follows the cursor with the drag frame in its own loop until the button is released.
#pragma once

#include "base/Types.h"
#include "document/Records.h"
#include "print/PrintLayout.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// The press at `point` (play-area coordinates, that is preview pixels; the screen has stored it
// as the click point). Nothing when the button is already up or the press hits nothing;
// otherwise the page is drawn again after the drag.
void PrintLayoutMouseDown(PuzzleState& state, Point point);

// One drag each on the shown layout, from the press at `click` (client coordinates). The puzzle
// box's and the list box's rebuild the print puzzle's grid or list and the list's warns.
void DragLayoutPuzzleBox(PuzzleState& state, Point click);
void DragLayoutListBox(PuzzleState& state, Point click);
// The title and a picture only move their box of `record`. Every drag whose frame moved marks
// the layout changed, also when the box it gave was refused.
void DragLayoutTitle(PrintLayoutSession& view, PrintLayoutRecord& record, Point click);
void DragLayoutPicture(PrintLayoutSession& view, PrintLayoutRecord& record, Point click, int slot);  // slot 0..3

}  // namespace qm
