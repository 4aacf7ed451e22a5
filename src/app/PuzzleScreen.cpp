#include "app/PuzzleScreen.h"

#include <ctime>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/CommandTable.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "engine/WordTable.h"
#include "features/LayoutMode.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "print/LayoutMouse.h"
#include "print/PrintLayout.h"
#include "puzzle/Building.h"
#include "puzzle/CellSelection.h"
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
// Bit 30 of a key message's data is set when the key was already down, so it marks auto-repeat.
constexpr uint32_t kRepeatBit = 1u << 30;

// Repaints now instead of when the message queue next runs dry. The background is not erased
// first, because Paint fills the whole play area itself.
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

PuzzleScreen::PuzzleScreen() : codec_(App().palette.get()), state(TheScreenNotices(), TheScreenDocumentUi(), App()) {}

PuzzleScreen::~PuzzleScreen() {
    // Escape on the Print Layout ends the screen without leaving it: closing the puzzle ends the
    // mode, whose session puts the Word Search popup back in the bar while the context still
    // holds it.
    if (state.mode != PuzzleMode::NoPuzzle) ClosePuzzle(true);
}

void PuzzleScreen::Activate() {
    state.file.parts.SetPrintLayoutRecord(nullptr);
    state.file.document.reset();
    state.list.listWindow = nullptr;
    state.list.listFont = nullptr;
    state.file.path.clear();
    state.play.solved = state.play.lowerCase = state.file.lockedDisk = state.list.listFull = false;
    state.mode = PuzzleMode::NoPuzzle;
    state.play.hintMarks = {'*', '*'};
    selection_.Forget();
    state.file.wordTable.reset();
    state.file.grid.reset();
    state.program.random.Seed(uint32_t(std::time(nullptr)));
    OpenAtStart();
    BuildPuzzleMenu();
    UpdateFileMenu();
}

void PuzzleScreen::BuildPuzzleMenu() {
    ScreenMenus& menus = App().menus;
    const Menu before = menus.Bar();
    menus.ShowPuzzleBar(OwnedMenu(LoadMenuResource(kPuzzleMenu)));
    if (menus.Bar() != before) DrawMenuBar();
    PositionPlayArea(2);
}

void PuzzleScreen::UpdateFileMenu() {
    if (!platform::HasMenuBar() || !App().menus.File()) return;
    InitCommandMenus(MenuFactsOf(state.mode, state.play, ShownPrintLayout(state)), Popup::File);
    DrawMenuBar();
}

void PuzzleScreen::KeyDown(uint32_t key, uint32_t keyData) {
    const bool repeat = keyData & kRepeatBit;
    const bool playing = state.mode == PuzzleMode::Playing;
    // A run being selected is cancelled by the first Escape; the next one leaves. A held Escape's
    // repeats do neither.
    if (key == VK_ESCAPE && !repeat && !(playing && selection_.Cancel(state.file))) PostSwitchRequest(StartScreenCode);
    if (CellSelection::IsSelectionKey(key)) {
        // Never a hint: an arrow held must not take the slot a letter needs.
        if (playing) selection_.KeyDown(state.file, key);
        return;
    }
    if (state.mode == PuzzleMode::LayoutMode || state.mode == PuzzleMode::PrintLayout || repeat) return;
    selection_.Lift(state.file);
    ShowHintLetter(state.file, state.play, state.program.playArea, key);
    selection_.Lay(state.file);
}

void PuzzleScreen::KeyUp(uint32_t key, uint32_t) {
    const bool playing = state.mode == PuzzleMode::Playing;
    if (CellSelection::IsSelectionKey(key)) {
        if (playing && selection_.KeyUp(state.file, state.play, state.list, key) && ShowSolved(state))
            PostSwitchRequest(StartScreenCode);
        return;
    }
    if (state.mode == PuzzleMode::LayoutMode || state.mode == PuzzleMode::PrintLayout) return;
    selection_.Lift(state.file);
    HideHintLetter(state.file, state.play, state.program.playArea, key);
    selection_.Lay(state.file);
}

void PuzzleScreen::PlayClick(Point point) {
    if (selection_.WaitsForClick()) {
        selection_.SecondClick(state.file, state.play, state.list, point);
        if (ShowSolved(state)) PostSwitchRequest(StartScreenCode);
        return;
    }
    selection_.Clear(state.file);  // the keys' cursor goes: the press draws as it always has
    std::optional<CellPosition> clicked;
    if (PressOnPuzzle(state, point, &clicked)) {
        PostSwitchRequest(StartScreenCode);
        return;
    }
    if (clicked) selection_.BeginClicks(state.file, *clicked);
}

bool PuzzleScreen::HasIdleWork() const { return selection_.PointerMoved(); }

void PuzzleScreen::Idle() { selection_.FollowPointer(state.file); }

