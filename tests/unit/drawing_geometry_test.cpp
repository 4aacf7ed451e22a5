// The arithmetic of the drawing: outline points of a run of cells and the column slots of the
// word list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Notices.h"
#include "puzzle/DrawingGeometry.h"

namespace qm {
namespace {

// Cells of 21 pixels with the first at (18, 15), as a font 17 wide and 18 high gives in the
// default puzzle box.
Rect Cell(int row, int column) {
    int left = 18 + (column - 1) * 21, top = 15 + (row - 1) * 21;
    return Rect{left, top, left + 21, top + 21};
}

struct OutlineCase {
    const char* name;
    Rect start, end;
    OutlineQuad expected;
};

TEST(OutlinePointsTest, SidesRunHalfACellFromTheCentres) {
    const OutlineCase cases[] = {
        // Centres (28, 25) and (91, 25): lines along y = 36 and y = 14.
        {"horizontal", {18, 15, 39, 36}, {81, 15, 102, 36}, {{28, 14}, {28, 36}, {91, 36}, {91, 14}}},
        // Off the corners, each coordinate truncated toward zero.
        {"diagonal", Cell(1, 1), Cell(3, 3), {{35, 17}, {20, 32}, {62, 74}, {77, 59}}},
        // Right to left: the same capsule, its points taken from the other end.
        {"backwards", {81, 15, 102, 36}, {18, 15, 39, 36}, {{91, 36}, {91, 14}, {28, 14}, {28, 36}}},
        // Downward: the sides are vertical, x = 28 + 11 and 28 - 11.
        {"vertical", Cell(1, 1), Cell(4, 1), {{39, 25}, {17, 25}, {17, 88}, {39, 88}}},
        // Up and to the right: the offsets change sign.
        {"up-right", Cell(3, 1), Cell(1, 3), {{20, 59}, {35, 74}, {77, 32}, {62, 17}}},
    };
    for (const OutlineCase& c : cases) {
        std::optional<OutlineQuad> quad = OutlinePoints(c.start, c.end);
        ASSERT_TRUE(quad.has_value()) << c.name;
        EXPECT_EQ(*quad, c.expected) << c.name;
    }
}

TEST(OutlinePointsTest, OneCellHasNoRun) {
    EXPECT_FALSE(OutlinePoints(Cell(2, 2), Cell(2, 2)).has_value());
    // Distinct rectangles with the same centre (a degenerate grid) are no run either.
    EXPECT_FALSE(OutlinePoints(Rect{0, 0, 4, 4}, Rect{1, 1, 3, 3}).has_value());
}

TEST(OutlinePointsTest, ExtremeRectanglesStayDefined) {
    // Rectangles from a damaged file: the sums are wide, nothing overflows, and a negative
    // coordinate is truncated toward zero (-2147483647 + 0.7 gives -2147483646).
    std::optional<OutlineQuad> quad = OutlinePoints(Rect{INT32_MIN, INT32_MIN, INT32_MIN + 2, INT32_MIN + 2},
                                                    Rect{INT32_MAX - 2, INT32_MAX - 2, INT32_MAX, INT32_MAX});
    ASSERT_TRUE(quad.has_value());
    EXPECT_EQ(quad->a.x, INT32_MIN + 2);
}

// A table of `count` placed words, and `unplaced` more after every second one.
WordTable Table(int count, bool withUnplaced = false) {
    WordTable table;
    RecordingNotices notices;
    for (int i = 0; i < count; ++i) {
        std::string word = "WORD" + std::string(1, char('A' + i));
        AddWord(table, word, notices);
        table.Entry(table.count).placed = true;
        ++table.placedCount;
        if (withUnplaced && i % 2 == 1) AddWord(table, word + "X", notices);
    }
    return table;
}

// How many placed words each column got, told by the slots' left edges.
std::vector<int> PerColumn(const WordTable& table, const Rect& box, int columns) {
    std::vector<int> counts(size_t(columns), 0);
    int columnWidth = box.Width() / columns;
    for (int i = 1; i <= table.Count(); ++i) {
        const WordEntry& e = table.Entry(i);
        if (!e.placed) continue;
        int column = (e.listRect.left - 4 - box.left) / columnWidth;
        if (column >= 0 && column < columns) ++counts[size_t(column)];
    }
    return counts;
}

struct ColumnCase {
    int words, columns;
    std::vector<int> expected;
};

TEST(ListColumnsTest, ColumnsFillTopDownAndTheFirstOnesTakeTheRest) {
    const Rect box{14, 230, 314, 400};
    const ColumnCase cases[] = {
        {10, 3, {4, 3, 3}}, {2, 4, {1, 1, 0, 0}}, {9, 3, {3, 3, 3}}, {5, 1, {5}}, {0, 2, {0, 0}},
    };
    for (const ColumnCase& c : cases) {
        WordTable table = Table(c.words, true);
        AssignListColumns(table, box, c.columns, 16);
        EXPECT_EQ(PerColumn(table, box, c.columns), c.expected) << c.words << " words, " << c.columns << " columns";
    }
}

TEST(ListColumnsTest, SlotsAreNarrowedByFourAndStackedByTheTextHeight) {
    const Rect box{100, 50, 300, 150};  // 200 wide: columns of 100
    WordTable table = Table(3, true);   // WORDA, WORDB, WORDBX (unplaced), WORDC
    table.Entry(3).listRect = Rect{1, 2, 3, 4};
    AssignListColumns(table, box, 2, 17);
    EXPECT_EQ(table.Entry(1).listRect, (Rect{104, 50, 196, 67}));
    EXPECT_EQ(table.Entry(2).listRect, (Rect{104, 67, 196, 84}));
    EXPECT_EQ(table.Entry(3).listRect, (Rect{1, 2, 3, 4})) << "an unplaced word gets no slot";
    EXPECT_EQ(table.Entry(4).listRect, (Rect{204, 50, 296, 67}));
}

TEST(ListColumnsTest, WidthIsTakenAsSixteenBits) {
    // 65,736 wide is 200 as a 16-bit value.
    WordTable table = Table(1);
    AssignListColumns(table, Rect{0, 0, 65736, 10}, 2, 10);
    EXPECT_EQ(table.Entry(1).listRect, (Rect{4, 0, 96, 10}));
    // No columns: nothing is laid out.
    WordTable untouched = Table(1);
    AssignListColumns(untouched, Rect{0, 0, 200, 10}, 0, 10);
    EXPECT_EQ(untouched.Entry(1).listRect, Rect{});
}

// A slot's left edge and base line decide: the box's right and bottom edges are outside it, but a
// page lets a line end on the bottom edge. Unplaced words are never looked at.
TEST(ListColumnsTest, EveryPlacedWordShowsWhenItsBaseLineLiesInTheBox) {
    const Rect box{100, 50, 300, 150};
    struct Case {
        const char* name;
        Rect slot;  // the second placed word's; the first stands at the box's top left
        bool onPage, shows;
    };
    const Case cases[] = {
        {"well inside", {104, 60, 196, 76}, false, true},
        {"base line on the last row", {104, 133, 196, 149}, false, true},
        {"base line on the bottom edge", {104, 134, 196, 150}, false, false},
        {"base line on the bottom edge of a page", {104, 134, 196, 150}, true, true},
        {"base line below the bottom edge of a page", {104, 135, 196, 151}, true, false},
        {"left of the box", {99, 60, 196, 76}, false, false},
        {"on the right edge", {300, 60, 396, 76}, false, false},
        {"above the box, base line in it", {104, 40, 196, 56}, false, true},
    };
    for (const Case& c : cases) {
        WordTable table = Table(2, true);  // WORDA, WORDB, WORDBX (unplaced)
        table.Entry(1).listRect = Rect{104, 50, 196, 66};
        table.Entry(2).listRect = c.slot;
        table.Entry(3).listRect = Rect{0, 0, 1, 1};  // far outside, but not listed
        EXPECT_EQ(ListShowsAll(table, box, 16, c.onPage), c.shows) << c.name;
    }
    EXPECT_TRUE(ListShowsAll(Table(0), box, 16, false)) << "no words";
}

}  // namespace
}  // namespace qm
