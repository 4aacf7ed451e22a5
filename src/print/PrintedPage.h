// The page of a print job, drawn into a printer context in MM_LOMETRIC (0.1 mm, y upward): the
// layout page the Print Layout arranged, or the automatic page made from the puzzle screen's own
// layout (with the pages its word list goes on over). Colours too faint for white paper print
// black. Everything is placed in page points and converted as it is drawn: scaled by 3.5
// (ToPrinterRect, ToPrinterPoint) and every y negated.
//
// With the solution, a rounded outline is drawn round every hidden word.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "document/Records.h"
#include "engine/LetterGrid.h"
#include "engine/WordTable.h"
#include "platform/Gdi.h"
#include "print/PrintLayoutPuzzle.h"

namespace qm {

class Notices;
struct OpenedPuzzle;
struct PageMargins;
struct PlayState;

// The layout page from the file's print layout record and pictures (read through `palette`) and
// the print puzzle: border, pictures, title, letters with grid lines or a frame, outlines, the
// list and its frame (the letters and list in lower case for `lowerCase`, the list laid out in
// the layout's list font), and then the margins of `margins` blanked, so nothing drawn there
// shows.
void PrintLayoutPage(platform::Dc dc, const OpenedPuzzle& file, PrintLayoutPuzzle& print, Notices& notices,
                     const PageMargins& margins, platform::Palette palette, bool lowerCase, bool solution);
// Ends the page being drawn and starts the next one; false when the printer failed, which ends
// the drawing.
using NextPage = std::function<bool()>;
// The automatic page of the open file: the screen's puzzle centred one inch below the top margin
// (of `margins`) under the file's title, the list under it in up to three columns, the letters in
// a frame, in the case the play shows. A list that does not fit above the bottom margin goes on
// over further pages (through `nextPage`), each under the title and "(continued)", so every
// placed word is printed; without `nextPage` it all goes on the one page. The screen's layout
// (and the play's case) is moved for the page and put back exactly as it was. False when
// `nextPage` failed.
bool PrintScreenPage(platform::Dc dc, OpenedPuzzle& file, Notices& notices, PlayState& play, const PageMargins& margins,
                     bool solution, const NextPage& nextPage);

// The grid's letters in the record's puzzle font and colour at 3.5 times its height, in lower
// case for `lowerCase`. A colour too faint for white paper prints black.
void PrintGridLetters(platform::Dc dc, const PuzzleRecord& record, const LetterGrid& grid, bool lowerCase);
// A line along the top and left of the grid and along the bottom of every row and the right of
// every column, in the context's pen. Nothing for a grid without rows or columns.
void PrintGridLines(platform::Dc dc, const LetterGrid& grid);
// Every placed word at its list slot in the record's list font and colour (black when the
// colour is too faint for paper), in lower case for `lowerCase`, a found word as " * " and the
// word, the others moved right so that all first letters line up. Nothing unless the record's
// list style is a column style (1 to 9).
void PrintWordList(platform::Dc dc, const PuzzleRecord& record, const WordTable& words, bool lowerCase);
// The same for `count` placed words from the first-th (counted among the placed words from 1).
void PrintListWords(platform::Dc dc, const PuzzleRecord& record, const WordTable& words, bool lowerCase, int first,
                    int count);
// The outline round every placed word, found or not, in a black pen of one point.
void PrintSolutionOutlines(platform::Dc dc, const LetterGrid& grid, const WordTable& words);
// Two half ellipses on the end cells, inset from the cells' edges and facing away from each
// other, joined by two lines that meet them; a full ellipse for a single cell. Drawn in the
// context's pen. Nothing when a cell lies outside the grid.
void PrintWordOutline(platform::Dc dc, int firstRow, int firstColumn, int lastRow, int lastColumn,
                      const LetterGrid& grid);
// The automatic page's title: the name of the puzzle file at `path` up to its first '.', Arial 18 points,
// centred between the margins with its base line half an inch below the top margin; followed by
// " (continued)" on the pages the word list goes on over.
void PrintScreenTitle(std::string_view path, platform::Dc dc, const Rect& margins, bool continued = false);

inline constexpr std::string_view kContinuedText = " (continued)";

// What the automatic page changes of the screen's layout, to put it back afterwards.
struct ScreenPageSaved {
    Rect savedPuzzleBox;
    Rect savedListBox;
    uint16_t savedListStyle = 0;
    int16_t dx = 0;  // the puzzle box's move (printShift)
    int16_t dy = 0;
    bool lowerCase = false;
    std::vector<GridCell> cells;  // the grid's cells as the screen shows them
    std::vector<Rect> listRects;  // the list slots of words 1..count
};
// Moves the file's puzzle record's puzzle box onto the page (`margins` in page points) and the
// grid with it (sizing it sets the play's case from the record), and the list box under it with
// the page's column count; returns what it changed.
ScreenPageSaved PlaceScreenPageForPrint(OpenedPuzzle& file, Notices& notices, PlayState& play, const Rect& margins);
// Puts back the boxes, the list style, the grid's positions, the list slots and the letters' case.
void RestoreScreenPageAfterPrint(OpenedPuzzle& file, PlayState& play, const ScreenPageSaved& saved);

}  // namespace qm
