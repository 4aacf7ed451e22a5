// Printing a puzzle to PDF through the print dialog, both pages (the automatic page from the
// screen's layout and the layout page), puzzle and solution, read back with poppler: pdftoppm
// for where the ink is, pdftotext for the letters and words. The pages are also left as PNG in
// the test output folder for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/DefaultPrintLayout.h"
#include "features/Borders.h"
#include "pages/PageComposition.h"
#include "pages/PageMargins.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintedPage.h"
#include "puzzle/Building.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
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

using test::InkDifferences;
using test::kDpi;
using test::Output;
using test::Page;
using test::Paper;
using test::Render;
using test::TextLines;

// ---- the fixture: the program started offscreen, the modal host scripted ----

class PrintedPageTest : public test::StartedProgram {
protected:
    // The puzzle is dropped while the program is still running. Left to the fixture's destructor,
    // it would go only after the base class had shut the program down.
    void TearDown() override {
        puzzle_.reset();
        StartedProgram::TearDown();
    }

    // A puzzle of five words, one of them found, its file called TITLE.
    HandPuzzle& MakePuzzle(uint16_t listStyle = 0) {
        // The grid size is not asked for here, so the two size checks below guard the places used:
        // OAK starts in row 8 and YEW in column 10.
        PuzzleRecord record = NewPuzzleRecord();
        record.listStyle = listStyle;
        puzzle_ = std::make_unique<HandPuzzle>(record);
        HandPuzzle& p = *puzzle_;
        // Nothing is written at this path; it just gives the page its title, which the tests look
        // for as TITLE.
        p.state.file.path = temp_.File("TITLE.qmz");
        EXPECT_GE(p.grid().rows, 8);
        EXPECT_GE(p.grid().columns, 10);
        // The arguments after the word are start row, start column, row step and column step.
        // WILLOW runs right from (3,2) to (3,7), OAK goes up and to the right through (8,3), (7,4)
        // and (6,5), and ELM runs backwards from (7,9) to (7,7). No two words share a cell.
        willow_ = p.Place("WILLOW", 3, 2, 0, 1);
        p.Place("MAPLE", 2, 1, 1, 0);
        p.Place("OAK", 8, 3, -1, 1);
        p.Place("ELM", 7, 9, 0, -1);
        p.Place("YEW", 6, 10, -1, 0);
        // ASH is the sixth entry and the one that is found, so it has to show a star in the
        // printed list. The layout fixture clears this mark again in its own copy.
        p.table().Entry(p.Place("ASH", 1, 4, 0, 1)).found = true;
        p.FillRest();
        return p;
    }

    // Prints through the print dialog, answered with a PDF file.
    std::string Print(PuzzleState& state, const std::string& name, bool solution) {
        const std::string path = temp_.File(name + ".pdf");
        // The dialog is modal and takes its answer while the print call runs, so the answer must
        // be queued before that call.
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(path));
        if (solution)
            PrintSolution(state);
        else
            PrintPuzzle(state);
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. A
        // missing file therefore fails here and the caller still goes on.
        EXPECT_TRUE(fs::exists(path)) << name;
        return path;
    }

    Paper PaperOf(const std::string& pdf) { return test::PaperOf(pdf, temp_.File("measure.pdf")); }

    std::unique_ptr<HandPuzzle> puzzle_;
    // Index of WILLOW in the word table, set by MakePuzzle. Entries count from 1.
    int willow_ = 0;
    test::TempDir temp_;
};

using test::InkAlongColumn;
using test::InkAlongRow;

// Takes the rectangle by value, so a grid cell passed in keeps its screen position and only the
// copy moves.
Rect Moved(Rect r, int dx, int dy) {
    r.Offset(dx, dy);
    return r;
}

// ---- the automatic page ----

