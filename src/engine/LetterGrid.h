// The letter grid: square cells sized from the puzzle font, as many as fit the puzzle box (at most
// 80 x 80), centred in the box. The font is measured by the caller (on the platform); sizing
// here is arithmetic only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Notices.h"
#include "base/Types.h"

namespace qm {

constexpr int kMaxGridSide = 80;
constexpr char kEmptyCell = '.';

struct GridCell {
    char letter = kEmptyCell;  // 'A'..'Z', or '.' while empty during placement
    Point textOrigin;          // x the cell's centre, y the base line
    Rect cellRect;             // play-area coordinates
    Rect innerRect;            // cellRect shrunk by the inset on every side
};

// Row r (1..rows) and column c (1..columns) is cells[r * columns + c]; cells 0..columns are not
// part of the grid, so there is room for (rows + 1) * (columns + 1).
struct LetterGrid {
    int16_t rows = 0;
    int16_t columns = 0;
    std::vector<GridCell> cells;

    GridCell& At(int row, int column) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
    const GridCell& At(int row, int column) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
    // rows and columns within 0..80 and the cells there to hold them: what every operation
    // checks before it touches a cell, so a grid someone else built can never be read outside.
    bool IsSound() const;
};

// The puzzle font as measured on the screen: its widest letter and its text height.
struct FontMeasure {
    int16_t widestLetter = 0;
    int16_t textHeight = 0;
};

// max(widest, height) * 12 / 10: the side of every cell.
int32_t CellSize(FontMeasure font);

// How many cells of a font fit a box: as many whole cells as fit each way (none in a box turned
// upside down), held at 80, with whether the hold cut them.
struct GridShape {
    int32_t cell = 0;
    int16_t rows = 0;
    int16_t columns = 0;
    bool rowsCapped = false;
    bool columnsCapped = false;
    friend bool operator==(const GridShape&, const GridShape&) = default;
};
GridShape FitGrid(const Rect& puzzleBox, FontMeasure font);

// A new grid of rows x columns (each held to 0..80), every cell empty and without geometry.
void ResetGrid(LetterGrid& grid, int rows, int columns);

// Sizes the grid for the box: a new grid of empty cells, or with keepLetters the same grid with
// new rectangles (its letters kept; only for a box of the same size). More than 80 rows or
// columns are held at 80 and, without keepLetters, reported ("Sorry"). textOrigin.x is left to
// CentreLetters. Returns the display flag lowerCase: true exactly when the record's lowerCase
// field is 1.
bool SizeGrid(LetterGrid& grid, bool keepLetters, const Rect& puzzleBox, uint16_t recordLowerCase, FontMeasure font,
              Notices& notices);

// textOrigin.x of every cell: the horizontal centre of its rectangle.
void CentreLetters(LetterGrid& grid);

// A straight line of the grid, in the cells' coordinates.
struct GridLine {
    Point from;
    Point to;
    friend bool operator==(const GridLine&, const GridLine&) = default;
};
// The lines between the cells and round them, from the cell rectangles, in the order they are
// drawn: along the top, along the bottom of every row, down the left and down the right of every
// column. None for a grid without rows or columns, or one that is not sound.
std::vector<GridLine> GridLines(const LetterGrid& grid);

inline constexpr std::string_view kGridCaption = "Sorry";
inline constexpr std::string_view kMaxRowsAndColumnsText =
    "Current font and puzzle sizes result in the maximum number of rows and cols.";
inline constexpr std::string_view kMaxRowsText = "Current font and puzzle sizes result in the maximum number of rows.";
inline constexpr std::string_view kMaxColumnsText =
    "Current font and puzzle sizes result in the maximum number of columns.";

}  // namespace qm
