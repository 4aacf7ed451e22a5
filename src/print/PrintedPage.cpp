#include "print/PrintedPage.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/Arith.h"
#include "document/DefaultPrintLayout.h"
#include "engine/Placement.h"
#include "features/Borders.h"
#include "pages/PageComposition.h"
#include "pages/PageMargins.h"
#include "pages/PageUnits.h"
#include "platform/Owners.h"
#include "platform/Text.h"
#include "print/PrintJob.h"
#include "puzzle/Building.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/PuzzleState.h"
#include "puzzle/WordListDisplay.h"

namespace qm {

using namespace platform;

namespace {

// Page points to the 0.1 mm mode: scaled, then y negated, as y runs upward on paper.
Rect Converted(Rect r) {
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

// The arc of the ellipse in `cell` from the ray through `from` to the ray through `to`.
void ArcOn(Dc dc, const Rect& cell, Point from, Point to) {
    const Rect r = Converted(cell);
    const Point a = Converted(from), b = Converted(to);
    Arc(dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
}

bool InGrid(const LetterGrid& grid, int row, int column) {
    return row >= 1 && row <= grid.rows && column >= 1 && column <= grid.columns;
}

// The page of the context and the run's margins on it.
Rect MarginsOf(Dc dc, const PageMargins& margins) { return MarginRect(PrinterPageRect(dc), margins); }

void PrintTitle(Dc dc, const PrintLayoutRecord& record) {
    FontScope font(dc, ScaledFont(record.titleFont, kPrinterUnitsPerPoint), 0);
    TextMetrics tm;
    GetTextMetrics(dc, tm);
    Point origin{record.titleBox.left, record.titleBox.bottom};
    ToPrinterPoint(origin);
    // On the box's bottom edge with the descenders inside the box.
    const std::string_view title(record.title, strnlen(record.title, sizeof record.title));
    DrawTextAt(dc, title, origin.x, Low32(int64_t(tm.descent) - origin.y));
}

}  // namespace

void PrintLayoutPage(PuzzleState& state, PrintLayoutPuzzle& print, Dc dc, bool solution) {
    const PrintLayoutRecord* record = state.printLayoutRecord();
    if (!record) return;
    const PrintLayoutRecord& r = *record;
    if (print.wordTable) LayoutListColumns(state, r, *print.wordTable, ListSlotsFor::Page);
    const Rect page = PrinterPageRect(dc);
    const Rect margins = MarginRect(page, state.program.margins);

    DrawPrintBorder(dc, r.borderStyle, r.borderPattern, Converted(BorderRect(margins)));
    for (int k = 0; k < 4; ++k)
        if (Bitmap picture = state.LayoutBitmap(k)) PrintBitmap(dc, picture, r.pictureBoxes[k], state.program.palette);
    PrintTitle(dc, r);

    if (print.grid) PrintGridLetters(state, dc, r, *print.grid);
    if (print.gridLines && print.grid)
        PrintGridLines(dc, *print.grid);
    else
        PrintFrameWithPen(dc, Converted(r.puzzleBox), 1);
    if (solution && print.grid && print.wordTable) PrintSolutionOutlines(dc, *print.grid, *print.wordTable);
    if (print.wordTable) PrintWordList(state, dc, r, *print.wordTable);
    if (print.printListBox) PrintFrameWithPen(dc, Converted(r.listBox), 1);

    // Whatever reached into the margins is covered.
    for (const Rect& strip : MarginStrips(page, margins))
        FillRect(dc, Converted(strip), GetStockBrush(StockBrush::White));
}

void PrintScreenPage(PuzzleState& state, Dc dc, bool solution) {
    PuzzleRecord* record = state.puzzleRecord();
    if (!record || !state.grid || !state.wordTable) return;
    const Rect margins = MarginsOf(dc, state.program.margins);
    const ScreenPageSaved saved = PlaceScreenPageForPrint(state, margins);
    LayoutListColumns(state, *record, *state.wordTable);
    PrintScreenTitle(state, dc, margins);
    PrintGridLetters(state, dc, *record, *state.grid);
    PrintFrameWithPen(dc, Converted(record->puzzleBox), 1);
    if (solution) PrintSolutionOutlines(dc, *state.grid, *state.wordTable);
    PrintWordList(state, dc, *record, *state.wordTable);
    RestoreScreenPageAfterPrint(state, saved);
    LayoutListColumns(state, *record, *state.wordTable);
}

void PrintGridLetters(PuzzleState& state, Dc dc, const PuzzleRecord& record, const LetterGrid& grid) {
    FontScope font(dc, ScaledFont(record.puzzleFont, kPrinterUnitsPerPoint), record.puzzleColour);
    if (grid.IsSound()) {
        for (int r = 1; r <= grid.rows; ++r) {
            for (int c = 1; c <= grid.columns; ++c) {
                const GridCell& cell = grid.At(r, c);
                const Point origin = Converted(cell.textOrigin);
                DrawLetter(dc, DisplayLetter(cell.letter, state.lowerCase), origin.x, origin.y);
            }
        }
    }
}

void PrintGridLines(Dc dc, const LetterGrid& grid) {
    if (!grid.IsSound() || grid.rows < 1 || grid.columns < 1) return;
    const int rows = grid.rows, columns = grid.columns;
    const Rect& first = grid.At(1, 1).cellRect;
    Line(dc, {first.left, first.top}, {grid.At(1, columns).cellRect.right, first.top});
    for (int r = 1; r <= rows; ++r)
        Line(dc, {grid.At(r, 1).cellRect.left, grid.At(r, 1).cellRect.bottom},
             {grid.At(r, columns).cellRect.right, grid.At(r, columns).cellRect.bottom});
    Line(dc, {first.left, first.top}, {first.left, grid.At(rows, 1).cellRect.bottom});
    for (int c = 1; c <= columns; ++c)
        Line(dc, {grid.At(1, c).cellRect.right, grid.At(1, c).cellRect.top},
             {grid.At(rows, c).cellRect.right, grid.At(rows, c).cellRect.bottom});
}

void PrintWordList(PuzzleState& state, Dc dc, const PuzzleRecord& record, const WordTable& words) {
    FontScope font(dc, ScaledFont(record.listFont, kPrinterUnitsPerPoint), record.listColour);
    if (record.listStyle >= 1 && record.listStyle <= 9) {
        TextMetrics tm;
        GetTextMetrics(dc, tm);
        // An unfound word starts where a found word's first letter stands, after " * ".
        const int64_t markWidth = 2 * int64_t(TextWidth(dc, " ")) + TextWidth(dc, "*");
        for (int i = 1; i <= words.Count(); ++i) {
            const WordEntry& e = words.Entry(i);
            if (!e.placed) continue;
            Rect slot = e.listRect;
            ToPrinterRect(slot);
            const int64_t y = int64_t(slot.top) + tm.height;
            std::string text = DisplayText(e.Text(), state.lowerCase);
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
    for (int i = 1; i <= words.Count(); ++i) {
        const WordEntry& e = words.Entry(i);
        if (e.placed) PrintWordOutline(dc, e.startRow, e.startColumn, e.endRow, e.endColumn, grid);
    }
}

void PrintWordOutline(Dc dc, int firstRow, int firstColumn, int lastRow, int lastColumn, const LetterGrid& grid) {
    if (!grid.IsSound() || !InGrid(grid, firstRow, firstColumn) || !InGrid(grid, lastRow, lastColumn)) return;
    const GridCell& first = grid.At(firstRow, firstColumn);
    const GridCell& last = grid.At(lastRow, lastColumn);
    const int direction = DirectionBetween(firstRow, firstColumn, lastRow, lastColumn);
    const OutlineEnds f = PrintOutlineEnds(first.cellRect, first.innerRect, direction);
    const OutlineEnds l = PrintOutlineEnds(last.cellRect, last.innerRect, direction);
    if (f.swapped)
        ArcOn(dc, first.cellRect, f.b, f.a);
    else
        ArcOn(dc, first.cellRect, f.a, f.b);
    if (l.swapped)
        ArcOn(dc, last.cellRect, l.a, l.b);
    else
        ArcOn(dc, last.cellRect, l.b, l.a);
    if (direction != 9) {
        Line(dc, f.a, l.a);
        Line(dc, f.b, l.b);
    }
}

void PrintScreenTitle(PuzzleState& state, Dc dc, const Rect& margins) {
    FontScope font(dc, FontByName(dc, "Arial", int(kPrinterUnitsPerPoint * 18.0), 400), 0);
    std::string title = Utf8ToAnsi(FileTitleBeforeDot(state.path));
    if (title.size() > kTitleSize) title.resize(kTitleSize);
    const Point origin = Converted(ScreenTitleOrigin(margins, TextWidth(dc, title)));
    DrawTextAt(dc, title, origin.x, origin.y);
}

ScreenPageSaved PlaceScreenPageForPrint(PuzzleState& state, const Rect& margins) {
    ScreenPageSaved saved;
    PuzzleRecord* record = state.puzzleRecord();
    if (!record) return saved;
    saved.savedPuzzleBox = record->puzzleBox;
    saved.savedListBox = record->listBox;
    saved.savedListStyle = record->listStyle;
    saved.lowerCase = state.lowerCase;
    if (state.grid) saved.cells = state.grid->cells;
    if (state.wordTable)
        for (int i = 1; i <= state.wordTable->Count(); ++i)
            saved.listRects.push_back(state.wordTable->Entry(i).listRect);

    const int placed = state.wordTable ? state.wordTable->placedCount : 0;
    const ScreenPageBoxes boxes = PlaceScreenPageBoxes(record->puzzleBox, record->listFont.height, placed, margins);
    saved.dx = boxes.dx;
    saved.dy = boxes.dy;
    record->puzzleBox = boxes.puzzleBox;
    // The same letters and placements, only further along the paper.
    if (state.grid) {
        SizeGrid(state, true, *record, *state.grid);
        CentreLetters(*state.grid);
    }
    record->listStyle = boxes.listStyle;
    record->listBox = boxes.listBox;
    return saved;
}

void RestoreScreenPageAfterPrint(PuzzleState& state, const ScreenPageSaved& saved) {
    PuzzleRecord* record = state.puzzleRecord();
    if (!record) return;
    record->puzzleBox = saved.savedPuzzleBox;
    record->listBox = saved.savedListBox;
    record->listStyle = saved.savedListStyle;
    state.lowerCase = saved.lowerCase;
    // The cells as they were, not sized again: the screen shows exactly what it showed before.
    if (state.grid && state.grid->cells.size() == saved.cells.size()) state.grid->cells = saved.cells;
    if (state.wordTable)
        for (int i = 1; i <= state.wordTable->Count() && size_t(i) <= saved.listRects.size(); ++i)
            state.wordTable->Entry(i).listRect = saved.listRects[size_t(i - 1)];
}

}  // namespace qm
