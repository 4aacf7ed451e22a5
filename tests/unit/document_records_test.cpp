// The two records: their bytes at the file's offsets, and the upgrades of the older layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "document/Records.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;

// The cast stores a negative number as two's complement, so -20 goes in as 0xFFEC and an upgrade
// has to widen it with its sign to get -20 back. Callers size the buffer before they write to it.
void Put16(Bytes& b, size_t at, int v) { WriteU16(b, at, uint16_t(v)); }
// The int64_t parameter takes negative numbers as well as the whole unsigned 32-bit range; the
// cast keeps the low 32 bits of either.
void Put32(Bytes& b, size_t at, int64_t v) { WriteU32(b, at, uint32_t(v)); }
// Copies the characters without a closing NUL. The name ends only because the builders start from
// zeroed buffers, and a text as long as its field therefore has no NUL at all, which some tests
// rely on.
void PutText(Bytes& b, size_t at, const std::string& s) { std::memcpy(&b[at], s.data(), s.size()); }
// The older layouts keep a rectangle as four signed 16-bit numbers, 8 bytes in all, where the
// current records use four 32-bit ones.
void PutRect16(Bytes& b, size_t at, int l, int t, int r, int bo) {
    Put16(b, at, l), Put16(b, at + 2, t), Put16(b, at + 4, r), Put16(b, at + 6, bo);
}
// A 50-byte font of the older layouts: every field distinct so a lost or moved one shows.
void PutFont16(Bytes& b, size_t at, int height, int weight, const std::string& face, uint8_t flagBase) {
    Put16(b, at, height);
    Put16(b, at + 2, 7);   // width
    Put16(b, at + 4, -9);  // escapement
    Put16(b, at + 6, 11);  // orientation
    Put16(b, at + 8, weight);
    // The eight style bytes count up from flagBase in field order, italic first and pitchAndFamily
    // last. With base 1 italic is 1 and pitchAndFamily 8; with base 21 underline is 22. Giving
    // each font its own base shows when two fonts are mixed up.
    for (int i = 0; i < 8; ++i) b[at + 10 + size_t(i)] = uint8_t(flagBase + i);
    // The face takes the last 32 of the 50 bytes, 18 to 49.
    PutText(b, at + 18, face);
}

Rect R(int l, int t, int r, int b) { return {l, t, r, b}; }

// The offsets are written as plain numbers rather than taken from the header, so a change to the
// struct or the encoder that moves a field fails here instead of moving the expectation along with
// it.
TEST(PuzzleRecordBytes, NewRecordLiesAtTheFileOffsets) {
    const PuzzleRecordBytes b = EncodePuzzleRecord(NewPuzzleRecord());
    std::span<const uint8_t> s(b);
    EXPECT_EQ(ReadU16(s, 0), 206);
    EXPECT_EQ(ReadU16(s, 2), 0);
    EXPECT_EQ(ReadU32(s, 4), 14u);
    EXPECT_EQ(ReadU32(s, 8), 14u);
    EXPECT_EQ(ReadU32(s, 12), 316u);
    EXPECT_EQ(ReadU32(s, 16), 227u);
    EXPECT_EQ(ReadU32(s, 20), 18u);   // puzzle font height
    EXPECT_EQ(ReadU32(s, 36), 400u);  // weight
    // The string is built up to the first NUL, so this also needs the encoder to end the name
    // inside its 32-byte field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[48])), "Arial");
    EXPECT_EQ(b[80], 0xFF);
    EXPECT_EQ(ReadU16(s, 82), 0);
    EXPECT_EQ(ReadU32(s, 84), 14u);
    EXPECT_EQ(ReadU32(s, 88), 230u);
    EXPECT_EQ(ReadU32(s, 92), 150u);
    EXPECT_EQ(ReadU32(s, 96), 320u);
    EXPECT_EQ(ReadU32(s, 100), 16u);  // list font height
    EXPECT_EQ(ReadU32(s, 116), 400u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[128])), "Arial");
    EXPECT_EQ(ReadU16(s, 160), 1);
    EXPECT_EQ(ReadU32(s, 164), 700u);
    EXPECT_EQ(ReadU16(s, 168), 0);
    for (size_t at = 172; at < 192; at += 4) EXPECT_EQ(ReadU32(s, at), 0u) << at;  // picture box, letter colour
    EXPECT_EQ(ReadU32(s, 192), 0xFFFFFFu);
    EXPECT_EQ(ReadU32(s, 196), 0u);
}

