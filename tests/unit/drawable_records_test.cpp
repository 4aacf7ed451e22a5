// Records read are held to what the program draws; saves write back what was read.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/DrawableRecords.h"
#include "document/PuzzleDocument.h"
#include "support/MemoryFileSystem.h"
#include "support/PuzzleFileBuilder.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;

// Every value set here lies within the drawing limits, so whatever a case finds clamped comes from
// its own change.
PrintLayoutRecord SomeLayout() {
    PrintLayoutRecord r;
    static_cast<PuzzleRecord&>(r) = NewPuzzleRecord();
    std::strcpy(r.title, "Birds");
    r.titleBox = {10, 10, 300, 40};
    r.titleFont.height = 18;
    r.pictureBoxes[2] = {5, 6, 70, 80};
    return r;
}

struct Case {
    const char* name;
    std::function<void(PrintLayoutRecord&)> set;
    // Compared as a whole vector, so the order counts too: the puzzle record's fields come first,
    // then the title's, then the layout's picture boxes.
    std::vector<ClampedValue> clamped;  // as the print layout record reports them
};

TEST(DrawableRecords, EachFieldAtItsExtremesIsHeldToItsLimit) {
    const std::vector<Case> cases = {
        {"nothing outside", [](PrintLayoutRecord&) {}, {}},
        {"the limits themselves",
         [](PrintLayoutRecord& r) {
             // The limits are inclusive: coordinates may use the whole signed 16-bit range and
             // font heights -16384 to 16384, and values exactly there are not reported.
             r.puzzleBox = {-32768, -32768, 32767, 32767};
             r.listFont.height = -16384;
             r.titleFont.height = 16384;
         },
         {}},
        {"puzzle box top far up",
         [](PrintLayoutRecord& r) { r.puzzleBox.top = -1420413683; },
         {{"puzzleBox.top", -1420413683, -32768}}},
        {"puzzle box bottom at the end",
         [](PrintLayoutRecord& r) { r.puzzleBox.bottom = INT_MAX; },
         {{"puzzleBox.bottom", INT_MAX, 32767}}},
        {"one past each limit",
         [](PrintLayoutRecord& r) {
             r.listBox.left = -32769;
             r.listBox.right = 32768;
         },
         {{"listBox.left", -32769, -32768}, {"listBox.right", 32768, 32767}}},
        {"most negative font heights",
         [](PrintLayoutRecord& r) {
             // INT_MIN has no positive counterpart in an int, so a limit check that negates the
             // height to get its size would overflow. The result must also keep its sign, -16384
             // and not 16384.
             r.puzzleFont.height = INT_MIN;
             r.listFont.height = INT_MIN;
             r.titleFont.height = INT_MIN;
         },
         {{"puzzleFont.height", INT_MIN, -16384},
          {"listFont.height", INT_MIN, -16384},
          {"titleFont.height", INT_MIN, -16384}}},
        {"huge positive font height",
         [](PrintLayoutRecord& r) { r.listFont.height = 16385; },
         {{"listFont.height", 16385, 16384}}},
        {"picture, title and layout picture boxes",
         [](PrintLayoutRecord& r) {
             r.pictureBox = {INT_MIN, 0, INT_MAX, 0};
             r.titleBox.bottom = 40000;
             r.pictureBoxes[3].left = -50000;
         },
         {{"pictureBox.left", INT_MIN, -32768},
          {"pictureBox.right", INT_MAX, 32767},
          {"titleBox.bottom", 40000, 32767},
          {"pictureBoxes[3].left", -50000, -32768}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayoutRecord read = SomeLayout();
        c.set(read);
        PrintLayoutRecord drawn = read;
        EXPECT_EQ(ClampForDrawing(drawn), c.clamped);
        for (const ClampedValue& v : c.clamped) EXPECT_NE(v.read, v.drawn);
        // Drawn again, nothing more changes.
        PrintLayoutRecord again = drawn;
        // Clamping has to be stable: a second pass over values already held reports nothing, so it
        // cannot record a drawn value as the one read.
        EXPECT_TRUE(ClampForDrawing(again).empty());
        // The record's other fields are untouched; the values read come back for a save.
        PrintLayoutRecord restored = drawn;
        // Restoring works on the drawn record plus the list alone, and equality with the record
        // read shows that the list misses no changed field.
        RestoreClamped(restored, c.clamped);
        EXPECT_EQ(restored, read);

        // The puzzle record's own fields are held the same way, the layout's alone are not its.
        PuzzleRecord puzzle = read;
        std::vector<ClampedValue> puzzleOnly;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It drops titleBox, titleFont and pictureBoxes[3] but keeps pictureBox.left, which
        // belongs to the puzzle record.
        for (const ClampedValue& v : c.clamped)
            if (v.field.rfind("title", 0) != 0 && v.field.rfind("pictureBoxes", 0) != 0) puzzleOnly.push_back(v);
        EXPECT_EQ(ClampForDrawing(puzzle), puzzleOnly);
    }
}

TEST(DrawableRecords, AFieldChangedSinceKeepsItsNewValue) {
    PuzzleRecord r = NewPuzzleRecord();
    r.puzzleBox = {INT_MIN, 14, INT_MAX, 227};
    r.listFont.height = INT_MIN;
    const std::vector<ClampedValue> clamped = ClampForDrawing(r);
    r.puzzleBox.left = 20;  // moved in Layout Mode
    // An entry is put back only while the field still holds its drawn value. Left is now 20
    // instead of -32768 and stays 20; right is still 32767 and returns to INT_MAX.
    RestoreClamped(r, clamped);
    EXPECT_EQ(r.puzzleBox, (Rect{20, 14, INT_MAX, 227}));
    EXPECT_EQ(r.listFont.height, INT_MIN);
}

// ---- through the document ----

struct DibCodec final : PictureCodec {
    // The test file has no pictures, so the codec the document asks for can answer with nothing
    // throughout.
    Bytes ToPackedDib(const Picture&) override { return {}; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t>) override { return nullptr; }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t>) override { return std::nullopt; }
};

Bytes Chunk(const Bytes& file, int chunk) {
    const ChunkEntry e = DecodeChunkDirectory(file)[chunk];
    return Bytes(file.begin() + e.offset, file.begin() + e.offset + e.length);
}

TEST(DrawableRecords, TheDocumentDrawsClampedValuesAndSavesTheValuesRead) {
    const std::string path = "/p/hostile.qmz";
    PuzzleRecord puzzle = NewPuzzleRecord();
    // The two records get different values out of range, so a mix-up of the document's two lists
    // would show.
    puzzle.puzzleBox.top = -1420413683;
    puzzle.listFont.height = INT_MIN;
    PrintLayoutRecord layout = SomeLayout();
    layout.puzzleBox.bottom = INT_MAX;
    const auto puzzleBytes = EncodePuzzleRecord(puzzle);
    const auto layoutBytes = EncodePrintLayoutRecord(layout);
    // The block has its full fixed size with zeros after the text. The 10 bytes copied are the two
    // words with their line ends, without the literal's NUL.
    Bytes list(kWordListBlockSize, 0);
    std::memcpy(list.data(), "CAT\r\nDOG\r\n", 10);
    MemoryFileSystem fs;
    fs.Put(path, test::BuildPuzzleFile({{WordListChunk, list},
                                        {PuzzleRecordChunk, Bytes(puzzleBytes.begin(), puzzleBytes.end())},
                                        {PrintLayoutRecordChunk, Bytes(layoutBytes.begin(), layoutBytes.end())}}));
    RecordingDocumentUi ui;
    DibCodec codec;
    PuzzleDocument doc(fs, ui, codec);
    PuzzleParts parts(&doc);
    doc.Open(path);
    parts.SetPuzzleRecord(doc.LoadPZO().record);
    parts.SetPrintLayoutRecord(doc.LoadPLO().record);
    // Stops the test here if either record failed to load, since the lines below dereference both.
    ASSERT_TRUE(parts.puzzleRecord() && parts.printLayoutRecord());
    EXPECT_EQ(parts.puzzleRecord()->puzzleBox.top, -32768);
    EXPECT_EQ(parts.puzzleRecord()->listFont.height, -16384);
    EXPECT_EQ(parts.printLayoutRecord()->puzzleBox.bottom, 32767);
    EXPECT_EQ(doc.ClampedPuzzleValues(), (std::vector<ClampedValue>{{"puzzleBox.top", -1420413683, -32768},
                                                                    {"listFont.height", INT_MIN, -16384}}));
    EXPECT_EQ(doc.ClampedPrintLayoutValues(), (std::vector<ClampedValue>{{"puzzleBox.bottom", INT_MAX, 32767}}));

    // A save with nothing changed writes the records byte for byte as they were read.
    doc.SetModified(true);
    doc.Write();
    EXPECT_TRUE(ui.messages.empty());
    Bytes file = fs.Bytes(path);
    EXPECT_EQ(Chunk(file, PuzzleRecordChunk), Bytes(puzzleBytes.begin(), puzzleBytes.end()));
    EXPECT_EQ(Chunk(file, PrintLayoutRecordChunk), Bytes(layoutBytes.begin(), layoutBytes.end()));

    // The user moves the puzzle box: its new top is saved, the list font still as it was read.
    parts.puzzleRecord()->puzzleBox.top = 30;
    doc.SetModified(true);
    doc.Write();
    file = fs.Bytes(path);
    // The bytes that Chunk returns live until the end of this full expression, long enough for the
    // decoder, which hands back a record of its own.
    PuzzleRecord saved = DecodePuzzleRecord(
        std::span<const uint8_t, kPuzzleRecordSize>(Chunk(file, PuzzleRecordChunk).data(), kPuzzleRecordSize));
    EXPECT_EQ(saved.puzzleBox.top, 30);
    // The list font is still restored on this second save, so saving must neither use up the list
    // of clamped values nor change the record in memory.
    EXPECT_EQ(saved.listFont.height, INT_MIN);

    // A record of the owner's own in place of the one read is saved as it is.
    PuzzleRecord mine = NewPuzzleRecord();
    // This is exactly the drawn value of the font just replaced. If the old list outlived the old
    // record, the save would turn it into INT_MIN, so setting a new record has to empty the list.
    mine.listFont.height = -16384;
    parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(mine));
    EXPECT_TRUE(doc.ClampedPuzzleValues().empty());
    doc.SetModified(true);
    doc.Write();
    file = fs.Bytes(path);
    saved = DecodePuzzleRecord(
        std::span<const uint8_t, kPuzzleRecordSize>(Chunk(file, PuzzleRecordChunk).data(), kPuzzleRecordSize));
    EXPECT_EQ(saved, mine);
    parts.FreeAll();
}

}  // namespace
}  // namespace qm
