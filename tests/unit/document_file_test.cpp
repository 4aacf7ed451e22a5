// The puzzle document against a file system in memory: the file's layout as written, the
// reader's messages and upgrades, failed and refused saves, aliases, and hostile files.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dib/PackedDib.h"
#include "document/PuzzleDocument.h"
#include "support/MemoryFileSystem.h"
#include "support/PuzzleFileBuilder.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;
const std::string kPath = "/p/puzzle.qmz";

// Holds the packed bytes untouched, so a test can compare what was loaded or saved byte for byte.
struct DibPicture : Picture {
    explicit DibPicture(Bytes d) : dib(std::move(d)) {}
    Bytes dib;
};

// Keeps the DIB bytes as the picture; refuses blocks that are not valid DIBs.
struct DibCodec : PictureCodec {
    // The cast is unchecked; it holds because the pictures made in these tests are all
    // DibPictures.
    Bytes ToPackedDib(const Picture& p) override { return static_cast<const DibPicture&>(p).dib; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        // Counted before the check, so refused blocks count too.
        ++decoded;
        if (!ValidateDib(dib.data(), dib.size())) return nullptr;
        return std::make_unique<DibPicture>(Bytes(dib.begin(), dib.end()));
    }
    // Works from the leading bytes alone, which lets the document learn a picture's length before
    // it reads the rows.
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return DibPackedSize(header.data(), header.size());
    }
    int decoded = 0;  // blocks handed to FromPackedDib
};

// At 24 bits no colour table is needed, hence the empty one. A 6 x 4 picture has rows of 18 bytes
// padded to 20, so 80 bytes of shade follow the header.
Bytes SmallDib(int width, int height, uint8_t shade) {
    DibHeader h = MakeDibHeader(width, height, 24);
    Bytes rows(size_t(DibImageSize(h)), shade);
    return SerialiseDib(h, {}, rows);
}

// The block has a fixed size and is filled with zeros behind the text. The copy does not check the
// length, so the text must not be longer than kWordListBlockSize.
Bytes WordListBlock(const std::string& text) {
    Bytes b(kWordListBlockSize, 0);
    std::memcpy(b.data(), text.data(), text.size());
    return b;
}

// The step of 7 makes the bytes repeat only after 256, so a copy that is shifted by a few bytes or
// taken from a sound with another seed does not compare equal.
Bytes Sound(size_t size, uint8_t seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t(seed + i * 7);
    return b;
}

Bytes Record(const PuzzleRecord& r) {
    auto a = EncodePuzzleRecord(r);
    return Bytes(a.begin(), a.end());
}

PrintLayoutRecord SomePrintLayout() {
    PrintLayoutRecord r;
    // Assigns just the puzzle part of the record; the fields that the print layout adds keep their
    // initial values until they are set below.
    static_cast<PuzzleRecord&>(r) = NewPuzzleRecord();
    std::strcpy(r.title, "Birds");
    r.titleBox = {10, 10, 300, 40};
    return r;
}

// A print layout is also a PuzzleRecord, so without this overload the call would still compile and
// encode only the 200 bytes of the puzzle part instead of all 808.
Bytes Record(const PrintLayoutRecord& r) {
    auto a = EncodePrintLayoutRecord(r);
    return Bytes(a.begin(), a.end());
}

Bytes BuildFile(const std::map<int, Bytes>& chunks) { return test::BuildPuzzleFile(chunks); }

ChunkDirectory DirectoryOf(const Bytes& file) { return DecodeChunkDirectory(file); }

// The bytes of one chunk of a file (as many as the file holds).
Bytes ChunkBytes(const Bytes& file, const ChunkEntry& e) {
    const size_t from = std::min<size_t>(e.offset, file.size());
    // The sum is taken in size_t because offset and length are both 32-bit and could wrap when
    // added. Both ends are held to the file's size, so an entry pointing past the end gives an
    // empty result.
    const size_t to = std::min<size_t>(size_t(e.offset) + e.length, file.size());
    return Bytes(file.begin() + std::ptrdiff_t(from), file.begin() + std::ptrdiff_t(to));
}

// An entry takes 8 bytes, the offset and then the length, so chunk 9 sits at 72 to 79 and the
// directory of ten chunks fills the first 80 bytes. The file must already be that long.
void SetEntry(Bytes& file, int chunk, uint32_t offset, uint32_t length) {
    WriteU32(file, size_t(8 * chunk), offset);
    WriteU32(file, size_t(8 * chunk + 4), length);
}

// The members are declared in the order they depend on each other: the document works on the file
// system, the messages and the codec, and the parts point at the document. They are destroyed in
// reverse, so the parts go while the document still exists.
class DocumentTest : public ::testing::Test {
protected:
    MemoryFileSystem fs;
    RecordingDocumentUi ui;
    DibCodec codec;
    PuzzleDocument doc{fs, ui, codec};
    PuzzleParts parts{&doc};

    // The parts own the records, sounds and pictures, and the document only borrows them. Freeing
    // through the parts also clears the document's pointers.
    void TearDown() override { parts.FreeAll(); }

    // Opens and loads everything the way the puzzle screen does.
    void OpenAndLoad(const std::string& path = kPath) {
        doc.Open(path);
        RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
        // A failed ASSERT leaves this helper only; the test that called it goes on, with nothing
        // further loaded.
        ASSERT_FALSE(pzo.refused);
        // A file without chunk 4 brings no new record, and then whatever the parts hold stays in
        // place.
        if (pzo.record) parts.SetPuzzleRecord(std::move(pzo.record));
        RecordLoad<PrintLayoutRecord> plo = doc.LoadPLO();
        ASSERT_FALSE(plo.refused);
        if (plo.record) parts.SetPrintLayoutRecord(std::move(plo.record));
        parts.SetFoundSound(doc.LoadSound(FoundSoundChunk));
        parts.SetSolvedSound(doc.LoadSound(SolvedSoundChunk));
        parts.SetScreenPicture(doc.LoadPicture(ScreenPictureChunk));
        for (int i = 0; i < 4; ++i) parts.SetLayoutPicture(i, doc.LoadPicture(LayoutPictureChunk1 + i));
    }
    // Stands in for the screen's defaults. The document is marked modified only when a record was
    // in fact absent, so on a file with both records this does not cause a write.
    void GiveDefaults() {
        if (!parts.puzzleRecord()) {
            parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
            doc.SetModified(true);
        }
        if (!parts.printLayoutRecord()) {
            parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(SomePrintLayout()));
            doc.SetModified(true);
        }
    }
    // Takes the messages out of the list, so each check sees only what was said since the previous
    // one. An empty result says nothing about earlier messages.
    std::vector<DocumentMessage> Messages() { return std::exchange(ui.messages, {}); }
};

// ---- new puzzles and the writer's layout ----

