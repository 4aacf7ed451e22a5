/*
 * Moves the scrolling list onto the record's list box, converting to client coordinates afresh on
 * each call.
 */
#include "puzzle/ListPlacement.h"

#include "platform/Window.h"
#include "puzzle/GridDrawing.h"

namespace qm {

void PlaceListWindow(PuzzleState& state) {
    const PuzzleRecord* record = state.puzzleRecord();
    if (!record || record->listStyle != 0 || !state.listWindow) return;
    platform::MoveListBox(state.listWindow, ToClient(record->listBox));
}

}  // namespace qm
