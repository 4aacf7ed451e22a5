// What a teacher finds on the printed page, read back from PDF with poppler: every letter dark
// enough to read on white paper, the Print Layout's letters in cells made for their own font,
// answer outlines that stand apart from the grid lines and close round their words, and every
// placed word of a long list on the page or on the pages after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/DefaultPrintLayout.h"
#include "pages/PageComposition.h"
#include "pages/PageMargins.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "print/PrintedPage.h"
#include "puzzle/Building.h"
#include "puzzle/Fonts.h"
#include "shell/Application.h"
#include "shell/Screen.h"
#include "shell/Shell.h"
#include "support/HandPuzzle.h"
#include "support/PdfPages.h"
#include "support/PlatformEnvironment.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using test::HandPuzzle;
using test::kDpi;
using test::Output;
using test::Page;
using test::Paper;

// ---- reading the pages back ----

// A word of the text layer and its box in PDF points (y down), on page `page` (from 1).
struct TextBox {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

double Attribute(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + "=\"");
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 2);
}

std::vector<TextBox> Boxes(const std::string& pdf) {
    std::istringstream html(Output("pdftotext -bbox '" + pdf + "' -"));
    std::vector<TextBox> boxes;
    int page = 0;
    for (std::string line; std::getline(html, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        const size_t open = line.find("<word ");
        if (open == std::string::npos) continue;
        const size_t from = line.find('>', open), to = line.find("</word>");
        if (from == std::string::npos || to == std::string::npos || to < from) continue;
        boxes.push_back(TextBox{line.substr(from + 1, to - from - 1), Attribute(line, "xMin"), Attribute(line, "yMin"),
                                Attribute(line, "xMax"), Attribute(line, "yMax"), page});
    }
    return boxes;
}

int PageCount(const std::string& pdf) {
    std::istringstream info(Output("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(info, line);) {
        int n = 0;
        if (std::sscanf(line.c_str(), "Pages: %d", &n) == 1) return n;
    }
    return 0;
}

// Page 1 in colour at kDpi, red, green and blue of each pixel row by row.
struct ColourPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

ColourPage RenderColour(const std::string& pdf) {
    const std::string prefix = pdf + "-colour";
    Output("pdftoppm -r " + std::to_string(kDpi) + " -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'");
    test::Netpbm image = test::ReadNetpbm(prefix + ".ppm");
    if (image.magic != "P6" || image.samples.empty()) return ColourPage{};
    return ColourPage{image.width, image.height, std::move(image.samples)};
}

// The darkest pixel (by its lightest channel's complement, so a strong colour counts as dark)
// inside a text box, and its colour.
struct Darkest {
    int grey = 255;
    uint8_t r = 255, g = 255, b = 255;
};
Darkest DarkestIn(const ColourPage& page, const TextBox& box) {
    Darkest d;
    const double scale = kDpi / 72.0;
    for (int y = std::max(0, int(box.yMin * scale)); y < std::min(page.height, int(box.yMax * scale) + 1); ++y)
        for (int x = std::max(0, int(box.xMin * scale)); x < std::min(page.width, int(box.xMax * scale) + 1); ++x) {
            const uint8_t* p = page.At(x, y);
            const int grey = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
            if (grey < d.grey) d = Darkest{grey, p[0], p[1], p[2]};
        }
    return d;
}

// A part of page 1 rendered at `dpi`, grey levels; (x, y, w, h) in pixels at that resolution.
Page RenderPart(const std::string& pdf, int dpi, int x, int y, int w, int h) {
    const std::string prefix = pdf + "-part";
    Output("pdftoppm -r " + std::to_string(dpi) + " -gray -f 1 -l 1 -x " + std::to_string(x) + " -y " +
           std::to_string(y) + " -W " + std::to_string(w) + " -H " + std::to_string(h) + " -singlefile '" + pdf +
           "' '" + prefix + "'");
    return test::GreyPage(test::ReadNetpbm(prefix + ".pgm"));
}

// ---- the fixture: the program started offscreen, the modal host scripted ----

// The shown Print Layout's own puzzle.
PrintLayoutPuzzle& PrintPuzzleOf(const PuzzleState& state) { return ShownPrintLayout(state)->puzzle; }

class PaperPageTest : public test::StartedProgram {
protected:
    void TearDown() override {
        puzzle_.reset();
        StartedProgram::TearDown();
    }

    // A puzzle of words across, down and aslant, its file called TITLE.
    HandPuzzle& MakePuzzle(const PuzzleRecord& record = NewPuzzleRecord()) {
        puzzle_ = std::make_unique<HandPuzzle>(record);
        HandPuzzle& p = *puzzle_;
        p.state.file.path = temp_.File("TITLE.qmz");
        across_ = p.Place("WILLOW", 3, 2, 0, 1);
        down_ = p.Place("MAPLE", 2, 1, 1, 0);
        p.Place("OAK", 8, 3, -1, 1);
        p.Place("ELM", 7, 9, 0, -1);
        p.Place("YEW", 6, 10, -1, 0);
        p.FillRest();
        return p;
    }

    // The Print Layout of `layout` shown for the puzzle, with its own puzzle built as entering
    // it builds one.
    void ShowLayout(HandPuzzle& p, const PrintLayoutRecord& layout) {
        p.state.file.parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(layout));
        p.state.session = std::make_unique<PrintLayoutSession>(p.state.program, false);
        p.state.mode = PuzzleMode::PrintLayout;
        BuildPrintPuzzle(p.state, PrintPuzzleOf(p.state));
        ASSERT_NE(PrintPuzzleOf(p.state).grid, nullptr);
    }

    // Prints through the print dialog, answered with a PDF file.
    std::string Print(PuzzleState& state, const std::string& name, bool solution) {
        const std::string path = temp_.File(name + ".pdf");
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(path));
        if (solution)
            PrintSolution(state);
        else
            PrintPuzzle(state);
        EXPECT_TRUE(fs::exists(path)) << name;
        return path;
    }

    // The layout page of `print` printed as one job through the print dialog, answered with a PDF
    // file.
    std::string PrintLayout(HandPuzzle& p, PrintLayoutPuzzle& print, const std::string& name, bool solution) {
        const std::string path = temp_.File(name + ".pdf");
        test::PrintLayoutPageTo(p.state, print, path, solution);
        EXPECT_TRUE(fs::exists(path)) << name;
        return path;
    }

    Paper PaperOf(const std::string& pdf) { return test::PaperOf(pdf, temp_.File("measure.pdf")); }

    std::unique_ptr<HandPuzzle> puzzle_;
    int across_ = 0, down_ = 0;
    test::TempDir temp_;
};

