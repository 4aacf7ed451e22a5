/*
 * Paints the puzzle in layers, each over the last: background, picture, letters with the box
 * frame, found outlines, word list. PaintPuzzle sets that order and the layer functions can also
 * be called alone, as the hint and solving code does. What they share is the device context: pens,
 * brushes, text settings, raster operation and clip are changed for one drawing and put back, so
 * the next layer finds the context as it was. Word outlines depend on the raster operation passed
 * in, which makes them either lasting or removable.
 */
#include "puzzle/GridDrawing.h"

#include <algorithm>

#include "base/Arith.h"
#include "platform/Owners.h"
#include "puzzle/Fonts.h"
#include "puzzle/PuzzleState.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Shell.h"

namespace qm {

using namespace platform;

namespace {

// Rows and columns count from 1, so 0 and rows + 1 are both outside.
bool InGrid(const LetterGrid& grid, int row, int column) {
    return row >= 1 && row <= grid.rows && column >= 1 && column <= grid.columns;
}

// The subtraction runs in 64 bits so that an extreme coordinate cannot overflow. A box ending at
// (200, 120) has its handle from (185, 105) to (200, 120).
Rect HandleOf(const Rect& r) {
    return Rect{Low32(int64_t(r.right) - kHandleSize), Low32(int64_t(r.bottom) - kHandleSize), r.right, r.bottom};
}

// Rectangles that do not meet would give crossed edges: 0..100 and 150..200 yield left 150, right
// 100. Such a result becomes a plain empty rectangle.
Rect Intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

}  // namespace

void PaintPuzzle(const OpenedPuzzle& file, const PlayState& play, WordListView& list, Notices& notices,
                 const Rect& playArea, Dc dc, bool layoutFrames) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record) return;
    {
        // Locals are destroyed in reverse order, so the selection ends before the brush it uses is
        // deleted.
        OwnedBrush background(CreateSolidBrush(record->backgroundColour));
        ScopedSelect<Brush> selected(dc, background.get());
        Rectangle(dc, playArea.left, playArea.top, playArea.right, playArea.bottom);
    }

    DrawScreenPicture(file, playArea, dc, layoutFrames);
    if (file.grid) DrawLetterGrid(dc, *record, *file.grid, play.lowerCase, layoutFrames);
    DrawFoundOutlines(file, dc);
    DrawListColumns(list, file, notices, dc, play.lowerCase, layoutFrames);
}

void DrawScreenPicture(const OpenedPuzzle& file, const Rect& playArea, Dc dc, bool layoutFrames) {
    platform::Bitmap picture = file.ScreenBitmap();
    const PuzzleRecord* record = file.puzzleRecord();
    if (!picture || !record) return;
    // Never scaled: the picture's top-left corner sits at the box's, and what lies outside the
    // box or the play area is cut off.
    const Rect shown = Intersection(ToClient(record->pictureBox), playArea);
    Rect clip;
    GetClipBox(dc, clip);
    // Staying inside the clip already set keeps a partial repaint, such as a single hint cell,
    // from spilling over its neighbours.
    const Rect drawn = Intersection(clip, shown);
    if (!drawn.IsEmpty()) {
        SelectClipRect(dc, drawn);
        // Placed from `shown`, not `drawn`: with the picture at x = 40 and a clip starting at 90,
        // it still begins at 40 and loses its first 50 pixels, instead of shifting right.
        DrawBitmapAt(dc, picture, shown.left, shown.top);
        SelectClipRect(dc, clip);
    }
    if (layoutFrames) FrameWithHandle(dc, shown, true, record->backgroundColour);
}

void DrawLetterGrid(Dc dc, const PuzzleRecord& record, const LetterGrid& grid, bool lowerCase, bool layoutFrames) {
    if (grid.IsSound()) {
        FontScope font(dc, record.puzzleFont, record.puzzleColour);
        for (int r = 1; r <= grid.rows; ++r) {
            for (int c = 1; c <= grid.columns; ++c) {
                const GridCell& cell = grid.At(r, c);
                Point origin = ToClient(cell.textOrigin);
                DrawLetter(dc, DisplayLetter(cell.letter, lowerCase), origin.x, origin.y);
            }
        }
    }
    // Outside the test above, so the box is framed even when the grid is not sound and no letters
    // are drawn.
    FrameWithHandle(dc, ToClient(record.puzzleBox), layoutFrames, record.backgroundColour);
}

