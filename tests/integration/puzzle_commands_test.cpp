// `quillmaze grid`, `render`, `new` and `print` as a user runs them: the program's own binary.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The "grid" member of the JSON: the rows of letters as one string.
std::string GridOf(const std::string& json) {
    // The slice runs from the key up to, but not including, the closing bracket, so it relies on
    // no ']' standing inside a row. When the key or the bracket is missing the result is an empty
    // string, which RowsOf turns into no rows.
    size_t from = json.find("\"grid\": [");
    size_t to = json.find(']', from);
    return from == std::string::npos || to == std::string::npos ? "" : json.substr(from, to - from);
}

// The rows of the "grid" member, each a string of letters.
std::vector<std::string> RowsOf(const std::string& json) {
    // GridOf's text starts with the nine characters "grid": [ including the key's own quotes, so
    // the search begins at index 8, the bracket, to step over them. For "grid": ["AB", "CD" the
    // first opening quote is at 9 and the closing one at 12, which gives substr(10, 2), AB.
    // Setting `at` to the closing quote makes the next search look for a new opening one.
    std::vector<std::string> rows;
    const std::string grid = GridOf(json);
    for (size_t at = grid.find('"', 8); at != std::string::npos; at = grid.find('"', at + 1)) {
        const size_t end = grid.find('"', at + 1);
        if (end == std::string::npos) break;
        rows.push_back(grid.substr(at + 1, end - at - 1));
        at = end;
    }
    return rows;
}

// A match anywhere within a line is enough, so a grid row or a listed word is found even when the
// text extraction puts something else on the same line.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Adding the bool counts regular files and skips subfolders. The count includes the stdout and
// stderr files a program run leaves in the folder, so a caller that counted before its first run
// must allow for two more.
size_t FilesIn(const test::TempDir& dir) {
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.is_regular_file();
    return files;
}