TEST_F(PrintedPageTest, TheAutomaticPageCentresThePuzzleUnderItsTitleAndOutlinesOnlyTheSolution) {
    // Printing puts the screen's layout back afterwards, so the grid read below still has screen
    // coordinates. Each cell has to be shifted by the boxes' dx and dy before it is looked up on
    // the page.
    HandPuzzle& p = MakePuzzle();
    const std::string puzzlePdf = Print(p.state, "screen-puzzle", false);
    const std::string solutionPdf = Print(p.state, "screen-solution", true);
    const Paper paper = PaperOf(puzzlePdf);
    const Page puzzle = Render(puzzlePdf, "screen-puzzle");
    const Page solution = Render(solutionPdf, "screen-solution");
    ASSERT_GT(puzzle.width, 0);
    ASSERT_GT(solution.width, 0);

    // The expected boxes are worked out from the record and the margins, apart from the print
    // calls, and are then compared with the ink.
    const Rect margins = MarginRect(paper.page, App().margins);
    const ScreenPageBoxes boxes =
        PlaceScreenPageBoxes(p.record().puzzleBox, p.record().listFont.height, p.table().placedCount, margins);
    const Rect& box = boxes.puzzleBox;
    // 72 points is one inch. With a top margin at 36 the box starts at 108, the figure the next
    // test spells out.
    EXPECT_EQ(box.top, margins.top + 72);
    // From here on the box is in pixels of the rendered page. Puzzle and solution share the same
    // paper, so one conversion serves both.
    const int left = paper.X(box.left), top = paper.Y(box.top), right = paper.X(box.right),
              bottom = paper.Y(box.bottom);

    for (const Page* page : {&puzzle, &solution}) {
        // The frame round the puzzle box, and nothing just outside it but the frame's edge.
        EXPECT_GT(InkAlongColumn(*page, left, top, bottom), 0.95);
        EXPECT_GT(InkAlongColumn(*page, right, top, bottom), 0.95);
        EXPECT_GT(InkAlongRow(*page, left, right, top), 0.95);
        EXPECT_GT(InkAlongRow(*page, left, right, bottom), 0.95);
        // The strip is 17 pixels wide and starts 3 pixels away from the edge, so that the
        // thickness of the frame and the rounding to pixels do not count as stray ink.
        EXPECT_EQ(page->InkCount(left - 20, top + 3, left - 3, bottom - 3), 0);
        EXPECT_EQ(page->InkCount(right + 3, top + 3, right + 20, bottom - 3), 0);
        // A letter in every cell, where the grid was moved to.
        for (int r = 1; r <= p.grid().rows; ++r)
            for (int c = 1; c <= p.grid().columns; ++c) {
                const Rect cell = Moved(p.grid().At(r, c).innerRect, boxes.dx, boxes.dy);
                EXPECT_GT(
                    page->InkCount(paper.X(cell.left), paper.Y(cell.top), paper.X(cell.right), paper.Y(cell.bottom)), 0)
                    << "cell " << r << "," << c;
            }
    }

    // The outlines: only on the solution, and only inside the puzzle box.
    const auto [inBoxSolution, inBoxPuzzle] =
        InkDifferences(puzzle, solution, left + 3, top + 3, right - 2, bottom - 2);
    // The first count is the ink found only on the solution, although the puzzle is passed first.
    // Swapping the two names would turn the test round.
    EXPECT_GT(inBoxSolution, 1000);
    // A few pixels are let through here, unlike above and below the box, where the two pages must
    // match exactly.
    EXPECT_LT(inBoxPuzzle, 20);
    const auto [outSolution, outPuzzle] = InkDifferences(puzzle, solution, 0, 0, puzzle.width, top - 3);
    EXPECT_EQ(outSolution + outPuzzle, 0) << "the page above the puzzle is the same";
    const auto [belowSolution, belowPuzzle] =
        InkDifferences(puzzle, solution, 0, bottom + 3, puzzle.width, puzzle.height);
    EXPECT_EQ(belowSolution + belowPuzzle, 0) << "and so is the list";
    // WILLOW's outline runs just inside the top of its row from its first letter's middle to its
    // last's.
    const WordEntry& willow = p.table().Entry(willow_);
    // The entry holds the word's end cells as grid positions, so the outline is looked for from
    // the grid's own rectangles: for WILLOW, columns 2 to 7 of row 3.
    const Rect first = Moved(p.grid().At(willow.startRow, willow.startColumn).cellRect, boxes.dx, boxes.dy);
    const Rect last = Moved(p.grid().At(willow.endRow, willow.endColumn).cellRect, boxes.dx, boxes.dy);
    // The stretch runs between the middles of the end cells, five cell widths for six letters. It
    // is drawn in by 2 pixels at both ends, where the outline starts to turn.
    const int x1 = paper.X((first.left + first.right) / 2) + 2, x2 = paper.X((last.left + last.right) / 2) - 2;
    const int middle = paper.Y((first.top + first.bottom) / 2);
    // Scans down from the top of the row for the first pixel row that is nearly solid on the
    // solution and nearly empty on the puzzle. Asking for both keeps ink common to the two pages
    // from passing as the outline. If there is none, the value stays -1 and the check that it lies
    // inside the row fails.
    int along = -1;
    for (int y = paper.Y(first.top); y < middle && along < 0; ++y)
        if (InkAlongRow(solution, x1, x2, y) > 0.95 && InkAlongRow(puzzle, x1, x2, y) < 0.1) along = y;
    EXPECT_GT(along, paper.Y(first.top)) << "inside the row";
    // The limit is a quarter of the way down the cell. If the row started at pixel 100 with its
    // middle at 120, the line would have to lie above 110.
    EXPECT_LT(along, paper.Y(first.top) + (middle - paper.Y(first.top)) / 2) << "near its top";
    // Its ends are the outer halves of the end cells: they reach just inside the first cell's
    // left edge and the last cell's right edge, half way down.
    for (const int x : {paper.X(first.left) + 4, paper.X(last.right) - 4}) {
        // A window of 7 by 5 pixels is compared with the same window on the puzzle page, because a
        // letter may put ink there on both. More ink on the solution must come from the outline.
        EXPECT_GT(solution.InkCount(x - 3, middle - 2, x + 4, middle + 3),
                  puzzle.InkCount(x - 3, middle - 2, x + 4, middle + 3))
            << x;
    }

    // The title's capitals stand on its base line, half an inch below the top margin.
    int titleBottom = -1;
    // The last inked row before the frame wins. The letters of TITLE have nothing below the base
    // line, so that row is where the title stands.
    for (int y = paper.Y(margins.top); y < top - 3; ++y)
        if (puzzle.InkCount(0, y, puzzle.width, y + 1) > 0) titleBottom = y;
    // One is added because titleBottom is the index of the last inked row, and its lower edge is
    // one further down. YExact keeps the fraction, so the tolerance of one pixel is measured from
    // the unrounded position.
    EXPECT_NEAR(titleBottom + 1, paper.YExact(margins.top + 36), 1.0) << "the ink's lower edge";
    // The list lies in its box under the puzzle.
    const Rect& list = boxes.listBox;
    EXPECT_GT(puzzle.InkCount(paper.X(list.left), paper.Y(list.top), paper.X(list.right), paper.Y(list.bottom)), 500);
    // Under the puzzle the page must stay blank below the list's box, and the next check says the
    // same for the part to the left of it.
    EXPECT_EQ(puzzle.InkCount(paper.X(list.left), paper.Y(list.bottom), paper.X(list.right), puzzle.height), 0);
    EXPECT_EQ(puzzle.InkCount(0, bottom + 3, paper.X(list.left) - 1, puzzle.height), 0);

    // Text stays text: the grid's rows of letters in order, the title and every word.
    for (const std::string& pdf : {puzzlePdf, solutionPdf}) {
        const std::vector<std::string> lines = TextLines(pdf);
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        // The search for a row starts where the row before it ended, which proves their order and
        // not just their presence. A row that is missing leaves the position alone, so the later
        // rows are still looked for and reported.
        size_t at = 0;
        for (int r = 1; r <= p.grid().rows; ++r) {
            std::string row;
            for (int c = 1; c <= p.grid().columns; ++c) row += p.grid().At(r, c).letter;
            // The line break in the search text makes the row end its line, so a row with further
            // text run onto it does not match.
            const size_t found = all.find(row + "\n", at);
            EXPECT_NE(found, std::string::npos) << "row " << r << " (" << row << ") in\n" << all;
            if (found != std::string::npos) at = found + row.size();
        }
        EXPECT_NE(all.find("TITLE"), std::string::npos) << all;
        for (int i = 1; i <= p.table().Count(); ++i)
            EXPECT_NE(all.find(std::string(p.table().Entry(i).Text())), std::string::npos) << p.table().Entry(i).Text();
        EXPECT_NE(all.find("*ASH"), std::string::npos) << "the found word carries its star";
    }
}

