/*
 * Draws one printed page, either the arranged layout page or the automatic page made from the
 * screen's puzzle, by calling the same helpers for letters, list and outlines. Geometry stays in
 * page points with y downward until a helper draws it, when it is scaled and its y negated. The
 * list helpers read each word's slot from the word table, so LayoutListColumns has to run before
 * them. The automatic page borrows the open file's own record, grid and word table:
 * PlaceScreenPageForPrint saves and moves them, the page is drawn, and RestoreScreenPageAfterPrint
 * puts them back.
 */
#include "print/PrintedPage.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/Arith.h"
#include "document/DefaultPrintLayout.h"
#include "engine/Placement.h"
#include "engine/Selection.h"
#include "features/Borders.h"
#include "pages/PageComposition.h"
#include "pages/PageMargins.h"
#include "pages/PageUnits.h"
#include "pages/PaperInk.h"
#include "platform/Owners.h"
#include "platform/Text.h"
#include "print/PrintJob.h"
#include "puzzle/Building.h"
#include "puzzle/DrawingGeometry.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/PuzzleState.h"
#include "puzzle/WordListDisplay.h"

namespace qm {

using namespace platform;

namespace {

// Page points to the 0.1 mm mode: scaled, then y negated, as y runs upward on paper.
Rect Converted(Rect r) {
    // At 3.5 units a point, a top of 20 becomes 70 and then -70, and a bottom of 40 becomes -140,
    // so a converted rectangle has its bottom numerically below its top.
    ToPrinterRect(r);
    r.top = -r.top;
    r.bottom = -r.bottom;
    return r;
}

Point Converted(Point p) {
    ToPrinterPoint(p);
    p.y = -p.y;
    return p;
}

void Line(Dc dc, Point from, Point to) {
    const Point a = Converted(from), b = Converted(to);
    MoveTo(dc, a.x, a.y);
    LineTo(dc, b.x, b.y);
}

// The page of the context and the run's margins on it.
Rect MarginsOf(Dc dc, const PageMargins& margins) { return MarginRect(PrinterPageRect(dc), margins); }

void PrintTitle(Dc dc, const PrintLayoutRecord& record) {
    FontScope font(dc, ScaledFont(record.titleFont, kPrinterUnitsPerPoint), 0);
    TextMetrics tm;
    GetTextMetrics(dc, tm);
    // Only scaled here, not negated as Converted would do, because the descent is taken off while
    // y still runs downward. With the bottom at 100 points and a descent of 20 units, 350 gives 20
    // - 350 = -330, which is 2 mm above the box's edge.
    Point origin{record.titleBox.left, record.titleBox.bottom};
    ToPrinterPoint(origin);
    // On the box's bottom edge with the descenders inside the box.
    const std::string_view title(record.title, strnlen(record.title, sizeof record.title));
    DrawTextAt(dc, title, origin.x, Low32(int64_t(tm.descent) - origin.y));
}

}  // namespace

// Later steps paint over earlier ones, so the order matters: border and pictures first, then
// title, letters and list, and the white margin strips last. A missing grid or word table only
// leaves out the parts that need it.
void PrintLayoutPage(Dc dc, const OpenedPuzzle& file, PrintLayoutPuzzle& print, Notices& notices,
                     const PageMargins& margins, Palette palette, bool lowerCase, bool solution) {
    const PrintLayoutRecord* record = file.printLayoutRecord();
    if (!record) return;
    const PrintLayoutRecord& r = *record;
    if (print.wordTable) LayoutListColumns(file, notices, r, *print.wordTable, kLayoutListFont, ListSlotsFor::Page);
    const Rect page = PrinterPageRect(dc);
    const Rect inside = MarginRect(page, margins);

    DrawPrintBorder(dc, r.borderStyle, r.borderPattern, Converted(BorderRect(inside)));
    for (int k = 0; k < 4; ++k)
        if (Bitmap picture = file.LayoutBitmap(k)) PrintBitmap(dc, picture, r.pictureBoxes[k], palette);
    PrintTitle(dc, r);

    if (print.grid) PrintGridLetters(dc, r, *print.grid, lowerCase);
    // Without a grid the puzzle box's frame is drawn even when grid lines are chosen.
    if (print.gridLines && print.grid)
        PrintGridLines(dc, *print.grid);
    else
        PrintFrameWithPen(dc, Converted(r.puzzleBox), 1);
    if (solution && print.grid && print.wordTable) PrintSolutionOutlines(dc, *print.grid, *print.wordTable);
    if (print.wordTable) PrintWordList(dc, r, *print.wordTable, lowerCase);
    if (print.printListBox) PrintFrameWithPen(dc, Converted(r.listBox), 1);

    // Whatever reached into the margins is covered.
    for (const Rect& strip : MarginStrips(page, inside))
        FillRect(dc, Converted(strip), GetStockBrush(StockBrush::White));
}

bool PrintScreenPage(Dc dc, OpenedPuzzle& file, Notices& notices, PlayState& play, const PageMargins& pageMargins,
                     bool solution, const NextPage& nextPage) {
    PuzzleRecord* record = file.puzzleRecord();
    // Nothing to print counts as success, since false is kept for a page that could not be
    // started.
    if (!record || !file.grid || !file.wordTable) return true;
    const Rect margins = MarginsOf(dc, pageMargins);
    const ScreenPageSaved saved = PlaceScreenPageForPrint(file, notices, play, margins);
    // Has to follow the placing, which has just given the record its list box and column style for
    // paper.
    LayoutListColumns(file, notices, *record, *file.wordTable, kListFont);
    WordTable& words = *file.wordTable;
    // A list too long for the room under the puzzle goes on over the pages after it.
    std::vector<ListPage> pages{ListPage{1, words.placedCount, record->listBox}};
    // The lines as high as LayoutListColumns made them.
    const std::optional<FontMeasure> font = MeasureFont(file, notices, kListFont);
    // Without a way to start a page, or without a font measure, the single range set above stays
    // and the list runs on in its one box.
    if (nextPage && font) {
        pages = ScreenPageListPages(record->listBox, record->listStyle, font->textHeight, words.placedCount, margins);
        if (pages.size() > 1)
            for (const ListPage& page : pages)
                AssignListRange(words, page.box, record->listStyle, font->textHeight, page.first, page.count);
    }
    bool ok = true;
    // The first page is already open, so nextPage is called only before the second and later ones.
    // A failure leaves the loop, not the function, so the restoring below still happens.
    for (size_t k = 0; k < pages.size() && ok; ++k) {
        if (k > 0) {
            ok = nextPage();
            if (!ok) break;
        }
        PrintScreenTitle(file.path, dc, margins, k > 0);
        if (k == 0) {
            PrintGridLetters(dc, *record, *file.grid, play.lowerCase);
            PrintFrameWithPen(dc, Converted(record->puzzleBox), 1);
            if (solution) PrintSolutionOutlines(dc, *file.grid, words);
        }
        // On a page of its own, the list is every placed word, as ever.
        PrintListWords(dc, *record, words, play.lowerCase, pages[k].first,
                       pages.size() == 1 ? words.Count() : pages[k].count);
    }
    RestoreScreenPageAfterPrint(file, play, saved);
    LayoutListColumns(file, notices, *record, words, kListFont);
    return ok;
}

void PrintGridLetters(Dc dc, const PuzzleRecord& record, const LetterGrid& grid, bool lowerCase) {
    FontScope font(dc, ScaledFont(record.puzzleFont, kPrinterUnitsPerPoint), PaperInk(record.puzzleColour));
    // The grid is checked before any cell is read; an unsound one prints no letters.
    if (grid.IsSound()) {
        for (int r = 1; r <= grid.rows; ++r) {
            for (int c = 1; c <= grid.columns; ++c) {
                const GridCell& cell = grid.At(r, c);
                const Point origin = Converted(cell.textOrigin);
                DrawLetter(dc, DisplayLetter(cell.letter, lowerCase), origin.x, origin.y);
            }
        }
    }
}

void PrintGridLines(Dc dc, const LetterGrid& grid) {
    for (const GridLine& line : GridLines(grid)) Line(dc, line.from, line.to);
}

void PrintWordList(Dc dc, const PuzzleRecord& record, const WordTable& words, bool lowerCase) {
    // The table's full count is at least the number of placed words, so the range cuts none off.
    PrintListWords(dc, record, words, lowerCase, 1, words.Count());
}

void PrintListWords(Dc dc, const PuzzleRecord& record, const WordTable& words, bool lowerCase, int first, int count) {
    FontScope font(dc, ScaledFont(record.listFont, kPrinterUnitsPerPoint), PaperInk(record.listColour));
    if (record.listStyle >= 1 && record.listStyle <= 9) {
        TextMetrics tm;
        GetTextMetrics(dc, tm);
        // An unfound word starts where a found word's first letter stands, after " * ".
        const int64_t markWidth = 2 * int64_t(TextWidth(dc, " ")) + TextWidth(dc, "*");
        // Counts placed words only, while i runs over every entry. With first 41 and count 20,
        // ordinals 1 to 40 are skipped, 41 to 60 are drawn, and the loop ends at 61.
        int ordinal = 0;
        for (int i = 1; i <= words.Count(); ++i) {
            const WordEntry& e = words.Entry(i);
            if (!e.placed) continue;
            ++ordinal;
            if (ordinal < first) continue;
            if (ordinal - first >= count) break;
            Rect slot = e.listRect;
            ToPrinterRect(slot);
            // The slot is scaled but still y downward, so the text height is added to move down
            // and the sum is negated when drawn: a slot top of 350 and a height of 40 draw at
            // -390.
            const int64_t y = int64_t(slot.top) + tm.height;
            std::string text = DisplayText(e.Text(), lowerCase);
            // With a space 10 units wide and an asterisk 15, the mark takes 35: a found word's
            // text starts at 50 with its first letter at 85, and an unfound word starts at 85.
            int64_t x = slot.left;
            if (e.found)
                text = " * " + text;
            else
                x += markWidth;
            DrawTextAt(dc, text, Low32(x), Low32(-y));
        }
    }
}

void PrintSolutionOutlines(Dc dc, const LetterGrid& grid, const WordTable& words) {
    // A pen of one point, heavier than the grid lines' hairline.
    OwnedPen pen(CreatePen(PenStyle::Solid, PrintedLength(1), Rgb(0, 0, 0)));
    // Declared after the pen, so it is destroyed first and the pen is no longer selected when it
    // is deleted.
    ScopedSelect<Pen> selected(dc, pen.get());
    for (int i = 1; i <= words.Count(); ++i) {
        const WordEntry& e = words.Entry(i);
        if (e.placed) PrintWordOutline(dc, e.startRow, e.startColumn, e.endRow, e.endColumn, grid);
    }
}

void PrintWordOutline(Dc dc, int firstRow, int firstColumn, int lastRow, int lastColumn, const LetterGrid& grid) {
    // Both end cells are checked before At reads them.
    if (!grid.IsSound() || !InGrid(grid, firstRow, firstColumn) || !InGrid(grid, lastRow, lastColumn)) return;
    Rect first = grid.At(firstRow, firstColumn).cellRect;
    Rect last = grid.At(lastRow, lastColumn).cellRect;
    ToPrinterRect(first);
    ToPrinterRect(last);
    // Worked out in printer units, so that arcs and sides meet to the tenth of a millimetre.
    const PaperOutline o = PrintedOutline(first, last, PrintedOutlineInset(first));
    // The outline is worked out with y downward, so points and ellipse bounds are negated only as
    // they reach the device context.
    auto up = [](Point p) { return Point{p.x, Low32(-int64_t(p.y))}; };
    auto arc = [&](const Rect& e, Point from, Point to) {
        const Point a = up(from), b = up(to);
        Arc(dc, e.left, Low32(-int64_t(e.top)), e.right, Low32(-int64_t(e.bottom)), a.x, a.y, b.x, b.y);
    };
    auto side = [&](Point from, Point to) {
        const Point a = up(from), b = up(to);
        MoveTo(dc, a.x, a.y);
        LineTo(dc, b.x, b.y);
    };
    arc(o.firstEllipse, o.firstFrom, o.firstTo);
    if (o.single) return;
    arc(o.lastEllipse, o.lastFrom, o.lastTo);
    // Each side joins the start of one arc to the end of the other, because the two halves face
    // opposite ways; joining start to start would cross the lines.
    side(o.firstFrom, o.lastTo);
    side(o.firstTo, o.lastFrom);
}

void PrintScreenTitle(std::string_view path, Dc dc, const Rect& margins, bool continued) {
    FontScope font(dc, FontByName(dc, "Arial", int(kPrinterUnitsPerPoint * 18.0), 400), 0);
    std::string title = Utf8ToAnsi(FileTitleBeforeDot(path));
    // Cut before the suffix is added, so a long name cannot push it out, and measured after, so
    // the whole title is centred.
    if (title.size() > kTitleSize) title.resize(kTitleSize);
    if (continued) title += kContinuedText;
    const Point origin = Converted(ScreenTitleOrigin(margins, TextWidth(dc, title)));
    DrawTextAt(dc, title, origin.x, origin.y);
}

// Everything is saved before anything moves. The new puzzle box must be in the record before
// SizeGrid, which works from the record, and the letters are centred only once the cells have
// their new places.
ScreenPageSaved PlaceScreenPageForPrint(OpenedPuzzle& file, Notices& notices, PlayState& play, const Rect& margins) {
    ScreenPageSaved saved;
    PuzzleRecord* record = file.puzzleRecord();
    if (!record) return saved;
    saved.savedPuzzleBox = record->puzzleBox;
    saved.savedListBox = record->listBox;
    saved.savedListStyle = record->listStyle;
    saved.lowerCase = play.lowerCase;
    if (file.grid) saved.cells = file.grid->cells;
    if (file.wordTable)
        for (int i = 1; i <= file.wordTable->Count(); ++i) saved.listRects.push_back(file.wordTable->Entry(i).listRect);

    const int placed = file.wordTable ? file.wordTable->placedCount : 0;
    const ScreenPageBoxes boxes = PlaceScreenPageBoxes(record->puzzleBox, record->listFont.height, placed, margins);
    saved.dx = boxes.dx;
    saved.dy = boxes.dy;
    record->puzzleBox = boxes.puzzleBox;
    // The same letters and placements, only further along the paper.
    if (file.grid) {
        SizeGrid(file, notices, play, true, *record, *file.grid);
        CentreLetters(*file.grid);
    }
    record->listStyle = boxes.listStyle;
    record->listBox = boxes.listBox;
    return saved;
}

// Saved cells go back only into a grid with the same number of cells.
void RestoreScreenPageAfterPrint(OpenedPuzzle& file, PlayState& play, const ScreenPageSaved& saved) {
    PuzzleRecord* record = file.puzzleRecord();
    if (!record) return;
    record->puzzleBox = saved.savedPuzzleBox;
    record->listBox = saved.savedListBox;
    record->listStyle = saved.savedListStyle;
    play.lowerCase = saved.lowerCase;
    // The cells as they were, not sized again: the screen shows exactly what it showed before.
    if (file.grid && file.grid->cells.size() == saved.cells.size()) file.grid->cells = saved.cells;
    // Entries count from 1 and the saved slots from 0, so word 1 takes listRects[0]; the loop
    // stops at the shorter of the two.
    if (file.wordTable)
        for (int i = 1; i <= file.wordTable->Count() && size_t(i) <= saved.listRects.size(); ++i)
            file.wordTable->Entry(i).listRect = saved.listRects[size_t(i - 1)];
}

}  // namespace qm
