// An open puzzle put together by hand for drawing tests: a puzzle state with a record, a grid
// sized on this machine's fonts, words written into it where the test says and the other cells
// filled from a fixed run of letters. No placement, no random draws, no file.
//
// Header-only; a test that uses it links the puzzle folder (qm_app does).
#pragma once

#include <memory>
#include <string_view>

#include "base/Notices.h"
#include "document/DocumentUi.h"
#include "document/Records.h"
#include "engine/LetterGrid.h"
#include "engine/WordTable.h"
#include "puzzle/Fonts.h"
#include "puzzle/PuzzleState.h"
#include "shell/Application.h"

namespace qm::test {

class HandPuzzle {
public:
    explicit HandPuzzle(const PuzzleRecord& record = NewPuzzleRecord()) : state(notices, documentUi, App()) {
        state.file.parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(record));
        state.file.wordTable = std::make_unique<WordTable>();
        state.file.grid = std::make_unique<LetterGrid>();
        Resize();
    }

    PuzzleRecord& record() { return *state.file.puzzleRecord(); }
    WordTable& table() { return *state.file.wordTable; }
    LetterGrid& grid() { return *state.file.grid; }

    // Sizes the grid anew for the record's box and puzzle font (the letters are lost).
    void Resize() {
        std::optional<FontMeasure> font = MeasureFont(state.file, state.notices, kPuzzleFont);
        state.play.lowerCase = SizeGrid(*state.file.grid, false, record().puzzleBox, record().lowerCase,
                                        font.value_or(FontMeasure{}), notices);
        CentreLetters(*state.file.grid);
    }

    // Writes the word from (row, column) one (rowStep, columnStep) at a time and lists it placed;
    // returns its index, or 0 when it does not fit the grid.
    int Place(std::string_view word, int row, int column, int rowStep, int columnStep) {
        const int n = int(word.size());
        const int endRow = row + (n - 1) * rowStep, endColumn = column + (n - 1) * columnStep;
        if (!Inside(row, column) || !Inside(endRow, endColumn)) return 0;
        if (!AddWord(table(), word, notices)) return 0;
        for (int k = 0; k < n; ++k) grid().At(row + k * rowStep, column + k * columnStep).letter = word[size_t(k)];
        WordEntry& e = table().Entry(table().count);
        e.placed = true;
        e.startRow = int16_t(row);
        e.startColumn = int16_t(column);
        e.endRow = int16_t(endRow);
        e.endColumn = int16_t(endColumn);
        ++table().placedCount;
        return table().count;
    }

    // Lists a word that did not fit: in the table, not in the grid.
    int AddUnplaced(std::string_view word) { return AddWord(table(), word, notices) ? table().count : 0; }

    // Every cell still empty takes the next letter of a fixed run.
    void FillRest() {
        static constexpr std::string_view kRun = "QUILMAZEWORDSEARCHPUZZLEFORTEACHERS";
        size_t next = 0;
        for (int r = 1; r <= grid().rows; ++r)
            for (int c = 1; c <= grid().columns; ++c)
                if (grid().At(r, c).letter == kEmptyCell) grid().At(r, c).letter = kRun[next++ % kRun.size()];
    }

    RecordingNotices notices;
    RecordingDocumentUi documentUi;
    PuzzleState state;

private:
    bool Inside(int row, int column) const {
        return row >= 1 && row <= state.file.grid->rows && column >= 1 && column <= state.file.grid->columns;
    }
};

}  // namespace qm::test
