/*
 * Binds each menu and accelerator command to its action through one constant table, kRows. To run
 * a command, FindCommand turns the id into a row and the caller invokes that row's run with the
 * puzzle screen. To refresh the menus, MenuFactsOf gathers the mode and settings into MenuFacts,
 * and InitCommandMenus applies each row's mode set and callbacks to the popups in the bar.
 * FindCommand does not look at the mode, and the Word Search actions test for an open puzzle
 * themselves.
 */
#include "app/CommandTable.h"

#include "app/PuzzleScreen.h"
#include "app/StartScreen.h"
#include "features/Copy.h"
#include "features/LayoutMode.h"
#include "features/OptionDialogs.h"
#include "features/PageSetup.h"
#include "features/Paste.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "puzzle/FontChoice.h"
#include "puzzle/Sounds.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"

namespace qm {

using namespace platform;

namespace {

constexpr std::string_view kLockedDiskText =
    "This puzzle is on a locked disk. You may edit it, but changes will not be saved.";
constexpr std::string_view kProgramCaption = "Quillmaze";

using enum PuzzleMode;
// These sets decide only whether an item is enabled or grayed; whether its popup is in the bar at
// all is PopupShownIn's decision.
constexpr ModeSet kAlways{NoPuzzle, Playing, LayoutMode, PrintLayout};
constexpr ModeSet kWithPuzzle{Playing, LayoutMode, PrintLayout};
constexpr ModeSet kOnThePuzzle{Playing, LayoutMode};
constexpr ModeSet kPlaying{Playing};
constexpr ModeSet kInLayoutMode{LayoutMode};
constexpr ModeSet kOnThePrintLayout{PrintLayout};

// The row callbacks see only MenuFacts, never the puzzle state, so a new check mark or label that
// depends on another setting needs a field there and a line in MenuFactsOf.
bool LayoutModeOn(const MenuFacts& f) { return f.mode == LayoutMode; }
bool PrintListBoxOn(const MenuFacts& f) { return f.printListBox; }
bool GridLinesOn(const MenuFacts& f) { return f.gridLines; }
std::string_view CaseLabel(const MenuFacts& f) { return f.lowerCase ? kToUpperCaseText : kToLowerCaseText; }

void InvalidateAndUpdate() {
    InvalidateRect(nullptr, false);
    UpdateMainWindow();
}

// The Word Search commands work on the open puzzle; with none they do nothing.
bool PuzzleOpen(const PuzzleState& s) { return s.file.puzzleRecord() && s.file.wordTable && s.file.grid; }

// ---- the File menu ----

void Close(PuzzleScreen& s) {
    // Close goes back one level at a time: from the Print Layout to the puzzle, and from the
    // puzzle to the start screen. With no puzzle it does nothing.
    if (s.state.mode == PuzzleMode::PrintLayout) {
        // Back to the puzzle, in the case the puzzle itself shows.
        if (const PuzzleRecord* record = s.state.file.puzzleRecord()) s.state.play.lowerCase = record->lowerCase != 0;
        LeavePrintLayout(s.state);
    } else if (s.state.mode != PuzzleMode::NoPuzzle) {
        // The question comes before the switch request, while the puzzle whose layout would be
        // saved is still open.
        if (LayoutChanged(ShownLayoutMode(s.state))) AskSaveLayout(s.state);
        PostSwitchRequest(StartScreenCode);  // destroying the screen closes the puzzle
    }
}

void PageSetup(PuzzleScreen& s) {
    // The dialog's outcome is not looked at, so in Print Layout the page is drawn again even after
    // a cancel.
    PageSetupDialog(s.state.program.margins);
    if (s.state.mode == PuzzleMode::PrintLayout) DrawPrintLayoutPage(s.state);
}

void ShowPrintLayout(PuzzleScreen& s) {
    // This is only a notice: the Print Layout is entered whatever the user answers.
    if (s.state.file.lockedDisk) MessageBox(kLockedDiskText, kProgramCaption, MB_OK | MB_ICONINFORMATION);
    // Layout Mode has to be left while the mode still says LayoutMode, so this comes before
    // EnterPrintLayout.
    if (s.state.mode == PuzzleMode::LayoutMode) LeaveLayoutModeForPrintLayout(s.state);
    Rect area = App().playArea;
    // The device context belongs to this if statement and is released at its end, before the Print
    // Layout is entered. If none can be had, only the blackening is skipped.
    if (const OwnedWindowDc dc{GetWindowDc()}) FillRect(dc.get(), area, GetStockBrush(StockBrush::Black));
    // The list box is a window of its own, so filling the play area does not take it away.
    if (s.state.list.listWindow) ShowListBox(s.state.list.listWindow, false);
    EnterPrintLayout(s.state);
}

void Exit(PuzzleScreen& s) {
    // The order matters here: the layout question needs the puzzle open, the Print Layout is left
    // before the puzzle under it is closed, and the quit message is posted last. Exit is enabled
    // in every mode, so these calls also run with no puzzle open.
    if (LayoutChanged(ShownLayoutMode(s.state))) AskSaveLayout(s.state);
    if (s.state.mode == PuzzleMode::PrintLayout) LeavePrintLayout(s.state);
    s.ClosePuzzle(true);
    PostQuitMessage(0);
}

// ---- the Word Search menu ----

void ChooseScreenPuzzleFont(PuzzleScreen& s) {
    if (!PuzzleOpen(s.state)) return;
    // Only an accepted choice marks the layout as changed, which is what later makes Close and
    // Exit ask about saving it.
    if (ChoosePuzzleFont(*s.state.file.puzzleRecord())) MarkLayoutChanged(ShownLayoutMode(s.state));
    s.RebuildGrid();  // also when the dialog was cancelled
    InvalidateAndUpdate();
}

void ChooseScreenListFont(PuzzleScreen& s) {
    if (!PuzzleOpen(s.state)) return;
    if (ChooseListFont(s.state.list, *s.state.file.puzzleRecord())) MarkLayoutChanged(ShownLayoutMode(s.state));
    // The columns depend on the font's measurements, so they are laid out again before the
    // repaint. This too happens whether or not a font was chosen.
    LayoutListColumns(s.state.file, s.state.notices, *s.state.file.puzzleRecord(), *s.state.file.wordTable,
                      ListFontFor(s.state.mode));
    InvalidateAndUpdate();
}

void PasteScreenPicture(PuzzleScreen& s) {
    if (!PuzzleOpen(s.state)) return;
    // Without a window device context the paste is dropped and the puzzle stays as it was.
    if (const OwnedWindowDc dc{GetWindowDc()})
        PastePicture(s.state.file, ShownLayoutMode(s.state), s.state.program.palette.get(), s.state.program.playArea,
                     dc.get());
}

using Target = PuzzleScreen;
// The two pointers after the mode set are the check mark and the label callbacks, in that order.
// Ids must be unique, because FindCommand stops at the first match. The lambdas capture nothing,
// which lets them convert to the plain function pointers a row holds.
constexpr CommandRow kRows[] = {
    // The File menu.
    {CommandId::Close, Popup::File, kWithPuzzle, nullptr, nullptr, &Close},
    {CommandId::PageSetup, Popup::File, kAlways, nullptr, nullptr, &PageSetup},
    {CommandId::PrintPuzzle, Popup::File, kWithPuzzle, nullptr, nullptr, [](Target& s) { PrintPuzzle(s.state); }},
    {CommandId::PrintSolution, Popup::File, kWithPuzzle, nullptr, nullptr, [](Target& s) { PrintSolution(s.state); }},
    {CommandId::PrintLayout, Popup::File, kOnThePuzzle, nullptr, nullptr, &ShowPrintLayout},
    {CommandId::Exit, Popup::File, kAlways, nullptr, nullptr, &Exit},
    {CommandId::About, Popup::File, kAlways, nullptr, nullptr, [](Target&) { ShowAboutBox(); }},
    // The Word Search menu: the editing commands work only in Layout Mode, the Clipboard copies
    // only outside it.
    {CommandId::LayoutMode, Popup::WordSearch, kOnThePuzzle, &LayoutModeOn, nullptr,
     [](Target& s) {
         // One command both enters and leaves Layout Mode, so its row is enabled in both modes,
         // unlike the editing rows below.
         if (PuzzleOpen(s.state)) ToggleLayoutMode(s.state);
     }},
    {CommandId::EditWordList, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) s.EditWordList();
     }},
    {CommandId::ListDisplay, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) ListDisplayCommand(s.state);
     }},
    {CommandId::WordDirections, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) WordDirectionsDialog(s.state);
     }},
    {CommandId::HintOptions, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) {
         // PuzzleOpen must come first here and in the rows below that dereference puzzleRecord(),
         // which is null when no puzzle is open.
         if (PuzzleOpen(s.state)) HintOptionsDialog(*s.state.file.puzzleRecord(), ShownLayoutMode(s.state));
     }},
    {CommandId::PuzzleFont, Popup::WordSearch, kInLayoutMode, nullptr, nullptr, &ChooseScreenPuzzleFont},
    {CommandId::ListFont, Popup::WordSearch, kInLayoutMode, nullptr, nullptr, &ChooseScreenListFont},
    {CommandId::Case, Popup::WordSearch, kInLayoutMode, nullptr, &CaseLabel,
     [](Target& s) {
         if (PuzzleOpen(s.state)) s.ToggleLowerCase();
     }},
    {CommandId::PastePicture, Popup::WordSearch, kInLayoutMode, nullptr, nullptr, &PasteScreenPicture},
    {CommandId::PasteSound, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) PasteSound(s.state.file);
     }},
    {CommandId::CopyPuzzlePict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) CopyPuzzlePict(*s.state.file.puzzleRecord(), s.state.program.palette.get());
     }},
    {CommandId::CopyKeyPict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) CopyKeyPict(s.state.file, s.state.program.palette.get());
     }},
    {CommandId::CopyListPict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state)) CopyListPict(*s.state.file.puzzleRecord(), s.state.program.palette.get());
     }},
    {CommandId::CopyFramePict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) {
         // The call takes nothing from the puzzle, but the test keeps it in line with the other
         // Word Search commands, which do nothing without one.
         if (PuzzleOpen(s.state)) CopyFramePict(s.state.program.palette.get());
     }},
    {CommandId::BackgroundColor, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) {
         if (PuzzleOpen(s.state))
             ChooseBackgroundColor(*s.state.file.puzzleRecord(), ShownLayoutMode(s.state), s.state.program.playArea);
     }},
    // The Print Layout menu.
    {CommandId::LayoutListDisplay, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutListDisplay(s.state); }},
    {CommandId::LayoutPuzzleFont, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutPuzzleFont(s.state); }},
    {CommandId::LayoutListFont, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutListFont(s.state); }},
    {CommandId::TitleFont, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutTitleFont(s.state); }},
    {CommandId::EditTitle, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutEditTitle(s.state); }},
    {CommandId::LayoutCase, Popup::PrintLayout, kOnThePrintLayout, nullptr, &CaseLabel,
     [](Target& s) { PrintLayoutSwitchCase(s.state); }},
    {CommandId::BorderOptions, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutBorderOptions(s.state); }},
    {CommandId::PrintListBox, Popup::PrintLayout, kOnThePrintLayout, &PrintListBoxOn, nullptr,
     [](Target& s) { PrintLayoutPrintListBox(s.state); }},
    {CommandId::LayoutPastePicture, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutPastePicture(s.state); }},
    {CommandId::GridLines, Popup::PrintLayout, kOnThePrintLayout, &GridLinesOn, nullptr,
     [](Target& s) { PrintLayoutGridLines(s.state); }},
    // Keys only.
    {CommandId::MenuBarToggle, Popup::None, kAlways, nullptr, nullptr, [](Target& s) { s.ToggleMenuBar(); }},
    // With no sound, only what plays stops.
    {CommandId::PlayFoundSound, Popup::None, kAlways, nullptr, nullptr,
     [](Target& s) { PlaySoundImage(s.state.file.parts.foundSound()); }},
    {CommandId::PlaySolvedSound, Popup::None, kAlways, nullptr, nullptr,
     [](Target& s) { PlaySoundImage(s.state.file.parts.solvedSound()); }},
};

