// `quillmaze print` of class sets, refusals of files that are no puzzle, and what the commands
// say on standard error: the program's own binary, its PDFs read back with poppler.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/Records.h"
#include "support/PdfPages.h"
#include "support/ProgramRun.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::RunProgram;

using test::ExitCode;

// The rows of the "grid" member of grid's JSON.
std::vector<std::string> RowsOf(const std::string& json) {
    std::vector<std::string> rows;
    // The text searched for is 9 characters long, which is why the cut below starts at from + 9.
    // Without a match, from is npos and the second find returns npos as well.
    const size_t from = json.find("\"grid\": [");
    const size_t to = json.find(']', from);
    // A missing or unclosed member gives no rows, and HasAllRows turns that into a failure rather
    // than a page that passes with nothing to compare.
    if (from == std::string::npos || to == std::string::npos) return rows;
    const std::string grid = json.substr(from + 9, to - from - 9);
    // Quotes are taken in pairs: at is the opening one, end the closing one. In "AB", "CD" the
    // first pass has at 0 and end 3 and keeps AB.
    for (size_t at = grid.find('"'); at != std::string::npos; at = grid.find('"', at + 1)) {
        const size_t end = grid.find('"', at + 1);
        if (end == std::string::npos) break;
        rows.push_back(grid.substr(at + 1, end - at - 1));
        // Moving to the closing quote makes the next find start behind it; otherwise the comma
        // between two rows would be read as a row.
        at = end;
    }
    return rows;
}

