#include "puzzle/Solving.h"

#include <optional>
#include <string_view>

#include "base/Cp1252.h"
#include "base/Letters.h"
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

bool HasCells(const OpenedPuzzle& file) { return file.grid && HasCells(*file.grid); }

namespace {

// Must equal the initial value of PuzzleState::hintMarks, or the slots would look taken from the
// start.
constexpr char kFreeSlot = '*';

enum HintMode : uint16_t { kNoHints = 0, kOneHint = 1, kTwoHints = 2, kStickyHints = 3 };

template <class Each>
void ForEachPlaced(const OpenedPuzzle& file, Each each) {
    if (!file.wordTable) return;
    const WordTable& table = *file.wordTable;
    for (int i = 1; i <= table.Count(); ++i)
        if (table.Entry(i).placed) each(table.Entry(i));
}

void OutlineEveryPlacedWord(const OpenedPuzzle& file, Dc dc, int rop) {
    ForEachPlaced(file, [&](const WordEntry& e) {
        DrawWordOutline(file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, rop);
    });
}

// The key as a character: the capital of the letter a key of another layout carries (é gives É),
// otherwise the key's code with a..z folded to capitals.
char KeyCharacter(uint32_t key) {
    char byte = 0;
    if (const char16_t typed = KeyCharacterOf(key); typed != 0 && UnicodeToCp1252(typed, byte) && IsLetter(byte)) {
        return UpperLetter(byte);
    }
    char c = char(key & 0xFF);
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    return c;
}

// Whether the key's character is a letter to show: A..Z, or a letter a key of another layout
// carries (the codes of other keys, such as 0xC0 for the backquote, are no letters).
bool ShowsLetter(uint32_t key, char c) {
    return (c >= 'A' && c <= 'Z') || (KeyCharacterOf(key) != 0 && IsCapitalLetter(c));
}

bool Intersect(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && !a.IsEmpty() && !b.IsEmpty();
}

// Draws every cell holding `letter` anew in the font selected now: the picture or the background
// under it first, so the letter never stands on what was there.
void RedrawLetterCells(const OpenedPuzzle& file, const Rect& playArea, Dc dc, char letter, bool lowerCase) {
    const PuzzleRecord& record = *file.puzzleRecord();
    const LetterGrid& grid = *file.grid;
    const bool picture = file.ScreenBitmap() != nullptr;
    OwnedBrush background(CreateSolidBrush(record.backgroundColour));
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            const GridCell& cell = grid.At(r, c);
            if (cell.letter != letter) continue;
            if (picture && Intersect(cell.cellRect, record.pictureBox)) {
                Rect saved;
                SetClipToRect(dc, ToClient(cell.cellRect), saved);
                DrawScreenPicture(file, playArea, dc, false);
                SetClipToRect(dc, saved, saved);
            } else {
                FillRect(dc, ToClient(cell.cellRect), background.get());
            }
            Point origin = ToClient(cell.textOrigin);
            DrawLetter(dc, DisplayLetter(cell.letter, lowerCase), origin.x, origin.y);
        }
    }
}

void FramePuzzleBox(const PuzzleRecord& record, Dc dc) {
    FrameWithHandle(dc, ToClient(record.puzzleBox), false, record.backgroundColour);
}

}  // namespace

bool PressOnPuzzle(PuzzleState& state, Point point, std::optional<CellPosition>* clicked) {
    state.play.clickPoint = point;
    const PuzzleRecord* record = state.file.puzzleRecord();
    // A grid without cells (a box too small for one) has nothing to select.
    if (record && record->puzzleBox.Contains(point.x, point.y) && HasCells(state.file)) {
        const std::optional<CellPosition> cell = SelectWord(state.file, state.play, state.list, point);
        if (clicked) *clicked = cell;
    }
    return ShowSolved(state);
}

bool ShowSolved(PuzzleState& state) {
    if (!state.play.solved) return false;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return true;
    state.DrawWordList(dc);
    // No paint may cut into what follows: it would draw the outlines anew between the blinks.
    Rect area = state.program.playArea;
    ValidateRect(&area);
    if (const SoundBlock* sound = state.file.parts.solvedSound()) PlaySoundImage(sound);
    CelebrateSolved(state.file, dc, state.play.lowerCase);
    return true;
}

