// Printing one page to a PDF file through the real printer context: a layout page with a pattern
// border, four 640 x 480 pictures, a title, a 15 x 15 grid of letters with its lines, a solution
// outline around every word and a list of thirty words. The pictures are the program's display
// bitmaps, turned into 24-bit rows for the paper as pictures are printed. Reports the median of
// nine repetitions and the size of the file (counter "pdf_bytes"), for pictures like the art
// and for grainy ones. Figures to reach: under
// 0.5 s and under 2 MB. Set QM_BENCH_DIR to write the file elsewhere, QM_BENCH_KEEP to keep it
// there for a look.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"

namespace {

using namespace qm;
using namespace qm::platform;

// A picture like the program's own art: smooth shapes in 256 colours, drawn into an 8-bit DIB
// and held as a display bitmap. `grainy` scatters the colours of every pixel instead, as in a
// scanned photograph: the worst case for the file's size.
OwnedBitmap Picture(int seed, bool grainy) {
    constexpr int kWidth = 640, kHeight = 480;
    DibFormat format{kWidth, kHeight, 8, {}};
    for (int i = 0; i < 256; ++i)
        format.colours.push_back(RgbQuad{uint8_t(i * 7 + seed * 40), uint8_t(i * 3 + 20), uint8_t(255 - i), 0});
    const size_t stride = size_t(DibStride(kWidth, 8));
    std::vector<uint8_t> rows(stride * kHeight);
    const double cx = 200 + 60 * seed, cy = 260, radius = 90 + 10 * seed;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double hill = 300 + 40 * std::sin(x / (50.0 + seed * 7));
            int index = y < hill ? y * 64 / kHeight : 64 + (x / 16 + y / 16) % 2 * 16 + y * 32 / kHeight;
            if (std::hypot(x - cx, y - cy) < radius) index = 160 + int(std::hypot(x - cx, y - cy) * 40 / radius);
            if ((x / 80 + seed) % 5 == 0 && y > 380) index = 220 + (x * y) % 8;  // a row of fence posts
            if (grainy)
                index = int((uint32_t(x * 73856093) ^ uint32_t(y * 19349663) ^ uint32_t(seed * 83492791)) % 256);
            rows[size_t(kHeight - 1 - y) * stride + size_t(x)] = uint8_t(index);  // bottom-up rows
        }
    }
    OwnedBitmap bitmap(CreateBitmap(kWidth, kHeight));
    if (!bitmap || SetDibRows(bitmap.get(), 0, kHeight, format, rows.data(), rows.size()) != kHeight) std::abort();
    return bitmap;
}

// As a picture is printed: its rows in 24 bits, stretched into the box (0.1 mm, y up).
void PrintPicture(Dc dc, Bitmap picture, const Rect& box) {
    BitmapInfo info;
    GetBitmapInfo(picture, info);
    DibFormat format{info.width, info.height, 24, {}};
    std::vector<uint8_t> rows;
    if (GetDibRows(picture, nullptr, format, rows) != info.height) std::abort();
    StretchDibits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, info.width, info.height,
                  format, rows.data(), rows.size(), SRCCOPY);
}