TEST_F(PrintedPageTest, AfterTheAutomaticPageTheScreenLayoutIsUnchanged) {
    // The style expected on the page follows the number of placed words and not the style on the
    // screen: one word gives 1, two give 2, and six or none give 3. In the third case style 2 on
    // the screen becomes 1 on the page.
    const struct {
        uint16_t listStyle;
        int words;  // how many of the puzzle's words stay placed
        uint16_t pageStyle;
    } cases[] = {{0, 6, 3}, {3, 6, 3}, {2, 1, 1}, {1, 2, 2}, {0, 0, 3}};
    for (const auto& c : cases) {
        HandPuzzle& p = MakePuzzle(c.listStyle);
        // Takes words out of play from the end of the table. With 2 to keep, entries 3 to 6 lose
        // their mark, and placedCount must fall in step from 6 to 2, as the page's boxes are
        // worked out from that count.
        for (int i = c.words + 1; i <= p.table().Count(); ++i) {
            p.table().Entry(i).placed = false;
            --p.table().placedCount;
        }
        // The list is laid out again for the words that are left before the copies are taken, so
        // the copies hold the layout that printing has to give back.
        LayoutListColumns(p.state.file, p.state.notices, p.record(), p.table(), kListFont);
        // These are copies and not references. A reference would change along with the puzzle, and
        // the comparison would always succeed.
        const PuzzleRecord record = p.record();
        const LetterGrid grid = p.grid();
        const WordTable table = p.table();
        auto same = [&](const char* when) {
            EXPECT_EQ(p.record(), record) << when << ", style " << c.listStyle;
            // The loop below indexes both grids with one counter, so a difference in size has to
            // end the lambda here before cells are read out of range. It ends only this call and
            // not the test.
            ASSERT_EQ(p.grid().cells.size(), grid.cells.size());
            for (size_t k = 0; k < grid.cells.size(); ++k) {
                EXPECT_EQ(p.grid().cells[k].letter, grid.cells[k].letter) << when;
                EXPECT_EQ(p.grid().cells[k].cellRect, grid.cells[k].cellRect) << when << ", cell " << k;
                EXPECT_EQ(p.grid().cells[k].textOrigin, grid.cells[k].textOrigin) << when << ", cell " << k;
                EXPECT_EQ(p.grid().cells[k].innerRect, grid.cells[k].innerRect) << when << ", cell " << k;
            }
            for (int i = 1; i <= table.Count(); ++i)
                EXPECT_EQ(p.table().Entry(i).listRect, table.Entry(i).listRect) << when << ", word " << i;
        };

        // On the page the puzzle and its grid move together, the list under them.
        constexpr Rect kLetterMargins{36, 36, 576, 756};
        // Placing the page directly, without a print job, lets the test look at the layout between
        // the move and the restore. What it returns is needed to undo the move.
        const ScreenPageSaved saved =
            PlaceScreenPageForPrint(p.state.file, p.state.notices, p.state.play, kLetterMargins);
        // Centred between the margins: 155 and 457 have their middle at 306, as do 36 and 576. The
        // top is 72 below the margin at 36.
        EXPECT_EQ(p.record().puzzleBox, (Rect{155, 108, 457, 321}));
        EXPECT_EQ(p.record().listStyle, c.pageStyle) << c.words << " words";
        if (c.pageStyle == 3) {
            // The list starts 10 below the puzzle's bottom edge at 321. In style 3 it is 480 wide
            // about the same middle, 306; in style 1 it takes the puzzle's own left and right
            // edges.
            EXPECT_EQ(p.record().listBox, (Rect{66, 331, 546, 544}));
        } else if (c.pageStyle == 1) {
            EXPECT_EQ(p.record().listBox, (Rect{155, 331, 457, 544}));
        }
        for (int r = 1; r <= grid.rows; ++r)
            for (int col = 1; col <= grid.columns; ++col) {
                // The grid has to make the same move as its box. With the box now at 155, 108, a
                // move of 141, 94 means it stood at 14, 14 on the screen.
                EXPECT_EQ(p.grid().At(r, col).cellRect, Moved(grid.At(r, col).cellRect, 141, 94));
                EXPECT_EQ(p.grid().At(r, col).letter, grid.At(r, col).letter);
            }
        // This must come before the print below, which would otherwise start from the moved layout
        // and save that as the one to put back.
        RestoreScreenPageAfterPrint(p.state.file, p.state.play, saved);
        same("put back");

        // The same promise is checked a second time through the whole path of dialog, job and
        // solution.
        Print(p.state, "unchanged", true);
        same("printed");
    }
}

