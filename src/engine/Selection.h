// What a drag across the grid selects, with no drawing in it: the cell under a point, a point held
// inside the grid, and a run of cells read against the words not yet found.
#pragma once

#include <cstdint>

#include "base/Types.h"
#include "engine/LetterGrid.h"
#include "engine/WordTable.h"

namespace qm {

// A cell of the grid, 1-based.
struct CellPosition {
    int16_t row = 1;
    int16_t column = 1;
    friend constexpr bool operator==(const CellPosition&, const CellPosition&) = default;
};

// A grid a selection can read: sound, with at least one cell.
bool HasCells(const LetterGrid& grid);
// Whether row and column (counted from 1) name a cell of the grid.
bool InGrid(const LetterGrid& grid, int row, int column);
// Moves a point that lies left of, above, right of or below the grid just inside it.
void ClampToGrid(const LetterGrid& grid, Point& p);
// The first cell whose rectangle holds the point; row 1, column 1 when none does.
CellPosition CellAtPoint(const LetterGrid& grid, Point p);

// Whether the run from `start` to `end` spells, either way, a placed word not yet found (the
// first such in table order); that word is then marked found and its index returned, else 0.
// The run has as many cells as the rows it spans (the columns when it lies in one row) and steps
// in the direction of the octant the end cell lies in, so cells off the eight lines find a word
// whose inner letters lie on that run; a reading whose steps leave the grid fails.
int MatchSelection(const LetterGrid& grid, WordTable& table, CellPosition start, CellPosition end);

// True unless some placed word is not found yet; words that were not placed never count.
bool AllWordsFound(const WordTable& table);

}  // namespace qm
