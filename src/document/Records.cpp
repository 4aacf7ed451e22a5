/*
 * Turns puzzle and print layout records into the bytes kept in the file and back, and lifts
 * records of older layouts into the current one. For the current layout a single field list per
 * struct is walked by either a writer or a reader, and nested fonts and rectangles walk their own
 * lists from a shifted base. Older layouts are picked apart at fixed offsets into a fresh record
 * stamped with the current version. The upgrade functions do not refuse an unknown version, so the
 * layout lookups have to settle that first. Short input is no error: a value that does not fit
 * wholly inside the block reads as zero, and such a write is dropped.
 */
#include "document/Records.h"

#include <algorithm>
#include <cstring>

namespace qm {

// ---- the in-memory layout mirrors the file ----
static_assert(sizeof(Rect) == 16 && alignof(Rect) == 4);
// These checks tie the structs to the file's offsets, while the field lists further down carry
// their own copy of the same numbers. Moving or resizing a member stops the build here, and the
// lists then have to be changed to match.
static_assert(sizeof(LogFont) == kLogFontSize);
static_assert(offsetof(LogFont, height) == 0 && offsetof(LogFont, width) == 4);
static_assert(offsetof(LogFont, escapement) == 8 && offsetof(LogFont, orientation) == 12);
static_assert(offsetof(LogFont, weight) == 16 && offsetof(LogFont, italic) == 20);
static_assert(offsetof(LogFont, underline) == 21 && offsetof(LogFont, strikeOut) == 22);
static_assert(offsetof(LogFont, charSet) == 23 && offsetof(LogFont, outPrecision) == 24);
static_assert(offsetof(LogFont, clipPrecision) == 25 && offsetof(LogFont, quality) == 26);
static_assert(offsetof(LogFont, pitchAndFamily) == 27 && offsetof(LogFont, faceName) == 28);

static_assert(sizeof(PuzzleRecord) == kPuzzleRecordSize);
static_assert(offsetof(PuzzleRecord, version) == 0);
static_assert(offsetof(PuzzleRecord, reserved0) == 2);
static_assert(offsetof(PuzzleRecord, puzzleBox) == 4);
static_assert(offsetof(PuzzleRecord, puzzleFont) == 20);
static_assert(offsetof(PuzzleRecord, directions) == 80);
static_assert(offsetof(PuzzleRecord, reserved1) == 81);
static_assert(offsetof(PuzzleRecord, listStyle) == 82);
static_assert(offsetof(PuzzleRecord, listBox) == 84);
static_assert(offsetof(PuzzleRecord, listFont) == 100);
static_assert(offsetof(PuzzleRecord, hintMode) == 160);
static_assert(offsetof(PuzzleRecord, reserved2) == 162);
static_assert(offsetof(PuzzleRecord, hintWeight) == 164);
static_assert(offsetof(PuzzleRecord, lowerCase) == 168);
static_assert(offsetof(PuzzleRecord, reserved3) == 170);
static_assert(offsetof(PuzzleRecord, pictureBox) == 172);
static_assert(offsetof(PuzzleRecord, puzzleColour) == 188);
static_assert(offsetof(PuzzleRecord, backgroundColour) == 192);
static_assert(offsetof(PuzzleRecord, listColour) == 196);

// PrintLayoutRecord derives from PuzzleRecord, which makes it non-standard-layout; GCC and Clang
// still give exact offsets for a class without virtual bases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(PrintLayoutRecord) == kPrintLayoutRecordSize);
// The fields added by the derived record start at 200, directly behind listColour (196 + 4), so
// the first 200 bytes of a print layout have the form of a puzzle record.
static_assert(offsetof(PrintLayoutRecord, titleBox) == 200);
static_assert(offsetof(PrintLayoutRecord, title) == 216);
static_assert(offsetof(PrintLayoutRecord, titleFont) == 472);
static_assert(offsetof(PrintLayoutRecord, borderStyle) == 532);
static_assert(offsetof(PrintLayoutRecord, borderPattern) == 534);
static_assert(offsetof(PrintLayoutRecord, gridLines) == 536);
static_assert(offsetof(PrintLayoutRecord, layoutLowerCase) == 538);
static_assert(offsetof(PrintLayoutRecord, printListBox) == 540);
static_assert(offsetof(PrintLayoutRecord, reserved4) == 542);
static_assert(offsetof(PrintLayoutRecord, pictureBoxes) == 544);
static_assert(offsetof(PrintLayoutRecord, reserved5) == 608);
#pragma GCC diagnostic pop

// ---- little-endian primitives ----
uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
    // Testing `at` against the size first keeps the unsigned subtraction from wrapping round to a
    // huge number. With only one byte left the result is 0, not half a value.
    if (at > b.size() || b.size() - at < 2) return 0;
    return uint16_t(b[at] | (b[at + 1] << 8));
}
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    if (at > b.size() || b.size() - at < 4) return 0;
    // Each byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
    // 24 as a plain int would run into the sign bit.
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
void WriteU16(std::span<uint8_t> b, size_t at, uint16_t v) {
    // A value that does not fit is dropped whole, so the block never ends in half a number.
    if (at > b.size() || b.size() - at < 2) return;
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void WriteU32(std::span<uint8_t> b, size_t at, uint32_t v) {
    if (at > b.size() || b.size() - at < 4) return;
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

namespace {

int32_t ReadI32(std::span<const uint8_t> b, size_t at) { return int32_t(ReadU32(b, at)); }
// Going through int16_t extends the sign: the bytes F0 FF give 0xFFF0, which becomes -16 and not
// 65520.
int32_t ReadI16(std::span<const uint8_t> b, size_t at) { return int16_t(ReadU16(b, at)); }
uint8_t ReadU8(std::span<const uint8_t> b, size_t at) { return at < b.size() ? b[at] : 0; }

// Copies a NUL-terminated name of at most `fieldSize` bytes into `dest`, never more than
// destSize - 1 characters, and NUL-terminates it.
void CopyName(char* dest, size_t destSize, std::span<const uint8_t> b, size_t at, size_t fieldSize) {
    // Clearing the whole destination supplies the terminating NUL and leaves no old characters
    // behind a shorter name.
    std::memset(dest, 0, destSize);
    // The smaller of the two bounds wins: a 26-byte field fits a 32-byte face name entirely, while
    // a 32-byte field gives up its last byte to the NUL.
    size_t limit = std::min(fieldSize, destSize - 1);
    for (size_t i = 0; i < limit; ++i) {
        uint8_t c = ReadU8(b, at + i);
        if (c == 0) break;
        dest[i] = char(c);
    }
}

Rect GetRect16(std::span<const uint8_t> b, size_t at) {
    // The older layouts store a rectangle as four signed 16-bit values in 8 bytes; the current one
    // uses four 32-bit values in 16.
    return {ReadI16(b, at), ReadI16(b, at + 2), ReadI16(b, at + 4), ReadI16(b, at + 6)};
}

// ---- the current layout: one list of fields and offsets for writing and reading ----
//
// Each list visits every field of the current layout with its offset, from the start of the
// record (or of the font or rectangle). EncodeX and DecodeX both walk these lists, so where a
// field lies is written down once. Reserved fields are not in them: they are written as zero and
// never read.

template <class R, class Visit>
void RectFields(R& r, Visit&& v) {
    v(0, r.left);
    v(4, r.top);
    v(8, r.right);
    v(12, r.bottom);
}

// F is deduced as const for writing and as mutable for reading, so one list serves both
// directions. Offsets count from the start of the font, and the visitor adds where the font itself
// lies.
template <class F, class Visit>
void FontFields(F& f, Visit&& v) {
    v(0, f.height);
    v(4, f.width);
    v(8, f.escapement);
    v(12, f.orientation);
    v(16, f.weight);
    v(20, f.italic);
    v(21, f.underline);
    v(22, f.strikeOut);
    v(23, f.charSet);
    v(24, f.outPrecision);
    v(25, f.clipPrecision);
    v(26, f.quality);
    v(27, f.pitchAndFamily);
    v(28, f.faceName);
}

// The member's type selects the visitor's overload and with it the number of bytes in the file, so
// changing a type changes the format. The gaps at 2, 81, 162 and 170 are the reserved fields.
template <class R, class Visit>
void PuzzleFields(R& r, Visit&& v) {
    v(0, r.version);
    v(4, r.puzzleBox);
    v(20, r.puzzleFont);
    v(80, r.directions);
    v(82, r.listStyle);
    v(84, r.listBox);
    v(100, r.listFont);
    v(160, r.hintMode);
    v(164, r.hintWeight);
    v(168, r.lowerCase);
    v(172, r.pictureBox);
    v(188, r.puzzleColour);
    v(192, r.backgroundColour);
    v(196, r.listColour);
}

// The inherited fields come first, at the same offsets as in a puzzle record. The four boxes lie
// 16 bytes apart, at 544, 560, 576 and 592.
template <class R, class Visit>
void PrintLayoutFields(R& r, Visit&& v) {
    PuzzleFields(r, v);
    v(200, r.titleBox);
    v(216, r.title);
    v(472, r.titleFont);
    v(532, r.borderStyle);
    v(534, r.borderPattern);
    v(536, r.gridLines);
    v(538, r.layoutLowerCase);
    v(540, r.printListBox);
    for (size_t i = 0; i < 4; ++i) v(544 + 16 * i, r.pictureBoxes[i]);
}

// Puts each visited field little-endian at `base` + its offset.
struct FieldWriter {
    std::span<uint8_t> b;
    size_t base = 0;

    void operator()(size_t at, uint8_t x) const {
        // Single bytes need their own bounds test, as they do not pass through WriteU16 or
        // WriteU32.
        if (base + at < b.size()) b[base + at] = x;
    }
    void operator()(size_t at, uint16_t x) const { WriteU16(b, base + at, x); }
    void operator()(size_t at, uint32_t x) const { WriteU32(b, base + at, x); }
    void operator()(size_t at, int32_t x) const { WriteU32(b, base + at, uint32_t(x)); }
    void operator()(size_t at, const Rect& r) const { RectFields(r, FieldWriter{b, base + at}); }
    // The nested writer starts at the font's own position: the weight of listFont goes to 100 + 16
    // = 116.
    void operator()(size_t at, const LogFont& f) const { FontFields(f, FieldWriter{b, base + at}); }
    // A NUL-terminated text field: its bytes as they are, the rest of the field zero.
    template <size_t N>
    void operator()(size_t at, const char (&text)[N]) const {
        // The length is bounded by the field, so a text that fills it without a NUL is not read
        // past its end. Whatever memory holds behind the NUL is replaced by zeros and does not
        // reach the file.
        const size_t length = strnlen(text, N);
        for (size_t i = 0; i < N; ++i) (*this)(at + i, uint8_t(i < length ? text[i] : 0));
    }
};

// Takes each visited field from `base` + its offset.
struct FieldReader {
    std::span<const uint8_t> b;
    size_t base = 0;

    // The reader takes its fields by reference, so a member of a type with no overload here fails
    // to compile instead of being converted.
    void operator()(size_t at, uint8_t& x) const { x = ReadU8(b, base + at); }
    void operator()(size_t at, uint16_t& x) const { x = ReadU16(b, base + at); }
    void operator()(size_t at, uint32_t& x) const { x = ReadU32(b, base + at); }
    void operator()(size_t at, int32_t& x) const { x = ReadI32(b, base + at); }
    void operator()(size_t at, Rect& r) const { RectFields(r, FieldReader{b, base + at}); }
    void operator()(size_t at, LogFont& f) const { FontFields(f, FieldReader{b, base + at}); }
    // Cut at the field's length: the last byte is always NUL.
    template <size_t N>
    void operator()(size_t at, char (&text)[N]) const {
        CopyName(text, N, b, base + at, N);
    }
};

// The 50-byte font of the older layouts, every field carried over.
LogFont GetFont16Full(std::span<const uint8_t> b, size_t at) {
    LogFont f;
    f.height = ReadI16(b, at);
    f.width = ReadI16(b, at + 2);
    f.escapement = ReadI16(b, at + 4);
    f.orientation = ReadI16(b, at + 6);
    f.weight = ReadI16(b, at + 8);
    f.italic = ReadU8(b, at + 10);
    f.underline = ReadU8(b, at + 11);
    f.strikeOut = ReadU8(b, at + 12);
    f.charSet = ReadU8(b, at + 13);
    f.outPrecision = ReadU8(b, at + 14);
    f.clipPrecision = ReadU8(b, at + 15);
    f.quality = ReadU8(b, at + 16);
    f.pitchAndFamily = ReadU8(b, at + 17);
    // The 18 bytes of numbers and flags plus 32 of name make up the 50 bytes.
    CopyName(f.faceName, sizeof f.faceName, b, at + 18, 32);
    return f;
}
// The same font of which only the height, the weight and the face name are taken.
LogFont GetFont16Partial(std::span<const uint8_t> b, size_t at) {
    LogFont f;
    f.height = ReadI16(b, at);
    f.weight = ReadI16(b, at + 8);
    CopyName(f.faceName, sizeof f.faceName, b, at + 18, 32);
    return f;
}

// The first bytes of an older record, common to both kinds. `partialFonts` is the version 20
// print layout, which keeps only height, weight and face name of its fonts.
void UpgradePuzzlePart(uint16_t version, std::span<const uint8_t> b, bool partialFonts, PuzzleRecord& r) {
    // When `r` is a print layout record, this resets only the inherited puzzle part. Fields that
    // the older version lacks, such as listColour, keep the values of a fresh record.
    r = PuzzleRecord{};
    r.version = kCurrentRecordVersion;
    if (version == 5) {
        r.puzzleBox = GetRect16(b, 2);
        // Version 5 has no full font, only a 26-byte name followed by a 16-bit height and weight;
        // the other font fields stay at their defaults.
        CopyName(r.puzzleFont.faceName, sizeof r.puzzleFont.faceName, b, 10, 26);
        r.puzzleFont.height = ReadI16(b, 36);
        r.puzzleFont.weight = ReadI16(b, 38);
        r.directions = ReadU8(b, 40);
        r.listStyle = ReadU16(b, 42);
        r.listBox = GetRect16(b, 44);
        CopyName(r.listFont.faceName, sizeof r.listFont.faceName, b, 52, 26);
        r.listFont.height = ReadI16(b, 78);
        r.listFont.weight = ReadI16(b, 80);
        r.hintMode = ReadU16(b, 82);
        r.hintWeight = ReadI16(b, 84);
        r.lowerCase = ReadU16(b, 86);
        r.pictureBox = GetRect16(b, 88);
        // This version stores no background colour, so white is filled in.
        r.backgroundColour = 0xFFFFFF;
        return;
    }
    // 20 and 205 share their first 136 bytes.
    r.puzzleBox = GetRect16(b, 2);
    // Any version other than 5 arrives here and is read with these offsets. The 50-byte font at 10
    // ends where directions begins, at 60.
    r.puzzleFont = partialFonts ? GetFont16Partial(b, 10) : GetFont16Full(b, 10);
    r.directions = ReadU8(b, 60);
    r.listStyle = ReadU16(b, 62);
    r.listBox = GetRect16(b, 64);
    r.listFont = partialFonts ? GetFont16Partial(b, 72) : GetFont16Full(b, 72);
    r.hintMode = ReadU16(b, 122);
    r.hintWeight = ReadI16(b, 124);
    r.lowerCase = ReadU16(b, 126);
    r.pictureBox = GetRect16(b, 128);
    if (version == 205) {
        r.puzzleColour = ReadU32(b, 136);
        r.backgroundColour = ReadU32(b, 140);
    } else {
        // Version 20 ends at 136, before the two colours that 205 adds.
        r.backgroundColour = 0xFFFFFF;
    }
}

void SetFaceName(LogFont& f, const char* name) {
    std::memset(f.faceName, 0, sizeof f.faceName);
    // Copying at most one byte less than the array leaves the zeroed last byte as terminator,
    // which strncpy does not add for a name that is too long.
    std::strncpy(f.faceName, name, sizeof f.faceName - 1);
}

}  // namespace

PuzzleRecord NewPuzzleRecord() {
    PuzzleRecord r;
    r.version = kCurrentRecordVersion;
    r.puzzleBox = {14, 14, 316, 227};
    r.puzzleFont.height = 18;
    r.puzzleFont.weight = 400;
    SetFaceName(r.puzzleFont, "Arial");
    r.directions = 0xFF;
    r.listStyle = 0;
    r.listBox = {14, 230, 150, 320};
    r.listFont.height = 16;
    r.listFont.weight = 400;
    SetFaceName(r.listFont, "Arial");
    r.hintMode = 1;
    r.hintWeight = 700;
    r.lowerCase = 0;
    r.pictureBox = {0, 0, 0, 0};
    r.puzzleColour = 0;
    r.backgroundColour = 0xFFFFFF;
    r.listColour = 0;
    return r;
}

PuzzleRecordBytes EncodePuzzleRecord(const PuzzleRecord& r) {
    // The zeroed block is what makes the reserved bytes zero, since the field list skips them.
    PuzzleRecordBytes b{};
    PuzzleFields(r, FieldWriter{b});
    return b;
}

PrintLayoutRecordBytes EncodePrintLayoutRecord(const PrintLayoutRecord& r) {
    PrintLayoutRecordBytes b{};
    PrintLayoutFields(r, FieldWriter{b});
    return b;
}

PuzzleRecord DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize> bytes) {
    PuzzleRecord r;
    PuzzleFields(r, FieldReader{bytes});
    return r;
}

PrintLayoutRecord DecodePrintLayoutRecord(std::span<const uint8_t, kPrintLayoutRecordSize> bytes) {
    PrintLayoutRecord r;
    PrintLayoutFields(r, FieldReader{bytes});
    return r;
}

// The sizes agree with the last field read for each older version: 88 + 8 = 96 for version 5, 128
// + 8 = 136 for 20 and 140 + 4 = 144 for 205. An empty result means that the version has no known
// layout.
std::optional<RecordLayout> PuzzleRecordLayout(uint16_t version) {
    switch (version) {
        case 5: return RecordLayout{96, 96};
        case 20: return RecordLayout{136, 136};
        case 205: return RecordLayout{144, 144};
        case 206: return RecordLayout{kPuzzleRecordSize, kPuzzleRecordSize};
        default: return std::nullopt;
    }
}

// The fields taken from the older versions end at 432, 492 and 500, well inside the 632 bytes
// named here.
std::optional<RecordLayout> PrintLayoutRecordLayout(uint16_t version) {
    switch (version) {
        case 5: return RecordLayout{632, 632};
        case 20:
        case 205: return RecordLayout{692, 632};
        case 206: return RecordLayout{kPrintLayoutRecordSize, kPrintLayoutRecordSize};
        default: return std::nullopt;
    }
}

PuzzleRecord UpgradePuzzleRecord(uint16_t version, std::span<const uint8_t> bytes) {
    if (version == kCurrentRecordVersion) {
        std::array<uint8_t, kPuzzleRecordSize> whole{};
        // Missing bytes at the end stay zero and surplus ones are ignored. The version in the
        // result is decoded from the bytes, not taken from the argument.
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
        return DecodePuzzleRecord(whole);
    }
    PuzzleRecord r;
    UpgradePuzzlePart(version, bytes, false, r);
    return r;
}

PrintLayoutRecord UpgradePrintLayoutRecord(uint16_t version, std::span<const uint8_t> b) {
    if (version == kCurrentRecordVersion) {
        std::array<uint8_t, kPrintLayoutRecordSize> whole{};
        std::copy_n(b.begin(), std::min(b.size(), whole.size()), whole.begin());
        return DecodePrintLayoutRecord(whole);
    }
    PrintLayoutRecord r;
    UpgradePuzzlePart(version, b, version == 20, r);
    size_t tail;  // where the print layout's own fields begin
    if (version == 5) {
        r.titleBox = GetRect16(b, 96);
        CopyName(r.title, sizeof r.title, b, 104, kTitleSize);
        CopyName(r.titleFont.faceName, sizeof r.titleFont.faceName, b, 360, 26);
        r.titleFont.height = ReadI16(b, 386);
        // The title's weight is read from a single byte here, unlike the 16-bit weights of the
        // other two fonts.
        r.titleFont.weight = ReadU8(b, 388);
        tail = 390;
    } else {
        // The print layout's own fields follow the puzzle part, which is 8 bytes longer in 205
        // because of its two colours.
        size_t base = version == 20 ? 136 : 144;
        r.titleBox = GetRect16(b, base);
        CopyName(r.title, sizeof r.title, b, base + 8, kTitleSize);
        r.titleFont = version == 20 ? GetFont16Partial(b, base + 264) : GetFont16Full(b, base + 264);
        // A rectangle of 8 bytes, a title of 256 and a font of 50 add up to 314, so the tail
        // begins at 450 for version 20 and at 458 for 205.
        tail = base + 314;
    }
    r.borderStyle = ReadU16(b, tail);
    r.borderPattern = ReadU16(b, tail + 2);
    r.gridLines = ReadU16(b, tail + 4);
    r.layoutLowerCase = ReadU16(b, tail + 6);
    r.printListBox = ReadU16(b, tail + 8);
    // The boxes follow the five 16-bit fields: 390 + 10 = 400 for version 5, 460 for 20 and 468
    // for 205.
    size_t boxes = version == 5 ? 400 : tail + 10;
    // Old boxes lie 8 bytes apart: the third one of a version 205 record is read at 468 + 16 =
    // 484, and encoding later puts it at 576.
    for (size_t i = 0; i < 4; ++i) r.pictureBoxes[i] = GetRect16(b, boxes + 8 * i);
    return r;
}

}  // namespace qm
