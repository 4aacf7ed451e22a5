// The two records a puzzle file carries, and the numbers of its ten chunks.
//
// The structs keep the file's field order with natural alignment, so their offsets equal the
// file's (checked at compile time in Records.cpp). Bytes never go to disk by copying a struct:
// Encode*/Decode* read and write every field little-endian, so the format does not depend on the
// compiler or the machine. Reserved fields are written as zero whatever the struct holds, and are
// never read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Types.h"

namespace qm {

enum Chunk : int {
    WordListChunk = 0,
    FoundSoundChunk = 1,
    SolvedSoundChunk = 2,
    ScreenPictureChunk = 3,
    PuzzleRecordChunk = 4,
    LayoutPictureChunk1 = 5,
    LayoutPictureChunk2 = 6,
    LayoutPictureChunk3 = 7,
    LayoutPictureChunk4 = 8,
    PrintLayoutRecordChunk = 9,
};
constexpr int kChunkCount = 10;

constexpr uint16_t kCurrentRecordVersion = 206;
constexpr size_t kLogFontSize = 60;
constexpr size_t kPuzzleRecordSize = 200;
constexpr size_t kPrintLayoutRecordSize = 808;
constexpr size_t kWordListBlockSize = 2048;
constexpr size_t kTitleSize = 256;

// A zero-initialised record is the starting point of every upgrade; NewPuzzleRecord() gives the
// values of a record the program makes itself.
struct PuzzleRecord {
    uint16_t version = 0;
    uint16_t reserved0 = 0;
    Rect puzzleBox;
    LogFont puzzleFont;
    uint8_t directions = 0;  // bit k allows direction k + 1
    uint8_t reserved1 = 0;
    uint16_t listStyle = 0;  // 0 scrolling list, 1..4 columns
    Rect listBox;
    LogFont listFont;
    uint16_t hintMode = 0;  // 0 none, 1 one, 2 two, 3 sticky
    uint16_t reserved2 = 0;
    int32_t hintWeight = 0;
    uint16_t lowerCase = 0;
    uint16_t reserved3 = 0;
    Rect pictureBox;
    ColorRef puzzleColour = 0;
    ColorRef backgroundColour = 0;
    ColorRef listColour = 0;
    friend bool operator==(const PuzzleRecord&, const PuzzleRecord&) = default;
};

// The first 200 bytes are a PuzzleRecord holding the printed page's own copies, so the grid and
// list code can take a print layout wherever it takes a puzzle record.
struct PrintLayoutRecord : PuzzleRecord {
    Rect titleBox;
    char title[kTitleSize] = {};  // NUL-terminated, Windows-1252
    LogFont titleFont;
    uint16_t borderStyle = 0;  // 0 none, 1 single, 2 triple, 3 triple round, 4 pattern
    uint16_t borderPattern = 0;
    uint16_t gridLines = 0;
    uint16_t layoutLowerCase = 0;
    uint16_t printListBox = 0;
    uint16_t reserved4 = 0;
    Rect pictureBoxes[4];
    uint8_t reserved5[200] = {};
    friend bool operator==(const PrintLayoutRecord&, const PrintLayoutRecord&) = default;
};

using PuzzleRecordBytes = std::array<uint8_t, kPuzzleRecordSize>;
using PrintLayoutRecordBytes = std::array<uint8_t, kPrintLayoutRecordSize>;

// The record a new puzzle gets: version 206, the default boxes, Arial fonts, all directions,
// one hint, black letters on white.
PuzzleRecord NewPuzzleRecord();

PuzzleRecordBytes EncodePuzzleRecord(const PuzzleRecord& r);
PrintLayoutRecordBytes EncodePrintLayoutRecord(const PrintLayoutRecord& r);
// Decoding keeps every field except that face names and the title are cut at their field's
// length (the last byte becomes NUL), so a name without a NUL never runs past its field.
PuzzleRecord DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize> bytes);
PrintLayoutRecord DecodePrintLayoutRecord(std::span<const uint8_t, kPrintLayoutRecordSize> bytes);

// How many bytes a record of `version` occupies on disk, how many must be there for it to be
// usable, and whether the version is known at all.
struct RecordLayout {
    size_t readSize = 0;    // bytes read from the file
    size_t neededSize = 0;  // fewer than this is a short read
};
std::optional<RecordLayout> PuzzleRecordLayout(uint16_t version);
std::optional<RecordLayout> PrintLayoutRecordLayout(uint16_t version);
constexpr size_t kLargestRecordRead = kPrintLayoutRecordSize;

// Builds the current record from the bytes of a known version (5, 20, 205 or 206). `bytes` must
// hold at least the layout's neededSize bytes; missing bytes beyond that read as zero.
PuzzleRecord UpgradePuzzleRecord(uint16_t version, std::span<const uint8_t> bytes);
PrintLayoutRecord UpgradePrintLayoutRecord(uint16_t version, std::span<const uint8_t> bytes);

// Little-endian helpers shared by the document code. Reads outside `bytes` give 0; writes
// outside it do nothing.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at);
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at);
void WriteU16(std::span<uint8_t> bytes, size_t at, uint16_t v);
void WriteU32(std::span<uint8_t> bytes, size_t at, uint32_t v);

}  // namespace qm
