#include "app/PuzzleScreen.h"

#include <ctime>

#include "app/StartScreen.h"
#include "engine/Random.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "shell/FileDialogs.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr int kPuzzleMenu = 137;
constexpr int kClose = 116;
constexpr int kPageSetup = 117;
constexpr int kPrintPuzzle = 118;
constexpr int kPrintSolution = 119;
constexpr int kPrintLayout = 120;
constexpr int kExit = 121;
constexpr int kAbout = 135;
constexpr uint32_t kRepeatBit = 1u << 30;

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

PuzzleScreen::PuzzleScreen() : PuzzleState(TheScreenNotices(), TheScreenDocumentUi()), codec_(App().palette) {}

PuzzleScreen::~PuzzleScreen() {
    if (documentLoaded) ClosePuzzle(true);
    Application& app = App();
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
    solved = lowerCase = documentLoaded = lockedDisk = listFull = false;
    hintMarks = {'*', '*'};
    printing = false;
    wordTable.reset();
    grid.reset();
    SeedRandom(uint32_t(std::time(nullptr)));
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
    Menu file = App().fileMenu;
    if (!platform::HasMenuBar() || !file) return;
    ItemState loaded = documentLoaded ? ItemState::Enabled : ItemState::Grayed;
    EnableMenuItem(file, kClose, loaded);
    EnableMenuItem(file, kPageSetup, ItemState::Enabled);
    EnableMenuItem(file, kPrintPuzzle, loaded);
    EnableMenuItem(file, kPrintSolution, loaded);
    EnableMenuItem(file, kPrintLayout, loaded);
    EnableMenuItem(file, kExit, ItemState::Enabled);
    DrawMenuBar();
}

void PuzzleScreen::KeyDown(uint32_t key, uint32_t keyData) {
    if (key == VK_ESCAPE) PostSwitchRequest(StartScreenCode);
    if (layoutMode || inPrintLayout || (keyData & kRepeatBit)) return;
    // Hint letters are shown here once solving is in place.
}

void PuzzleScreen::KeyUp(uint32_t, uint32_t) {}

void PuzzleScreen::LButtonDown(uint64_t, int16_t x, int16_t y) {
    Point point{x, y};
    ClientToAreaPoint(point);
    clickPoint = point;
    PlayClick(point);
}

void PuzzleScreen::PlayClick(Point point) { clickPoint = point; }

void PuzzleScreen::Paint(Dc dc) {
    Rect area = App().playArea;
    FillRect(dc, area, GetStockBrush(StockBrush::White));
    if (documentLoaded) PaintPuzzle(*this, dc);
}

void PuzzleScreen::FileCommand(int id) {
    switch (id) {
        case kClose:
            if (documentLoaded) PostSwitchRequest(StartScreenCode);
            break;
        case kExit:
            ClosePuzzle(true);
            PostQuitMessage(0);
            break;
        case kAbout: ShowAboutBox(); break;
        default: break;
    }
}

void PuzzleScreen::ClosePuzzle(bool closeFile) {
    if (closeFile && document) document->Close();
    parts.Attach(nullptr);
    document.reset();
    if (documentLoaded) ReleasePuzzle();
    documentLoaded = false;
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
    layoutMode = false;
    parts.SetPrintLayoutRecord(nullptr);
    inPrintLayout = false;
    PuzzleScreen::Activate();
}

void DovoZezuziScreen::OpenAtStart() {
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
    int id = int(wParam & 0xFFFF);
    SetCursorShape(CursorShape::Wait);
    if ((id >= kClose && id <= kExit) || id == kAbout) FileCommand(id);
    SetCursorShape(CursorShape::Arrow);
}

void DovoZezuziScreen::LButtonDown(uint64_t flags, int16_t x, int16_t y) {
    // Layout Mode and the Print Layout take presses of their own once they exist; until then
    // nothing sets their flags.
    PuzzleScreen::LButtonDown(flags, x, y);
}

void DovoZezuziScreen::Paint(Dc dc) { PuzzleScreen::Paint(dc); }

void DovoZezuziScreen::InitMenu(Menu) {}

void DovoZezuziScreen::CheckListDisplay(const PuzzleRecord& record, const WordTable& table) {
    if (!layoutMode) CheckListShowsAll(*this, record, table);
}

}  // namespace qm
