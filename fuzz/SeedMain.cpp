// qm_fuzz_seeds: writes the starting inputs of every harness into <folder>/<harness>/.
//
//   qm_fuzz_seeds <folder>
//
// Puzzles come from the program's own writer (and, for the older record versions it no longer
// writes, are laid out by hand as the tests lay them out); sounds from the tests' WAVE builder;
// pictures from the DIB writer; clipboard images from Qt's image writers. Everything is made by
// code, so two runs give the same bytes.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dib/PackedDib.h"
#include "document/DefaultPrintLayout.h"
#include "document/PuzzleDocument.h"
#include "platform/Files.h"
#include "support/PuzzleFileBuilder.h"
#include "support/WaveBuilder.h"

namespace {

using namespace qm;
using Bytes = std::vector<uint8_t>;

bool g_failed = false;

void Save(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "qm_fuzz_seeds: cannot write %s\n", file.c_str());
        g_failed = true;
    }
}

// A w x h picture at `bits` per pixel whose pixels run through the colour table (or the colours).
Bytes Dib(int32_t w, int32_t h, uint16_t bits, uint32_t clrUsed = 0) {
    const DibHeader header = MakeDibHeader(w, h, bits, clrUsed);
    std::vector<DibColour> colours(DibColorCount(header));
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = DibColour{uint8_t(i * 37), uint8_t(i * 91), uint8_t(255 - i * 13), 0};
    Bytes rows(size_t(DibImageSize(header)));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7 + 3);
    return SerialiseDib(header, colours, rows);
}

Bytes Wave16(uint16_t channels, uint32_t rate, size_t frames) {
    return test::PcmWave(test::FmtFields{1, channels, rate, 16, std::nullopt},
                         test::PatternBytes(frames * channels * 2));
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// In this tool a picture is its packed DIB, handed through unchanged.
class DibPicture final : public Picture {
public:
    explicit DibPicture(Bytes bytes) : dib(std::move(bytes)) {}
    Bytes dib;
};

class DibCodec final : public PictureCodec {
public:
    Bytes ToPackedDib(const Picture& picture) override {
        const auto* p = dynamic_cast<const DibPicture*>(&picture);
        return p ? p->dib : Bytes{};
    }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        return std::make_unique<DibPicture>(Bytes(dib.begin(), dib.end()));
    }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return DibPackedSize(header.data(), header.size());
    }
};

struct PuzzleSeed {
    std::string words;
    std::vector<Bytes> sounds;    // found, solved
    std::vector<Bytes> pictures;  // screen, then the four of the printed page
};

// Written by PuzzleDocument::Write, as a new puzzle and every save write it.
void WritePuzzle(const std::filesystem::path& file, const PuzzleSeed& seed) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    RecordingDocumentUi ui;
    DibCodec codec;
    PuzzleDocument document(platform::Files(), ui, codec);
    PuzzleParts parts(&document);
    document.Open(file.string());

    ByteBlock list(kWordListBlockSize, 0);
    std::memcpy(list.data(), seed.words.data(), std::min(seed.words.size(), kWordListBlockSize - 1));
    document.SetWordListBlock(&list);
    parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
    parts.SetPrintLayoutRecord(
        std::make_unique<PrintLayoutRecord>(BuildDefaultPrintLayout(*parts.puzzleRecord(), "SEED", Size{48, 22})));
    if (seed.sounds.size() > 0) parts.SetFoundSound(std::make_unique<SoundBlock>(seed.sounds[0]));
    if (seed.sounds.size() > 1) parts.SetSolvedSound(std::make_unique<SoundBlock>(seed.sounds[1]));
    for (size_t i = 0; i < seed.pictures.size() && i < 5; ++i) {
        auto picture = std::make_unique<DibPicture>(seed.pictures[i]);
        if (i == 0)
            parts.SetScreenPicture(std::move(picture));
        else
            parts.SetLayoutPicture(int(i - 1), std::move(picture));
    }
    document.SetModified(true);
    document.Write();
    document.SetWordListBlock(nullptr);
    document.Close();
    if (!ui.messages.empty() || !std::filesystem::exists(file)) {
        std::fprintf(stderr, "qm_fuzz_seeds: the writer refused %s\n", file.c_str());
        g_failed = true;
    }
}

// A record of an older version: its size as that version wrote it, its version first and a
// puzzle box where every version keeps it (a 16-bit rectangle at byte 2).
Bytes OldRecord(uint16_t version, size_t size) {
    Bytes r(size, 0);
    WriteU16(r, 0, version);
    for (size_t i = 0; i < 4; ++i) WriteU16(r, 2 + 2 * i, uint16_t(i < 2 ? 14 : 300));
    const size_t face = version == 5 ? 10 : 28;
    std::memcpy(r.data() + face, "Arial", 5);
    return r;
}