TEST_F(PrintedPageTest, InLowerCaseTheLettersAndTheListPrintInLowerCase) {
    HandPuzzle& p = MakePuzzle();
    // The setting is held both in the puzzle's record and in the play state, and the test sets the
    // two together.
    p.record().lowerCase = 1;
    p.state.play.lowerCase = true;
    const std::string pdf = Print(p.state, "lower-case", false);
    std::string all;
    for (const std::string& line : TextLines(pdf)) all += line + "\n";
    for (int r = 1; r <= p.grid().rows; ++r) {
        std::string row;
        // Capitals and small letters lie 32 apart in ASCII, so 'W' (87) becomes 'w' (119). The
        // grid itself goes on holding capitals.
        for (int c = 1; c <= p.grid().columns; ++c) row += char(p.grid().At(r, c).letter + 32);
        EXPECT_NE(all.find(row), std::string::npos) << row << " in\n" << all;
    }
    for (const char* word : {"willow", "maple", "oak", "elm", "yew", "*ash"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
    EXPECT_EQ(p.table().Entry(willow_).Text(), "WILLOW") << "the stored words stay capitals";
    EXPECT_EQ(p.grid().At(3, 2).letter, 'W');
}

// ---- the job ----

TEST_F(PrintedPageTest, CancelInThePrintDialogPrintsNothing) {
    HandPuzzle& p = MakePuzzle();
    const PuzzleRecord record = p.record();
    ModalHost::QueueAnswer(IDCANCEL);
    PrintSolution(p.state);
    EXPECT_EQ(p.record(), record);
    const std::vector<ModalRecord>& shown = ModalHost::Shown();
    ASSERT_EQ(shown.size(), 1u) << "the dialog, and no message";
    EXPECT_EQ(shown[0].kind, ModalKind::CommonDialog);
    EXPECT_EQ(shown[0].caption, "Print");
    EXPECT_EQ(shown[0].text, "Quillmaze");
    EXPECT_EQ(shown[0].result, IDCANCEL);
    // The puzzle's own file was named but never written, so anything in the folder would have come
    // from the print.
    EXPECT_TRUE(fs::is_empty(temp_.Path())) << "no file";
}

TEST_F(PrintedPageTest, AFailingJobIsReportedAtEveryStepAndStillEnded) {
    // A job that could not start is still taken through its remaining calls, and each of them
    // reports its own failure. /dev/full can be opened but refuses what is written, so there the
    // trouble first shows when the job is ended.
    const struct {
        const char* what;
        std::string path;
        std::vector<std::pair<std::string, std::string>> reports;  // message, caption (the code)
    } cases[] = {
        {"a folder that is not there",
         temp_.File("gone/page.pdf"),
         {{"StartDoc Failed", "2"}, {"StartPage Failed", "22"}, {"EndPage Failed", "22"}, {"EndDoc Failed", "22"}}},
        {"a full disk", "/dev/full", {{"EndDoc Failed", "5"}}},
    };
    for (const auto& c : cases) {
        HandPuzzle& p = MakePuzzle();
        // Drops what the previous case showed, since the records are counted and indexed from the
        // start below.
        ModalHost::ClearShown();
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(c.path));
        PrintPuzzle(p.state);
        const std::vector<ModalRecord>& shown = ModalHost::Shown();
        // The extra one is the print dialog itself at index 0, so report k is record k + 1. Four
        // reports make five records. The ASSERT keeps the loop from reading past the end.
        ASSERT_EQ(shown.size(), c.reports.size() + 1) << c.what;
        for (size_t k = 0; k < c.reports.size(); ++k) {
            EXPECT_EQ(shown[k + 1].kind, ModalKind::MessageBox) << c.what;
            EXPECT_EQ(shown[k + 1].text, c.reports[k].first) << c.what;
            EXPECT_EQ(shown[k + 1].caption, c.reports[k].second) << c.what;
        }
    }
}

TEST_F(PrintedPageTest, WithoutAPrinterThePageIsLetter) {
    EXPECT_EQ(PrinterPageRect(nullptr), kLetterPage);
    // A machine may or may not have a printer, so both outcomes pass here. What must hold is that
    // the two ways of asking for the default printer agree.
    Dc dc = GetDefaultPrinterDC();
    if (dc) {
        EXPECT_GT(PrinterPageRect(dc).right, 0);
        DeleteDc(dc);
    }
    Dc platformDefault = CreateDefaultPrinterDc();
    EXPECT_EQ(dc != nullptr, platformDefault != nullptr);
    if (platformDefault) DeleteDc(platformDefault);
}

// ---- the layout page ----

Bitmap SolidPicture(int width, int height, ColorRef colour) {
    // The caller gets the bitmap and has to see to its release; the brush and the memory DC end
    // here. The stock brush belongs to the system and is not deleted.
    Bitmap bitmap = CreateBitmap(width, height);
    Dc dc = CreateMemoryDc();
    Bitmap old = SelectBitmap(dc, bitmap);
    Brush brush = CreateSolidBrush(colour);
    FillRect(dc, Rect{0, 0, width, height}, brush);
    // A white cross, so the picture's own orientation would show.
    FillRect(dc, Rect{0, height / 2 - 2, width, height / 2 + 2}, GetStockBrush(StockBrush::White));
    DeleteObject(brush);
    // The bitmap is taken out of the DC before the DC goes, so that the caller receives one that
    // is not selected anywhere.
    SelectBitmap(dc, old);
    DeleteDc(dc);
    return bitmap;
}

// The layout page draws from print_, which has its own grid and word table. The screen's puzzle
// beside it can therefore be checked for being left alone.
class LayoutPageTest : public PrintedPageTest {
protected:
    // The print layout made from the screen's, with a pattern border, grid lines, a framed list,
    // four pictures (one reaching into the top-left margin) and a title that starts in the left
    // margin; the print puzzle is the screen's, moved into the layout's puzzle box.
    HandPuzzle& MakeLayout() {
        HandPuzzle& p = MakePuzzle();
        // The page of the printer the dialog gives, for what must stay inside its margins.
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(temp_.File("measure.pdf")));
        // No job is started on this DC; it is wanted just for the size of its page, and it is
        // deleted here.
        Dc dc = PrintDialog("Quillmaze");
        const Rect m = MarginRect(PrinterPageRect(dc), App().margins);
        if (dc) DeleteDc(dc);
        // Forgets the dialog used for measuring, so a test sees only what its own printing shows.
        ModalHost::ClearShown();
        PrintLayoutRecord layout = BuildDefaultPrintLayout(p.record(), "Garden Trees and Hedges", Size{260, 21});
        layout.borderStyle = kPatternBorder;
        layout.borderPattern = 3;
        layout.titleBox.left = 10;
        layout.pictureBoxes[0] = Rect{0, 0, 120, 90};
        // The other three pictures are placed from the margins and stay 30 points inside them,
        // which clears the border running at 20. They must come out whole, while the first one is
        // cut.
        layout.pictureBoxes[1] = Rect{m.right - 120, m.top + 30, m.right - 30, m.top + 90};
        layout.pictureBoxes[2] = Rect{m.left + 30, m.bottom - 100, m.left + 130, m.bottom - 30};
        layout.pictureBoxes[3] = Rect{m.right - 130, m.bottom - 100, m.right - 30, m.bottom - 30};
        layout.listBox.left = m.left + 40;
        layout.listBox.right = m.right - 40;
        // The file receives a copy, so every change to the layout has to be made above this line.
        p.state.file.parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>(layout));
        const ColorRef colours[4] = {Rgb(200, 0, 0), Rgb(0, 0, 160), Rgb(0, 120, 0), Rgb(90, 0, 90)};
        for (int i = 0; i < 4; ++i)
            p.state.file.parts.SetLayoutPicture(i, std::make_unique<BitmapPicture>(SolidPicture(80, 60, colours[i])));
        // The screen's words as the layout's own puzzle.
        print_ = PrintLayoutPuzzle{};
        // print_ was emptied just before, because a test may call MakeLayout more than once and
        // nothing of the earlier puzzle may stay.
        PrintLayoutPuzzle& print = print_;
        // Deep copies: sizing the grid for the paper and clearing the found marks must not reach
        // the screen's puzzle.
        print.grid = std::make_unique<LetterGrid>(p.grid());
        print.wordTable = std::make_unique<WordTable>(p.table());
        for (int i = 1; i <= print.wordTable->Count(); ++i) print.wordTable->Entry(i).found = false;
        // Reads the print layout back from the file, so the record must have been set by now. The
        // letters are centred afterwards, because their places depend on the cells sized here.
        SizeGrid(p.state.file, p.state.notices, p.state.play, true, *p.state.file.printLayoutRecord(), *print.grid);
        CentreLetters(*print.grid);
        print.gridLines = true;
        print.printListBox = true;
        return p;
    }

    // The layout page printed as one job through the print dialog, answered with `path`.
    void PrintLayoutTo(HandPuzzle& p, const std::string& path, bool solution) {
        // Makes no check for the file, so it also serves the job that is meant to fail.
        test::PrintLayoutPageTo(p.state, print_, path, solution);
    }
    std::string PrintLayout(HandPuzzle& p, const std::string& name, bool solution) {
        const std::string path = temp_.File(name + ".pdf");
        PrintLayoutTo(p, path, solution);
        EXPECT_TRUE(fs::exists(path)) << name;
        return path;
    }

    PrintLayoutPuzzle print_;
};

