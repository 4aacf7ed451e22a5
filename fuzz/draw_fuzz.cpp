// Drawing a puzzle file: opened into a puzzle state as the puzzle screen opens it, painted into a
// hidden window of the play area's size as `render` paints it (with the answer key's outlines,
// and once more framed as Layout Mode frames it), printed as `print` prints the on-screen layout;
// then the Print Layout entered as `print --layout` enters it (its page composed) and printed.
// Real fonts and the real drawing code all the way; the printed pages go to a PDF file of this
// process that each input replaces.
//
// Besides the sanitizers, the run's per-input time limit is the property: a paint or a page that
// takes too long is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "document/PuzzleDocument.h"
#include "engine/Random.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/PuzzleState.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"

namespace {

using namespace qm;

constexpr const char* kPath = "/puzzles/FUZZ.QMZ";
constexpr int kAppBitmap = 128;

std::string g_pdf;

// Before the platform shuts down (registered after it, so run before it).
void Finish() {
    std::remove(g_pdf.c_str());
    App().palette.reset();
    platform::DestroyMainWindow();
}

// One page of the current state printed as `print` prints it.
void PrintPage(PuzzleState& state) {
    if (platform::OwnedDc dc{platform::CreatePdfPrinterDc(g_pdf, kPrintDocumentName)}) {
        PrintCurrentPageTo(state, dc.get(), false);
    }
}

void PaintScreen(PuzzleState& state) {
    const platform::WindowDcScope scope;
    const platform::Dc dc = scope.Get();
    if (!dc) return;
    platform::FillRect(dc, App().playArea, platform::GetStockBrush(platform::StockBrush::White));
    PaintPuzzle(state.file, state.play, state.list, state.notices, state.program.playArea, dc, false);
    const WordTable& table = *state.file.wordTable;
    for (int i = 1; i <= table.Count(); ++i) {
        const WordEntry& e = table.Entry(i);
        if (e.placed)
            DrawWordOutline(state.file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, platform::R2_BLACK);
    }
    PaintPuzzle(state.file, state.play, state.list, state.notices, state.program.playArea, dc,
                true);  // with Layout Mode's frames
}

}  // namespace

// The toolkit's font engines, glyph and shaping caches live as long as the process, and a fuzzer
// exits without shutting the platform down before the thread's caches are gone: what the toolkit
// and its font libraries allocated themselves is not counted. The program's own objects still
// are (a leaked bitmap or font is a leak of ours, allocated in our code).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui.so\nleak:libQt6Core.so\nleak:libharfbuzz.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartPlatform();
    g_pdf = "/tmp/qm-draw-fuzz-" + std::to_string(::getpid()) + ".pdf";
    // The window `render` and `print` make: exactly the play area, never shown.
    Application& app = App();
    app.playArea = Rect{0, 0, 640, 480};
    if (!platform::CreateMainWindow("Quillmaze", 640, 480)) {
        std::fputs("draw_fuzz: no window\n", stderr);
        std::abort();
    }
    app.palette = CreateAppPalette(kAppBitmap);
    std::atexit(Finish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputFileSystem files(kPath, {data, size});
    fuzz::QuietDocumentUi ui;
    fuzz::QuietNotices notices;
    BitmapPictureCodec codec(App().palette.get());
    PuzzleState state(notices, ui, App());
    state.file.document = std::make_unique<PuzzleDocument>(files, ui, codec);
    state.file.parts.Attach(state.file.document.get());
    state.file.document->Open(kPath);
    state.file.document->SetLocked(true);  // nothing of the input is ever written back
    state.file.path = kPath;
    QM_FUZZ_CHECK(state.file.document->HasFile());
    state.program.random.Seed(1);
    if (BuildOpenedPuzzle(state)) {
        state.mode = PuzzleMode::Playing;
        PaintScreen(state);
        PrintPage(state);
        EnterPrintLayout(state);
        if (state.mode == PuzzleMode::PrintLayout) PrintPage(state);
        EndMode(state);
    }
    state.file.document->Close();
    return 0;
}