std::optional<CellPosition> SelectWord(OpenedPuzzle& file, PlayState& play, const WordListView& list, Point) {
    if (!HasCells(file)) return std::nullopt;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return std::nullopt;
    Point p = play.clickPoint;
    const LetterGrid& grid = *file.grid;
    ClampToGrid(grid, p);
    const CellPosition start = CellAtPoint(grid, p);
    CellPosition end = start;
    bool left = false;  // the cursor was over another cell at some time
    const Point origin = grid.At(start.row, start.column).textOrigin;
    Point previous{origin.x - 2, origin.y - 1};
    DrawWordOutline(file, dc, start.row, start.column, end.row, end.column, R2_NOT);

    while (MouseStillDown()) {
        Point cursor = GetCursorPos();  // client coordinates
        ClientToAreaPoint(cursor);
        ClampToGrid(grid, cursor);
        if (!SamePoint(cursor.x, cursor.y, previous.x, previous.y)) {
            const CellPosition cell = CellAtPoint(grid, cursor);
            if (cell != end) {
                // Inverted twice is as before: the old capsule goes, the new one comes.
                DrawWordOutline(file, dc, start.row, start.column, end.row, end.column, R2_NOT);
                end = cell;
                DrawWordOutline(file, dc, start.row, start.column, end.row, end.column, R2_NOT);
                left = true;
            }
            previous = cursor;
        }
        WaitForInputOrTimeout(kDragPauseMilliseconds);
    }

    JudgeSelection(file, play, list, dc, start, end);
    if (left) return std::nullopt;
    return start;
}

bool JudgeSelection(OpenedPuzzle& file, PlayState& play, const WordListView& list, Dc dc, CellPosition start,
                    CellPosition end) {
    if (MatchSelection(file, play, list, start.row, start.column, end.row, end.column)) {
        // The lasting outline over the inverted one, where the player drew it.
        DrawWordOutline(file, dc, start.row, start.column, end.row, end.column, R2_COPYPEN);
        if (const SoundBlock* sound = file.parts.foundSound()) PlaySoundImage(sound);
        return true;
    }
    DrawWordOutline(file, dc, start.row, start.column, end.row, end.column, R2_NOT);
    return false;
}

bool MatchSelection(OpenedPuzzle& file, PlayState& play, const WordListView& list, int startRow, int startColumn,
                    int endRow, int endColumn) {
    if (!file.grid || !file.wordTable) return false;
    const int i = MatchSelection(*file.grid, *file.wordTable, CellPosition{int16_t(startRow), int16_t(startColumn)},
                                 CellPosition{int16_t(endRow), int16_t(endColumn)});
    if (i == 0) return false;
    MarkFoundInList(list, file, play.lowerCase, i);
    play.solved = AllWordsFound(*file.wordTable);
    return true;
}

void CelebrateSolved(const OpenedPuzzle& file, Dc dc, bool lowerCase) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record || !file.grid) return;
    OutlineEveryPlacedWord(file, dc, R2_WHITE);
    DrawLetterGrid(dc, *record, *file.grid, lowerCase, false);
    for (int pass = 0; pass < 2; ++pass) {
        ForEachPlaced(file, [&](const WordEntry& e) {
            DrawWordOutline(file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, R2_NOT);
            WaitMilliseconds(kFlashMilliseconds);
            DrawWordOutline(file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, R2_NOT);
        });
    }
    do {
        OutlineEveryPlacedWord(file, dc, R2_NOT);
        WaitMilliseconds(kBlinkMilliseconds);
    } while (!TakeKeyOrClick());
}

void ShowHintLetter(const OpenedPuzzle& file, PlayState& play, const Rect& playArea, uint32_t key) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record || !file.grid || !file.grid->IsSound()) return;
    std::array<char, 2>& slots = play.hintMarks;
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
    if (ShowsLetter(key, c)) RedrawLetterCells(file, playArea, dc, c, play.lowerCase);

    FramePuzzleBox(*record, dc);
    DrawFoundOutlines(file, dc);  // the fills may have cut into them
}

void HideHintLetter(const OpenedPuzzle& file, PlayState& play, const Rect& playArea, uint32_t key) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record || !file.grid || !file.grid->IsSound()) return;
    // Sticky hint letters stay until the grid is next painted.
    if (record->hintMode == kNoHints || record->hintMode == kStickyHints) return;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    FontScope font(dc, record->puzzleFont, record->puzzleColour);

    const char c = KeyCharacter(key);
    std::array<char, 2>& slots = play.hintMarks;
    if (c == slots[0]) slots[0] = kFreeSlot;
    if (c == slots[1]) slots[1] = kFreeSlot;
    if (ShowsLetter(key, c)) RedrawLetterCells(file, playArea, dc, c, play.lowerCase);

    DrawFoundOutlines(file, dc);
    FramePuzzleBox(*record, dc);
}

}  // namespace qm
