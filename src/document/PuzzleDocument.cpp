#include "document/PuzzleDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace qm {

namespace {

constexpr const char* kCouldNotOpen = "The file could not be opened.";
constexpr const char* kReadOnlyNotice = "The puzzle is open for reading only. Changes will not be saved.";
constexpr const char* kLaterVersion = "This puzzle cannot be opened. It was created with a later version of Quillmaze.";
constexpr const char* kLockedVolume = "This file cannot be updated because it is on a locked volume.";
constexpr const char* kSaveFailed = "The puzzle could not be saved. Its file on the disk was left as it was.";
constexpr const char* kPictureTooLarge =
    "A picture in this puzzle is too large to be shown. It is kept in the file as it is.";
constexpr const char* kSoundTooLong =
    "A sound in this puzzle is too long to be played. It is kept in the file as it is.";

// Chunks carried over from the old file are copied in pieces of this size, so a long one never
// needs one large buffer.
constexpr size_t kCopyPiece = 1 << 20;

bool IsPictureChunk(int chunk) {
    return chunk == ScreenPictureChunk || (chunk >= LayoutPictureChunk1 && chunk <= LayoutPictureChunk4);
}
bool IsSoundChunk(int chunk) { return chunk == FoundSoundChunk || chunk == SolvedSoundChunk; }

uint64_t EndOf(const ChunkEntry& e) { return uint64_t(e.offset) + e.length; }

}  // namespace

bool FileExists(FileSystem& files, const std::string& path) { return files.Exists(path) != ENOENT; }

bool IsLockedVolume(FileSystem& files, const std::string& path) { return files.IsLockedFolderOf(path); }

PuzzleDocument::PuzzleDocument(FileSystem& files, DocumentUi& ui, PictureCodec& codec)
    : files_(files), ui_(ui), codec_(codec) {}

PuzzleDocument::~PuzzleDocument() {
    if (file_) file_->Close();
}

ChunkDirectory& PuzzleDocument::Directory() {
    if (!directory_) directory_ = std::make_unique<ChunkDirectory>();
    return *directory_;
}

PuzzleDocument::ReadOutcome PuzzleDocument::ReadExactly(uint64_t offset, uint8_t* data, size_t size, size_t* got) {
    if (got) *got = 0;
    if (!file_) return ReadOutcome::Error;
    IoResult r = file_->ReadAt(offset, data, size);
    if (got) *got = r.count;
    if (r.error != 0) return ReadOutcome::Error;
    return r.count == size ? ReadOutcome::Ok : ReadOutcome::Short;
}

// ---- opening ----

void PuzzleDocument::ResetReading() {
    openFailed_ = false;
    notAPuzzle_ = false;
    readOnly_ = false;
    keepFile_ = false;
    damaged_ = false;
    carried_ = {};
    loaded_ = {};
    puzzleStandIn_.reset();
    printLayoutStandIn_.reset();
    puzzleClamped_.clear();
    printLayoutClamped_.clear();
}

void PuzzleDocument::Open(const std::string& path) {
    if (file_) file_->Close();
    file_.reset();
    path_ = path;
    ResetReading();
    if (FileExists(files_, path_)) {
        int error = 0;
        file_ = files_.Open(path_, FileSystem::Access::ReadWrite, error);
        if (!file_) {
            file_ = files_.Open(path_, FileSystem::Access::ReadOnly, error);
            if (file_) {
                readOnly_ = true;
                ui_.MessageBox(kReadOnlyNotice, "Notice");
            } else {
                ui_.ShowErrorBox(kCouldNotOpen, 0);
                openFailed_ = true;
            }
        }
        if (file_) LoadFileHeader();
    } else if (!CreatePuzzleFile()) {
        ui_.ShowErrorBox(kCouldNotOpen, 0);
    }
    isOpen_ = true;
}

