/*
 * Runs one selection at a time, started by clicks or by keys as `by_` tells, and shows it with
 * inverted marks. Clicks go from BeginClicks through FollowPointer to SecondClick; keys go through
 * KeyDown for moves and KeyUp for marking. Both ways end in Judge, which hands the run to
 * JudgeSelection. Since the same drawing shows and removes a mark, `marks_` has to match the
 * screen, so changes go through ChangeTo, except in Judge, which draws for itself, and Forget,
 * which draws nothing. While `by_` is not Nothing, `marks_.start` is set.
 */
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

// HasCells is asked first, so the grid is looked into only after it has agreed.
bool InGrid(const OpenedPuzzle& file, CellPosition cell) {
    return HasCells(file) && InGrid(*file.grid, cell.row, cell.column);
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
void DrawCursor(const OpenedPuzzle& file, Dc dc, CellPosition cell) {
    if (!InGrid(file, cell)) return;
    const Rect r = ToClient(file.grid->At(cell.row, cell.column).cellRect);
    // At most half the cell, so opposite strips cannot meet: a cell 3 pixels wide gets strips of
    // 1, and one of 1 pixel gets no frame.
    const int t = std::min({kCursorFrame, r.Width() / 2, r.Height() / 2});
    if (t <= 0) return;
    InvertRect(dc, Rect{r.left, r.top, r.right, r.top + t});
    InvertRect(dc, Rect{r.left, r.bottom - t, r.right, r.bottom});
    // The side strips leave the corners to the top and bottom ones: in a cell 10 high with t = 2
    // they run from 2 to 8.
    InvertRect(dc, Rect{r.left, r.top + t, r.left + t, r.bottom - t});
    InvertRect(dc, Rect{r.right - t, r.top + t, r.right, r.bottom - t});
}

// The start: the cell's inner rectangle inverted, so its letter shows light on dark.
void DrawStartMark(const OpenedPuzzle& file, Dc dc, CellPosition cell) {
    if (!InGrid(file, cell)) return;
    const Rect r = ToClient(file.grid->At(cell.row, cell.column).innerRect);
    if (!r.IsEmpty()) InvertRect(dc, r);
}

void DrawOutline(const OpenedPuzzle& file, Dc dc, const std::optional<CellPosition>& start, CellPosition end) {
    if (start) DrawWordOutline(file, dc, start->row, start->column, end.row, end.column, R2_NOT);
}

}  // namespace

// Each kind of mark is compared on its own, and one that stays the same is not touched. Marks may
// overlap, as the cursor and the start do on one cell, because inversions can be undone in any
// order.
void CellSelection::ChangeTo(const OpenedPuzzle& file, const Marks& next) {
    WindowDcScope window;
    Dc dc = window.Get();
    if (dc) {
        if (marks_.cursor != next.cursor) {
            if (marks_.cursor) DrawCursor(file, dc, *marks_.cursor);
            if (next.cursor) DrawCursor(file, dc, *next.cursor);
        }
        if (marks_.start != next.start) {
            if (marks_.start) DrawStartMark(file, dc, *marks_.start);
            if (next.start) DrawStartMark(file, dc, *next.start);
        }
        if (marks_.start != next.start || marks_.end != next.end) {
            // As a drag does it: the old capsule goes, the new one comes.
            DrawOutline(file, dc, marks_.start, marks_.end);
            DrawOutline(file, dc, next.start, next.end);
        }
    }
    marks_ = next;
}

void CellSelection::BeginClicks(const OpenedPuzzle& file, CellPosition start) {
    // Also takes away a cursor or a run left by the keys.
    Clear(file);
    if (!InGrid(file, start)) return;
    by_ = By::Clicks;
    // Remembered so that PointerMoved stays false until the pointer really leaves this spot.
    lastPointer_ = GetCursorPos();
    // The end starts on the start cell, so no outline shows yet.
    ChangeTo(file, Marks{std::nullopt, start, start});
}

void CellSelection::SecondClick(OpenedPuzzle& file, PlayState& play, const WordListView& list, Point point) {
    if (by_ != By::Clicks) return;
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record || !record->puzzleBox.Contains(point.x, point.y) || !HasCells(file)) {
        Cancel(file);
        return;
    }
    // A point inside the box can still lie off the cells; it is brought onto the grid before its
    // cell is looked up.
    ClampToGrid(*file.grid, point);
    const CellPosition cell = CellAtPoint(*file.grid, point);
    if (cell == *marks_.start) {
        Cancel(file);
        return;
    }
    // Where the pointer would have brought the outline, should it not have followed it there.
    ChangeTo(file, Marks{std::nullopt, marks_.start, cell});
    Judge(file, play, list);
}

bool CellSelection::PointerMoved() const {
    if (by_ != By::Clicks) return false;
    const Point now = GetCursorPos();
    return now.x != lastPointer_.x || now.y != lastPointer_.y;
}

