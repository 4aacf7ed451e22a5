// The open puzzle: its file, the file's chunk directory, and aliases of the pieces that the
// puzzle screen owns (records, sounds, pictures).
//
// Ownership: the document owns its directory and its file handle, nothing else. Every other
// pointer is an alias of an object its owner (the puzzle screen, or PuzzleParts) holds; the
// owner clears or updates the alias in the same step in which it frees or replaces the object.
// Load* operations return new objects to the caller, who becomes their owner.
//
// Nothing of the file is lost by reading it: a chunk that was not turned into a sound, a picture
// or a record (its read failed, or the picture is of a form or size the program does not show,
// or it is over a limit below) is written back byte for byte by every save, read again from the
// file at that moment, until the owner puts a piece of its own in its place or removes it. A file
// whose directory could not be read whole, or one of whose chunks was cut off by the end of the
// file, is never written at all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "document/ChunkDirectory.h"
#include "document/DocumentUi.h"
#include "document/DrawableRecords.h"
#include "document/PictureCodec.h"
#include "document/Records.h"

namespace qm {

// A block of bytes: a sound (a RIFF WAVE image), a word list block or a chunk read raw.
using ByteBlock = std::vector<uint8_t>;
using SoundBlock = ByteBlock;

// What opening a file may cost, whatever its directory claims. The word list keeps 200 words of
// at most 60 characters, so more of its chunk than this is never looked at (it is still carried
// across whole).
constexpr int64_t kMaxPicturePixels = 16777216;          // larger pictures are not decoded
constexpr uint64_t kMaxSoundBytes = uint64_t(64) << 20;  // longer sounds are not loaded
constexpr size_t kMaxWordListRead = size_t(64) << 10;

// What LoadPZO and LoadPLO give back.
template <class Record>
struct RecordLoad {
    bool refused = false;            // written by a later version: the puzzle must not be opened
    std::unique_ptr<Record> record;  // read from the file; the caller owns it, the alias points at it
    Record* current = nullptr;       // the chunk is absent: the document's current alias (not owned)
    Record* Result() const { return record ? record.get() : current; }
};

class PuzzleDocument {
public:
    PuzzleDocument(FileSystem& files, DocumentUi& ui, PictureCodec& codec);
    ~PuzzleDocument();  // releases the file without writing it
    PuzzleDocument(const PuzzleDocument&) = delete;
    PuzzleDocument& operator=(const PuzzleDocument&) = delete;

    // Opens the existing file at `path` (read-write, else read-only with a notice) and reads its
    // directory, or creates a new empty puzzle file there.
    void Open(const std::string& path);
    // Opens an existing file for reading only, quietly; never creates one. For looking at a
    // file without changing it.
    void OpenForReading(const std::string& path);
    // Creates an empty file at `path` with an all-zero directory. False when that failed.
    bool CreatePuzzleFile();
    void LoadFileHeader();
    // A record read is held to what the program draws (DrawableRecords.h); what was changed is
    // told by the Clamped* lists, and saves write the values read in its place while the record
    // keeps the values it was drawn at.
    // PZO is the puzzle record (chunk 4), PLO the print layout record (chunk 9).
    RecordLoad<PuzzleRecord> LoadPZO();
    RecordLoad<PrintLayoutRecord> LoadPLO();
    // The stored word list text, up to its first NUL or the end of the bytes read.
    std::string LoadList();
    // The bytes of a chunk, or null (with its message) when they cannot all be read.
    std::unique_ptr<ByteBlock> FileChunkToHandle(uint32_t offset, uint32_t length);
    // chunk 1 or 2; the result also becomes foundSound / solvedSound.
    std::unique_ptr<SoundBlock> LoadSound(int chunk);
    // chunk 3 or 5..8; the result also becomes screenPicture / layoutPictures[chunk - 5].
    std::unique_ptr<Picture> LoadPicture(int chunk);
    // The packed DIB of picture chunk 3 or 5..8, as much of it as its header says the picture
    // takes; null when the chunk is absent, cannot be read, or holds a picture the codec's
    // header check refuses or of more than kMaxPicturePixels. The steps of LoadPicture before
    // the codec makes the picture.
    std::unique_ptr<ByteBlock> LoadPictureBlock(int chunk);
    // Stores the document if `modified`: into a new file beside the puzzle that replaces it
    // only once every byte is on disk.
    void Write();
    void Close();

