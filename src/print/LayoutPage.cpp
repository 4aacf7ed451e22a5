/*
 * Paints the Print Layout's page in page points. The scale belongs to the context, so the same
 * calls fill the bitmap of one pixel a point and the finer preview. ComposeLayoutPage lays the
 * word list out first, then paints from back to front, later parts covering earlier ones. Its
 * helpers read the record, the letter grid and the word table without changing them, so the words
 * must be placed and the grid sized beforehand.
 */
#include "print/LayoutPage.h"

#include <cstring>
#include <string>

#include "base/Arith.h"
#include "features/Borders.h"
#include "pages/PageMargins.h"
#include "pages/PreviewGeometry.h"
#include "platform/Owners.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Shell.h"

namespace qm {

using namespace platform;

namespace {

std::string_view TitleText(const PrintLayoutRecord& record) {
    // The length is bounded by the array, so a title without a NUL ends where the array does.
    return std::string_view(record.title, strnlen(record.title, sizeof record.title));
}

void FrameBoxWithHandle(Dc dc, const Rect& box, Brush brush) {
    FrameRect(dc, box, brush);
    FrameRect(dc, HandleSquare(box, kHandleSize), brush);
}

void DrawTitle(Dc dc, const PrintLayoutRecord& record) {
    FontScope font(dc, record.titleFont, 0);
    TextMetrics metrics;
    GetTextMetrics(dc, metrics);
    const int16_t x = Low16(record.titleBox.left);
    // With the box's bottom at 60 and a descent of 4 the text goes to y = 56, leaving room for
    // tails below it.
    const int16_t y = Low16(int64_t(record.titleBox.bottom) - metrics.descent);
    DrawTextAt(dc, TitleText(record), x, y);
}

void DrawLetters(Dc dc, const PrintLayoutRecord& record, const LetterGrid& grid) {
    FontScope font(dc, record.puzzleFont, record.puzzleColour);
    // An unsound grid draws no letters. In a sound one each cell carries its own text origin, and
    // cells count from 1.
    if (grid.IsSound()) {
        const bool lower = record.lowerCase != 0;
        for (int r = 1; r <= grid.rows; ++r) {
            for (int c = 1; c <= grid.columns; ++c) {
                const GridCell& cell = grid.At(r, c);
                DrawLetter(dc, DisplayLetter(cell.letter, lower), cell.textOrigin.x, cell.textOrigin.y);
            }
        }
    }
}

void DrawWords(Dc dc, const PrintLayoutRecord& record, const WordTable& table, bool lowerCase) {
    Rect saved;
    SetClipToRect(dc, record.listBox, saved);
    FontScope font(dc, record.listFont, record.listColour);
    const int style = int16_t(record.listStyle);
    if (style >= 1 && style <= 9) {
        TextMetrics metrics;
        GetTextMetrics(dc, metrics);
        const int64_t h = metrics.height;
        // Unfound words start where a found word's first letter does, after "  *".
        const int64_t indent = 2 * int64_t(TextWidth(dc, " ")) + TextWidth(dc, "*");
        for (int i = 1; i <= table.Count(); ++i) {
            const WordEntry& entry = table.Entry(i);
            if (!entry.placed) continue;
            const std::string word = DisplayText(entry.Text(), lowerCase);
            const int32_t y = Low32(entry.listRect.top + h);
            if (entry.found) {
                DrawTextAt(dc, "  *" + word, entry.listRect.left, y);
            } else {
                DrawTextAt(dc, word, Low32(entry.listRect.left + indent), y);
            }
        }
    }
    // Reached for a style outside 1..9 too: a clip left behind would cut off what is drawn after
    // the list.
    SetClipToRect(dc, saved, saved);
}

}  // namespace

void DrawLayoutGridLines(Dc dc, const LetterGrid& grid) {
    for (const GridLine& line : GridLines(grid)) {
        MoveTo(dc, line.from.x, line.from.y);
        LineTo(dc, line.to.x, line.to.y);
    }
}

void ComposeLayoutPage(PuzzleState& state, PrintLayoutPuzzle& print, Dc dc, const Rect& pageRect) {
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    if (!dc || !record) return;
    const Brush black = GetStockBrush(StockBrush::Black);
    FillRect(dc, pageRect, GetStockBrush(StockBrush::White));

    // Must come before DrawWords, which takes each word's place from its listRect.
    if (print.wordTable)
        LayoutListColumns(state.file, state.notices, *record, *print.wordTable, ListFontFor(state.mode),
                          ListSlotsFor::Page);

    const Rect border = BorderRect(MarginRect(pageRect, state.program.margins));
    DrawScreenBorder(dc, int16_t(record->borderStyle), record, border);

    for (int k = 0; k < 4; ++k) {
        // An empty slot is skipped. Only the box's top-left corner places the picture; its right
        // and bottom are not used here.
        if (Bitmap picture = state.file.LayoutBitmap(k))
            DrawBitmapAt(dc, picture, record->pictureBoxes[k].left, record->pictureBoxes[k].top);
    }

    DrawTitle(dc, *record);

    if (print.grid) DrawLetters(dc, *record, *print.grid);
    FrameBoxWithHandle(dc, record->puzzleBox, black);
    if (print.gridLines && print.grid) {
        // The outer grid lines take the frame's place.
        FrameRect(dc, record->puzzleBox, GetStockBrush(StockBrush::White));
        DrawLayoutGridLines(dc, *print.grid);
        // The handle shares the frame's corner, so the white frame has painted over part of it.
        FrameRect(dc, HandleSquare(record->puzzleBox, kHandleSize), black);
    }

    if (print.wordTable) DrawWords(dc, *record, *print.wordTable, state.play.lowerCase);
    // Always framed here, whatever Print List Box says: the user has to find it to move it.
    FrameBoxWithHandle(dc, record->listBox, black);

    DrawMarginGuide(dc, pageRect, state.program.margins);
}

}  // namespace qm
