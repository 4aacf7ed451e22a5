// The arithmetic behind the grid and list drawing, with no device in it: the four points of a
// word outline, the column slots of the word list and whether they all show. Header-only and
// pure, so the numbers are tested without the platform.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "base/Arith.h"
#include "base/Types.h"
#include "engine/WordTable.h"

namespace qm {

// Where the straight sides of an outline end: A and B on the start cell's half-ellipse, C and D
// on the end cell's. The sides run B to C and D to A.
struct OutlineQuad {
    Point a, b, c, d;
    friend bool operator==(const OutlineQuad&, const OutlineQuad&) = default;
};

// The points for a run from the cell r1 to the cell r2 (any two cells, not only the eight
// directions). None when the two centres coincide: there is no run to go round.
inline std::optional<OutlineQuad> OutlinePoints(const Rect& r1, const Rect& r2) {
    // Integer halves, truncating, as the cells' centres are taken everywhere else.
    const int64_t c1x = (int64_t(r1.left) + r1.right) / 2, c1y = (int64_t(r1.top) + r1.bottom) / 2;
    const int64_t c2x = (int64_t(r2.left) + r2.right) / 2, c2y = (int64_t(r2.top) + r2.bottom) / 2;
    const double dx = double(c2x - c1x), dy = double(c2y - c1y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return std::nullopt;
    // Half the end cell, from its centre.
    const double rx = double(int64_t(r2.right) - c2x), ry = double(int64_t(r2.bottom) - c2y);
    // (ox, -oy) is perpendicular to the run and as long as the cell's half size.
    const double ox = dy * rx / length, oy = dx * ry / length;
    auto at = [](double x, double y) { return Point{SaturateToInt32(x), SaturateToInt32(y)}; };
    return OutlineQuad{at(double(c1x) + ox, double(c1y) - oy), at(double(c1x) - ox, double(c1y) + oy),
                       at(double(c2x) - ox, double(c2y) + oy), at(double(c2x) + ox, double(c2y) - oy)};
}

namespace detail {
// Slots for the placed words from the first-th on (counted among the placed words from 1),
// spread as `count` words are; with `onlyCount` the words past those keep their rectangles.
inline void AssignSlots(WordTable& table, const Rect& box, int columns, int textHeight, int64_t first, int64_t count,
                        bool onlyCount) {
    if (columns <= 0) return;
    const int64_t width = Low16(int64_t(box.right) - box.left);
    const int64_t columnWidth = width / columns;
    const int64_t perColumn = count / columns;
    const int64_t extra = count % columns;
    int64_t row = 0, column = 1, ordinal = 0;
    for (int i = 1; i <= table.Count(); ++i) {
        WordEntry& entry = table.Entry(i);
        if (!entry.placed) continue;
        ++ordinal;
        if (ordinal < first) continue;
        if (onlyCount && ordinal - first >= count) break;
        ++row;
        if (row > perColumn + (column <= extra ? 1 : 0)) {
            ++column;
            row = 1;
        }
        entry.listRect = Rect{Low32(box.left + (column - 1) * columnWidth + 4), Low32(box.top + (row - 1) * textHeight),
                              Low32(box.left + column * columnWidth - 4), Low32(box.top + row * textHeight)};
    }
}
}  // namespace detail

// Gives every placed word of the table its slot in a column display of `columns` columns over
// `box`, slots `textHeight` high: top down, column after column, the first (placedCount mod
// columns) columns one word longer. Unplaced words keep their rectangles. Nothing for 0 columns.
inline void AssignListColumns(WordTable& table, const Rect& box, int columns, int textHeight) {
    detail::AssignSlots(table, box, columns, textHeight, 1, table.placedCount, false);
}

// The same for `count` placed words from the first-th (counted among the placed words from 1)
// alone, as if they were the whole list; the other words keep their rectangles. A printed list
// that runs over pages lays out each page's words so.
inline void AssignListRange(WordTable& table, const Rect& box, int columns, int textHeight, int first, int count) {
    if (count > 0) detail::AssignSlots(table, box, columns, textHeight, first, count, true);
}

// Whether every placed word shows in the list box: its slot's left edge and its base line (the
// slot's top and `textHeight`) lie in `box`, whose right and bottom edges are outside. On a page
// (`onPage`), which does not cut the list at its box, a line may end on the bottom edge.
inline bool ListShowsAll(const WordTable& table, const Rect& box, int textHeight, bool onPage) {
    for (int i = 1; i <= table.Count(); ++i) {
        const WordEntry& e = table.Entry(i);
        if (!e.placed) continue;
        const int64_t baseLine = int64_t(e.listRect.top) + textHeight - (onPage ? 1 : 0);
        if (!box.Contains(e.listRect.left, Low32(baseLine))) return false;
    }
    return true;
}

}  // namespace qm