TEST_F(DocumentTest, NewPuzzleGoesFromEmptyFileToWordListToFullLayout) {
    doc.Open(kPath);
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(fs.Bytes(kPath), Bytes(80, 0));  // created with an all-zero directory
    ASSERT_NE(doc.directory(), nullptr);
    EXPECT_EQ(*doc.directory(), ChunkDirectory{});

    // The word list dialog's write: chunk 0 and nothing else.
    const Bytes block = WordListBlock("CAT\r\nDOG\r\n");
    doc.SetWordListBlock(&block);
    doc.SetModified(true);
    doc.Write();
    // The document keeps only a pointer to the block, so the pointer is taken back once the block
    // has been written.
    doc.SetWordListBlock(nullptr);
    doc.Close();
    Bytes file = fs.Bytes(kPath);
    EXPECT_EQ(file.size(), 2128u);
    ChunkDirectory dir = DirectoryOf(file);
    EXPECT_EQ(dir[0], (ChunkEntry{80, 2048}));
    // An empty chunk still gets an offset, the place where the next bytes would go: 80 + 2048 =
    // 2128, with length 0.
    for (int i = 1; i < kChunkCount; ++i) EXPECT_EQ(dir[i], (ChunkEntry{2128, 0})) << i;

    // Opened again: no records yet, so defaults, written at close behind the list.
    PuzzleDocument again(fs, ui, codec);
    // The parts serve one document at a time. They move to the second one here and must go back at
    // the end of the test, because `again` is destroyed before TearDown frees the parts.
    parts.Attach(&again);
    again.Open(kPath);
    RecordLoad<PuzzleRecord> pzo = again.LoadPZO();
    EXPECT_FALSE(pzo.refused);
    EXPECT_EQ(pzo.Result(), nullptr);
    EXPECT_EQ(again.LoadList(), "CAT\r\nDOG\r\n");
    parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
    parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(SomePrintLayout()));
    again.SetModified(true);
    // Close writes by itself when the document is marked modified; there is no call to Write here.
    again.Close();
    file = fs.Bytes(kPath);
    // 80 for the directory, 2048 for the list, 200 for the puzzle record and 808 for the print
    // layout make 3136. The empty chunks between them take up no room.
    ASSERT_EQ(file.size(), 3136u);
    dir = DirectoryOf(file);
    const ChunkEntry expected[kChunkCount] = {{80, 2048}, {2128, 0}, {2128, 0}, {2128, 0}, {2128, 200},
                                              {2328, 0},  {2328, 0}, {2328, 0}, {2328, 0}, {2328, 808}};
    for (int i = 0; i < kChunkCount; ++i) EXPECT_EQ(dir[i], expected[i]) << i;
    EXPECT_EQ(Bytes(file.begin() + 2128, file.begin() + 2328), Record(NewPuzzleRecord()));
    EXPECT_EQ(Bytes(file.begin() + 2328, file.end()), Record(SomePrintLayout()));
    EXPECT_TRUE(Messages().empty());
    parts.Attach(&doc);
}

TEST_F(DocumentTest, FoundSoundGoesRightBehindTheWordList) {
    fs.Put(kPath, BuildFile({{0, WordListBlock("OWL")}}));
    OpenAndLoad();
    GiveDefaults();
    const Bytes sound = Sound(1000, 3);
    parts.SetFoundSound(std::make_unique<SoundBlock>(sound));
    // No SetModified is needed here, since GiveDefaults found no records and has already marked
    // the document.
    doc.Write();
    const Bytes file = fs.Bytes(kPath);
    const ChunkDirectory dir = DirectoryOf(file);
    EXPECT_EQ(dir[1], (ChunkEntry{2128, 1000}));
    // The offsets behind the sound all move by its length: 2128 + 1000 = 3128, where the empty
    // chunk 2 and the puzzle record both begin.
    EXPECT_EQ(dir[2], (ChunkEntry{3128, 0}));
    EXPECT_EQ(dir[4], (ChunkEntry{3128, 200}));
    EXPECT_EQ(dir[9], (ChunkEntry{3328, 808}));
    EXPECT_EQ(file.size(), 3328u + 808u);
    EXPECT_EQ(Bytes(file.begin() + 2128, file.begin() + 3128), sound);
    // The directory in memory must follow the save, or the loads after it would look for the
    // chunks at their old offsets.
    EXPECT_EQ(*doc.directory(), dir);
    // The document now reads the new file.
    std::unique_ptr<SoundBlock> back = doc.LoadSound(FoundSoundChunk);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sound);
    parts.SetFoundSound(std::move(back));
}

TEST_F(DocumentTest, WriteWithoutModifiedChangesNoByte) {
    const Bytes original = BuildFile({{0, WordListBlock("ANT")}, {4, Record(NewPuzzleRecord())}});
    fs.Put(kPath, original);
    OpenAndLoad();
    parts.puzzleRecord()->hintMode = 3;  // changed in memory, but nobody marked the document
    const int64_t written = fs.bytesWritten;
    doc.Write();
    EXPECT_EQ(fs.Bytes(kPath), original);
    // Equal bytes alone would also result from rewriting the same contents; the count shows that
    // nothing was written at all.
    EXPECT_EQ(fs.bytesWritten, written);
}

TEST_F(DocumentTest, LockedFolderRefusesTheWriteOnceAndClearsModified) {
    const Bytes original = BuildFile({{0, WordListBlock("ANT")}});
    fs.Put(kPath, original);
    OpenAndLoad();
    GiveDefaults();
    // Locked only after loading, so that the refusal comes from the save and not from opening the
    // file.
    fs.lockedFolders.insert("/p");
    const int64_t written = fs.bytesWritten;
    doc.Write();
    EXPECT_EQ(
        Messages(),
        (std::vector<DocumentMessage>{{"Sorry", "This file cannot be updated because it is on a locked volume."}}));
    // The mark is cleared although nothing was saved. If it stayed, Close would try again and
    // repeat the message.
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(fs.Bytes(kPath), original);
    EXPECT_EQ(fs.bytesWritten, written);
    doc.Close();  // nothing left to write, nothing more to say
    EXPECT_TRUE(Messages().empty());
}

