#include "document/PuzzleDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace qm {

namespace {

constexpr const char* kCouldNotOpen = "The file could not be opened.";
constexpr const char* kReadOnlyNotice = "The puzzle is open for reading only. Changes will not be saved.";
constexpr const char* kLaterVersion =
    "This puzzle cannot be opened. It was created with a later version of Quillmaze.";
constexpr const char* kLockedVolume = "This file cannot be updated because it is on a locked volume.";
constexpr const char* kSaveFailed =
    "The puzzle could not be saved. Its file on the disk was left as it was.";

// Chunk 0 is copied across in pieces of this size, so a long old word list never needs one
// large buffer.
constexpr size_t kCopyPiece = 1 << 20;

}  // namespace

bool FileExists(FileSystem& files, const std::string& path) { return files.Exists(path) != ENOENT; }

bool IsLockedVolume(FileSystem& files, const std::string& path) {
    return files.IsLockedFolder(FolderOf(path));
}

PuzzleDocument::PuzzleDocument(FileSystem& files, DocumentUi& ui, PictureCodec& codec)
    : files_(files), ui_(ui), codec_(codec) {}

PuzzleDocument::~PuzzleDocument() {
    if (file_) file_->Close();
}

ChunkDirectory& PuzzleDocument::Directory() {
    if (!directory_) directory_ = std::make_unique<ChunkDirectory>();
    return *directory_;
}

PuzzleDocument::ReadOutcome PuzzleDocument::ReadExactly(uint64_t offset, uint8_t* data, size_t size,
                                                        size_t* got) {
    if (got) *got = 0;
    if (!file_) return ReadOutcome::Error;
    IoResult r = file_->ReadAt(offset, data, size);
    if (got) *got = r.count;
    if (r.error != 0) return ReadOutcome::Error;
    return r.count == size ? ReadOutcome::Ok : ReadOutcome::Short;
}

// ---- opening ----

void PuzzleDocument::Open(const std::string& path) {
    if (file_) file_->Close();
    file_.reset();
    path_ = path;
    openFailed_ = false;
    readOnly_ = false;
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
    openFailed_ = false;
    readOnly_ = true;
    int error = 0;
    if (FileExists(files_, path_)) file_ = files_.Open(path_, FileSystem::Access::ReadOnly, error);
    if (file_) {
        LoadFileHeader();
    } else {
        ui_.ShowErrorBox(kCouldNotOpen, 0);
        openFailed_ = true;
    }
    isOpen_ = true;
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
        return;
    }
    std::array<uint8_t, kChunkDirectorySize> bytes{};
    size_t got = 0;
    ReadOutcome outcome = ReadExactly(0, bytes.data(), bytes.size(), &got);
    if (outcome == ReadOutcome::Error) {
        ui_.ShowErrorBox("ERROR: Unable to load file header.", 1);
        bytes.fill(0);
    } else if (outcome == ReadOutcome::Short) {
        ui_.ShowErrorBox("ERROR: Bad file header.", 2);
        std::fill(bytes.begin() + std::ptrdiff_t(got), bytes.end(), uint8_t(0));
    }
    dir = DecodeChunkDirectory(bytes);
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
    uint8_t versionBytes[2] = {};
    if (ReadExactly(entry.offset, versionBytes, 2) != ReadOutcome::Ok) return result;
    const uint16_t version = uint16_t(versionBytes[0] | (versionBytes[1] << 8));
    const std::optional<RecordLayout> layout =
        isPuzzle ? PuzzleRecordLayout(version) : PrintLayoutRecordLayout(version);
    if (!layout) {
        ui_.MessageBox(kLaterVersion, "Sorry");
        result.refused = true;
        return result;
    }
    const char* text = isPuzzle ? "HFILE_ERROR: LoadPZO"
                       : version == 5 ? "HFILE_ERROR: PLO1TO206"
                                      : "HFILE_ERROR: LoadPLO";
    // One buffer as large as the largest read of any version, zero beyond what was read.
    std::array<uint8_t, kLargestRecordRead> buffer{};
    size_t got = 0;
    if (ReadExactly(entry.offset, buffer.data(), layout->readSize, &got) == ReadOutcome::Error) {
        ui_.ShowErrorBox(text, 1);
        return result;
    }
    if (got < layout->neededSize) {
        ui_.ShowErrorBox(text, 2);
        return result;
    }
    std::span<const uint8_t> bytes(buffer.data(), layout->readSize);
    if constexpr (isPuzzle) {
        result.record = std::make_unique<PuzzleRecord>(UpgradePuzzleRecord(version, bytes));
        puzzleRecord_ = result.record.get();
    } else {
        result.record = std::make_unique<PrintLayoutRecord>(UpgradePrintLayoutRecord(version, bytes));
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
    // Never more than the file holds, whatever the directory claims.
    const uint64_t available = entry.offset < size ? size - entry.offset : 0;
    std::vector<uint8_t> block(size_t(std::min<uint64_t>(entry.length, available)));
    size_t got = 0;
    ReadOutcome outcome = block.empty() ? ReadOutcome::Short
                                        : ReadExactly(entry.offset, block.data(), block.size(), &got);
    if (outcome == ReadOutcome::Error) {
        ui_.ShowErrorBox("HFILE_ERROR: LoadList", 1);
        return {};
    }
    if (got < entry.length) ui_.ShowErrorBox("End of file in LoadList", 2);
    auto end = std::find(block.begin(), block.begin() + std::ptrdiff_t(got), uint8_t(0));
    return std::string(block.begin(), end);
}

