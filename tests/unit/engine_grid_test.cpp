// Sizing the grid from the measured puzzle font and the puzzle box.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/GridArrangement.h"
#include "engine/LetterGrid.h"

namespace qm {
namespace {

// Checks how SizeGrid turns a box and a font measure into rows and columns of square cells, and
// where CentreLetters then puts the letters. Each test hands a LetterGrid and a RecordingNotices
// to SizeGrid and reads back the cell rectangles, the letters and the recorded messages. Text
// origins are checked only once CentreLetters has run after the sizing. Cells are addressed by
// row, then column, both counted from 1.
const Rect kDefaultBox{14, 14, 316, 227};
const FontMeasure kArial18{17, 18};  // widest letter 17, text height 18

TEST(SizeGrid, DefaultBoxWithAnEighteenPixelFont) {
    EXPECT_EQ(CellSize(kArial18), 21);
    LetterGrid grid;
    RecordingNotices notices;
    EXPECT_FALSE(SizeGrid(grid, false, kDefaultBox, 0, kArial18, notices));
    CentreLetters(grid);
    // The box is 302 wide and 213 high: 302 / 21 gives 14 columns with 8 pixels over, 213 / 21
    // gives 10 rows with 3 over. Halving the 3 puts the first row at 14 + 1 = 15, and the last row
    // ends at 225, 2 above the bottom of the box.
    ASSERT_EQ(grid.columns, 14);
    ASSERT_EQ(grid.rows, 10);
    // Storage has a row 0 and a column 0 as well, because At counts from 1: 10 x 14 cells take 11
    // x 15 slots.
    EXPECT_EQ(grid.cells.size(), 11u * 15u);
    const GridCell& first = grid.At(1, 1);
    EXPECT_EQ(first.cellRect, (Rect{18, 15, 39, 36}));   // 4 left over at the sides, 1 above and below
    EXPECT_EQ(first.innerRect, (Rect{22, 19, 35, 32}));  // inset 4
    // The origin lies 10 right of the cell's left edge (half of 21, rounded down) and the text
    // height, 18, below its top: 18 + 10 and 15 + 18.
    EXPECT_EQ(first.textOrigin, (Point{28, 33}));
    EXPECT_EQ(grid.At(10, 14).cellRect, (Rect{291, 204, 312, 225}));
    EXPECT_EQ(grid.At(10, 14).textOrigin, (Point{301, 222}));
    // Neighbours share their edges.
    EXPECT_EQ(grid.At(1, 2).cellRect.left, first.cellRect.right);
    EXPECT_EQ(grid.At(2, 1).cellRect.top, first.cellRect.bottom);
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) ASSERT_EQ(grid.At(r, c).letter, '.');
    }
    EXPECT_TRUE(notices.notices.empty());
}

TEST(SizeGrid, LowerCaseFollowsTheRecordFieldBeingOne) {
    LetterGrid grid;
    RecordingNotices notices;
    // The result of SizeGrid is the lower case flag: 1 gives true, while 0 and 2 give false, so
    // the field is not read as "anything but zero".
    EXPECT_TRUE(SizeGrid(grid, false, kDefaultBox, 1, kArial18, notices));
    EXPECT_FALSE(SizeGrid(grid, false, kDefaultBox, 2, kArial18, notices));
    EXPECT_FALSE(SizeGrid(grid, true, kDefaultBox, 0, kArial18, notices));
}

TEST(SizeGrid, EightyCellsAtMostEachWay) {
    struct Case {
        int cellsWide;
        int cellsHigh;
        bool keepLetters;
        int columns;
        int rows;
        std::vector<std::string> texts;
    };
    const std::string both = "Current font and puzzle sizes result in the maximum number of rows and cols.";
    const std::string rows = "Current font and puzzle sizes result in the maximum number of rows.";
    const std::string columns = "Current font and puzzle sizes result in the maximum number of columns.";
    const Case cases[] = {
        {80, 80, false, 80, 80, {}},      {81, 10, false, 80, 10, {columns}}, {10, 81, false, 10, 80, {rows}},
        {81, 200, false, 80, 80, {both}}, {81, 81, true, 80, 80, {}},
    };
    for (const Case& c : cases) {
        LetterGrid grid;
        if (c.keepLetters) ResetGrid(grid, 80, 80);
        RecordingNotices notices;
        const Rect box{0, 0, c.cellsWide * 21 + 20, c.cellsHigh * 21 + 20};  // 20 over: less than a cell
        SizeGrid(grid, c.keepLetters, box, 0, kArial18, notices);
        EXPECT_EQ(grid.columns, c.columns) << c.cellsWide << " x " << c.cellsHigh;
        EXPECT_EQ(grid.rows, c.rows) << c.cellsWide << " x " << c.cellsHigh;
        std::vector<std::string> texts;
        for (const RecordedNotice& n : notices.notices) {
            EXPECT_EQ(n.caption, "Sorry");
            texts.push_back(n.text);
        }
        EXPECT_EQ(texts, c.texts) << c.cellsWide << " x " << c.cellsHigh;
        // Capped or not, the grid is centred in the box (an odd pixel left over goes right).
        const int64_t spareLeft = grid.At(1, 1).cellRect.left - box.left;
        const int64_t spareRight = box.right - grid.At(1, grid.columns).cellRect.right;
        EXPECT_GE(spareRight - spareLeft, 0);
        EXPECT_LE(spareRight - spareLeft, 1);
    }
}