// A save without a new word list copies the old chunk 0 from wherever it lies to byte 80. In the
// third case 700 bytes move from 600 to 80, the record follows at 780 and the file ends at 980.
TEST_F(DocumentTest, WriteWithoutNewListCarriesChunkZeroToByte80) {
    struct Case {
        const char* name;
        uint32_t offset, length;  // chunk 0 as the old file has it
        size_t fileSize;          // how much of it the file holds
        // 0 marks the case in which the file must stay as it is, rather than a chunk of no length.
        size_t carried;
    };
    const Case cases[] = {
        {"2048 at 80", 80, 2048, 80 + 2048, 2048},
        {"1000 at 80 (older file)", 80, 1000, 80 + 1000, 1000},
        {"elsewhere", 600, 700, 1300, 700},
        // Cut off: what is missing would be lost, so the file is left as it is.
        {"claims more than the file holds", 80, 100000, 80 + 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes old(c.fileSize, 0);
        for (size_t i = 80; i < c.fileSize; ++i) old[i] = uint8_t('A' + i % 26);
        SetEntry(old, 0, c.offset, c.length);
        // The other chunks are empty and sit at the end of the file, so chunk 0 is the only old
        // content that the save has to carry.
        for (int i = 1; i < kChunkCount; ++i) SetEntry(old, i, uint32_t(c.fileSize), 0);
        fs.Put(kPath, old);
        PuzzleDocument d(fs, ui, codec);
        d.Open(kPath);
        PuzzleRecord record = NewPuzzleRecord();
        d.SetPuzzleRecord(&record);
        d.SetModified(true);
        d.Write();
        d.Close();
        // Only bytes matter in this test, so whatever was said is dropped before the next case.
        Messages();
        const Bytes file = fs.Bytes(kPath);
        if (c.carried == 0) {
            EXPECT_TRUE(d.Damaged());
            EXPECT_EQ(file, old);
            continue;
        }
        const ChunkDirectory dir = DirectoryOf(file);
        EXPECT_EQ(dir[0], (ChunkEntry{80, uint32_t(c.carried)}));
        ASSERT_GE(file.size(), 80 + c.carried);
        EXPECT_TRUE(
            std::equal(file.begin() + 80, file.begin() + 80 + std::ptrdiff_t(c.carried), old.begin() + c.offset));
        EXPECT_EQ(dir[4], (ChunkEntry{uint32_t(80 + c.carried), 200}));
        EXPECT_EQ(file.size(), 80 + c.carried + 200);
    }
}

TEST_F(DocumentTest, RemovedSoundLeavesNoStaleTail) {
    fs.Put(kPath, BuildFile({{0, WordListBlock("EMU")},
                             {1, Sound(5000, 1)},
                             {4, Record(NewPuzzleRecord())},
                             {9, Record(SomePrintLayout())}}));
    OpenAndLoad();
    ASSERT_TRUE(parts.foundSound());
    // This sound was loaded, so clearing the pointer is enough to drop it from the file. A chunk
    // that could not be loaded stays in the file until it is replaced or taken out with Remove.
    parts.SetFoundSound(nullptr);
    doc.SetModified(true);
    doc.Write();
    const Bytes file = fs.Bytes(kPath);
    // 80 + 2048 + 200 + 808: the file shrinks by the 5000 bytes of the sound instead of keeping
    // its old end behind the last chunk.
    EXPECT_EQ(file.size(), 3136u);
    EXPECT_EQ(DirectoryOf(file)[1], (ChunkEntry{2128, 0}));
}

TEST_F(DocumentTest, ReadOnlyFileIsNeverWritten) {
    const Bytes original = BuildFile({{0, WordListBlock("YAK")}});
    fs.Put(kPath, original);
    fs.readOnlyFiles.insert(kPath);
    OpenAndLoad();
    EXPECT_EQ(
        Messages(),
        (std::vector<DocumentMessage>{{"Notice", "The puzzle is open for reading only. Changes will not be saved."}}));
    GiveDefaults();
    const ChunkDirectory before = *doc.directory();
    const int64_t written = fs.bytesWritten;
    doc.Write();
    // As with a locked folder, the write drops the mark, so a later Close has nothing to try.
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(*doc.directory(), before);  // describes the file as it is
    EXPECT_EQ(fs.bytesWritten, written);
    EXPECT_EQ(fs.Bytes(kPath), original);
    EXPECT_TRUE(Messages().empty());
}

// The save goes to a new file that replaces the old one only when complete, so a fault at any
// stage leaves the old bytes. The whole new file would be 80 + 2048 + 4000 + 200 + 808 = 7136
// bytes, so both write limits strike part-way.
TEST_F(DocumentTest, FailedSaveIsReportedAndLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        void (*arm)(MemoryFileSystem&);
        int code;
    };
    const Case cases[] = {
        {"size limit part-way", [](MemoryFileSystem& f) { f.writeLimit = 2048; }, EFBIG},
        {"short count without error", [](MemoryFileSystem& f) { f.writeLimit = 3000; }, ENOSPC},
        {"flush fails", [](MemoryFileSystem& f) { f.syncError = EIO; }, EIO},
        {"rename fails", [](MemoryFileSystem& f) { f.renameError = EXDEV; }, EXDEV},
        {"no room for the new file", [](MemoryFileSystem& f) { f.failCreate = true; }, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file system, so a fault set for one does not reach the next.
        MemoryFileSystem files;
        const Bytes original = BuildFile({{0, WordListBlock("GNU")}, {4, Record(NewPuzzleRecord())}});
        files.Put(kPath, original);
        PuzzleDocument d(files, ui, codec);
        d.Open(kPath);
        const ChunkDirectory before = *d.directory();
        PuzzleRecord record = NewPuzzleRecord();
        PrintLayoutRecord layout = SomePrintLayout();
        const SoundBlock sound = Sound(4000, 9);
        d.SetPuzzleRecord(&record);
        d.SetPrintLayoutRecord(&layout);
        d.SetFoundSound(&sound);
        d.SetModified(true);
        // Set after opening, so that only the save meets the fault.
        c.arm(files);
        d.Write();
        EXPECT_EQ(
            Messages(),
            (std::vector<DocumentMessage>{
                {std::to_string(c.code), "The puzzle could not be saved. Its file on the disk was left as it was."}}));
        EXPECT_EQ(files.Bytes(kPath), original);
        EXPECT_EQ(files.FileCount(), 1u);  // the unfinished new file is gone
        // The directory must go on describing the old file, which is still the one on the disk;
        // the load of the list below depends on it.
        EXPECT_EQ(*d.directory(), before);
        EXPECT_TRUE(d.modified());  // still pending
        // The document still reads its old file.
        EXPECT_EQ(d.LoadList(), "GNU");
        // The failed save left the mark on. It is taken off before the document and the local
        // pieces it points to go out of scope, so no further write is due.
        d.SetModified(false);
    }
}

// A file that claims almost 4 GiB without holding it.
class HugeFileSystem : public MemoryFileSystem {
public:
    struct Huge : FileHandle {
        explicit Huge(std::unique_ptr<FileHandle> h) : inner(std::move(h)) {}
        IoResult ReadAt(uint64_t o, uint8_t* d, size_t n) override { return inner->ReadAt(o, d, n); }
        IoResult WriteAt(uint64_t o, const uint8_t* d, size_t n) override { return inner->WriteAt(o, d, n); }
        int Size(uint64_t& s) override {
            // 128 bytes below 4 GiB. Chunk 0 claims to run from 80 to 0xFFFFFF50, which is within
            // this size, so the document does not take the chunk for cut off.
            s = 0xFFFFFF80ull;
            return 0;
        }
        int Sync() override { return inner->Sync(); }
        int Close() override { return inner->Close(); }
        std::unique_ptr<FileHandle> inner;
    };
    std::unique_ptr<FileHandle> Open(const std::string& p, Access a, int& e) override {
        auto h = MemoryFileSystem::Open(p, a, e);
        // A failed open must stay null and not become a wrapper around nothing.
        return h ? std::make_unique<Huge>(std::move(h)) : nullptr;
    }
};

// The carried list would end at 0xFFFFFF50. With the 200 bytes of the record the end would be
// 0x100000018, which in 32 bits wraps to 24, so the save must notice this before it fills in the
// directory.
TEST(DocumentLimits, PuzzlePassing4GiBIsRefusedNotWrapped) {
    HugeFileSystem files;
    RecordingDocumentUi ui;
    DibCodec codec;
    Bytes head(80, 0);
    SetEntry(head, 0, 80, 0xFFFFFF00u);
    files.Put(kPath, head);
    PuzzleDocument d(files, ui, codec);
    d.Open(kPath);
    PuzzleRecord record = NewPuzzleRecord();
    d.SetPuzzleRecord(&record);
    d.SetModified(true);
    d.Write();
    EXPECT_EQ(ui.messages,
              (std::vector<DocumentMessage>{
                  {std::to_string(EFBIG), "The puzzle could not be saved. Its file on the disk was left as it was."}}));
    EXPECT_EQ(files.Bytes(kPath), head);
    // The refusal comes from the sizes alone, before a byte is copied.
    EXPECT_EQ(files.bytesWritten, 0);
}

TEST_F(DocumentTest, FailureOnCloseIsReported) {
    fs.Put(kPath, BuildFile({{0, WordListBlock("ASP")}}));
    doc.Open(kPath);
    fs.closeError = EIO;
    doc.Close();
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "Failure on file closure."}}));
    // The error is reported but not retried: the document counts as closed and gives up its file
    // either way.
    EXPECT_FALSE(doc.isOpen());
    EXPECT_FALSE(doc.HasFile());
}

// ---- nothing of the file is lost ----

// A full puzzle as the writer lays it out.
Bytes FullPuzzle() {
    return BuildFile({{0, WordListBlock("CAT\r\nDOG\r\nEMU")},
                      {1, Sound(700, 1)},
                      {2, Sound(300, 2)},
                      {3, SmallDib(6, 4, 0x11)},
                      {4, Record(NewPuzzleRecord())},
                      {5, SmallDib(3, 3, 0x22)},
                      {9, Record(SomePrintLayout())}});
}