void PuzzleSeeds(const std::filesystem::path& dir) {
    const std::string words = "APPLE\r\nBANANA\r\nCHERRY\r\nDATE\r\nelder berry\r\nFIG\r\nGRAPE\r\n";
    WritePuzzle(dir / "new.qmz", {words, {}, {}});
    WritePuzzle(dir / "sounds.qmz", {words, {Wave16(1, 11025, 64), Wave16(2, 22050, 32)}, {}});
    WritePuzzle(dir / "pictures.qmz",
                {words, {}, {Dib(16, 12, 24), Dib(9, 7, 1), Dib(8, -5, 4), Dib(13, 6, 8, 20), Dib(3, 3, 8)}});
    WritePuzzle(dir / "everything.qmz",
                {"ONE\nTWO\nTHREE\nFOUR\nFIVE\nSIX\n", {Wave16(1, 8000, 16), Wave16(1, 44100, 8)}, {Dib(10, 10, 8)}});
    // The puzzle records of every older version, with and without their print layouts.
    const std::map<uint16_t, std::pair<size_t, size_t>> sizes = {{5, {96, 632}}, {20, {136, 692}}, {205, {144, 692}}};
    for (const auto& [version, size] : sizes) {
        Bytes list = Text(words);
        list.resize(kWordListBlockSize, 0);
        const std::string name = "v" + std::to_string(version);
        Save(dir / (name + ".qmz"), test::BuildPuzzleFile({{WordListChunk, list},
                                                           {PuzzleRecordChunk, OldRecord(version, size.first)},
                                                           {PrintLayoutRecordChunk, OldRecord(version, size.second)}}));
        Save(dir / (name + "-no-layout.qmz"),
             test::BuildPuzzleFile({{WordListChunk, list}, {PuzzleRecordChunk, OldRecord(version, size.first)}}));
    }
    Save(dir / "created.qmz", Bytes(kChunkDirectorySize, 0));  // created and never written
}

// The fields of the two records by their offsets and widths: each drawing seed holds one of them
// at one end of its range.
enum class Kind { Signed32, Unsigned32, Unsigned16, Unsigned8, Text };
struct Field {
    std::string name;
    size_t offset;
    Kind kind;
    size_t size = 0;  // texts
};

void FontFields(std::vector<Field>& out, const std::string& font, size_t at) {
    auto named = [&](const char* part) { return font + "." + part; };
    const char* ints[] = {"height", "width", "escapement", "orientation", "weight"};
    for (size_t i = 0; i < 5; ++i) out.push_back({named(ints[i]), at + 4 * i, Kind::Signed32});
    const char* bytes[] = {"italic",       "underline",     "strikeOut", "charSet",
                           "outPrecision", "clipPrecision", "quality",   "pitchAndFamily"};
    for (size_t i = 0; i < 8; ++i) out.push_back({named(bytes[i]), at + 20 + i, Kind::Unsigned8});
    out.push_back({named("faceName"), at + 28, Kind::Text, 32});
}

void RectFields(std::vector<Field>& out, const std::string& box, size_t at) {
    const char* edges[] = {"left", "top", "right", "bottom"};
    for (size_t i = 0; i < 4; ++i) out.push_back({box + "." + edges[i], at + 4 * i, Kind::Signed32});
}

std::vector<Field> PuzzleFields() {
    std::vector<Field> f;
    RectFields(f, "puzzleBox", 4);
    FontFields(f, "puzzleFont", 20);
    f.push_back({"directions", 80, Kind::Unsigned8});
    f.push_back({"listStyle", 82, Kind::Unsigned16});
    RectFields(f, "listBox", 84);
    FontFields(f, "listFont", 100);
    f.push_back({"hintMode", 160, Kind::Unsigned16});
    f.push_back({"hintWeight", 164, Kind::Signed32});
    f.push_back({"lowerCase", 168, Kind::Unsigned16});
    RectFields(f, "pictureBox", 172);
    f.push_back({"puzzleColour", 188, Kind::Unsigned32});
    f.push_back({"backgroundColour", 192, Kind::Unsigned32});
    f.push_back({"listColour", 196, Kind::Unsigned32});
    return f;
}

std::vector<Field> PrintLayoutFields() {
    std::vector<Field> f = PuzzleFields();
    RectFields(f, "titleBox", 200);
    f.push_back({"title", 216, Kind::Text, kTitleSize});
    FontFields(f, "titleFont", 472);
    const char* flags[] = {"borderStyle", "borderPattern", "gridLines", "layoutLowerCase", "printListBox"};
    for (size_t i = 0; i < 5; ++i) f.push_back({flags[i], 532 + 2 * i, Kind::Unsigned16});
    for (size_t i = 0; i < 4; ++i) RectFields(f, "pictureBoxes" + std::to_string(i), 544 + 16 * i);
    return f;
}

