// Writing and reading back a puzzle that holds all ten chunks: five 640 x 480 pictures and two
// one-second sounds, on the real file layer (the save is flushed and renamed). The pictures are
// the program's own display bitmaps, converted by its own codec (24-bit DIBs on the way out).
// Set QM_BENCH_DIR to measure on another disk. Reports the median of ten repetitions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "dib/PackedDib.h"
#include "document/PuzzleDocument.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/Window.h"
#include "shell/DocumentServices.h"

namespace {

using namespace qm;

// A RIFF WAVE image of one second of 16-bit stereo at 44.1 kHz.
std::unique_ptr<SoundBlock> OneSecondSound(uint8_t seed) {
    // One second is 44100 frames of two 2-byte samples, so 44100 * 4 = 176400 bytes; with the
    // 44-byte header the block holds 176444.
    const uint32_t data = 44100 * 4;
    auto s = std::make_unique<SoundBlock>(44 + data);
    uint8_t* b = s->data();
    std::memcpy(b, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 36 + 176400 = 176444 - 8.
    WriteU32(*s, 4, 36 + data);
    std::memcpy(b + 8, "WAVEfmt ", 8);
    WriteU32(*s, 16, 16);
    WriteU16(*s, 20, 1);
    WriteU16(*s, 22, 2);
    WriteU32(*s, 24, 44100);
    WriteU32(*s, 28, 44100 * 4);
    WriteU16(*s, 32, 4);
    WriteU16(*s, 34, 16);
    std::memcpy(b + 36, "data", 4);
    WriteU32(*s, 40, data);
    // 13 is odd, so the bytes run through all 256 values before repeating; the seed shifts the
    // start, which makes the two sounds differ.
    for (uint32_t i = 0; i < data; ++i) b[44 + i] = uint8_t(seed + i * 13);
    return s;
}

std::unique_ptr<Picture> Picture640(uint32_t seed) {
    platform::DibFormat format{640, 480, 24, {}};
    const size_t stride = size_t(platform::DibStride(640, 24));
    std::vector<uint8_t> rows(stride * 480);
    // Multiplying the index by a large odd constant scatters neighbouring bytes, so the picture
    // has no flat areas.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t((i * 2654435761u + seed) >> 7);
    platform::Bitmap bitmap = platform::CreateBitmap(640, 480);
    // Aborts unless all 480 rows were taken, so a half-filled picture is never measured.
    if (!bitmap || platform::SetDibRows(bitmap, 0, 480, format, rows.data(), rows.size()) != 480) std::abort();
    return std::make_unique<BitmapPicture>(bitmap);
}

// Sends what would be a box to stderr, so a failing run reports its error without waiting for a
// click.
class NoBoxes : public DocumentUi {
public:
    void ShowErrorBox(const std::string& text, int32_t) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void MessageBox(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

// Declared before the document in both benchmarks, so the codec and ui that the document is given
// outlive it, and the folder is removed last.
struct Setup {
    std::string folder;
    std::string path;
    BitmapPictureCodec codec{nullptr};
    NoBoxes ui;

    Setup() {
        const char* base = std::getenv("QM_BENCH_DIR");
        std::string pattern =
            (base && *base ? std::string(base) : std::filesystem::temp_directory_path().string()) + "/qmbench-XXXXXX";
        // mkdtemp writes the folder's real name over the X's in place, which is why the pattern is
        // a mutable string and is kept as the folder.
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        path = folder + "/all-chunks.qmz";
    }
    ~Setup() { std::filesystem::remove_all(folder); }

    // The full puzzle, held as the puzzle screen would hold it.
    void Fill(PuzzleDocument& doc, PuzzleParts& parts, std::vector<uint8_t>& list) {
        list.assign(kWordListBlockSize, 0);
        // The 18 bytes are three words with line ends (5 each) and GNU (3), without a terminator;
        // the zeros assigned above end the text.
        std::memcpy(list.data(), "CAT\r\nDOG\r\nEMU\r\nGNU", 18);
        // The document gets a pointer to the caller's vector, so callers detach it with a null
        // before the vector goes away.
        doc.SetWordListBlock(&list);
        parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        auto layout = std::make_unique<PrintLayoutRecord>();
        // Assigns only the PuzzleRecord base; the layout's own fields stay as its constructor left
        // them.
        static_cast<PuzzleRecord&>(*layout) = NewPuzzleRecord();
        parts.SetPrintLayoutRecord(std::move(layout));
        parts.SetFoundSound(OneSecondSound(1));
        parts.SetSolvedSound(OneSecondSound(2));
        parts.SetScreenPicture(Picture640(3));
        for (int i = 0; i < 4; ++i) parts.SetLayoutPicture(i, Picture640(10 + uint32_t(i)));
    }
};

void BM_WritePuzzle(benchmark::State& state) {
    Setup setup;
    PuzzleDocument doc(platform::Files(), setup.ui, setup.codec);
    PuzzleParts parts(&doc);
    std::vector<uint8_t> list;
    doc.Open(setup.path);
    setup.Fill(doc, parts, list);
    for (auto _ : state) {
        doc.SetModified(true);
        doc.Write();
        // The modified flag doubles as the success check: it is set before each write, and a write
        // that leaves it set counts as failed.
        if (doc.modified()) state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(setup.path)));
    doc.SetWordListBlock(nullptr);
    parts.FreeAll();
    doc.Close();
}

void BM_ReadPuzzle(benchmark::State& state) {
    Setup setup;
    {
        PuzzleDocument doc(platform::Files(), setup.ui, setup.codec);
        PuzzleParts parts(&doc);
        std::vector<uint8_t> list;
        doc.Open(setup.path);
        setup.Fill(doc, parts, list);
        doc.SetModified(true);
        // There is no Write call here: with the flag set, saving is left to Close. The list must
        // therefore stay attached until Close returns.
        doc.Close();
        doc.SetWordListBlock(nullptr);
    }
    for (auto _ : state) {
        // A new document and new parts on each pass, so nothing loaded earlier is reused; opening
        // and closing are part of the measured time.
        PuzzleDocument doc(platform::Files(), setup.ui, setup.codec);
        PuzzleParts parts(&doc);
        doc.Open(setup.path);
        RecordLoad<PuzzleRecord> pzo = doc.LoadPZO();
        parts.SetPuzzleRecord(std::move(pzo.record));
        RecordLoad<PrintLayoutRecord> plo = doc.LoadPLO();
        parts.SetPrintLayoutRecord(std::move(plo.record));
        // The list is not kept in the parts, so DoNotOptimize marks its result as used.
        benchmark::DoNotOptimize(doc.LoadList());
        parts.SetFoundSound(doc.LoadSound(FoundSoundChunk));
        parts.SetSolvedSound(doc.LoadSound(SolvedSoundChunk));
        parts.SetScreenPicture(doc.LoadPicture(ScreenPictureChunk));
        for (int i = 0; i < 4; ++i) parts.SetLayoutPicture(i, doc.LoadPicture(LayoutPictureChunk1 + i));
        if (!parts.puzzleRecord() || !parts.printLayoutRecord() || !parts.solvedSound() || !parts.layoutPicture(3))
            state.SkipWithError("a chunk was not read");
        parts.FreeAll();
        doc.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(setup.path)));
}

BENCHMARK(BM_WritePuzzle)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadPuzzle)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The platform is up before any benchmark creates a bitmap and goes down only after the last
    // one has finished.
    qm::platform::InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qm::platform::ShutdownPlatform();
    return 0;
}
