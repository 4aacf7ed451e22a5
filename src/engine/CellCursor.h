// The grid's cell cursor for solving with the keys, with no drawing in it: where a key moves the
// cursor, and the straight run from a start cell that lies nearest to it.
#pragma once

#include "engine/Selection.h"

namespace qm {

// What a cursor key asks for: one cell each way, the ends of the row (Home, End) and of the
// column (Page Up, Page Down).
enum class CursorMove { Left, Right, Up, Down, RowStart, RowEnd, ColumnStart, ColumnEnd };

// The cell held within rows x columns (row and column at least 1 each way).
CellPosition HoldInGrid(CellPosition cell, int rows, int columns);
// Where the move takes the cursor in a grid of rows x columns: it stops at the edges.
CellPosition MoveCursor(CellPosition at, CursorMove move, int rows, int columns);

// The end of the straight run (one of the eight directions) from `start` that lies nearest to
// `toward`: the direction nearest to the line from start to toward (within 22.5 degrees), as far along it as the point
// on it nearest to toward, short of it when that is between two cells, and never past the grid's edge. `start` itself
// when they coincide.
CellPosition SnapToRun(CellPosition start, CellPosition toward, int rows, int columns);

}  // namespace qm