// Counts pages by pdfinfo's "Pages:" line; atoi skips the padding behind those 6 characters.
// Without such a line the result is -1, which matches no count a test expects.
int PageCount(const std::string& pdf) {
    std::istringstream info(test::Output("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
    return -1;
}

// The key is matched at the start of a line and includes its colon, as in "Page size:". The value
// is the rest of the line after the padding; the result is empty when no line starts with the key.
std::string InfoLine(const std::string& pdf, const std::string& key) {
    std::istringstream info(test::Output("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(info, line);)
        if (line.rfind(key, 0) == 0) return line.substr(line.find_first_not_of(' ', key.size()));
    return {};
}

// The letters of one page, read back word by word with their boxes (pdftotext -bbox), joined
// into lines: every word whose box starts at the same height is one line, left to right.
std::vector<std::string> PageLines(const std::string& pdf, int page) {
    // Pages count from 1, and giving the same number to -f and -l limits the output to that page.
    const std::string xml =
        test::Output("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
    // Both maps are ordered by key, so walking them gives lines from top to bottom and words from
    // left to right, whatever order the PDF drew them in.
    std::map<long, std::map<long, std::string>> byRow;
    for (size_t at = xml.find("<word "); at != std::string::npos; at = xml.find("<word ", at + 1)) {
        // Both attributes and the closing tag are looked for from this word's own tag onward, so
        // the first match belongs to this word.
        const size_t x = xml.find("xMin=\"", at), y = xml.find("yMin=\"", at);
        const size_t text = xml.find('>', at), end = xml.find("</word>", at);
        if (x == std::string::npos || y == std::string::npos || end == std::string::npos) break;
        // Skips the 6 characters of xMin=" and lets atof stop at the closing quote. The left edge
        // is kept in tenths of a point, so 72.34 becomes 723 and letters standing close together
        // keep their order.
        const long left = std::lround(std::atof(xml.c_str() + x + 6) * 10);
        const long top = std::lround(std::atof(xml.c_str() + y + 6));
        // Appending matters when two words round to the same place: both stay in the line instead
        // of the second replacing the first.
        byRow[top][left] += xml.substr(text + 1, end - text - 1);
    }
    std::vector<std::string> lines;
    for (const auto& [top, words] : byRow) {
        std::string line;
        // Words are joined without spaces, so grid letters that were read back one by one form the
        // same string as a row of the JSON. Texts looked for in these lines must therefore be
        // written without spaces too.
        for (const auto& [left, word] : words) line += word;
        lines.push_back(line);
    }
    return lines;
}

// A match anywhere in a line is enough, because a row of the grid can share its height on the page
// with other text.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string Lower(std::string text) {
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its
    // behaviour is undefined.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every row of the arrangement is a line of the page; a puzzle shown in lower case prints its
// letters so.
bool HasAllRows(const std::vector<std::string>& lines, const std::vector<std::string>& rows) {
    // With no rows the loop below would find nothing missing and report success, so an arrangement
    // that could not be read has to fail here.
    if (rows.empty()) return false;
    // Both sides are lowered, so the letters' case never decides. Only the presence of each row is
    // checked, not the order of the rows or how often they occur.
    std::vector<std::string> lowered;
    for (const std::string& line : lines) lowered.push_back(Lower(line));
    for (const std::string& row : rows)
        if (!HasLine(lowered, Lower(row))) return false;
    return true;
}

// Gives each test a folder of its own with two puzzles in it: a small one written here and a copy
// of a built one. Tests run the program on them and compare its PDFs with what the grid command
// reports for the same seed.
class PrintCommandTest : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are initialised from it, and members are
    // initialised in the order they are declared.
    test::TempDir dir;
    std::string farm = dir.File("farm.qmz");
    std::string animals = dir.File("Animals.qmz");

    void SetUp() override {
        // Cow stands twice on purpose: runs that load this puzzle report the duplicate on standard
        // error, and several tests compare that message exactly.
        WritePuzzle(farm, "Hen\r\nGoose\r\nCow\r\nCow\r\nPig");
        // The puzzle is found relative to the running test binary, two folders up and then in
        // src/Puzzles, so the working directory does not matter but the layout of the build tree
        // does. If the file is not there, copy_file throws and the test fails in its setup.
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / ".." / ".." / "src" / "Puzzles";
        fs::copy_file(built / "Animals.qmz", animals);
    }

    // Builds a puzzle file of two numbered parts: 0 holds the word list, filled up with zeros to
    // kWordListBlockSize, and 4 holds the encoded record. The words must be no longer than that
    // block, since they are copied into it as they are.
    static void WritePuzzle(const std::string& path, const std::string& words) {
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        std::memcpy(list.data(), words.data(), words.size());
        PuzzleRecord record = NewPuzzleRecord();
        record.listStyle = 2;
        record.listBox = {14, 240, 300, 330};
        const PuzzleRecordBytes bytes = EncodePuzzleRecord(record);
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the program is run on it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }

    // Asks the program itself for the arrangement of a seed, which the tests then look for on
    // printed pages. Print and grid are thus held to the same result without any grid being
    // written down here.
    std::vector<std::string> GridRows(const std::string& puzzle, uint32_t seed) {
        ProgramRun run = RunProgram(dir, {"grid", puzzle, "--seed", std::to_string(seed)});
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(ExitCode(run), 0) << run.err;
        return RowsOf(run.out);
    }
};

// Page i of the run is arranged with seed S+i-1, the keys follow in the same order and show the
// same arrangements with the outlines.
TEST_F(PrintCommandTest, EveryPageIsTheGridOfItsSeedAndTheKeysFollowInOrder) {
    const std::string pdf = dir.File("class.pdf");
    // Two files with two copies each make 4 puzzle pages, and --key adds 4 more, hence the 8 pages
    // below.
    ProgramRun run = RunProgram(dir, {"print", farm, animals, "-o", pdf, "--copies", "2", "--key", "--seed", "100"});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    ASSERT_EQ(PageCount(pdf), 8);
    // The seed runs on across files instead of starting again: the farm's copies take 100 and 101,
    // so the first Animals page has 102.
    const std::vector<std::pair<std::string, uint32_t>> pages = {
        {farm, 100}, {farm, 101}, {animals, 102}, {animals, 103}};
    std::vector<std::vector<std::string>> seen;
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const std::vector<std::string> rows = GridRows(pages[i].first, pages[i].second);
        // With i counted from 0, puzzle i is on page i + 1 and its key four pages later: the first
        // Animals sheet, i = 2, is on page 3 and its key on page 7.
        EXPECT_TRUE(HasAllRows(PageLines(pdf, int(i + 1)), rows));
        EXPECT_TRUE(HasAllRows(PageLines(pdf, int(i + 5)), rows)) << "its key";
        // A neighbour's arrangement is not on the page: the seeds really differ.
        const std::vector<std::string> other = GridRows(pages[i].first, pages[i].second + 1);
        // If neighbouring seeds gave equal rows, the page checks above would also pass for a page
        // made with the wrong seed.
        EXPECT_NE(rows, other);
        seen.push_back(rows);
    }
    // Entries 0 and 1 are the two copies of the farm, 2 and 3 those of Animals.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[2], seen[3]);
    // The keys carry the outlines: more ink than their puzzles.
    for (int page : {1, 3}) {
        const std::string one = dir.File("one.pdf"), key = dir.File("key.pdf");
        const std::string file = page == 1 ? farm : animals;
        // These are the seeds that pages 1 and 3 had in the class set above.
        const std::string seed = page == 1 ? "100" : "102";
        ASSERT_EQ(ExitCode(RunProgram(dir, {"print", file, "-o", one, "--seed", seed})), 0);
        // The same file and seed as the run before give the same letters, so any additional ink
        // comes from what --solution draws. The margin of 200 keeps slight differences in
        // rendering from counting as outlines.
        ASSERT_EQ(ExitCode(RunProgram(dir, {"print", file, "-o", key, "--seed", seed, "--solution"})), 0);
        const test::Page a = test::Render(one, "class-puzzle"), b = test::Render(key, "class-key");
        EXPECT_GT(b.InkCount(0, 0, b.width, b.height), a.InkCount(0, 0, a.width, a.height) + 200) << page;
    }
}

// A list too long for its sheet goes on over more pages; the copies and the keys count sheets,
// and each key has as many pages as its puzzle, after all the puzzles' pages.
TEST_F(PrintCommandTest, ASheetWhoseListGoesOnOverMorePagesKeepsItsKeyInStep) {
    const std::string long_ = dir.File("long.qmz");
    {
        std::string words;
        // Makes 150 different words of four letters, from QAAZ for 0 to QFTZ for 149 (149 / 26 is
        // 5, remainder 19). With the line ends the list is 900 bytes long.
        for (int i = 0; i < 150; ++i) words += std::string{'Q', char('A' + i / 26), char('A' + i % 26), 'Z'} + "\r\n";
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        // Strictly less, so the copy stays inside the block and at least one zero follows the last
        // word.
        ASSERT_LT(words.size(), list.size());
        std::memcpy(list.data(), words.data(), words.size());
        PuzzleRecord record = NewPuzzleRecord();
        record.puzzleBox = {14, 14, 534, 414};
        record.puzzleFont.height = 11;
        const PuzzleRecordBytes bytes = EncodePuzzleRecord(record);
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        std::ofstream(long_, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    const std::string alone = dir.File("alone.pdf");
    // The long puzzle is printed alone first to learn how many pages one sheet takes. Under
    // --strict, words that could not be placed would give status 3, so a 0 also says that every
    // word found a place.
    ProgramRun one = RunProgram(dir, {"print", long_, "-o", alone, "--seed", "5", "--strict"});
    ASSERT_EQ(ExitCode(one), 0) << one.err;
    const int sheet = PageCount(alone);
    // With a single page nothing would be continued, and the rest of the test would prove nothing
    // about sheets of several pages.
    ASSERT_GE(sheet, 2);
    // The heading is written without a space because PageLines joins the words of a line directly.
    EXPECT_TRUE(HasLine(PageLines(alone, 2), "long(continued)"));

    const std::string pdf = dir.File("class.pdf");
    ProgramRun run = RunProgram(dir, {"print", long_, farm, "-o", pdf, "--copies", "2", "--key", "--seed", "5"});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    // Two copies of the long sheet plus two single farm pages. If a sheet takes 2 pages, that is 6
    // puzzle pages and 12 with the keys.
    const int puzzles = 2 * sheet + 2;
    ASSERT_EQ(PageCount(pdf), 2 * puzzles);
    // Sheets in order: the long puzzle's two copies, then the farm's; then their keys the same way.
    const std::vector<std::pair<int, uint32_t>> firstPages = {{1, 5}, {1 + sheet, 6}};
    // With sheets of 2 pages the copies start on pages 1 and 3 and their keys on pages 7 and 9.
    // The second copy has seed 6 although it is the third page: seeds count sheets, not pages.
    for (const auto& [page, seed] : firstPages) {
        SCOPED_TRACE(page);
        const std::vector<std::string> rows = GridRows(long_, seed);
        EXPECT_TRUE(HasAllRows(PageLines(pdf, page), rows));
        EXPECT_TRUE(HasAllRows(PageLines(pdf, page + puzzles), rows)) << "its key";
        EXPECT_TRUE(HasLine(PageLines(pdf, page + puzzles + 1), "long(continued)")) << "its key goes on too";
    }
    // The farm comes after two long sheets, so its first copy has seed 7 however many pages those
    // took. With 2 pages to a sheet it is page 5, and its key is page 11.
    EXPECT_TRUE(HasAllRows(PageLines(pdf, 2 * sheet + 1), GridRows(farm, 7)));
    EXPECT_TRUE(HasAllRows(PageLines(pdf, puzzles + 2 * sheet + 1), GridRows(farm, 7)));
}

// Takes the seed the program reports and feeds it to grid: the arrangement must be the one just
// printed, or the reported seed would be of no use for printing the sheet again.
TEST_F(PrintCommandTest, WithoutASeedOneIsDrawnAndToldSoTheSheetsCanBeMadeAgain) {
    std::set<std::string> told;
    for (int i = 0; i < 3; ++i) {
        const std::string pdf = dir.File("r" + std::to_string(i) + ".pdf");
        ProgramRun run = RunProgram(dir, {"print", farm, "-o", pdf});
        ASSERT_EQ(ExitCode(run), 0) << run.err;
        // Must hold before the cut below, which drops these 5 characters. The seed has to be the
        // first line, since the farm's duplicate word is reported on standard error as well.
        ASSERT_EQ(run.err.rfind("seed ", 0), 0u) << run.err;
        // For "seed 123" and a line end at 8, the length is 8 - 5 = 3, which leaves just the
        // digits.
        const std::string seed = run.err.substr(5, run.err.find('\n') - 5);
        told.insert(seed);
        EXPECT_TRUE(HasAllRows(PageLines(pdf, 1), GridRows(farm, uint32_t(std::stoul(seed))))) << seed;
    }
    // Runs in the same second differ.
    EXPECT_EQ(told.size(), 3u);
}

// Thirty copies with keys make 60 pages, yet the file must stay under a million bytes. Equal
// pdffonts listings for 60 pages and for one show that the fonts are shared rather than embedded
// again for each page.
TEST_F(PrintCommandTest, AClassSetIsOneSmallDocumentOnTheChosenPaper) {
    const std::string pdf = dir.File("thirty.pdf"), one = dir.File("one.pdf");
    ProgramRun run = RunProgram(dir, {"print", animals, "-o", pdf, "--copies", "30", "--key", "--seed", "1"});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    EXPECT_EQ(PageCount(pdf), 60);
    EXPECT_LT(fs::file_size(pdf), 1000000u);
    ASSERT_EQ(ExitCode(RunProgram(dir, {"print", animals, "-o", one, "--seed", "1"})), 0);
    // Each font once, as in a document of one page.
    EXPECT_EQ(test::Output("pdffonts '" + pdf + "'"), test::Output("pdffonts '" + one + "'"));

    struct Case {
        const char* paper;
        const char* size;
    };
    // Both rounds write to the same file, so the Creator and Title checks after the loop read the
    // letter sheet of the farm.
    for (const Case c : {Case{"a4", "595 x 842 pts (A4)"}, Case{"letter", "612 x 792 pts (letter)"}}) {
        ProgramRun p = RunProgram(dir, {"print", farm, "-o", one, "--paper", c.paper, "--seed", "1"});
        ASSERT_EQ(ExitCode(p), 0) << p.err;
        EXPECT_EQ(InfoLine(one, "Page size:"), c.size);
    }
    EXPECT_EQ(InfoLine(one, "Creator:"), "Quillmaze 0.1.0");
    // The farm was given no title of its own and is printed without --layout; the title is the
    // file's name without its extension.
    EXPECT_EQ(InfoLine(one, "Title:"), "farm");
}

// Without a printer and without --paper the sheet is the paper of the user's locale; --paper
// overrides it.
TEST_F(PrintCommandTest, WithoutPaperTheLocalesPaperIsTheSheet) {
    const std::string pdf = dir.File("locale.pdf");
    // A null pointer stands for a variable that is not set, and paper holds additional arguments,
    // empty when --paper is not given.
    struct Case {
        const char* lcAll;
        const char* lcPaper;
        const char* lang;
        std::vector<std::string> paper;
        const char* size;
    };
    // The rows fix the order of precedence: LC_PAPER wins over LANG, LC_ALL wins over LC_PAPER,
    // LANG counts when it stands alone, and with none of them set the sheet is A4. The last two
    // rows let --paper contradict the locale.
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", {}, "612 x 792 pts (letter)"},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", {}, "595 x 842 pts (A4)"},
        {nullptr, nullptr, "en_CA.UTF-8", {}, "612 x 792 pts (letter)"},
        {"de_DE.UTF-8", "en_US.UTF-8", nullptr, {}, "595 x 842 pts (A4)"},
        {nullptr, nullptr, nullptr, {}, "595 x 842 pts (A4)"},
        {nullptr, "en_US.UTF-8", nullptr, {"--paper", "a4"}, "595 x 842 pts (A4)"},
        {nullptr, "de_DE.UTF-8", nullptr, {"--paper", "letter"}, "612 x 792 pts (letter)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"print", farm, "-o", pdf, "--seed", "1"};
        args.insert(args.end(), c.paper.begin(), c.paper.end());
        ProgramRun run = RunProgram(dir, args, [&c] {
            const std::pair<const char*, const char*> values[] = {
                {"LC_ALL", c.lcAll}, {"LC_PAPER", c.lcPaper}, {"LANG", c.lang}};
            // Variables without a value are removed rather than left alone, so that the locale of
            // whoever runs the tests cannot decide the paper.
            for (const auto& [name, value] : values) value ? ::setenv(name, value, 1) : ::unsetenv(name);
            ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);  // no printer to take the page from
        });
        ASSERT_EQ(ExitCode(run), 0) << run.err;
        EXPECT_EQ(InfoLine(pdf, "Page size:"), c.size)
            << (c.lcPaper ? c.lcPaper : "") << (c.paper.empty() ? "" : " --paper");
    }
}

// Under SOURCE_DATE_EPOCH the PDF is dated at that moment, not when it was made.
TEST_F(PrintCommandTest, UnderSourceDateEpochThePdfIsDatedThen) {
    const std::string pdf = dir.File("dated.pdf");
    ProgramRun run = RunProgram(dir, {"print", animals, "-o", pdf, "--seed", "4"},
                                [] { ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); });
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    // 1700000000 seconds after the epoch is 14 November 2023, 22:13:20 UTC. The text is looked for
    // in the raw bytes and stops before the time zone, whose spelling is left open.
    EXPECT_NE(test::ReadAll(pdf).find("/CreationDate (D:20231114221320"), std::string::npos);
    EXPECT_EQ(InfoLine(pdf, "Title:"), "Animals");
    EXPECT_EQ(PageCount(pdf), 1);  // the file is still whole
}

// Under SOURCE_DATE_EPOCH the same puzzle, options and seed give the same file byte for byte, run
// after run (the toolkit's per-process hashing once put the fonts in a different order each time).
TEST_F(PrintCommandTest, UnderSourceDateEpochTheSameRunGivesTheSameBytes) {
    // The moment is fixed because a creation date taken from the clock could differ between runs
    // and hide whether the rest is equal.
    const auto epoch = [] { ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); };
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--copies", "3", "--key"}, {"--layout", "--copies", "2", "--key"}}) {
        std::vector<std::string> made;
        // An order that varies from process to process can come out the same twice by chance; four
        // runs make that less likely to go unnoticed.
        for (int run = 0; run < 4; ++run) {
            const std::string pdf = dir.File("same" + std::to_string(run) + ".pdf");
            std::vector<std::string> args = {"print", animals, farm, "-o", pdf, "--seed", "7"};
            args.insert(args.end(), options.begin(), options.end());
            ProgramRun p = RunProgram(dir, args, epoch);
            ASSERT_EQ(ExitCode(p), 0) << p.err;
            made.push_back(test::ReadAll(pdf));
        }
        // Empty results would all be equal to each other and pass the comparison below.
        ASSERT_FALSE(made[0].empty());
        for (size_t run = 1; run < made.size(); ++run)
            EXPECT_TRUE(made[run] == made[0]) << options[0] << ": run " << run + 1 << " differs from the first";
    }
}

