#include "print/PrintJob.h"

#include <optional>

#include "dib/PackedDib.h"
#include "pages/PageComposition.h"
#include "pages/PageUnits.h"
#include "pictures/Bitmaps.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "print/PrintLayout.h"
#include "print/PrintedPage.h"
#include "puzzle/PuzzleState.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

// A bracket below 1 is reported; the job goes on whatever the answer (Cancel ends the program).
void Check(int result, std::string_view failure) {
    // The printing calls return a positive value on success, so zero and negative results both
    // count as failure.
    if (result < 1) ShowErrorBox(failure, LastPrintError());
}

DibFormat FormatOf(const PackedDib& dib, const DibLayout& layout) {
    DibFormat format;
    format.width = layout.header.width;
    // The sign is kept, because a negative height marks a bitmap whose rows are stored from the
    // top down.
    format.height = layout.header.height;
    format.bitsPerPixel = layout.header.bitCount;
    for (const DibColour& c : DibColours(dib, layout)) format.colours.push_back(RgbQuad{c.blue, c.green, c.red, 0});
    return format;
}

// The current page drawn between StartPage and EndPage, which the caller gives: the print
// layout's page while it is shown, else the automatic page, whose pages after the first are
// begun by `nextPage`. False when `nextPage` failed.
bool DrawCurrentPage(PuzzleState& state, Dc dc, bool solution, const NextPage& nextPage) {
    if (PrintLayoutSession* view = ShownPrintLayout(state)) {
        PrintLayoutPage(dc, state.file, view->puzzle, state.notices, state.program.margins, state.program.palette.get(),
                        state.play.lowerCase, solution);
        return true;
    }
    return PrintScreenPage(dc, state.file, state.notices, state.play, state.program.margins, solution, nextPage);
}

// Between the pages of a document the caller brackets: false when a bracket failed.
bool NextPageOf(Dc dc) { return EndPage(dc) > 0 && StartPage(dc) > 0; }

}  // namespace

PrintJob BeginPrintJob(std::string_view name) {
    PrintJob job;
    Dc dc = PrintDialog(name);
    if (!dc) return job;
    SetCursorShape(CursorShape::Wait);
    Check(StartDoc(dc, name), kStartDocFailedText);
    Check(StartPage(dc), kStartPageFailedText);
    job.dc = dc;
    job.savedMapMode = SetMapMode(dc, MM_LOMETRIC);
    return job;
}

void EndPrintJob(const PrintJob& job) {
    Dc dc = job.dc;
    if (!dc) return;
    SetMapMode(dc, job.savedMapMode);
    Check(EndPage(dc), kEndPageFailedText);
    Check(EndDoc(dc), kEndDocFailedText);
    OwnedDc{dc}.reset();
    SetCursorShape(CursorShape::Arrow);
}

void PrintCurrentPage(PuzzleState& state, bool solution) {
    const PrintJob job = BeginPrintJob(kPrintDocumentName);
    if (!job.dc) return;
    // A failure between pages is reported like the others and the job goes on.
    DrawCurrentPage(state, job.dc, solution, [&] {
        Check(EndPage(job.dc), kEndPageFailedText);
        Check(StartPage(job.dc), kStartPageFailedText);
        return true;
    });
    EndPrintJob(job);
}

bool BeginPagesTo(Dc dc, std::string_view title) { return dc && StartDoc(dc, title) > 0; }

bool PrintPageTo(PuzzleState& state, Dc dc, bool solution) {
    if (!dc || StartPage(dc) < 1) return false;
    const int savedMapMode = SetMapMode(dc, MM_LOMETRIC);
    bool ok = DrawCurrentPage(state, dc, solution, [dc] { return NextPageOf(dc); });
    SetMapMode(dc, savedMapMode);
    ok = EndPage(dc) > 0 && ok;
    return ok;
}

bool EndPagesTo(Dc dc) { return dc && EndDoc(dc) > 0; }

bool PrintCurrentPageTo(PuzzleState& state, Dc dc, bool solution) {
    if (!dc) return false;
    bool ok = StartDoc(dc, kPrintDocumentName) > 0;
    ok = StartPage(dc) > 0 && ok;
    const int savedMapMode = SetMapMode(dc, MM_LOMETRIC);
    ok = DrawCurrentPage(state, dc, solution, [dc] { return NextPageOf(dc); }) && ok;
    SetMapMode(dc, savedMapMode);
    ok = EndPage(dc) > 0 && ok;
    ok = EndDoc(dc) > 0 && ok;
    return ok;
}

void PrintPuzzle(PuzzleState& state) { PrintCurrentPage(state, false); }

void PrintSolution(PuzzleState& state) { PrintCurrentPage(state, true); }

void PrintBitmap(Dc dc, Bitmap bitmap, const Rect& rect, Palette palette) {
    std::optional<PackedDib> dib = ScreenDibFromBitmap(bitmap, 0, palette);
    if (!dib) return;
    std::optional<DibLayout> layout = ValidateDib(*dib);
    if (!layout) return;
    Rect r = rect;
    ToPrinterRect(r);
    // A negative height runs the rows down the paper from the top edge: the picture upright.
    const int64_t width = int64_t(r.right) - r.left, height = -(int64_t(r.bottom) - r.top);
    const DibFormat format = FormatOf(*dib, *layout);
    const int32_t sourceHeight = layout->header.height < 0 ? -layout->header.height : layout->header.height;
    if (!StretchDibits(dc, r.left, -r.top, int(width), int(height), 0, 0, layout->header.width, sourceHeight, format,
                       dib->data() + layout->bitsOffset, layout->bitsSize, SRCCOPY))
        ShowErrorBox(kStretchDibitsFailedText, 0);
}

Dc GetDefaultPrinterDC() {
    OwnedDc dc(CreateDefaultPrinterDc());
    if (!dc) return nullptr;
    // A printer whose page comes out of no size is no printer.
    const Rect page = PageRectFromMillimetres(GetDeviceCaps(dc.get(), HORZSIZE), GetDeviceCaps(dc.get(), VERTSIZE));
    if (page.right <= 0 || page.bottom <= 0) return nullptr;
    return dc.release();
}

Rect DefaultPageRect() {
    OwnedDc paper(CreateDefaultPaperDc());
    return PrinterPageRect(paper.get());
}

Rect PrinterPageRect(Dc dc) {
    if (!dc) return kLetterPage;
    // Only reads the device's size in millimetres; the context stays the caller's.
    return UsablePageFromMillimetres(GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, VERTSIZE));
}

}  // namespace qm
