// The puzzle's words: the typed list (one word per line, as stored in the puzzle file) turned into
// a table of at most 200 distinct words of the capitals A..Z, in the order of their lines.
// The stored text is never changed; the table is rebuilt from it whenever it is needed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Notices.h"
#include "base/Types.h"

namespace qm {

constexpr int kMaxWords = 200;
constexpr size_t kMaxWordLetters = 61;      // what an entry holds
constexpr size_t kMaxLineLength = 60;       // what the line buffer holds
constexpr size_t kMaxWordListText = 2047;   // the stored text, without its NUL

struct WordEntry {
    char text[kMaxWordLetters + 1] = {};  // NUL-terminated capitals, at least 2 letters
    int16_t startColumn = 0;  // cell of the first letter, 1-based; 0 while not placed
    int16_t startRow = 0;
    int16_t endColumn = 0;    // cell of the last letter
    int16_t endRow = 0;
    bool found = false;
    bool placed = false;
    Rect listRect;  // where a column list shows the word; empty otherwise

    std::string_view Text() const;
};

// entries[1..count] are the words; entries[0] is never used, so indices match the 1-based
// numbering the rest of the program uses.
struct WordTable {
    int16_t count = 0;
    int16_t placedCount = 0;  // words the last placement put into the grid
    std::array<WordEntry, kMaxWords + 1> entries{};

    WordEntry& Entry(int i) { return entries[size_t(i)]; }
    const WordEntry& Entry(int i) const { return entries[size_t(i)]; }
    // count held to 0..200, for loops that must not trust a table someone else filled.
    int Count() const;
};

// One line of the list: at most 60 characters and a NUL.
using WordLine = std::array<char, kMaxLineLength + 1>;

// Takes the line at `position` into `line` and moves `position` past the line break that ends it
// (any run of CR and LF, so blank lines give nothing). A NUL or the end of `text` ends the text;
// false when nothing is left. A line longer than 60 characters gives its first 60; the rest of
// that line is skipped.
bool NextWordLine(std::string_view text, size_t& position, WordLine& line);

// Rewrites the line to its capitals A..Z only: a..z become capitals (ASCII rules, never the
// locale), every other byte is dropped.
void NormaliseWord(WordLine& line);

// Adds a normalised word (at most 61 letters are kept). When the table already holds 200 words
// it tells the user ("FYI") and returns false: the list is full.
bool AddWord(WordTable& table, std::string_view word, Notices& notices);

// Rebuilds the table from the stored word list text (Windows-1252 bytes; the text ends at a NUL or
// at the end of the span: a stored list longer than what the dialog keeps is read whole). Duplicates are
// reported one by one and dropped, lines of fewer than two letters are dropped silently, and the
// parse stops at the first word beyond 200. Returns true when it stopped there (the list was full).
bool ParseWordList(std::string_view text, WordTable& table, Notices& notices);

// The length of `text` kept when at most `limit` bytes fit: all of it when it fits, else up to the
// end of its last line that ends within the limit (0 when none does), so no word is cut in two.
size_t WholeLinesLength(std::string_view text, size_t limit);

// How a word is shown: as stored, or with A..Z in lower case (ASCII rules) while the puzzle shows
// lower case.
std::string DisplayText(std::string_view text, bool lowerCase);
// How a grid letter is shown: 'A'..'Z' become 'a'..'z' while lower case is shown.
char DisplayLetter(char letter, bool lowerCase);

inline constexpr std::string_view kDuplicateWordText =
    "Duplicate instances of the word will not be hidden.";
inline constexpr std::string_view kWordListFullText =
    "The word list is full. The most words a puzzle can hold is 200";
inline constexpr std::string_view kWordListCaption = "FYI";

}  // namespace qm