// The play area at a zoom: Z times its size, the text drawn at that size rather than blown up,
// so the picture is not the small one with every pixel repeated.
TEST_F(PrintCommandTest, RenderAtAZoomIsThatManyTimesTheSizeAndDrawnAtIt) {
    // Reads width and height straight from the PNG header: after the 8-byte signature and the 8
    // bytes of the first chunk's length and type, they stand at offsets 16 and 20, so 24 bytes are
    // enough.
    auto sizeOf = [](const std::string& png) {
        const std::string head = test::ReadAll(png).substr(0, 24);
        // PNG stores numbers with the highest byte first: 0, 0, 2, 128 is 2 * 256 + 128 = 640. The
        // step through uint8_t keeps bytes above 127 from being extended with their sign.
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
                   (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
        };
        // The length is checked before be32 indexes into the header; a file that is too short
        // gives 0 by 0, which matches no expected size.
        return head.size() == 24 ? std::pair{be32(16), be32(20)} : std::pair{0u, 0u};
    };
    const std::string small = dir.File("z1.png");
    ASSERT_EQ(ExitCode(RunProgram(dir, {"render", animals, "-o", small, "--seed", "2"})), 0);
    EXPECT_EQ(sizeOf(small), (std::pair{640u, 480u}));
    for (int zoom : {2, 3}) {
        const std::string png = dir.File("z" + std::to_string(zoom) + ".png");
        ProgramRun run = RunProgram(dir, {"render", animals, "-o", png, "--seed", "2", "--zoom", std::to_string(zoom)});
        ASSERT_EQ(ExitCode(run), 0) << run.err;
        EXPECT_EQ(sizeOf(png), (std::pair{640u * unsigned(zoom), 480u * unsigned(zoom)}));
        // Blown up it would be the small picture again at every zoom-th pixel.
        const QImage big(QString::fromStdString(png)), one(QString::fromStdString(small));
        ASSERT_FALSE(big.isNull() || one.isNull());
        // Compares each of the 640 by 480 small pixels with the top left pixel of its block in the
        // large picture. Plain enlargement would leave this at 0.
        int differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) differ += big.pixel(x * zoom, y * zoom) != one.pixel(x, y);
        EXPECT_GT(differ, 100) << "zoom " << zoom;
        // Keeps the picture in the output folder for looking at. Overwriting is needed because
        // copy_file otherwise throws when an earlier run left one there.
        fs::copy_file(png, test::OutputFolder() / ("render-zoom-" + std::to_string(zoom) + ".png"),
                      fs::copy_options::overwrite_existing);
    }
    // Just below the range, just above it, and no number at all; each is a usage error with status
    // 2.
    for (const char* zoom : {"0", "9", "x"}) {
        ProgramRun bad = RunProgram(dir, {"render", animals, "-o", small, "--zoom", zoom});
        EXPECT_EQ(ExitCode(bad), 2) << zoom;
        EXPECT_NE(bad.err.find("--zoom takes a whole number from 1 to 8"), std::string::npos) << bad.err;
    }
}