PrintLayoutRecord DistinctPrintLayout() {
    PrintLayoutRecord r;
    // Assigns only the PuzzleRecord base of r, leaving the layout's own fields as they were
    // constructed; the lines below then change single fields of both parts.
    static_cast<PuzzleRecord&>(r) = NewPuzzleRecord();
    r.puzzleColour = 0x112233;
    r.listColour = 0x445566;
    // Negative values and the 40000 below show that these fields are kept as full signed 32-bit
    // numbers: -5 must come out as 0xFFFFFFFB, and 40000 would not fit a signed 16-bit field.
    r.hintWeight = -5;
    r.titleBox = R(-1, 2, -3, 40000);
    // Bytes above 0x7F must pass through unchanged, with no conversion of the text. A hex escape
    // runs on over any hex digits after it, so a letter from a to f straight after one would
    // become part of it.
    std::strcpy(r.title, "Caf\xE9 \x93quotes\x94");
    r.titleFont.height = -24;
    r.titleFont.weight = 700;
    r.titleFont.italic = 1;
    r.titleFont.pitchAndFamily = 0x22;
    std::strcpy(r.titleFont.faceName, "Times New Roman");
    r.borderStyle = 4;
    r.borderPattern = 9;
    r.gridLines = 1;
    r.layoutLowerCase = 1;
    r.printListBox = 1;
    // Box i holds 10i to 10i + 3, so box 3 is 30, 31, 32, 33. Its bottom lies at 544 + 3 * 16 + 12
    // = 604, where the offset test expects 33.
    for (int i = 0; i < 4; ++i) r.pictureBoxes[i] = R(10 * i, 10 * i + 1, 10 * i + 2, 10 * i + 3);
    return r;
}

TEST(PrintLayoutRecordBytes, FieldsLieAtTheFileOffsets) {
    const PrintLayoutRecordBytes b = EncodePrintLayoutRecord(DistinctPrintLayout());
    std::span<const uint8_t> s(b);
    EXPECT_EQ(ReadU16(s, 0), 206);
    EXPECT_EQ(ReadU32(s, 164), uint32_t(-5));
    EXPECT_EQ(ReadU32(s, 188), 0x112233u);
    EXPECT_EQ(ReadU32(s, 196), 0x445566u);
    EXPECT_EQ(ReadU32(s, 200), uint32_t(-1));
    EXPECT_EQ(ReadU32(s, 212), 40000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[216])), "Caf\xE9 \x93quotes\x94");
    EXPECT_EQ(ReadU32(s, 472), uint32_t(-24));
    EXPECT_EQ(ReadU32(s, 488), 700u);
    EXPECT_EQ(b[492], 1);     // italic
    EXPECT_EQ(b[499], 0x22);  // pitch and family
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[500])), "Times New Roman");
    EXPECT_EQ(ReadU16(s, 532), 4);
    EXPECT_EQ(ReadU16(s, 534), 9);
    EXPECT_EQ(ReadU16(s, 536), 1);
    EXPECT_EQ(ReadU16(s, 538), 1);
    EXPECT_EQ(ReadU16(s, 540), 1);
    EXPECT_EQ(ReadU32(s, 544), 0u);
    EXPECT_EQ(ReadU32(s, 604), 33u);  // pictureBoxes[3].bottom
    // The last 200 bytes of the record are reserved and must be zero. ASSERT stops at the first
    // byte that is not, rather than reporting up to 200 failures.
    for (size_t at = 608; at < 808; ++at) ASSERT_EQ(b[at], 0) << at;
}