// Each test gets a fresh folder holding farm.qmz, a small puzzle written byte by byte and not by
// the program's own `new`, so that `grid`, `render` and `print` are tested without depending on
// it. `dir` must stay declared before `puzzle`, whose initializer calls it.
class PuzzleCommandsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string puzzle = dir.File("farm.qmz");

    void SetUp() override {
        // The block starts out all zeros, so copying the words without the literal's own
        // terminator still leaves the text ended by a zero. Cow is listed twice on purpose: five
        // lines make four distinct words, the count the grid test expects.
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        const char words[] = "Hen\r\nGoose\r\nCow\r\nCow\r\nPig";
        std::memcpy(list.data(), words, sizeof words - 1);
        PuzzleRecord record = NewPuzzleRecord();
        record.listStyle = 2;
        record.listBox = {14, 240, 300, 330};
        const PuzzleRecordBytes bytes = EncodePuzzleRecord(record);
        // The file is given just two records, 0 with the word list and 4 with the puzzle record.
        // The others stay out, which lets the grid test see that reading such a file does not add
        // them.
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        // The stream is a temporary, destroyed at the end of this statement, which flushes and
        // closes the file before a test starts the program on it.
        std::ofstream(puzzle, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
};

// Runs `grid` three times, with seeds 7, 7 and 8. Equal seeds must give equal letters and another
// seed other letters, while the file's size and time stay what they were before the first run.
TEST_F(PuzzleCommandsTest, GridPrintsTheArrangementOfTheSeedAndWritesNothing) {
    const auto before = fs::last_write_time(puzzle);
    const auto size = fs::file_size(puzzle);
    ProgramRun a = RunProgram(dir, {"grid", puzzle, "--seed", "7"});
    ASSERT_EQ(ExitCode(a), 0) << a.err;
    EXPECT_EQ(a.err, "");
    // The parts are searched one by one, so the order of the members and other text between them
    // do not matter. The placed count is 4 because the second Cow is not hidden again, which the
    // notice in the last part tells the user.
    for (const char* part :
         {"\"rows\": 10", "\"columns\": 14", "\"cell\": 21", "\"placedCount\": 4",
          "{\"text\": \"HEN\", \"placed\": true", "{\"text\": \"PIG\", \"placed\": true",
          "{\"caption\": \"FYI\", \"text\": \"Duplicate instances of the word will not be hidden.\"}"})
        EXPECT_NE(a.out.find(part), std::string::npos) << part << "\n" << a.out;
    ProgramRun b = RunProgram(dir, {"grid", puzzle, "--seed", "7"});
    EXPECT_EQ(GridOf(a.out), GridOf(b.out));
    // This comparison also backs the one before it: had GridOf found no grid and returned empty
    // strings, the two seeds would compare equal here and the test would fail.
    ProgramRun c = RunProgram(dir, {"grid", puzzle, "--seed", "8"});
    EXPECT_NE(GridOf(a.out), GridOf(c.out));
    // The file was only read (the records it lacks were not added).
    EXPECT_EQ(fs::file_size(puzzle), size);
    EXPECT_EQ(fs::last_write_time(puzzle), before);
}

TEST_F(PuzzleCommandsTest, RenderWritesAPictureOfThePlayAreaOrNothing) {
    const std::string png = dir.File("farm.png");
    ProgramRun run = RunProgram(dir, {"render", puzzle, "-o", png, "--seed", "7", "--key"});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    ASSERT_TRUE(fs::exists(png));
    std::ifstream in(png, std::ios::binary);
    // Twenty-four bytes cover the eight of the PNG signature and the header chunk as far as its
    // width, at offset 16, and its height, at 20. The array is zeroed so that a short file fails
    // the comparisons instead of being read as leftover memory.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), 24);
    EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    // PNG stores numbers with the highest byte first. A width of 640 arrives as 0, 0, 2, 128, and
    // 2 * 256 + 128 gives 640 again. The bytes must be unsigned, or 128 would turn negative before
    // the shift.
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 480);
    // The picture is copied out of the temporary folder for people to look at. Without
    // overwrite_existing, copy_file would throw when an earlier test run had already left a copy
    // there.
    fs::copy_file(png, test::OutputFolder() / "render-farm-key.png", fs::copy_options::overwrite_existing);

    // A folder that cannot take the picture, and a puzzle that cannot be opened: status 1, and
    // no file is left behind.
    const std::string nowhere = "/proc/quillmaze-test.png";
    EXPECT_EQ(ExitCode(RunProgram(dir, {"render", puzzle, "-o", nowhere})), 1);
    EXPECT_FALSE(fs::exists(nowhere));
    const std::string other = dir.File("other.png");
    EXPECT_EQ(ExitCode(RunProgram(dir, {"render", dir.File("missing.qmz"), "-o", other})), 1);
    EXPECT_FALSE(fs::exists(other));
    // Counting the folder finds leftovers under names the test does not know, such as a temporary
    // file. Three runs have gone by and the expected total still has one stdout and one stderr,
    // since a later run reuses the names of the earlier one.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 4u);  // the puzzle, the picture, and the run's stdout and stderr
}

