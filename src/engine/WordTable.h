// The puzzle's words: the typed list (one word per line, as stored in the puzzle file) turned into
// a table of at most 200 distinct words of capital letters (A..Z and the Western European letters
// of base/Letters.h), in the order of their lines.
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
constexpr size_t kMaxWordLetters = 61;     // what an entry holds
constexpr size_t kMaxLineLength = 60;      // what the line buffer holds
constexpr size_t kMaxWordListText = 2047;  // the stored text, without its NUL

struct WordEntry {
    char text[kMaxWordLetters + 1] = {};  // NUL-terminated capital letters, at least 2
    int16_t startColumn = 0;              // cell of the first letter, 1-based; 0 while not placed
    int16_t startRow = 0;
    int16_t endColumn = 0;  // cell of the last letter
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

// Rewrites the line to its letters only, in capitals by Windows-1252's pairs (never the locale;
// ß stays ß); every other byte is dropped. A line of A..Z and other bytes keeps exactly its A..Z.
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

// How a word is shown: as stored, or with its capitals in lower case (Windows-1252's pairs) while
// the puzzle shows lower case.
std::string DisplayText(std::string_view text, bool lowerCase);
// How a grid letter is shown: a capital becomes its small letter while lower case is shown.
char DisplayLetter(char letter, bool lowerCase);

// The letters the empty cells are filled from: A..Z, then the other letters the table's words
// use, in byte order. A table of A..Z words gives A..Z alone.
std::string FillAlphabet(const WordTable& table);

// A word list file's text as the word list keeps it. UTF-8 (a leading byte order mark skipped)
// becomes Windows-1252, or the first character Windows-1252 cannot hold is refused; bytes that
// are not UTF-8 are taken as Windows-1252 already. A text longer than 2,047 characters is cut
// after its last whole line within them. `cutShort`
// says the bytes are the first part of a longer file: their last character, which may be cut in
// two, is dropped (the text is then long past 2,047 characters anyway).
struct WordFileText {
    std::string text;
    std::string refused;  // UTF-8 of the character refused; empty when none
    bool cut = false;     // characters past the 2,047th were left out
};
WordFileText WordListFromFile(std::string_view bytes, bool cutShort);

// What the word list dialog says of a character Windows-1252 cannot hold (UTF-8 text: the
// character is named as typed).
std::string WordListRefusal(std::string_view refusedUtf8);

inline constexpr std::string_view kDuplicateWordText = "Duplicate instances of the word will not be hidden.";
inline constexpr std::string_view kWordListFullText = "The word list is full. The most words a puzzle can hold is 200";
inline constexpr std::string_view kWordListCaption = "FYI";
inline constexpr std::string_view kWesternLettersText = "Quillmaze keeps the letters of Western European languages.";
inline constexpr std::string_view kRefusalCaption = "Sorry";

}  // namespace qm