// A round trip alone would still pass if encoder and decoder shared the same wrong offset, so it
// only adds to the offset tests and does not replace them.
TEST(RecordBytes, DecodeGivesBackWhatWasEncoded) {
    const PrintLayoutRecord r = DistinctPrintLayout();
    EXPECT_EQ(DecodePrintLayoutRecord(EncodePrintLayoutRecord(r)), r);
    const PuzzleRecord p = NewPuzzleRecord();
    EXPECT_EQ(DecodePuzzleRecord(EncodePuzzleRecord(p)), p);
}

TEST(RecordBytes, NamesWithoutNulAreCutAtTheirField) {
    PrintLayoutRecordBytes b = EncodePrintLayoutRecord(DistinctPrintLayout());
    // All 32 bytes are filled, yet 31 characters are expected: the struct's field is as long as
    // the file's, and its last place is needed for the NUL. The title works the same way, 256
    // bytes giving 255 characters.
    std::memset(&b[48], 'F', 32);    // puzzle font face, no NUL
    std::memset(&b[216], 'T', 256);  // title, no NUL
    const PrintLayoutRecord r = DecodePrintLayoutRecord(b);
    EXPECT_EQ(std::string(r.puzzleFont.faceName), std::string(31, 'F'));
    EXPECT_EQ(std::string(r.title), std::string(255, 'T'));
}

// ---- every field at its offset ----

// The fixture gives every field of both records (and of the three fonts in them) a value of its
// own, made of bytes no other field uses, and lists where the file keeps it. A field written to
// or read from another offset, or two fields swapped, changes the bytes.
struct FieldAt {
    size_t at;
    // The pointer type held here also tells how many bytes the field takes in the file, so the
    // fixture needs no separate width.
    std::variant<uint8_t*, uint16_t*, int32_t*, uint32_t*> field;
};
// Here size is the length of the field in the struct, used to clear it before the copy. The text
// has to be shorter than that to leave room for its NUL.
struct TextAt {
    size_t at;
    char* field;
    size_t size;
    const char* text;
};

void AddRect(std::vector<FieldAt>& rows, size_t at, Rect& r) {
    rows.insert(rows.end(), {{at, &r.left}, {at + 4, &r.top}, {at + 8, &r.right}, {at + 12, &r.bottom}});
}
// A font takes 60 bytes: five 32-bit numbers, eight single bytes from offset 20, and the 32-byte
// face from offset 28. The face goes to the text table, since it is compared as characters and not
// filled with counted bytes.
void AddFont(std::vector<FieldAt>& rows, std::vector<TextAt>& texts, size_t at, LogFont& f, const char* face) {
    rows.insert(rows.end(), {{at, &f.height},
                             {at + 4, &f.width},
                             {at + 8, &f.escapement},
                             {at + 12, &f.orientation},
                             {at + 16, &f.weight},
                             {at + 20, &f.italic},
                             {at + 21, &f.underline},
                             {at + 22, &f.strikeOut},
                             {at + 23, &f.charSet},
                             {at + 24, &f.outPrecision},
                             {at + 25, &f.clipPrecision},
                             {at + 26, &f.quality},
                             {at + 27, &f.pitchAndFamily}});
    texts.push_back({at + 28, f.faceName, sizeof f.faceName, face});
}

// Builds the record and its file image side by side from one table of offsets, without calling the
// encoder or the decoder, so each of those can be checked on its own against the result.
struct RecordFixture {
    PrintLayoutRecord record;
    // Bytes that no row covers stay zero, which is what the encoder must write for the reserved
    // fields and for the tails of the names.
    Bytes bytes = Bytes(kPrintLayoutRecordSize, 0);  // the record as the file holds it

