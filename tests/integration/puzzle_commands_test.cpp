// `quillmaze grid` and `quillmaze render` as a user runs them: the program's own binary.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/Records.h"
#include "support/ProgramRun.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::RunProgram;

int ExitCode(const ProgramRun& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

// The "grid" member of the JSON: the rows of letters as one string.
std::string GridOf(const std::string& json) {
    size_t from = json.find("\"grid\": [");
    size_t to = json.find(']', from);
    return from == std::string::npos || to == std::string::npos ? "" : json.substr(from, to - from);
}

class PuzzleCommandsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string puzzle = dir.File("farm.qmz");

    void SetUp() override {
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        const char words[] = "Hen\r\nGoose\r\nCow\r\nCow\r\nPig";
        std::memcpy(list.data(), words, sizeof words - 1);
        PuzzleRecord record = NewPuzzleRecord();
        record.listStyle = 2;
        record.listBox = {14, 240, 300, 330};
        const PuzzleRecordBytes bytes = EncodePuzzleRecord(record);
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        std::ofstream(puzzle, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
};

TEST_F(PuzzleCommandsTest, GridPrintsTheArrangementOfTheSeedAndWritesNothing) {
    const auto before = fs::last_write_time(puzzle);
    const auto size = fs::file_size(puzzle);
    ProgramRun a = RunProgram(dir, {"grid", puzzle, "--seed", "7"});
    ASSERT_EQ(ExitCode(a), 0) << a.err;
    EXPECT_EQ(a.err, "");
    for (const char* part : {"\"rows\": 10", "\"columns\": 14", "\"cell\": 21", "\"placedCount\": 4",
                             "{\"text\": \"HEN\", \"placed\": true", "{\"text\": \"PIG\", \"placed\": true",
                             "{\"caption\": \"FYI\", \"text\": \"Duplicate instances of the word will not be hidden.\"}"})
        EXPECT_NE(a.out.find(part), std::string::npos) << part << "\n" << a.out;
    ProgramRun b = RunProgram(dir, {"grid", puzzle, "--seed", "7"});
    EXPECT_EQ(GridOf(a.out), GridOf(b.out));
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
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), 24);
    EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 480);
    fs::copy_file(png, test::OutputFolder() / "render-farm-key.png", fs::copy_options::overwrite_existing);

    // A folder that cannot take the picture, and a puzzle that cannot be opened: status 1, and
    // no file is left behind.
    const std::string nowhere = "/proc/quillmaze-test.png";
    EXPECT_EQ(ExitCode(RunProgram(dir, {"render", puzzle, "-o", nowhere})), 1);
    EXPECT_FALSE(fs::exists(nowhere));
    const std::string other = dir.File("other.png");
    EXPECT_EQ(ExitCode(RunProgram(dir, {"render", dir.File("missing.qmz"), "-o", other})), 1);
    EXPECT_FALSE(fs::exists(other));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 4u);  // the puzzle, the picture, and the run's stdout and stderr
}

TEST_F(PuzzleCommandsTest, UsageErrorsGiveStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"grid"}, {"grid", puzzle, "--seed"}, {"grid", puzzle, "--seed", "x"}, {"grid", puzzle, "--seed", "99999999999"},
        {"render", puzzle}, {"render", puzzle, "-o"}, {"grid", puzzle, "--key"}, {"grid", puzzle, puzzle},
    };
    for (const auto& args : cases) {
        ProgramRun run = RunProgram(dir, args);
        EXPECT_EQ(ExitCode(run), 2) << args.size();
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace qm