// With the PDF on standard output, messages have to go to standard error, or they would corrupt
// the document. The output is saved to a file because the poppler tools are given a path.
TEST_F(PrintCommandTest, ADashWritesThePdfToStandardOutput) {
    ProgramRun run = RunProgram(dir, {"print", farm, "-o", "-", "--copies", "3", "--seed", "9"});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    // Compared exactly: with --seed given there is no line telling the seed, only the farm's
    // duplicate word.
    EXPECT_EQ(run.err, "quillmaze: " + farm + ": duplicate words are hidden once: COW\n");
    ASSERT_EQ(run.out.rfind("%PDF-", 0), 0u);
    const std::string copy = dir.File("out.pdf");
    std::ofstream(copy, std::ios::binary) << run.out;
    EXPECT_EQ(PageCount(copy), 3);
    // The third copy starting from seed 9 has seed 9 + 2 = 11.
    EXPECT_TRUE(HasAllRows(PageLines(copy, 3), GridRows(farm, 11)));
}

// A text file, a picture, a program or an empty file given as a puzzle: refused by name, and
// nothing is written.
TEST_F(PrintCommandTest, FilesThatAreNoPuzzleAreRefusedByEveryCommand) {
    // The empty file carries the puzzle extension, so a check of the name alone would let it
    // through.
    const std::string text = dir.File("words.txt"), png = dir.File("p.png"), empty = dir.File("empty.qmz");
    std::ofstream(text, std::ios::binary) << "Hen\nGoose\nCow\nPig\nOwl\nBat\nEel\nCod\nYak\nElk\nAnt\nBee\nEmu\nFox\n";
    std::ofstream(empty, std::ios::binary);
    {
        // The picture is a real PNG made by the program itself, and it has to exist before the
        // loop hands it over as a puzzle.
        ProgramRun render = RunProgram(dir, {"render", farm, "-o", png, "--seed", "1"});
        ASSERT_EQ(ExitCode(render), 0) << render.err;
    }
    const std::string out = dir.File("out.any");
    for (const std::string& file : {text, png, empty, std::string(QM_PROGRAM)}) {
        // In the last command a good puzzle comes first. The refusal must still be the only
        // message and no output may appear, so the farm's page must not be left behind when the
        // second file fails.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"info", file},
                                                     {"grid", file, "--seed", "1"},
                                                     {"render", file, "-o", out, "--seed", "1"},
                                                     {"print", file, "-o", out, "--seed", "1"},
                                                     {"print", farm, file, "-o", out, "--seed", "1"}}) {
            ProgramRun run = RunProgram(dir, args);
            EXPECT_EQ(ExitCode(run), 1) << args[0] << " " << file;
            EXPECT_EQ(run.err, "quillmaze: " + file + ": not a Quillmaze puzzle\n") << args[0];
            EXPECT_EQ(run.out, "") << args[0];
            EXPECT_FALSE(fs::exists(out)) << args[0] << " " << file;
        }
    }
}

