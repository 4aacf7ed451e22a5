/*
 * Changes the font of a puzzle record, either as chosen in the font dialog or by searching for the
 * size that gives a wanted grid. Both dialogs share ChooseRecordFont, which writes to the record
 * only when the choice differs from the offer. FitPuzzleFontToGrid tries sizes in the record
 * itself and puts the height back if none fits. True means the record was written; sizing the grid
 * from it is left to the caller.
 */
#include "puzzle/FontChoice.h"

#include <cstring>
#include <optional>

#include "engine/GridArrangement.h"
#include "engine/LetterGrid.h"
#include "platform/CommonDialogs.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "shell/Shell.h"

namespace qm {

namespace {

// `list` is the scrolling list the chosen colour also reaches; null for the puzzle font.
bool ChooseRecordFont(const WordListView* list, LogFont& font, ColorRef& colour, int smallestSize) {
    LogFont offered = font;
    {
        platform::WindowDcScope window;
        if (platform::Dc dc = window.Get()) {
            platform::FontScope selected(dc, offered, colour);
            platform::TextMetrics metrics;
            // The cell height less the internal leading: 16 with a leading of 3 is offered as 13.
            if (platform::GetTextMetrics(dc, metrics)) offered.height = metrics.height - metrics.internalLeading;
        }
    }
    // The offered height is the one compared, as it may differ from the record's without any
    // choice made.
    const int32_t heightBefore = offered.height;

    std::optional<platform::FontChoice> chosen =
        platform::ChooseFont(platform::FontRequest{offered, colour, smallestSize, kLargestFontSize});
    // After Cancel the offer stands in for the choice, so the comparison finds no difference.
    const LogFont& got = chosen ? chosen->logFont : offered;
    const ColorRef gotColour = chosen ? chosen->colour : colour;
    if (std::strncmp(got.faceName, font.faceName, sizeof font.faceName) == 0 && got.height == heightBefore &&
        got.weight == font.weight && got.italic == font.italic && got.underline == font.underline &&
        gotColour == colour)
        return false;

    font = got;
    font.faceName[sizeof font.faceName - 1] = '\0';
    colour = gotColour;
    // The list window holds its own copy of the colour, which would otherwise stay the old one.
    if (list && list->listWindow) {
        if (auto* colours = static_cast<ListColours*>(platform::GetListBoxUserData(list->listWindow)))
            colours->textColour = colour;
    }
    return true;
}

}  // namespace

bool ChoosePuzzleFont(PuzzleRecord& record) {
    return ChooseRecordFont(nullptr, record.puzzleFont, record.puzzleColour, kSmallestPuzzleFontSize);
}

bool ChooseListFont(const WordListView& list, PuzzleRecord& record) {
    return ChooseRecordFont(&list, record.listFont, record.listColour, 7);
}

bool FitPuzzleFontToGrid(PuzzleRecord& record, Notices& notices, const Rect& room, int columns, int rows) {
    const int32_t heightBefore = record.puzzleFont.height;
    const Size list{record.listBox.Width(), record.listBox.Height()};
    // The gap the layouts of the examples leave between the boxes and the play area's edges.
    constexpr int32_t kGap = 14;
    const int dpi = platform::ScreenDpi();
    // From the largest size down, so the first that passes is the largest that fits.
    for (int points = kLargestFontSize; points >= kSmallestPuzzleFontSize; --points) {
        record.puzzleFont.height = platform::HeightOfPointSize(points, dpi);
        const std::optional<FontMeasure> font = MeasureFont(notices, record.puzzleFont);
        if (!font) break;
        const std::optional<GridArrangement> placed = ArrangeGrid(room, CellSize(*font), columns, rows, list, kGap);
        if (!placed) continue;
        // What sizing makes of the box is what the puzzle will show.
        const GridShape shape = FitGrid(placed->puzzleBox, *font);
        // A box that sizing would fill with, say, 16 columns instead of 15 is passed over.
        if (shape.columns != columns || shape.rows != rows) continue;
        record.puzzleBox = placed->puzzleBox;
        record.listBox = placed->listBox;
        return true;
    }
    // The boxes are written only on success, so the height alone needs restoring.
    record.puzzleFont.height = heightBefore;
    return false;
}

}  // namespace qm