// `bytes` with `field` at its smallest (low) or largest value; a text is empty or full with no NUL.
void SetEnd(std::span<uint8_t> bytes, const Field& field, bool high) {
    switch (field.kind) {
        case Kind::Signed32: WriteU32(bytes, field.offset, high ? 0x7FFFFFFFu : 0x80000000u); break;
        case Kind::Unsigned32: WriteU32(bytes, field.offset, high ? 0xFFFFFFFFu : 0); break;
        case Kind::Unsigned16: WriteU16(bytes, field.offset, high ? 0xFFFF : 0); break;
        case Kind::Unsigned8: bytes[field.offset] = high ? 0xFF : 0; break;
        case Kind::Text:
            for (size_t i = 0; i < field.size; ++i) bytes[field.offset + i] = high ? uint8_t('W') : 0;
            break;
    }
}

// A puzzle of the default records with one field at one end of its range, for the drawing
// harness: written by PuzzleDocument::Write as a save writes it, extreme values and all. A field
// of the puzzle record's layout is set in both records, the print layout's own only in its.
void WriteExtremePuzzle(const std::filesystem::path& file, const Field& field, bool puzzleField, bool high) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    RecordingDocumentUi ui;
    DibCodec codec;
    PuzzleDocument document(platform::Files(), ui, codec);
    PuzzleParts parts(&document);
    document.Open(file.string());
    const std::string words = "APPLE\r\nBANANA\r\nCHERRY\r\nDATE\r\nFIG\r\nGRAPE\r\nLEMON\r\nMANGO\r\n";
    ByteBlock list(kWordListBlockSize, 0);
    std::memcpy(list.data(), words.data(), words.size());
    document.SetWordListBlock(&list);
    PuzzleRecord puzzle = NewPuzzleRecord();
    PrintLayoutRecord layout = BuildDefaultPrintLayout(puzzle, "EXTREME", Size{96, 22});
    layout.pictureBoxes[0] = Rect{40, 40, 200, 160};  // a slot to draw, as a pasted picture has
    PrintLayoutRecordBytes layoutBytes = EncodePrintLayoutRecord(layout);
    SetEnd(layoutBytes, field, high);
    layout = DecodePrintLayoutRecord(layoutBytes);
    if (puzzleField) {
        PuzzleRecordBytes bytes = EncodePuzzleRecord(puzzle);
        SetEnd(bytes, field, high);
        puzzle = DecodePuzzleRecord(bytes);
    }
    parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(puzzle));
    parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(layout));
    parts.SetScreenPicture(std::make_unique<DibPicture>(Dib(24, 16, 24)));
    parts.SetLayoutPicture(0, std::make_unique<DibPicture>(Dib(12, 9, 8)));
    document.SetModified(true);
    document.Write();
    document.SetWordListBlock(nullptr);
    document.Close();
    if (!ui.messages.empty() || !std::filesystem::exists(file)) {
        std::fprintf(stderr, "qm_fuzz_seeds: the writer refused %s\n", file.c_str());
        g_failed = true;
    }
}

void DrawSeeds(const std::filesystem::path& dir) {
    const size_t shared = PuzzleFields().size();
    const std::vector<Field> fields = PrintLayoutFields();  // the puzzle record's first
    for (size_t i = 0; i < fields.size(); ++i)
        for (bool high : {false, true})
            WriteExtremePuzzle(dir / (fields[i].name + (high ? "-max" : "-min") + ".qmz"), fields[i], i < shared, high);
}

void DibSeeds(const std::filesystem::path& dir) {
    Save(dir / "1bit.dib", Dib(17, 5, 1));
    Save(dir / "4bit.dib", Dib(7, 9, 4, 5));
    Save(dir / "8bit.dib", Dib(12, 4, 8));
    Save(dir / "8bit-topdown.dib", Dib(5, -6, 8, 3));
    Save(dir / "24bit.dib", Dib(11, 3, 24));
    Save(dir / "24bit-table.dib", Dib(4, 4, 24, 2));
}