void Frame(Dc dc, const Rect& r, int width) {
    OwnedPen pen(CreatePen(PenStyle::Solid, width, 0));
    ScopedSelect<Pen> keepPen(dc, pen.get());
    ScopedSelect<Brush> hollow(dc, GetStockBrush(StockBrush::Null));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

Rect Inset(Rect r, int by) { return Rect{r.left + by, r.top - by, r.right - by, r.bottom + by}; }

OwnedFont Arial(int height) {
    LogFont lf;
    std::strncpy(lf.faceName, "Arial", sizeof(lf.faceName) - 1);
    lf.height = height;
    return OwnedFont(CreateFontIndirect(lf));
}

void DrawPage(Dc dc, const std::vector<OwnedBitmap>& pictures) {
    SetMapMode(dc, MM_LOMETRIC);
    const int width = GetDeviceCaps(dc, HORZSIZE) * 10, height = GetDeviceCaps(dc, VERTSIZE) * 10;
    // The pattern border: a wide line, a hatched band, white inside, a thin line.
    Rect border{127 + 70, -(127 + 70), width - 197, -(height - 197)};
    Frame(dc, border, 14);
    border = Inset(border, 14);
    OwnedBrush hatch(CreateHatchBrush(HatchStyle::DiagonalCross, 0));
    FillRect(dc, border, hatch.get());
    border = Inset(border, 14);
    FillRect(dc, border, GetStockBrush(StockBrush::White));
    Frame(dc, border, 3);
    // Four pictures in the corners, each 45 x 34 mm, drawn downward from their top edges.
    const Point corners[4] = {{300, -300}, {width - 750, -300}, {300, -(height - 620)}, {width - 750, -(height - 620)}};
    for (int i = 0; i < 4; ++i)
        PrintPicture(dc, pictures[size_t(i)].get(),
                     Rect{corners[i].x, corners[i].y, corners[i].x + 450, corners[i].y - 340});
    SetBkMode(dc, TRANSPARENT);
    {
        OwnedFont title = Arial(-63);
        ScopedSelect<Font> keep(dc, title.get());
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        TextOut(dc, width / 2, -720, "Animals of the Meadow");
    }
    // The grid: 15 x 15 cells of 6 mm with their letters and lines.
    constexpr int kCells = 15, kCell = 60;
    const int left = (width - kCells * kCell) / 2, top = -800;
    {
        OwnedFont letters = Arial(-45);
        ScopedSelect<Font> keep(dc, letters.get());
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        for (int r = 0; r < kCells; ++r)
            for (int c = 0; c < kCells; ++c)
                TextOut(dc, left + c * kCell + kCell / 2, top - r * kCell - 45,
                        std::string(1, char('A' + (r * 7 + c * 3) % 26)));
    }
    for (int i = 0; i <= kCells; ++i) {
        MoveTo(dc, left, top - i * kCell);
        LineTo(dc, left + kCells * kCell, top - i * kCell);
        MoveTo(dc, left + i * kCell, top);
        LineTo(dc, left + i * kCell, top - kCells * kCell);
    }
    // A solution outline round every word: two half ellipses and two lines.
    for (int w = 0; w < 30; ++w) {
        const int r = w % kCells, c0 = (w * 3) % 5, c1 = c0 + 4 + w % 6;
        const int y0 = top - r * kCell, y1 = y0 - kCell;
        const int xa = left + c0 * kCell, xb = left + c1 * kCell;
        Arc(dc, xa, y0, xa + kCell, y1, xa + kCell / 2, y0, xa + kCell / 2, y1);
        Arc(dc, xb, y0, xb + kCell, y1, xb + kCell / 2, y1, xb + kCell / 2, y0);
        MoveTo(dc, xa + kCell / 2, y1);
        LineTo(dc, xb + kCell / 2, y1);
        MoveTo(dc, xb + kCell / 2, y0);
        LineTo(dc, xa + kCell / 2, y0);
    }
    // The word list in three columns, in a frame.
    OwnedFont list = Arial(-40);
    ScopedSelect<Font> keep(dc, list.get());
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    const int listTop = top - kCells * kCell - 60;
    for (int w = 0; w < 30; ++w)
        TextOut(dc, left + (w % 3) * 350, listTop - 55 - (w / 3) * 42,
                "WORD" + std::string(1, char('A' + w % 26)) + "MEADOW");
    Frame(dc, Rect{left - 30, listTop, left + kCells * kCell + 30, listTop - 470}, 3);
}

// The folder the file is written in, made once for the run.
const std::string& Folder() {
    static const std::string folder = [] {
        const char* base = std::getenv("QM_BENCH_DIR");
        std::string pattern =
            (base && *base ? std::string(base) : std::filesystem::temp_directory_path().string()) + "/qmprint-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

void BM_PrintLayoutPage(benchmark::State& state) {
    const std::string path = Folder() + "/page" + std::to_string(state.range(0)) + ".pdf";
    std::vector<OwnedBitmap> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(Picture(i, state.range(0) != 0));
    ModalHost::SetScripted(true);
    for (auto _ : state) {
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(path));
        OwnedDc dc(PrintDialog("Quillmaze"));
        if (!dc || StartDoc(dc.get(), "Quillmaze") <= 0 || StartPage(dc.get()) <= 0) {
            state.SkipWithError("the job did not start");
            break;
        }
        DrawPage(dc.get(), pictures);
        if (EndPage(dc.get()) <= 0 || EndDoc(dc.get()) <= 0) state.SkipWithError("the job did not end");
    }
    state.counters["pdf_bytes"] = double(std::filesystem::file_size(path));
    ModalHost::SetScripted(false);
}

// Argument 0: pictures like the program's art; 1: grainy pictures.
BENCHMARK(BM_PrintLayoutPage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    qm::platform::InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::getenv("QM_BENCH_KEEP"))
        std::printf("kept %s\n", Folder().c_str());
    else
        std::filesystem::remove_all(Folder());
    qm::platform::ShutdownPlatform();
    return 0;
}
