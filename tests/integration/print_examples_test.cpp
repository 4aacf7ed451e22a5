// An example puzzle printed as the user prints it: opened through the Open dialog on the puzzle
// screen, printed from the screen's layout, then from the Print Layout with its own
// puzzle, puzzle and solution each time, to PDF; and `quillmaze print` giving the same pages. The
// pages are left as PNG for people to look at.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "base/Cp1252.h"
#include "engine/Random.h"
#include "engine/WordTable.h"
#include "pages/PageComposition.h"
#include "pages/PageMargins.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"
#include "support/PdfPages.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/ProgramRun.h"
#include "support/Pump.h"
#include "support/ScriptedMouse.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using test::Page;
using test::Paper;

class PrintExamplesTest : public test::ProgramFixture {
protected:
    // Print Puzzle or Print Solution as the menu sends them to the screen.
    std::string Print(const std::string& name, bool solution) {
        const std::string path = pdfs_.File(name + ".pdf");
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(path));
        PostMessage(WM_COMMAND, uint64_t(IdOf(solution ? CommandId::PrintSolution : CommandId::PrintPuzzle)), 0);
        test::PumpAll();
        EXPECT_TRUE(fs::exists(path)) << name;
        return path;
    }

    test::TempDir pdfs_;
};

// Every row of the grid's letters, in order, and every placed word in the text of the page (the
// page's text is UTF-8, the program's Windows-1252).
void ExpectGridAndWords(const std::string& pdf, const LetterGrid& grid, const WordTable& words) {
    std::string all;
    for (const std::string& line : test::TextLines(pdf)) all += line + "\n";
    size_t at = 0;
    for (int r = 1; r <= grid.rows; ++r) {
        std::string bytes;
        for (int c = 1; c <= grid.columns; ++c) bytes += grid.At(r, c).letter;
        const std::string row = Cp1252ToUtf8(bytes);
        const size_t found = all.find(row, at);
        EXPECT_NE(found, std::string::npos) << "row " << r << " (" << row << ") in\n" << all;
        if (found != std::string::npos) at = found + row.size();
    }
    for (int i = 1; i <= words.Count(); ++i) {
        if (!words.Entry(i).placed) continue;
        const std::string word = Cp1252ToUtf8(words.Entry(i).Text());
        EXPECT_NE(all.find(word), std::string::npos) << word;
    }
}

Point CellCentre(const LetterGrid& grid, int row, int column) {
    const Rect r = ToClient(grid.At(row, column).cellRect);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The French example, played and printed: its words keep their accents in the grid, the list
// and on paper, a drag along one finds it, and the fill holds the same accented capitals.
TEST_F(PrintExamplesTest, TheFrenchExampleIsPlayedAndPrintedWithItsAccents) {
    PuzzleScreen* screen = OpenExample("Cuisine.qmz");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    EXPECT_TRUE(ModalHost::Shown().size() == 1) << "the Open dialog and no message";
    const WordTable& table = *screen->state.file.wordTable;
    const LetterGrid& grid = *screen->state.file.grid;
    ASSERT_EQ(table.placedCount, table.Count());
    EXPECT_EQ(table.Entry(1).Text(),
              "CR\xC8MEBR\xDBL\xC9"
              "E");
    const std::string alphabet = FillAlphabet(table);
    EXPECT_EQ(alphabet.substr(26), "\x8C\xC2\xC8\xC9\xCA\xDB");
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            EXPECT_NE(alphabet.find(grid.At(r, c).letter), std::string::npos) << r << ", " << c;
        }
    }

    // Played: a drag from the last letter of the first word to its first finds it.
    const WordEntry& first = table.Entry(1);
    const int foundBefore = std::count_if(table.entries.begin() + 1, table.entries.begin() + table.Count() + 1,
                                          [](const WordEntry& e) { return e.found; });
    EXPECT_EQ(foundBefore, 0);
    test::ScriptedMouse mouse;
    mouse.Press(CellCentre(grid, first.endRow, first.endColumn));
    mouse.MoveTo(CellCentre(grid, first.startRow, first.startColumn));
    mouse.Release();
    mouse.Start();
    test::PumpAll();
    ASSERT_TRUE(mouse.Done());
    EXPECT_TRUE(table.Entry(1).found);
    EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / "cuisine-played.png").string()));

    // Printed: the grid's rows and every word, accents and all, in the page's text.
    const std::string page = Print("cuisine-screen-puzzle", false);
    ExpectGridAndWords(page, grid, table);
    test::Render(page, "cuisine-screen-puzzle");
    PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::PrintLayout)), 0);
    test::PumpAll();
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    const std::string layout = Print("cuisine-layout-puzzle", false);
    const PrintLayoutPuzzle& print = ShownPrintLayout(screen->state)->puzzle;
    ExpectGridAndWords(layout, *print.grid, *print.wordTable);
    std::string all;
    for (const std::string& line : test::TextLines(layout)) all += line + "\n";
    EXPECT_NE(all.find("fran\u00E7aise"), std::string::npos) << all;  // the title
    test::Render(layout, "cuisine-layout-puzzle");
}

