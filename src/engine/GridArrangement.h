// Where a grid of a chosen size goes on the screen of a new puzzle: a puzzle box of exactly its
// cells, so that sizing the grid for the box gives back those counts, with the word list clear
// of it.
#pragma once

#include <cstdint>
#include <optional>

#include "base/Types.h"

namespace qm {

struct GridArrangement {
    Rect puzzleBox;
    Rect listBox;
};

// `columns` x `rows` cells of side `cell` at the top-left corner of `room`, and a list of size
// `list` `gap` pixels below the grid (as the default layout has it) or, when the grid is too tall
// for that, beside it and as tall as the grid. None when neither fits inside `room`, or for a
// count or cell below 1.
std::optional<GridArrangement> ArrangeGrid(const Rect& room, int32_t cell, int columns, int rows, Size list,
                                           int32_t gap);

}  // namespace qm
