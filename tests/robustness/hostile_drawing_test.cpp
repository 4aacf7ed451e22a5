// Puzzles whose boxes and fonts hold the ends of their 32-bit range: the program's own binary draws
// each with `render`, `print` and `print --layout` under a time limit, `info` tells which values it
// draws at a limit, and the program opens each on the puzzle screen to the first paint, leaving the
// file as it was. The limit only guards against a hang (a paint that walks every row of a box two
// billion pixels high); speed is measured by the benchmarks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dib/PackedDib.h"
#include "document/Records.h"
#include "platform/Messages.h"
#include "shell/Application.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/ProgramRun.h"
#include "support/Pump.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;
// The same limit holds in both tests: each child process gets it before exec, and the test that
// opens the puzzle screen sets it on its own process.
constexpr unsigned kGuardSeconds = 30;  // far beyond any paint; a hang is killed by SIGALRM

// One puzzle to draw: set edits an otherwise ordinary pair of records. clamped has to be complete,
// because the command test also counts the reports and fails on one that isn't listed here.
struct Hostile {
    const char* name;
    std::function<void(PuzzleRecord&, PrintLayoutRecord&)> set;
    std::vector<std::string> clamped;  // what `info` says it draws at a limit
};

// Built on the first call and shared by both tests. In the expected texts a box edge is held to
// -32768..32767 and a font height to -16384..16384, and a value already inside its range gets no
// line.
const std::vector<Hostile>& Cases() {
    static const std::vector<Hostile> cases = {
        {"puzzle-box-top",
         [](PuzzleRecord& p, PrintLayoutRecord&) { p.puzzleBox.top = -1420413683; },
         {"puzzleRecord.puzzleBox.top -1420413683 is drawn as -32768."}},
        {"puzzle-box-bottom",
         [](PuzzleRecord& p, PrintLayoutRecord&) { p.puzzleBox.bottom = INT_MAX; },
         {"puzzleRecord.puzzleBox.bottom 2147483647 is drawn as 32767."}},
        {"scrolling-list-box-ends",
         [](PuzzleRecord& p, PrintLayoutRecord&) {
             // The order is left, top, right, bottom. The top, 230, lies within the limits, so
             // only the other three edges are expected in the report.
             p.listBox = {INT_MIN, 230, INT_MAX, INT_MAX};
         },
         {"puzzleRecord.listBox.left -2147483648 is drawn as -32768.",
          "puzzleRecord.listBox.right 2147483647 is drawn as 32767.",
          "puzzleRecord.listBox.bottom 2147483647 is drawn as 32767."}},
        {"column-list-box-ends",
         [](PuzzleRecord& p, PrintLayoutRecord&) {
             // Here the left edge, 14, is the ordinary one and the top is extreme, the reverse of
             // the case before, and the list has another style.
             p.listStyle = 3;
             p.listBox = {14, INT_MIN, INT_MAX, INT_MAX};
         },
         {"puzzleRecord.listBox.top -2147483648 is drawn as -32768.",
          "puzzleRecord.listBox.right 2147483647 is drawn as 32767.",
          "puzzleRecord.listBox.bottom 2147483647 is drawn as 32767."}},
        {"puzzle-and-list-fonts",
         [](PuzzleRecord& p, PrintLayoutRecord&) {
             p.listStyle = 2;
             // INT_MIN has no positive counterpart in 32 bits, so code that simply negates a
             // height would overflow. The limit keeps the sign: the height becomes -16384.
             p.puzzleFont.height = INT_MIN;
             p.listFont.height = INT_MIN;
         },
         {"puzzleRecord.puzzleFont.height -2147483648 is drawn as -16384.",
          "puzzleRecord.listFont.height -2147483648 is drawn as -16384."}},
        {"screen-picture-box",
         [](PuzzleRecord& p, PrintLayoutRecord&) {
             // Unclamped, the width would be 2147483647 + 2147483648 = 4294967295, which doesn't
             // fit an int; between the limits it is 32767 + 32768 = 65535.
             p.pictureBox = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
         },
         {"puzzleRecord.pictureBox.left -2147483648 is drawn as -32768.",
          "puzzleRecord.pictureBox.top -2147483648 is drawn as -32768.",
          "puzzleRecord.pictureBox.right 2147483647 is drawn as 32767.",
          "puzzleRecord.pictureBox.bottom 2147483647 is drawn as 32767."}},
        {"layout-boxes-and-fonts",
         [](PuzzleRecord&, PrintLayoutRecord& l) {
             // One edge of each box is extreme while the others keep the values from
             // HostilePuzzle, so the puzzle box still starts at 223. The two fonts go to opposite
             // ends, which covers both signs of the height limit.
             l.puzzleBox.bottom = INT_MAX;
             l.listBox.right = INT_MAX;
             l.titleFont.height = INT_MIN;
             l.listFont.height = INT_MAX;
         },
         {"printLayoutRecord.puzzleBox.bottom 2147483647 is drawn as 32767.",
          "printLayoutRecord.listBox.right 2147483647 is drawn as 32767.",
          "printLayoutRecord.listFont.height 2147483647 is drawn as 16384.",
          "printLayoutRecord.titleFont.height -2147483648 is drawn as -16384."}},
        {"layout-title-and-picture-boxes",
         [](PuzzleRecord&, PrintLayoutRecord& l) {
             l.titleBox = {INT_MIN, -1420413683, INT_MAX, INT_MAX};
             // Only the first picture box is set, as the file carries a picture for that one
             // alone.
             l.pictureBoxes[0] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
             l.borderStyle = 3;
         },
         {"printLayoutRecord.titleBox.left -2147483648 is drawn as -32768.",
          "printLayoutRecord.titleBox.top -1420413683 is drawn as -32768.",
          "printLayoutRecord.titleBox.right 2147483647 is drawn as 32767.",
          "printLayoutRecord.titleBox.bottom 2147483647 is drawn as 32767.",
          "printLayoutRecord.pictureBoxes[0].left -2147483648 is drawn as -32768.",
          "printLayoutRecord.pictureBoxes[0].top -2147483648 is drawn as -32768.",
          "printLayoutRecord.pictureBoxes[0].right 2147483647 is drawn as 32767.",
          "printLayoutRecord.pictureBoxes[0].bottom 2147483647 is drawn as 32767."}},
    };
    return cases;
}