// Compares standard error in full, together with the status: 0 for done, 1 for a file that cannot
// be opened, 2 for wrong usage, 3 when --strict is given and words were left out.
TEST_F(PrintCommandTest, TheCommandsSayWhatHappenedInWordsWithTheFileAndTheReason) {
    // Differs from the fixture's Animals.qmz only in its first letter, so it is missing only where
    // file names are case-sensitive.
    const std::string missing = dir.File("animals.qmz"), pdf = dir.File("x.pdf");
    const std::string words = dir.File("long.txt"), made = dir.File("long.qmz");
    // The two long words have 30 letters each, the alphabet and four more, and end up in the
    // message about words not placed. Hen stands twice to bring up the duplicate message before
    // it.
    std::ofstream(words, std::ios::binary)
        << "Hen\r\nABCDEFGHIJKLMNOPQRSTUVWXYZABCD\r\nPig\r\nHen\r\nZYXWVUTSRQPONMLKJIHGFEDCBAZYXW";
    const std::string placing =
        "2 words could not be placed: ABCDEFGHIJKLMNOPQRSTUVWXYZABCD, ZYXWVUTSRQPONMLKJIHGFEDCBAZYXW\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // standard error exactly
    };
    // The order matters: the first new creates the file, the second meets it already there and is
    // given --force, and the print after that reads it.
    const std::vector<Case> cases = {
        {{"grid", missing}, 1, "quillmaze: " + missing + ": No such file or directory\n"},
        {{"info", missing}, 1, "quillmaze: " + missing + ": No such file or directory\n"},
        {{"print", missing, "-o", pdf, "--seed", "1"}, 1, "quillmaze: " + missing + ": No such file or directory\n"},
        {{"render", missing, "-o", pdf, "--seed", "1"}, 1, "quillmaze: " + missing + ": No such file or directory\n"},
        {{"print", farm, "-o", dir.File("no/such/x.pdf"), "--seed", "1"},
         1,
         "quillmaze: " + dir.File("no/such/x.pdf") + ": No such file or directory\n"},
        {{"new", words, "-o", made},
         0,
         "quillmaze: " + words + ": duplicate words are hidden once: HEN\nquillmaze: " + made + ": " + placing},
        {{"new", words, "-o", made, "--force", "--strict"},
         3,
         "quillmaze: " + words + ": duplicate words are hidden once: HEN\nquillmaze: " + made + ": " + placing},
        {{"print", made, "-o", pdf, "--seed", "5", "--strict"},
         3,
         "quillmaze: " + made + ": duplicate words are hidden once: HEN\nquillmaze: " + made + ": " + placing},
        {{"print", farm, "-o", pdf, "--seed", "5"},
         0,
         "quillmaze: " + farm + ": duplicate words are hidden once: COW\n"},
        {{"print", farm, "-o", pdf, "--key", "--solution"},
         2,
         "quillmaze: --key and --solution do not go together: --key prints the puzzle pages and then an answer "
         "page for each, --solution only answer pages\n"
         "usage: quillmaze print PUZZLE.qmz [PUZZLE.qmz ...] -o OUT.pdf [--copies N] [--key] [--solution]\n"
         "                       [--layout] [--seed S] [--paper a4|letter] [--strict]\n"},
        {{"grid", farm, "--seed", "x"},
         2,
         "quillmaze: --seed takes a whole number from 0 to 4294967295, not \"x\"\nusage: quillmaze grid FILE [--seed "
         "N]\n"},
        {{"grid", farm, "--seed", "4294967296"},
         2,
         "quillmaze: --seed takes a whole number from 0 to 4294967295, not \"4294967296\"\n"
         "usage: quillmaze grid FILE [--seed N]\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram(dir, c.args);
        EXPECT_EQ(ExitCode(run), c.status) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(run.err, c.err) << c.args[0] << " " << c.args[1];
    }
    // Under --strict the files are made all the same.
    EXPECT_TRUE(fs::exists(made));
    // The usage errors at the end of the table leave the PDF of the last successful print as it
    // was, one page long.
    EXPECT_EQ(PageCount(pdf), 1);
    // The seeds of a run must all exist.
    ProgramRun tooFar = RunProgram(dir, {"print", farm, "-o", pdf, "--seed", "4294967295", "--copies", "2"});
    // The first copy would take 4294967295, the largest 32-bit seed, and the second would need one
    // more, so the run is refused as wrong usage.
    EXPECT_EQ(ExitCode(tooFar), 2);
    EXPECT_NE(tooFar.err.find("leaves too few seeds for 2 pages"), std::string::npos) << tooFar.err;
    // The ends of the range from 1 to 1000 are passed by one on each side, and the third value is
    // no number.
    for (const char* copies : {"0", "1001", "x"}) {
        ProgramRun bad = RunProgram(dir, {"print", farm, "-o", pdf, "--copies", copies});
        EXPECT_EQ(ExitCode(bad), 2) << copies;
        EXPECT_NE(bad.err.find("--copies takes a whole number from 1 to 1000"), std::string::npos) << bad.err;
    }
}