void PuzzleDocument::OpenForReading(const std::string& path) {
    if (file_) file_->Close();
    file_.reset();
    path_ = path;
    ResetReading();
    readOnly_ = true;
    int error = 0;
    if (FileExists(files_, path_)) file_ = files_.Open(path_, FileSystem::Access::ReadOnly, error);
    if (file_) {
        LoadFileHeader();
        notAPuzzle_ = !LooksLikePuzzle();
    } else {
        ui_.ShowErrorBox(kCouldNotOpen, 0);
        openFailed_ = true;
    }
    isOpen_ = true;
}

bool PuzzleDocument::LooksLikePuzzle() {
    uint64_t size = 0;
    if (keepFile_ || !file_ || file_->Size(size) != 0 || size < kChunkDirectorySize) return false;
    const ChunkDirectory& dir = Directory();
    bool content = false;
    for (int chunk = 0; chunk < kChunkCount; ++chunk) {
        const ChunkEntry& e = dir[chunk];
        if (e.length == 0) continue;
        if (e.offset < kChunkDirectorySize || e.offset >= size) return false;
        const bool whole = uint64_t(e.offset) + e.length <= size;
        if (whole && (chunk == WordListChunk || chunk == PuzzleRecordChunk || chunk == PrintLayoutRecordChunk))
            content = true;
    }
    return content;
}

bool PuzzleDocument::CreatePuzzleFile() {
    int error = 0;
    std::unique_ptr<FileHandle> created = files_.Create(path_, error);
    if (!created) {
        file_.reset();
        return false;
    }
    // A file that was created and never written still holds an all-zero directory, so reading
    // it back gives a puzzle without chunks rather than a bad header.
    std::array<uint8_t, kChunkDirectorySize> zeros{};
    IoResult w = created->WriteAt(0, zeros.data(), zeros.size());
    if (w.error != 0 || w.count != zeros.size()) {
        created->Close();
        files_.Remove(path_);
        file_.reset();
        return false;
    }
    file_ = std::move(created);
    Directory() = ChunkDirectory{};
    return true;
}

void PuzzleDocument::LoadFileHeader() {
    ChunkDirectory& dir = Directory();
    if (!file_) {
        // Without a file there is nothing to position on or read.
        ui_.ShowErrorBox("HFILE_ERROR: LoadFileHeader", 0);
        ui_.ShowErrorBox("ERROR: Unable to load file header.", 1);
        dir = ChunkDirectory{};
        keepFile_ = true;
        return;
    }
    std::array<uint8_t, kChunkDirectorySize> bytes{};
    size_t got = 0;
    ReadOutcome outcome = ReadExactly(0, bytes.data(), bytes.size(), &got);
    // Without the whole directory the document does not know where its chunks are, so a save
    // would throw away everything it could not see. Only an empty file has nothing to lose.
    if (outcome == ReadOutcome::Error) {
        ui_.ShowErrorBox("ERROR: Unable to load file header.", 1);
        bytes.fill(0);
        keepFile_ = true;
    } else if (outcome == ReadOutcome::Short) {
        ui_.ShowErrorBox("ERROR: Bad file header.", 2);
        std::fill(bytes.begin() + std::ptrdiff_t(got), bytes.end(), uint8_t(0));
        if (got > 0) keepFile_ = true;
    }
    dir = DecodeChunkDirectory(bytes);
    // A chunk that reaches past the end cannot be read: the file was cut off.
    uint64_t size = 0;
    if (file_->Size(size) != 0) {
        damaged_ = true;
        return;
    }
    for (int chunk = 0; chunk < kChunkCount; ++chunk)
        if (dir[chunk].length > 0 && EndOf(dir[chunk]) > size) damaged_ = true;
}

// ---- records ----