void WaveSeeds(const std::filesystem::path& dir) {
    using test::FmtFields;
    using test::PatternBytes;
    using test::WaveBuilder;
    Save(dir / "pcm8.wav", test::PcmWave(FmtFields{1, 1, 11025, 8, std::nullopt}, PatternBytes(33)));
    Save(dir / "pcm16-stereo.wav", Wave16(2, 44100, 20));
    Save(dir / "pcm24.wav", test::PcmWave(FmtFields{1, 2, 48000, 24, std::nullopt}, PatternBytes(60)));
    Save(dir / "pcm32.wav", test::PcmWave(FmtFields{1, 1, 96000, 32, std::nullopt}, PatternBytes(40)));
    Save(dir / "slow.wav", test::PcmWave(FmtFields{1, 1, 300, 16, std::nullopt}, PatternBytes(12)));
    Save(dir / "extensible.wav",
         WaveBuilder()
             .Chunk("fmt ", test::ExtensibleFmtBody(FmtFields{1, 2, 22050, 24, std::nullopt}, 20))
             .Data(PatternBytes(36))
             .Image());
    Save(dir / "list-before-fmt.wav", WaveBuilder()
                                          .Chunk("LIST", PatternBytes(7))
                                          .Fmt(FmtFields{})
                                          .Chunk("fact", PatternBytes(4))
                                          .Data(PatternBytes(18))
                                          .Image());
    Save(dir / "data-before-fmt.wav",
         WaveBuilder().Data(PatternBytes(6)).Fmt(FmtFields{}).Data(PatternBytes(10)).Image());
    Save(dir / "data-past-end.wav", WaveBuilder().Fmt(FmtFields{}).Data(PatternBytes(10), 1000).Image());
}

void WordListSeeds(const std::filesystem::path& dir) {
    Save(dir / "crlf.txt", Text("CAT\r\nDOG\r\nBIRD\r\nFISH\r\n"));
    Save(dir / "mixed.txt", Text("lower\nMiXeD case\r\r\n\nwith-dash 42\rX\nCAT\nCAT\n"));
    std::string many;
    for (int i = 0; i < 210; ++i) many += "WORD" + std::string(size_t(1 + i % 20), char('A' + i % 26)) + "\r\n";
    Save(dir / "full.txt", Text(many));
    Save(dir / "long-line.txt", Text(std::string(130, 'Q') + "\r\nSHORT\r\n"));
    Bytes nul = Text("BEFORE\r\nNUL");
    nul.push_back(0);
    for (uint8_t c : Text("AFTER\r\n")) nul.push_back(c);
    Save(dir / "nul.txt", nul);
}

Bytes Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return {};
    return Bytes(bytes.begin(), bytes.end());
}

// The first byte chooses the clipboard types (see clipboard_fuzz.cpp): image type in bits 0-2
// (7: none), sound type in bits 3-4 (3: none).
Bytes Offered(uint8_t selector, const Bytes& bytes) {
    Bytes out{selector};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

void ClipboardSeeds(const std::filesystem::path& dir) {
    QImage image(13, 7, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 19, y * 35, 0x80));
    const std::pair<const char*, uint8_t> formats[] = {{"PNG", 0}, {"BMP", 1}, {"JPEG", 2}, {"ICO", 4}, {"PPM", 5}};
    for (const auto& [format, type] : formats) {
        const Bytes encoded = Encoded(image, format);
        if (encoded.empty()) continue;  // no writer for it here: the other seeds still cover it
        Save(dir / (std::string("image-") + format), Offered(uint8_t(type | (3 << 3)), encoded));
    }
    // An indexed PNG and one with transparency.
    Save(dir / "image-indexed-PNG",
         Offered(0 | (3 << 3), Encoded(image.convertToFormat(QImage::Format_Indexed8), "PNG")));
    Save(dir / "image-alpha-PNG", Offered(0 | (3 << 3), Encoded(image.convertToFormat(QImage::Format_ARGB32), "PNG")));
    Save(dir / "sound-x-wav", Offered(uint8_t(7 | (0 << 3)), Wave16(1, 22050, 24)));
    Save(dir / "sound-wav", Offered(uint8_t(7 | (1 << 3)), test::PcmWave(test::FmtFields{1, 2, 8000, 8, std::nullopt},
                                                                         test::PatternBytes(30))));
    Save(dir / "both", Offered(uint8_t(1 | (2 << 3)), Encoded(image, "BMP")));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_fuzz_seeds <folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // the image writers
    const std::filesystem::path root(argv[1]);
    const std::pair<const char*, void (*)(const std::filesystem::path&)> harnesses[] = {
        {"puzzle", PuzzleSeeds},       {"dib", DibSeeds},  {"wave", WaveSeeds}, {"wordlist", WordListSeeds},
        {"clipboard", ClipboardSeeds}, {"draw", DrawSeeds}};
    for (const auto& [name, make] : harnesses) {
        std::error_code error;
        std::filesystem::create_directories(root / name, error);
        if (error) {
            std::fprintf(stderr, "qm_fuzz_seeds: cannot make %s: %s\n", (root / name).c_str(), error.message().c_str());
            return 1;
        }
        make(root / name);
    }
    return g_failed ? 1 : 0;
}
