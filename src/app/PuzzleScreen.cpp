#include "app/PuzzleScreen.h"

#include <ctime>

#include <algorithm>
#include <memory>
#include <string>

#include "app/CommandTable.h"
#include "print/LayoutMouse.h"
#include "print/PrintLayout.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "engine/WordTable.h"
#include "platform/Dialogs.h"
#include "features/LayoutMode.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/Solving.h"
#include "puzzle/WordListDialog.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr int kPuzzleMenu = 137;
constexpr uint32_t kRepeatBit = 1u << 30;

void InvalidateAndUpdate() {
    InvalidateRect(nullptr, false);
    UpdateMainWindow();
}

// Boxes of the open puzzle are shown on the screen; the services hold no state of their own.
ScreenNotices& TheScreenNotices() {
    static ScreenNotices notices;
    return notices;
}
ScreenDocumentUi& TheScreenDocumentUi() {
    static ScreenDocumentUi ui;
    return ui;
}

}  // namespace

PuzzleScreen::PuzzleScreen() : PuzzleState(TheScreenNotices(), TheScreenDocumentUi(), App()), codec_(App().palette) {}

PuzzleScreen::~PuzzleScreen() {
    // Escape on the Print Layout ends the screen without leaving it: the page and its puzzle go
    // here, and the Word Search popup is back in the bar, so each popup is destroyed once.
    ReleasePrintLayout(*this);
    if (mode != PuzzleMode::NoPuzzle) ClosePuzzle(true);
    Application& app = App();
    // A bar that Ctrl+Space took away is nobody's once the screen goes: the next screen sets a
    // bar of its own and would never see this one.
    if (app.hiddenMenu && app.hiddenMenu == app.menuBar && GetMenuBar() != app.hiddenMenu) {
        Menu hidden = app.hiddenMenu;
        ForgetMenuHandles(hidden);
        DestroyMenu(hidden);
        app.hiddenMenu = nullptr;
    }
    if (app.printLayoutMenu) {
        // Detached from the bar, so destroying the bar did not take it along.
        if (GetMenuBar() == nullptr || app.printLayoutMenu != GetSubMenu(GetMenuBar(), 2))
            DestroyMenu(app.printLayoutMenu);
        app.printLayoutMenu = nullptr;
    }
}

void PuzzleScreen::Activate() {
    document.reset();
    listWindow = nullptr;
    listFont = nullptr;
    path.clear();
    solved = lowerCase = lockedDisk = listFull = false;
    mode = PuzzleMode::NoPuzzle;
    hintMarks = {'*', '*'};
    printing = false;
    wordTable.reset();
    grid.reset();
    program.random.Seed(uint32_t(std::time(nullptr)));
    OpenAtStart();
    BuildPuzzleMenu();
    UpdateFileMenu();
}

void PuzzleScreen::BuildPuzzleMenu() {
    Application& app = App();
    Menu bar = LoadMenuResource(kPuzzleMenu);
    if (bar) {
        Menu previous = GetMenuBar();
        app.menuBar = bar;
        SetMenuBar(bar);
        app.fileMenu = GetSubMenu(bar, 0);
        app.dovoZezuziMenu = GetSubMenu(bar, 1);
        app.printLayoutMenu = GetSubMenu(bar, 2);
        RemoveMenuItem(bar, 2);  // kept apart; the Print Layout puts it back
        if (previous && previous != bar) {
            ForgetMenuHandles(previous);
            DestroyMenu(previous);
        }
        DrawMenuBar();
    }
    PositionPlayArea(2);
}

void PuzzleScreen::UpdateFileMenu() {
    if (!platform::HasMenuBar() || !App().fileMenu) return;
    InitCommandMenus(MenuFactsOf(*this), Popup::File);
    DrawMenuBar();
}

void PuzzleScreen::KeyDown(uint32_t key, uint32_t keyData) {
    if (key == VK_ESCAPE) PostSwitchRequest(StartScreenCode);
    if (mode == PuzzleMode::LayoutMode || mode == PuzzleMode::PrintLayout || (keyData & kRepeatBit)) return;
    ShowHintLetter(*this, key);
}

void PuzzleScreen::KeyUp(uint32_t key, uint32_t) {
    if (mode == PuzzleMode::LayoutMode || mode == PuzzleMode::PrintLayout) return;
    HideHintLetter(*this, key);
}

void PuzzleScreen::LButtonDown(uint64_t, int16_t x, int16_t y) {
    Point point{x, y};
    ClientToAreaPoint(point);
    clickPoint = point;
    PlayClick(point);
}

void PuzzleScreen::PlayClick(Point point) {
    if (PressOnPuzzle(*this, point)) PostSwitchRequest(StartScreenCode);
}