// Takes one word list through the whole chain: `new` makes the puzzle, `grid` tells its letters
// for seed 7, and `print` with the same seed must put those same rows into the PDF, with and
// without the solution, and the same words onto the print layout's page.
TEST_F(PuzzleCommandsTest, NewMakesThePuzzleTheDialogMakesAndPrintPutsItIntoPdf) {
    const std::string words = dir.File("farm.txt"), made = dir.File("made.qmz");
    std::ofstream(words, std::ios::binary) << "Hen\r\nGoose\r\nCow\r\nCow\r\nPig";
    ProgramRun run = RunProgram(dir, {"new", words, "-o", made});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    // The message is compared whole, so a second notice or a repeated COW would fail the test. The
    // word is told in capitals though the file has Cow.
    EXPECT_EQ(run.err, "quillmaze: " + words + ": duplicate words are hidden once: COW\n");
    // The header, the word list block, and the default puzzle and print layout records.
    EXPECT_EQ(fs::file_size(made), 80u + 2048u + 200u + 808u);

    ProgramRun grid = RunProgram(dir, {"grid", made, "--seed", "7"});
    ASSERT_EQ(ExitCode(grid), 0) << grid.err;
    for (const char* word : {"HEN", "GOOSE", "COW", "PIG"})
        EXPECT_NE(grid.out.find(std::string("{\"text\": \"") + word + "\", \"placed\": true"), std::string::npos)
            << word;
    // These rows are what the PDFs are measured against below. The size is asserted first because
    // a loop over an empty vector would pass without checking a single row.
    const std::vector<std::string> rows = RowsOf(grid.out);
    ASSERT_EQ(rows.size(), 10u) << grid.out;

    // Taken after `new` and `grid` are done, so a difference at the end of the test can come from
    // the print runs alone.
    const auto before = fs::last_write_time(made);
    const std::string page = dir.File("page.pdf"), solution = dir.File("solution.pdf"), layout = dir.File("layout.pdf");
    // Both pairs must have the same type for the braced list, and they do: the two literals of
    // different length each decay to const char*. An empty text means no extra option and is left
    // out, since passing it on would hand the program an empty argument.
    for (const auto& [pdf, extra] : {std::pair{page, ""}, std::pair{solution, "--solution"}}) {
        std::vector<std::string> args = {"print", made, "-o", pdf, "--seed", "7"};
        if (*extra) args.push_back(extra);
        ProgramRun printed = RunProgram(dir, args);
        ASSERT_EQ(ExitCode(printed), 0) << printed.err;
        // The arrangement printed is the one the seed gives.
        const std::vector<std::string> lines = test::TextLines(pdf);
        for (const std::string& row : rows) EXPECT_TRUE(HasLine(lines, row)) << row << " in " << pdf;
        for (const char* word : {"HEN", "GOOSE", "COW", "PIG"}) EXPECT_TRUE(HasLine(lines, word)) << word;
    }
    // Only the solution carries the outlines: more ink on the same letters.
    const test::Page puzzlePage = test::Render(page, "cli-puzzle"),
                     solutionPage = test::Render(solution, "cli-solution");
    // The pages must be equally wide for their ink to be comparable. The margin of 200 keeps small
    // differences in drawing from passing for outlines.
    ASSERT_EQ(puzzlePage.width, solutionPage.width);
    EXPECT_GT(solutionPage.InkCount(0, 0, solutionPage.width, solutionPage.height),
              puzzlePage.InkCount(0, 0, puzzlePage.width, puzzlePage.height) + 200);

    // The print layout's page has a puzzle of its own, of the same words.
    ProgramRun printed = RunProgram(dir, {"print", made, "-o", layout, "--layout", "--seed", "7"});
    ASSERT_EQ(ExitCode(printed), 0) << printed.err;
    const std::vector<std::string> lines = test::TextLines(layout);
    for (const char* word : {"HEN", "GOOSE", "COW", "PIG"}) EXPECT_TRUE(HasLine(lines, word)) << word;
    test::Render(layout, "cli-layout");
    // Printing only read the puzzle.
    EXPECT_EQ(fs::last_write_time(made), before);
    EXPECT_EQ(fs::file_size(made), 80u + 2048u + 200u + 808u);
}

