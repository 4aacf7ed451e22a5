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
constexpr ModeSet kAlways{NoPuzzle, Playing, LayoutMode, PrintLayout};
constexpr ModeSet kWithPuzzle{Playing, LayoutMode, PrintLayout};
constexpr ModeSet kOnThePuzzle{Playing, LayoutMode};
constexpr ModeSet kPlaying{Playing};
constexpr ModeSet kInLayoutMode{LayoutMode};
constexpr ModeSet kOnThePrintLayout{PrintLayout};

bool LayoutModeOn(const MenuFacts& f) { return f.mode == LayoutMode; }
bool PrintListBoxOn(const MenuFacts& f) { return f.printListBox; }
bool GridLinesOn(const MenuFacts& f) { return f.gridLines; }
std::string_view CaseLabel(const MenuFacts& f) { return f.lowerCase ? kToUpperCaseText : kToLowerCaseText; }

void InvalidateAndUpdate() {
    InvalidateRect(nullptr, false);
    UpdateMainWindow();
}

// The Word Search commands work on the open puzzle; with none they do nothing.
bool PuzzleOpen(const DovoZezuziScreen& s) { return s.puzzleRecord() && s.wordTable && s.grid; }

// ---- the File menu ----

void Close(DovoZezuziScreen& s) {
    if (s.mode == PuzzleMode::PrintLayout) {
        // Back to the puzzle, in the case the puzzle itself shows.
        if (const PuzzleRecord* record = s.puzzleRecord()) s.lowerCase = record->lowerCase != 0;
        LeavePrintLayout(s);
    } else if (s.mode != PuzzleMode::NoPuzzle) {
        if (s.mode == PuzzleMode::LayoutMode && s.layoutChanged) AskSaveLayout(s);
        PostSwitchRequest(StartScreenCode);  // destroying the screen closes the puzzle
    }
}

void PageSetup(DovoZezuziScreen& s) {
    PageSetupDialog(s.program.margins);
    if (s.mode == PuzzleMode::PrintLayout) DrawPrintLayoutPage(s);
}

void ShowPrintLayout(DovoZezuziScreen& s) {
    if (s.lockedDisk) MessageBox(kLockedDiskText, kProgramCaption, MB_OK | MB_ICONINFORMATION);
    if (s.mode == PuzzleMode::LayoutMode) LeaveLayoutModeForPrintLayout(s);
    Rect area = App().playArea;
    if (Dc dc = GetWindowDc()) {
        FillRect(dc, area, GetStockBrush(StockBrush::Black));
        ReleaseDc(dc);
    }
    if (s.listWindow) ShowListBox(s.listWindow, false);
    EnterPrintLayout(s);
}

void Exit(DovoZezuziScreen& s) {
    if (s.mode == PuzzleMode::LayoutMode && s.layoutChanged) AskSaveLayout(s);
    if (s.mode == PuzzleMode::PrintLayout) LeavePrintLayout(s);
    s.ClosePuzzle(true);
    PostQuitMessage(0);
}

// ---- the Word Search menu ----

void ChooseScreenPuzzleFont(DovoZezuziScreen& s) {
    if (!PuzzleOpen(s)) return;
    ChoosePuzzleFont(s, *s.puzzleRecord());
    s.RebuildGrid();  // also when the dialog was cancelled
    InvalidateAndUpdate();
}

void ChooseScreenListFont(DovoZezuziScreen& s) {
    if (!PuzzleOpen(s)) return;
    ChooseListFont(s, *s.puzzleRecord());
    LayoutListColumns(s, *s.puzzleRecord(), *s.wordTable);
    InvalidateAndUpdate();
}

void PasteScreenPicture(DovoZezuziScreen& s) {
    if (!PuzzleOpen(s)) return;
    if (Dc dc = GetWindowDc()) {
        PastePicture(s, dc);
        ReleaseDc(dc);
    }
}

