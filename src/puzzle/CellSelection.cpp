#include "puzzle/CellSelection.h"

#include <algorithm>
#include <utility>

#include "engine/CellCursor.h"
#include "platform/Menus.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/Solving.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

// The width of the cursor's frame.
constexpr int kCursorFrame = 2;

bool InGrid(const PuzzleState& state, CellPosition cell) {
    return HasCells(state) && InGrid(*state.file.grid, cell.row, cell.column);
}

std::optional<CursorMove> MoveOf(uint32_t key) {
    switch (key) {
        case VK_LEFT: return CursorMove::Left;
        case VK_RIGHT: return CursorMove::Right;
        case VK_UP: return CursorMove::Up;
        case VK_DOWN: return CursorMove::Down;
        case VK_HOME: return CursorMove::RowStart;
        case VK_END: return CursorMove::RowEnd;
        case VK_PRIOR: return CursorMove::ColumnStart;
        case VK_NEXT: return CursorMove::ColumnEnd;
        default: return std::nullopt;
    }
}

bool IsMarkKey(uint32_t key) { return key == VK_SPACE || key == VK_RETURN; }

// A frame inside the cell's rectangle, inverted. Its four strips do not overlap: a pixel
// inverted twice would not show.
void DrawCursor(PuzzleState& state, Dc dc, CellPosition cell) {
    if (!InGrid(state, cell)) return;
    const Rect r = ToClient(state.file.grid->At(cell.row, cell.column).cellRect);
    const int t = std::min({kCursorFrame, r.Width() / 2, r.Height() / 2});
    if (t <= 0) return;
    InvertRect(dc, Rect{r.left, r.top, r.right, r.top + t});
    InvertRect(dc, Rect{r.left, r.bottom - t, r.right, r.bottom});
    InvertRect(dc, Rect{r.left, r.top + t, r.left + t, r.bottom - t});
    InvertRect(dc, Rect{r.right - t, r.top + t, r.right, r.bottom - t});
}

// The start: the cell's inner rectangle inverted, so its letter shows light on dark.
void DrawStartMark(PuzzleState& state, Dc dc, CellPosition cell) {
    if (!InGrid(state, cell)) return;
    const Rect r = ToClient(state.file.grid->At(cell.row, cell.column).innerRect);
    if (!r.IsEmpty()) InvertRect(dc, r);
}

void DrawOutline(PuzzleState& state, Dc dc, const std::optional<CellPosition>& start, CellPosition end) {
    if (start) DrawWordOutline(state, dc, start->row, start->column, end.row, end.column, R2_NOT);
}

}  // namespace

void CellSelection::ChangeTo(PuzzleState& state, const Marks& next) {
    WindowDcScope window;
    Dc dc = window.Get();
    if (dc) {
        if (marks_.cursor != next.cursor) {
            if (marks_.cursor) DrawCursor(state, dc, *marks_.cursor);
            if (next.cursor) DrawCursor(state, dc, *next.cursor);
        }
        if (marks_.start != next.start) {
            if (marks_.start) DrawStartMark(state, dc, *marks_.start);
            if (next.start) DrawStartMark(state, dc, *next.start);
        }
        if (marks_.start != next.start || marks_.end != next.end) {
            // As a drag does it: the old capsule goes, the new one comes.
            DrawOutline(state, dc, marks_.start, marks_.end);
            DrawOutline(state, dc, next.start, next.end);
        }
    }
    marks_ = next;
}

void CellSelection::BeginClicks(PuzzleState& state, CellPosition start) {
    Clear(state);
    if (!InGrid(state, start)) return;
    by_ = By::Clicks;
    lastPointer_ = GetCursorPos();
    ChangeTo(state, Marks{std::nullopt, start, start});
}

void CellSelection::SecondClick(PuzzleState& state, Point point) {
    if (by_ != By::Clicks) return;
    const PuzzleRecord* record = state.file.puzzleRecord();
    if (!record || !record->puzzleBox.Contains(point.x, point.y) || !HasCells(state)) {
        Cancel(state);
        return;
    }
    ClampToGrid(*state.file.grid, point);
    const CellPosition cell = CellAtPoint(*state.file.grid, point);
    if (cell == *marks_.start) {
        Cancel(state);
        return;
    }
    // Where the pointer would have brought the outline, should it not have followed it there.
    ChangeTo(state, Marks{std::nullopt, marks_.start, cell});
    Judge(state);
}

