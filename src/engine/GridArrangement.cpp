/*
 * Fits a grid and its word list into a room, trying the list below the grid first and beside it
 * second. Sums are made in 64 bits and narrowed only once they are known to lie within the room's
 * 32-bit edges.
 */
#include "engine/GridArrangement.h"

#include <algorithm>

namespace qm {

std::optional<GridArrangement> ArrangeGrid(const Rect& room, int32_t cell, int columns, int rows, Size list,
                                           int32_t gap) {
    if (cell < 1 || columns < 1 || rows < 1 || list.cx < 0 || list.cy < 0 || gap < 0) return std::nullopt;
    const int64_t left = room.left, top = room.top, right = room.right, bottom = room.bottom;
    const int64_t width = int64_t(columns) * cell, height = int64_t(rows) * cell;
    if (left + width > right || top + height > bottom) return std::nullopt;
    GridArrangement placed;
    placed.puzzleBox = {room.left, room.top, int32_t(left + width), int32_t(top + height)};
    const int64_t below = top + height + gap;
    if (below + list.cy <= bottom && left + list.cx <= right) {
        placed.listBox = {room.left, int32_t(below), int32_t(left + list.cx), int32_t(below + list.cy)};
        return placed;
    }
    // In a 400 x 300 room at 0,0, a 200 x 200 grid with gap 10 and a 150 x 100 list would end at
    // 310 below, so the list goes to x 210..360, 200 tall.
    const int64_t beside = left + width + gap;
    const int64_t tall = std::max<int64_t>(height, list.cy);
    if (beside + list.cx <= right && top + tall <= bottom) {
        placed.listBox = {int32_t(beside), room.top, int32_t(beside + list.cx), int32_t(top + tall)};
        return placed;
    }
    return std::nullopt;
}

}  // namespace qm