    RecordFixture() {
        PrintLayoutRecord& r = record;
        // The version is filled like any other field and becomes 0x0201, not 206. The comparisons
        // therefore also need encoding and decoding to carry the version through as it is.
        std::vector<FieldAt> rows = {{0, &r.version}};
        std::vector<TextAt> texts;
        AddRect(rows, 4, r.puzzleBox);
        AddFont(rows, texts, 20, r.puzzleFont, "Lucida Console");
        rows.insert(rows.end(), {{80, &r.directions}, {82, &r.listStyle}});
        AddRect(rows, 84, r.listBox);
        AddFont(rows, texts, 100, r.listFont, "Verdana");
        rows.insert(rows.end(), {{160, &r.hintMode}, {164, &r.hintWeight}, {168, &r.lowerCase}});
        AddRect(rows, 172, r.pictureBox);
        rows.insert(rows.end(), {{188, &r.puzzleColour}, {192, &r.backgroundColour}, {196, &r.listColour}});
        AddRect(rows, 200, r.titleBox);
        texts.push_back({216, r.title, sizeof r.title, "Birds of the \x93Marsh\x94"});
        AddFont(rows, texts, 472, r.titleFont, "Georgia");
        rows.insert(rows.end(), {{532, &r.borderStyle},
                                 {534, &r.borderPattern},
                                 {536, &r.gridLines},
                                 {538, &r.layoutLowerCase},
                                 {540, &r.printListBox}});
        for (size_t i = 0; i < 4; ++i) AddRect(rows, 544 + 16 * i, r.pictureBoxes[i]);

        // The rows take 247 bytes together, so the values 1 to 247 are each used once and the wrap
        // after 255 is not reached. More than 8 further bytes of fields would repeat values from 1
        // on, and a swap between two such fields could go unnoticed.
        uint8_t next = 1;  // the next unused byte value; 0 is never used
        for (const FieldAt& row : rows) {
            std::visit(
                [&](auto* field) {
                    using T = std::remove_pointer_t<decltype(field)>;
                    // Composes the value low byte first, matching the file's byte order:
                    // puzzleBox.left gets the bytes 3, 4, 5, 6 and so the value 0x06050403. The
                    // 64-bit accumulator leaves room for the shifts of every field width.
                    uint64_t value = 0;
                    for (size_t i = 0; i < sizeof(T); ++i) {
                        bytes[row.at + i] = next;
                        value |= uint64_t(next) << (8 * i);
                        next = uint8_t(next == 255 ? 1 : next + 1);
                    }
                    *field = T(value);
                },
                row.field);
        }
        for (const TextAt& t : texts) {
            // Clears the whole field first, so that what follows the NUL is zero in the struct
            // just as it is in the image.
            std::memset(t.field, 0, t.size);
            std::strcpy(t.field, t.text);
            std::memcpy(&bytes[t.at], t.text, std::strlen(t.text));
        }
    }
};

// The first offset at which two images differ, for a readable failure.
std::string FirstDifference(const Bytes& got, const Bytes& want) {
    // Compares only the length both images share, so a difference in size is reported only when
    // that part matches. An empty result means equal, which is why callers compare it with an
    // empty string.
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return "offset " + std::to_string(i) + ": got " + std::to_string(got[i]) + ", want " +
                   std::to_string(want[i]);
    return got.size() == want.size() ? "" : "sizes differ";
}

TEST(RecordFixture, EveryFieldIsWrittenAndReadAtItsOffset) {
    const RecordFixture f;
    const PrintLayoutRecordBytes layout = EncodePrintLayoutRecord(f.record);
    EXPECT_EQ(FirstDifference(Bytes(layout.begin(), layout.end()), f.bytes), "");
    // A span of fixed length built from a pointer needs a count equal to that length, hence the
    // size given twice.
    EXPECT_EQ(DecodePrintLayoutRecord(
                  std::span<const uint8_t, kPrintLayoutRecordSize>(f.bytes.data(), kPrintLayoutRecordSize)),
              f.record);

    // The puzzle record is the first 200 bytes, field for field.
    const PuzzleRecord& puzzle = f.record;
    const Bytes head(f.bytes.begin(), f.bytes.begin() + kPuzzleRecordSize);
    const PuzzleRecordBytes bytes = EncodePuzzleRecord(puzzle);
    EXPECT_EQ(FirstDifference(Bytes(bytes.begin(), bytes.end()), head), "");
    EXPECT_EQ(DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(head.data(), kPuzzleRecordSize)), puzzle);
}

