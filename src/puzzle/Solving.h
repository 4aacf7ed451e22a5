// Playing the puzzle: the player presses on a letter and drags, a capsule follows the cursor from
// the pressed cell to the cell under it, and on release the run is compared with the words not
// yet found. Holding a letter key shows where that letter lies (the hint option decides how).
//
// The drag and the solved celebration keep control inside the press that started them: they poll
// the queue themselves, pausing between polls, and draw straight onto the main window.
#pragma once

#include <cstdint>
#include <optional>

#include "base/Types.h"
#include "engine/Selection.h"
#include "platform/Gdi.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// Whether the open puzzle has a grid a selection can read (sound, with at least one cell).
bool HasCells(const OpenedPuzzle& file);

// The play click and the solved ending are the screen's own: they take the whole state, whose
// file, play, list, notices and play area they use.
//
// The play click outside Layout Mode and the Print Layout (play-area coordinates): stores the
// point in clickPoint and selects a word when it lies in the puzzle box and the grid has cells;
// `clicked` then tells whether the press was a click on one cell (SelectWord's result). Once the
// last word is found it shows the solved celebration and returns true: the caller then leaves for
// the start screen.
bool PressOnPuzzle(PuzzleState& state, Point point, std::optional<CellPosition>* clicked = nullptr);
// When the puzzle is solved: the list drawn, the solved sound, the celebration, and true.
bool ShowSolved(PuzzleState& state);
// Follows the held button from the play's clickPoint until it is released, then takes the run if
// it spells a word not yet found: its lasting outline, its mark in the list and the found sound.
// Returns the pressed cell when the cursor never was over another one: a click, which selects
// nothing.
std::optional<CellPosition> SelectWord(OpenedPuzzle& file, PlayState& play, const WordListView& list, Point point);
// The end of a selection whose outline from start to end is drawn inverted: a word it spells gets
// its lasting outline there and the found sound (true), otherwise the outline is taken away.
bool JudgeSelection(OpenedPuzzle& file, PlayState& play, const WordListView& list, platform::Dc dc, CellPosition start,
                    CellPosition end);
// The run from the start cell to the end cell read against the words (engine's MatchSelection);
// a word it spells is then also marked in the list, and the play's `solved` brought up to date.
bool MatchSelection(OpenedPuzzle& file, PlayState& play, const WordListView& list, int startRow, int startColumn,
                    int endRow, int endColumn);
// The solved display: every outline white, the letters drawn again (in lower case for
// `lowerCase`), each word's outline flashed twice in table order (100 ms steps), then all outlines
// blink every 200 ms until a key or a press is waiting, which it takes.
void CelebrateSolved(const OpenedPuzzle& file, platform::Dc dc, bool lowerCase);

// The hints are shown while playing, never in Layout Mode or the Print Layout.
// A key went down (never a repeat): by the record's hint mode the key takes a hint slot of the
// play, and a letter's cells are drawn again in the hint font (the puzzle font, italic, of
// hintWeight) over the screen picture as `playArea` cuts it.
void ShowHintLetter(const OpenedPuzzle& file, PlayState& play, const Rect& playArea, uint32_t key);
// A key went up: its slot is freed and its letter's cells are drawn in the puzzle font again;
// nothing for No Hints and Sticky Hints.
void HideHintLetter(const OpenedPuzzle& file, PlayState& play, const Rect& playArea, uint32_t key);

// The pause of the drag between two polls: input (motion, the release) ends it sooner.
constexpr uint32_t kDragPauseMilliseconds = 10;
// The solved celebration's steps.
constexpr uint32_t kFlashMilliseconds = 100;
constexpr uint32_t kBlinkMilliseconds = 200;

}  // namespace qm
