// The arithmetic of the printed page: the page a printer reports, the automatic page's boxes and
// title, the layout page's margin strips, the list's pages, and the printed outlines: which way
// their arcs face and where they meet their sides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "pages/PageComposition.h"

namespace qm {
namespace {

constexpr Rect kLetterMargins{36, 36, 576, 756};    // half an inch on a Letter page
constexpr Rect kScreenPuzzleBox{14, 14, 316, 227};  // a new puzzle's

TEST(PageCompositionTest, APrinterThatReportsNoPageIsTakenForLetter) {
    const struct {
        int32_t horz, vert;
        Rect page;
    } cases[] = {
        {216, 279, {0, 0, 617, 797}}, {1, 1, {0, 0, 2, 2}},   {0, 279, kLetterPage},     {216, 0, kLetterPage},
        {-216, 279, kLetterPage},     {216, -1, kLetterPage}, {12000, 279, kLetterPage},  // 34,285 points read as a
                                                                                          // negative 16-bit width
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsablePageFromMillimetres(c.horz, c.vert), c.page) << c.horz << " x " << c.vert;
}

TEST(PageCompositionTest, CentreBetweenMovesSidewaysOnly) {
    const struct {
        Rect in;
        int32_t x1, x2;
        Rect out;
    } cases[] = {
        {kScreenPuzzleBox, 36, 576, {155, 14, 457, 227}},
        {{0, 0, 5, 1}, 0, 10, {2, 0, 7, 1}},
        {{0, 0, 10, 1}, 0, 5, {-2, 0, 8, 1}},  // wider than the span: -2.5 toward zero
        {{-50, 3, -40, 9}, 100, 100, {95, 3, 105, 9}},
        {{0, 0, 70000, 1}, 0, 0, {-2232, 0, 67768, 1}},  // the width read as 16 bits: 4,464
        {{0, 0, 10, 1}, 0, 70000, {2227, 0, 2237, 1}},   // so is the span
    };
    for (const auto& c : cases) {
        Rect r = c.in;
        CentreBetween(r, c.x1, c.x2);
        EXPECT_EQ(r, c.out) << c.in.left << ".." << c.in.right << " between " << c.x1 << " and " << c.x2;
    }
}

TEST(PageCompositionTest, TheAutomaticPageOnLetterPaper) {
    const struct {
        const char* what;
        Rect puzzleBox;
        int32_t listFontHeight;
        int placed;
        Rect margins;
        ScreenPageBoxes boxes;
    } cases[] = {
        {"three words",
         kScreenPuzzleBox,
         16,
         3,
         kLetterMargins,
         {141, 94, {155, 108, 457, 321}, {66, 331, 546, 544}, 3}},
        {"two hundred words",
         kScreenPuzzleBox,
         16,
         200,
         kLetterMargins,
         {141, 94, {155, 108, 457, 321}, {66, 331, 546, 544}, 3}},
        {"no word", kScreenPuzzleBox, 16, 0, kLetterMargins, {141, 94, {155, 108, 457, 321}, {66, 331, 546, 544}, 3}},
        {"one word: one column, as wide as the puzzle",
         kScreenPuzzleBox,
         16,
         1,
         kLetterMargins,
         {141, 94, {155, 108, 457, 321}, {155, 331, 457, 544}, 1}},
        {"two words: two columns of 160",
         kScreenPuzzleBox,
         16,
         2,
         kLetterMargins,
         {141, 94, {155, 108, 457, 321}, {146, 331, 466, 544}, 2}},
        {"a negative font height widens nothing",
         kScreenPuzzleBox,
         -16,
         3,
         kLetterMargins,
         {141, 94, {155, 108, 457, 321}, {155, 331, 457, 544}, 3}},
        {"inch margins",
         kScreenPuzzleBox,
         16,
         3,
         {72, 72, 540, 720},
         {141, 130, {155, 144, 457, 357}, {66, 367, 546, 580}, 3}},
        {"a box far up: the move keeps 16 bits",
         {0, -40000, 100, -39900},
         1,
         3,
         kLetterMargins,
         {256, -25428, {256, -65428, 356, -65328}, {256, -65318, 356, -65218}, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceScreenPageBoxes(c.puzzleBox, c.listFontHeight, c.placed, c.margins), c.boxes) << c.what;
}

TEST(PageCompositionTest, AListTooLongForThePageGoesOnOverTheNextPages) {
    const Rect box{36, 518, 576, 928};   // under a puzzle 400 points high on Letter paper
    const Rect next{36, 108, 576, 756};  // one band under the top margin, down to the bottom one
    const struct {
        const char* what;
        Rect listBox;
        int columns;
        int32_t lineHeight;
        int placed;
        std::vector<ListPage> pages;
    } cases[] = {
        {"fits", box, 3, 14, 51, {{1, 51, box}}},
        {"ends on the bottom margin", {36, 504, 576, 900}, 3, 14, 54, {{1, 54, {36, 504, 576, 900}}}},
        {"one line more", box, 3, 14, 52, {{1, 51, box}, {52, 1, next}}},
        {"200 words", box, 3, 14, 200, {{1, 51, box}, {52, 138, next}, {190, 11, next}}},
        {"no room under the puzzle", {36, 800, 576, 900}, 3, 14, 10, {{1, 0, {36, 800, 576, 900}}, {1, 10, next}}},
        {"not one line on a page", box, 3, 700, 10, {{1, 10, box}}},
        {"no columns", box, 0, 14, 200, {{1, 200, box}}},
        {"no words", box, 3, 14, 0, {{1, 0, box}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenPageListPages(c.listBox, c.columns, c.lineHeight, c.placed, kLetterMargins), c.pages) << c.what;
}

TEST(PageCompositionTest, TheTitleIsCentredWithItsBaseLineHalfAnInchUnderTheTopMargin) {
    const struct {
        Rect margins;
        int32_t width;  // printer units
        Point origin;
    } cases[] = {
        {kLetterMargins, 0, {306, 72}},
        {kLetterMargins, 700, {206, 72}},  // 100 points each side of the middle
        {kLetterMargins, 701, {205, 72}},  // 170.14 truncated
        {{0, 0, 612, 792}, 350, {256, 36}},
        {{100, 10, 50, 700}, 0, {75, 46}},  // margins crossed: -25 from the left one
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenTitleOrigin(c.margins, c.width), c.origin) << c.width << " units";
}

TEST(PageCompositionTest, TheStripsOutsideTheMarginsCoverThePageEdges) {
    const auto strips = MarginStrips(kLetterPage, kLetterMargins);
    EXPECT_EQ(strips[0], (Rect{0, 0, 612, 36}));
    EXPECT_EQ(strips[1], (Rect{576, 0, 612, 792}));
    EXPECT_EQ(strips[2], (Rect{0, 756, 612, 792}));
    EXPECT_EQ(strips[3], (Rect{0, 0, 36, 792}));
}

// The counter-clockwise sweep, as seen on the paper (page y runs down), from the ray through
// `from` to the ray through `to` round `centre`, and the angle in its middle.
struct Sweep {
    double size;
    double middle;
};
Sweep CounterClockwise(double cx, double cy, Point from, Point to) {
    const double a = std::atan2(-(from.y - cy), from.x - cx), b = std::atan2(-(to.y - cy), to.x - cx);
    double size = b - a;
    while (size <= 0) size += 2 * std::numbers::pi;
    return Sweep{size, a + size / 2};
}

// How far a point lies from the ellipse in `e`, in units: 0 on it.
double OffEllipse(const Rect& e, Point p) {
    const double a = (double(e.right) - e.left) / 2, b = (double(e.bottom) - e.top) / 2;
    const double x = (p.x - (double(e.left) + e.right) / 2) / a, y = (p.y - (double(e.top) + e.bottom) / 2) / b;
    return std::abs(std::sqrt(x * x + y * y) - 1) * std::min(a, b);
}

TEST(PageCompositionTest, EachArcIsTheHalfOfItsCellFacingAwayFromTheOtherEndAndMeetsTheSides) {
    // Cells 70 units square (20 points scaled), the first in the middle of a 7 x 7 block.
    auto cell = [](int row, int column) { return Rect{column * 70, row * 70, column * 70 + 70, row * 70 + 70}; };
    EXPECT_EQ(PrintedOutlineInset(cell(5, 5)), 5);
    EXPECT_EQ(PrintedOutlineInset(Rect{0, 0, 12, 12}), 2);
    EXPECT_EQ(PrintedOutlineInset(Rect{0, 0, 120, 60}), 5);  // the shorter side
    const struct {
        int rowStep, columnStep;
    } cases[] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowStep) + ", " + std::to_string(c.columnStep));
        const Rect first = cell(5, 5), last = cell(5 + 3 * c.rowStep, 5 + 3 * c.columnStep);
        const PaperOutline o = PrintedOutline(first, last, 7);
        EXPECT_FALSE(o.single);
        EXPECT_EQ(o.firstEllipse, (Rect{first.left + 7, first.top + 7, first.right - 7, first.bottom - 7}));
        EXPECT_EQ(o.lastEllipse, (Rect{last.left + 7, last.top + 7, last.right - 7, last.bottom - 7}));
        // The arcs end on their ellipses, where the sides begin.
        for (const Point p : {o.firstFrom, o.firstTo}) EXPECT_LT(OffEllipse(o.firstEllipse, p), 0.75);
        for (const Point p : {o.lastFrom, o.lastTo}) EXPECT_LT(OffEllipse(o.lastEllipse, p), 0.75);
        // Each arc is a half, away from the other end: the run's own direction or its opposite.
        const double fx = first.left + 35, fy = first.top + 35, lx = last.left + 35, ly = last.top + 35;
        const Sweep onFirst = CounterClockwise(fx, fy, o.firstFrom, o.firstTo);
        const Sweep onLast = CounterClockwise(lx, ly, o.lastFrom, o.lastTo);
        const double along = std::atan2(-double(c.rowStep), double(c.columnStep));
        EXPECT_NEAR(onFirst.size, std::numbers::pi, 0.05);
        EXPECT_NEAR(onLast.size, std::numbers::pi, 0.05);
        EXPECT_LT(std::cos(onFirst.middle - along), -0.99);
        EXPECT_GT(std::cos(onLast.middle - along), 0.99);
        // The sides run along the run, one on each side of it, as far out as the ellipse reaches.
        for (const auto& [from, to] : {std::pair{o.firstFrom, o.lastTo}, std::pair{o.firstTo, o.lastFrom}}) {
            const double sx = to.x - from.x, sy = to.y - from.y;
            const double runX = lx - fx, runY = ly - fy;
            EXPECT_NEAR(sx * runY - sy * runX, 0, 2 * std::hypot(runX, runY)) << "parallel to the run";
            const double across = std::abs((from.x - fx) * runY - (from.y - fy) * runX) / std::hypot(runX, runY);
            EXPECT_NEAR(across, 28, 0.75);
        }
    }
    // Along a row: the sides lie 7 units inside the cells' top and bottom edges, where grid lines go.
    const PaperOutline row = PrintedOutline(cell(5, 5), cell(5, 8), 7);
    EXPECT_EQ(row.firstFrom, (Point{385, 357}));
    EXPECT_EQ(row.firstTo, (Point{385, 413}));
    EXPECT_EQ(row.lastTo, (Point{595, 357}));
    EXPECT_EQ(row.lastFrom, (Point{595, 413}));

    // One cell: one arc round the whole ellipse.
    const PaperOutline only = PrintedOutline(cell(1, 1), cell(1, 1), 7);
    EXPECT_TRUE(only.single);
    EXPECT_EQ(only.firstFrom, only.firstTo);
    EXPECT_NEAR(CounterClockwise(105, 105, only.firstFrom, only.firstTo).size, 2 * std::numbers::pi, 1e-9);
    // An inset that leaves nothing keeps the cell.
    EXPECT_EQ(PrintedOutline(cell(1, 1), cell(1, 3), 40).firstEllipse, cell(1, 1));
}

}  // namespace
}  // namespace qm
