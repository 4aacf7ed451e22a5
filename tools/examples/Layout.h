// Measuring an example with the program's own fonts (the platform's text services), checking
// that it opens as a teacher would want it (every word fits the grid, every listed word shows,
// nothing overlaps), and its print layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Catalogue.h"
#include "base/Types.h"
#include "document/Records.h"

namespace examples {

// The grid that SizeGrid makes for a record: the cell from the puzzle font's widest letter and
// text height, and how many cells fit into the puzzle box.
struct GridSize {
    int cell = 0;
    int rows = 0;
    int columns = 0;
};
GridSize MeasureGrid(const qm::PuzzleRecord& record);
// The same for `font` in `box` (the printed grid: the screen's font in the print layout's box).
GridSize MeasureGrid(const qm::LogFont& font, const qm::Rect& box);

// Width and height of `text` in `font` (all of its fields) on a context of the screen.
qm::Size MeasureText(const qm::LogFont& font, std::string_view text);

// The normalised words of the example's list, in order. Duplicates and lines of fewer than two
// letters are reported in `problems`.
std::vector<std::string> NormalisedWords(const ExamplePuzzle& puzzle, std::vector<std::string>& problems);

// Everything that would make the example open badly: a word no allowed direction can hold, a
// word that another word already spells (it would be found inside it), a list that hides words
// or whose words run into the next column, boxes outside the play area or over each other.
std::vector<std::string> CheckScreenLayout(const ExamplePuzzle& puzzle, const qm::PuzzleRecord& record,
                                           const std::vector<std::string>& words);

// The default print layout of the puzzle with the example's title, title font, border and
// options, fitted inside the border's innermost line (or the margins) on A4 and on Letter paper:
// the grid with fewer columns or rows where the screen's would not fit, the title centred above
// it, the word list below it (with more columns where needed).
qm::PrintLayoutRecord MakePrintLayout(const ExamplePuzzle& puzzle, const qm::PuzzleRecord& record,
                                      const std::vector<std::string>& words);
// Everything that would print badly on the Print Layout's page: words that do not fit the printed
// grid, a list that hides words, and a title, grid, list or
// frame that runs past the border's innermost line (or the margins) on A4 or Letter paper.
std::vector<std::string> CheckPrintLayout(const qm::PrintLayoutRecord& layout, const std::vector<std::string>& words);
// The same for the automatic page, which prints the screen's grid and list inside the margins.
std::vector<std::string> CheckAutomaticPage(const qm::PuzzleRecord& record, const std::vector<std::string>& words);

}  // namespace examples
