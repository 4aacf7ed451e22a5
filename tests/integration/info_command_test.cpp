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
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

struct ProgramRun {
    int status = -1;  // as waitpid gives it
    std::string out, err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with `args`; its standard output and error go to files in `folder`.
// `prepare` runs in the child just before the program starts.
ProgramRun RunProgram(const test::TempDir& folder, const std::vector<std::string>& args,
               const std::function<void()>& prepare = {}) {
    const std::string out = folder.File("stdout"), err = folder.File("stderr");
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(120);
        if (prepare) prepare();
        std::vector<char*> argv;
        static char program[] = QM_PROGRAM;
        argv.push_back(program);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(121);
    }
    ProgramRun run;
    if (child > 0) ::waitpid(child, &run.status, 0);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

class InfoCommandTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string puzzle = dir.File("puzzle.qmz");

    void SetUp() override {
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        std::memcpy(list.data(), "HEN\r\nOWL", 8);
        const PuzzleRecordBytes record = EncodePuzzleRecord(NewPuzzleRecord());
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(record.begin(), record.end())}});
        std::ofstream(puzzle, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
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
