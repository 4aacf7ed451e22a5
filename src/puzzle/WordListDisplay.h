// The list of hidden words beside the grid, in the puzzle record's list box. List style 0 is a
// scrolling list box, a child of the main window with one item per placed word; styles 1..9 draw
// the words straight onto the screen in that many columns, each in its own slot, so a box too
// small for the words hides some (and the player is warned before play).
//
// Only placed words are listed, in table order; a found word carries an asterisk.
#pragma once

#include <string>
#include <string_view>

#include "document/Records.h"
#include "engine/WordTable.h"
#include "platform/Gdi.h"
#include "puzzle/Fonts.h"
#include "puzzle/PuzzleMode.h"

namespace qm {

class Notices;
struct OpenedPuzzle;
struct WordListView;

constexpr int kListControlId = 1018;

// Makes `list`'s scrolling list for the file's puzzle record's list box (style 0 only; other
// styles leave it without one): white (or the puzzle's background when the list colour reads
// better on it), the record's list colour and list font, one item per placed word of the file's
// table (in lower case for `lowerCase`). Not `enabled` (in Layout Mode),
// the new list lets presses on it reach the layout.
void CreateScrollingList(WordListView& list, const OpenedPuzzle& file, bool lowerCase, bool enabled);
// Hides and destroys the scrolling list with its colours and font.
void DestroyScrollingList(WordListView& list);
// Makes `list`'s font anew from the record and gives it to the scrolling list.
void ApplyListFont(WordListView& list, const PuzzleRecord& record);
// Where list slots are laid out for: the window, or a page (printed or the Print Layout's),
// which leaves the window alone.
enum class ListSlotsFor : uint8_t { Screen, Page };
// The record font list slots are measured in: the print layout's list font on the Print Layout,
// the puzzle record's everywhere else.
constexpr FontChoice ListFontFor(PuzzleMode mode) {
    return mode == PuzzleMode::PrintLayout ? kLayoutListFont : kListFont;
}
// Gives every placed word its slot in the record's column style (nothing for style 0), slots as
// high as the file's record font `slotFont` measures, then invalidates the list box when they
// are for the screen.
void LayoutListColumns(const OpenedPuzzle& file, Notices& notices, const PuzzleRecord& record, WordTable& table,
                       FontChoice slotFont, ListSlotsFor target = ListSlotsFor::Screen);
// The puzzle screen's word list: the column display of the file's table drawn into its puzzle
// record's list box (in lower case for `lowerCase`), or `list`'s scrolling list brought up to
// date and shown; the box framed with its handle for `layoutFrames`.
void DrawListColumns(WordListView& list, const OpenedPuzzle& file, Notices& notices, platform::Dc dc, bool lowerCase,
                     bool layoutFrames);
// For a column style, warns ("WARNING") when some placed word's slot falls outside the list box:
// for the Print Layout (`printLayout`), in its list font and with a warning of the printed page.
void CheckListShowsAll(const OpenedPuzzle& file, Notices& notices, const PuzzleRecord& record, const WordTable& table,
                       bool printLayout);
// Marks the file's entry i as found in the list: `list`'s scrolling list item is replaced where it
// stands (the list keeps its scroll position); a column display is repainted.
void MarkFoundInList(const WordListView& list, const OpenedPuzzle& file, bool lowerCase, int i);

// The scrolling list's item for a word: "   WORD", or " * WORD" once found.
std::string ListItemText(std::string_view word, bool found);

inline constexpr std::string_view kListNotShowingAllText =
    "The list display is not showing all the hidden words. Change the list display before playing.";
inline constexpr std::string_view kPrintListNotShowingAllText =
    "The word list box is too small for the list: some words fall outside it on the printed page. Make the "
    "box larger or the list font smaller.";
inline constexpr std::string_view kListWarningCaption = "WARNING";

}  // namespace qm