    // ---- aliases (set and cleared by the owner) ----
    PuzzleRecord* puzzleRecord() const { return puzzleRecord_; }
    PrintLayoutRecord* printLayoutRecord() const { return printLayoutRecord_; }
    const ByteBlock* wordListBlock() const { return wordListBlock_; }
    const SoundBlock* foundSound() const { return foundSound_; }
    const SoundBlock* solvedSound() const { return solvedSound_; }
    Picture* screenPicture() const { return screenPicture_; }
    Picture* layoutPicture(int i) const { return layoutPictures_[size_t(i)]; }

    // A record set after its chunk could not be read is taken as the stand-in the owner shows
    // meanwhile: the chunk's old bytes are written instead of it for as long as the record keeps
    // the values it had when it was set.
    void SetPuzzleRecord(PuzzleRecord* r);
    void SetPrintLayoutRecord(PrintLayoutRecord* r);
    void SetWordListBlock(const ByteBlock* b) { wordListBlock_ = b; }
    // A sound or picture set here replaces whatever its chunk held: the file's old bytes are no
    // longer carried across. Setting none leaves them (a load that found nothing to show).
    void SetFoundSound(const SoundBlock* s);
    void SetSolvedSound(const SoundBlock* s);
    void SetScreenPicture(Picture* p);
    void SetLayoutPicture(int i, Picture* p);
    // The user removed the sound or picture of `chunk` (1, 2, 3 or 5..8): its alias is cleared
    // and the next save writes nothing for it, also not bytes carried over from the file.
    void DiscardChunk(int chunk);
    void ClearAliases();
    // Whether the next save writes `chunk` as the file now holds it, instead of from memory.
    bool CarriesChunk(int chunk) const;

    // The values of the puzzle or print layout record last read that were held to a limit; empty
    // once the owner puts another record in its place.
    const std::vector<ClampedValue>& ClampedPuzzleValues() const { return puzzleClamped_; }
    const std::vector<ClampedValue>& ClampedPrintLayoutValues() const { return printLayoutClamped_; }

    // ---- state ----
    const std::string& path() const { return path_; }
    const ChunkDirectory* directory() const { return directory_.get(); }
    bool modified() const { return modified_; }
    void SetModified(bool m) { modified_ = m; }
    bool locked() const { return locked_; }
    void SetLocked(bool l) { locked_ = l; }
    bool isOpen() const { return isOpen_; }
    bool HasFile() const { return file_ != nullptr; }
    bool OpenFailed() const { return openFailed_; }
    // After OpenForReading: the file opened but is no puzzle at all. Its directory is short or
    // lists a chunk that starts inside the directory or past the end of the file, or no word
    // list or record lies wholly inside the file. A text file, a picture or a program is this.
    bool NotAPuzzle() const { return notAPuzzle_; }
    // Its directory could not be read whole, or one of its chunks reaches past the end of the
    // file: a save would lose what could not be read. (A chunk whose read failed is carried.)
    bool Damaged() const { return keepFile_ || damaged_; }
    // Opened for reading only, or damaged: never written.
    bool ReadOnly() const { return readOnly_ || Damaged(); }

private:
    enum class ReadOutcome { Ok, Error, Short };
    ReadOutcome ReadExactly(uint64_t offset, uint8_t* data, size_t size, size_t* got = nullptr);
    ChunkDirectory& Directory();
    template <class Record>
    RecordLoad<Record> LoadRecord(int chunk, Record* current);
    // Whether `entry` lies inside the file, with FileChunkToHandle's message when it does not.
    bool ChunkInFile(const ChunkEntry& entry);
    // Reads `size` bytes of a chunk with FileChunkToHandle's messages; a read error carries the
    // chunk across.
    ReadOutcome ReadChunkBytes(int chunk, const ChunkEntry& entry, uint64_t offset, uint8_t* data, size_t size);
    // Keeps `chunk` as the file holds it, when all of it is inside the file.
    void Carry(int chunk, const ChunkEntry& entry);
    // Whether the bytes of `entry` are already held by a sound or picture of another chunk.
    bool AlreadyLoaded(int chunk, const ChunkEntry& entry) const;
    void ResetReading();
    bool LooksLikePuzzle();
    bool WriteReplacement();
    void SaveFailed(int error);

    FileSystem& files_;
    DocumentUi& ui_;
    PictureCodec& codec_;

