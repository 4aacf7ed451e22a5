#include "puzzle/Solving.h"

#include <cstdlib>
#include <string_view>

#include "engine/Placement.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/Sounds.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr char kFreeSlot = '*';

enum HintMode : uint16_t { kNoHints = 0, kOneHint = 1, kTwoHints = 2, kStickyHints = 3 };

// A grid the selection can read: sound, with at least one cell.
bool HasCells(const PuzzleState& state) {
    return state.grid && state.grid->IsSound() && state.grid->rows >= 1 && state.grid->columns >= 1;
}

bool InGrid(const LetterGrid& grid, int row, int column) {
    return row >= 1 && row <= grid.rows && column >= 1 && column <= grid.columns;
}

// The cell `k` steps from (row, column), or null when that lies outside the grid.
const GridCell* CellStepsAway(const LetterGrid& grid, int row, int column, int k, int rowStep, int columnStep) {
    const int r = row + k * rowStep, c = column + k * columnStep;
    return InGrid(grid, r, c) ? &grid.At(r, c) : nullptr;
}

// Whether the word reads from `from` to `to`, its inner letters on the run that steps from `from`.
bool ReadsAlong(const LetterGrid& grid, std::string_view word, CellPosition from, CellPosition to, int rowStep,
                int columnStep) {
    const int n = int(word.size());
    if (grid.At(from.row, from.column).letter != word.front()) return false;
    if (grid.At(to.row, to.column).letter != word.back()) return false;
    for (int k = 1; k <= n - 2; ++k) {
        const GridCell* cell = CellStepsAway(grid, from.row, from.column, k, rowStep, columnStep);
        if (!cell || cell->letter != word[size_t(k)]) return false;
    }
    return true;
}

template <class Each>
void ForEachPlaced(const PuzzleState& state, Each each) {
    if (!state.wordTable) return;
    const WordTable& table = *state.wordTable;
    for (int i = 1; i <= table.Count(); ++i)
        if (table.Entry(i).placed) each(table.Entry(i));
}

void OutlineEveryPlacedWord(PuzzleState& state, Dc dc, int rop) {
    ForEachPlaced(state, [&](const WordEntry& e) {
        DrawWordOutline(state, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, rop);
    });
}

// The key as a character, a..z folded to capitals.
char KeyCharacter(uint32_t key) {
    char c = char(key & 0xFF);
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    return c;
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool Intersect(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && !a.IsEmpty() &&
           !b.IsEmpty();
}

// Draws every cell holding `letter` anew in the font selected now: the picture or the background
// under it first, so the letter never stands on what was there.
void RedrawLetterCells(PuzzleState& state, Dc dc, char letter) {
    const PuzzleRecord& record = *state.puzzleRecord();
    const LetterGrid& grid = *state.grid;
    const bool picture = state.ScreenBitmap() != nullptr;
    OwnedBrush background(CreateSolidBrush(record.backgroundColour));
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            const GridCell& cell = grid.At(r, c);
            if (cell.letter != letter) continue;
            if (picture && Intersect(cell.cellRect, record.pictureBox)) {
                Rect saved;
                SetClipToRect(dc, ToClient(cell.cellRect), saved);
                state.DrawScreenPicture(dc);
                SetClipToRect(dc, saved, saved);
            } else {
                FillRect(dc, ToClient(cell.cellRect), background.get());
            }
            Point origin = ToClient(cell.textOrigin);
            DrawLetter(dc, DisplayLetter(cell.letter, state.lowerCase), origin.x, origin.y);
        }
    }
}

void FramePuzzleBox(PuzzleState& state, Dc dc) {
    FrameRect(dc, ToClient(state.puzzleRecord()->puzzleBox), GetStockBrush(StockBrush::Black));
}

}  // namespace

bool PressOnPuzzle(PuzzleState& state, Point point) {
    state.clickPoint = point;
    const PuzzleRecord* record = state.puzzleRecord();
    // A grid without cells (a box too small for one) has nothing to select.
    if (record && record->puzzleBox.Contains(point.x, point.y) && HasCells(state)) SelectWord(state, point);
    if (!state.solved) return false;

    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return true;
    state.DrawWordList(dc);
    // No paint may cut into what follows: it would draw the outlines anew between the blinks.
    Rect area = App().playArea;
    ValidateRect(&area);
    if (const SoundBlock* sound = state.parts.solvedSound()) PlaySoundImage(sound);
    CelebrateSolved(state, dc);
    return true;
}

void SelectWord(PuzzleState& state, Point) {
    if (!HasCells(state)) return;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    Point p = state.clickPoint;
    ClampToGrid(state, p);
    const CellPosition start = CellAtPoint(state, p);
    CellPosition end = start;
    const Point origin = state.grid->At(start.row, start.column).textOrigin;
    Point previous{origin.x - 2, origin.y - 1};
    DrawWordOutline(state, dc, start.row, start.column, end.row, end.column, R2_NOT);

    while (MouseStillDown()) {
        Point cursor = GetCursorPos();  // client coordinates
        ClientToAreaPoint(cursor);
        ClampToGrid(state, cursor);
        if (!SamePoint(cursor.x, cursor.y, previous.x, previous.y)) {
            const CellPosition cell = CellAtPoint(state, cursor);
            if (cell != end) {
                // Inverted twice is as before: the old capsule goes, the new one comes.
                DrawWordOutline(state, dc, start.row, start.column, end.row, end.column, R2_NOT);
                end = cell;
                DrawWordOutline(state, dc, start.row, start.column, end.row, end.column, R2_NOT);
            }
            previous = cursor;
        }
        WaitForInputOrTimeout(kDragPauseMilliseconds);
    }

    if (MatchSelection(state, start.row, start.column, end.row, end.column)) {
        // The lasting outline over the inverted one, where the player drew it.
        DrawWordOutline(state, dc, start.row, start.column, end.row, end.column, R2_COPYPEN);
        if (const SoundBlock* sound = state.parts.foundSound()) PlaySoundImage(sound);
    } else {
        DrawWordOutline(state, dc, start.row, start.column, end.row, end.column, R2_NOT);
    }
}