using Target = DovoZezuziScreen;
constexpr CommandRow kRows[] = {
    // The File menu.
    {CommandId::Close, Popup::File, kWithPuzzle, nullptr, nullptr, &Close},
    {CommandId::PageSetup, Popup::File, kAlways, nullptr, nullptr, &PageSetup},
    {CommandId::PrintPuzzle, Popup::File, kWithPuzzle, nullptr, nullptr, [](Target& s) { PrintPuzzle(s); }},
    {CommandId::PrintSolution, Popup::File, kWithPuzzle, nullptr, nullptr, [](Target& s) { PrintSolution(s); }},
    {CommandId::PrintLayout, Popup::File, kOnThePuzzle, nullptr, nullptr, &ShowPrintLayout},
    {CommandId::Exit, Popup::File, kAlways, nullptr, nullptr, &Exit},
    {CommandId::About, Popup::File, kAlways, nullptr, nullptr, [](Target&) { ShowAboutBox(); }},
    // The Word Search menu: the editing commands work only in Layout Mode, the Clipboard copies
    // only outside it.
    {CommandId::LayoutMode, Popup::WordSearch, kOnThePuzzle, &LayoutModeOn, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) ToggleLayoutMode(s); }},
    {CommandId::EditWordList, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) s.EditWordList(); }},
    {CommandId::ListDisplay, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) ListDisplayCommand(s); }},
    {CommandId::WordDirections, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) WordDirectionsDialog(s); }},
    {CommandId::HintOptions, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) HintOptionsDialog(s); }},
    {CommandId::PuzzleFont, Popup::WordSearch, kInLayoutMode, nullptr, nullptr, &ChooseScreenPuzzleFont},
    {CommandId::ListFont, Popup::WordSearch, kInLayoutMode, nullptr, nullptr, &ChooseScreenListFont},
    {CommandId::Case, Popup::WordSearch, kInLayoutMode, nullptr, &CaseLabel,
     [](Target& s) { if (PuzzleOpen(s)) s.ToggleLowerCase(); }},
    {CommandId::PastePicture, Popup::WordSearch, kInLayoutMode, nullptr, nullptr, &PasteScreenPicture},
    {CommandId::PasteSound, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) PasteSound(s); }},
    {CommandId::CopyPuzzlePict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) CopyPuzzlePict(s); }},
    {CommandId::CopyKeyPict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) CopyKeyPict(s); }},
    {CommandId::CopyListPict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) CopyListPict(s); }},
    {CommandId::CopyFramePict, Popup::WordSearch, kPlaying, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) CopyFramePict(s); }},
    {CommandId::BackgroundColor, Popup::WordSearch, kInLayoutMode, nullptr, nullptr,
     [](Target& s) { if (PuzzleOpen(s)) ChooseBackgroundColor(s); }},
    // The Print Layout menu.
    {CommandId::LayoutListDisplay, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutListDisplay(s); }},
    {CommandId::LayoutPuzzleFont, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutPuzzleFont(s); }},
    {CommandId::LayoutListFont, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutListFont(s); }},
    {CommandId::TitleFont, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutTitleFont(s); }},
    {CommandId::EditTitle, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutEditTitle(s); }},
    {CommandId::LayoutCase, Popup::PrintLayout, kOnThePrintLayout, nullptr, &CaseLabel,
     [](Target& s) { PrintLayoutSwitchCase(s); }},
    {CommandId::BorderOptions, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutBorderOptions(s); }},
    {CommandId::PrintListBox, Popup::PrintLayout, kOnThePrintLayout, &PrintListBoxOn, nullptr,
     [](Target& s) { PrintLayoutPrintListBox(s); }},
    {CommandId::LayoutPastePicture, Popup::PrintLayout, kOnThePrintLayout, nullptr, nullptr,
     [](Target& s) { PrintLayoutPastePicture(s); }},
    {CommandId::GridLines, Popup::PrintLayout, kOnThePrintLayout, &GridLinesOn, nullptr,
     [](Target& s) { PrintLayoutGridLines(s); }},
    // Keys only.
    {CommandId::MenuBarToggle, Popup::None, kAlways, nullptr, nullptr, [](Target& s) { s.ToggleMenuBar(); }},
    // With no sound, only what plays stops.
    {CommandId::PlayFoundSound, Popup::None, kAlways, nullptr, nullptr,
     [](Target& s) { PlaySoundImage(s.parts.foundSound()); }},
    {CommandId::PlaySolvedSound, Popup::None, kAlways, nullptr, nullptr,
     [](Target& s) { PlaySoundImage(s.parts.solvedSound()); }},
};

Menu PopupMenu(Popup popup) {
    const Application& app = App();
    switch (popup) {
        case Popup::File: return app.fileMenu;
        case Popup::WordSearch: return app.dovoZezuziMenu;
        case Popup::PrintLayout: return app.printLayoutMenu;
        case Popup::None: break;
    }
    return nullptr;
}

}  // namespace

MenuFacts MenuFactsOf(const PuzzleState& state) {
    MenuFacts facts;
    facts.mode = state.mode;
    facts.lowerCase = state.lowerCase;
    facts.printListBox = state.printListBox;
    facts.gridLines = state.gridLines;
    return facts;
}

std::span<const CommandRow> CommandTable() { return kRows; }

const CommandRow* FindCommand(int id) {
    for (const CommandRow& row : kRows)
        if (IdOf(row.id) == id) return &row;
    return nullptr;
}

bool PopupShownIn(Popup popup, PuzzleMode mode) {
    switch (popup) {
        case Popup::File: return true;
        case Popup::WordSearch: return mode != PrintLayout;
        case Popup::PrintLayout: return mode == PrintLayout;
        case Popup::None: break;
    }
    return false;
}

void InitCommandMenus(const MenuFacts& facts, std::optional<Popup> only) {
    for (const CommandRow& row : kRows) {
        if ((only && row.popup != *only) || !PopupShownIn(row.popup, facts.mode)) continue;
        const Menu menu = PopupMenu(row.popup);
        if (!menu) continue;
        const int id = IdOf(row.id);
        EnableMenuItem(menu, id, row.enabledIn.Has(facts.mode) ? ItemState::Enabled : ItemState::Grayed);
        if (row.checked) CheckMenuItem(menu, id, row.checked(facts));
        if (row.label) SetMenuItemText(menu, id, row.label(facts));
    }
}

}  // namespace qm