// new's choices land in the records: the directions the words run in, the print layout's title,
// lower case on the screen and on the page.
TEST_F(PrintCommandTest, NewStoresTheDirectionsTheTitleAndLowerCase) {
    const std::string words = dir.File("zoo.txt"), made = dir.File("zoo.qmz");
    std::ofstream(words, std::ios::binary) << "Lion\nTiger\nZebra\nOtter\nPanda\n";
    ProgramRun run =
        RunProgram(dir, {"new", words, "-o", made, "--directions", "right,down", "--title", "Zoo Day", "--lower-case"});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    ProgramRun info = RunProgram(dir, {"info", made});
    ASSERT_EQ(ExitCode(info), 0) << info.err;
    // The comma after a number is part of the text looked for, so that 20 is not found at the
    // start of a longer number such as 200.
    for (const char* part :
         {"\"directions\":20,", "\"lowerCase\":1,", "\"title\":\"Zoo Day\"", "\"layoutLowerCase\":1"})
        EXPECT_NE(info.out.find(part), std::string::npos) << part << "\n" << info.out;
    // Every word runs right or down, whatever the seed.
    for (uint32_t seed : {1u, 2u, 3u}) {
        ProgramRun grid = RunProgram(dir, {"grid", made, "--seed", std::to_string(seed)});
        ASSERT_EQ(ExitCode(grid), 0) << grid.err;
        for (size_t at = grid.out.find("\"startColumn\": "); at != std::string::npos;
             at = grid.out.find("\"startColumn\": ", at + 1)) {
            int sc = 0, sr = 0, ec = 0, er = 0;
            // Reads the four numbers in one go, so it depends on the order and spacing of these
            // members in grid's output. If either changes, fewer than 4 are read and the test
            // stops here instead of judging zeros.
            ASSERT_EQ(std::sscanf(grid.out.c_str() + at,
                                  "\"startColumn\": %d, \"startRow\": %d, \"endColumn\": %d, \"endRow\": %d", &sc, &sr,
                                  &ec, &er),
                      4);
            // Right means the same row and a larger end column, as from 2,5 to 6,5; down means the
            // same column and a larger end row. Backward and diagonal words meet neither
            // condition.
            EXPECT_TRUE((sr == er && ec > sc) || (sc == ec && er > sr)) << sc << "," << sr << " " << ec << "," << er;
        }
    }
    const std::string pdf = dir.File("zoo.pdf");
    ASSERT_EQ(ExitCode(RunProgram(dir, {"print", made, "-o", pdf, "--layout", "--seed", "1"})), 0);
    // The stored title takes precedence here over the file's name, which would have given "zoo".
    EXPECT_EQ(InfoLine(pdf, "Title:"), "Zoo Day");
    const std::string text = test::Output("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("Zoo Day"), std::string::npos) << text;
    EXPECT_NE(text.find("zebra"), std::string::npos) << text;
    // Lower case has to hold for the whole page: finding "zebra" once would not rule out a second,
    // upper-case copy elsewhere.
    EXPECT_EQ(text.find("ZEBRA"), std::string::npos) << text;

    // An unknown name or a gap between two commas is enough to refuse the whole option. Nothing
    // may be created then, which the check after each run confirms.
    for (const char* bad : {"sideways", "right,,down", ""}) {
        ProgramRun refused = RunProgram(dir, {"new", words, "-o", dir.File("bad.qmz"), "--directions", bad});
        EXPECT_EQ(ExitCode(refused), 2) << bad;
        EXPECT_NE(refused.err.find("--directions takes names among"), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(dir.File("bad.qmz")));
    }
}

// Help that was asked for is a success: it goes to standard output with status 0 and leaves
// standard error empty. Both ways of asking are covered, help with a command and a command with
// --help.
TEST_F(PrintCommandTest, HelpForTheProgramAndEachCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{{{"help"}, "quillmaze help [COMMAND]"},
                                           {{"help", "print"}, "--copies N"},
                                           {{"print", "--help"}, "--paper a4|letter"},
                                           {{"new", "--help"}, "usage: quillmaze new"},
                                           {{"grid", "--help"}, "usage: quillmaze grid"},
                                           {{"render", "--help"}, "usage: quillmaze render"},
                                           {{"info", "--help"}, "usage: quillmaze info"}}) {
        ProgramRun run = RunProgram(dir, c.args);
        EXPECT_EQ(ExitCode(run), 0) << c.args.back();
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args.back() << "\n" << run.out;
        EXPECT_EQ(run.err, "");
    }
    // Asking for help on a command that does not exist counts as wrong usage, not as a request for
    // the general help.
    ProgramRun bogus = RunProgram(dir, {"help", "bogus"});
    EXPECT_EQ(ExitCode(bogus), 2);
}

// Without arguments the program wants to open a window. QT_QPA_PLATFORM is removed along with the
// display variables because it could select a Qt platform that needs no display, and then the
// message would not appear.
TEST_F(PrintCommandTest, WithoutADisplayTheProgramSaysSoInsteadOfCrashing) {
    ProgramRun run = RunProgram(dir, {}, [] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
    });
    EXPECT_EQ(ExitCode(run), 1);
    EXPECT_EQ(run.err,
              "quillmaze: no display to open a window on; the commands new, print, render, grid and info work "
              "without one (see quillmaze --help)\n");
    // The commands still work there.
    ProgramRun grid = RunProgram(dir, {"grid", farm, "--seed", "1"}, [] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
    });
    // Only the window needs a display; a command must get through in the very same environment.
    EXPECT_EQ(ExitCode(grid), 0) << grid.err;
}

}  // namespace
}  // namespace qm
