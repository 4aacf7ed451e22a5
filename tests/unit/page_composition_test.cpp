// The arithmetic of the printed page: the page a printer reports, the automatic page's boxes and
// title, the layout page's margin strips, and which way the printed outlines' arcs face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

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

TEST(PageCompositionTest, EachArcIsTheHalfOfItsCellFacingAwayFromTheOtherEnd) {
    // Cells 20 points square with an inset of 3, the first in the middle of a 3 x 3 block.
    auto cell = [](int row, int column) { return Rect{column * 20, row * 20, column * 20 + 20, row * 20 + 20}; };
    auto inner = [](const Rect& r) { return Rect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}; };
    const struct {
        int direction;
        int rowStep, columnStep;
    } cases[] = {{1, -1, 0}, {2, -1, 1}, {3, 0, 1}, {4, 1, 1}, {5, 1, 0}, {6, 1, -1}, {7, 0, -1}, {8, -1, -1}};
    for (const auto& c : cases) {
        const Rect first = cell(5, 5), last = cell(5 + 3 * c.rowStep, 5 + 3 * c.columnStep);
        const OutlineEnds f = PrintOutlineEnds(first, inner(first), c.direction);
        const OutlineEnds l = PrintOutlineEnds(last, inner(last), c.direction);
        EXPECT_EQ(f.swapped, l.swapped) << c.direction;
        // The first cell's arc runs a to b, the last cell's b to a; swapped, the other way.
        const Sweep onFirst = f.swapped ? CounterClockwise(110, 110, f.b, f.a) : CounterClockwise(110, 110, f.a, f.b);
        const double lx = last.left + 10, ly = last.top + 10;
        const Sweep onLast = l.swapped ? CounterClockwise(lx, ly, l.a, l.b) : CounterClockwise(lx, ly, l.b, l.a);
        // Away from the other end, as seen on the paper: the run's own direction or its opposite.
        const double along = std::atan2(-double(c.rowStep), double(c.columnStep));
        EXPECT_NEAR(onFirst.size, std::numbers::pi, 0.35) << c.direction;
        EXPECT_NEAR(onLast.size, std::numbers::pi, 0.35) << c.direction;
        EXPECT_LT(std::cos(onFirst.middle - along), -0.9) << "first cell, direction " << c.direction;
        EXPECT_GT(std::cos(onLast.middle - along), 0.9) << "last cell, direction " << c.direction;
    }
    // One cell: its two arcs make the whole ellipse.
    const Rect only = cell(1, 1);
    for (int direction : {9, 0, 12}) {
        const OutlineEnds e = PrintOutlineEnds(only, inner(only), direction);
        const Sweep first = e.swapped ? CounterClockwise(30, 30, e.b, e.a) : CounterClockwise(30, 30, e.a, e.b);
        const Sweep last = e.swapped ? CounterClockwise(30, 30, e.a, e.b) : CounterClockwise(30, 30, e.b, e.a);
        EXPECT_NEAR(first.size + last.size, 2 * std::numbers::pi, 1e-9) << direction;
        EXPECT_LT(std::cos(first.middle - last.middle), -0.9) << direction;
    }
}

}  // namespace
}  // namespace qm
