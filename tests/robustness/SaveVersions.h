// The two versions of one puzzle that the save tests move between: the old one as a file, and
// the new one made from it by opening it as the puzzle screen does and changing its word list,
// its found sound (to one of another length), its hint mode and adding a screen picture. The old
// file also holds a picture too large to show, which every save carries across from the old file.
// After a save that failed or was cut short, the file must read back as exactly one of the two.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dib/PackedDib.h"
#include "document/PuzzleDocument.h"
#include "platform/Files.h"
#include "support/LoadPieces.h"
#include "support/PuzzleFileBuilder.h"
#include "support/WaveBuilder.h"

namespace qm::test {

using Bytes = std::vector<uint8_t>;

// A picture kept as the packed DIB it was made from.
struct DibPicture : Picture {
    Bytes dib;
};
struct DibPictureCodec : PictureCodec {
    Bytes ToPackedDib(const Picture& p) override { return static_cast<const DibPicture&>(p).dib; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        if (!ValidateDib(dib.data(), dib.size())) return nullptr;
        auto p = std::make_unique<DibPicture>();
        p->dib.assign(dib.begin(), dib.end());
        return p;
    }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return DibPackedSize(header.data(), header.size());
    }
};

inline Bytes ListBlock(const char* text) {
    Bytes block(kWordListBlockSize, 0);
    std::memcpy(block.data(), text, std::strlen(text));
    return block;
}

inline Bytes OldPuzzleFile() {
    const PuzzleRecordBytes pzo = EncodePuzzleRecord(NewPuzzleRecord());
    PrintLayoutRecord layout;
    static_cast<PuzzleRecord&>(layout) = NewPuzzleRecord();
    const PrintLayoutRecordBytes plo = EncodePrintLayoutRecord(layout);
    // 5000 x 5000 is more than the program shows: the chunk is kept as it is.
    const Bytes tooLarge = SerialiseDib(MakeDibHeader(5000, 5000, 1), {{0, 0, 0, 0}, {255, 255, 255, 0}}, {});
    return BuildPuzzleFile({{WordListChunk, ListBlock("HEN\r\nOWL")},
                            {FoundSoundChunk, PcmWave({}, PatternBytes(3000))},
                            {PuzzleRecordChunk, Bytes(pzo.begin(), pzo.end())},
                            {LayoutPictureChunk2, tooLarge},
                            {PrintLayoutRecordChunk, Bytes(plo.begin(), plo.end())}});
}

// What opening either version says of the picture it does not show.
inline const DocumentMessage kTooLargeNotice{
    "Notice", "A picture in this puzzle is too large to be shown. It is kept in the file as it is."};

constexpr size_t kNewSoundBytes = 7000;

struct SaveOutcome {
    std::vector<DocumentMessage> messages;  // everything the user was shown, from opening on
    bool stillModified = false;             // the document still holds changes it did not keep
    bool readOnly = false;
};

// Opens `path` through `files` as the screen does, makes it the new version and saves it.
// `beforeWrite` runs just before the save starts.
inline SaveOutcome SaveNewVersion(FileSystem& files, const std::string& path, size_t soundBytes = kNewSoundBytes,
                                  const std::function<void()>& beforeWrite = {}) {
    RecordingDocumentUi ui;
    DibPictureCodec codec;
    SaveOutcome outcome;
    {
        PuzzleDocument doc(files, ui, codec);
        PuzzleParts parts(&doc);
        doc.Open(path);
        LoadEveryPiece(doc, parts);

        const Bytes list = ListBlock("FOX\r\nCAT\r\nDOG\r\nYAK");
        doc.SetWordListBlock(&list);
        if (parts.puzzleRecord()) parts.puzzleRecord()->hintMode = 2;
        parts.SetFoundSound(std::make_unique<SoundBlock>(PcmWave({}, PatternBytes(soundBytes))));
        auto picture = std::make_unique<DibPicture>();
        picture->dib =
            SerialiseDib(MakeDibHeader(48, 40, 8), std::vector<DibColour>(256, {9, 99, 199, 0}), PatternBytes(48 * 40));
        parts.SetScreenPicture(std::move(picture));
        doc.SetModified(true);
        if (beforeWrite) beforeWrite();
        doc.Write();
        doc.SetWordListBlock(nullptr);
        outcome.stillModified = doc.modified();
        outcome.readOnly = doc.ReadOnly();
        // Closing must not try the save again behind the test's back.
        doc.SetModified(false);
        doc.ClearAliases();
    }
    outcome.messages = ui.messages;
    return outcome;
}

inline Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    Bytes bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

inline bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

// What the program's reader makes of a puzzle file.
struct Contents {
    std::string list;
    std::optional<PuzzleRecord> puzzle;
    std::optional<PrintLayoutRecord> layout;
    std::optional<Bytes> found;
    std::optional<Bytes> screenPicture;
    std::vector<DocumentMessage> messages;
    friend bool operator==(const Contents&, const Contents&) = default;
};

inline Contents ReadBack(const std::string& path) {
    RecordingDocumentUi ui;
    DibPictureCodec codec;
    Contents c;
    {
        PuzzleDocument doc(platform::Files(), ui, codec);
        PuzzleParts parts(&doc);
        doc.OpenForReading(path);
        c.list = LoadEveryPiece(doc, parts);
        if (parts.puzzleRecord()) c.puzzle = *parts.puzzleRecord();
        if (parts.printLayoutRecord()) c.layout = *parts.printLayoutRecord();
        if (parts.foundSound()) c.found = *parts.foundSound();
        if (auto* p = static_cast<DibPicture*>(parts.screenPicture())) c.screenPicture = p->dib;
        doc.ClearAliases();
    }
    c.messages = ui.messages;
    return c;
}

// The names in `folder` other than `keep`.
inline std::vector<std::string> OtherEntries(const std::string& folder, const std::string& keep) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != ".." && name != keep) names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The two versions, as bytes and as the reader sees them, for telling which one a file holds.
struct Versions {
    Bytes oldBytes, newBytes;
    Contents oldContents, newContents;

    // "old", "new", or what else the file at `path` is.
    std::string Which(const std::string& path) const {
        const Bytes now = ReadFileBytes(path);
        if (now == oldBytes) return "old";
        if (now == newBytes) return "new";
        const Contents read = ReadBack(path);
        std::string what = "neither: " + std::to_string(now.size()) + " bytes, list \"" + read.list + "\", " +
                           std::to_string(read.messages.size()) + " messages";
        for (const DocumentMessage& m : read.messages) what += "; " + m.caption + ": " + m.text;
        return what;
    }
};

}  // namespace qm::test
