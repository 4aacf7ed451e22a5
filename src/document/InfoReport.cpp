/*
 * Opens a puzzle for reading only, loads its records, word list, sounds and pictures in turn, and
 * describes what came back as one JSON object. PuzzleInfo drives the loading, the Put functions
 * add each part to a Json writer that places the commas, and JsonString turns Windows-1252 text
 * into escaped UTF-8. A failed open or a refused record stops the loads after it, but the later
 * keys are still written, with nulls for what was not read. The messages come last because each
 * load may add to them.
 */
#include "document/InfoReport.h"

#include <cstring>
#include <optional>
#include <utility>

#include "document/PuzzleDocument.h"

namespace qm {

namespace {

// The caption of the report's message for a value the program draws at a limit.
constexpr const char* kClampedCaption = "Clamped";

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same value,
// so every byte has a character.
constexpr char16_t kHighCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough here: the largest value the table above yields is 0x2122, which comes out
// as E2 84 A2. A code point above 0xFFFF would need a fourth branch.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Builds JSON text front to back. The single flag fresh_ is true right after an opening bracket or
// a key, where no comma belongs. One flag serves any depth of nesting, because a closed container
// counts as a finished value of the one around it. Matching the brackets and giving each key one
// value is left to the caller.
class Json {
public:
    std::string text;
    // The key is written without escaping, so it must hold no quote, backslash or control
    // character; the callers here pass plain literals.
    void Key(std::string_view k) {
        Comma();
        text += '"';
        text += k;
        text += "\":";
        // Keeps the comma away from the key's own value: key a, number 1, key b gives "a":1,"b":
        // in that order.
        fresh_ = true;
    }
    void Number(int64_t v) { Value(std::to_string(v)); }
    void String(std::string_view cp1252) { Value(JsonString(cp1252)); }
    void Bool(bool b) { Value(b ? "true" : "false"); }
    void Null() { Value("null"); }
    void Open(char bracket) {
        Comma();
        text += bracket;
        fresh_ = true;
    }
    void Close(char bracket) {
        text += bracket;
        // Set even for an empty container, so that a sibling following [] still gets its comma.
        fresh_ = false;
    }
    // Takes finished JSON text and adds it as it stands; String therefore quotes and escapes
    // through JsonString first.
    void Value(std::string_view v) {
        Comma();
        text += v;
        fresh_ = false;
    }

private:
    void Comma() {
        if (!fresh_ && !text.empty()) text += ',';
        fresh_ = false;
    }
    bool fresh_ = true;
};

void PutRect(Json& j, std::string_view key, const Rect& r) {
    j.Key(key);
    j.Open('[');
    for (int32_t v : {r.left, r.top, r.right, r.bottom}) j.Number(v);
    j.Close(']');
}

// A NUL-terminated text of at most `size` bytes.
std::string_view FieldText(const char* s, size_t size) { return {s, strnlen(s, size)}; }

void PutFont(Json& j, std::string_view key, const LogFont& f) {
    j.Key(key);
    j.Open('{');
    j.Key("height");
    j.Number(f.height);
    j.Key("width");
    j.Number(f.width);
    j.Key("escapement");
    j.Number(f.escapement);
    j.Key("orientation");
    j.Number(f.orientation);
    j.Key("weight");
    j.Number(f.weight);
    j.Key("italic");
    j.Number(f.italic);
    j.Key("underline");
    j.Number(f.underline);
    j.Key("strikeOut");
    j.Number(f.strikeOut);
    j.Key("charSet");
    j.Number(f.charSet);
    j.Key("outPrecision");
    j.Number(f.outPrecision);
    j.Key("clipPrecision");
    j.Number(f.clipPrecision);
    j.Key("quality");
    j.Number(f.quality);
    j.Key("pitchAndFamily");
    j.Number(f.pitchAndFamily);
    j.Key("faceName");
    // The bound matters for a name that fills the field without a NUL. It is right only as long as
    // faceName is an array, since sizeof a pointer would give the pointer's size.
    j.String(FieldText(f.faceName, sizeof f.faceName));
    j.Close('}');
}

void PutPuzzleFields(Json& j, const PuzzleRecord& r) {
    j.Key("version");
    j.Number(r.version);
    PutRect(j, "puzzleBox", r.puzzleBox);
    PutFont(j, "puzzleFont", r.puzzleFont);
    j.Key("directions");
    j.Number(r.directions);
    j.Key("listStyle");
    j.Number(r.listStyle);
    PutRect(j, "listBox", r.listBox);
    PutFont(j, "listFont", r.listFont);
    j.Key("hintMode");
    j.Number(r.hintMode);
    j.Key("hintWeight");
    j.Number(r.hintWeight);
    j.Key("lowerCase");
    j.Number(r.lowerCase);
    PutRect(j, "pictureBox", r.pictureBox);
    j.Key("puzzleColour");
    j.Number(r.puzzleColour);
    j.Key("backgroundColour");
    j.Number(r.backgroundColour);
    j.Key("listColour");
    j.Number(r.listColour);
}

void PutPuzzleRecord(Json& j, const PuzzleRecord* r) {
    j.Key("puzzleRecord");
    // The key is already out, so an absent record reads as null and the report keeps the same keys
    // either way.
    if (!r) return j.Null();
    j.Open('{');
    PutPuzzleFields(j, *r);
    j.Close('}');
}

void PutPrintLayoutRecord(Json& j, const PrintLayoutRecord* r) {
    j.Key("printLayoutRecord");
    if (!r) return j.Null();
    j.Open('{');
    // The shared fields go straight into this object, not into a nested one, under the same keys
    // as in puzzleRecord.
    PutPuzzleFields(j, *r);
    PutRect(j, "titleBox", r->titleBox);
    j.Key("title");
    j.String(FieldText(r->title, sizeof r->title));
    PutFont(j, "titleFont", r->titleFont);
    j.Key("borderStyle");
    j.Number(r->borderStyle);
    j.Key("borderPattern");
    j.Number(r->borderPattern);
    j.Key("gridLines");
    j.Number(r->gridLines);
    j.Key("layoutLowerCase");
    j.Number(r->layoutLowerCase);
    j.Key("printListBox");
    j.Number(r->printListBox);
    j.Key("pictureBoxes");
    j.Open('[');
    for (const Rect& box : r->pictureBoxes) {
        j.Open('[');
        for (int32_t v : {box.left, box.top, box.right, box.bottom}) j.Number(v);
        j.Close(']');
    }
    j.Close(']');
    j.Close('}');
}

// The cast keeps the sign, which a DIB height needs: rows stored top first have a negative height,
// so 0xFFFFFFF0 reads as -16.
int32_t DibI32(const ByteBlock& b, size_t at) { return int32_t(ReadU32(b, at)); }

}  // namespace

std::string JsonString(std::string_view cp1252) {
    std::string out = "\"";
    for (char ch : cp1252) {
        // Plain char may be signed; without this step byte 0xE9 could become a negative number and
        // miss every range test below.
        const uint8_t byte = uint8_t(ch);
        // Outside 0x80..0x9F a Windows-1252 byte already equals its Unicode code point, so only
        // that stretch goes through the table.
        const char32_t c = byte >= 0x80 && byte < 0xA0 ? kHighCp1252[byte - 0x80] : char32_t(byte);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
    return out;
}

InfoResult PuzzleInfo(const std::string& path, FileSystem& files, PictureCodec& codec) {
    RecordingDocumentUi ui;
    PuzzleDocument document(files, ui, codec);
    // Owns the loaded records, while the document holds plain pointers to them.
    PuzzleParts parts(&document);
    InfoResult result;

    document.OpenForReading(path);
    // Set only for a file that did open. One that could not be opened goes on and gets a report of
    // nulls, with the error box among its messages.
    if (document.NotAPuzzle()) {
        // Nothing of it is described: what a text file or a picture would "hold" is noise.
        result.errors = "quillmaze: " + path + ": not a Quillmaze puzzle\n";
        result.exitStatus = 1;
        return result;
    }
    bool refused = false;
    bool readOn = !document.OpenFailed();
    if (readOn) {
        RecordLoad<PuzzleRecord> pzo = document.LoadPZO();
        // LoadPZO has already pointed the document at this record. Handing over the same pointer
        // keeps the list of clamped values, which SetPuzzleRecord clears for any other record.
        if (pzo.record) parts.SetPuzzleRecord(std::move(pzo.record));
        // Only a version the reader does not know is refused; a missing or unreadable record just
        // comes back null, and reading goes on.
        refused = pzo.refused;
    }
    if (readOn && !refused) {
        RecordLoad<PrintLayoutRecord> plo = document.LoadPLO();
        if (plo.record) parts.SetPrintLayoutRecord(std::move(plo.record));
        refused = plo.refused;
    }
    readOn = readOn && !refused;

    Json j;
    j.Open('{');
    j.Key("directory");
    if (const ChunkDirectory* dir = document.directory()) {
        j.Open('[');
        for (const ChunkEntry& e : dir->entries) {
            j.Open('{');
            j.Key("offset");
            j.Number(e.offset);
            j.Key("length");
            j.Number(e.length);
            j.Close('}');
        }
        j.Close(']');
    } else {
        j.Null();
    }
    // The records as the file holds them; a value held to a limit for drawing is told below.
    std::optional<PuzzleRecord> puzzleRead;
    if (const PuzzleRecord* r = parts.puzzleRecord()) {
        puzzleRead = *r;
        // Works on the copy, so the record the document points at keeps its drawn values.
        RestoreClamped(*puzzleRead, document.ClampedPuzzleValues());
    }
    std::optional<PrintLayoutRecord> layoutRead;
    if (const PrintLayoutRecord* r = parts.printLayoutRecord()) {
        layoutRead = *r;
        RestoreClamped(*layoutRead, document.ClampedPrintLayoutValues());
    }
    PutPuzzleRecord(j, puzzleRead ? &*puzzleRead : nullptr);
    PutPrintLayoutRecord(j, layoutRead ? &*layoutRead : nullptr);
    j.Key("refused");
    j.Bool(refused);

    j.Key("wordList");
    if (readOn)
        j.String(document.LoadList());
    else
        j.Null();

    j.Key("sounds");
    j.Open('[');
    for (int chunk : {FoundSoundChunk, SolvedSoundChunk}) {
        std::unique_ptr<SoundBlock> sound = readOn ? document.LoadSound(chunk) : nullptr;
        if (!sound) {
            // A null holds the place of a sound that is absent or was not loaded, so an entry's
            // position still tells which chunk it stands for.
            j.Null();
            continue;
        }
        j.Open('{');
        j.Key("chunk");
        j.Number(chunk);
        j.Key("bytes");
        j.Number(int64_t(sound->size()));
        j.Close('}');
    }
    j.Close(']');

    // The same steps as LoadPicture, keeping the block long enough to describe its header.
    j.Key("pictures");
    j.Open('[');
    for (int chunk :
         {ScreenPictureChunk, LayoutPictureChunk1, LayoutPictureChunk2, LayoutPictureChunk3, LayoutPictureChunk4}) {
        std::unique_ptr<ByteBlock> dib = readOn ? document.LoadPictureBlock(chunk) : nullptr;
        // The picture only shows whether the codec accepts the block; the figures below come from
        // the block itself.
        std::unique_ptr<Picture> picture = dib ? codec.FromPackedDib(*dib) : nullptr;
        if (!picture) {
            j.Null();
            continue;
        }
        j.Open('{');
        j.Key("chunk");
        j.Number(chunk);
        j.Key("bytes");
        // The length the directory gives, not the block's size: LoadPictureBlock reads only as
        // much as the picture needs, which may be less than the chunk holds. A block was returned,
        // so the directory is loaded.
        j.Number(int64_t((*document.directory())[chunk].length));
        j.Key("width");
        j.Number(DibI32(*dib, 4));
        j.Key("height");
        j.Number(DibI32(*dib, 8));
        j.Key("bitsPerPixel");
        j.Number(ReadU16(*dib, 14));
        j.Close('}');
    }
    j.Close(']');

    std::vector<DocumentMessage> messages = ui.messages;
    // Each clamped value follows the loading messages as a line such as
    // "puzzleRecord.puzzleBox.top 40000 is drawn as 32767."
    for (const auto& [record, clamped] : {std::pair{"puzzleRecord", &document.ClampedPuzzleValues()},
                                          std::pair{"printLayoutRecord", &document.ClampedPrintLayoutValues()}})
        for (const ClampedValue& c : *clamped)
            messages.push_back({kClampedCaption, std::string(record) + "." + c.field + " " + std::to_string(c.read) +
                                                     " is drawn as " + std::to_string(c.drawn) + "."});
    j.Key("messages");
    j.Open('[');
    for (const DocumentMessage& m : messages) {
        j.Open('{');
        j.Key("caption");
        j.String(m.caption);
        j.Key("text");
        j.String(m.text);
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');

    result.output = j.text + "\n";
    // Trouble with single chunks does not change the status; it shows only in the messages and
    // nulls.
    result.exitStatus = document.OpenFailed() || refused ? 1 : 0;
    // Must follow the messages: setting the records to null also clears the document's lists of
    // clamped values.
    parts.FreeAll();
    return result;
}

InfoResult RunInfoCommand(const std::vector<std::string>& args, FileSystem& files, PictureCodec& codec) {
    // An empty name counts as a usage error, so the file system is not asked about it.
    if (args.size() != 1 || args[0].empty()) {
        InfoResult usage;
        usage.errors = "usage: quillmaze info FILE\n";
        usage.exitStatus = 2;
        return usage;
    }
    return PuzzleInfo(args[0], files, codec);
}

}  // namespace qm
