#include "app/PuzzleScreen.h"

#include <ctime>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "print/LayoutMouse.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "app/StartScreen.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "features/Copy.h"
#include "features/LayoutMode.h"
#include "features/OptionDialogs.h"
#include "features/PageSetup.h"
#include "features/Paste.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Building.h"
#include "puzzle/FontChoice.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/Solving.h"
#include "puzzle/Sounds.h"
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
// The Word Search menu.
constexpr int kLayoutMode = 101;
constexpr int kEditWordList = 102;
constexpr int kListDisplay = 103;
constexpr int kWordDirections = 104;
constexpr int kHintOptions = 105;
constexpr int kPuzzleFont = 106;
constexpr int kListFont = 107;
constexpr int kCase = 108;
constexpr int kPastePicture = 109;
constexpr int kPasteSound = 110;
constexpr int kCopyPuzzlePict = 111;
constexpr int kCopyKeyPict = 112;
constexpr int kCopyListPict = 113;
constexpr int kCopyFramePict = 114;
constexpr int kBackgroundColor = 138;
// The File menu.
constexpr int kClose = 116;
constexpr int kPageSetup = 117;
constexpr int kPrintPuzzle = 118;
constexpr int kPrintSolution = 119;
constexpr int kPrintLayout = 120;
constexpr int kExit = 121;
constexpr int kAbout = 135;
// The Print Layout menu.
constexpr int kLayoutListDisplay = 122;
constexpr int kLayoutPastePicture = 130;
constexpr int kLayoutCase = 127;
constexpr int kPrintListBox = 129;
constexpr int kGridLines = 134;
// Accelerators only, and the bar's own.
constexpr int kMenuBarToggle = 133;
constexpr int kPlayFoundSound = 151;
constexpr int kPlaySolvedSound = 152;
constexpr uint32_t kRepeatBit = 1u << 30;

constexpr std::string_view kLockedDiskText =
    "This puzzle is on a locked disk. You may edit it, but changes will not be saved.";
constexpr std::string_view kProgramCaption = "Quillmaze";
constexpr std::string_view kShowUpperCase = "Upper &Case";
constexpr std::string_view kShowLowerCase = "Lower &Case";

void EnableItems(Menu menu, std::initializer_list<int> ids, bool enable) {
    for (int id : ids) EnableMenuItem(menu, id, enable ? ItemState::Enabled : ItemState::Grayed);
}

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

PuzzleScreen::PuzzleScreen() : PuzzleState(TheScreenNotices(), TheScreenDocumentUi()), codec_(App().palette) {}