// Without the directory the document cannot know what the file holds, so a save would lose it.
// Only a file of no length may be written, as it has nothing to lose.
TEST_F(DocumentTest, DirectoryNotReadWholeMeansTheFileIsNeverWritten) {
    const Bytes full = FullPuzzle();
    struct Case {
        const char* name;
        Bytes file;
        bool failRead;  // the directory's read fails once
        DocumentMessage message;
        bool written;
    };
    const Case cases[] = {
        {"read error", full, true, {"1", "ERROR: Unable to load file header."}, false},
        {"cut inside the directory",
         Bytes(full.begin(), full.begin() + 50),
         false,
         {"2", "ERROR: Bad file header."},
         false},
        {"one byte", Bytes(1, 0x50), false, {"2", "ERROR: Bad file header."}, false},
        {"empty: nothing to lose", {}, false, {"2", "ERROR: Bad file header."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.Put(kPath, c.file);
        // Fails just the first read at offset 0, where the directory lies. A later read would
        // succeed, yet the document must stay read-only, since what it loaded came from the failed
        // one.
        if (c.failRead) files.readFailuresAt[0] = 1;
        PuzzleDocument d(files, ui, codec);
        PuzzleParts p(&d);
        d.Open(kPath);
        EXPECT_EQ(Messages(), std::vector<DocumentMessage>{c.message});
        EXPECT_EQ(d.ReadOnly(), !c.written);
        // The puzzle screen shows defaults for what it could not read and marks them for writing.
        p.SetPuzzleRecord(d.LoadPZO().record);
        p.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        p.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(SomePrintLayout()));
        d.SetModified(true);
        d.Write();
        // Marked again because the refused write cleared the mark; this way the write inside Close
        // is tested as well.
        d.SetModified(true);
        d.Close();
        EXPECT_TRUE(Messages().empty());  // the user was told once, at the reading
        if (c.written) {
            // The directory, the puzzle record and the print layout; an empty file had no word
            // list to carry.
            EXPECT_EQ(files.Bytes(kPath).size(), 80u + 200 + 808);
        } else {
            EXPECT_EQ(files.Bytes(kPath), c.file);
            EXPECT_EQ(files.bytesWritten, 0);
            EXPECT_EQ(files.FileCount(), 1u);
        }
    }
}

// A packed DIB of any header, with a colour table of `colours` entries and rows for its size.
Bytes AnyDib(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t clrUsed, size_t colours) {
    DibHeader h = MakeDibHeader(width, height, bits, clrUsed);
    // Set on the finished header, so the other fields keep the values of an uncompressed picture
    // and the rows are a plain byte pattern, not real coded data.
    h.compression = compression;
    // Large pictures get only their first 4096 bytes: 4097 x 4096 at one bit would need rows of
    // 516 bytes, 2,113,536 in all. The reader has to judge these by their header.
    Bytes rows(size_t(std::min<int64_t>(DibImageSize(h), 4096)), 0);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 31 + 7);
    return SerialiseDib(h, std::vector<DibColour>(colours, DibColour{1, 2, 3, 0}), rows);
}

TEST_F(DocumentTest, PicturesThatCannotBeShownAreCarriedAcrossEverySave) {
    struct Case {
        const char* name;
        Bytes dib;
        bool tooLarge;  // the reader says so
    };
    Bytes shortRows = SmallDib(8, 8, 0x44);
    // One byte less than the header calls for is enough to make the picture invalid.
    shortRows.resize(shortRows.size() - 1);
    const Case cases[] = {
        {"run-length coded", AnyDib(8, 8, 8, 1, 0, 256), false},
        {"16 bits", AnyDib(8, 8, 16, 0, 0, 0), false},
        {"32 bits", AnyDib(8, 8, 32, 0, 0, 0), false},
        {"bit fields", AnyDib(8, 8, 32, 3, 0, 3), false},
        {"too many colours", AnyDib(8, 8, 8, 0, 257, 257), false},
        {"rows cut short", shortRows, false},
        {"more than 16,777,216 pixels", AnyDib(4097, 4096, 1, 0, 0, 2), true},
        {"top-down, more than 16,777,216 pixels", AnyDib(4096, -4097, 1, 0, 0, 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.Put(kPath, BuildFile({{0, WordListBlock("OWL")}, {5, c.dib}, {9, Record(SomePrintLayout())}}));
        PuzzleDocument d(files, ui, codec);
        PuzzleParts p(&d);
        d.Open(kPath);
        p.SetLayoutPicture(0, d.LoadPicture(LayoutPictureChunk1));
        EXPECT_EQ(p.layoutPicture(0), nullptr);
        // Having no picture to show is not the same as having none: the document remembers that
        // the chunk must be copied at each save.
        EXPECT_TRUE(d.CarriesChunk(LayoutPictureChunk1));
        const std::vector<DocumentMessage> tooLarge = {
            {"Notice", "A picture in this puzzle is too large to be shown. It is kept in the file as it is."}};
        EXPECT_EQ(Messages(), c.tooLarge ? tooLarge : std::vector<DocumentMessage>{});
        // Two saves, the second with a new sound before the picture: the bytes move, unchanged.
        p.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        d.SetModified(true);
        d.Write();
        EXPECT_EQ(ChunkBytes(files.Bytes(kPath), DirectoryOf(files.Bytes(kPath))[5]), c.dib);
        // The picture lay at 80 + 2048 + 200 = 2328 after the first save. The 333 bytes of sound
        // push it to 2661, so the second save must read it at the place where the first one put
        // it.
        p.SetFoundSound(std::make_unique<SoundBlock>(Sound(333, 4)));
        d.SetModified(true);
        d.Write();
        const Bytes file = files.Bytes(kPath);
        const ChunkDirectory dir = DirectoryOf(file);
        EXPECT_EQ(dir[1].length, 333u);
        EXPECT_EQ(ChunkBytes(file, dir[5]), c.dib);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(DocumentTest, ChunksWhoseReadFailedAreCarriedAcross) {
    const Bytes original = FullPuzzle();
    const ChunkDirectory old = DirectoryOf(original);
    fs.Put(kPath, original);
    // One failing read each: the sound, the picture and the print layout cannot be read now,
    // but can be at the save.
    for (int chunk : {1, 5, 9}) fs.readFailuresAt[old[chunk].offset] = 1;
    OpenAndLoad();
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "Read error in FileChunkToHandle."},
                                                        {"0", "Read error in FileChunkToHandle."}}));
    EXPECT_EQ(parts.foundSound(), nullptr);
    EXPECT_EQ(parts.layoutPicture(0), nullptr);
    EXPECT_EQ(parts.printLayoutRecord(), nullptr);
    GiveDefaults();  // a stand-in print layout, shown while the real one cannot be read
    for (int chunk : {1, 5, 9}) EXPECT_TRUE(doc.CarriesChunk(chunk)) << chunk;
    // A file counts as damaged when bytes are not there, which makes it read-only. A read error
    // may pass, so saving stays allowed and the copy is attempted then.
    EXPECT_FALSE(doc.Damaged()) << "a failed read is tried again by the save";
    doc.Write();
    Bytes file = fs.Bytes(kPath);
    ChunkDirectory dir = DirectoryOf(file);
    for (int chunk = 0; chunk < kChunkCount; ++chunk)
        EXPECT_EQ(ChunkBytes(file, dir[chunk]), ChunkBytes(original, old[chunk])) << chunk;
    EXPECT_TRUE(Messages().empty());

    // The stand-in changed by the user is the user's layout now: it is written, once and for all.
    std::strcpy(parts.printLayoutRecord()->title, "Mine");
    doc.SetModified(true);
    doc.Write();
    file = fs.Bytes(kPath);
    dir = DirectoryOf(file);
    EXPECT_EQ(ChunkBytes(file, dir[9]), Record(*parts.printLayoutRecord()));
    EXPECT_FALSE(doc.CarriesChunk(9));
    EXPECT_EQ(ChunkBytes(file, dir[1]), ChunkBytes(original, old[1]));
    std::strcpy(parts.printLayoutRecord()->title, "Birds");  // as the stand-in was
    doc.SetModified(true);
    doc.Write();
    EXPECT_EQ(ChunkBytes(fs.Bytes(kPath), DirectoryOf(fs.Bytes(kPath))[9]), Record(*parts.printLayoutRecord()));
}

