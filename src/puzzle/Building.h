// Building the open puzzle: its words from the stored list, its grid from the font and the box,
// a new arrangement of the words, and its print layout.
#pragma once

#include "puzzle/PuzzleState.h"

namespace qm {

// Rebuilds `file.wordTable` from the document's stored word list (telling `notices` of duplicates
// and of the 200-word limit); sets the list's `listFull`.
void ParseWordList(OpenedPuzzle& file, WordListView& list, Notices& notices);

// Sizes `grid` to `record`'s puzzle box with the file's puzzle font (of its puzzle record) and
// sets the play's `lowerCase` from the record. keepLetters keeps the letters of a grid whose
// counts cannot change. Nothing happens when the font cannot be measured.
void SizeGrid(const OpenedPuzzle& file, Notices& notices, PlayState& play, bool keepLetters, const PuzzleRecord& record,
              LetterGrid& grid);
// The print layout's grid, sized with the layout's own puzzle font, the one it prints in: a
// larger print font gives fewer, larger cells, so its letters never overlap.
void SizeGrid(const OpenedPuzzle& file, Notices& notices, PlayState& play, bool keepLetters,
              const PrintLayoutRecord& record, LetterGrid& grid);

// A new arrangement: the words placed, the rest filled, the letters centred; then, outside the
// Print Layout, the scrolling list made anew (disabled in Layout Mode), the columns laid out and
// the list display checked.
void Regenerate(PuzzleState& state, const PuzzleRecord& record, LetterGrid& grid, WordTable& table);

// The document's print layout record, or a default one built from the puzzle record (which marks
// the document modified). False when the stored record is of a later version: the puzzle must not
// be opened.
bool LoadPrintLayout(OpenedPuzzle& file);

}  // namespace qm

namespace qm {

// Steps of opening once `state.file.document` is open on the file: the puzzle record (the default,
// marking the document modified, when the file holds none), the print layout, the words, the
// grid and a new arrangement, then the sounds and pictures. False when a record is of a later
// version: the puzzle must not be opened (the user was told).
bool BuildOpenedPuzzle(PuzzleState& state);

}  // namespace qm
