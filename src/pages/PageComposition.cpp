/*
 * Works out, in page points, where things go on a composed page and returns plain rectangles and
 * points; nothing is kept between calls. PlaceScreenPageBoxes runs CentreBetween twice, first for
 * the puzzle box and then for the list box derived from it, so the list follows wherever the
 * puzzle lands. Sums are widened to 64 bits before they are cut back to 32 or 16.
 */
#include "pages/PageComposition.h"

#include <cmath>

#include "base/Arith.h"
#include "pages/PageUnits.h"

namespace qm {

namespace {

// Rectangles come from puzzle files and may hold any 32-bit values: moves wrap instead of
// overflowing.
void Move(Rect& r, int64_t dx, int64_t dy) {
    r.left = Low32(r.left + dx);
    r.right = Low32(r.right + dx);
    r.top = Low32(r.top + dy);
    r.bottom = Low32(r.bottom + dy);
}

Point At(int64_t x, int64_t y) { return Point{Low32(x), Low32(y)}; }

}  // namespace

Rect UsablePageFromMillimetres(int32_t horzSize, int32_t vertSize) {
    const Rect page = PageRectFromMillimetres(horzSize, vertSize);
    // The 16-bit cut can also turn a huge size negative: 11,469 mm scales to 32,768, reads as
    // -32,768 and gives the Letter page.
    return page.right > 0 && page.bottom > 0 ? page : kLetterPage;
}

void CentreBetween(Rect& rect, int32_t x1, int32_t x2) {
    const int64_t width = Low16(int64_t(rect.right) - rect.left);
    const int64_t span = Low16(int64_t(x2) - x1);
    // Going by way of left = 0 moves both edges alike, so the width survives. A width of 300
    // between 36 and 576 lands at 36 + (540 - 300) / 2 = 156; a width of 600 lands at 6 and
    // overhangs both sides.
    Move(rect, -int64_t(rect.left), 0);
    Move(rect, int64_t(x1) + (span - width) / 2, 0);
}

int ScreenPageListColumns(int placedCount) { return placedCount == 1 || placedCount == 2 ? placedCount : 3; }

ScreenPageBoxes PlaceScreenPageBoxes(const Rect& puzzleBox, int32_t listFontHeight, int placedCount,
                                     const Rect& margins) {
    ScreenPageBoxes boxes;
    Rect r = puzzleBox;
    CentreBetween(r, margins.left, margins.right);
    boxes.dx = Low16(int64_t(r.left) - puzzleBox.left);
    boxes.dy = Low16(kBandHeight - int64_t(puzzleBox.top) + margins.top);
    // Moved by the stored 16-bit dx and dy rather than copied from r, so the box and the reported
    // move agree even after a cut.
    boxes.puzzleBox = puzzleBox;
    Move(boxes.puzzleBox, boxes.dx, boxes.dy);

    const int columns = ScreenPageListColumns(placedCount);
    boxes.listStyle = uint16_t(columns);
    Rect list = boxes.puzzleBox;
    // With left at 0, right is the width and can be compared with the wanted one directly.
    Move(list, -int64_t(list.left), 0);
    const int64_t wanted = int64_t(listFontHeight) * columns * 10;
    if (list.right < wanted) list.right = Low32(wanted);
    CentreBetween(list, margins.left, margins.right);
    Move(list, 0, int64_t(Low16(int64_t(list.bottom) - list.top)) + 10);
    boxes.listBox = list;
    return boxes;
}

Point ScreenTitleOrigin(const Rect& margins, int32_t textWidth) {
    const int64_t half = (int64_t(margins.right) - margins.left) / 2;
    // A text of 350 units is 100 points, so between margins 36 and 576 it starts at 270 - 50 + 36
    // = 256.
    const double x = std::trunc(double(half) - double(textWidth) / kPrinterUnitsPerPoint * 0.5);
    return At(int64_t(Low16(int64_t(x))) + margins.left, int64_t(kBandHeight / 2) + margins.top);
}

std::array<Rect, 4> MarginStrips(const Rect& page, const Rect& margins) {
    return {Rect{0, 0, page.right, margins.top}, Rect{margins.right, 0, page.right, page.bottom},
            Rect{0, margins.bottom, page.right, page.bottom}, Rect{0, 0, margins.left, page.bottom}};
}

OutlineEnds PrintOutlineEnds(const Rect& c, const Rect& i, int direction) {
    const int64_t xm = c.left + (int64_t(c.right) - c.left) / 2;
    const int64_t ym = c.top + (int64_t(c.bottom) - c.top) / 2;
    // Across the run (up or down): the ends lie on the cell's middle row, left and right.
    const OutlineEnds across{At(c.left, ym), At(int64_t(c.right) - 1, ym + 3), false};
    // Along a row (left, right or one cell): the ends lie on its middle column, top and bottom.
    const OutlineEnds along{At(xm, c.top), At(xm + 3, int64_t(c.bottom) - 1), false};
    auto swapped = [](OutlineEnds ends) {
        ends.swapped = true;
        return ends;
    };
    switch (direction) {
        case 1: return across;
        // Diagonals use the inner rectangle's corners. Codes 6 and 8 are not plain swapped copies
        // of 2 and 4, since their one-point offsets differ.
        case 2: return OutlineEnds{At(i.left, int64_t(i.top) - 1), At(i.right, i.bottom), false};
        case 3: return along;
        case 4: return OutlineEnds{At(int64_t(i.right) + 1, i.top), At(int64_t(i.left) - 1, i.bottom), false};
        case 5: return swapped(across);
        case 6: return OutlineEnds{At(int64_t(i.left) - 1, int64_t(i.top) - 1), At(i.right, i.bottom), true};
        case 7: return swapped(along);
        case 8: return OutlineEnds{At(i.right, i.top), At(i.left, i.bottom), true};
        default: return swapped(along);
    }
}

}  // namespace qm
