// The Puzzle Font and List Font dialogs: the font dialog on a record's font and colour; and the
// puzzle font that gives a grid of a chosen size.
#pragma once

#include "base/Types.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// The sizes, in points, the Puzzle Font dialog offers.
constexpr int kSmallestPuzzleFontSize = 5;
constexpr int kLargestFontSize = 24;

// Each offers the record's font at its character height. A choice that differs from what was
// offered (face, height, weight, italics, underline or colour) goes into the record and is a
// change of the layout (true); as the dialog gives the height in its own negative form, OK always
// counts as a change and Cancel never does. The list font's colour also reaches `list`'s window.
bool ChoosePuzzleFont(PuzzleRecord& record);
bool ChooseListFont(const WordListView& list, PuzzleRecord& record);

// For a grid of exactly `columns` x `rows`: the largest puzzle font among the dialog's sizes whose
// cells fit `room` (play-area coordinates) with the word list, as ArrangeGrid places them. The
// puzzle record gets that size (its height as the dialog gives it, the face kept), the puzzle box
// of exactly the cells and the list box clear of it. False, with the record as it was, when not
// even the smallest size fits or the font cannot be measured.
bool FitPuzzleFontToGrid(PuzzleRecord& record, Notices& notices, const Rect& room, int columns, int rows);

}  // namespace qm
