// The arithmetic of composing a printed page, with no device in it: the page a printer reports
// (or a Letter page when it reports none), the automatic page that moves the screen's layout
// under a title, the layout page's blanked margins, and the end points of the printed word
// outlines. All in page points.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Types.h"

namespace qm {

// The automatic page puts the puzzle one band below the top margin and the title's base line
// half a band below it.
constexpr int32_t kBandHeight = 72;
// What a page is taken to be for a printer that reports no page: US Letter.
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

// One page of the automatic page's word list: the placed words first to first + count - 1
// (counted among the placed words from 1), in columns over `box`.
struct ListPage {
    int first = 1;
    int count = 0;
    Rect box;
    friend bool operator==(const ListPage&, const ListPage&) = default;
};
// How the automatic page's list of `placedCount` words in `columns` columns of lines
// `lineHeight` high runs over pages. A list that ends above the bottom margin stays whole in
// `listBox` on the one page. A longer one fills the lines from the list box's top to the
// bottom margin, column after column, and goes on over as many more pages as it needs, each
// filling its lines from one band below the top margin to the bottom margin. When not one line
// fits on such a page, the whole list stays on the one page, as it is.
std::vector<ListPage> ScreenPageListPages(const Rect& listBox, int columns, int32_t lineHeight, int placedCount,
                                          const Rect& margins);

// The automatic page's title: the text (`textWidth` printer units wide) centred between the
// margins, its base line half a band below the top margin.
Point ScreenTitleOrigin(const Rect& margins, int32_t textWidth);

// The four strips of `page` outside `margins` that the layout page blanks: top, right, bottom,
// left.
std::array<Rect, 4> MarginStrips(const Rect& page, const Rect& margins);

// A printed word outline, in printer units scaled from page points with y still downward: on
// each end cell an ellipse inset from the cell's edges, so the outline stands apart from grid
// lines drawn along them; on the first cell the arc runs counter-clockwise as seen from
// `firstFrom` to `firstTo`, on the last from `lastFrom` to `lastTo`, each the half facing away
// from the other end; the straight sides run from firstFrom to lastTo and from firstTo to
// lastFrom, touching both ellipses where the arcs end, so arcs and sides meet. For one cell
// (`single`) the first arc alone is the whole ellipse and there are no sides.
struct PaperOutline {
    Rect firstEllipse, lastEllipse;
    Point firstFrom, firstTo, lastFrom, lastTo;
    bool single = false;
    friend bool operator==(const PaperOutline&, const PaperOutline&) = default;
};
// The outline round the run of cells from `firstCell` to `lastCell` (scaled, y downward), its
// ellipses `inset` units inside the cells (the cells themselves when that leaves nothing).
PaperOutline PrintedOutline(const Rect& firstCell, const Rect& lastCell, int32_t inset);
// How far inside its cell an outline runs on paper: a twelfth of the cell, at least 2 units, so
// it stays clear of the grid lines and of the widest letters.
int32_t PrintedOutlineInset(const Rect& cell);

}  // namespace qm
