// The puzzle screen's option dialogs: Word Directions, Hint Options, Word List Display, the sound
// slot that Paste Sound asks for, and the background colour. Each shows the record's current
// value and hands the choice back into it; Cancel (also the close box) leaves every field alone.
// Only OK pressed in a dialog counts as OK: a scripted answer presses the buttons it means.
#pragma once

#include <cstdint>

#include "base/Types.h"
#include "document/Records.h"
#include "puzzle/PuzzleState.h"

namespace qm {

class LayoutModeSession;

// `layout` is Layout Mode's session while it is on (ShownLayoutMode), null in the other modes: a
// change is counted only there.

// Dialog 104 on the puzzle record's `directions`, one check box per direction around the picture
// of the eight directions. OK stores the boxes (none checked stores 0) and gives the words a new
// arrangement under them: placements cleared, a new grid, placed anew; the layout is marked
// changed and the window repainted at once. OK without a change rebuilds all the same.
void WordDirectionsDialog(PuzzleState& state);

// Dialog 118 on the puzzle record's `hintMode`. OK stores the choice and always marks the layout
// changed, then repaints the window.
void HintOptionsDialog(PuzzleRecord& record, LayoutModeSession* layout);

// Dialog 110 on `record.listStyle` ("Scrolling List" disabled unless allowScrolling). OK stores
// the choice and marks the layout changed only when the style differs from before. True on OK.
bool ListDisplayDialog(PuzzleRecord& record, bool allowScrolling, LayoutModeSession* layout);

// After a new list style on the puzzle screen: the scrolling list made anew (or the columns laid
// out), the list drawn, and the list display checked.
void RebuildListDisplay(PuzzleState& state);

// The List Display command of the puzzle screen: the dialog on the puzzle record with scrolling
// allowed, and the rebuild when a style was chosen.
void ListDisplayCommand(PuzzleState& state);

// Dialog 111: which sound a pasted sound becomes. 1 "A word is found" (also OK untouched),
// 2 "the puzzle is solved", 0 cancelled.
int16_t SoundSlotDialog();

// The colour dialog on the puzzle record's `backgroundColour`, its 16 custom colours white. A
// chosen colour is stored, marks the layout changed and repaints `playArea` (client coordinates).
void ChooseBackgroundColor(PuzzleRecord& record, LayoutModeSession* layout, const Rect& playArea);

}  // namespace qm