// A small 24-bit picture, for the screen picture and the first layout picture.
Bytes Picture() {
    // A row takes 20 * 3 = 60 bytes, already a multiple of four, so it needs no padding and the
    // twelve rows come to 720 bytes.
    const DibHeader header = MakeDibHeader(20, 12, 24, 0);
    Bytes rows(size_t(DibImageSize(header)));
    // The values wrap at 256: byte 51 is 255 and byte 52 is 4. The picture is thus not one flat
    // colour, yet is the same on every call.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 5);
    return SerialiseDib(header, {}, rows);
}

// Starts from valid records, lets the case spoil them and only then encodes them, so the extremes
// reach the file as stored values in a well-formed puzzle. Both tests compare the file with these
// bytes afterwards.
Bytes HostilePuzzle(const Hostile& c) {
    Bytes list(kWordListBlockSize, 0);
    const char words[] = "HEN\r\nGOOSE\r\nCOW\r\nPIG\r\nHORSE\r\nSHEEP";
    // The terminating zero is left out of the copy; the zero-filled rest of the block ends the
    // list.
    std::memcpy(list.data(), words, sizeof words - 1);
    PuzzleRecord puzzle = NewPuzzleRecord();
    // Exactly the 20 by 12 of the picture, until a case replaces it.
    puzzle.pictureBox = {300, 250, 320, 262};
    PrintLayoutRecord layout;
    // Copies just the PuzzleRecord part. It must come before the layout's own values, or it could
    // overwrite them, and before the case's set, or extremes meant for the puzzle record would
    // turn up in the layout too and upset the count of reports.
    static_cast<PuzzleRecord&>(layout) = puzzle;
    layout.puzzleBox = {155, 223, 457, 436};
    layout.listBox = {66, 553, 546, 766};
    layout.listStyle = 3;
    std::strcpy(layout.title, "Farm");
    layout.titleBox = {284, 55, 328, 77};
    layout.titleFont.height = 18;
    std::strcpy(layout.titleFont.faceName, "Arial");
    layout.borderPattern = 1;
    layout.pictureBoxes[0] = {40, 40, 200, 160};
    c.set(puzzle, layout);
    const PuzzleRecordBytes p = EncodePuzzleRecord(puzzle);
    const PrintLayoutRecordBytes l = EncodePrintLayoutRecord(layout);
    return test::BuildPuzzleFile({{WordListChunk, list},
                                  {ScreenPictureChunk, Picture()},
                                  {PuzzleRecordChunk, Bytes(p.begin(), p.end())},
                                  {LayoutPictureChunk1, Picture()},
                                  {PrintLayoutRecordChunk, Bytes(l.begin(), l.end())}});
}

// A file that can't be opened reads as an empty string, so a missing log or puzzle shows up as a
// failed comparison, not as an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run of the program's binary, started at once and waited for later, killed by SIGALRM
// when it outlives the guard.
struct ProgramJob {
    // Also names the log file, so it must be unique among the runs in one folder.
    std::string name;
    std::string out;  // standard output and error together
    pid_t pid = -1;
    int status = -1;
};

// Returns without waiting, so that several runs can work side by side. When fork fails, pid stays
// -1 and Finish leaves the status at -1.
ProgramJob Start(const test::TempDir& dir, const std::string& name, const std::vector<std::string>& args) {
    ProgramJob run{name, dir.File(name + ".log")};
    run.pid = ::fork();
    if (run.pid == 0) {
        const int fd = ::open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both descriptors share one open file and so one offset, which keeps output and errors
        // from overwriting each other. _exit ends the child without running the test process's
        // exit handlers or flushing its copied buffers.
        if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(120);
        ::alarm(kGuardSeconds);  // kept across exec
        test::ExecProgram(args);
    }
    return run;
}