// ---- colours on white paper ----

TEST_F(PaperPageTest, ColoursTooFaintForPaperPrintBlackAndOthersKeepTheirs) {
    const struct {
        const char* name;
        ColorRef letters, list;
        bool black;  // printed black, or in the colour
    } cases[] = {
        {"pale", Rgb(0xFF, 0xE8, 0x96), Rgb(0xC4, 0xD8, 0xFF), true},  // pale yellow letters, a pale blue list
        {"strong", Rgb(190, 0, 0), Rgb(190, 0, 0), false},             // a red that reads well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleRecord record = NewPuzzleRecord();
        record.puzzleColour = c.letters;
        record.listColour = c.list;
        HandPuzzle& p = MakePuzzle(record);
        PrintLayoutRecord layout = BuildDefaultPrintLayout(record, "Trees", Size{60, 21});
        layout.puzzleColour = c.letters;
        layout.listColour = c.list;

        std::vector<std::string> pdfs = {Print(p.state, std::string(c.name) + "-automatic", false)};
        ShowLayout(p, layout);
        pdfs.push_back(Print(p.state, std::string(c.name) + "-layout", false));
        // The screen keeps the colours chosen for it.
        EXPECT_EQ(p.record().puzzleColour, c.letters);
        EXPECT_EQ(p.record().listColour, c.list);
        for (const std::string& pdf : pdfs) {
            test::Render(pdf, fs::path(pdf).stem().string());
            const ColourPage page = RenderColour(pdf);
            ASSERT_GT(page.width, 0);
            const std::vector<TextBox> boxes = Boxes(pdf);
            int words = 0;
            for (const TextBox& box : boxes) {
                if (box.text == "TITLE" || box.text == "Trees") continue;  // the titles print black anyway
                ++words;
                const Darkest d = DarkestIn(page, box);
                if (c.black) {
                    EXPECT_LT(d.grey, 60) << box.text << " in " << pdf;
                } else {
                    EXPECT_GT(int(d.r), 130) << box.text << " in " << pdf;
                    EXPECT_LT(int(d.g), 60) << box.text << " in " << pdf;
                }
            }
            EXPECT_GE(words, 5 + p.grid().rows / 2) << "the list's words and the grid's letters in " << pdf;
        }
        EndMode(p.state);
    }
}