template <class Record>
RecordLoad<Record> PuzzleDocument::LoadRecord(int chunk, Record* current) {
    constexpr bool isPuzzle = std::is_same_v<Record, PuzzleRecord>;
    RecordLoad<Record> result;
    if (!directory_) LoadFileHeader();
    const ChunkEntry entry = (*directory_)[chunk];
    if (entry.length == 0) {
        result.current = current;
        return result;
    }
    // A record that cannot be read is kept as the file has it; one cut off by the end of the
    // file is not whole anyway.
    auto unread = [&](ReadOutcome outcome) {
        if (outcome != ReadOutcome::Error) {
            damaged_ = true;  // cut off by the end of the file
            return;
        }
        Carry(chunk, entry);
        if (current) {
            if constexpr (isPuzzle)
                puzzleStandIn_ = *current;
            else
                printLayoutStandIn_ = *current;
        }
    };
    uint8_t versionBytes[2] = {};
    if (ReadOutcome o = ReadExactly(entry.offset, versionBytes, 2); o != ReadOutcome::Ok) {
        unread(o);
        return result;
    }
    const uint16_t version = uint16_t(versionBytes[0] | (versionBytes[1] << 8));
    const std::optional<RecordLayout> layout =
        isPuzzle ? PuzzleRecordLayout(version) : PrintLayoutRecordLayout(version);
    if (!layout) {
        ui_.MessageBox(kLaterVersion, "Sorry");
        result.refused = true;
        return result;
    }
    const char* text = isPuzzle       ? "HFILE_ERROR: LoadPZO"
                       : version == 5 ? "HFILE_ERROR: PLO1TO206"
                                      : "HFILE_ERROR: LoadPLO";
    // One buffer as large as the largest read of any version, zero beyond what was read.
    std::array<uint8_t, kLargestRecordRead> buffer{};
    size_t got = 0;
    if (ReadExactly(entry.offset, buffer.data(), layout->readSize, &got) == ReadOutcome::Error) {
        ui_.ShowErrorBox(text, 1);
        unread(ReadOutcome::Error);
        return result;
    }
    if (got < layout->neededSize) {
        ui_.ShowErrorBox(text, 2);
        damaged_ = true;
        return result;
    }
    std::span<const uint8_t> bytes(buffer.data(), layout->readSize);
    // What the program cannot draw is held to what it can here, where every record enters; the
    // values read are kept for the saves.
    if constexpr (isPuzzle) {
        result.record = std::make_unique<PuzzleRecord>(UpgradePuzzleRecord(version, bytes));
        puzzleClamped_ = ClampForDrawing(*result.record);
        puzzleRecord_ = result.record.get();
    } else {
        result.record = std::make_unique<PrintLayoutRecord>(UpgradePrintLayoutRecord(version, bytes));
        printLayoutClamped_ = ClampForDrawing(*result.record);
        printLayoutRecord_ = result.record.get();
    }
    return result;
}

RecordLoad<PuzzleRecord> PuzzleDocument::LoadPZO() {
    return LoadRecord<PuzzleRecord>(PuzzleRecordChunk, puzzleRecord_);
}

RecordLoad<PrintLayoutRecord> PuzzleDocument::LoadPLO() {
    return LoadRecord<PrintLayoutRecord>(PrintLayoutRecordChunk, printLayoutRecord_);
}

void PuzzleDocument::SetPuzzleRecord(PuzzleRecord* r) {
    if (r != puzzleRecord_) puzzleClamped_.clear();  // another record than the one read
    if (r && carried_[PuzzleRecordChunk] && !puzzleStandIn_) puzzleStandIn_ = *r;
    puzzleRecord_ = r;
}

void PuzzleDocument::SetPrintLayoutRecord(PrintLayoutRecord* r) {
    if (r != printLayoutRecord_) printLayoutClamped_.clear();
    if (r && carried_[PrintLayoutRecordChunk] && !printLayoutStandIn_) printLayoutStandIn_ = *r;
    printLayoutRecord_ = r;
}

void PuzzleDocument::SetFoundSound(const SoundBlock* s) {
    if (s) carried_[FoundSoundChunk].reset();
    foundSound_ = s;
}

void PuzzleDocument::SetSolvedSound(const SoundBlock* s) {
    if (s) carried_[SolvedSoundChunk].reset();
    solvedSound_ = s;
}

void PuzzleDocument::SetScreenPicture(Picture* p) {
    if (p) carried_[ScreenPictureChunk].reset();
    screenPicture_ = p;
}

void PuzzleDocument::SetLayoutPicture(int i, Picture* p) {
    if (p) carried_[size_t(LayoutPictureChunk1 + i)].reset();
    layoutPictures_[size_t(i)] = p;
}