TEST_F(LayoutPageTest, TheLayoutPageShowsEverythingWhereTheRecordPutsItAndNothingInTheMargins) {
    HandPuzzle& p = MakeLayout();
    const PuzzleRecord screenRecord = p.record();
    const std::string puzzlePdf = PrintLayout(p, "layout-puzzle", false);
    const std::string solutionPdf = PrintLayout(p, "layout-solution", true);
    EXPECT_EQ(p.record(), screenRecord) << "the screen's layout is not touched";
    const Paper paper = PaperOf(puzzlePdf);
    const Page puzzle = Render(puzzlePdf, "layout-puzzle");
    const Page solution = Render(solutionPdf, "layout-solution");
    ASSERT_GT(puzzle.width, 0);
    const PrintLayoutRecord& layout = *p.state.file.printLayoutRecord();
    const Rect margins = MarginRect(paper.page, App().margins);
    const LetterGrid& grid = *print_.grid;

    for (const Page* page : {&puzzle, &solution}) {
        // Nothing in the margins, though a picture and the title reach into them.
        const Rect& pg = paper.page;
        // The four strips together cover the margins on every side, corners included. Each stops
        // one pixel short of the printable area to allow for rounding.
        EXPECT_EQ(page->InkCount(paper.X(0), paper.Y(0), paper.X(pg.right), paper.Y(margins.top) - 1), 0);
        EXPECT_EQ(page->InkCount(paper.X(0), paper.Y(0), paper.X(margins.left) - 1, paper.Y(pg.bottom)), 0);
        EXPECT_EQ(page->InkCount(paper.X(margins.right) + 1, paper.Y(0), paper.X(pg.right), paper.Y(pg.bottom)), 0);
        EXPECT_EQ(page->InkCount(paper.X(0), paper.Y(margins.bottom) + 1, paper.X(pg.right), paper.Y(pg.bottom)), 0);
        // The part of the first picture inside the margins prints; the border runs 20 points in.
        EXPECT_GT(page->InkCount(paper.X(margins.left) + 1, paper.Y(margins.top) + 1, paper.X(margins.left + 18),
                                 paper.Y(margins.top + 18)),
                  0);
        // Taken from the middle of the left side, 200 points away from the top and bottom margins,
        // where neither the corners nor the pictures add ink.
        EXPECT_GT(InkAlongColumn(*page, paper.X(margins.left + 20) + 1, paper.Y(margins.top + 200),
                                 paper.Y(margins.bottom - 200)),
                  0.9);
        // The other pictures fill their boxes.
        for (int k = 1; k < 4; ++k) {
            const Rect& b = layout.pictureBoxes[k];
            // The measured box is 2 pixels smaller on every side, hence the 4 off each length. A
            // box of 100 by 80 pixels gives 96 times 76, or 7296, of which 5836 must be inked. The
            // white band takes 4 of the picture's 60 rows, about 7 percent, so a full picture
            // passes easily.
            const int area = (paper.X(b.right) - paper.X(b.left) - 4) * (paper.Y(b.bottom) - paper.Y(b.top) - 4);
            EXPECT_GT(
                page->InkCount(paper.X(b.left) + 2, paper.Y(b.top) + 2, paper.X(b.right) - 2, paper.Y(b.bottom) - 2),
                area * 8 / 10)
                << "picture " << k;
        }
        // A letter in every cell; the grid lines between the cells.
        for (int r = 1; r <= grid.rows; ++r)
            for (int c = 1; c <= grid.columns; ++c) {
                const Rect& cell = grid.At(r, c).innerRect;
                EXPECT_GT(page->InkCount(paper.X(cell.left) + 1, paper.Y(cell.top) + 1, paper.X(cell.right) - 1,
                                         paper.Y(cell.bottom) - 1),
                          0)
                    << "cell " << r << "," << c;
            }
        const Rect& topLeft = grid.At(1, 1).cellRect;
        const Rect& bottomRight = grid.At(grid.rows, grid.columns).cellRect;
        // One line of each direction stands for the rest: the one under row 2 here, and the one to
        // the right of column 3 below.
        EXPECT_GT(InkAlongRow(*page, paper.X(topLeft.left), paper.X(bottomRight.right),
                              paper.Y(grid.At(2, 1).cellRect.bottom)),
                  0.95);
        EXPECT_GT(InkAlongColumn(*page, paper.X(grid.At(1, 3).cellRect.right), paper.Y(topLeft.top),
                                 paper.Y(bottomRight.bottom)),
                  0.95);
        // The list in its frame.
        const Rect& list = layout.listBox;
        EXPECT_GT(InkAlongRow(*page, paper.X(list.left), paper.X(list.right), paper.Y(list.top)), 0.95);
        EXPECT_GT(page->InkCount(paper.X(list.left) + 3, paper.Y(list.top) + 3, paper.X(list.right) - 3,
                                 paper.Y(list.bottom) - 3),
                  300);
    }
    const Rect& box = layout.puzzleBox;
    // The area reaches a little past the box, so that its edge is compared too.
    const auto [onlySolution, onlyPuzzle] = InkDifferences(
        puzzle, solution, paper.X(box.left) - 2, paper.Y(box.top) - 2, paper.X(box.right) + 3, paper.Y(box.bottom) + 3);
    EXPECT_GT(onlySolution, 1000);
    EXPECT_LT(onlyPuzzle, 20);
    const auto [elsewhereSolution, elsewherePuzzle] =
        InkDifferences(puzzle, solution, 0, paper.Y(box.bottom) + 3, puzzle.width, puzzle.height);
    EXPECT_EQ(elsewhereSolution + elsewherePuzzle, 0);

    for (const std::string& pdf : {puzzlePdf, solutionPdf}) {
        std::string all;
        for (const std::string& line : TextLines(pdf)) all += line + "\n";
        size_t at = 0;
        for (int r = 1; r <= grid.rows; ++r) {
            std::string row;
            for (int c = 1; c <= grid.columns; ++c) row += grid.At(r, c).letter;
            const size_t found = all.find(row + "\n", at);
            EXPECT_NE(found, std::string::npos) << "row " << r << " (" << row << ") in\n" << all;
            if (found != std::string::npos) at = found + row.size();
        }
        for (int i = 1; i <= print_.wordTable->Count(); ++i) {
            const std::string word(print_.wordTable->Entry(i).Text());
            EXPECT_NE(all.find(word), std::string::npos) << word;
        }
        // ASH is found on the screen, but MakeLayout cleared the marks in the copy, so a star here
        // would mean that the screen's table had been printed.
        EXPECT_EQ(all.find('*'), std::string::npos) << "nothing is found on the print layout";
    }
}