    std::unique_ptr<ChunkDirectory> directory_;
    PuzzleRecord* puzzleRecord_ = nullptr;
    PrintLayoutRecord* printLayoutRecord_ = nullptr;
    const ByteBlock* wordListBlock_ = nullptr;
    const SoundBlock* foundSound_ = nullptr;
    const SoundBlock* solvedSound_ = nullptr;
    Picture* screenPicture_ = nullptr;
    std::array<Picture*, 4> layoutPictures_{};
    std::string path_;
    std::unique_ptr<FileHandle> file_;
    bool openFailed_ = false;  // the file existed but could not be opened at all
    bool notAPuzzle_ = false;  // opened for reading, and no puzzle
    bool readOnly_ = false;    // opened for reading only: never written
    bool keepFile_ = false;    // the directory could not be read whole: never written
    bool damaged_ = false;     // a chunk reaches past the end of the file: never written
    // Chunks written back as the open file holds them, and where they lie in it.
    std::array<std::optional<ChunkEntry>, kChunkCount> carried_{};
    // The records the owner put in place of carried ones, as they were when set.
    std::optional<PuzzleRecord> puzzleStandIn_;
    std::optional<PrintLayoutRecord> printLayoutStandIn_;
    // The values the records read held where they were clamped for drawing.
    std::vector<ClampedValue> puzzleClamped_;
    std::vector<ClampedValue> printLayoutClamped_;
    // The bytes each sound and picture was read from, so that entries pointing at the same
    // bytes do not load them twice.
    std::array<std::optional<ChunkEntry>, kChunkCount> loaded_{};
    bool modified_ = false;
    bool locked_ = false;
    bool isOpen_ = false;
};

// 1 unless the existence test reports "not found".
bool FileExists(FileSystem& files, const std::string& path);
// Whether the folder that a save of the puzzle at `path` writes (that of a symbolic link's
// target) cannot be written.
bool IsLockedVolume(FileSystem& files, const std::string& path);

// What the puzzle screen owns of an open puzzle, kept in step with the document's aliases:
// replacing or freeing a piece updates the alias at once, so the document never refers to a
// freed object.
class PuzzleParts {
public:
    explicit PuzzleParts(PuzzleDocument* document = nullptr) : document_(document) {}
    ~PuzzleParts() { FreeAll(); }
    PuzzleParts(const PuzzleParts&) = delete;
    PuzzleParts& operator=(const PuzzleParts&) = delete;

    // Points `document`'s aliases at the pieces held here (the old document's are cleared).
    void Attach(PuzzleDocument* document);

    void SetPuzzleRecord(std::unique_ptr<PuzzleRecord> r);
    void SetPrintLayoutRecord(std::unique_ptr<PrintLayoutRecord> r);
    void SetFoundSound(std::unique_ptr<SoundBlock> s);
    void SetSolvedSound(std::unique_ptr<SoundBlock> s);
    void SetScreenPicture(std::unique_ptr<Picture> p);
    void SetLayoutPicture(int i, std::unique_ptr<Picture> p);
    // The screen picture handed to the caller: the document no longer sees it, but what the file
    // holds for it stays to be written until Remove says otherwise.
    std::unique_ptr<Picture> TakeScreenPicture();
    // The user removed the sound or picture of `chunk` (1, 2, 3 or 5..8): it is freed and the
    // document writes nothing for it, not even what the file held there and could not be shown.
    // (Setting a null piece only frees it.)
    void Remove(int chunk);
    // Frees every piece and clears every alias.
    void FreeAll();

    PuzzleRecord* puzzleRecord() const { return puzzleRecord_.get(); }
    PrintLayoutRecord* printLayoutRecord() const { return printLayoutRecord_.get(); }
    const SoundBlock* foundSound() const { return foundSound_.get(); }
    const SoundBlock* solvedSound() const { return solvedSound_.get(); }
    Picture* screenPicture() const { return screenPicture_.get(); }
    Picture* layoutPicture(int i) const { return layoutPictures_[size_t(i)].get(); }

private:
    void Publish();

    PuzzleDocument* document_;
    std::unique_ptr<PuzzleRecord> puzzleRecord_;
    std::unique_ptr<PrintLayoutRecord> printLayoutRecord_;
    std::unique_ptr<SoundBlock> foundSound_;
    std::unique_ptr<SoundBlock> solvedSound_;
    std::unique_ptr<Picture> screenPicture_;
    std::array<std::unique_ptr<Picture>, 4> layoutPictures_;
};

}  // namespace qm