// Shows the ways in which carrying ends: a new piece in the chunk's place, or an explicit Remove.
// Setting an empty pointer where nothing was loaded is not one of them, as loading does just that
// for pictures that cannot be shown.
TEST_F(DocumentTest, ReplacedOrRemovedPiecesAreNoLongerCarried) {
    const Bytes rle = AnyDib(8, 8, 8, 1, 0, 256);
    const Bytes wide = AnyDib(8, 8, 16, 0, 0, 0);
    fs.Put(kPath, BuildFile({{1, Sound(500, 3)},
                             {3, rle},
                             {5, rle},
                             {6, wide},
                             {4, Record(NewPuzzleRecord())},
                             {9, Record(SomePrintLayout())}}));
    // The sound itself is fine; it is carried because its one read fails. The pictures are carried
    // because the codec refuses them.
    fs.readFailuresAt[DirectoryOf(fs.Bytes(kPath))[1].offset] = 1;
    OpenAndLoad();
    Messages();
    const Bytes pasted = SmallDib(2, 2, 0x77);
    const Bytes sound = Sound(90, 8);
    parts.SetScreenPicture(std::make_unique<DibPicture>(pasted));  // pasted over
    parts.SetFoundSound(std::make_unique<SoundBlock>(sound));
    parts.Remove(LayoutPictureChunk1);   // Shift-click
    parts.SetLayoutPicture(1, nullptr);  // no piece of the owner's: kept
    doc.SetModified(true);
    doc.Write();
    const Bytes file = fs.Bytes(kPath);
    const ChunkDirectory dir = DirectoryOf(file);
    EXPECT_EQ(ChunkBytes(file, dir[1]), sound);
    EXPECT_EQ(ChunkBytes(file, dir[3]), pasted);
    EXPECT_EQ(dir[5].length, 0u);
    EXPECT_EQ(ChunkBytes(file, dir[6]), wide);
    // Removing what was pasted does not bring the old bytes back.
    parts.Remove(ScreenPictureChunk);
    // Pasting ended the carrying of the old picture for good, so after the removal chunk 3 is
    // empty.
    doc.SetModified(true);
    doc.Write();
    EXPECT_EQ(DirectoryOf(fs.Bytes(kPath))[3].length, 0u);
    EXPECT_TRUE(Messages().empty());
}

// A chunk that must be carried and cannot be copied fails the whole save. Leaving it out would
// write a file that looks complete and has lost the solved sound.
TEST_F(DocumentTest, CarriedChunkThatCannotBeReadAtTheSaveFailsIt) {
    const Bytes original = FullPuzzle();
    fs.Put(kPath, original);
    fs.readFailuresAt[DirectoryOf(original)[2].offset] = -1;  // never readable
    OpenAndLoad();
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "Read error in FileChunkToHandle."}}));
    doc.SetModified(true);
    doc.Write();
    EXPECT_EQ(Messages(),
              (std::vector<DocumentMessage>{
                  {std::to_string(EIO), "The puzzle could not be saved. Its file on the disk was left as it was."}}));
    EXPECT_EQ(fs.Bytes(kPath), original);
    EXPECT_EQ(fs.FileCount(), 1u);
    // Still pending, so a later save can succeed if the chunk becomes readable.
    EXPECT_TRUE(doc.modified());
    doc.SetModified(false);
}

// ---- what opening may cost ----

TEST_F(DocumentTest, SoundsLongerThan64MiBAreNotLoadedButKept) {
    // Only the word list and a few bytes of the sound are really given; PutSparse makes the file
    // as long as the sound claims. Its chunk starts at 80 + 2048 = 2128.
    Bytes head = BuildFile({{0, WordListBlock("ANT")}});
    const uint32_t at = uint32_t(head.size());
    const std::string riff = "RIFF-not-loaded";
    head.insert(head.end(), riff.begin(), riff.end());
    // The limit itself still loads and one byte more does not.
    for (const uint64_t length : {kMaxSoundBytes, kMaxSoundBytes + 1}) {
        SCOPED_TRACE(length);
        const bool loads = length == kMaxSoundBytes;
        Bytes file = head;
        SetEntry(file, 1, at, uint32_t(length));
        for (int i = 2; i < kChunkCount; ++i) SetEntry(file, i, uint32_t(at + length), 0);
        // In the refused case both sounds point at the same bytes, to show that the message comes
        // once per stretch of the file and not once per entry.
        if (!loads) SetEntry(file, 2, at, uint32_t(length));
        MemoryFileSystem files;
        files.PutSparse(kPath, file, at + length);
        PuzzleDocument d(files, ui, codec);
        PuzzleParts p(&d);
        d.Open(kPath);
        // Taken after opening, so the directory's bytes are not counted.
        const int64_t read = files.bytesRead;
        p.SetFoundSound(d.LoadSound(FoundSoundChunk));
        if (!loads) p.SetSolvedSound(d.LoadSound(SolvedSoundChunk));  // the same bytes: said once
        ASSERT_EQ(p.foundSound() != nullptr, loads);
        if (loads) {
            EXPECT_EQ(p.foundSound()->size(), length);
            EXPECT_TRUE(Messages().empty());
            continue;
        }
        EXPECT_EQ(p.solvedSound(), nullptr);
        EXPECT_EQ(files.bytesRead, read);  // not a byte of it
        EXPECT_EQ(Messages(),
                  (std::vector<DocumentMessage>{{"Notice",
                                                 "A sound in this puzzle is too long to be played. It is kept in "
                                                 "the file as it is."}}));
        EXPECT_TRUE(d.CarriesChunk(SolvedSoundChunk));
        // Drops the second entry only. The bytes are still carried for chunk 1, so they appear
        // once in the new file.
        p.Remove(SolvedSoundChunk);
        p.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        d.SetModified(true);
        d.Write();
        const Bytes out = files.Bytes(kPath);
        const ChunkDirectory dir = DirectoryOf(out);
        ASSERT_EQ(dir[1].length, length);
        EXPECT_EQ(dir[2].length, 0u);
        EXPECT_EQ(std::string(out.begin() + dir[1].offset, out.begin() + dir[1].offset + riff.size()), riff);
        // The sound's offset covers directory and list, its length follows, and the puzzle record
        // of 200 bytes ends the file; the empty chunks add nothing.
        EXPECT_EQ(out.size(), size_t(dir[1].offset) + length + 200);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(DocumentTest, WordListReadsAtMost64KiBAndIsKeptWhole) {
    const uint32_t length = (1u << 20) + 10;
    // More letters than the 65,536 bytes that are read, so the result ends at the reading limit
    // and not at the end of the letters.
    Bytes text(70000, 'A');
    Bytes file(80, 0);
    SetEntry(file, 0, 80, length);
    for (int i = 1; i < kChunkCount; ++i) SetEntry(file, i, 80 + length, 0);
    file.insert(file.end(), text.begin(), text.end());
    fs.PutSparse(kPath, file, 80 + length);
    doc.Open(kPath);
    const int64_t read = fs.bytesRead;
    EXPECT_EQ(doc.LoadList(), std::string(kMaxWordListRead, 'A'));
    EXPECT_EQ(fs.bytesRead - read, int64_t(kMaxWordListRead));
    EXPECT_TRUE(Messages().empty());
    PuzzleRecord record = NewPuzzleRecord();
    doc.SetPuzzleRecord(&record);
    doc.SetModified(true);
    doc.Write();
    const Bytes out = fs.Bytes(kPath);
    EXPECT_EQ(DirectoryOf(out)[0], (ChunkEntry{80, length}));
    // Compares all 70,000 letters, including those past the limit that LoadList never returned:
    // the save copies from the file and not from the text in memory.
    EXPECT_TRUE(std::equal(text.begin(), text.end(), out.begin() + 80));
    EXPECT_EQ(out.size(), 80u + length + 200);
    // The document holds a pointer to the local record, which must be given up before the record
    // goes out of scope.
    doc.ClearAliases();

    // Cut short by the end of the file within the first 64 KiB, or after it: said either way.
    for (const size_t held : {size_t(1000), size_t(100000)}) {
        Bytes cut(80, 0);
        SetEntry(cut, 0, 80, length);
        cut.resize(80 + held, 'B');
        fs.Put(kPath, cut);
        PuzzleDocument d(fs, ui, codec);
        d.Open(kPath);
        EXPECT_EQ(d.LoadList(), std::string(std::min(held, kMaxWordListRead), 'B'));
        EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"2", "End of file in LoadList"}}));
    }
}