TEST(RecordFixture, ReservedFieldsAreWrittenAsZero) {
    const RecordFixture f;
    // Whatever an old file held in them, and whatever the struct holds, the bytes go out as zero.
    Bytes dirty = f.bytes;
    // These are the gaps between the fields: 2 and 3 after the version, 81 after the one-byte
    // directions, then the padding after hintMode, lowerCase and printListBox. The loop adds the
    // 200 bytes at the end.
    std::vector<size_t> reserved = {2, 3, 81, 162, 163, 170, 171, 542, 543};
    for (size_t at = 608; at < kPrintLayoutRecordSize; ++at) reserved.push_back(at);
    for (size_t at : reserved) dirty[at] = 0xEE;
    const PrintLayoutRecord read =
        DecodePrintLayoutRecord(std::span<const uint8_t, kPrintLayoutRecordSize>(dirty.data(), kPrintLayoutRecordSize));
    const PrintLayoutRecordBytes again = EncodePrintLayoutRecord(read);
    EXPECT_EQ(FirstDifference(Bytes(again.begin(), again.end()), f.bytes), "");

    // The first half cannot tell whether the decoder dropped the bytes or the encoder did. Setting
    // the reserved members directly puts the duty on the encoder, for both records.
    PrintLayoutRecord r = f.record;
    r.reserved0 = 0x1111;
    r.reserved1 = 0x22;
    r.reserved2 = 0x3333;
    r.reserved3 = 0x4444;
    r.reserved4 = 0x5555;
    std::memset(r.reserved5, 0x66, sizeof r.reserved5);
    const PrintLayoutRecordBytes layout = EncodePrintLayoutRecord(r);
    EXPECT_EQ(FirstDifference(Bytes(layout.begin(), layout.end()), f.bytes), "");
    const PuzzleRecordBytes puzzle = EncodePuzzleRecord(r);
    EXPECT_EQ(FirstDifference(Bytes(puzzle.begin(), puzzle.end()), Bytes(f.bytes.begin(), f.bytes.begin() + 200)), "");
}

// ---- upgrades ----

Bytes PuzzleV5(const std::string& face) {
    // The zeroed buffer supplies the NUL after each name and the unused bytes 41 and 87 to 88 are
    // left to the writes below; the picture box ends exactly at 96.
    Bytes b(96, 0);
    Put16(b, 0, 5);
    PutRect16(b, 2, 10, -20, 300, 200);
    // The face field is 26 bytes, 10 to 35, and the height follows at once. The first byte of -18
    // is 0xEE, so a reader that runs past a name without NUL would pick up extra characters.
    PutText(b, 10, face);
    Put16(b, 36, -18);
    Put16(b, 38, 700);
    b[40] = 0x55;
    Put16(b, 42, 3);
    PutRect16(b, 44, 1, 2, 3, 4);
    PutText(b, 52, "Courier New");
    Put16(b, 78, 16);
    Put16(b, 80, 400);
    Put16(b, 82, 2);
    Put16(b, 84, 800);
    Put16(b, 86, 1);
    PutRect16(b, 88, 5, 6, 7, 8);
    return b;
}

// Versions 20 and 205 share their first 136 bytes; 205 adds two colours.
Bytes PuzzleV20(int version, size_t size) {
    Bytes b(size, 0);
    Put16(b, 0, version);
    PutRect16(b, 2, 10, -20, 300, 200);
    PutFont16(b, 10, -18, 700, "Arial", 1);
    b[60] = 0x0F;
    Put16(b, 62, 2);
    PutRect16(b, 64, 1, 2, 3, 4);
    PutFont16(b, 72, 16, 400, "Times New Roman", 21);
    Put16(b, 122, 3);
    Put16(b, 124, 600);
    Put16(b, 126, 1);
    PutRect16(b, 128, 5, 6, 7, 8);
    // The colours reach up to byte 144, so version 205 has to be given that size; version 20 ends
    // at 136 after the picture box.
    if (version == 205) {
        Put32(b, 136, 0x0000FF);
        Put32(b, 140, 0x00FF00);
    }
    return b;
}

