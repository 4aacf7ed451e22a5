// The Print Layout: a mode of the puzzle screen that shows the whole printed page reduced into
// the window, with a puzzle of its own (the words placed anew into a grid for the layout's puzzle
// box) and the Print Layout menu in place of the Word Search menu.
//
// While it is shown the play area is the preview rectangle, so the shell's area conversions turn
// client coordinates into preview pixels; a preview pixel p is the page point trunc(p / scale).
// The page is composed once per change into a bitmap of one pixel per page point, and composed
// again for the preview when it is painted, at the resolution it is shown at (the preview's
// pixels times the window's device scale, so at a zoom its letters are as sharp as the play
// area's).
#pragma once

#include "base/Types.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Owners.h"
#include "print/PrintLayoutPuzzle.h"
#include "puzzle/PuzzleState.h"
#include "shell/ScreenMenus.h"

namespace qm {

// The page a printer that reports no page size gets (US Letter).
constexpr int32_t kFallbackPageWidth = 612;
constexpr int32_t kFallbackPageHeight = 792;

// Print Layout of the File menu, after the screen's own steps (the locked-disk notice, leaving
// Layout Mode, the play area filled black, the list window hidden): the menus swapped, the
// page a job prints on taken (DefaultPageRect), the layout's settings loaded, its own puzzle
// built, the preview placed and the page drawn. Nothing without a print layout record.
void EnterPrintLayout(PuzzleState& state);

// Close and Exit: the settings written back into the record and, when something changed,
// "Save Print Layout?": Yes writes the puzzle now, No reads the layout back (or builds
// the default one) and puts the document's modified flag back to what it was on entry. Then the
// menus, the play area and the list window as before, the whole window repainted.
void LeavePrintLayout(PuzzleState& state);

// What the Print Layout keeps while it is shown: its own puzzle and settings, whether the layout
// changed, the page, one pixel per page point, and the page composed for the preview, the play
// area and the document's modified flag of before. Made by EnterPrintLayout, held as the state's
// session and destroyed when the layout ends: by LeavePrintLayout (Close, Exit), or by EndMode
// without a question or anything written back (the screen ending on Escape or the window
// closing). Making it swaps the program's menus and takes the page a job prints on; its
// destructor frees the bitmaps and the layout's own puzzle, puts the Word Search menu back into
// the bar and the program's play area back.
class PrintLayoutSession final : public ModeSession {
public:
    PrintLayoutSession(Application& program, bool modifiedBefore);
    ~PrintLayoutSession() override;
    PrintLayoutSession(const PrintLayoutSession&) = delete;
    PrintLayoutSession& operator=(const PrintLayoutSession&) = delete;

    PrintLayoutPuzzle puzzle;
    bool printLayoutChanged = false;
    Rect pageRect{0, 0, kFallbackPageWidth, kFallbackPageHeight};
    platform::OwnedBitmap pageBitmap;     // the page, one pixel per page point
    platform::OwnedBitmap previewBitmap;  // the page at the preview's shown resolution, made when painted
    bool previewStale = true;
    double previewScale = 1.0;
    Rect savedPlayArea;
    bool modifiedAtEntry = false;  // the document's modified flag when the layout was shown

private:
    Application& program_;
};

// The shown Print Layout's session, or null.
PrintLayoutSession* ShownPrintLayout(const PuzzleState& state);

// The print puzzle as entering builds it: a copy of the word table (words, placements, flags,
// list slots) placed anew into a new grid sized for the layout's puzzle box.
void BuildPrintPuzzle(PuzzleState& state, PrintLayoutPuzzle& print);

// Composes the page into the page bitmap and shows it (the play area invalidated without erasing
// and painted at once). Also after Page Setup.
void DrawPrintLayoutPage(PuzzleState& state);
// The print puzzle's list `table` laid out again in the record's list box, in the layout's list
// font, the page drawn again behind it and then, when a word falls outside the box, the printed
// page's warning. After the list's box, display or font changed.
void RelayPrintLayoutList(PuzzleState& state, const PrintLayoutRecord& record, WordTable& table);
// The page composed at the play area's shown resolution and copied into it (the puzzle
// screen's paint while shown).
void PaintPrintLayout(PuzzleState& state, platform::Dc dc);

// The Print Layout menu's commands. Each does nothing unless the Print Layout is shown; each but
// Print List Box draws the page again and counts as a change of the layout (List Display and
// Border Options only when their dialog was not cancelled).
void PrintLayoutListDisplay(PuzzleState& state);
// The words placed anew, also when the dialog was cancelled.
void PrintLayoutPuzzleFont(PuzzleState& state);
// The page's list font and colour; the screen's scrolling list keeps its colour.
void PrintLayoutListFont(PuzzleState& state);
void PrintLayoutTitleFont(PuzzleState& state);
void PrintLayoutEditTitle(PuzzleState& state);
// Upper or lower case on the same letters: the words found again where they are.
void PrintLayoutSwitchCase(PuzzleState& state);
void PrintLayoutBorderOptions(PuzzleState& state);
// Only the setting flips: the preview frames the list box whatever it says.
void PrintLayoutPrintListBox(PuzzleState& state);
void PrintLayoutPastePicture(PuzzleState& state);
void PrintLayoutGridLines(PuzzleState& state);

// The menu bar's second popup: the Print Layout menu in place of the Word Search menu, and back
// (the one taken out kept apart by `menus`).
void ShowPrintLayoutMenu(ScreenMenus& menus);
void ShowWordSearchMenu(ScreenMenus& menus);

// The page in page points ({0, 0, W, H}) and pixels per page point of the preview, while shown
// (US Letter and 1 otherwise).
Rect LayoutPageRect(const PuzzleState& state);
double PreviewScale(const PuzzleState& state);
// The page as composed, one pixel per page point (null while not shown). Still the layout's.
platform::Bitmap LayoutPageBitmap(const PuzzleState& state);

inline constexpr const char* kSavePrintLayoutText = "Save Print Layout?";
inline constexpr const char* kPrintLayoutMenuTitle = "&Print Layout";
inline constexpr const char* kWordSearchMenuTitle = "&Word Search";

}  // namespace qm
