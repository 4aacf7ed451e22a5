/*
 * Turns an open document into a puzzle ready to play. The records come first, because the grid is
 * sized from the puzzle record's box and font and the words are placed by its directions.
 * BuildOpenedPuzzle runs the whole chain and stops with false at a refused record; ParseWordList,
 * SizeGrid and Regenerate are its later stages, in that order, each working on what the one before
 * left. The results stay in the OpenedPuzzle, apart from the list's full flag and the play's lower
 * case.
 */
#include "puzzle/Building.h"

#include <memory>
#include <string>

#include "document/DefaultPrintLayout.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "puzzle/WordListDisplay.h"

namespace qm {

namespace {

// The title's size in its font on the screen, as the printed page will be laid out from it.
Size MeasureTitle(std::string_view title) {
    // Without a window context this default size is returned, and the default layout is still
    // built from it.
    Size extent;
    platform::WindowDcScope window;
    platform::Dc dc = window.Get();
    if (!dc) return extent;
    platform::FontScope selected(dc, DefaultTitleFont(), 0);
    extent = platform::GetTextExtent(dc, title);
    return extent;
}

}  // namespace

void ParseWordList(OpenedPuzzle& file, WordListView& list, Notices& notices) {
    // A table that exists is refilled in place, so references to it stay good.
    if (!file.wordTable) file.wordTable = std::make_unique<WordTable>();
    // Without a document the empty text is parsed all the same, so `listFull` is set either way.
    std::string text = file.document ? file.document->LoadList() : std::string();
    list.listFull = qm::ParseWordList(text, *file.wordTable, notices);
}

namespace {

// The font comes from the file's own record, picked by `which`; the box and the lower case come
// from `record`. If measuring fails, both the grid and the play's `lowerCase` keep what they had.
void SizeGridWith(const OpenedPuzzle& file, Notices& notices, PlayState& play, int which, bool keepLetters,
                  const PuzzleRecord& record, LetterGrid& grid) {
    std::optional<FontMeasure> font = MeasureFont(file, notices, which);
    if (!font) return;
    play.lowerCase = qm::SizeGrid(grid, keepLetters, record.puzzleBox, record.lowerCase, *font, notices);
}

}  // namespace

void SizeGrid(const OpenedPuzzle& file, Notices& notices, PlayState& play, bool keepLetters, const PuzzleRecord& record,
              LetterGrid& grid) {
    SizeGridWith(file, notices, play, kPuzzleFont, keepLetters, record, grid);
}

void SizeGrid(const OpenedPuzzle& file, Notices& notices, PlayState& play, bool keepLetters,
              const PrintLayoutRecord& record, LetterGrid& grid) {
    SizeGridWith(file, notices, play, kLayoutPuzzleFont, keepLetters, record, grid);
}

void Regenerate(PuzzleState& state, const PuzzleRecord& record, LetterGrid& grid, WordTable& table) {
    // Placing comes before the columns, since slots in the list go to placed words only.
    PlaceAndFill(table, grid, record.directions, state.program.random, state.notices);
    if (state.mode != PuzzleMode::PrintLayout) {
        CreateScrollingList(state.list, state.file, state.play.lowerCase, state.mode != PuzzleMode::LayoutMode);
    }
    // Runs in every mode, the Print Layout included; only the font differs. The check after it
    // needs the new slots.
    LayoutListColumns(state.file, state.notices, record, table, ListFontFor(state.mode));
    state.CheckListDisplay(record, table);
}

bool LoadPrintLayout(OpenedPuzzle& file) {
    if (!file.document) return true;
    RecordLoad<PrintLayoutRecord> load = file.document->LoadPLO();
    if (load.refused) return false;
    if (load.record) {
        file.parts.SetPrintLayoutRecord(std::move(load.record));
        return true;
    }
    // Going on from here would replace that layout with a default one.
    if (load.current) return true;  // the document already holds the layout in memory
    const PuzzleRecord* puzzle = file.puzzleRecord();
    // A default is built from the puzzle record, so that record must be set before this call.
    if (!puzzle) return true;
    std::string title = platform::Utf8ToAnsi(FileTitleBeforeDot(file.path));
    auto layout = std::make_unique<PrintLayoutRecord>(BuildDefaultPrintLayout(*puzzle, title, MeasureTitle(title)));
    file.parts.SetPrintLayoutRecord(std::move(layout));
    file.document->SetModified(true);
    return true;
}

}  // namespace qm

namespace qm {

bool BuildOpenedPuzzle(PuzzleState& state) {
    // The document must be open already: it is used without a test.
    PuzzleDocument& document = *state.file.document;
    RecordLoad<PuzzleRecord> record = document.LoadPZO();
    if (record.refused) return false;
    if (record.record) {
        state.file.parts.SetPuzzleRecord(std::move(record.record));
    } else {
        state.file.parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        document.SetModified(true);
    }
    if (!LoadPrintLayout(state.file)) return false;

    state.file.grid = std::make_unique<LetterGrid>();
    state.file.wordTable = std::make_unique<WordTable>();
    ParseWordList(state.file, state.list, state.notices);
    // The grid is new and has no letters to keep.
    SizeGrid(state.file, state.notices, state.play, false, *state.file.puzzleRecord(), *state.file.grid);
    Regenerate(state, *state.file.puzzleRecord(), *state.file.grid, *state.file.wordTable);

    state.file.parts.SetFoundSound(document.LoadSound(FoundSoundChunk));
    state.file.parts.SetSolvedSound(document.LoadSound(SolvedSoundChunk));
    state.file.parts.SetScreenPicture(document.LoadPicture(ScreenPictureChunk));
    // The four layout pictures have consecutive chunk numbers: picture 2 is read from
    // LayoutPictureChunk1 + 2.
    for (int i = 0; i < 4; ++i) state.file.parts.SetLayoutPicture(i, document.LoadPicture(LayoutPictureChunk1 + i));
    return true;
}

}  // namespace qm
