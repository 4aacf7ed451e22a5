// What a drag selects: the cell under a point, points held inside the grid, runs read against the
// words not yet found.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/LetterGrid.h"
#include "engine/Selection.h"

namespace qm {
namespace {

// A grid of 10-pixel cells from (100, 50), its rows spelled by `rows`.
LetterGrid GridOf(const std::vector<std::string>& rows) {
    LetterGrid grid;
    ResetGrid(grid, int(rows.size()), rows.empty() ? 0 : int(rows[0].size()));
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            GridCell& cell = grid.At(r, c);
            cell.letter = rows[size_t(r - 1)][size_t(c - 1)];
            const int x = 100 + (c - 1) * 10, y = 50 + (r - 1) * 10;
            cell.cellRect = Rect{x, y, x + 10, y + 10};
        }
    }
    return grid;
}

// A placed, unfound entry; where it was placed plays no part in reading it.
void Add(WordTable& table, const char* word, bool placed = true, bool found = false) {
    WordEntry& e = table.Entry(++table.count);
    std::strncpy(e.text, word, kMaxWordLetters);
    e.placed = placed;
    e.found = found;
    if (placed) ++table.placedCount;
}

TEST(Selection, TheCellUnderAPoint) {
    const LetterGrid grid = GridOf({"ABC", "DEF"});
    struct Case {
        Point p;
        CellPosition cell;
    } cases[] = {
        {{100, 50}, {1, 1}},                       // the top left corner belongs to its cell
        {{109, 59}, {1, 1}}, {{110, 50}, {1, 2}},  // the right and bottom edges to the next
        {{129, 69}, {2, 3}}, {{130, 55}, {1, 1}},  // outside: the first cell
        {{99, 49}, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(CellAtPoint(grid, c.p), c.cell) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(CellAtPoint(LetterGrid{}, Point{100, 50}), CellPosition{});
}

TEST(Selection, PointsOutsideAreHeldJustInside) {
    const LetterGrid grid = GridOf({"ABC", "DEF"});  // cells over x 100..129, y 50..69
    struct Case {
        Point in, out;
    } cases[] = {
        {{115, 60}, {115, 60}}, {{20, 60}, {101, 60}},  {{130, 60}, {129, 60}},
        {{115, -5}, {115, 51}}, {{115, 70}, {115, 69}}, {{0, 900}, {101, 69}},
    };
    for (const Case& c : cases) {
        Point p = c.in;
        ClampToGrid(grid, p);
        EXPECT_EQ(p, c.out) << c.in.x << ", " << c.in.y;
    }
    Point untouched{5, 5};
    ClampToGrid(GridOf({}), untouched);
    EXPECT_EQ(untouched, (Point{5, 5})) << "a grid without cells holds nothing";
}

TEST(Selection, RunsAreReadBothWaysAgainstTheWordsNotFound) {
    // C A T .
    // . O . .
    // . W W .
    // D O G .
    const std::vector<std::string> rows = {"CATQ", "QOQQ", "QWWQ", "DOGQ"};
    struct Case {
        const char* what;
        CellPosition start, end;
        int found;  // the index found, 0 for none
    } cases[] = {
        {"across", {1, 1}, {1, 3}, 1},
        {"across backwards", {1, 3}, {1, 1}, 1},
        {"down a diagonal", {1, 1}, {3, 3}, 2},
        {"up the diagonal", {3, 3}, {1, 1}, 2},
        {"one cell short", {1, 1}, {1, 2}, 0},
        {"a single cell", {4, 1}, {4, 1}, 0},
        {"off the eight lines, inner letters on the octant's run", {1, 1}, {3, 2}, 2},
        {"off the eight lines, inner letters elsewhere", {3, 2}, {1, 3}, 0},
        {"outside the grid", {4, 1}, {4, 5}, 0},
        {"the unplaced word", {4, 1}, {4, 3}, 0},
    };
    for (const Case& c : cases) {
        const LetterGrid grid = GridOf(rows);
        WordTable table;
        Add(table, "CAT");
        Add(table, "COW");
        Add(table, "DOG", false);
        EXPECT_EQ(MatchSelection(grid, table, c.start, c.end), c.found) << c.what;
        for (int i = 1; i <= table.Count(); ++i)
            EXPECT_EQ(table.Entry(i).found, i == c.found) << c.what << ": word " << i;
    }
}

TEST(Selection, AFoundWordIsNotFoundTwiceAndTheFirstInTableOrderWins) {
    const LetterGrid grid = GridOf({"ABA"});
    WordTable table;
    Add(table, "ABA", true, true);
    Add(table, "ABA");
    Add(table, "ABA");
    EXPECT_EQ(MatchSelection(grid, table, {1, 3}, {1, 1}), 2);
    EXPECT_EQ(MatchSelection(grid, table, {1, 1}, {1, 3}), 3);
    EXPECT_EQ(MatchSelection(grid, table, {1, 1}, {1, 3}), 0);
}

// Off the eight lines the run steps in its octant: from (4, 2) towards (1, 1) is up-left, and
// its second step lies left of a two-column grid.
TEST(Selection, AReadingWhoseStepsLeaveTheGridFails) {
    const LetterGrid grid = GridOf({"DQ", "QQ", "BQ", "QA"});
    WordTable table;
    Add(table, "ABCD");
    Add(table, "AB");
    EXPECT_EQ(MatchSelection(grid, table, {4, 2}, {1, 1}), 0);
    EXPECT_EQ(MatchSelection(grid, table, {1, 1}, {4, 2}), 0);
    EXPECT_FALSE(table.Entry(1).found);
    EXPECT_EQ(MatchSelection(grid, table, {4, 2}, {3, 1}), 2) << "a run inside the grid still reads";
}

TEST(Selection, AllFoundCountsOnlyPlacedWords) {
    struct Case {
        std::vector<std::pair<bool, bool>> words;  // placed, found
        bool all;
    } cases[] = {
        {{}, true},
        {{{true, true}, {false, false}}, true},
        {{{true, true}, {true, false}}, false},
        {{{false, false}}, true},
    };
    for (const Case& c : cases) {
        WordTable table;
        for (auto [placed, found] : c.words) Add(table, "AB", placed, found);
        EXPECT_EQ(AllWordsFound(table), c.all) << c.words.size() << " words";
    }
}

}  // namespace
}  // namespace qm