// Looks the menu up on each call instead of keeping a handle. Popup::None gives null, so callers
// must test the result.
Menu PopupMenu(Popup popup) {
    const ScreenMenus& menus = App().menus;
    switch (popup) {
        case Popup::File: return menus.File();
        case Popup::WordSearch: return menus.WordSearch();
        case Popup::PrintLayout: return menus.PrintLayout();
        case Popup::None: break;
    }
    return nullptr;
}

}  // namespace

MenuFacts MenuFactsOf(PuzzleMode mode, const PlayState& play, const PrintLayoutSession* printLayout) {
    MenuFacts facts;
    facts.mode = mode;
    facts.lowerCase = play.lowerCase;
    // Outside the Print Layout there is no session, and both flags keep their default of false.
    if (printLayout) {
        facts.printListBox = printLayout->puzzle.printListBox;
        facts.gridLines = printLayout->puzzle.gridLines;
    }
    return facts;
}

std::span<const CommandRow> CommandTable() { return kRows; }

// Ids are compared as int, not narrowed to the enum's 16 bits: 65652 (65536 + 116) finds no row,
// where a narrowed value would match Close. The returned pointer is into the constant table, so it
// stays valid and must not be freed.
const CommandRow* FindCommand(int id) {
    for (const CommandRow& row : kRows)
        if (IdOf(row.id) == id) return &row;
    return nullptr;
}