void PuzzleDocument::DiscardChunk(int chunk) {
    if (IsSoundChunk(chunk)) {
        (chunk == FoundSoundChunk ? foundSound_ : solvedSound_) = nullptr;
    } else if (chunk == ScreenPictureChunk) {
        screenPicture_ = nullptr;
    } else if (IsPictureChunk(chunk)) {
        layoutPictures_[size_t(chunk - LayoutPictureChunk1)] = nullptr;
    } else {
        return;
    }
    carried_[size_t(chunk)].reset();
}

bool PuzzleDocument::CarriesChunk(int chunk) const {
    if (chunk < 0 || chunk >= kChunkCount || !carried_[size_t(chunk)]) return false;
    // A record is the owner's own once it differs from the stand-in shown in its place.
    if (chunk == PuzzleRecordChunk) return !puzzleRecord_ || (puzzleStandIn_ && *puzzleRecord_ == *puzzleStandIn_);
    if (chunk == PrintLayoutRecordChunk)
        return !printLayoutRecord_ || (printLayoutStandIn_ && *printLayoutRecord_ == *printLayoutStandIn_);
    return true;
}

void PuzzleDocument::Carry(int chunk, const ChunkEntry& entry) {
    uint64_t size = 0;
    if (entry.length == 0 || !file_ || file_->Size(size) != 0 || EndOf(entry) > size) return;
    carried_[size_t(chunk)] = entry;
}

bool PuzzleDocument::AlreadyLoaded(int chunk, const ChunkEntry& entry) const {
    for (int i = 0; i < kChunkCount; ++i) {
        const std::optional<ChunkEntry>& other = loaded_[size_t(i)];
        if (i == chunk || !other) continue;
        if (entry.offset < EndOf(*other) && other->offset < EndOf(entry)) return true;
    }
    return false;
}

// ---- word list, sounds, pictures ----

std::string PuzzleDocument::LoadList() {
    if (!directory_) LoadFileHeader();
    const ChunkEntry entry = (*directory_)[WordListChunk];
    if (entry.length == 0) return {};
    uint64_t size = 0;
    if (!file_ || file_->Size(size) != 0) {
        ui_.ShowErrorBox("HFILE_ERROR: LoadList", 1);
        return {};
    }
    // Never more than the file holds, whatever the directory claims, and never more than a
    // word list can use.
    const uint64_t available = entry.offset < size ? size - entry.offset : 0;
    const uint64_t wanted = std::min<uint64_t>(entry.length, kMaxWordListRead);
    std::vector<uint8_t> block(size_t(std::min(wanted, available)));
    size_t got = 0;
    ReadOutcome outcome =
        block.empty() ? ReadOutcome::Short : ReadExactly(entry.offset, block.data(), block.size(), &got);
    if (outcome == ReadOutcome::Error) {
        ui_.ShowErrorBox("HFILE_ERROR: LoadList", 1);
        return {};
    }
    if (got < wanted || available < entry.length) {
        ui_.ShowErrorBox("End of file in LoadList", 2);
        damaged_ = true;
    }
    auto end = std::find(block.begin(), block.begin() + std::ptrdiff_t(got), uint8_t(0));
    return std::string(block.begin(), end);
}

bool PuzzleDocument::ChunkInFile(const ChunkEntry& entry) {
    if (!file_) {
        ui_.ShowErrorBox(openFailed_ ? "Seek error in FileChunkToHandle" : "File not open error in FileChunkToHandle",
                         0);
        return false;
    }
    uint64_t size = 0;
    if (file_->Size(size) != 0) {
        ui_.ShowErrorBox("Seek error in FileChunkToHandle", 0);
        return false;
    }
    // A chunk reaching past the end of the file is a short read, found before allocating.
    if (EndOf(entry) > size) {
        ui_.ShowErrorBox("End of file error in FileChunkToHandle.", 0);
        return false;
    }
    return true;
}