TEST_F(PrintExamplesTest, AnExamplePrintsFromTheScreenAndFromThePrintLayout) {
    PuzzleScreen* screen = OpenExample("Planets.qmz");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    ModalHost::ClearShown();

    // From the screen's layout: the page changes nothing the screen shows.
    const PuzzleRecord before = *screen->state.file.puzzleRecord();
    const std::string screenPuzzle = Print("planets-screen-puzzle", false);
    const std::string screenSolution = Print("planets-screen-solution", true);
    EXPECT_EQ(*screen->state.file.puzzleRecord(), before);
    ExpectGridAndWords(screenPuzzle, *screen->state.file.grid, *screen->state.file.wordTable);
    const Paper paper = test::PaperOf(screenPuzzle, pdfs_.File("measure.pdf"));
    const Page puzzle = test::Render(screenPuzzle, "planets-screen-puzzle");
    const Page solution = test::Render(screenSolution, "planets-screen-solution");
    const Rect margins = MarginRect(paper.page, App().margins);
    const ScreenPageBoxes boxes = PlaceScreenPageBoxes(before.puzzleBox, before.listFont.height,
                                                       screen->state.file.wordTable->placedCount, margins);
    const Rect& box = boxes.puzzleBox;
    const auto [outlines, lost] = test::InkDifferences(puzzle, solution, paper.X(box.left) + 3, paper.Y(box.top) + 3,
                                                       paper.X(box.right) - 2, paper.Y(box.bottom) - 2);
    EXPECT_GT(outlines, 1000);
    EXPECT_LT(lost, 20);
    EXPECT_GT(test::InkAlongColumn(puzzle, paper.X(box.left), paper.Y(box.top), paper.Y(box.bottom)), 0.95);

    // From the Print Layout: its own puzzle on the page it shows, nothing in the margins.
    PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::PrintLayout)), 0);
    test::PumpAll();
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    ASSERT_NE(ShownPrintLayout(screen->state), nullptr);
    const PrintLayoutPuzzle& print = ShownPrintLayout(screen->state)->puzzle;
    ASSERT_NE(print.grid, nullptr);
    ModalHost::ClearShown();
    const std::string layoutPuzzle = Print("planets-layout-puzzle", false);
    const std::string layoutSolution = Print("planets-layout-solution", true);
    EXPECT_TRUE(ModalHost::Shown().size() == 2) << "the two dialogs and no message";
    EXPECT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    ExpectGridAndWords(layoutPuzzle, *print.grid, *print.wordTable);
    const Page page = test::Render(layoutPuzzle, "planets-layout-puzzle");
    const Page answers = test::Render(layoutSolution, "planets-layout-solution");
    const Rect& pg = paper.page;
    for (const Page* p : {&page, &answers}) {
        EXPECT_EQ(p->InkCount(paper.X(0), paper.Y(0), paper.X(pg.right), paper.Y(margins.top) - 1), 0);
        EXPECT_EQ(p->InkCount(paper.X(0), paper.Y(0), paper.X(margins.left) - 1, paper.Y(pg.bottom)), 0);
        EXPECT_EQ(p->InkCount(paper.X(margins.right) + 1, paper.Y(0), paper.X(pg.right), paper.Y(pg.bottom)), 0);
        EXPECT_EQ(p->InkCount(paper.X(0), paper.Y(margins.bottom) + 1, paper.X(pg.right), paper.Y(pg.bottom)), 0);
    }
    const Rect& layoutBox = screen->state.file.printLayoutRecord()->puzzleBox;
    const auto [layoutOutlines, layoutLost] =
        test::InkDifferences(page, answers, paper.X(layoutBox.left) - 2, paper.Y(layoutBox.top) - 2,
                             paper.X(layoutBox.right) + 3, paper.Y(layoutBox.bottom) + 3);
    EXPECT_GT(layoutOutlines, 1000);
    EXPECT_LT(layoutLost, 20);
    const auto [elsewhere, elsewhereLost] =
        test::InkDifferences(page, answers, 0, 0, page.width, paper.Y(layoutBox.top) - 3);
    EXPECT_EQ(elsewhere + elsewhereLost, 0) << "outlines only in the puzzle";
}