TEST_F(PuzzleCommandsTest, NewKeepsTheListAsTheDialogDoesAndReplacesOnlyWithForce) {
    const std::string words = dir.File("long.txt"), made = dir.File("long.qmz");
    // Line i is Word, then i % 7 + 1 copies of a letter, then the line end, so seven lines take 7
    // + 8 + ... + 13 = 70 bytes. The loop stops after 301 lines and 3,010 bytes, well past what
    // the list block holds.
    std::string list;
    for (int i = 0; list.size() < 3000; ++i)
        list += "Word" + std::string(size_t(i % 7) + 1, char('A' + i % 26)) + "\r\n";
    std::ofstream(words, std::ios::binary) << list;
    ProgramRun run = RunProgram(dir, {"new", words, "-o", made});
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    EXPECT_NE(run.err.find("cut after its last whole line"), std::string::npos) << run.err;
    EXPECT_EQ(fs::file_size(made), 80u + 2048u + 200u + 808u);
    // The word list block holds the lines that fit whole in 2,047 bytes, then zeros: no part of
    // a word becomes a word of its own.
    const size_t whole = list.rfind("\r\n", 2045) + 2;
    // Being strictly below 2,047 shows that room was left over where the start of the next line
    // could have gone. With a list that filled the block exactly, a plain cut and a cut at a whole
    // line would look the same.
    ASSERT_LT(whole, 2047u);
    const std::string bytes = test::ReadAll(made);
    // The zeros are part of the text searched for, three of them here, so a fragment such as Wo
    // after the last whole line would make the search fail.
    EXPECT_NE(bytes.find(list.substr(0, whole) + std::string(2048 - whole, '\0')), std::string::npos);

    // An existing puzzle is kept unless --force, which replaces it with the new list.
    const std::string small = dir.File("small.txt");
    std::ofstream(small, std::ios::binary) << "Owl\r\nBat";
    ProgramRun refused = RunProgram(dir, {"new", small, "-o", made});
    EXPECT_EQ(ExitCode(refused), 1);
    EXPECT_NE(refused.err.find("already exists"), std::string::npos);
    // The refused run must leave the file byte for byte as it was, which also rules out opening it
    // for writing before the check.
    EXPECT_EQ(test::ReadAll(made), bytes);
    ASSERT_EQ(ExitCode(RunProgram(dir, {"new", small, "-o", made, "--force"})), 0);
    ProgramRun grid = RunProgram(dir, {"grid", made});
    // No seed is given, so the arrangement may be any. The count of 2 is enough to tell the new
    // list, Owl and Bat, from the long one.
    EXPECT_NE(grid.out.find("\"placedCount\": 2"), std::string::npos) << grid.out;
}