bool CellSelection::PointerMoved() const {
    if (by_ != By::Clicks) return false;
    const Point now = GetCursorPos();
    return now.x != lastPointer_.x || now.y != lastPointer_.y;
}

void CellSelection::FollowPointer(PuzzleState& state) {
    if (by_ != By::Clicks || !HasCells(state)) return;
    lastPointer_ = GetCursorPos();
    Point p = lastPointer_;
    ClientToAreaPoint(p);
    ClampToGrid(*state.file.grid, p);
    const CellPosition cell = CellAtPoint(*state.file.grid, p);
    if (cell != marks_.end) ChangeTo(state, Marks{std::nullopt, marks_.start, cell});
}

bool CellSelection::IsSelectionKey(uint32_t key) { return MoveOf(key).has_value() || IsMarkKey(key); }

void CellSelection::KeyDown(PuzzleState& state, uint32_t key) {
    if (IsMarkKey(key)) markKeyDown_ = key;
    const std::optional<CursorMove> move = MoveOf(key);
    if (!move || !HasCells(state)) return;
    if (by_ == By::Clicks) Cancel(state);  // the keys take over
    const int rows = state.file.grid->rows, columns = state.file.grid->columns;
    Marks next = marks_;
    // The first key shows the cursor where it stood; the next ones move it.
    cursorCell_ =
        marks_.cursor ? MoveCursor(*marks_.cursor, *move, rows, columns) : HoldInGrid(cursorCell_, rows, columns);
    next.cursor = cursorCell_;
    if (by_ == By::Keys) next.end = SnapToRun(*marks_.start, cursorCell_, rows, columns);
    ChangeTo(state, next);
}

bool CellSelection::KeyUp(PuzzleState& state, uint32_t key) {
    // Only the release of a press made here: the key that opened the puzzle screen is let go on it.
    if (!IsMarkKey(key) || key != markKeyDown_) return false;
    markKeyDown_ = 0;
    if (!HasCells(state)) return false;
    if (by_ == By::Clicks) Cancel(state);
    if (!marks_.cursor) {
        cursorCell_ = HoldInGrid(cursorCell_, state.file.grid->rows, state.file.grid->columns);
        ChangeTo(state, Marks{cursorCell_, std::nullopt, {}});
        return false;
    }
    if (by_ == By::Nothing) {
        by_ = By::Keys;
        ChangeTo(state, Marks{marks_.cursor, marks_.cursor, *marks_.cursor});
        return false;
    }
    Judge(state);
    return true;
}

void CellSelection::Judge(PuzzleState& state) {
    const By by = std::exchange(by_, By::Nothing);
    const Marks judged = std::exchange(marks_, Marks{});
    if (!judged.start) return;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    // The marks go; the outline stays inverted, as a drag leaves it for the judgement.
    if (judged.cursor) DrawCursor(state, dc, *judged.cursor);
    DrawStartMark(state, dc, *judged.start);
    JudgeSelection(state, dc, *judged.start, judged.end);
    if (by == By::Keys && judged.cursor && !state.play.solved) {
        marks_.cursor = judged.cursor;
        DrawCursor(state, dc, *judged.cursor);
    }
}

bool CellSelection::Cancel(PuzzleState& state) {
    if (by_ == By::Nothing) return false;
    by_ = By::Nothing;
    ChangeTo(state, Marks{marks_.cursor, std::nullopt, {}});
    return true;
}

void CellSelection::Clear(PuzzleState& state) {
    by_ = By::Nothing;
    if (marks_.cursor || marks_.start) ChangeTo(state, Marks{});
}

void CellSelection::Forget() {
    by_ = By::Nothing;
    markKeyDown_ = 0;
    marks_ = Marks{};
}

void CellSelection::Lift(PuzzleState& state) { InvertAll(state); }

void CellSelection::Lay(PuzzleState& state) { InvertAll(state); }

void CellSelection::InvertAll(PuzzleState& state) {
    if (!marks_.cursor && !marks_.start) return;
    WindowDcScope window;
    if (Dc dc = window.Get()) Painted(state, dc);
}

void CellSelection::Painted(PuzzleState& state, Dc dc) {
    if (marks_.cursor) DrawCursor(state, dc, *marks_.cursor);
    if (marks_.start) DrawStartMark(state, dc, *marks_.start);
    DrawOutline(state, dc, marks_.start, marks_.end);
}

}  // namespace qm