// Several entries may name the same offset and length. The first one loaded gets the piece and the
// others come back empty, so a small file cannot ask for the same work and memory many times over.
TEST_F(DocumentTest, EntriesPointingAtTheSameBytesAreLoadedOnce) {
    const Bytes dib = SmallDib(64, 64, 0x5A);
    const Bytes sound = Sound(4000, 6);
    Bytes file = BuildFile({{1, sound}, {3, dib}});
    const ChunkDirectory built = DirectoryOf(file);
    SetEntry(file, 2, built[1].offset, built[1].length);
    for (int chunk = 5; chunk <= 8; ++chunk) SetEntry(file, chunk, built[3].offset, built[3].length);
    fs.Put(kPath, file);
    const int64_t read = fs.bytesRead;
    OpenAndLoad();
    EXPECT_EQ(codec.decoded, 1);
    EXPECT_NE(parts.foundSound(), nullptr);
    EXPECT_EQ(parts.solvedSound(), nullptr);
    EXPECT_NE(parts.screenPicture(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(parts.layoutPicture(i), nullptr);
    // The directory, the sound and the picture once each, with 200 bytes to spare. Reading the
    // 4000-byte sound or the larger picture a second time would go over this.
    EXPECT_LT(fs.bytesRead - read, int64_t(80 + sound.size() + dib.size() + 200));
    EXPECT_TRUE(Messages().empty());

    // A picture too large to show is looked at once, with one message, whatever points at it.
    Bytes huge = BuildFile({{3, AnyDib(8192, 8192, 1, 0, 0, 2)}});
    const ChunkDirectory hugeDir = DirectoryOf(huge);
    // 8 MiB is what 8192 x 8192 pixels take at one bit each. All five picture entries get the same
    // offset and length, which is what makes them one picture to the document.
    for (int chunk = 5; chunk <= 8; ++chunk) SetEntry(huge, chunk, hugeDir[3].offset, 8 << 20);
    SetEntry(huge, 3, hugeDir[3].offset, 8 << 20);
    MemoryFileSystem files;
    files.PutSparse(kPath, huge, hugeDir[3].offset + (8 << 20));
    PuzzleDocument d(files, ui, codec);
    d.Open(kPath);
    const int64_t before = files.bytesRead;
    for (int chunk : {3, 5, 6, 7, 8}) EXPECT_EQ(d.LoadPicture(chunk), nullptr);
    // Five loads cost one look at the header; the size found there is enough to refuse the picture
    // without touching its rows.
    EXPECT_EQ(files.bytesRead - before, int64_t(kPictureHeaderBytes));
    EXPECT_EQ(Messages().size(), 1u);
    // Carrying is kept per chunk even though the message is not, so each of the five entries
    // survives a save.
    for (int chunk : {3, 5, 6, 7, 8}) EXPECT_TRUE(d.CarriesChunk(chunk)) << chunk;

    // A small picture in a long chunk costs its own bytes, not the chunk's.
    Bytes small = BuildFile({{3, dib}});
    // The offset found for the huge file serves here too, as both files hold chunk 3 and nothing
    // else.
    SetEntry(small, 3, hugeDir[3].offset, 64 << 20);
    MemoryFileSystem sparse;
    sparse.PutSparse(kPath, small, hugeDir[3].offset + (64 << 20));
    PuzzleDocument e(sparse, ui, codec);
    e.Open(kPath);
    const int64_t start = sparse.bytesRead;
    std::unique_ptr<Picture> shown = e.LoadPicture(ScreenPictureChunk);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(static_cast<DibPicture&>(*shown).dib, dib);
    // The header is read first to learn the picture's size, then the picture itself from its
    // start, so the header's bytes count twice.
    EXPECT_EQ(sparse.bytesRead - start, int64_t(kPictureHeaderBytes + dib.size()));
    EXPECT_TRUE(Messages().empty());
}

// ---- the reader ----

// Chunk 4 and chunk 9 of every known version, checked through the document.
TEST_F(DocumentTest, RecordsOfEveryVersionAreReadAndUpgraded) {
    struct Case {
        uint16_t version;
        size_t puzzleSize, layoutSize;
        ColorRef background;
    };
    for (const Case c : {Case{5, 96, 632, 0xFFFFFF}, Case{20, 136, 692, 0xFFFFFF}, Case{205, 144, 692, 0x123456},
                         Case{206, 200, 808, 0x123456}}) {
        SCOPED_TRACE(c.version);
        Bytes pzo(c.puzzleSize, 0), plo(c.layoutSize, 0);
        WriteU16(pzo, 0, c.version);
        WriteU16(plo, 0, c.version);
        // puzzleBox.left and the background colour, where each layout keeps them
        const size_t bg = c.version == 205 ? 140 : 192;
        // Version 206 keeps the box's left edge as 32 bits at offset 4, the earlier versions as 16
        // bits at offset 2. Both must give 33.
        if (c.version == 206) {
            WriteU32(pzo, 4, 33), WriteU32(plo, 4, 33);
            WriteU32(pzo, bg, c.background), WriteU32(plo, bg, c.background);
        } else {
            WriteU16(pzo, 2, 33), WriteU16(plo, 2, 33);
            if (c.version == 205) WriteU32(pzo, bg, c.background), WriteU32(plo, bg, c.background);
        }
        fs.Put(kPath, BuildFile({{4, pzo}, {9, plo}}));
        PuzzleDocument d(fs, ui, codec);
        d.Open(kPath);
        RecordLoad<PuzzleRecord> a = d.LoadPZO();
        RecordLoad<PrintLayoutRecord> b = d.LoadPLO();
        // Stops before the records are used below, should either be absent.
        ASSERT_TRUE(a.record && b.record);
        // Loading also makes the record the document's current one, although the caller owns it.
        EXPECT_EQ(d.puzzleRecord(), a.record.get());
        EXPECT_EQ(d.printLayoutRecord(), b.record.get());
        EXPECT_EQ(a.record->version, 206);
        EXPECT_EQ(b.record->version, 206);
        EXPECT_EQ(a.record->puzzleBox.left, 33);
        EXPECT_EQ(b.record->puzzleBox.left, 33);
        EXPECT_EQ(a.record->backgroundColour, c.background);
        EXPECT_EQ(b.record->backgroundColour, c.background);
        EXPECT_TRUE(Messages().empty());
        // `a` and `b` are destroyed before `d`, so the document has to let go of them first.
        d.ClearAliases();
    }
}

// The held sizes sit at the edges: 95 is one short of the 96 that version 5 needs, and 199 and 807
// are one short of a full version 206 record. The version decides which reader runs and so which
// text is shown.
TEST_F(DocumentTest, ShortRecordsGiveTheirMessageAndNoRecord) {
    struct Case {
        int chunk;
        uint16_t version;
        size_t held;
        const char* text;  // null: read fine
    };
    const Case cases[] = {
        {4, 5, 95, "HFILE_ERROR: LoadPZO"},
        {4, 206, 199, "HFILE_ERROR: LoadPZO"},
        {4, 205, 144, nullptr},
        {9, 5, 631, "HFILE_ERROR: PLO1TO206"},
        {9, 20, 640, nullptr},  // 692 asked, 632 enough
        {9, 205, 631, "HFILE_ERROR: LoadPLO"},
        {9, 206, 807, "HFILE_ERROR: LoadPLO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chunk) + "/" + std::to_string(c.version));
        Bytes chunk(c.held, 0);
        WriteU16(chunk, 0, c.version);
        Bytes file = BuildFile({{c.chunk, chunk}});
        // The entry claims 2000 bytes in each case, so the outcome must depend on the bytes that
        // the file really holds.
        SetEntry(file, c.chunk, 80, 2000);  // the directory may claim anything
        fs.Put(kPath, file);
        PuzzleDocument d(fs, ui, codec);
        d.Open(kPath);
        // The record belongs to a temporary and is freed at the end of this statement. The pointer
        // may be compared with null and must not be followed.
        void* got =
            c.chunk == 4 ? static_cast<void*>(d.LoadPZO().record.get()) : static_cast<void*>(d.LoadPLO().record.get());
        if (c.text) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"2", c.text}}));
        } else {
            EXPECT_NE(got, nullptr);
            EXPECT_TRUE(Messages().empty());
        }
        // The document still points at the record freed above, so its pointers are cleared before
        // it is closed.
        d.ClearAliases();
    }
}

