// The arithmetic of composing a printed page, with no device in it: the page a printer reports
// (or a Letter page when it reports none), the automatic page that moves the screen's layout
// under a title, the layout page's blanked margins, and the end points of the printed word
// outlines. All in page points.
#pragma once

#include <array>
#include <cstdint>

#include "base/Types.h"

namespace qm {

// The automatic page puts the puzzle one band below the top margin and the title's base line
// half a band below it.
constexpr int32_t kBandHeight = 72;
// What a page is taken to be without a usable printer: US Letter.
constexpr Rect kLetterPage{0, 0, 612, 792};

// The page {0, 0, W, H} of a printer whose printable area is horzSize x vertSize millimetres
// (PageRectFromMillimetres), or the Letter page when W or H comes out zero or negative: a
// printer that reports no page is no printer.
Rect UsablePageFromMillimetres(int32_t horzSize, int32_t vertSize);

// Moves `rect` sideways so that it is centred between x1 and x2: its width and the span x2 - x1
// are taken as signed 16-bit values and the half difference truncates toward zero. Height and
// vertical position stay.
void CentreBetween(Rect& rect, int32_t x1, int32_t x2);

// Columns of the automatic page's word list: one for one placed word, two for two, else three.
int ScreenPageListColumns(int placedCount);

// Where the automatic page puts the screen's puzzle box and list box, inside `margins`.
struct ScreenPageBoxes {
    int16_t dx = 0;  // the puzzle box's move
    int16_t dy = 0;
    Rect puzzleBox;  // centred between the margins, one band below the top margin
    Rect listBox;    // as high as the puzzle, 10 points under it, centred, wide enough
    uint16_t listStyle = 3;
    friend bool operator==(const ScreenPageBoxes&, const ScreenPageBoxes&) = default;
};
// The list box is the puzzle box at least listFontHeight x columns x 10 wide (the font's stored
// height field as it stands, so a negative height asks for nothing).
ScreenPageBoxes PlaceScreenPageBoxes(const Rect& puzzleBox, int32_t listFontHeight, int placedCount,
                                     const Rect& margins);

// The automatic page's title: the text (`textWidth` printer units wide) centred between the
// margins, its base line half a band below the top margin.
Point ScreenTitleOrigin(const Rect& margins, int32_t textWidth);

// The four strips of `page` outside `margins` that the layout page blanks: top, right, bottom,
// left.
std::array<Rect, 4> MarginStrips(const Rect& page, const Rect& margins);

// One end of a printed word outline: the arc on an end cell's ellipse runs counter-clockwise from
// the ray through `a` to the ray through `b` on the first cell, and from `b` to `a` on the last
// cell; `swapped` turns both round. With the two lines from a to a and from b to b, the arcs
// face away from each other and close round the word.
struct OutlineEnds {
    Point a;
    Point b;
    bool swapped = false;
    friend bool operator==(const OutlineEnds&, const OutlineEnds&) = default;
};
// The ends on a cell (its cell and inner rectangles) for the direction code 1..9 (1 up,
// clockwise, 9 a single cell); any other code is taken as 9.
OutlineEnds PrintOutlineEnds(const Rect& cell, const Rect& inner, int direction);

}  // namespace qm