void ClampToGrid(const PuzzleState& state, Point& p) {
    if (!HasCells(state)) return;
    const LetterGrid& grid = *state.grid;
    const Rect& first = grid.At(1, 1).cellRect;
    const Rect& last = grid.At(grid.rows, grid.columns).cellRect;
    if (p.x < first.left) p.x = first.left + 1;
    if (p.x >= last.right) p.x = last.right - 1;
    if (p.y < first.top) p.y = first.top + 1;
    if (p.y >= last.bottom) p.y = last.bottom - 1;
}

CellPosition CellAtPoint(const PuzzleState& state, Point p) {
    if (!HasCells(state)) return CellPosition{};
    const LetterGrid& grid = *state.grid;
    for (int r = 1; r <= grid.rows; ++r)
        for (int c = 1; c <= grid.columns; ++c)
            if (grid.At(r, c).cellRect.Contains(p.x, p.y)) return CellPosition{int16_t(r), int16_t(c)};
    return CellPosition{};
}

bool MatchSelection(PuzzleState& state, int startRow, int startColumn, int endRow, int endColumn) {
    if (!HasCells(state) || !state.wordTable) return false;
    const LetterGrid& grid = *state.grid;
    if (!InGrid(grid, startRow, startColumn) || !InGrid(grid, endRow, endColumn)) return false;
    int n = std::abs(startRow - endRow) + 1;
    if (n == 1) n = std::abs(startColumn - endColumn) + 1;
    const int d = DirectionBetween(startRow, startColumn, endRow, endColumn);
    const int rowStep = kRowStep[d], columnStep = kColumnStep[d];
    const CellPosition start{int16_t(startRow), int16_t(startColumn)};
    const CellPosition end{int16_t(endRow), int16_t(endColumn)};

    WordTable& table = *state.wordTable;
    for (int i = 1; i <= table.Count(); ++i) {
        WordEntry& e = table.Entry(i);
        const std::string_view word = e.Text();
        if (!e.placed || e.found || int(word.size()) != n || n < 2) continue;
        if (!ReadsAlong(grid, word, start, end, rowStep, columnStep) &&
            !ReadsAlong(grid, word, end, start, -rowStep, -columnStep))
            continue;
        e.found = true;
        MarkFoundInList(state, i);
        state.solved = AllWordsFound(state);
        return true;
    }
    return false;
}

bool AllWordsFound(const PuzzleState& state) {
    bool all = true;
    ForEachPlaced(state, [&](const WordEntry& e) { all = all && e.found; });
    return all;
}

void CelebrateSolved(PuzzleState& state, Dc dc) {
    const PuzzleRecord* record = state.puzzleRecord();
    if (!record || !state.grid) return;
    OutlineEveryPlacedWord(state, dc, R2_WHITE);
    DrawLetterGrid(state, dc, *record, *state.grid);
    for (int pass = 0; pass < 2; ++pass) {
        ForEachPlaced(state, [&](const WordEntry& e) {
            DrawWordOutline(state, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, R2_NOT);
            WaitMilliseconds(kFlashMilliseconds);
            DrawWordOutline(state, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, R2_NOT);
        });
    }
    do {
        OutlineEveryPlacedWord(state, dc, R2_NOT);
        WaitMilliseconds(kBlinkMilliseconds);
    } while (!TakeKeyOrClick());
}

void ShowHintLetter(PuzzleState& state, uint32_t key) {
    const PuzzleRecord* record = state.puzzleRecord();
    if (!record || !state.grid || !state.grid->IsSound()) return;
    std::array<char, 2>& slots = state.hintMarks;
    bool sticky = false;
    switch (record->hintMode) {
        case kNoHints: return;
        case kOneHint:
            if (slots[0] != kFreeSlot) return;
            break;
        case kTwoHints:
            if (slots[0] != kFreeSlot && slots[1] != kFreeSlot) return;
            break;
        case kStickyHints: sticky = true; break;
        default: break;
    }
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    LogFont hintFont = record->puzzleFont;
    hintFont.italic = 1;
    hintFont.weight = record->hintWeight;
    FontScope font(dc, hintFont, record->puzzleColour);

    const char c = KeyCharacter(key);
    // Any key takes a slot, a letter or not: Shift held blocks the letters under One Hint.
    if (!sticky) slots[slots[0] == kFreeSlot ? 0 : 1] = c;
    if (IsCapital(c)) RedrawLetterCells(state, dc, c);

    FramePuzzleBox(state, dc);
    DrawFoundOutlines(state, dc);  // the fills may have cut into them
}

void HideHintLetter(PuzzleState& state, uint32_t key) {
    const PuzzleRecord* record = state.puzzleRecord();
    if (!record || !state.grid || !state.grid->IsSound()) return;
    // Sticky hint letters stay until the grid is next painted.
    if (record->hintMode == kNoHints || record->hintMode == kStickyHints) return;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    FontScope font(dc, record->puzzleFont, record->puzzleColour);

    const char c = KeyCharacter(key);
    std::array<char, 2>& slots = state.hintMarks;
    if (c == slots[0]) slots[0] = kFreeSlot;
    if (c == slots[1]) slots[1] = kFreeSlot;
    if (IsCapital(c)) RedrawLetterCells(state, dc, c);

    DrawFoundOutlines(state, dc);
    FramePuzzleBox(state, dc);
}

}  // namespace qm
