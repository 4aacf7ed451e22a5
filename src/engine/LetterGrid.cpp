/*
 * Turns a box and a font's measurements into square cells with coordinates, and derives the grid's
 * lines from those cells. SizeGrid does the main work: FitGrid gives the cell side and the counts,
 * ResetGrid makes the cells anew unless the letters can stay, and a loop writes the rectangles and
 * base lines. CentreLetters and GridLines work from the stored rectangles, so SizeGrid has to run
 * before them.
 */
#include "engine/LetterGrid.h"

#include <algorithm>

#include "base/Arith.h"

namespace qm {

// The sides are tested first, so a negative one never reaches the conversion to size_t, where it
// would become huge.
bool LetterGrid::IsSound() const {
    return rows >= 0 && rows <= kMaxGridSide && columns >= 0 && columns <= kMaxGridSide &&
           cells.size() >= (size_t(rows) + 1) * (size_t(columns) + 1);
}

int32_t CellSize(FontMeasure font) {
    // Metrics are never negative from a real font; a nonsense pair gives an empty cell.
    const int32_t larger = std::max<int32_t>(font.widestLetter, font.textHeight);
    // Multiplying before dividing keeps the fraction until the end: 17 gives 204 / 10 = 20.
    return std::max(larger * 12 / 10, 0);
}

GridShape FitGrid(const Rect& puzzleBox, FontMeasure font) {
    GridShape shape;
    shape.cell = CellSize(font);
    // An empty cell would divide by zero; with 1 instead, the counts become the box's own width
    // and height, still held at 80.
    const int64_t divisor = shape.cell == 0 ? 1 : shape.cell;
    // An upside-down box (right left of left) fits nothing rather than a negative count.
    const int64_t columns = std::max<int64_t>((int64_t(puzzleBox.right) - puzzleBox.left) / divisor, 0);
    const int64_t rows = std::max<int64_t>((int64_t(puzzleBox.bottom) - puzzleBox.top) / divisor, 0);
    shape.columnsCapped = columns > kMaxGridSide;
    shape.rowsCapped = rows > kMaxGridSide;
    shape.columns = int16_t(std::min<int64_t>(columns, kMaxGridSide));
    shape.rows = int16_t(std::min<int64_t>(rows, kMaxGridSide));
    return shape;
}

void ResetGrid(LetterGrid& grid, int rows, int columns) {
    grid.rows = int16_t(std::clamp(rows, 0, kMaxGridSide));
    grid.columns = int16_t(std::clamp(columns, 0, kMaxGridSide));
    // At() reaches index rows * columns + columns at most: 16 in a 3 x 4 grid, which gets 20
    // cells.
    grid.cells.assign((size_t(grid.rows) + 1) * (size_t(grid.columns) + 1), GridCell{});
}

bool SizeGrid(LetterGrid& grid, bool keepLetters, const Rect& puzzleBox, uint16_t recordLowerCase, FontMeasure font,
              Notices& notices) {
    const bool lowerCase = recordLowerCase == 1;
    const GridShape shape = FitGrid(puzzleBox, font);
    const int64_t cell = shape.cell;
    const int64_t boxW = int64_t(puzzleBox.right) - puzzleBox.left;
    const int64_t boxH = int64_t(puzzleBox.bottom) - puzzleBox.top;
    const int64_t columns = shape.columns, rows = shape.rows;
    const bool columnsCapped = shape.columnsCapped, rowsCapped = shape.rowsCapped;
    if (!keepLetters) {
        if (rowsCapped && columnsCapped)
            notices.Notice(kMaxRowsAndColumnsText, kGridCaption);
        else if (rowsCapped)
            notices.Notice(kMaxRowsText, kGridCaption);
        else if (columnsCapped)
            notices.Notice(kMaxColumnsText, kGridCaption);
    }

    // Half of what the whole cells leave over goes before them: a box 205 wide with cells of 20
    // holds 10 and starts them 2 in.
    const int64_t left = puzzleBox.left + (boxW - columns * cell) / 2;
    const int64_t top = puzzleBox.top + (boxH - rows * cell) / 2;
    const int64_t h = font.textHeight;
    // Half the spare height, then the text height less one: a cell of 20 with text 16 high gives 2
    // + 16 - 1 = 17 below the cell's top.
    const int64_t baseline = ((cell - h) * 10 + 5) / 20 + h - 1;
    // About 14.6% of the side plus one, so a cell of 20 is inset by 6340 / 2000 + 1 = 4.
    const int64_t inset = (cell * 292 + 500) / 2000 + 1;

    // Keeping the letters is only meant for a box of the same size; a grid of another size is
    // made anew rather than read outside its cells.
    const bool keep = keepLetters && grid.IsSound() && grid.rows == rows && grid.columns == columns;
    if (!keep) ResetGrid(grid, int(rows), int(columns));

    for (int64_t r = 1; r <= rows; ++r) {
        for (int64_t c = 1; c <= columns; ++c) {
            GridCell& g = grid.At(int(r), int(c));
            if (!keep) g.letter = kEmptyCell;
            const int64_t x = left + (c - 1) * cell;
            const int64_t y = top + (r - 1) * cell;
            g.cellRect = {Low32(x), Low32(y), Low32(x + cell), Low32(y + cell)};
            g.innerRect = {Low32(x + inset), Low32(y + inset), Low32(x + cell - inset), Low32(y + cell - inset)};
            g.textOrigin.y = Low32(y + baseline);
        }
    }
    return lowerCase;
}

// Must be repeated after each SizeGrid, which moves the rectangles but leaves the old x in cells
// it keeps.
void CentreLetters(LetterGrid& grid) {
    if (!grid.IsSound()) return;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            GridCell& g = grid.At(r, c);
            g.textOrigin.x = Low32(int64_t(g.cellRect.left) + (int64_t(g.cellRect.right) - g.cellRect.left) / 2);
        }
    }
}

std::vector<GridLine> GridLines(const LetterGrid& grid) {
    std::vector<GridLine> lines;
    if (!grid.IsSound() || grid.rows < 1 || grid.columns < 1) return lines;
    const int rows = grid.rows, columns = grid.columns;
    // One line more than there are rows and one more than there are columns, hence the 2.
    lines.reserve(size_t(rows) + size_t(columns) + 2);
    const Rect& first = grid.At(1, 1).cellRect;
    lines.push_back({{first.left, first.top}, {grid.At(1, columns).cellRect.right, first.top}});
    for (int r = 1; r <= rows; ++r) {
        const Rect& start = grid.At(r, 1).cellRect;
        const Rect& end = grid.At(r, columns).cellRect;
        lines.push_back({{start.left, start.bottom}, {end.right, end.bottom}});
    }
    lines.push_back({{first.left, first.top}, {first.left, grid.At(rows, 1).cellRect.bottom}});
    for (int c = 1; c <= columns; ++c) {
        const Rect& start = grid.At(1, c).cellRect;
        const Rect& end = grid.At(rows, c).cellRect;
        lines.push_back({{start.right, start.top}, {end.right, end.bottom}});
    }
    return lines;
}

}  // namespace qm
