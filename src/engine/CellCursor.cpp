/*
 * Moves a cell cursor over a grid whose rows and columns count from 1, and bends a target cell
 * onto one of the eight straight directions. The functions share no state: the caller passes the
 * grid's size each time. MoveCursor and SnapToRun first put their cells through HoldInGrid, so the
 * arithmetic after it starts inside the grid.
 */
#include "engine/CellCursor.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// How many steps of (rowStep, columnStep) from `from` stay in the grid.
int StepsInside(CellPosition from, int rowStep, int columnStep, int rows, int columns) {
    // Longer than a run in the grid can be, so a direction's own limit replaces it; with both
    // steps 0 it is returned as it stands.
    int most = rows + columns;
    if (rowStep > 0) most = std::min(most, rows - from.row);
    if (rowStep < 0) most = std::min(most, from.row - 1);
    if (columnStep > 0) most = std::min(most, columns - from.column);
    if (columnStep < 0) most = std::min(most, from.column - 1);
    return std::max(most, 0);
}

}  // namespace

// std::clamp needs a low bound no higher than the high one, so a count of 0 is taken as 1.
CellPosition HoldInGrid(CellPosition cell, int rows, int columns) {
    return CellPosition{int16_t(std::clamp<int>(cell.row, 1, std::max(rows, 1))),
                        int16_t(std::clamp<int>(cell.column, 1, std::max(columns, 1)))};
}

CellPosition MoveCursor(CellPosition at, CursorMove move, int rows, int columns) {
    at = HoldInGrid(at, rows, columns);
    switch (move) {
        case CursorMove::Left: --at.column; break;
        case CursorMove::Right: ++at.column; break;
        case CursorMove::Up: --at.row; break;
        case CursorMove::Down: ++at.row; break;
        case CursorMove::RowStart: at.column = 1; break;
        case CursorMove::RowEnd: at.column = int16_t(columns); break;
        case CursorMove::ColumnStart: at.row = 1; break;
        case CursorMove::ColumnEnd: at.row = int16_t(rows); break;
    }
    return HoldInGrid(at, rows, columns);
}

CellPosition SnapToRun(CellPosition start, CellPosition toward, int rows, int columns) {
    start = HoldInGrid(start, rows, columns);
    toward = HoldInGrid(toward, rows, columns);
    const int dr = toward.row - start.row, dc = toward.column - start.column;
    const int ar = std::abs(dr), ac = std::abs(dc);
    // tan 22.5 degrees is 0.414..., between 2/5 and 5/12: a side under 0.414 of the other is the
    // straight line along the other.
    int rowStep = Sign(dr), columnStep = Sign(dc);
    int steps = 0;
    if (ar * 1000 < ac * 414) {
        rowStep = 0;
        steps = ac;
    } else if (ac * 1000 < ar * 414) {
        columnStep = 0;
        steps = ar;
    } else {
        steps = (ar + ac) / 2;  // the diagonal's point nearest to toward, rounded back to the start
    }
    // The diagonal can overshoot: 3 rows down and 7 columns right compares 3000 with 2898, so it
    // takes (3 + 7) / 2 = 5 diagonal steps, cut to 3 if only 3 rows lie below.
    steps = std::min(steps, StepsInside(start, rowStep, columnStep, rows, columns));
    return CellPosition{int16_t(start.row + steps * rowStep), int16_t(start.column + steps * columnStep)};
}

}  // namespace qm
