/*
 * Works out where things go on a printed page from the arguments alone, keeping no state between
 * calls. PlaceScreenPageBoxes centres the puzzle box with CentreBetween and hangs the list box
 * under it; ScreenPageListPages takes such a box and column count and splits the words over pages.
 * PrintedOutline separately turns two end cells into the arcs and sides of an outline. Sums are
 * made in 64 bits or double before being cut down, so extreme coordinates wrap or saturate.
 */
#include "pages/PageComposition.h"

#include <algorithm>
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
    // Sizes are cut to 16 bits on the way, so a huge one can come out negative as well: 11469 mm
    // gives 32768 points, which wraps to -32768 and selects Letter.
    const Rect page = PageRectFromMillimetres(horzSize, vertSize);
    return page.right > 0 && page.bottom > 0 ? page : kLetterPage;
}

void CentreBetween(Rect& rect, int32_t x1, int32_t x2) {
    const int64_t width = Low16(int64_t(rect.right) - rect.left);
    const int64_t span = Low16(int64_t(x2) - x1);
    // With the left edge at 0 first, the second move sets it directly. Between 36 and 576 a box
    // 200 wide lands at 36 + (540 - 200) / 2 = 206; a box wider than the span gets a negative half
    // and sticks out on both sides.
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
    boxes.puzzleBox = puzzleBox;
    // Moved by the stored 16-bit dx and dy rather than copied from r, so the box and the reported
    // move agree even when the distance was cut.
    Move(boxes.puzzleBox, boxes.dx, boxes.dy);

    const int columns = ScreenPageListColumns(placedCount);
    boxes.listStyle = uint16_t(columns);
    Rect list = boxes.puzzleBox;
    // With the left edge at 0, list.right is the width, which the minimum below relies on: a
    // 12-high font in 3 columns widens a 200-wide list to 360.
    Move(list, -int64_t(list.left), 0);
    const int64_t wanted = int64_t(listFontHeight) * columns * 10;
    if (list.right < wanted) list.right = Low32(wanted);
    CentreBetween(list, margins.left, margins.right);
    Move(list, 0, int64_t(Low16(int64_t(list.bottom) - list.top)) + 10);
    boxes.listBox = list;
    return boxes;
}

std::vector<ListPage> ScreenPageListPages(const Rect& listBox, int columns, int32_t lineHeight, int placedCount,
                                          const Rect& margins) {
    const std::vector<ListPage> whole{ListPage{1, placedCount, listBox}};
    if (columns < 1 || lineHeight < 1 || placedCount < 1) return whole;
    const int64_t lines = (int64_t(placedCount) + columns - 1) / columns;
    const int64_t bottom = margins.bottom;
    if (int64_t(listBox.top) + lines * lineHeight <= bottom) return whole;
    const int64_t nextTop = int64_t(margins.top) + kBandHeight;
    const int64_t nextLines = (bottom - nextTop) / lineHeight;
    // Otherwise perPage would be zero or negative and the loop below could not advance.
    if (nextLines < 1) return whole;
    // A list box starting below the bottom margin gives 0 lines: the first page keeps its entry,
    // with no words.
    const int64_t firstLines = std::max<int64_t>(0, (bottom - listBox.top) / lineHeight);

    std::vector<ListPage> pages;
    const int64_t onFirst = std::min<int64_t>(placedCount, firstLines * columns);
    pages.push_back(ListPage{1, int(onFirst), listBox});
    const Rect nextBox{listBox.left, Low32(nextTop), listBox.right, margins.bottom};
    // For 100 words in 3 columns of 14-high lines, margins 36 to 756 and a list top of 418, the
    // first page takes 24 lines (72 words); the next has room for 46 lines and gets words 73 to
    // 100.
    const int64_t perPage = nextLines * columns;
    for (int64_t first = onFirst + 1; first <= placedCount; first += perPage)
        pages.push_back(ListPage{int(first), int(std::min<int64_t>(perPage, placedCount - first + 1)), nextBox});
    return pages;
}

Point ScreenTitleOrigin(const Rect& margins, int32_t textWidth) {
    const int64_t half = (int64_t(margins.right) - margins.left) / 2;
    const double x = std::trunc(double(half) - double(textWidth) / kPrinterUnitsPerPoint * 0.5);
    return At(int64_t(Low16(int64_t(x))) + margins.left, int64_t(kBandHeight / 2) + margins.top);
}

std::array<Rect, 4> MarginStrips(const Rect& page, const Rect& margins) {
    return {Rect{0, 0, page.right, margins.top}, Rect{margins.right, 0, page.right, page.bottom},
            Rect{0, margins.bottom, page.right, page.bottom}, Rect{0, 0, margins.left, page.bottom}};
}

int32_t PrintedOutlineInset(const Rect& cell) {
    const int64_t side = std::min(int64_t(cell.right) - cell.left, int64_t(cell.bottom) - cell.top);
    return int32_t(std::clamp<int64_t>(side / 12, 2, 1 << 20));
}

PaperOutline PrintedOutline(const Rect& firstCell, const Rect& lastCell, int32_t inset) {
    auto shrunk = [inset](const Rect& cell) {
        const Rect r{Low32(int64_t(cell.left) + inset), Low32(int64_t(cell.top) + inset),
                     Low32(int64_t(cell.right) - inset), Low32(int64_t(cell.bottom) - inset)};
        return r.right > r.left && r.bottom > r.top ? r : cell;
    };
    PaperOutline o;
    o.firstEllipse = shrunk(firstCell);
    o.lastEllipse = shrunk(lastCell);
    auto centreX = [](const Rect& r) { return (double(r.left) + r.right) / 2; };
    auto centreY = [](const Rect& r) { return (double(r.top) + r.bottom) / 2; };
    const double x1 = centreX(o.firstEllipse), y1 = centreY(o.firstEllipse);
    const double x2 = centreX(o.lastEllipse), y2 = centreY(o.lastEllipse);
    const double dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
    // Across the run, to the left of it as seen (up for a run to the right).
    double px = 0, py = -1;
    // Decided by coinciding centres, which also keeps the division below from dividing by zero;
    // the direction then stays straight up.
    o.single = !(length > 0);
    if (!o.single) {
        px = dy / length;
        py = -dx / length;
    }
    // Where an ellipse's tangent runs along the run: for radii a and b, the point whose normal
    // is (px, py).
    auto touch = [px, py](const Rect& e, double cx, double cy, double sign) {
        const double a = (double(e.right) - e.left) / 2, b = (double(e.bottom) - e.top) / 2;
        const double n = std::sqrt(a * a * px * px + b * b * py * py);
        // A flat ellipse can make n zero; the touching point is then its centre.
        const double ox = n > 0 ? a * a * px / n : 0, oy = n > 0 ? b * b * py / n : 0;
        return Point{SaturateToInt32(std::round(cx + sign * ox)), SaturateToInt32(std::round(cy + sign * oy))};
    };
    // The signs swap between the ends so that both arcs bulge outward. For a run to the right, the
    // first arc goes from top to bottom and the last from bottom to top.
    o.firstFrom = touch(o.firstEllipse, x1, y1, 1);
    o.firstTo = touch(o.firstEllipse, x1, y1, -1);
    o.lastFrom = touch(o.lastEllipse, x2, y2, -1);
    o.lastTo = touch(o.lastEllipse, x2, y2, 1);
    if (o.single) o.firstTo = o.firstFrom;  // the same radial at both ends: the whole ellipse
    return o;
}

}  // namespace qm