TEST(PuzzleRecordUpgrade, Version5FillsHeightWeightAndFaceOnly) {
    const std::string face25(25, 'N');
    const PuzzleRecord r = UpgradePuzzleRecord(5, PuzzleV5(face25));
    EXPECT_EQ(r.version, 206);
    EXPECT_EQ(r.puzzleBox, R(10, -20, 300, 200));
    EXPECT_EQ(std::string(r.puzzleFont.faceName), face25);  // read whole
    EXPECT_EQ(r.puzzleFont.height, -18);
    EXPECT_EQ(r.puzzleFont.weight, 700);
    // This layout has no place for width or styles, so they must come out as zero; the three
    // colours it lacks get the values of a new record.
    EXPECT_EQ(r.puzzleFont.width, 0);
    EXPECT_EQ(r.puzzleFont.italic, 0);
    EXPECT_EQ(r.directions, 0x55);
    EXPECT_EQ(r.listStyle, 3);
    EXPECT_EQ(r.listBox, R(1, 2, 3, 4));
    EXPECT_EQ(std::string(r.listFont.faceName), "Courier New");
    EXPECT_EQ(r.listFont.height, 16);
    EXPECT_EQ(r.listFont.weight, 400);
    EXPECT_EQ(r.hintMode, 2);
    EXPECT_EQ(r.hintWeight, 800);
    EXPECT_EQ(r.lowerCase, 1);
    EXPECT_EQ(r.pictureBox, R(5, 6, 7, 8));
    EXPECT_EQ(r.puzzleColour, 0u);
    EXPECT_EQ(r.backgroundColour, 0xFFFFFFu);
    EXPECT_EQ(r.listColour, 0u);
}

TEST(PuzzleRecordUpgrade, Version5FaceNameFillingItsFieldStopsAtTheField) {
    Bytes b = PuzzleV5(std::string(26, 'X'));  // no NUL inside the 26-byte field
    // All 26 characters survive because the current field has 32 bytes and still has room for a
    // NUL, unlike the full title of the older layouts, which loses its last character.
    const PuzzleRecord r = UpgradePuzzleRecord(5, b);
    EXPECT_EQ(std::string(r.puzzleFont.faceName), std::string(26, 'X'));
}

TEST(PuzzleRecordUpgrade, Versions20And205ConvertFontsInFullAnd205KeepsItsColours) {
    struct Case {
        int version;
        size_t size;
        ColorRef puzzleColour, backgroundColour;
    };
    // Version 20 stores no colours and is expected to get 0 and 0xFFFFFF; version 205 must keep
    // its own two. Neither has a list colour, so that is 0 for both.
    for (const Case c : {Case{20, 136, 0, 0xFFFFFF}, Case{205, 144, 0x0000FF, 0x00FF00}}) {
        SCOPED_TRACE(c.version);
        const PuzzleRecord r = UpgradePuzzleRecord(uint16_t(c.version), PuzzleV20(c.version, c.size));
        EXPECT_EQ(r.version, 206);
        EXPECT_EQ(r.puzzleBox, R(10, -20, 300, 200));
        EXPECT_EQ(r.puzzleFont.height, -18);
        EXPECT_EQ(r.puzzleFont.width, 7);
        EXPECT_EQ(r.puzzleFont.escapement, -9);
        EXPECT_EQ(r.puzzleFont.orientation, 11);
        EXPECT_EQ(r.puzzleFont.weight, 700);
        EXPECT_EQ(r.puzzleFont.italic, 1);
        EXPECT_EQ(r.puzzleFont.pitchAndFamily, 8);
        EXPECT_EQ(std::string(r.puzzleFont.faceName), "Arial");
        EXPECT_EQ(r.directions, 0x0F);
        EXPECT_EQ(r.listStyle, 2);
        EXPECT_EQ(r.listBox, R(1, 2, 3, 4));
        EXPECT_EQ(r.listFont.underline, 22);
        EXPECT_EQ(std::string(r.listFont.faceName), "Times New Roman");
        EXPECT_EQ(r.hintMode, 3);
        EXPECT_EQ(r.hintWeight, 600);
        EXPECT_EQ(r.lowerCase, 1);
        EXPECT_EQ(r.pictureBox, R(5, 6, 7, 8));
        EXPECT_EQ(r.puzzleColour, c.puzzleColour);
        EXPECT_EQ(r.backgroundColour, c.backgroundColour);
        EXPECT_EQ(r.listColour, 0u);
    }
}