void DrawFoundOutlines(const OpenedPuzzle& file, Dc dc) {
    if (!file.wordTable) return;
    const WordTable& table = *file.wordTable;
    for (int i = 1; i <= table.Count(); ++i) {
        const WordEntry& e = table.Entry(i);
        // R2_COPYPEN gives the same result however often it is repeated, so repainting over an
        // existing outline does not erase it as R2_NOT would.
        if (e.placed && e.found)
            DrawWordOutline(file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, R2_COPYPEN);
    }
}

void DrawWordOutline(const OpenedPuzzle& file, Dc dc, int startRow, int startColumn, int endRow, int endColumn,
                     int rop) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record || !file.grid) return;
    const LetterGrid& grid = *file.grid;
    if (!grid.IsSound() || !InGrid(grid, startRow, startColumn) || !InGrid(grid, endRow, endColumn)) return;
    // A drag starts with both ends on one cell. Drawing nothing here, both first time and when
    // erasing, keeps the R2_NOT pairs balanced.
    if (startRow == endRow && startColumn == endColumn) return;

    Rect r1 = grid.At(startRow, startColumn).cellRect;
    Rect r2 = grid.At(endRow, endColumn).cellRect;
    std::optional<OutlineQuad> quad = OutlinePoints(r1, r2);
    if (!quad) return;

    // Every early return lies above this line, so the old raster operation is always put back at
    // the end.
    int oldRop = SetRop2(dc, rop);
    OwnedPen pen(CreatePen(PenStyle::Solid, 1, record->puzzleColour));
    ScopedSelect<Pen> selected(dc, pen.get());
    r1 = ToClient(r1);
    r2 = ToClient(r2);
    Point a = ToClient(quad->a), b = ToClient(quad->b), c = ToClient(quad->c), d = ToClient(quad->d);
    // Each end is the half of its cell's ellipse that faces away from the other end.
    Arc(dc, r1.left, r1.top, r1.right, r1.bottom, a.x, a.y, b.x, b.y);
    // The order of the two points picks the half: Arc runs from the first to the second,
    // counter-clockwise by default. The lines b to c and d to a then close the capsule.
    Arc(dc, r2.left, r2.top, r2.right, r2.bottom, c.x, c.y, d.x, d.y);
    MoveTo(dc, b.x, b.y);
    LineTo(dc, c.x, c.y);
    MoveTo(dc, d.x, d.y);
    LineTo(dc, a.x, a.y);
    SetRop2(dc, oldRop);
}

void DrawLetter(Dc dc, char letter, int x, int y) {
    if (letter == '\0') return;
    // Transparent mode lets the picture or background show between the strokes; opaque text would
    // fill a box behind each letter.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    uint32_t oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOut(dc, Low16(x), Low16(y), std::string_view(&letter, 1));
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
}

void DrawTextAt(Dc dc, std::string_view text, int x, int y) {
    // Without a NUL, find returns npos and substr keeps the whole text; "AB\0CD" becomes "AB".
    text = text.substr(0, text.find('\0'));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    uint32_t oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOut(dc, Low16(x), Low16(y), text);
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
}

int16_t TextWidth(Dc dc, std::string_view text) { return Low16(GetTextExtent(dc, text).cx); }

void SetClipToRect(Dc dc, const Rect& rect, Rect& savedBox) {
    const Rect copy = rect;  // rect and savedBox may be the same rectangle
    GetClipBox(dc, savedBox);
    // Replaces the clip instead of narrowing it, which is what lets a second call with the saved
    // box widen it again.
    if (!copy.IsEmpty()) SelectClipRect(dc, copy);
}

void FrameWithHandle(Dc dc, const Rect& r, bool layoutMode, ColorRef background) {
    // Black as ever, except on a background it would vanish into (a night sky).
    Brush ink = GetStockBrush(InkOn(background) == kWhiteInk ? StockBrush::White : StockBrush::Black);
    FrameRect(dc, r, ink);
    // The handle shares its right and bottom edges with the box, so only its left and top edges
    // add new lines.
    if (layoutMode) FrameRect(dc, HandleOf(r), ink);
}

// R2_WHITE and R2_BLACK ignore the pen's colour, so DrawWordOutline's puzzle-coloured pen leaves
// pure white or black.
int KeyOutlineRop(const PuzzleRecord& record) {
    return InkOn(record.backgroundColour) == kWhiteInk ? R2_WHITE : R2_BLACK;
}

}  // namespace qm