std::unique_ptr<ByteBlock> PuzzleDocument::FileChunkToHandle(uint32_t offset, uint32_t length) {
    if (!file_) {
        ui_.ShowErrorBox(openFailed_ ? "Seek error in FileChunkToHandle"
                                     : "File not open error in FileChunkToHandle",
                         0);
        return nullptr;
    }
    uint64_t size = 0;
    if (file_->Size(size) != 0) {
        ui_.ShowErrorBox("Seek error in FileChunkToHandle", 0);
        return nullptr;
    }
    // A chunk reaching past the end of the file is a short read, found before allocating.
    if (uint64_t(offset) + length > size) {
        ui_.ShowErrorBox("End of file error in FileChunkToHandle.", 0);
        return nullptr;
    }
    auto block = std::make_unique<ByteBlock>(length);
    ReadOutcome outcome = length == 0 ? ReadOutcome::Ok : ReadExactly(offset, block->data(), length);
    if (outcome == ReadOutcome::Error) {
        ui_.ShowErrorBox("Read error in FileChunkToHandle.", 0);
        return nullptr;
    }
    if (outcome == ReadOutcome::Short) {
        ui_.ShowErrorBox("End of file error in FileChunkToHandle.", 0);
        return nullptr;
    }
    return block;
}

std::unique_ptr<SoundBlock> PuzzleDocument::LoadSound(int chunk) {
    if (chunk != FoundSoundChunk && chunk != SolvedSoundChunk) return nullptr;
    if (!directory_) LoadFileHeader();
    const ChunkEntry entry = (*directory_)[chunk];
    std::unique_ptr<SoundBlock> sound;
    if (entry.length > 0) sound = FileChunkToHandle(entry.offset, entry.length);
    (chunk == FoundSoundChunk ? foundSound_ : solvedSound_) = sound.get();
    return sound;
}

std::unique_ptr<Picture> PuzzleDocument::LoadPicture(int chunk) {
    const bool screen = chunk == ScreenPictureChunk;
    if (!screen && (chunk < LayoutPictureChunk1 || chunk > LayoutPictureChunk4)) return nullptr;
    if (!directory_) LoadFileHeader();
    const ChunkEntry entry = (*directory_)[chunk];
    std::unique_ptr<Picture> picture;
    if (entry.length > 0) {
        if (std::unique_ptr<ByteBlock> dib = FileChunkToHandle(entry.offset, entry.length))
            picture = codec_.FromPackedDib(*dib);
    }
    if (screen)
        screenPicture_ = picture.get();
    else
        layoutPictures_[size_t(chunk - LayoutPictureChunk1)] = picture.get();
    return picture;
}

// ---- writing ----

void PuzzleDocument::Write() {
    if (!modified_) return;
    if (IsLockedVolume(files_, path_)) {
        ui_.MessageBox(kLockedVolume, "Sorry");
        modified_ = false;
        return;
    }
    // A file opened for reading only (the user was told) or not at all is never written.
    if (!file_ || readOnly_) {
        modified_ = false;
        return;
    }
    if (!directory_) LoadFileHeader();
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

    // What goes into each chunk. Chunk 0 is either the new list or the old one carried over
    // (moved to byte 80 if it lay elsewhere); the rest come from memory.
    std::array<std::span<const uint8_t>, kChunkCount> content{};
    uint64_t length0 = 0;
    if (wordListBlock_) {
        content[WordListChunk] = *wordListBlock_;
        length0 = wordListBlock_->size();
    } else {
        const uint64_t start = old[WordListChunk].offset;
        length0 = start < fileSize ? std::min<uint64_t>(old[WordListChunk].length, fileSize - start) : 0;
    }
    content[FoundSoundChunk] = foundSound_ ? std::span<const uint8_t>(*foundSound_) : std::span<const uint8_t>();
    content[SolvedSoundChunk] = solvedSound_ ? std::span<const uint8_t>(*solvedSound_) : std::span<const uint8_t>();
    PuzzleRecordBytes puzzleBytes{};
    if (puzzleRecord_) {
        puzzleBytes = EncodePuzzleRecord(*puzzleRecord_);
        content[PuzzleRecordChunk] = puzzleBytes;
    }
    PrintLayoutRecordBytes layoutBytes{};
    if (printLayoutRecord_) {
        layoutBytes = EncodePrintLayoutRecord(*printLayoutRecord_);
        content[PrintLayoutRecordChunk] = layoutBytes;
    }

    // What is known before any picture is converted must already fit the directory's 32-bit
    // fields; the pictures are checked as they are placed.
    uint64_t knownSize = kChunkDirectorySize + length0;
    for (int i = 1; i < kChunkCount; ++i) knownSize += content[size_t(i)].size();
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

    if (!place(WordListChunk, length0)) return fail(EFBIG);
    if (wordListBlock_) {
        if (int e = writeAll(next[WordListChunk].offset, content[WordListChunk]); e != 0) return fail(e);
    } else {
        std::vector<uint8_t> piece(size_t(std::min<uint64_t>(length0, kCopyPiece)));
        for (uint64_t done = 0; done < length0;) {
            const size_t n = size_t(std::min<uint64_t>(length0 - done, piece.size()));
            IoResult r = file_->ReadAt(old[WordListChunk].offset + done, piece.data(), n);
            if (r.error != 0) return fail(r.error);
            if (r.count != n) return fail(EIO);  // the file shrank under us
            if (int e = writeAll(next[WordListChunk].offset + done, {piece.data(), n}); e != 0) return fail(e);
            done += n;
        }
    }
    for (int i = 1; i < kChunkCount; ++i) {
        // A picture becomes a packed DIB only for the time of its own write, so at most one
        // converted picture is held at a time.
        std::vector<uint8_t> dib;
        std::span<const uint8_t> bytes = content[size_t(i)];
        const bool isPicture = i == ScreenPictureChunk || (i >= LayoutPictureChunk1 && i <= LayoutPictureChunk4);
        if (isPicture) {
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
