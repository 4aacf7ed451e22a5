// The keys' cell cursor: where each key takes it in the grid, and the straight run from a start
// cell nearest to it.
#include <gtest/gtest.h>

#include "engine/CellCursor.h"

namespace qm {
namespace {

TEST(CellCursor, KeysMoveItAndTheEdgesHoldIt) {
    constexpr int kRows = 5, kColumns = 7;
    struct Case {
        CellPosition at;
        CursorMove move;
        CellPosition to;
    } cases[] = {
        {{3, 4}, CursorMove::Left, {3, 3}},
        {{3, 4}, CursorMove::Right, {3, 5}},
        {{3, 4}, CursorMove::Up, {2, 4}},
        {{3, 4}, CursorMove::Down, {4, 4}},
        {{3, 1}, CursorMove::Left, {3, 1}},
        {{3, 7}, CursorMove::Right, {3, 7}},
        {{1, 4}, CursorMove::Up, {1, 4}},
        {{5, 4}, CursorMove::Down, {5, 4}},
        {{3, 4}, CursorMove::RowStart, {3, 1}},
        {{3, 4}, CursorMove::RowEnd, {3, 7}},
        {{3, 4}, CursorMove::ColumnStart, {1, 4}},
        {{3, 4}, CursorMove::ColumnEnd, {5, 4}},
        // A cursor left outside a grid that shrank is brought back in before it moves.
        {{9, 9}, CursorMove::Left, {5, 6}},
        {{0, -3}, CursorMove::Down, {2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveCursor(c.at, c.move, kRows, kColumns), c.to)
            << c.at.row << "," << c.at.column << " move " << int(c.move);
    }
    EXPECT_EQ(MoveCursor({1, 1}, CursorMove::Right, 1, 1), (CellPosition{1, 1})) << "a grid of one cell";
}

TEST(CellCursor, TheRunSnapsToTheNearestOfTheEightLines) {
    constexpr int kRows = 10, kColumns = 10;
    const CellPosition start{5, 5};
    struct Case {
        const char* what;
        CellPosition toward, end;
    } cases[] = {
        {"on the start", {5, 5}, {5, 5}},
        {"right", {5, 9}, {5, 9}},
        {"up", {1, 5}, {1, 5}},
        {"down-left", {8, 2}, {8, 2}},
        {"up-right", {3, 7}, {3, 7}},
        {"a row off a long horizontal run stays horizontal", {6, 9}, {5, 9}},
        {"a column off a long vertical run stays vertical", {9, 6}, {9, 5}},
        {"one down, one across: the diagonal", {6, 6}, {6, 6}},
        {"two down, one across: nearer the diagonal than down", {7, 6}, {6, 6}},
        {"three down, one across: down", {8, 6}, {8, 5}},
        {"up and left between the lines", {1, 2}, {2, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToRun(start, c.toward, kRows, kColumns), c.end) << c.what;
}

TEST(CellCursor, TheRunNeverLeavesTheGrid) {
    // Diagonals that would run on past the edge stop where the columns end.
    EXPECT_EQ(SnapToRun({1, 7}, {6, 10}, 10, 10), (CellPosition{4, 10}));
    EXPECT_EQ(SnapToRun({8, 3}, {4, 1}, 10, 10), (CellPosition{6, 1}));
    // Cells given outside the grid are taken at its edge.
    EXPECT_EQ(SnapToRun({1, 1}, {1, 40}, 3, 4), (CellPosition{1, 4}));
    EXPECT_EQ(SnapToRun({7, 7}, {1, 1}, 3, 3), (CellPosition{1, 1}));
}

}  // namespace
}  // namespace qm
