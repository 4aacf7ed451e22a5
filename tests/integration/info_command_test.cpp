// `quillmaze info` as the user runs it: the program's own binary, its own start-up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/Records.h"
#include "support/ProgramRun.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using test::ProgramRun;
using test::RunProgram;

class InfoCommandTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string puzzle = dir.File("puzzle.qmz");

    void SetUp() override {
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        std::memcpy(list.data(), "HEN\r\nOWL", 8);
        const PuzzleRecordBytes record = EncodePuzzleRecord(NewPuzzleRecord());
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(record.begin(), record.end())}});
        std::ofstream(puzzle, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
};

TEST_F(InfoCommandTest, PrintsOnlyItsOwnOutput) {
    // Where no runtime folder is set (a service, a container, root's shell), the toolkit would
    // warn about it; the command starts none.
    const ProgramRun run = RunProgram(dir, {"info", puzzle}, [] {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(R"({"directory":[{"offset":80,"length":2048},)", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(R"("wordList":"HEN\u000D\u000AOWL")"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.back(), '\n');
}

TEST_F(InfoCommandTest, FileSizeLimitIsAReportedFailureNotAKill) {
    // The report goes to a file that may grow to 100 bytes: the write past that fails. Without
    // SIGXFSZ ignored from start-up, the kernel would end the program instead.
    const ProgramRun run = RunProgram(dir, {"info", puzzle}, [] {
        struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(WIFEXITED(run.status)) << (WIFSIGNALED(run.status) ? ::strsignal(WTERMSIG(run.status)) : "");
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err, "quillmaze: the report could not be written: " + std::string(std::strerror(EFBIG)) + "\n");
    EXPECT_LE(run.out.size(), 100u);
}

}  // namespace
}  // namespace qm
