// Hiding the words in the grid and filling the rest with random letters.
//
// The scan order and the random draws are part of the puzzle: one seed, table, direction set and
// grid size always give the same grid. Per word, in table order: if the grid already spells the
// word anywhere (in any direction, allowed or not) that run is its placement and nothing is drawn;
// otherwise three draws (column offset, row offset, direction offset) choose where an exhaustive
// scan starts, and the first position that fits and agrees with the letters already there wins.
// Then one draw per empty cell, row by row, from A..Z and the other letters the words use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Notices.h"
#include "engine/LetterGrid.h"
#include "engine/Random.h"
#include "engine/WordTable.h"

namespace qm {

// Codes 1..8 clockwise from straight up; 9 when two cells are the same. Direction d is allowed
// when bit d - 1 of the record's `directions` is set.
enum Direction : int {
    DirectionUp = 1,
    DirectionUpRight = 2,
    DirectionRight = 3,
    DirectionDownRight = 4,
    DirectionDown = 5,
    DirectionDownLeft = 6,
    DirectionLeft = 7,
    DirectionUpLeft = 8,
    DirectionNone = 9,
};

// Column and row steps, indexed by the code (0 and 9 step nowhere).
inline constexpr int16_t kColumnStep[10] = {0, 0, 1, 1, 1, 0, -1, -1, -1, 0};
inline constexpr int16_t kRowStep[10] = {0, -1, -1, 0, 1, 1, 1, 0, -1, 0};

// Where a word lies: the cells of its first and last letters.
struct WordRun {
    int16_t startColumn = 0;
    int16_t startRow = 0;
    int16_t endColumn = 0;
    int16_t endRow = 0;
    friend bool operator==(const WordRun&, const WordRun&) = default;
};

// Every entry back to not placed, not found, no list rectangle; placedCount 0.
void ClearPlacements(WordTable& table);

// Places every word in table order and sets each entry's placement, placed and found (false)
// flags and the table's placedCount. Tells the user ("Sorry") when some or all words do not fit;
// an empty table tells nothing.
void PlaceAllWords(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random, Notices& notices);

// One word: the run the grid already spells, or the first position of the scan, where it is
// then written. Empty when it does not fit anywhere. Words holding a byte that is not a capital
// letter are never placed. (PlaceAllWords places a whole table far faster than calls of this one by one.)
std::optional<WordRun> PlaceWord(LetterGrid& grid, uint8_t directions, std::string_view word, RandomGenerator& random);

// The first run, rows top to bottom, columns left to right, directions 1..8, that spells the
// word; no direction is excluded.
std::optional<WordRun> FindExistingRun(const LetterGrid& grid, std::string_view word);

// Whether the last of `length` letters from (column, row) in direction d lies inside the grid.
bool WordFits(const LetterGrid& grid, int column, int row, int direction, int64_t length);

// Whether every cell of the run is empty or holds the word's letter for it. The run must fit.
bool LettersAgree(const LetterGrid& grid, int column, int row, int columnStep, int rowStep, std::string_view word);

// Writes the word along the run (which must fit) and returns the run.
WordRun WriteWord(LetterGrid& grid, int column, int row, int columnStep, int rowStep, std::string_view word);

inline constexpr std::string_view kPlainAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Every cell still empty gets a random letter of the alphabet (one draw a cell, row by row; an
// empty alphabet is A..Z), as RandomRange(0, n - 1) picks it: from A..Z that is RandomRange('A',
// 'Z').
void FillEmptyCells(LetterGrid& grid, RandomGenerator& random, std::string_view alphabet = kPlainAlphabet);

// Only the signs of the differences count: cells off the eight lines get their octant's code.
int DirectionBetween(int startRow, int startColumn, int endRow, int endColumn);

// What a regeneration does to the grid: place every word, fill the empty cells (from the table's
// FillAlphabet), centre the letters. (Rebuilding the list display is the screen's.)
void PlaceAndFill(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random, Notices& notices);

inline constexpr std::string_view kPlacementCaption = "Sorry";
inline constexpr std::string_view kNoWordsFitText =
    "No words will fit. Try smaller font size, bigger puzzle box or shorter words.";
inline constexpr std::string_view kSomeWordsDoNotFitText =
    "Some words would not fit using current font size and puzzle box size.";

}  // namespace qm
