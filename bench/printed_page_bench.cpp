// The program's own layout page printed to a PDF file, from the print command down: the print
// dialog (answered with the file), the job, PrintLayoutPage with a pattern border, four 640 x 480
// pictures, the title, a grid of letters with its lines, the solution outlines and a three-column
// list of thirty words, the blanked margins. Reports the median of nine repetitions and the
// size of the file (counter "pdf_bytes"). Figures to reach: under 0.5 s and under 2 MB. Set
// QM_BENCH_DIR to write the file elsewhere, QM_BENCH_KEEP to keep it there for a look.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "base/Notices.h"
#include "document/DefaultPrintLayout.h"
#include "document/DocumentUi.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "features/Borders.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "puzzle/Building.h"
#include "puzzle/PuzzleState.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"

namespace {

using namespace qm;
using namespace qm::platform;

constexpr const char* kWords =
    "MEADOW\nCLOVER\nDAISY\nBUTTERCUP\nPOPPY\nTHISTLE\nNETTLE\nSORREL\nYARROW\nVETCH\n"
    "PLANTAIN\nFESCUE\nRYEGRASS\nTIMOTHY\nCOWSLIP\nPRIMROSE\nVIOLET\nBLUEBELL\nFOXGLOVE\nTEASEL\n"
    "KNAPWEED\nSCABIOUS\nHAREBELL\nCAMPION\nORCHID\nRATTLE\nBEDSTRAW\nTREFOIL\nSPEEDWELL\nAVENS\n";

// A picture like the program's art: a sky that darkens upward, a sun and a hill.
Bitmap Picture(int seed) {
    constexpr int kWidth = 640, kHeight = 480;
    Bitmap bitmap = CreateBitmap(kWidth, kHeight);
    OwnedDc dc(CreateMemoryDc());
    Bitmap old = SelectBitmap(dc.get(), bitmap);
    for (int band = 0; band < 24; ++band) {
        OwnedBrush sky(CreateSolidBrush(Rgb(uint8_t(90 + band * 6), uint8_t(140 + band * 4), 255)));
        FillRect(dc.get(), Rect{0, band * 20, kWidth, band * 20 + 20}, sky.get());
    }
    OwnedBrush sun(CreateSolidBrush(Rgb(255, 210, uint8_t(seed * 40))));
    OwnedBrush hill(CreateSolidBrush(Rgb(60, uint8_t(120 + seed * 20), 60)));
    Pen oldPen = SelectPen(dc.get(), GetStockPen(StockPen::Null));
    Brush oldBrush = SelectBrush(dc.get(), sun.get());
    Ellipse(dc.get(), 400 + seed * 30, 40, 500 + seed * 30, 140);
    SelectBrush(dc.get(), hill.get());
    Ellipse(dc.get(), -320, 300, 960, 900);
    SelectBrush(dc.get(), oldBrush);
    SelectPen(dc.get(), oldPen);
    SelectBitmap(dc.get(), old);
    return bitmap;
}

// The open puzzle on the Print Layout: the default layout of a new puzzle's record with a
// pattern border, grid lines, a framed list and a picture in every corner.
struct LayoutPuzzle {
    LayoutPuzzle() : state(notices, documentUi, App()) {
        state.file.parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        PrintLayoutRecord layout =
            BuildDefaultPrintLayout(*state.file.puzzleRecord(), "Flowers of the Meadow", Size{200, 21});
        layout.titleBox = Rect{190, 140, 422, 161};
        layout.puzzleBox = Rect{106, 180, 506, 480};
        layout.listBox = Rect{100, 490, 512, 680};
        layout.borderStyle = kPatternBorder;
        layout.borderPattern = 4;
        layout.pictureBoxes[0] = Rect{80, 60, 200, 150};
        layout.pictureBoxes[1] = Rect{380, 60, 500, 150};
        layout.pictureBoxes[2] = Rect{80, 685, 200, 755};
        layout.pictureBoxes[3] = Rect{380, 685, 500, 755};
        state.file.parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(layout));
        for (int i = 0; i < 4; ++i) state.file.parts.SetLayoutPicture(i, std::make_unique<BitmapPicture>(Picture(i)));
        auto session = std::make_unique<PrintLayoutSession>(state.program, false);
        PrintLayoutPuzzle& print = session->puzzle;
        print.gridLines = true;
        print.printListBox = true;
        print.wordTable = std::make_unique<WordTable>();
        print.grid = std::make_unique<LetterGrid>();
        ParseWordList(kWords, *print.wordTable, notices);
        SizeGrid(state.file, state.notices, state.play, false, *state.file.printLayoutRecord(), *print.grid);
        RandomGenerator random(7);
        PlaceAndFill(*print.wordTable, *print.grid, 0xFF, random, notices);
        state.session = std::move(session);
        state.mode = PuzzleMode::PrintLayout;
    }
    RecordingNotices notices;
    RecordingDocumentUi documentUi;
    PuzzleState state;
};

const std::string& Folder() {
    static const std::string folder = [] {
        const char* base = std::getenv("QM_BENCH_DIR");
        std::string pattern =
            (base && *base ? std::string(base) : std::filesystem::temp_directory_path().string()) + "/qmpage-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

void BM_PrintLayoutPage(benchmark::State& bench) {
    const std::string path = Folder() + "/layout.pdf";
    LayoutPuzzle puzzle;
    ModalHost::SetScripted(true);
    for (auto _ : bench) {
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(path));
        PrintSolution(puzzle.state);
    }
    ModalHost::SetScripted(false);
    std::error_code ec;
    bench.counters["pdf_bytes"] = double(std::filesystem::file_size(path, ec));
    bench.counters["words"] = double(ShownPrintLayout(puzzle.state)->puzzle.wordTable->placedCount);
    if (ec) bench.SkipWithError("no file was printed");
}

BENCHMARK(BM_PrintLayoutPage)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    if (!StartUp()) return 1;
    ClearMessageQueue();  // the title screen is not wanted here
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::getenv("QM_BENCH_KEEP"))
        std::printf("kept %s\n", Folder().c_str());
    else
        std::filesystem::remove_all(Folder());
    ShutDown();
    if (HasMainWindow()) DestroyMainWindow();
    ShutdownPlatform();
    return 0;
}
