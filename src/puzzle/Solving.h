// Playing the puzzle: the player presses on a letter and drags, a capsule follows the cursor from
// the pressed cell to the cell under it, and on release the run is compared with the words not
// yet found. Holding a letter key shows where that letter lies (the hint option decides how).
//
// The drag and the solved celebration keep control inside the press that started them: they poll
// the queue themselves, pausing between polls, and draw straight onto the main window.
#pragma once

#include <cstdint>

#include "base/Types.h"
#include "platform/Gdi.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// A cell of the grid, 1-based.
struct CellPosition {
    int16_t row = 1;
    int16_t column = 1;
    friend constexpr bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The play click outside Layout Mode and the Print Layout (play-area coordinates): stores the
// point in clickPoint and selects a word when it lies in the puzzle box and the grid has cells.
// Once the last word is found it shows the solved celebration and returns true: the caller then
// leaves for the start screen.
bool PressOnPuzzle(PuzzleState& state, Point point);
// Follows the held button from clickPoint until it is released, then takes the run if it spells
// a word not yet found: its lasting outline, its mark in the list and the found sound.
void SelectWord(PuzzleState& state, Point point);
// Moves a point that lies left of, above, right of or below the grid just inside it.
void ClampToGrid(const PuzzleState& state, Point& p);
// The first cell whose rectangle holds the point; row 1, column 1 when none does.
CellPosition CellAtPoint(const PuzzleState& state, Point p);
// Whether the run from the start cell to the end cell spells, either way, a placed word not yet
// found (the first such in table order); that word is then found, marked in the list, and
// `solved` brought up to date. The run has as many cells as the rows it spans (the columns when it
// lies in one row) and steps in the direction of the octant the end cell lies in, so cells off
// the eight lines find a word whose inner letters lie on that run; a reading whose steps leave
// the grid fails.
bool MatchSelection(PuzzleState& state, int startRow, int startColumn, int endRow, int endColumn);
// True unless some placed word is not found yet; words that were not placed never count.
bool AllWordsFound(const PuzzleState& state);
// The solved display: every outline white, the letters drawn again, each word's outline flashed
// twice in table order (100 ms steps), then all outlines blink every 200 ms until a key or a
// press is waiting, which it takes.
void CelebrateSolved(PuzzleState& state, platform::Dc dc);

// A key went down (never a repeat): by the record's hint mode the key takes a hint slot, and a
// letter's cells are drawn again in the hint font (the puzzle font, italic, of hintWeight).
void ShowHintLetter(PuzzleState& state, uint32_t key);
// A key went up: its slot is freed and its letter's cells are drawn in the puzzle font again;
// nothing for No Hints and Sticky Hints.
void HideHintLetter(PuzzleState& state, uint32_t key);

// The pause of the drag between two polls: input (motion, the release) ends it sooner.
constexpr uint32_t kDragPauseMilliseconds = 10;
// The solved celebration's steps.
constexpr uint32_t kFlashMilliseconds = 100;
constexpr uint32_t kBlinkMilliseconds = 200;

}  // namespace qm