TEST_F(DocumentTest, LaterVersionRefusesThePuzzle) {
    Bytes later(200, 0);
    // One above 206, the newest version that is read.
    WriteU16(later, 0, 207);
    Bytes laterLayout(808, 0);
    WriteU16(laterLayout, 0, 207);
    const DocumentMessage refusal{"Sorry",
                                  "This puzzle cannot be opened. It was created with a later version of Quillmaze."};

    fs.Put(kPath, BuildFile({{4, later}}));
    doc.Open(kPath);
    RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
    // Told apart from a puzzle without records: there the result is null as well, but `refused` is
    // false and the screen goes on with defaults.
    EXPECT_TRUE(pzo.refused);
    EXPECT_EQ(pzo.Result(), nullptr);
    EXPECT_EQ(Messages(), std::vector<DocumentMessage>{refusal});

    // A good chunk 4 and a later chunk 9.
    fs.Put(kPath, BuildFile({{4, Record(NewPuzzleRecord())}, {9, laterLayout}}));
    PuzzleDocument d(fs, ui, codec);
    d.Open(kPath);
    RecordLoad<PuzzleRecord> good = d.LoadPZO();
    EXPECT_FALSE(good.refused);
    EXPECT_TRUE(good.record);
    // Either record can refuse the puzzle, even after the other one was accepted.
    EXPECT_TRUE(d.LoadPLO().refused);
    EXPECT_EQ(Messages(), std::vector<DocumentMessage>{refusal});
    d.ClearAliases();
}

// An existing file of no length differs from a new one: it gets the message about its header. From
// then on its directory counts as all zero, so all chunks are absent and their loads say nothing
// more.
TEST_F(DocumentTest, EmptyFileOpensWithoutChunksAfterBadHeader) {
    fs.Put(kPath, {});
    OpenAndLoad();
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"2", "ERROR: Bad file header."}}));
    EXPECT_EQ(parts.puzzleRecord(), nullptr);
    EXPECT_EQ(parts.printLayoutRecord(), nullptr);
    EXPECT_EQ(doc.LoadList(), "");
    EXPECT_EQ(*doc.directory(), ChunkDirectory{});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DocumentTest, ChunksCutShortAreAbsentWithTheirMessage) {
    Bytes file = BuildFile({{0, WordListBlock("CAT\r\nDOG")}, {1, Sound(1000, 5)}, {3, SmallDib(4, 4, 9)}});
    const ChunkDirectory dir = DirectoryOf(file);
    // The sound keeps 500 of its 1000 bytes, and the picture's offset now lies past the end of the
    // file.
    file.resize(dir[1].offset + 500);  // the sound is cut, the picture is gone
    fs.Put(kPath, file);
    OpenAndLoad();
    EXPECT_EQ(parts.foundSound(), nullptr);
    EXPECT_EQ(doc.foundSound(), nullptr);
    EXPECT_EQ(parts.screenPicture(), nullptr);
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "End of file error in FileChunkToHandle."},
                                                        {"0", "End of file error in FileChunkToHandle."}}));
    // What was cut off would be lost by a save: the file is only read.
    EXPECT_TRUE(doc.Damaged());
    doc.SetModified(true);
    doc.Write();
    // Marked and written, and still the same bytes: a damaged file refuses the save.
    EXPECT_EQ(fs.Bytes(kPath), file);

    // A word list cut short ends with the bytes read.
    Bytes shortList = BuildFile({{0, WordListBlock("EMU\r\nGNU")}});
    // Six bytes of the list remain, the three letters, the line break and one letter more, and
    // these are returned as they are.
    shortList.resize(80 + 6);
    fs.Put(kPath, shortList);
    PuzzleDocument d(fs, ui, codec);
    d.Open(kPath);
    EXPECT_EQ(d.LoadList(), "EMU\r\nG");
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"2", "End of file in LoadList"}}));
    EXPECT_TRUE(d.ReadOnly());
}

TEST_F(DocumentTest, UnreadableAndUnopenableFiles) {
    // Reads fail: every piece reports its read error.
    fs.Put(kPath, BuildFile({{0, WordListBlock("ANT")}}));
    fs.readError = EIO;
    doc.Open(kPath);
    EXPECT_EQ(doc.LoadList(), "");
    // One message only: with no directory read there is no chunk 0 to look for, so LoadList
    // returns nothing and stays silent.
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"1", "ERROR: Unable to load file header."}}));
    // Reads work again for the rest of the test, so what follows comes from the failed open alone.
    fs.readError = 0;

    // Exists but cannot be opened: never written, closed without a file operation.
    fs.unopenable.insert(kPath);
    PuzzleDocument d(fs, ui, codec);
    d.Open(kPath);
    EXPECT_TRUE(d.OpenFailed());
    EXPECT_EQ(d.LoadPZO().Result(), nullptr);
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "The file could not be opened."},
                                                        {"0", "HFILE_ERROR: LoadFileHeader"},
                                                        {"1", "ERROR: Unable to load file header."}}));
    PuzzleRecord r = NewPuzzleRecord();
    d.SetPuzzleRecord(&r);
    d.SetModified(true);
    const int64_t written = fs.bytesWritten;
    // Marked as modified and holding a record, yet there is no file behind the document, so Close
    // writes nothing and says nothing.
    d.Close();
    EXPECT_EQ(fs.bytesWritten, written);
    EXPECT_FALSE(d.isOpen());
    EXPECT_TRUE(Messages().empty());

    // Not a regular file, and a new file that cannot be created.
    fs.nonRegular.insert("/p/fifo");
    fs.Put("/p/fifo", {});
    PuzzleDocument e(fs, ui, codec);
    e.Open("/p/fifo");
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "The file could not be opened."}}));
    fs.failCreate = true;
    PuzzleDocument n(fs, ui, codec);
    n.Open("/p/new.qmz");
    EXPECT_FALSE(n.HasFile());
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "The file could not be opened."}}));
    // Without a file the read is refused before the range matters, with a message of its own.
    EXPECT_EQ(n.FileChunkToHandle(80, 4), nullptr);
    EXPECT_EQ(Messages(), (std::vector<DocumentMessage>{{"0", "File not open error in FileChunkToHandle"}}));
}