// ---- the Print Layout's grid and its font ----

TEST_F(PaperPageTest, ThePrintLayoutsGridIsSizedForTheFontItPrintsIn) {
    HandPuzzle& p = MakePuzzle();
    const LetterGrid screenGrid = p.grid();
    PrintLayoutRecord layout = BuildDefaultPrintLayout(p.record(), "Trees", Size{60, 21});
    layout.puzzleFont.height = 3 * p.record().puzzleFont.height;
    ShowLayout(p, layout);
    const LetterGrid& grid = *PrintPuzzleOf(p.state).grid;
    ASSERT_GT(grid.rows, 0);
    ASSERT_GT(grid.columns, 0);
    const int screenCell = screenGrid.At(1, 1).cellRect.Width(), cell = grid.At(1, 1).cellRect.Width();
    EXPECT_GT(cell, 5 * screenCell / 2) << "larger cells for the larger font";
    EXPECT_EQ(p.grid().rows, screenGrid.rows) << "the screen's grid stays";
    EXPECT_EQ(p.grid().columns, screenGrid.columns);
    EXPECT_EQ(p.grid().At(1, 1).cellRect, screenGrid.At(1, 1).cellRect);

    const std::string pdf = Print(p.state, "large-print-font", false);
    const Paper paper = PaperOf(pdf);
    test::Render(pdf, "large-print-font");
    // The letters' boxes inside the puzzle box, in PDF points.
    const Rect& box = p.state.file.printLayoutRecord()->puzzleBox;
    const double left = paper.X(box.left) * 72.0 / kDpi, right = paper.X(box.right) * 72.0 / kDpi;
    const double top = paper.Y(box.top) * 72.0 / kDpi, bottom = paper.Y(box.bottom) * 72.0 / kDpi;
    std::vector<TextBox> letters;
    for (const TextBox& b : Boxes(pdf)) {
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        if (x > left && x < right && y > top && y < bottom) letters.push_back(b);
    }
    // Each letter apart: a box of its own, and no box over another.
    EXPECT_EQ(int(letters.size()), grid.rows * grid.columns);
    int overlaps = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i].text.size(), 1u) << letters[i].text;
        for (size_t j = i + 1; j < letters.size(); ++j) {
            const TextBox &a = letters[i], &b = letters[j];
            overlaps +=
                a.xMin < b.xMax - 0.25 && b.xMin < a.xMax - 0.25 && a.yMin < b.yMax - 0.25 && b.yMin < a.yMax - 0.25;
        }
    }
    EXPECT_EQ(overlaps, 0);
}

// ---- answer outlines ----