bool PopupShownIn(Popup popup, PuzzleMode mode) {
    switch (popup) {
        case Popup::File: return true;
        // The Word Search popup stays in the bar with no puzzle open. None of its rows lists
        // NoPuzzle, so all its items are then grayed.
        case Popup::WordSearch: return mode != PrintLayout;
        case Popup::PrintLayout: return mode == PrintLayout;
        case Popup::None: break;
    }
    return false;
}

void InitCommandMenus(const MenuFacts& facts, std::optional<Popup> only) {
    for (const CommandRow& row : kRows) {
        // Two filters apply. With `only` set to File while Playing, the Word Search rows fail the
        // first. With no `only`, the key-only rows fail the second, since Popup::None is never
        // shown. Asking for PrintLayout while Playing therefore changes nothing.
        if ((only && row.popup != *only) || !PopupShownIn(row.popup, facts.mode)) continue;
        const Menu menu = PopupMenu(row.popup);
        if (!menu) continue;
        const int id = IdOf(row.id);
        // Both states are written each time, so nothing is left over from the previous mode. Going
        // from Playing to Layout Mode grays CopyPuzzlePict, whose set is kPlaying, and enables
        // EditWordList, whose set is kInLayoutMode.
        EnableMenuItem(menu, id, row.enabledIn.Has(facts.mode) ? ItemState::Enabled : ItemState::Grayed);
        // The mark is cleared as well as set, since false is passed on too. Rows without a
        // callback are not touched.
        if (row.checked) CheckMenuItem(menu, id, row.checked(facts));
        if (row.label) SetMenuItemText(menu, id, row.label(facts));
    }
}

}  // namespace qm