TEST_F(PuzzleCommandsTest, NewTakesWesternLettersInUtf8AndRefusesOthersByName) {
    // The words as the grid, the JSON and the PDF show them, in UTF-8. The sharp s has no capital
    // in Windows-1252 and stays as it is within STRASSE's shorter spelling here.
    const std::vector<std::string> capitals = {"CAF\u00C9", "\u00DCBER", "M\u00DCLLER", "STRA\u00DFE", "\u0152UVRE"};
    struct Case {
        const char* name;
        std::string file;    // the word file's bytes
        std::string stored;  // the list block's text
    };
    // The literals are split after some hex escapes because such an escape takes in each hex digit
    // that follows: written in one piece, \xDC and ber would be read as one overlong number. In
    // the third case \xE9 is followed by a line end and not by continuation bytes, so the file is
    // not valid UTF-8 and its bytes are expected back unchanged.
    const Case cases[] = {
        {"UTF-8", "Caf\u00E9\n\u00DCber\nM\u00FCller\nStra\u00DFe\n\u0152uvre\n",
         "Caf\xE9\n\xDC"
         "ber\nM\xFCller\nStra\xDF"
         "e\n\x8Cuvre\n"},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "Caf\u00E9\r\n\u00DCber\r\nM\u00FCller\r\nStra\u00DFe\r\n\u0152uvre",
         "Caf\xE9\r\n\xDC"
         "ber\r\nM\xFCller\r\nStra\xDF"
         "e\r\n\x8Cuvre"},
        {"Windows-1252",
         "Caf\xE9\r\n\xDC"
         "ber\r\nM\xFCller\r\nStra\xDF"
         "e\r\n\x9Cuvre",
         "Caf\xE9\r\n\xDC"
         "ber\r\nM\xFCller\r\nStra\xDF"
         "e\r\n\x9Cuvre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string words = dir.File("mots.txt"), made = dir.File("mots.qmz"), pdf = dir.File("mots.pdf");
        std::ofstream(words, std::ios::binary) << c.file;
        // The three cases write to the same names, so from the second one on --force is needed for
        // the puzzle to be replaced.
        ProgramRun run = RunProgram(dir, {"new", words, "-o", made, "--force"});
        ASSERT_EQ(ExitCode(run), 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The zero after the text makes the match cover the end of the list, so trailing bytes
        // would be noticed. Line ends are expected as they came, \n in the first case and \r\n in
        // the others.
        EXPECT_NE(test::ReadAll(made).find(c.stored + '\0'), std::string::npos) << "stored as the dialog stores it";

        ProgramRun grid = RunProgram(dir, {"grid", made, "--seed", "7"});
        ASSERT_EQ(ExitCode(grid), 0) << grid.err;
        for (const std::string& word : capitals) {
            EXPECT_NE(grid.out.find("{\"text\": \"" + word + "\", \"placed\": true"), std::string::npos) << word;
        }
        const std::vector<std::string> rows = RowsOf(grid.out);
        ASSERT_FALSE(rows.empty()) << grid.out;
        // `info` tells the list as stored, in UTF-8.
        ProgramRun info = RunProgram(dir, {"info", made});
        ASSERT_EQ(ExitCode(info), 0) << info.err;
        // These are the spellings as typed, with small letters, whereas `grid` gives capitals.
        // Finding them shows that the list itself was not stored in capitals.
        for (const char* typed : {"Caf\u00E9", "M\u00FCller", "Stra\u00DFe"}) {
            EXPECT_NE(info.out.find(typed), std::string::npos) << typed << " in " << info.out;
        }

        ProgramRun printed = RunProgram(dir, {"print", made, "-o", pdf, "--seed", "7"});
        ASSERT_EQ(ExitCode(printed), 0) << printed.err;
        const std::vector<std::string> lines = test::TextLines(pdf);
        for (const std::string& row : rows) EXPECT_TRUE(HasLine(lines, row)) << row;
        for (const std::string& word : capitals) EXPECT_TRUE(HasLine(lines, word)) << word;
    }
    test::Render(dir.File("mots.pdf"), "cli-western-letters");

    // A word Windows-1252 cannot hold: refused by name, and no puzzle is made.
    const std::string cyrillic = dir.File("cyrillic.txt"), none = dir.File("none.qmz");
    // The first line, cat, could be stored, yet one word that cannot is enough to refuse the whole
    // list. The message names the first letter that does not fit.
    std::ofstream(cyrillic, std::ios::binary) << "cat\n\u0416\u0443\u043A\n";
    ProgramRun refused = RunProgram(dir, {"new", cyrillic, "-o", none});
    EXPECT_EQ(ExitCode(refused), 1);
    EXPECT_EQ(refused.err, "quillmaze: " + cyrillic +
                               ": \u0416 cannot be used in a word list; Quillmaze keeps the letters of Western "
                               "European languages.\n");
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(PuzzleCommandsTest, FilesThatCannotBeReadOrWrittenGiveStatusOneAndLeaveNothing) {
    const std::string words = dir.File("w.txt");
    std::ofstream(words, std::ios::binary) << "Hen\r\nPig";
    // Counted before the first run, so it is 2. After seven runs the folder may hold 4 files, as
    // the runs share one pair of output files. A temporary file left under another name would show
    // in this count, though not in the check of `leftOut`.
    const size_t before = FilesIn(dir);  // the puzzle and the word list
    struct Case {
        std::vector<std::string> args;
        std::string leftOut;  // must not exist afterwards
    };
    // The failures come in kinds: an input that is missing or is a folder, an output where nothing
    // can be created, and an output in a folder that does not exist and must not be made for the
    // purpose.
    const std::vector<Case> cases = {
        {{"new", dir.File("missing.txt"), "-o", dir.File("a.qmz")}, dir.File("a.qmz")},
        {{"new", dir.Path().string(), "-o", dir.File("b.qmz")}, dir.File("b.qmz")},
        {{"new", words, "-o", "/proc/quillmaze-test.qmz"}, "/proc/quillmaze-test.qmz"},
        {{"new", words, "-o", dir.File("no/such/folder.qmz")}, dir.File("no/such/folder.qmz")},
        {{"print", dir.File("missing.qmz"), "-o", dir.File("c.pdf")}, dir.File("c.pdf")},
        {{"print", puzzle, "-o", "/proc/quillmaze-test.pdf"}, "/proc/quillmaze-test.pdf"},
        {{"print", puzzle, "-o", dir.File("no/such/folder.pdf")}, dir.File("no/such/folder.pdf")},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram(dir, c.args);
        EXPECT_EQ(ExitCode(run), 1) << c.args[0] << " " << c.leftOut << "\n" << run.err;
        EXPECT_FALSE(run.err.empty());
        EXPECT_FALSE(fs::exists(c.leftOut)) << c.leftOut;
    }
    EXPECT_EQ(FilesIn(dir), before + 2);  // and the last run's stdout and stderr
}

// Memory running out is told and leaves no half-made file. The sanitizer's allocator is told to
// refuse every block over 1 MiB, which the PDF and PNG writers need: new then throws.
TEST_F(PuzzleCommandsTest, RunningOutOfMemoryIsToldAndLeavesNothing) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the AddressSanitizer build, whose allocator can be limited";
#else
    // At this point the folder holds the puzzle alone, so 3 files are expected after each of the
    // two runs.
    const size_t before = FilesIn(dir);
    for (const std::string& out : {dir.File("p.pdf"), dir.File("r.png")}) {
        const std::string command = out.substr(out.size() - 3) == "pdf" ? "print" : "render";
        // allocator_may_return_null is needed because the sanitizer otherwise ends the process
        // itself on an oversized request, and the program would never get to tell the user. The
        // final 1 of setenv replaces options already set in the environment.
        ProgramRun run = RunProgram(dir, {command, puzzle, "-o", out}, [] {
            // An emergency exit frees nothing; leaks are not the question here.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1", 1);
        });
        EXPECT_EQ(ExitCode(run), 1) << command << "\n" << run.err;
        // Told as running out, or as the picture not being written where the writer copes.
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(FilesIn(dir), before + 2) << command << " left a file beside " << out;
    }
#endif
}

TEST_F(PuzzleCommandsTest, HelpAndVersion) {
    ProgramRun version = RunProgram(dir, {"--version"});
    EXPECT_EQ(ExitCode(version), 0);
    EXPECT_EQ(version.out, "quillmaze 0.1.0\n");
    ProgramRun help = RunProgram(dir, {"--help"});
    EXPECT_EQ(ExitCode(help), 0);
    // The help text is searched for each command's synopsis and not compared whole, so its wording
    // can change without touching this test.
    for (const char* command :
         {"info FILE", "grid FILE", "render FILE", "print PUZZLE.qmz", "new WORDS.txt", "--version"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST_F(PuzzleCommandsTest, UsageErrorsGiveStatusTwo) {
    const std::string pdf = dir.File("x.pdf");
    // Status 2 is for a command line that makes no sense, status 1 for files that fail. Several
    // cases have a good puzzle and an output named, with one wrong argument, so that a program
    // which began work before reading all its arguments would leave x.pdf behind. The seed
    // 99999999999 is a proper number but does not fit in 32 bits.
    const std::vector<std::vector<std::string>> cases = {
        {"grid"},
        {"grid", puzzle, "--seed"},
        {"grid", puzzle, "--seed", "x"},
        {"grid", puzzle, "--seed", "99999999999"},
        {"render", puzzle},
        {"render", puzzle, "-o"},
        {"grid", puzzle, "--key"},
        {"grid", puzzle, puzzle},
        {"print", puzzle},
        {"print", puzzle, "-o"},
        {"print", puzzle, "-o", pdf, "--copies", "0"},
        {"print", "-o", pdf},
        {"print", puzzle, "-o", pdf, "--paper", "a5"},
        {"print", puzzle, "-o", pdf, "--key", "--solution"},
        {"help", "bogus"},
        {"help", "print", "more"},
        {"print", puzzle, "-o", pdf, "--seed", "-1"},
        {"render", puzzle, "-o", pdf, "--layout"},
        {"new"},
        {"new", puzzle},
        {"new", puzzle, "-o"},
        {"new", puzzle, "-o", pdf, "--seed", "1"},
        {"new", "-o", pdf},
        {"--bogus"},
        {"--help", "more"},
        {"--version", "more"},
        // Starting the program: one local puzzle at most, and no option of our own.
        {puzzle, puzzle},
        {"--", puzzle, puzzle},
        {"-x"},
        {puzzle, "--bogus"},
        {"http://example.org/farm.qmz"},
        {"file://server/farm.qmz"},
    };
    for (const auto& args : cases) {
        ProgramRun run = RunProgram(dir, args);
        EXPECT_EQ(ExitCode(run), 2) << args.size();
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // The cases that name an output share this one, so a single look after the loop covers them.
    EXPECT_FALSE(fs::exists(pdf));
}

// The number after `key` in grid's or info's JSON ("columns": 15 or "height":-32).
long NumberAfter(const std::string& json, const std::string& key, size_t from = 0) {
    // strtol skips blanks and stops at the first character that is no digit, so `key` has to reach
    // up to the number, colon included. The result for a missing key, -99999, lies far from the
    // sizes and font heights compared here. `from` picks the right one when a key occurs more than
    // once.
    const size_t at = json.find(key, from);
    return at == std::string::npos ? -99999 : std::strtol(json.c_str() + at + key.size(), nullptr, 10);
}

// The rectangle after `key` in info's JSON ("puzzleBox":[14,14,229,229]).
Rect RectAfter(const std::string& json, const std::string& key) {
    // The bracket must follow the key directly. Fewer than four numbers give a rectangle of -1s,
    // which fails the caller's check that left and top are not negative, so a missing box cannot
    // pass for an empty one.
    Rect r{};
    const size_t at = json.find(key);
    if (at == std::string::npos ||
        std::sscanf(json.c_str() + at + key.size(), "[%d,%d,%d,%d]", &r.left, &r.top, &r.right, &r.bottom) != 4)
        return Rect{-1, -1, -1, -1};
    return r;
}

// --size: exactly that grid, in the largest puzzle font the Puzzle Font dialog offers that lets
// grid and list share the play area; what cannot fit and what is no size are refused.
TEST_F(PuzzleCommandsTest, NewWithASizeMakesAGridOfExactlyThatManyColumnsAndRows) {
    const std::string words = dir.File("zoo.txt");
    std::ofstream(words, std::ios::binary) << "Lion\nTiger\nZebra\nOtter\nPanda\nGiraffe\nMonkey\n";
    struct Case {
        const char* size;
        int columns, rows;
        // Points become pixels by 96 / 72: 24 points are 32 pixels, and 5 points are 6.67, rounded
        // to 7. The minus sign is the Windows convention for a height that measures the characters
        // and not the whole line.
        int fontHeight;  // 0: any; the dialog's 24 and 5 points at the offscreen screen's 96 dpi
    };
    // 5x5 is small enough for the largest font, while 56x40, 76x1 and 1x50 need the smallest. 76x1
    // is the widest that fits, as 77x1 is refused below, and 10X20 shows that a capital X is
    // taken.
    for (const Case c :
         {Case{"15x12", 15, 12, 0}, Case{"5x5", 5, 5, -32}, Case{"30x8", 30, 8, 0}, Case{"10X20", 10, 20, 0},
          Case{"56x40", 56, 40, -7}, Case{"76x1", 76, 1, -7}, Case{"1x50", 1, 50, -7}}) {
        SCOPED_TRACE(c.size);
        const std::string made = dir.File(std::string("sized-") + c.size + ".qmz");
        ProgramRun run = RunProgram(dir, {"new", words, "-o", made, "--size", c.size});
        ASSERT_EQ(ExitCode(run), 0) << run.err;
        // Two seeds, because the size must come from the stored box and font and not from one
        // lucky arrangement.
        for (const char* seed : {"1", "2"}) {
            ProgramRun grid = RunProgram(dir, {"grid", made, "--seed", seed});
            ASSERT_EQ(ExitCode(grid), 0) << grid.err;
            EXPECT_EQ(NumberAfter(grid.out, "\"columns\": "), c.columns);
            EXPECT_EQ(NumberAfter(grid.out, "\"rows\": "), c.rows);
            const std::vector<std::string> rows = RowsOf(grid.out);
            ASSERT_EQ(rows.size(), size_t(c.rows));
            EXPECT_EQ(rows[0].size(), size_t(c.columns));
        }
        ProgramRun info = RunProgram(dir, {"info", made});
        ASSERT_EQ(ExitCode(info), 0) << info.err;
        if (c.fontHeight != 0) {
            EXPECT_EQ(NumberAfter(info.out, "\"height\":", info.out.find("\"puzzleFont\"")), c.fontHeight);
        }
        // Grid and list inside the play area, apart.
        const Rect box = RectAfter(info.out, "\"puzzleBox\":"), list = RectAfter(info.out, "\"listBox\":");
        for (const Rect& r : {box, list}) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 640 && r.bottom <= 480 && r.left < r.right &&
                        r.top < r.bottom)
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
        // Being right of the grid or below it is enough to be apart. Both conditions may hold, but
        // one must.
        EXPECT_TRUE(list.left >= box.right || list.top >= box.bottom) << "the list covers the grid";
        // The print layout has a box of the same size, so the printed grid has the same counts.
        const Rect printed = RectAfter(info.out.substr(info.out.find("\"printLayoutRecord\"")), "\"puzzleBox\":");
        EXPECT_EQ(printed.right - printed.left, box.right - box.left);
        EXPECT_EQ(printed.bottom - printed.top, box.bottom - box.top);
    }

    // Runs have already been made, so their stdout and stderr are in this count and no allowance
    // for them is needed at the end.
    const size_t before = std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());
    const std::string refused = dir.File("refused.qmz");
    // Well-formed sizes within 1 to 80 that do not fit. The expected message is rebuilt from the
    // text: atoi reads 77 from 77x1 and stops at the x, and what follows the x gives the rows.
    // This needs a small x in each case.
    for (const char* size : {"77x1", "60x45", "80x80"}) {
        ProgramRun run = RunProgram(dir, {"new", words, "-o", refused, "--size", size});
        EXPECT_EQ(ExitCode(run), 2) << size;
        EXPECT_EQ(run.err, "quillmaze: --size " + std::string(size) + ": the play area cannot hold a grid of " +
                               std::to_string(std::atoi(size)) + " columns and " +
                               std::string(std::strchr(size, 'x') + 1) +
                               " rows and the word list, not even in the smallest puzzle font (5 points)\n");
    }
    // These are not sizes at all, and the answer differs from the one above: it quotes the text
    // and adds the usage. 81x2 is just past the limit, and 0x3 must be read as zero columns and
    // not as a hexadecimal number.
    for (const char* size : {"15", "0x3", "3x0", "15x", "x12", "15x12x", "81x2", "-3x4", "99999999999x2", ""}) {
        ProgramRun run = RunProgram(dir, {"new", words, "-o", refused, "--size", size});
        EXPECT_EQ(ExitCode(run), 2) << size;
        // rfind with position 0 can match at the very start alone, so this asks whether the
        // message begins with the text and leaves the rest of the usage open.
        EXPECT_EQ(run.err.rfind("quillmaze: --size takes COLUMNSxROWS, each a whole number from 1 to 80, not \"" +
                                    std::string(size) + "\"\nusage: quillmaze new",
                                0),
                  0u)
            << run.err;
    }
    ProgramRun missing = RunProgram(dir, {"new", words, "-o", refused, "--size"});
    EXPECT_EQ(ExitCode(missing), 2);
    // Nothing was made, nor left behind.
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator())), before);
    EXPECT_FALSE(fs::exists(refused));
}

}  // namespace
}  // namespace qm