// Letters go into opposite corners, then the same box is sized again 7 right and 9 down with
// keepLetters set. Rectangles and text origins must follow the box, while the letters stay and the
// cap is not reported again.
TEST(SizeGrid, KeepingTheLettersMovesOnlyTheCells) {
    LetterGrid grid;
    RecordingNotices notices;
    const Rect huge{0, 0, 2000, 2000};  // 95 cells each way: capped, told once
    SizeGrid(grid, false, huge, 0, kArial18, notices);
    ASSERT_EQ(notices.notices.size(), 1u);
    grid.At(1, 1).letter = 'Q';
    grid.At(80, 80).letter = 'Z';
    CentreLetters(grid);
    const Rect before = grid.At(80, 80).cellRect;

    SizeGrid(grid, true, {7, 9, 2007, 2009}, 0, kArial18, notices);
    CentreLetters(grid);
    EXPECT_EQ(notices.notices.size(), 1u);  // no second message
    EXPECT_EQ(grid.At(1, 1).letter, 'Q');
    EXPECT_EQ(grid.At(80, 80).letter, 'Z');
    EXPECT_EQ(grid.At(2, 2).letter, '.');
    Rect moved = before;
    moved.Offset(7, 9);
    EXPECT_EQ(grid.At(80, 80).cellRect, moved);
    EXPECT_EQ(grid.At(80, 80).textOrigin.x, moved.left + 10);
}

// The default box needs 10 x 14 cells, so a 2 x 2 grid cannot be kept: SizeGrid builds a new one
// despite the flag, and the K gives way to the empty mark.
TEST(SizeGrid, KeepLettersOnAGridOfAnotherSizeMakesANewGrid) {
    LetterGrid grid;
    ResetGrid(grid, 2, 2);
    grid.At(2, 2).letter = 'K';
    RecordingNotices notices;
    SizeGrid(grid, true, kDefaultBox, 0, kArial18, notices);
    ASSERT_EQ(grid.rows, 10);
    ASSERT_EQ(grid.columns, 14);
    ASSERT_EQ(grid.cells.size(), 11u * 15u);
    EXPECT_EQ(grid.At(2, 2).letter, '.');
}

TEST(SizeGrid, BoxesThatHoldNoCell) {
    struct Case {
        const char* name;
        Rect box;
        FontMeasure font;
        int columns;
        int rows;
        size_t notices;
    };
    // A width of 20 holds no 21-pixel cell, yet a height of 290 still gives 13 rows, so each way
    // is counted by itself. Reversed edges count as no cells. The widest box spans more than an
    // int32 can hold, so its size has to be worked out in a wider type.
    const Case cases[] = {
        {"narrower than a cell", {10, 10, 30, 300}, kArial18, 0, 13, 0},
        {"empty", {5, 5, 5, 5}, kArial18, 0, 0, 0},
        {"upside down", {300, 300, 10, 10}, kArial18, 0, 0, 0},
        {"widest int box", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kArial18, 80, 80, 1},
        // A font of no size: cells of 0 pixels, counted as 1 in the division.
        {"zero font", kDefaultBox, {0, 0}, 80, 80, 1},
        {"nonsense metrics", kDefaultBox, {-5, -7}, 80, 80, 1},
    };
    for (const Case& c : cases) {
        LetterGrid grid;
        RecordingNotices notices;
        SizeGrid(grid, false, c.box, 0, c.font, notices);
        CentreLetters(grid);
        EXPECT_EQ(grid.columns, c.columns) << c.name;
        EXPECT_EQ(grid.rows, c.rows) << c.name;
        EXPECT_TRUE(grid.IsSound()) << c.name;
        EXPECT_EQ(notices.notices.size(), c.notices) << c.name;
    }
}

