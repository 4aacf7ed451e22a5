// The Puzzle Font and List Font dialogs: the font dialog on a record's font and colour.
#pragma once

#include "puzzle/PuzzleState.h"

namespace qm {

// Each offers the record's font at its character height. A choice that differs from what was
// offered (face, height, weight, italics, underline or colour) goes into the record and is a
// change of the layout (true); as the dialog gives the height in its own negative form, OK always
// counts as a change and Cancel never does. The list font's colour also reaches the scrolling list.
bool ChoosePuzzleFont(PuzzleState& state, PuzzleRecord& record);
bool ChooseListFont(PuzzleState& state, PuzzleRecord& record);

}  // namespace qm