// The share of a row's pixels from x1 to x2 that only the solution inks.
double OnlySolutionAlongRow(const Page& puzzle, const Page& solution, int x1, int x2, int y) {
    return x2 > x1 ? double(test::InkDifferences(puzzle, solution, x1, y, x2, y + 1).first) / (x2 - x1) : 0;
}
double OnlySolutionAlongColumn(const Page& puzzle, const Page& solution, int x, int y1, int y2) {
    return y2 > y1 ? double(test::InkDifferences(puzzle, solution, x, y1, x + 1, y2).first) / (y2 - y1) : 0;
}

TEST_F(PaperPageTest, AnswerOutlinesStandApartFromTheGridLines) {
    HandPuzzle& p = MakePuzzle();
    // The screen's arrangement moved into the layout's box, with its word across and its word down.
    p.state.file.parts.SetPrintLayoutRecord(
        std::make_unique<PrintLayoutRecord>(BuildDefaultPrintLayout(p.record(), "Trees", Size{60, 21})));
    PrintLayoutPuzzle print;
    print.grid = std::make_unique<LetterGrid>(p.grid());
    print.wordTable = std::make_unique<WordTable>(p.table());
    SizeGrid(p.state.file, p.state.notices, p.state.play, true, *p.state.file.printLayoutRecord(), *print.grid);
    CentreLetters(*print.grid);
    print.gridLines = true;
    const WordTable& words = *print.wordTable;
    const int across = across_, down = down_;
    const std::string puzzlePdf = PrintLayout(p, print, "grid-lines-puzzle", false);
    const std::string solutionPdf = PrintLayout(p, print, "grid-lines-solution", true);
    const Paper paper = PaperOf(puzzlePdf);
    const Page puzzle = test::Render(puzzlePdf, "grid-lines-puzzle");
    const Page solution = test::Render(solutionPdf, "grid-lines-solution");
    ASSERT_GT(puzzle.width, 0);
    const LetterGrid& grid = *print.grid;
    {
        // The straight sides of a word across: a line of the solution's own ink along the row,
        // clear of the grid lines on its top and bottom edges.
        const WordEntry& e = words.Entry(across);
        const Rect& first = grid.At(e.startRow, std::min(e.startColumn, e.endColumn)).cellRect;
        const Rect& last = grid.At(e.startRow, std::max(e.startColumn, e.endColumn)).cellRect;
        const int x1 = paper.X((first.left + first.right) / 2), x2 = paper.X((last.left + last.right) / 2);
        const int top = paper.Y(first.top), bottom = paper.Y(first.bottom);
        int upper = -1, lower = -1;
        for (int y = top - 1; y <= bottom + 1; ++y) {
            if (OnlySolutionAlongRow(puzzle, solution, x1, x2, y) < 0.9) continue;
            if (y < (top + bottom) / 2)
                upper = upper < 0 ? y : upper;
            else
                lower = y;
        }
        EXPECT_GE(upper - top, 2) << "the upper side, from the grid line above";
        EXPECT_GE(bottom - lower, 2) << "the lower side, from the grid line below";
        EXPECT_GT(lower, upper);
    }
    {
        const WordEntry& e = words.Entry(down);
        const Rect& first = grid.At(std::min(e.startRow, e.endRow), e.startColumn).cellRect;
        const Rect& last = grid.At(std::max(e.startRow, e.endRow), e.startColumn).cellRect;
        const int y1 = paper.Y((first.top + first.bottom) / 2), y2 = paper.Y((last.top + last.bottom) / 2);
        const int leftEdge = paper.X(first.left), rightEdge = paper.X(first.right);
        int leftSide = -1, rightSide = -1;
        for (int x = leftEdge - 1; x <= rightEdge + 1; ++x) {
            if (OnlySolutionAlongColumn(puzzle, solution, x, y1, y2) < 0.9) continue;
            if (x < (leftEdge + rightEdge) / 2)
                leftSide = leftSide < 0 ? x : leftSide;
            else
                rightSide = x;
        }
        EXPECT_GE(leftSide - leftEdge, 2) << "the left side, from the grid line on its left";
        EXPECT_GE(rightEdge - rightSide, 2) << "the right side, from the grid line on its right";
        EXPECT_GT(rightSide, leftSide);
    }
}