// `quillmaze print` prints what the screen prints for the same seed. The same example is opened
// through the Open dialog with the generator seeded as --seed seeds it (just before the words are
// placed), printed from the screen and from the Print Layout; the command prints a copy of the
// same name (the title). The four pages of each are rendered to the same pixels and hold the same
// text: the PDF files themselves differ in their dates.
TEST_F(PrintExamplesTest, TheCommandLinePrintsThePagesTheScreenPrintsForTheSameSeed) {
    constexpr uint32_t kSeed = 7;
    const fs::path folder = Puzzles();
    fs::create_directories(folder);
    const fs::path example = BuiltExamples() / "Animals.qmz";
    fs::copy_file(example, folder / "Animals.qmz", fs::copy_options::overwrite_existing);
    test::TempDir cli;
    const std::string copy = cli.File("Animals.qmz");
    fs::copy_file(example, copy);

    ModalAnswer open(IDOK, [](Dialog) { App().random.Seed(kSeed); });
    open.path = (folder / "Animals.qmz").string();
    ModalHost::QueueAnswer(open);
    PuzzleScreen* screen = GoToPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    const struct {
        const char* name;
        bool layout, solution;
    } pages[] = {{"puzzle", false, false},
                 {"solution", false, true},
                 {"layout-puzzle", true, false},
                 {"layout-solution", true, true}};
    std::vector<std::string> printed;
    for (const auto& page : pages) {
        if (page.layout && screen->state.mode != PuzzleMode::PrintLayout) {
            PostMessage(WM_COMMAND, uint64_t(IdOf(CommandId::PrintLayout)), 0);
            test::PumpAll();
            ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
        }
        printed.push_back(Print(std::string("gui-") + page.name, page.solution));
    }

    for (size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(pages[i].name);
        const std::string pdf = cli.File(std::string(pages[i].name) + ".pdf");
        std::vector<std::string> args = {"print", copy, "-o", pdf, "--seed", std::to_string(kSeed)};
        if (pages[i].layout) args.push_back("--layout");
        if (pages[i].solution) args.push_back("--solution");
        const test::ProgramRun run = test::RunProgram(cli, args);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
        const Page gui = test::Render(printed[i], std::string("gui-") + pages[i].name);
        const Page command = test::Render(pdf, std::string("cli-") + pages[i].name);
        ASSERT_GT(gui.width, 0);
        EXPECT_EQ(command.width, gui.width);
        EXPECT_EQ(command.height, gui.height);
        EXPECT_TRUE(command.grey == gui.grey) << "the pages differ";
        EXPECT_EQ(test::TextLines(pdf), test::TextLines(printed[i]));
    }
}

}  // namespace
}  // namespace qm