TEST(RecordLayouts, KnownVersionsAndTheirSizes) {
    struct Case {
        uint16_t version;
        size_t puzzleRead, layoutRead, layoutNeeded;
    };
    // For versions 20 and 205 the size needed is smaller than the size read, so a record shorter
    // than 692 bytes can still do. The last field the 205 builder writes ends at 144 + 324 + 32 =
    // 500, well within 632.
    for (const Case c :
         {Case{5, 96, 632, 632}, Case{20, 136, 692, 632}, Case{205, 144, 692, 632}, Case{206, 200, 808, 808}}) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(PuzzleRecordLayout(c.version));
        EXPECT_EQ(PuzzleRecordLayout(c.version)->readSize, c.puzzleRead);
        EXPECT_EQ(PrintLayoutRecordLayout(c.version)->readSize, c.layoutRead);
        EXPECT_EQ(PrintLayoutRecordLayout(c.version)->neededSize, c.layoutNeeded);
        EXPECT_LE(c.layoutRead, kLargestRecordRead);
    }
    // The neighbours of the known versions and both ends of the 16-bit range: versions are matched
    // exactly, not by range.
    for (uint16_t v : {0, 4, 6, 19, 21, 204, 207, 65535}) {
        EXPECT_FALSE(PuzzleRecordLayout(v)) << v;
        EXPECT_FALSE(PrintLayoutRecordLayout(v)) << v;
    }
}

Bytes LayoutV5(uint8_t titleWeight) {
    Bytes b = PuzzleV5("Arial");
    b.resize(632, 0);
    PutRect16(b, 96, 20, 30, 400, 60);
    PutText(b, 104, "Animals");
    PutText(b, 360, "Times New Roman");
    Put16(b, 386, -30);
    // Stored as a single byte, where the puzzle and list fonts of the same layout have 16-bit
    // weights.
    b[388] = titleWeight;
    Put16(b, 390, 2), Put16(b, 392, 5), Put16(b, 394, 1), Put16(b, 396, 1), Put16(b, 398, 1);
    for (int i = 0; i < 4; ++i) PutRect16(b, 400 + 8 * size_t(i), i, i + 1, i + 2, i + 3);
    std::memset(&b[432], 0xAB, 200);  // not read into any field
    return b;
}

Bytes LayoutV20(int version) {
    // The title part follows the puzzle part directly, so its offsets are all relative to the end
    // of that, 136 or 144. The title font, for example, lies at 400 in version 20 and at 408 in
    // version 205.
    const size_t base = version == 20 ? 136 : 144;
    Bytes b = PuzzleV20(version, base);
    b.resize(692, 0);
    PutRect16(b, base, 20, 30, 400, 60);
    PutText(b, base + 8, "Animals");
    PutFont16(b, base + 264, -30, 600, "Courier New", 41);
    // The 0 for layoutLowerCase stands between two ones, so reading it from a neighbour's place
    // would show.
    Put16(b, base + 314, 3), Put16(b, base + 316, 6), Put16(b, base + 318, 1), Put16(b, base + 320, 0),
        Put16(b, base + 322, 1);
    for (int i = 0; i < 4; ++i) PutRect16(b, base + 324 + 8 * size_t(i), i, i + 1, i + 2, i + 3);
    return b;
}

void ExpectPictureBoxes(const PrintLayoutRecord& r) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.pictureBoxes[i], R(i, i + 1, i + 2, i + 3)) << i;
}