void PuzzleScreen::Paint(Dc dc) {
    Rect area = App().playArea;
    FillRect(dc, area, GetStockBrush(StockBrush::White));
    if (mode != PuzzleMode::NoPuzzle) PaintPuzzle(*this, dc);
}

void PuzzleScreen::ClosePuzzle(bool closeFile) {
    if (closeFile && document) document->Close();
    parts.Attach(nullptr);
    document.reset();
    if (mode != PuzzleMode::NoPuzzle) ReleasePuzzle();
    mode = PuzzleMode::NoPuzzle;
    solved = false;
    FlushInput();
}

void PuzzleScreen::ReleasePuzzle() {
    DestroyScrollingList(*this);
    parts.FreeAll();
    wordTable.reset();
    grid.reset();
}

// ---- DovoZezuziScreen ----

void DovoZezuziScreen::Activate() {
    mode = PuzzleMode::NoPuzzle;
    parts.SetPrintLayoutRecord(nullptr);
    PuzzleScreen::Activate();
}

void DovoZezuziScreen::OpenAtStart() {
    // The puzzle of the command line is for the first visit alone; when it cannot be opened the
    // user has the Open dialog as on any visit.
    Application& app = App();
    if (app.startPuzzle) {
        const std::string given = std::move(*app.startPuzzle);
        app.startPuzzle.reset();
        if (OpenStartPuzzle(given)) return;
    }
    std::string chosen;
    if (!ShowOpenDialog(chosen)) {
        PostSwitchRequest(StartScreenCode);
        return;
    }
    if (App().createNewRequested) {
        NewPuzzle();
        return;
    }
    path = chosen;
    LoadPuzzle(path);
}

void DovoZezuziScreen::Command(uint64_t wParam, uint16_t, uint16_t) {
    const CommandRow* row = FindCommand(int(wParam & 0xFFFF));
    SetCursorShape(CursorShape::Wait);
    if (row) row->run(*this);
    SetCursorShape(CursorShape::Arrow);
}

void DovoZezuziScreen::RebuildGrid() {
    ClearPlacements(*wordTable);
    grid = std::make_unique<LetterGrid>();
    SizeGrid(*this, false, *puzzleRecord(), *grid);
    Regenerate(*this, *puzzleRecord(), *grid, *wordTable);
}

void DovoZezuziScreen::EditWordList() {
    if (mode != PuzzleMode::LayoutMode || !document || !wordTable || !puzzleRecord()) return;
    ByteBlock block(kWordListBlockSize, 0);
    document->SetWordListBlock(&block);
    const std::string stored = document->LoadList();
    // An older file's longer list is cut where a line ends, never inside a word, and told.
    const size_t kept = WholeLinesLength(stored, kMaxWordListText);
    std::copy_n(stored.begin(), kept, block.begin());
    if (kept < stored.size()) platform::MessageBox(kWordListCutText, "FYI", platform::MB_OK | platform::MB_ICONINFORMATION);
    if (EnterWordList(block)) {
        document->SetModified(true);
        document->Write();
        // From the file, not from the block: a save that was refused leaves the old list.
        ClearPlacements(*wordTable);
        ParseWordList(*this);
        RebuildGrid();
    }
    document->SetWordListBlock(nullptr);
}

void DovoZezuziScreen::ToggleLowerCase() {
    PuzzleRecord* record = puzzleRecord();
    if (!record || !wordTable) return;
    lowerCase = !lowerCase;
    record->lowerCase = lowerCase ? 1 : 0;
    RebuildGrid();
    layoutChanged = true;
    InvalidateAndUpdate();
}

void DovoZezuziScreen::ToggleMenuBar() {
    if (platform::HasMenuBar()) {
        HideMenuBar();
        PositionPlayArea(1);
    } else {
        RestoreMenuBar();
        PositionPlayArea(0);
    }
    PlaceListWindow(*this);
    Rect area = App().playArea;
    InvalidateRect(&area, false);
}

void DovoZezuziScreen::LButtonDown(uint64_t, int16_t x, int16_t y) {
    Point point{x, y};
    ClientToAreaPoint(point);
    clickPoint = point;
    if (mode == PuzzleMode::LayoutMode) {
        LayoutClick(*this, point);
    } else if (mode == PuzzleMode::PrintLayout) {
        PrintLayoutMouseDown(*this, point);
    } else {
        PlayClick(point);
    }
}

void DovoZezuziScreen::Paint(Dc dc) {
    if (mode == PuzzleMode::PrintLayout) {
        PaintPrintLayout(*this, dc);
        return;
    }
    PuzzleScreen::Paint(dc);
}

void DovoZezuziScreen::InitMenu(Menu) { InitCommandMenus(MenuFactsOf(*this)); }

void DovoZezuziScreen::CheckListDisplay(const PuzzleRecord& record, const WordTable& table) {
    if (mode != PuzzleMode::LayoutMode) CheckListShowsAll(*this, record, table);
}

}  // namespace qm