// Fills from (x, y) through pixels without ink, four ways; true when the fill reaches the edge
// of the picture (the outline round it has a gap).
bool FillEscapes(const Page& page, int x, int y) {
    if (page.Ink(x, y)) return false;
    std::vector<uint8_t> seen(size_t(page.width) * size_t(page.height), 0);
    std::vector<std::pair<int, int>> todo{{x, y}};
    seen[size_t(y) * size_t(page.width) + size_t(x)] = 1;
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        if (px == 0 || py == 0 || px == page.width - 1 || py == page.height - 1) return true;
        for (const auto& [nx, ny] :
             {std::pair{px + 1, py}, std::pair{px - 1, py}, std::pair{px, py + 1}, std::pair{px, py - 1}}) {
            uint8_t& s = seen[size_t(ny) * size_t(page.width) + size_t(nx)];
            if (!s && !page.Ink(nx, ny)) {
                s = 1;
                todo.push_back({nx, ny});
            }
        }
    }
    return false;
}

TEST_F(PaperPageTest, AnswerOutlinesCloseRoundTheirWords) {
    HandPuzzle& p = MakePuzzle();
    const std::string pdf = Print(p.state, "closed-outlines", true);
    const Paper paper = PaperOf(pdf);
    // Where the automatic page puts the screen's grid, as it printed it.
    const Rect margins = MarginRect(paper.page, App().margins);
    const ScreenPageBoxes boxes =
        PlaceScreenPageBoxes(p.record().puzzleBox, p.record().listFont.height, p.table().placedCount, margins);
    const int dx = boxes.puzzleBox.left - p.record().puzzleBox.left,
              dy = boxes.puzzleBox.top - p.record().puzzleBox.top;
    constexpr int kFine = 600;
    const double perPoint = kFine / 72.0;
    auto fineX = [&](int32_t x) { return int(paper.X(x + dx) * kFine / double(kDpi)); };
    auto fineY = [&](int32_t y) { return int(paper.Y(y + dy) * kFine / double(kDpi)); };
    for (const int i : {across_, down_}) {
        const WordEntry& e = p.table().Entry(i);
        SCOPED_TRACE(e.Text());
        const Rect& first = p.grid().At(e.startRow, e.startColumn).cellRect;
        const Rect& last = p.grid().At(e.endRow, e.endColumn).cellRect;
        // The word's cells and half a cell round them.
        const int half = first.Width() / 2;
        const int x = fineX(std::min(first.left, last.left) - half), y = fineY(std::min(first.top, last.top) - half);
        const int w = fineX(std::max(first.right, last.right) + half) - x;
        const int h = fineY(std::max(first.bottom, last.bottom) + half) - y;
        const Page part = RenderPart(pdf, kFine, x, y, w, h);
        ASSERT_GT(part.width, 0);
        // From between the first two letters, inside the outline: no way out.
        const Rect& second =
            p.grid().At(e.startRow + (e.endRow > e.startRow), e.startColumn + (e.endColumn > e.startColumn)).cellRect;
        int sx = (fineX((first.left + first.right) / 2) + fineX((second.left + second.right) / 2)) / 2 - x;
        int sy = (fineY((first.top + first.bottom) / 2) + fineY((second.top + second.bottom) / 2)) / 2 - y;
        for (int k = 0; k < int(perPoint * 3) && part.Ink(sx, sy); ++k) ++sy;  // off any letter
        ASSERT_FALSE(part.Ink(sx, sy));
        EXPECT_FALSE(FillEscapes(part, sx, sy)) << "a gap in the outline";
    }
}

// ---- every word on the worksheet ----