PuzzleDocument::ReadOutcome PuzzleDocument::ReadChunkBytes(int chunk, const ChunkEntry& entry, uint64_t offset,
                                                           uint8_t* data, size_t size) {
    ReadOutcome outcome = size == 0 ? ReadOutcome::Ok : ReadExactly(offset, data, size);
    if (outcome == ReadOutcome::Error) {
        ui_.ShowErrorBox("Read error in FileChunkToHandle.", 0);
        if (chunk >= 0) Carry(chunk, entry);
    } else if (outcome == ReadOutcome::Short) {
        ui_.ShowErrorBox("End of file error in FileChunkToHandle.", 0);
    }
    // A read that failed is tried again by the save, which fails if it fails again; bytes past the
    // end of the file are gone, and a save would lose them.
    if (outcome == ReadOutcome::Short && chunk >= 0) damaged_ = true;
    return outcome;
}

std::unique_ptr<ByteBlock> PuzzleDocument::FileChunkToHandle(uint32_t offset, uint32_t length) {
    const ChunkEntry entry{offset, length};
    if (!ChunkInFile(entry)) return nullptr;
    auto block = std::make_unique<ByteBlock>(length);
    if (ReadChunkBytes(-1, entry, offset, block->data(), length) != ReadOutcome::Ok) return nullptr;
    return block;
}

std::unique_ptr<SoundBlock> PuzzleDocument::LoadSound(int chunk) {
    if (!IsSoundChunk(chunk)) return nullptr;
    if (!directory_) LoadFileHeader();
    const ChunkEntry entry = (*directory_)[chunk];
    std::unique_ptr<SoundBlock> sound;
    if (entry.length > 0) {
        if (AlreadyLoaded(chunk, entry)) {
            // Another entry's bytes: a writer never shares them, so this is damage, not a sound.
            Carry(chunk, entry);
        } else if (entry.length > kMaxSoundBytes) {
            ui_.MessageBox(kSoundTooLong, "Notice");
            Carry(chunk, entry);
            loaded_[size_t(chunk)] = entry;  // said once, whatever else points here
        } else if (ChunkInFile(entry)) {
            auto block = std::make_unique<SoundBlock>(entry.length);
            if (ReadChunkBytes(chunk, entry, entry.offset, block->data(), entry.length) == ReadOutcome::Ok) {
                sound = std::move(block);
                loaded_[size_t(chunk)] = entry;
            }
        }
    }
    (chunk == FoundSoundChunk ? foundSound_ : solvedSound_) = sound.get();
    return sound;
}

std::unique_ptr<ByteBlock> PuzzleDocument::LoadPictureBlock(int chunk) {
    if (!IsPictureChunk(chunk)) return nullptr;
    if (!directory_) LoadFileHeader();
    const ChunkEntry entry = (*directory_)[chunk];
    if (entry.length == 0) return nullptr;
    if (AlreadyLoaded(chunk, entry)) {
        Carry(chunk, entry);
        return nullptr;
    }
    if (!ChunkInFile(entry)) return nullptr;
    // The header first: a picture is refused, or its size learnt, before its rows are read.
    ByteBlock header(std::min<size_t>(entry.length, kPictureHeaderBytes));
    if (ReadChunkBytes(chunk, entry, entry.offset, header.data(), header.size()) != ReadOutcome::Ok) return nullptr;
    // Looked at once: other entries pointing here cost nothing more, not even a message.
    loaded_[size_t(chunk)] = entry;
    const int64_t width = int32_t(ReadU32(header, 4));
    const int64_t height = int32_t(ReadU32(header, 8));
    if ((width < 0 ? -width : width) * (height < 0 ? -height : height) > kMaxPicturePixels) {
        ui_.MessageBox(kPictureTooLarge, "Notice");
        Carry(chunk, entry);
        return nullptr;
    }
    const std::optional<uint64_t> size = codec_.PackedSize(header);
    if (!size || *size > entry.length) {
        Carry(chunk, entry);
        return nullptr;
    }
    auto block = std::make_unique<ByteBlock>(size_t(*size));
    if (ReadChunkBytes(chunk, entry, entry.offset, block->data(), block->size()) != ReadOutcome::Ok) return nullptr;
    return block;
}