void CellSelection::FollowPointer(const OpenedPuzzle& file) {
    if (by_ != By::Clicks || !HasCells(file)) return;
    // Stored before the cells are compared, so a move within one cell also counts as followed.
    lastPointer_ = GetCursorPos();
    Point p = lastPointer_;
    ClientToAreaPoint(p);
    ClampToGrid(*file.grid, p);
    const CellPosition cell = CellAtPoint(*file.grid, p);
    if (cell != marks_.end) ChangeTo(file, Marks{std::nullopt, marks_.start, cell});
}

bool CellSelection::IsSelectionKey(uint32_t key) { return MoveOf(key).has_value() || IsMarkKey(key); }

void CellSelection::KeyDown(const OpenedPuzzle& file, uint32_t key) {
    // Remembered for KeyUp, which acts only on the release of this same key.
    if (IsMarkKey(key)) markKeyDown_ = key;
    const std::optional<CursorMove> move = MoveOf(key);
    if (!move || !HasCells(file)) return;
    if (by_ == By::Clicks) Cancel(file);  // the keys take over
    const int rows = file.grid->rows, columns = file.grid->columns;
    // Copied after the Cancel above, which changes `marks_`.
    Marks next = marks_;
    // The first key shows the cursor where it stood; the next ones move it.
    cursorCell_ =
        marks_.cursor ? MoveCursor(*marks_.cursor, *move, rows, columns) : HoldInGrid(cursorCell_, rows, columns);
    next.cursor = cursorCell_;
    // The cursor moves freely, but the outline ends where SnapToRun puts it, so the two may be on
    // different cells.
    if (by_ == By::Keys) next.end = SnapToRun(*marks_.start, cursorCell_, rows, columns);
    ChangeTo(file, next);
}

// Each release takes one step: with nothing shown, the first Space shows the cursor, the second
// marks its cell as the start and the third judges the run. A release that interrupts a click
// selection cancels it and then counts as the first step.
bool CellSelection::KeyUp(OpenedPuzzle& file, PlayState& play, const WordListView& list, uint32_t key) {
    // Only the release of a press made here: the key that opened the puzzle screen is let go on it.
    if (!IsMarkKey(key) || key != markKeyDown_) return false;
    markKeyDown_ = 0;
    if (!HasCells(file)) return false;
    if (by_ == By::Clicks) Cancel(file);
    if (!marks_.cursor) {
        // The remembered cell may come from a larger grid, so it is held within this one.
        cursorCell_ = HoldInGrid(cursorCell_, file.grid->rows, file.grid->columns);
        ChangeTo(file, Marks{cursorCell_, std::nullopt, {}});
        return false;
    }
    if (by_ == By::Nothing) {
        by_ = By::Keys;
        ChangeTo(file, Marks{marks_.cursor, marks_.cursor, *marks_.cursor});
        return false;
    }
    Judge(file, play, list);
    return true;
}

void CellSelection::Judge(OpenedPuzzle& file, PlayState& play, const WordListView& list) {
    // Both are reset before the judgement, so a Lift or Lay called during it finds nothing to
    // invert.
    const By by = std::exchange(by_, By::Nothing);
    const Marks judged = std::exchange(marks_, Marks{});
    if (!judged.start) return;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    // The marks go; the outline stays inverted, as a drag leaves it for the judgement.
    if (judged.cursor) DrawCursor(file, dc, *judged.cursor);
    DrawStartMark(file, dc, *judged.start);
    JudgeSelection(file, play, list, dc, *judged.start, judged.end);
    // After a run made by keys the cursor comes back, ready for the next start, unless this run
    // solved the puzzle.
    if (by == By::Keys && judged.cursor && !play.solved) {
        marks_.cursor = judged.cursor;
        DrawCursor(file, dc, *judged.cursor);
    }
}

// Takes away the start and the outline but leaves the cursor where it is.
bool CellSelection::Cancel(const OpenedPuzzle& file) {
    if (by_ == By::Nothing) return false;
    by_ = By::Nothing;
    ChangeTo(file, Marks{marks_.cursor, std::nullopt, {}});
    return true;
}

// Unlike Cancel, this hides the cursor too. `cursorCell_` is kept, so the next key shows it there
// again.
void CellSelection::Clear(const OpenedPuzzle& file) {
    by_ = By::Nothing;
    if (marks_.cursor || marks_.start) ChangeTo(file, Marks{});
}

void CellSelection::Forget() {
    by_ = By::Nothing;
    markKeyDown_ = 0;
    marks_ = Marks{};
}

// Lift and Lay are the same inversion, so they must come in pairs, with `marks_` unchanged between
// them.
void CellSelection::Lift(const OpenedPuzzle& file) { InvertAll(file); }

void CellSelection::Lay(const OpenedPuzzle& file) { InvertAll(file); }

void CellSelection::InvertAll(const OpenedPuzzle& file) {
    if (!marks_.cursor && !marks_.start) return;
    WindowDcScope window;
    if (Dc dc = window.Get()) Painted(file, dc);
}

// Expects a context on which the marks are missing; where they already show, this removes them.
void CellSelection::Painted(const OpenedPuzzle& file, Dc dc) {
    if (marks_.cursor) DrawCursor(file, dc, *marks_.cursor);
    if (marks_.start) DrawStartMark(file, dc, *marks_.start);
    DrawOutline(file, dc, marks_.start, marks_.end);
}

}  // namespace qm