TEST(PrintLayoutRecordUpgrade, Version5TitleWeightIsAByteWidenedWithoutSign) {
    // 200 has its top bit set: widened as a signed byte it would become -56. The weight 1 covers
    // the plain case.
    for (uint8_t weight : {uint8_t(1), uint8_t(200)}) {
        const PrintLayoutRecord r = UpgradePrintLayoutRecord(5, LayoutV5(weight));
        EXPECT_EQ(r.version, 206);
        EXPECT_EQ(r.puzzleBox, R(10, -20, 300, 200));
        EXPECT_EQ(r.backgroundColour, 0xFFFFFFu);
        EXPECT_EQ(r.titleBox, R(20, 30, 400, 60));
        EXPECT_EQ(std::string(r.title), "Animals");
        EXPECT_EQ(std::string(r.titleFont.faceName), "Times New Roman");
        EXPECT_EQ(r.titleFont.height, -30);
        EXPECT_EQ(r.titleFont.weight, int32_t(weight));
        EXPECT_EQ(r.borderStyle, 2);
        EXPECT_EQ(r.borderPattern, 5);
        EXPECT_EQ(r.gridLines, 1);
        EXPECT_EQ(r.layoutLowerCase, 1);
        EXPECT_EQ(r.printListBox, 1);
        ExpectPictureBoxes(r);
        // The builder fills the last 200 bytes with 0xAB, so zeros here show that they are not
        // carried over.
        for (uint8_t x : r.reserved5) ASSERT_EQ(x, 0);
    }
}

// The same version 20 font bytes give different results by route: UpgradePuzzleRecord keeps width
// and styles, while UpgradePrintLayoutRecord keeps only height, weight and face. Sharing one font
// conversion between the two would break one of the tests.
TEST(PrintLayoutRecordUpgrade, Version20LosesFontStylesAnd205KeepsThem) {
    for (int version : {20, 205}) {
        SCOPED_TRACE(version);
        const bool full = version == 205;
        const PrintLayoutRecord r = UpgradePrintLayoutRecord(uint16_t(version), LayoutV20(version));
        EXPECT_EQ(r.version, 206);
        EXPECT_EQ(r.puzzleFont.height, -18);
        EXPECT_EQ(r.puzzleFont.weight, 700);
        EXPECT_EQ(std::string(r.puzzleFont.faceName), "Arial");
        EXPECT_EQ(r.puzzleFont.italic, full ? 1 : 0);
        EXPECT_EQ(r.puzzleFont.width, full ? 7 : 0);
        EXPECT_EQ(r.listFont.underline, full ? 22 : 0);
        EXPECT_EQ(r.titleFont.height, -30);
        EXPECT_EQ(r.titleFont.weight, 600);
        EXPECT_EQ(std::string(r.titleFont.faceName), "Courier New");
        EXPECT_EQ(r.titleFont.italic, full ? 41 : 0);
        EXPECT_EQ(r.titleFont.orientation, full ? 11 : 0);
        EXPECT_EQ(r.puzzleColour, full ? 0x0000FFu : 0u);
        EXPECT_EQ(r.backgroundColour, full ? 0x00FF00u : 0xFFFFFFu);
        EXPECT_EQ(r.listColour, 0u);
        EXPECT_EQ(r.titleBox, R(20, 30, 400, 60));
        EXPECT_EQ(std::string(r.title), "Animals");
        EXPECT_EQ(r.borderStyle, 3);
        EXPECT_EQ(r.borderPattern, 6);
        EXPECT_EQ(r.gridLines, 1);
        EXPECT_EQ(r.layoutLowerCase, 0);
        EXPECT_EQ(r.printListBox, 1);
        ExpectPictureBoxes(r);
    }
}

TEST(PrintLayoutRecordUpgrade, OldTitleWithoutNulIsCutAt255) {
    Bytes b = LayoutV20(205);
    // 152 is 144 + 8, the title's place in version 205. Its 256 bytes run right up to the title
    // font at 408, whose first byte is not zero, so only the field's length can end the title.
    std::memset(&b[152], 'W', 256);
    const PrintLayoutRecord r = UpgradePrintLayoutRecord(205, b);
    EXPECT_EQ(std::string(r.title), std::string(255, 'W'));
}

}  // namespace
}  // namespace qm