std::unique_ptr<Picture> PuzzleDocument::LoadPicture(int chunk) {
    if (!IsPictureChunk(chunk)) return nullptr;
    std::unique_ptr<Picture> picture;
    if (std::unique_ptr<ByteBlock> dib = LoadPictureBlock(chunk)) {
        picture = codec_.FromPackedDib(*dib);
        if (!picture) Carry(chunk, (*directory_)[chunk]);
    }
    if (chunk == ScreenPictureChunk)
        screenPicture_ = picture.get();
    else
        layoutPictures_[size_t(chunk - LayoutPictureChunk1)] = picture.get();
    return picture;
}

// ---- writing ----

void PuzzleDocument::Write() {
    if (!modified_) return;
    // The owner locks a puzzle that must not be written (a read-only or damaged file) as it locks
    // one on a locked volume: the refusal is told, never silent.
    if (locked_ || IsLockedVolume(files_, path_)) {
        ui_.MessageBox(kLockedVolume, "Sorry");
        modified_ = false;
        return;
    }
    if (file_ && !directory_) LoadFileHeader();
    // A file opened for reading only, or whose directory could not be read (the user was told
    // either way), or not opened at all, is never written.
    if (!file_ || ReadOnly()) {
        modified_ = false;
        return;
    }
    if (WriteReplacement()) modified_ = false;
}

void PuzzleDocument::SaveFailed(int error) { ui_.ShowErrorBox(kSaveFailed, error != 0 ? error : EIO); }