TEST_F(DocumentTest, PicturesGoThroughTheCodecBothWays) {
    const Bytes dib = SmallDib(5, 3, 0x40);
    Bytes broken = SmallDib(5, 3, 0x40);
    // Offset 14 holds the bits per pixel, behind the header's size, width and height of 4 bytes
    // each and the 2 bytes of planes.
    WriteU16(broken, 14, 7);  // 7 bits per pixel: the codec refuses it
    fs.Put(kPath, BuildFile({{3, dib}, {6, broken}, {8, dib}}));
    OpenAndLoad();
    ASSERT_NE(parts.screenPicture(), nullptr);
    // The parts own the picture and the document points at the same object, so the save hands the
    // codec what the screen shows.
    EXPECT_EQ(doc.screenPicture(), parts.screenPicture());
    EXPECT_EQ(parts.layoutPicture(1), nullptr);
    ASSERT_NE(parts.layoutPicture(3), nullptr);
    GiveDefaults();
    doc.Write();
    const Bytes file = fs.Bytes(kPath);
    const ChunkDirectory dir = DirectoryOf(file);
    EXPECT_EQ(dir[3].length, dib.size());
    EXPECT_EQ(ChunkBytes(file, dir[6]), broken);  // not shown, but kept
    EXPECT_EQ(ChunkBytes(file, dir[8]), dib);
}

// ---- aliases ----

TEST_F(DocumentTest, FreedRecordNeverComesBackAsTheCurrentOne) {
    fs.Put(kPath, BuildFile({{4, Record(NewPuzzleRecord())}}));
    OpenAndLoad();
    ASSERT_NE(doc.puzzleRecord(), nullptr);
    parts.FreeAll();
    EXPECT_EQ(doc.puzzleRecord(), nullptr);
    EXPECT_EQ(doc.printLayoutRecord(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.layoutPicture(i), nullptr);

    // A file without chunk 4 gives back the current alias: after the free, none.
    fs.Put(kPath, BuildFile({{0, WordListBlock("ELK")}}));
    PuzzleDocument d(fs, ui, codec);
    parts.Attach(&d);
    d.Open(kPath);
    // Result falls back to the document's current record when the file has no chunk 4. After
    // FreeAll a leftover pointer would come back here as if it were valid.
    EXPECT_EQ(d.LoadPZO().Result(), nullptr);

    // Replacing a piece moves the alias with it.
    parts.SetFoundSound(std::make_unique<SoundBlock>(Sound(10, 1)));
    EXPECT_EQ(d.foundSound(), parts.foundSound());
    parts.SetFoundSound(std::make_unique<SoundBlock>(Sound(20, 2)));
    EXPECT_EQ(d.foundSound(), parts.foundSound());
    EXPECT_EQ(d.foundSound()->size(), 20u);
    auto record = std::make_unique<PuzzleRecord>(NewPuzzleRecord());
    // Taken before the move, which leaves `record` empty.
    PuzzleRecord* raw = record.get();
    parts.SetPuzzleRecord(std::move(record));
    EXPECT_EQ(d.LoadPZO().current, raw);
    // Needed for more than the check below: `d` is destroyed before TearDown runs, so the parts
    // must not stay attached to it.
    parts.Attach(&doc);
    EXPECT_EQ(d.puzzleRecord(), nullptr);  // the old document lets go when the parts move on
}

// ---- hostile files ----

TEST(DocumentFuzz, MutatedPuzzlesNeverCrashOrHang) {
    const Bytes good = BuildFile({{0, WordListBlock("CAT\r\nDOG\r\nEMU")},
                                  {1, Sound(300, 1)},
                                  {2, Sound(200, 2)},
                                  {3, SmallDib(6, 4, 0x11)},
                                  {4, Record(NewPuzzleRecord())},
                                  {5, SmallDib(3, 3, 0x22)},
                                  {8, SmallDib(2, 7, 0x33)},
                                  {9, Record(SomePrintLayout())}});
    // A fixed seed makes each run the same, so the round number in a failure is enough to find the
    // file again.
    std::mt19937 rng(20240611);
    // `n` must not be zero, since it is the divisor; the callers rely on the file not being empty.
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    const uint32_t interesting[] = {0, 1, 2, 79, 80, 81, 2047, 2048, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFF00};
    for (int round = 0; round < 3000; ++round) {
        Bytes file = good;
        const int edits = 1 + int(pick(6));
        for (int e = 0; e < edits; ++e) {
            switch (pick(6)) {
                case 0: file[pick(uint32_t(file.size()))] ^= uint8_t(1u << pick(8)); break;
                case 1: file[pick(uint32_t(file.size()))] = uint8_t(rng()); break;
                case 2:
                    // The directory is 20 words of 4 bytes, so an edit replaces one offset or one
                    // length and needs all 80 bytes to be there.
                    if (file.size() >= 80) WriteU32(file, 4 * pick(20), interesting[pick(std::size(interesting))]);
                    break;
                case 3:
                    // Values up to 99 past the end of the file give entries that are plausible,
                    // that overlap, or that run just over the end.
                    if (file.size() >= 80) WriteU32(file, 4 * pick(20), uint32_t(rng()) % uint32_t(file.size() + 100));
                    break;
                case 4: file.resize(pick(uint32_t(file.size()) + 1)); break;
                case 5: {  // a record version, known or not
                    const uint16_t versions[] = {5, 20, 205, 206, 207, 0};
                    const ChunkDirectory dir = DirectoryOf(file);
                    const int chunk = pick(2) ? 4 : 9;
                    // Added in 64 bits, since an earlier edit may have set the offset close to the
                    // 32-bit limit.
                    if (uint64_t(dir[chunk].offset) + 2 <= file.size())
                        WriteU16(file, dir[chunk].offset, versions[pick(std::size(versions))]);
                    break;
                }
            }
            // A resize can leave no bytes, and a further edit would then divide by zero in `pick`.
            if (file.empty()) break;
        }
        MemoryFileSystem fs;
        RecordingDocumentUi ui;
        DibCodec codec;
        fs.Put(kPath, file);
        const auto start = std::chrono::steady_clock::now();
        {
            PuzzleDocument doc(fs, ui, codec);
            PuzzleParts parts(&doc);
            doc.Open(kPath);
            RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
            if (pzo.record) parts.SetPuzzleRecord(std::move(pzo.record));
            RecordLoad<PrintLayoutRecord> plo = doc.LoadPLO();
            if (plo.record) parts.SetPrintLayoutRecord(std::move(plo.record));
            const std::string list = doc.LoadList();
            // No claimed length may give more text than the file has bytes.
            ASSERT_LE(list.size(), file.size());
            parts.SetFoundSound(doc.LoadSound(1));
            parts.SetSolvedSound(doc.LoadSound(2));
            parts.SetScreenPicture(doc.LoadPicture(3));
            for (int i = 0; i < 4; ++i) parts.SetLayoutPicture(i, doc.LoadPicture(5 + i));
            if (!pzo.refused && !plo.refused) {
                // Asked after the loads, because finding a chunk cut short turns the document
                // read-only, and before the write that depends on it.
                const bool writes = !doc.ReadOnly();
                doc.SetModified(true);
                doc.Write();
                // What was written reads back whole; a file whose directory or chunks were not
                // read whole is left alone.
                if (!writes) {
                    ASSERT_EQ(fs.Bytes(kPath), file) << round;
                } else if (ui.messages.empty() || ui.messages.back().caption != std::to_string(EFBIG)) {
                    const Bytes out = fs.Bytes(kPath);
                    const ChunkDirectory dir = DirectoryOf(out);
                    ASSERT_GE(out.size(), 80u);
                    // Chunk 9 is written last, so its end is the end of the file, even when it is
                    // empty.
                    ASSERT_EQ(uint64_t(dir[9].offset) + dir[9].length, out.size()) << round;
                }
            }
            doc.Close();
        }
        // A round takes far less than this when all goes well. The limit catches loops and reads
        // driven by a claimed length instead of by the file's size.
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << round;
    }
}

}  // namespace
}  // namespace qm