TEST_F(LayoutPageTest, AJobThatNeverStartedReportsEveryPictureItCouldNotPrint) {
    HandPuzzle& p = MakeLayout();
    // That leaves slots 0, 1 and 3, which is why the expected list has three StretchDIBits reports
    // and not four.
    p.state.file.parts.SetLayoutPicture(2, nullptr);  // an empty slot prints nothing, and says nothing
    PrintLayoutTo(p, temp_.File("gone/page.pdf"), false);
    // The print dialog is recorded as well, so just the message boxes are gathered. Comparing
    // whole lists then checks number and order: the pictures fail between the start and the end of
    // the page.
    std::vector<std::string> reports;
    for (const ModalRecord& r : ModalHost::Shown())
        if (r.kind == ModalKind::MessageBox) reports.push_back(r.text);
    const std::vector<std::string> expected = {"StartDoc Failed",      "StartPage Failed",     "StretchDIBits Failed",
                                               "StretchDIBits Failed", "StretchDIBits Failed", "EndPage Failed",
                                               "EndDoc Failed"};
    EXPECT_EQ(reports, expected);
}

TEST_F(LayoutPageTest, AGridWithoutRowsOrColumnsPrintsNoLines) {
    // Both ways of being empty are tried, since a grid with rows but no columns could still draw
    // lines, and so could the reverse.
    for (const auto& [rows, columns] : {std::pair{0, 5}, std::pair{5, 0}}) {
        HandPuzzle& p = MakeLayout();
        print_.grid = std::make_unique<LetterGrid>();  // no cells beyond those it holds
        ResetGrid(*print_.grid, rows, columns);
        const std::string pdf = PrintLayout(p, "no-grid", false);
        const Paper paper = PaperOf(pdf);
        const Page page = Render(pdf, "no-grid");
        // The place is taken from the layout record, as an empty grid has no cells to measure
        // from.
        const Rect& box = p.state.file.printLayoutRecord()->puzzleBox;
        // Grid lines replace the frame, so the box is empty: no letters, lines or frame.
        EXPECT_EQ(
            page.InkCount(paper.X(box.left) - 3, paper.Y(box.top) - 3, paper.X(box.right) + 3, paper.Y(box.bottom) + 3),
            0)
            << rows << " x " << columns;
    }
}

}  // namespace
}  // namespace qm