class LongListTest : public PaperPageTest {
protected:
    // A puzzle of 200 words of four letters across a large grid in a small font.
    HandPuzzle& MakeLongList() {
        PuzzleRecord record = NewPuzzleRecord();
        record.puzzleBox = Rect{14, 14, 534, 414};
        record.puzzleFont.height = 11;
        puzzle_ = std::make_unique<HandPuzzle>(record);
        HandPuzzle& p = *puzzle_;
        p.state.file.path = temp_.File("TITLE.qmz");
        const int perRow = p.grid().columns / 5;
        for (int i = 0; i < 200; ++i) {
            const std::string word = {'X', char('A' + i / 676), char('A' + i / 26 % 26), char('A' + i % 26)};
            const int index = p.Place(word, 1 + i / perRow, 1 + i % perRow * 5, 0, 1);
            EXPECT_GT(index, 0) << word;
            if (index) words_.push_back(word);
        }
        p.FillRest();
        return p;
    }
    std::vector<std::string> words_;
};

TEST_F(LongListTest, AListTooLongForThePageGoesOnOverTheNextPagesUnderTheTitle) {
    HandPuzzle& p = MakeLongList();
    ASSERT_EQ(words_.size(), 200u);
    const PuzzleRecord before = p.record();
    const std::string pdf = Print(p.state, "long-list", false);
    EXPECT_EQ(p.record(), before) << "the screen's layout is put back";
    const int pages = PageCount(pdf);
    EXPECT_GE(pages, 2);
    // Every page left as PNG for people to look at.
    for (int k = 1; k <= pages; ++k)
        Output("pdftoppm -r 72 -png -f " + std::to_string(k) + " -l " + std::to_string(k) + " -singlefile '" + pdf +
               "' '" + (test::OutputFolder() / ("printed-page-long-list-" + std::to_string(k))).string() + "'");
    const Paper paper = PaperOf(pdf);
    const Rect margins = MarginRect(paper.page, App().margins);
    const double bottom = paper.Y(margins.bottom) * 72.0 / kDpi;
    const std::vector<TextBox> boxes = Boxes(pdf);
    for (const std::string& word : words_) {
        const auto n = std::count_if(boxes.begin(), boxes.end(), [&](const TextBox& b) { return b.text == word; });
        EXPECT_EQ(n, 1) << word;
    }
    for (const TextBox& b : boxes) EXPECT_LE(b.yMax, bottom + 1) << b.text << " below the bottom margin";
    for (int k = 2; k <= pages; ++k) {
        const std::string text =
            Output("pdftotext -f " + std::to_string(k) + " -l " + std::to_string(k) + " '" + pdf + "' -");
        EXPECT_NE(text.find("TITLE (continued)"), std::string::npos) << "page " << k;
    }
    EXPECT_EQ(Output("pdftotext -l 1 '" + pdf + "' -").find("continued"), std::string::npos);

    // A puzzle page and its key in one job, as the print command makes them: the key's pages
    // follow the puzzle's, the same words on each.
    const std::string both = temp_.File("long-list-and-key.pdf");
    OwnedDc dc{CreatePdfPrinterDc(both, kPrintDocumentName, PdfPaper::Default, "Quillmaze")};
    ASSERT_TRUE(BeginPagesTo(dc.get(), "TITLE"));
    EXPECT_TRUE(PrintPageTo(p.state, dc.get(), false));
    EXPECT_TRUE(PrintPageTo(p.state, dc.get(), true));
    EXPECT_TRUE(EndPagesTo(dc.get()));
    dc.reset();
    ASSERT_EQ(PageCount(both), 2 * pages);
    const std::vector<TextBox> all = Boxes(both);
    for (const std::string& word : words_) {
        std::vector<int> on;
        for (const TextBox& b : all)
            if (b.text == word) on.push_back(b.page);
        ASSERT_EQ(on.size(), 2u) << word;
        EXPECT_EQ(on[1], on[0] + pages) << word;
    }
}

}  // namespace
}  // namespace qm
