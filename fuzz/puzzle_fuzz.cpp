// The puzzle reader on one file in memory: every load opening a puzzle runs, in the order the
// puzzle screen runs them (directory, puzzle record, print layout record, word list, grid and
// arrangement, the two sounds, the five pictures), with the display's own picture codec.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "dib/PackedDib.h"
#include "document/DefaultPrintLayout.h"
#include "document/PuzzleDocument.h"
#include "engine/LetterGrid.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "engine/WordTable.h"
#include "platform/WaveImage.h"
#include "shell/DocumentServices.h"

namespace {

using namespace qm;

constexpr const char* kPath = "/puzzles/FUZZ.QMZ";

// Stands in for the screen font measured at a record's stored height: the grid's arithmetic sees
// the file's value (zero, negative and huge ones too) without a font being made for every input.
FontMeasure MeasureAt(const LogFont& font) {
    const int64_t height = font.height < 0 ? -int64_t(font.height) : int64_t(font.height);
    const int16_t pixels = int16_t(std::min<int64_t>(height, 2000));
    return FontMeasure{pixels, pixels};
}

// Writing a record and reading it back gives the same record: what the reader made of the file is
// what a save keeps.
void CheckRoundTrip(const PuzzleRecord& r) { QM_FUZZ_CHECK(DecodePuzzleRecord(EncodePuzzleRecord(r)) == r); }
void CheckRoundTrip(const PrintLayoutRecord& r) {
    QM_FUZZ_CHECK(DecodePrintLayoutRecord(EncodePrintLayoutRecord(r)) == r);
}

void BuildGrid(const PuzzleRecord& record, WordTable& table, fuzz::QuietNotices& notices) {
    LetterGrid grid;
    SizeGrid(grid, false, record.puzzleBox, record.lowerCase, MeasureAt(record.puzzleFont), notices);
    QM_FUZZ_CHECK(grid.IsSound());
    RandomGenerator random(1);
    PlaceAndFill(table, grid, record.directions, random, notices);
    QM_FUZZ_CHECK(grid.IsSound());
    // Every cell holds a letter of the fill's alphabet: the words' letters are among them.
    const std::string alphabet = FillAlphabet(table);
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) QM_FUZZ_CHECK(alphabet.find(grid.At(r, c).letter) != std::string::npos);
    }
    QM_FUZZ_CHECK(table.placedCount >= 0 && table.placedCount <= table.Count());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputFileSystem files(kPath, {data, size});
    fuzz::QuietDocumentUi ui;
    fuzz::QuietNotices notices;
    BitmapPictureCodec codec(nullptr);
    PuzzleDocument document(files, ui, codec);
    PuzzleParts parts(&document);
    document.Open(kPath);
    QM_FUZZ_CHECK(document.HasFile());

    RecordLoad<PuzzleRecord> puzzle = document.LoadPZO();
    if (puzzle.refused) return 0;
    if (puzzle.record) CheckRoundTrip(*puzzle.record);
    parts.SetPuzzleRecord(puzzle.record ? std::move(puzzle.record) : std::make_unique<PuzzleRecord>(NewPuzzleRecord()));

    RecordLoad<PrintLayoutRecord> layout = document.LoadPLO();
    if (layout.refused) return 0;
    if (layout.record) {
        CheckRoundTrip(*layout.record);
        parts.SetPrintLayoutRecord(std::move(layout.record));
    } else {
        parts.SetPrintLayoutRecord(
            std::make_unique<PrintLayoutRecord>(BuildDefaultPrintLayout(*parts.puzzleRecord(), "FUZZ", Size{48, 22})));
    }

    WordTable table;
    ParseWordList(document.LoadList(), table, notices);
    BuildGrid(*parts.puzzleRecord(), table, notices);

    parts.SetFoundSound(document.LoadSound(FoundSoundChunk));
    parts.SetSolvedSound(document.LoadSound(SolvedSoundChunk));
    for (const SoundBlock* sound : {parts.foundSound(), parts.solvedSound()}) {
        if (!sound) continue;
        QM_FUZZ_CHECK(sound->size() <= kMaxSoundBytes && sound->size() <= size);
        platform::ParseWaveImage(*sound);  // what playing it checks first
    }

    for (int chunk : {int(ScreenPictureChunk), int(LayoutPictureChunk1), int(LayoutPictureChunk2),
                      int(LayoutPictureChunk3), int(LayoutPictureChunk4)}) {
        // The block as the reader sizes it is a whole picture the codec accepts; then the picture
        // is made of it (reading a chunk a second time changes nothing of the document).
        if (std::unique_ptr<ByteBlock> block = document.LoadPictureBlock(chunk)) {
            QM_FUZZ_CHECK(block->size() <= size);
            QM_FUZZ_CHECK(ValidateDib(*block).has_value());
        }
        std::unique_ptr<Picture> picture = document.LoadPicture(chunk);
        if (chunk == ScreenPictureChunk)
            parts.SetScreenPicture(std::move(picture));
        else
            parts.SetLayoutPicture(chunk - LayoutPictureChunk1, std::move(picture));
    }
    return 0;
}