PuzzleScreen::~PuzzleScreen() {
    // Escape on the Print Layout ends the screen without leaving it: the page and its puzzle go
    // here, and the Word Search popup is back in the bar, so each popup is destroyed once.
    ReleasePrintLayout(*this);
    if (documentLoaded) ClosePuzzle(true);
    Application& app = App();
    // A bar that Ctrl+Space took away is nobody's once the screen goes: the next screen sets a
    // bar of its own and would never see this one.
    if (app.hiddenMenu && app.hiddenMenu == app.menuBar && GetMenuBar() != app.hiddenMenu) {
        OwnedMenu hidden(std::exchange(app.hiddenMenu, nullptr));
        ForgetMenuHandles(hidden.get());
    }
    if (app.printLayoutMenu) {
        // Detached from the bar, so destroying the bar did not take it along.
        const Menu popup = std::exchange(app.printLayoutMenu, nullptr);
        if (GetMenuBar() == nullptr || popup != GetSubMenu(GetMenuBar(), 2)) OwnedMenu(popup).reset();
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
            OwnedMenu(previous).reset();  // nobody's bar now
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
    ShowHintLetter(*this, key);
}

void PuzzleScreen::KeyUp(uint32_t key, uint32_t) {
    if (layoutMode || inPrintLayout) return;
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
    const int id = int(wParam & 0xFFFF);
    SetCursorShape(CursorShape::Wait);
    if ((id >= kLayoutMode && id <= kCopyFramePict) || id == kBackgroundColor) {
        DovoZezuziCommand(id);
    } else if ((id >= kClose && id <= kExit) || id == kAbout) {
        FileCommand(id);
    } else if ((id >= kLayoutListDisplay && id <= kLayoutPastePicture) || id == kGridLines) {
        PrintLayoutCommand(*this, id);
    } else if (id == kMenuBarToggle) {
        ToggleMenuBar();
    } else if (id == kPlayFoundSound) {
        PlaySoundImage(parts.foundSound());  // with none, only what plays stops
    } else if (id == kPlaySolvedSound) {
        PlaySoundImage(parts.solvedSound());
    }
    SetCursorShape(CursorShape::Arrow);
}

void DovoZezuziScreen::FileCommand(int id) {
    switch (id) {
        case kClose:
            if (inPrintLayout) {
                // Back to the puzzle, in the case the puzzle itself shows.
                if (const PuzzleRecord* record = puzzleRecord()) lowerCase = record->lowerCase != 0;
                LeavePrintLayout(*this);
            } else if (documentLoaded) {
                if (layoutMode && layoutChanged) AskSaveLayout(*this);
                PostSwitchRequest(StartScreenCode);  // destroying the screen closes the puzzle
            }
            break;
        case kPageSetup:
            PageSetupDialog();
            if (inPrintLayout) DrawPrintLayoutPage(*this);
            break;
        case kPrintPuzzle:
            printSolution = false;
            PrintCurrentPage(*this);
            break;
        case kPrintSolution:
            printSolution = true;
            PrintCurrentPage(*this);
            printSolution = false;
            break;
        case kPrintLayout: {
            if (lockedDisk) MessageBox(kLockedDiskText, kProgramCaption, MB_OK | MB_ICONINFORMATION);
            if (layoutMode) LeaveLayoutModeForPrintLayout(*this);
            Rect area = App().playArea;
            if (const OwnedWindowDc dc{GetWindowDc()}) FillRect(dc.get(), area, GetStockBrush(StockBrush::Black));
            if (listWindow) ShowListBox(listWindow, false);
            EnterPrintLayout(*this);
            break;
        }
        case kExit:
            if (layoutMode && layoutChanged) AskSaveLayout(*this);
            if (inPrintLayout) LeavePrintLayout(*this);
            ClosePuzzle(true);
            PostQuitMessage(0);
            break;
        case kAbout: ShowAboutBox(); break;
        default: break;
    }
}

void DovoZezuziScreen::DovoZezuziCommand(int id) {
    PuzzleRecord* record = puzzleRecord();
    // Every command below works on the open puzzle.
    if (!record || !wordTable || !grid) return;
    switch (id) {
        case kLayoutMode: ToggleLayoutMode(*this); break;
        case kEditWordList: EditWordList(); break;
        case kListDisplay: ListDisplayCommand(*this); break;
        case kWordDirections: WordDirectionsDialog(*this); break;
        case kHintOptions: HintOptionsDialog(*this); break;
        case kPuzzleFont:
            ChoosePuzzleFont(*this, *record);
            RebuildGrid();  // also when the dialog was cancelled
            InvalidateAndUpdate();
            break;
        case kListFont:
            ChooseListFont(*this, *record);
            LayoutListColumns(*this, *record, *wordTable);
            InvalidateAndUpdate();
            break;
        case kCase: ToggleLowerCase(); break;
        case kPastePicture:
            if (const OwnedWindowDc dc{GetWindowDc()}) PastePicture(*this, dc.get());
            break;
        case kPasteSound: PasteSound(*this); break;
        case kCopyPuzzlePict: CopyPuzzlePict(*this); break;
        case kCopyKeyPict: CopyKeyPict(*this); break;
        case kCopyListPict: CopyListPict(*this); break;
        case kCopyFramePict: CopyFramePict(*this); break;
        case kBackgroundColor: ChooseBackgroundColor(*this); break;
        default: break;
    }
}

void DovoZezuziScreen::RebuildGrid() {
    ClearPlacements(*wordTable);
    grid = std::make_unique<LetterGrid>();
    SizeGrid(*this, false, *puzzleRecord(), *grid);
    Regenerate(*this, *puzzleRecord(), *grid, *wordTable);
}

void DovoZezuziScreen::EditWordList() {
    if (!layoutMode || !document || !wordTable || !puzzleRecord()) return;
    ByteBlock block(kWordListBlockSize, 0);
    document->SetWordListBlock(&block);
    const std::string stored = document->LoadList();
    std::copy_n(stored.begin(), std::min(stored.size(), kMaxWordListText), block.begin());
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
    if (layoutMode) {
        LayoutClick(*this, point);
    } else if (inPrintLayout) {
        PrintLayoutMouseDown(*this, point);
    } else {
        PlayClick(point);
    }
}

void DovoZezuziScreen::Paint(Dc dc) {
    if (inPrintLayout) {
        PaintPrintLayout(*this, dc);
        return;
    }
    PuzzleScreen::Paint(dc);
}

void DovoZezuziScreen::InitMenu(Menu) {
    const Application& app = App();
    if (inPrintLayout) {
        EnableMenuItem(app.fileMenu, kPrintLayout, ItemState::Grayed);
        SetMenuItemText(app.printLayoutMenu, kLayoutCase, lowerCase ? kShowUpperCase : kShowLowerCase);
        CheckMenuItem(app.printLayoutMenu, kPrintListBox, printListBox);
        CheckMenuItem(app.printLayoutMenu, kGridLines, gridLines);
        return;
    }
    EnableMenuItem(app.fileMenu, kPrintLayout, ItemState::Enabled);
    Menu menu = app.dovoZezuziMenu;
    SetMenuItemText(menu, kCase, lowerCase ? kShowUpperCase : kShowLowerCase);
    // The editing commands work only in Layout Mode, the Clipboard copies only outside it.
    CheckMenuItem(menu, kLayoutMode, layoutMode);
    EnableItems(menu, {kEditWordList, kListDisplay, kWordDirections, kHintOptions, kPuzzleFont, kListFont, kCase,
                       kPastePicture, kPasteSound, kBackgroundColor},
                layoutMode);
    EnableItems(menu, {kCopyPuzzlePict, kCopyKeyPict, kCopyListPict, kCopyFramePict}, !layoutMode);
}

void DovoZezuziScreen::CheckListDisplay(const PuzzleRecord& record, const WordTable& table) {
    if (!layoutMode) CheckListShowsAll(*this, record, table);
}

}  // namespace qm