// Writes the whole puzzle into a new file beside it and renames that over the puzzle, so a
// failure at any point leaves the old file untouched. Returns false after reporting a failure.
bool PuzzleDocument::WriteReplacement() {
    const ChunkDirectory& old = *directory_;
    uint64_t fileSize = 0;
    if (int e = file_->Size(fileSize); e != 0) {
        SaveFailed(e);
        return false;
    }

    // What goes into each chunk: bytes in memory, a stretch of the old file copied across as it
    // is (chunk 0 without a new list, and the carried chunks), or a picture converted when its
    // turn comes. The old file stays open and readable until the new one has replaced it.
    std::array<std::span<const uint8_t>, kChunkCount> content{};
    std::array<std::optional<ChunkEntry>, kChunkCount> fromOld{};
    if (wordListBlock_) {
        content[WordListChunk] = *wordListBlock_;
    } else {
        const uint32_t start = old[WordListChunk].offset;
        const uint64_t length = start < fileSize ? std::min<uint64_t>(old[WordListChunk].length, fileSize - start) : 0;
        fromOld[WordListChunk] = ChunkEntry{start, uint32_t(length)};
    }
    for (int i = 1; i < kChunkCount; ++i)
        if (CarriesChunk(i)) fromOld[size_t(i)] = carried_[size_t(i)];
    if (!fromOld[FoundSoundChunk] && foundSound_) content[FoundSoundChunk] = *foundSound_;
    if (!fromOld[SolvedSoundChunk] && solvedSound_) content[SolvedSoundChunk] = *solvedSound_;
    PuzzleRecordBytes puzzleBytes{};
    if (!fromOld[PuzzleRecordChunk] && puzzleRecord_) {
        PuzzleRecord stored = *puzzleRecord_;
        RestoreClamped(stored, puzzleClamped_);
        puzzleBytes = EncodePuzzleRecord(stored);
        content[PuzzleRecordChunk] = puzzleBytes;
    }
    PrintLayoutRecordBytes layoutBytes{};
    if (!fromOld[PrintLayoutRecordChunk] && printLayoutRecord_) {
        PrintLayoutRecord stored = *printLayoutRecord_;
        RestoreClamped(stored, printLayoutClamped_);
        layoutBytes = EncodePrintLayoutRecord(stored);
        content[PrintLayoutRecordChunk] = layoutBytes;
    }

    // What is known before any picture is converted must already fit the directory's 32-bit
    // fields; the pictures are checked as they are placed.
    uint64_t knownSize = kChunkDirectorySize;
    for (int i = 0; i < kChunkCount; ++i)
        knownSize += fromOld[size_t(i)] ? fromOld[size_t(i)]->length : content[size_t(i)].size();
    if (knownSize > std::numeric_limits<uint32_t>::max()) {
        SaveFailed(EFBIG);
        return false;
    }

    std::string tempPath;
    int error = 0;
    std::unique_ptr<FileHandle> temp = files_.CreateTempBeside(path_, tempPath, error);
    if (!temp) {
        SaveFailed(error);
        return false;
    }
    auto writeAll = [&](uint64_t at, std::span<const uint8_t> bytes) {
        if (bytes.empty()) return 0;
        IoResult r = temp->WriteAt(at, bytes.data(), bytes.size());
        if (r.error != 0) return r.error;
        return r.count == bytes.size() ? 0 : ENOSPC;  // a short count without an error: out of room
    };
    auto fail = [&](int e) {
        temp->Close();
        files_.Remove(tempPath);
        SaveFailed(e);
        return false;
    };
    // Copies `from` of the old file to `at` of the new one, a piece at a time.
    std::vector<uint8_t> piece;
    auto copyAcross = [&](const ChunkEntry& from, uint64_t at) {
        if (from.length == 0) return 0;
        if (EndOf(from) > fileSize) return EIO;  // the file shrank under us
        piece.resize(std::min<size_t>(from.length, kCopyPiece));
        for (uint64_t done = 0; done < from.length;) {
            const size_t n = size_t(std::min<uint64_t>(from.length - done, piece.size()));
            IoResult r = file_->ReadAt(from.offset + done, piece.data(), n);
            if (r.error != 0) return r.error;
            if (r.count != n) return EIO;
            if (int e = writeAll(at + done, {piece.data(), n}); e != 0) return e;
            done += n;
        }
        return 0;
    };

    // Chunks go out one after the other. Offsets are kept in 64 bits: a puzzle that does not fit
    // the directory's 32-bit fields is refused rather than wrapped onto the directory.
    ChunkDirectory next;
    uint64_t position = kChunkDirectorySize;
    auto place = [&](int chunk, uint64_t length) {
        if (position + length > std::numeric_limits<uint32_t>::max()) return false;
        next[chunk] = {uint32_t(position), uint32_t(length)};
        position += length;
        return true;
    };

    for (int i = 0; i < kChunkCount; ++i) {
        if (const std::optional<ChunkEntry>& from = fromOld[size_t(i)]) {
            if (!place(i, from->length)) return fail(EFBIG);
            if (int e = copyAcross(*from, next[i].offset); e != 0) return fail(e);
            continue;
        }
        // A picture becomes a packed DIB only for the time of its own write, so at most one
        // converted picture is held at a time.
        std::vector<uint8_t> dib;
        std::span<const uint8_t> bytes = content[size_t(i)];
        if (IsPictureChunk(i)) {
            Picture* p = i == ScreenPictureChunk ? screenPicture_ : layoutPictures_[size_t(i - LayoutPictureChunk1)];
            if (p) dib = codec_.ToPackedDib(*p);
            bytes = dib;
        }
        if (!place(i, bytes.size())) return fail(EFBIG);
        if (int e = writeAll(next[i].offset, bytes); e != 0) return fail(e);
    }
    const auto directoryBytes = EncodeChunkDirectory(next);
    if (int e = writeAll(0, directoryBytes); e != 0) return fail(e);
    if (int e = files_.ReplaceWith(*temp, tempPath, path_); e != 0) return fail(e);

    file_->Close();
    file_ = std::move(temp);
    *directory_ = next;
    // Carried chunks now lie where this write put them; a record written from memory is no
    // longer carried. What was read came from the old file.
    for (int i = 1; i < kChunkCount; ++i) {
        std::optional<ChunkEntry>& carried = carried_[size_t(i)];
        if (carried) carried = fromOld[size_t(i)] ? std::optional<ChunkEntry>(next[i]) : std::nullopt;
    }
    if (!carried_[PuzzleRecordChunk]) puzzleStandIn_.reset();
    if (!carried_[PrintLayoutRecordChunk]) printLayoutStandIn_.reset();
    loaded_ = {};
    return true;
}