void PuzzleScreen::Paint(Dc dc) {
    if (state.mode == PuzzleMode::PrintLayout) {
        PaintPrintLayout(state, dc);
        return;
    }
    Rect area = App().playArea;
    FillRect(dc, area, GetStockBrush(StockBrush::White));
    if (state.mode != PuzzleMode::NoPuzzle)
        PaintPuzzle(state.file, state.play, state.list, state.notices, state.program.playArea, dc,
                    state.mode == PuzzleMode::LayoutMode);
    if (state.mode == PuzzleMode::Playing) selection_.Painted(state.file, dc);
}

void PuzzleScreen::ClosePuzzle(bool closeFile) {
    selection_.Forget();
    EndMode(state);
    if (closeFile && state.file.document) state.file.document->Close();
    state.file.parts.Attach(nullptr);
    state.file.document.reset();
    if (state.mode != PuzzleMode::NoPuzzle) ReleasePuzzle();
    state.mode = PuzzleMode::NoPuzzle;
    state.play.solved = false;
    FlushInput();
}

void PuzzleScreen::ReleasePuzzle() {
    DestroyScrollingList(state.list);
    state.file.parts.FreeAll();
    state.file.wordTable.reset();
    state.file.grid.reset();
}

void PuzzleScreen::OpenAtStart() {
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
    state.file.path = chosen;
    LoadPuzzle(state.file.path);
}

void PuzzleScreen::Command(uint64_t wParam, uint16_t, uint16_t) {
    const CommandRow* row = FindCommand(int(wParam & 0xFFFF));
    // A command may draw, move or rebuild the grid: a run being selected is cancelled first.
    selection_.Clear(state.file);
    SetCursorShape(CursorShape::Wait);
    if (row) row->run(*this);
    SetCursorShape(CursorShape::Arrow);
}

void PuzzleScreen::RebuildGrid() {
    ClearPlacements(*state.file.wordTable);
    state.file.grid = std::make_unique<LetterGrid>();
    SizeGrid(state.file, state.notices, state.play, false, *state.file.puzzleRecord(), *state.file.grid);
    Regenerate(state, *state.file.puzzleRecord(), *state.file.grid, *state.file.wordTable);
}

void PuzzleScreen::EditWordList() {
    if (state.mode != PuzzleMode::LayoutMode || !state.file.document || !state.file.wordTable ||
        !state.file.puzzleRecord())
        return;
    ByteBlock block(kWordListBlockSize, 0);
    state.file.document->SetWordListBlock(&block);
    const std::string stored = state.file.document->LoadList();
    // An older file's longer list is cut where a line ends, never inside a word, and told.
    const size_t kept = WholeLinesLength(stored, kMaxWordListText);
    std::copy_n(stored.begin(), kept, block.begin());
    if (kept < stored.size())
        platform::MessageBox(kWordListCutText, "FYI", platform::MB_OK | platform::MB_ICONINFORMATION);
    if (EnterWordList(block)) {
        // The save writes the layout as it stands, an erased picture's absence with it.
        if (LayoutModeSession* layout = ShownLayoutMode(state)) layout->KeepErasedPictureGone();
        state.file.document->SetModified(true);
        state.file.document->Write();
        // From the file, not from the block: a save that was refused leaves the old list.
        ClearPlacements(*state.file.wordTable);
        ParseWordList(state.file, state.list, state.notices);
        RebuildGrid();
        // The grid holds other letters now: what is shown is what the drags are judged against.
        InvalidateAndUpdate();
    }
    state.file.document->SetWordListBlock(nullptr);
}

void PuzzleScreen::ToggleLowerCase() {
    PuzzleRecord* record = state.file.puzzleRecord();
    if (!record || !state.file.wordTable) return;
    state.play.lowerCase = !state.play.lowerCase;
    record->lowerCase = state.play.lowerCase ? 1 : 0;
    RebuildGrid();
    MarkLayoutChanged(ShownLayoutMode(state));
    InvalidateAndUpdate();
}

void PuzzleScreen::ToggleMenuBar() {
    if (platform::HasMenuBar()) {
        HideMenuBar();
        PositionPlayArea(1);
    } else {
        RestoreMenuBar();
        PositionPlayArea(0);
    }
    PlaceListWindow(state.list, state.file.puzzleRecord());
    Rect area = App().playArea;
    InvalidateRect(&area, false);
}

void PuzzleScreen::LButtonDown(uint64_t, int16_t x, int16_t y) {
    Point point{x, y};
    ClientToAreaPoint(point);
    state.play.clickPoint = point;
    if (state.mode == PuzzleMode::LayoutMode) {
        LayoutClick(state, point);
    } else if (state.mode == PuzzleMode::PrintLayout) {
        PrintLayoutMouseDown(state, point);
    } else {
        PlayClick(point);
    }
}

void PuzzleScreen::InitMenu(Menu) { InitCommandMenus(MenuFactsOf(state.mode, state.play, ShownPrintLayout(state))); }

bool PuzzleScreen::CloseRequest() {
    Command(uint64_t(IdOf(CommandId::Exit)), 0, 0);
    return true;
}

}  // namespace qm