// The counts alone, as the example puzzles' tool checks its lists against them.
TEST(FitGrid, WholeCellsEachWayHeldAtEighty) {
    struct Case {
        const char* name;
        Rect box;
        FontMeasure font;
        GridShape shape;
    };
    const Case cases[] = {
        {"the default box", kDefaultBox, kArial18, {21, 10, 14, false, false}},
        {"a wide letter sets the cell", kDefaultBox, {25, 18}, {30, 7, 10, false, false}},
        {"one pixel short of a cell", {0, 0, 20, 41}, kArial18, {21, 1, 0, false, false}},
        {"upside down", {300, 300, 10, 10}, kArial18, {21, 0, 0, false, false}},
        {"too many columns", {0, 0, 81 * 21, 21}, kArial18, {21, 1, 80, false, true}},
        {"too many rows", {0, 0, 21, 81 * 21}, kArial18, {21, 80, 1, true, false}},
        {"a font of no size", kDefaultBox, {0, 0}, {0, 80, 80, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitGrid(c.box, c.font), c.shape) << c.name;
}

TEST(SizeGrid, CellsOfNoSizeSitAtTheCentreOfTheBox) {
    LetterGrid grid;
    RecordingNotices notices;
    SizeGrid(grid, false, kDefaultBox, 0, {0, 0}, notices);
    // Cells of 0 pixels leave the whole box over: 14 + 302 / 2 = 165 and 14 + 213 / 2 = 120, the
    // odd pixel dropped. All 80 x 80 cells collapse onto that point.
    EXPECT_EQ(grid.At(1, 1).cellRect, (Rect{165, 120, 165, 120}));
    EXPECT_EQ(grid.At(80, 80).cellRect, (Rect{165, 120, 165, 120}));
}

// A chosen grid size: a box of exactly its cells, which sizing turns back into those counts, the
// list below it while there is room and beside it otherwise.
TEST(ArrangeGrid, ABoxOfExactlyTheCellsWithTheListBelowOrBeside) {
    const Rect room{14, 14, 626, 466};
    const Size list{136, 90};
    struct Case {
        FontMeasure font;
        int columns, rows;
        std::optional<GridArrangement> placed;
    };
    const Case cases[] = {
        {{17, 18}, 14, 10, GridArrangement{{14, 14, 308, 224}, {14, 238, 150, 328}}},  // cells of 21, as by default
        {{20, 25}, 15, 12, GridArrangement{{14, 14, 464, 374}, {478, 14, 614, 374}}},  // too tall: beside, as tall
        {{7, 7}, 20, 2, GridArrangement{{14, 14, 174, 30}, {14, 44, 150, 134}}},       // a list wider than the grid
        {{26, 26}, 15, 12, std::nullopt},                                              // cells of 31: room for neither
        {{9, 10}, 39, 37, std::nullopt},                                               // beside would run past the room
        {{1, 1}, 613, 1, std::nullopt},                                                // wider than the room
        {{8, 8}, 1, 51, std::nullopt},                                                 // taller than the room
        {{0, 0}, 10, 10, std::nullopt},
        {{9, 9}, 0, 10, std::nullopt},
        {{9, 9}, 10, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        const int32_t cell = CellSize(c.font);
        SCOPED_TRACE(std::to_string(cell) + ": " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
        const std::optional<GridArrangement> got = ArrangeGrid(room, cell, c.columns, c.rows, list, 14);
        ASSERT_EQ(got.has_value(), c.placed.has_value());
        if (!got) continue;
        EXPECT_EQ(got->puzzleBox, c.placed->puzzleBox);
        EXPECT_EQ(got->listBox, c.placed->listBox);
        // The font fits exactly the counts asked for into the box.
        const GridShape shape = FitGrid(got->puzzleBox, c.font);
        EXPECT_EQ(shape.columns, c.columns);
        EXPECT_EQ(shape.rows, c.rows);
    }
}

// Every cell of its own shape, so each end of a line shows which cell it was taken from.
TEST(GridLines, EachLineRunsFromTheCellsAtItsEnds) {
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<GridLine> lines;
    };
    const Case cases[] = {
        {"two rows of three",
         2,
         3,
         {{{11, 11}, {41, 11}},  // along the top
          {{11, 21}, {41, 23}},  // the bottom of each row
          {{12, 31}, {42, 33}},
          {{11, 11}, {11, 31}},  // down the left
          {{21, 11}, {22, 31}},  // the right of each column
          {{31, 12}, {32, 32}},
          {{41, 13}, {42, 33}}}},
        {"one cell", 1, 1, {{{11, 11}, {21, 11}}, {{11, 21}, {21, 21}}, {{11, 11}, {11, 21}}, {{21, 11}, {21, 21}}}},
        {"no rows", 0, 5, {}},
        {"no columns", 5, 0, {}},
    };
    for (const Case& c : cases) {
        LetterGrid grid;
        ResetGrid(grid, c.rows, c.columns);
        for (int r = 1; r <= c.rows; ++r)
            for (int col = 1; col <= c.columns; ++col)
                grid.At(r, col).cellRect = Rect{10 * col + r, 10 * r + col, 10 * col + 10 + r, 10 * r + 10 + col};
        EXPECT_EQ(GridLines(grid), c.lines) << c.name;
    }
}

TEST(GridLines, NoneForAGridWithoutTheCellsItCounts) {
    LetterGrid grid;
    grid.rows = 3;
    grid.columns = 4;
    EXPECT_TRUE(GridLines(grid).empty());
}

}  // namespace
}  // namespace qm
