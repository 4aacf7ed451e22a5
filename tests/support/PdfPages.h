// Printed pages read back from PDF files with poppler: pdftoppm for where the ink is (grey
// levels at 144 dots per inch, and a PNG copy in the test output folder for people to look at),
// pdftotext for the text, pdfinfo for the page; and where a page point lands on the rendering.
//
// Header-only; the poppler tools must be on the path.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Printing.h"
#include "print/PrintJob.h"
#include "print/PrintLayoutPuzzle.h"
#include "print/PrintedPage.h"
#include "puzzle/PuzzleState.h"
#include "support/TempDir.h"

namespace qm::test {

constexpr int kDpi = 144;

// ---- reading the PDF files back ----

inline std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

// Page 1 rendered at kDpi, grey levels row by row.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;
    bool Ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && grey[size_t(y) * size_t(width) + size_t(x)] < 160;
    }
    // Ink at (x, y) or a pixel above or below it: a thin line may fall between two rows.
    bool InkNear(int x, int y) const { return Ink(x, y - 1) || Ink(x, y) || Ink(x, y + 1); }
    int InkCount(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += Ink(x, y);
        return n;
    }
};

// An 8-bit binary PGM (P5, grey) or PPM (P6, red, green and blue) as pdftoppm writes it: the
// magic as read, and the size and samples row by row, or none when the file is neither.
struct Netpbm {
    std::string magic;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;
};

inline Netpbm ReadNetpbm(const std::string& path) {
    Netpbm image;
    std::ifstream in(path, std::ios::binary);
    int width = 0, height = 0, maxValue = 0;
    in >> image.magic >> width >> height >> maxValue;
    in.get();
    const size_t channels = image.magic == "P5" ? 1 : image.magic == "P6" ? 3 : 0;
    if (channels == 0 || width <= 0 || height <= 0 || maxValue != 255) return image;
    image.width = width;
    image.height = height;
    image.samples.resize(size_t(width) * size_t(height) * channels);
    in.read(reinterpret_cast<char*>(image.samples.data()), std::streamsize(image.samples.size()));
    return image;
}

// The page a PGM holds, or an empty page when the image is not one.
inline Page GreyPage(Netpbm image) {
    if (image.magic != "P5" || image.samples.empty()) return Page{};
    return Page{image.width, image.height, std::move(image.samples)};
}

inline Page Render(const std::string& pdf, const std::string& shownAs) {
    const std::string prefix = pdf + "-page";
    Output("pdftoppm -r " + std::to_string(kDpi) + " -gray -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'");
    Output("pdftoppm -r " + std::to_string(kDpi) + " -png -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'");
    std::error_code ec;
    std::filesystem::copy_file(prefix + ".png", OutputFolder() / ("printed-page-" + shownAs + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    Netpbm image = ReadNetpbm(prefix + ".pgm");
    EXPECT_EQ(image.magic, "P5");
    return GreyPage(std::move(image));
}

// The text of the page, line by line, with its blanks taken out.
inline std::vector<std::string> TextLines(const std::string& pdf) {
    std::istringstream text(Output("pdftotext -layout '" + pdf + "' -"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\f'; }), line.end());
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Where the printer's page lies on the PDF page, and page points in pixels of the rendering.
struct Paper {
    double originX = 0;  // the printable area's top-left on the PDF page, in points
    double originY = 0;
    Rect page;  // in page points, as the program takes it
    // A page point's printer unit (0.1 mm, truncated as the program scales it) in pixels.
    int X(int32_t x) const { return int(std::lround((originX + std::trunc(x * 3.5) / 254.0 * 72.0) * kDpi / 72.0)); }
    int Y(int32_t y) const { return int(std::lround(YExact(y))); }
    double YExact(int32_t y) const { return (originY + std::trunc(y * 3.5) / 254.0 * 72.0) * kDpi / 72.0; }
};

// Page size in points from pdfinfo.
inline std::pair<double, double> PdfPageSize(const std::string& pdf) {
    std::istringstream info(Output("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(info, line);) {
        double w = 0, h = 0;
        if (std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h) == 2) return {w, h};
    }
    ADD_FAILURE() << "no page size in " << pdf;
    return {0, 0};
}

// Ink seen in `solution` but not in `puzzle`, and the other way round, inside a rectangle.
inline std::pair<int, int> InkDifferences(const Page& puzzle, const Page& solution, int left, int top, int right,
                                          int bottom) {
    int onlySolution = 0, onlyPuzzle = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            onlySolution += solution.Ink(x, y) && !puzzle.Ink(x, y);
            onlyPuzzle += puzzle.Ink(x, y) && !solution.Ink(x, y);
        }
    return {onlySolution, onlyPuzzle};
}

// The share of pixels along a horizontal line (x1 to x2 at y) that carry ink.
inline double InkAlongRow(const Page& page, int x1, int x2, int y) {
    int inked = 0;
    for (int x = x1; x < x2; ++x) inked += page.InkNear(x, y);
    return x2 > x1 ? double(inked) / (x2 - x1) : 0;
}

inline double InkAlongColumn(const Page& page, int x, int y1, int y2) {
    int inked = 0;
    for (int y = y1; y < y2; ++y) inked += page.Ink(x - 1, y) || page.Ink(x, y) || page.Ink(x + 1, y);
    return y2 > y1 ? double(inked) / (y2 - y1) : 0;
}

// The printer the print dialog gives (asked for a PDF file at `scratchPdf`, which is never
// started), measured as the program measures it, laid on the page of `pdf`: the printable area
// lies centred on the PDF page.
inline Paper PaperOf(const std::string& pdf, const std::string& scratchPdf) {
    using namespace platform;
    ModalHost::QueueAnswer(ModalAnswer::PrintToFile(scratchPdf));
    Dc dc = PrintDialog("Quillmaze");
    EXPECT_NE(dc, nullptr);
    Paper paper;
    if (!dc) return paper;
    paper.page = PrinterPageRect(dc);
    const double printableWidth = GetDeviceCaps(dc, HORZRES) * 72.0 / GetDeviceCaps(dc, LOGPIXELSX);
    const double printableHeight = GetDeviceCaps(dc, VERTRES) * 72.0 / GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDc(dc);
    const auto [width, height] = PdfPageSize(pdf);
    paper.originX = (width - printableWidth) / 2;
    paper.originY = (height - printableHeight) / 2;
    ModalHost::ClearShown();
    return paper;
}

// ---- printing ----

// The layout page of `print` for `state` printed as one job through the print dialog, answered
// with the PDF file `path`.
inline void PrintLayoutPageTo(PuzzleState& state, PrintLayoutPuzzle& print, const std::string& path, bool solution) {
    platform::ModalHost::QueueAnswer(platform::ModalAnswer::PrintToFile(path));
    const PrintJob job = BeginPrintJob(kPrintDocumentName);
    if (job.dc)
        PrintLayoutPage(job.dc, state.file, print, state.notices, state.program.margins, state.program.palette.get(),
                        state.play.lowerCase, solution);
    EndPrintJob(job);
}

}  // namespace qm::test
