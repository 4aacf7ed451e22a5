/*
 * Turns the two ends of a drag into a found word. A point is resolved to a cell by its rectangle,
 * then the cells between two ends are compared with the table's words. Grid and table belong to
 * the caller; the found flag set by a match is what later matches and the check for a finished
 * puzzle read.
 */
#include "engine/Selection.h"

#include <cstdlib>
#include <string_view>

#include "engine/Placement.h"

namespace qm {

bool InGrid(const LetterGrid& grid, int row, int column) {
    return row >= 1 && row <= grid.rows && column >= 1 && column <= grid.columns;
}

namespace {

// The cell `k` steps from (row, column), or null when that lies outside the grid.
const GridCell* CellStepsAway(const LetterGrid& grid, int row, int column, int k, int rowStep, int columnStep) {
    // Two steps of (-1, 1) from row 5, column 5 reach row 3, column 7.
    const int r = row + k * rowStep, c = column + k * columnStep;
    return InGrid(grid, r, c) ? &grid.At(r, c) : nullptr;
}

// Whether the word reads from `from` to `to`, its inner letters on the run that steps from `from`.
bool ReadsAlong(const LetterGrid& grid, std::string_view word, CellPosition from, CellPosition to, int rowStep,
                int columnStep) {
    const int n = int(word.size());
    // Both end letters are tested at their own cells, since the stepped run need not arrive at
    // `to`.
    if (grid.At(from.row, from.column).letter != word.front()) return false;
    if (grid.At(to.row, to.column).letter != word.back()) return false;
    // Steps 1 to n - 2 are the inner letters; a two-letter word has none, so its ends decide.
    for (int k = 1; k <= n - 2; ++k) {
        const GridCell* cell = CellStepsAway(grid, from.row, from.column, k, rowStep, columnStep);
        if (!cell || cell->letter != word[size_t(k)]) return false;
    }
    return true;
}

}  // namespace

bool HasCells(const LetterGrid& grid) { return grid.IsSound() && grid.rows >= 1 && grid.columns >= 1; }

void ClampToGrid(const LetterGrid& grid, Point& p) {
    if (!HasCells(grid)) return;
    // The two corner cells stand for the whole grid's outline.
    const Rect& first = grid.At(1, 1).cellRect;
    const Rect& last = grid.At(grid.rows, grid.columns).cellRect;
    if (p.x < first.left) p.x = first.left + 1;
    // The right and bottom edges count as outside, hence >= here and < on the left.
    if (p.x >= last.right) p.x = last.right - 1;
    if (p.y < first.top) p.y = first.top + 1;
    if (p.y >= last.bottom) p.y = last.bottom - 1;
}

CellPosition CellAtPoint(const LetterGrid& grid, Point p) {
    if (!HasCells(grid)) return CellPosition{};
    for (int r = 1; r <= grid.rows; ++r)
        for (int c = 1; c <= grid.columns; ++c)
            if (grid.At(r, c).cellRect.Contains(p.x, p.y)) return CellPosition{int16_t(r), int16_t(c)};
    return CellPosition{};
}

int MatchSelection(const LetterGrid& grid, WordTable& table, CellPosition start, CellPosition end) {
    if (!HasCells(grid)) return 0;
    if (!InGrid(grid, start.row, start.column) || !InGrid(grid, end.row, end.column)) return 0;
    // From row 2, column 3 to row 5, column 6 gives 4 cells; to row 2, column 7 the rows give 1,
    // so the columns give 5.
    int n = std::abs(start.row - end.row) + 1;
    if (n == 1) n = std::abs(start.column - end.column) + 1;
    const int d = DirectionBetween(start.row, start.column, end.row, end.column);
    const int rowStep = kRowStep[d], columnStep = kColumnStep[d];
    for (int i = 1; i <= table.Count(); ++i) {
        WordEntry& e = table.Entry(i);
        const std::string_view word = e.Text();
        // A start and end in the same cell give n = 1, which matches nothing.
        if (!e.placed || e.found || int(word.size()) != n || n < 2) continue;
        // The second reading swaps the ends and negates the steps, so a word dragged from its last
        // letter also matches.
        if (!ReadsAlong(grid, word, start, end, rowStep, columnStep) &&
            !ReadsAlong(grid, word, end, start, -rowStep, -columnStep))
            continue;
        e.found = true;
        return i;
    }
    return 0;
}

bool AllWordsFound(const WordTable& table) {
    // An empty table gives true.
    for (int i = 1; i <= table.Count(); ++i)
        if (table.Entry(i).placed && !table.Entry(i).found) return false;
    return true;
}

}  // namespace qm