void Finish(ProgramJob& run) {
    // The check matters because waitpid with -1 would wait for whichever child ends first and take
    // another run's status.
    if (run.pid > 0) ::waitpid(run.pid, &run.status, 0);
}

std::string Describe(const ProgramJob& run) {
    // A run that never started has status -1, which counts as neither an exit nor a signal and is
    // told as "status -1".
    std::string what = WIFEXITED(run.status)     ? "exit " + std::to_string(WEXITSTATUS(run.status))
                       : WIFSIGNALED(run.status) ? std::string("signal ") + ::strsignal(WTERMSIG(run.status))
                                                 : "status " + std::to_string(run.status);
    return run.name + ": " + what + "\n" + ReadFile(run.out);
}

TEST(HostileDrawing, TheCommandsDrawEveryExtremeRecordAndInfoTellsTheLimits) {
    for (const Hostile& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string puzzle = dir.File(std::string(c.name) + ".qmz");
        const Bytes bytes = HostilePuzzle(c);
        std::ofstream(puzzle, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const std::string png = dir.File("screen.png"), pdf = dir.File("page.pdf"), layout = dir.File("layout.pdf");
        std::vector<ProgramJob> runs;
        runs.push_back(Start(dir, "render", {"render", puzzle, "-o", png, "--seed", "7", "--key"}));
        runs.push_back(Start(dir, "print", {"print", puzzle, "-o", pdf, "--solution", "--seed", "7"}));
        runs.push_back(Start(dir, "print-layout", {"print", puzzle, "-o", layout, "--layout", "--seed", "7"}));
        // Has to stay the last one added: its log is read below through runs.back().
        runs.push_back(Start(dir, "info", {"info", puzzle}));
        // Every run is waited for before the first check, so no output is read while it is still
        // being written and no child is left behind by a failure.
        for (ProgramJob& run : runs) Finish(run);
        for (const ProgramJob& run : runs)
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << Describe(run);
        // file_size throws when the file is missing, so a command that reports success but makes
        // nothing fails the test too.
        for (const std::string& made : {png, pdf, layout}) EXPECT_GT(std::filesystem::file_size(made), 0u) << made;

        const std::string info = ReadFile(runs.back().out);
        for (const std::string& text : c.clamped)
            EXPECT_NE(info.find("{\"caption\":\"Clamped\",\"text\":\"" + text + "\"}"), std::string::npos)
                << text << "\n"
                << info;
        // Finding each expected text doesn't rule out extra ones, so the reports are counted as
        // well: puzzle-and-list-fonts must give exactly two.
        size_t told = 0;
        for (size_t at = info.find("\"Clamped\""); at != std::string::npos; at = info.find("\"Clamped\"", at + 1))
            ++told;
        EXPECT_EQ(told, c.clamped.size()) << info;
        // The report shows the values as the file holds them.
        EXPECT_EQ(ReadFile(puzzle), std::string(bytes.begin(), bytes.end()));
        // The case changes the top alone; 14, 316 and 227 are what NewPuzzleRecord gives. The name
        // is made a string so that the text is compared, not the pointers.
        if (std::string(c.name) == "puzzle-box-top") {
            EXPECT_NE(info.find("\"puzzleBox\":[14,-1420413683,316,227]"), std::string::npos) << info;
        }
    }
}

// Runs the program's screens inside the test process, unlike the test above, which starts the
// binary.
class HostileOpening : public test::ProgramFixture {
protected:
    void TearDown() override {
        // The path lives in the shared application state, so it is cleared before the base class
        // takes the fixture down and can't reach a later test.
        App().startPuzzle.reset();
        ProgramFixture::TearDown();
    }
    test::TempDir files;
};

// All cases go through one running application, so each must be back on the start screen before
// the next one opens.
TEST_F(HostileOpening, ThePuzzleScreenOpensEachToItsFirstPaintAndLeavesTheFileAsItWas) {
    for (const Hostile& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string path = files.File(std::string(c.name) + ".qmz");
        const Bytes bytes = HostilePuzzle(c);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ::alarm(kGuardSeconds);  // a hang ends the test here, not at CTest's limit
        const auto started = std::chrono::steady_clock::now();
        // GoToPuzzleScreen takes no argument; the path reaches it through this field, which must
        // therefore be set first.
        App().startPuzzle = path;
        PuzzleScreen* screen = GoToPuzzleScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->state.mode, PuzzleMode::Playing);
        test::PumpAll();  // the first paint of the puzzle
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(kGuardSeconds));
        // Posting only queues the key; the PumpAll that follows delivers it, and the screen is
        // left there.
        platform::PostMessage(platform::WM_KEYDOWN, platform::VK_ESCAPE, 1);
        test::PumpAll();
        ::alarm(0);
        // The cast gives null for a different screen as well as for none, so this confirms that
        // Escape really led back to the start.
        ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
        // Nothing was changed, so nothing was written: the file keeps every byte it had.
        EXPECT_EQ(ReadFile(path), std::string(bytes.begin(), bytes.end()));
    }
}

}  // namespace
}  // namespace qm