void PuzzleDocument::Close() {
    if (!isOpen_) return;
    if (file_) {
        if (modified_ && !locked_) Write();
        if (file_->Close() != 0) ui_.ShowErrorBox("Failure on file closure.", 0);
        file_.reset();
    }
    isOpen_ = false;
}

void PuzzleDocument::ClearAliases() {
    puzzleRecord_ = nullptr;
    printLayoutRecord_ = nullptr;
    wordListBlock_ = nullptr;
    foundSound_ = nullptr;
    solvedSound_ = nullptr;
    screenPicture_ = nullptr;
    layoutPictures_.fill(nullptr);
}

// ---- the owner's side ----

void PuzzleParts::Attach(PuzzleDocument* document) {
    if (document_ && document_ != document) document_->ClearAliases();
    document_ = document;
    Publish();
}

void PuzzleParts::Publish() {
    if (!document_) return;
    document_->SetPuzzleRecord(puzzleRecord_.get());
    document_->SetPrintLayoutRecord(printLayoutRecord_.get());
    document_->SetFoundSound(foundSound_.get());
    document_->SetSolvedSound(solvedSound_.get());
    document_->SetScreenPicture(screenPicture_.get());
    for (int i = 0; i < 4; ++i) document_->SetLayoutPicture(i, layoutPictures_[size_t(i)].get());
}

void PuzzleParts::Remove(int chunk) {
    switch (chunk) {
        case FoundSoundChunk: SetFoundSound(nullptr); break;
        case SolvedSoundChunk: SetSolvedSound(nullptr); break;
        case ScreenPictureChunk: SetScreenPicture(nullptr); break;
        case LayoutPictureChunk1:
        case LayoutPictureChunk2:
        case LayoutPictureChunk3:
        case LayoutPictureChunk4: SetLayoutPicture(chunk - LayoutPictureChunk1, nullptr); break;
        default: return;
    }
    if (document_) document_->DiscardChunk(chunk);
}

// Each setter moves the alias before the old object goes, so there is no moment in which the
// document points at freed memory.
void PuzzleParts::SetPuzzleRecord(std::unique_ptr<PuzzleRecord> r) {
    if (document_) document_->SetPuzzleRecord(r.get());
    puzzleRecord_ = std::move(r);
}
void PuzzleParts::SetPrintLayoutRecord(std::unique_ptr<PrintLayoutRecord> r) {
    if (document_) document_->SetPrintLayoutRecord(r.get());
    printLayoutRecord_ = std::move(r);
}
void PuzzleParts::SetFoundSound(std::unique_ptr<SoundBlock> s) {
    if (document_) document_->SetFoundSound(s.get());
    foundSound_ = std::move(s);
}
void PuzzleParts::SetSolvedSound(std::unique_ptr<SoundBlock> s) {
    if (document_) document_->SetSolvedSound(s.get());
    solvedSound_ = std::move(s);
}
void PuzzleParts::SetScreenPicture(std::unique_ptr<Picture> p) {
    if (document_) document_->SetScreenPicture(p.get());
    screenPicture_ = std::move(p);
}
std::unique_ptr<Picture> PuzzleParts::TakeScreenPicture() {
    if (document_) document_->SetScreenPicture(nullptr);
    return std::move(screenPicture_);
}
void PuzzleParts::SetLayoutPicture(int i, std::unique_ptr<Picture> p) {
    if (document_) document_->SetLayoutPicture(i, p.get());
    layoutPictures_[size_t(i)] = std::move(p);
}

void PuzzleParts::FreeAll() {
    SetPuzzleRecord(nullptr);
    SetPrintLayoutRecord(nullptr);
    SetFoundSound(nullptr);
    SetSolvedSound(nullptr);
    SetScreenPicture(nullptr);
    for (int i = 0; i < 4; ++i) SetLayoutPicture(i, nullptr);
}

}  // namespace qm
