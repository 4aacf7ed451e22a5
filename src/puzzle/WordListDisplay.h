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

namespace qm {

class PuzzleState;
struct WordListView;

constexpr int kListControlId = 1018;

// Makes the scrolling list for the puzzle record's list box (style 0 only; other styles leave
// the state without one): white, the record's list colour and list font, one item per placed
// word. In Layout Mode the new list is disabled so presses on it reach the layout.
void CreateScrollingList(PuzzleState& state);
// Hides and destroys the scrolling list with its colours and font.
void DestroyScrollingList(WordListView& list);
// Makes the state's list font anew from the record and gives it to the scrolling list.
void ApplyListFont(PuzzleState& state);
// Where list slots are laid out for: the window, or a page (printed or the Print Layout's),
// which leaves the window alone.
enum class ListSlotsFor : uint8_t { Screen, Page };
// Gives every placed word its slot in the record's column style (nothing for style 0), slots as
// high as the list font measures, then invalidates the list box when they are for the screen.
void LayoutListColumns(PuzzleState& state, const PuzzleRecord& record, WordTable& table,
                       ListSlotsFor target = ListSlotsFor::Screen);
// The puzzle screen's word list: the column display drawn into the list box, or the scrolling
// list brought up to date and shown.
void DrawListColumns(PuzzleState& state, platform::Dc dc);
// For a column style, warns ("WARNING") when some placed word's slot falls outside the list box:
// on the Print Layout, in its list font and with a warning of the printed page.
void CheckListShowsAll(PuzzleState& state, const PuzzleRecord& record, const WordTable& table);
// Marks entry i as found in the list: the scrolling list's item is replaced where it stands
// (the list keeps its scroll position); a column display is repainted.
void MarkFoundInList(PuzzleState& state, int i);

// The scrolling list's item for a word: "   WORD", or " * WORD" once found.
std::string ListItemText(std::string_view word, bool found);

inline constexpr std::string_view kListNotShowingAllText =
    "The list display is not showing all the hidden words. Change the list display before playing.";
inline constexpr std::string_view kPrintListNotShowingAllText =
    "The word list box is too small for the list: some words fall outside it on the printed page. Make the "
    "box larger or the list font smaller.";
inline constexpr std::string_view kListWarningCaption = "WARNING";

}  // namespace qm
