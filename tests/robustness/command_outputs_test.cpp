// Where the commands put what they make, on the program's own binary: never over the file they
// read, never over a file that appeared meanwhile without --force (also with many runs at once),
// with names as long as the folder takes, through links and into devices, what a killed run left
// removed by the next, and every output checked to have been written.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/Records.h"
#include "platform/OutputFile.h"
#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::ReadAll;
using test::RunProgram;

using test::ExitCode;

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

bool IsPng(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }
bool IsPdf(const std::string& bytes) { return bytes.compare(0, 5, "%PDF-") == 0; }

// The program started with `args`, standard output and error on the descriptors given (or files
// in `folder` when -1); `prepare` runs in the child just before the program starts.
pid_t StartProgram(const std::vector<std::string>& args, int out, int err, const std::function<void()>& prepare = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        if ((out >= 0 && ::dup2(out, 1) < 0) || (err >= 0 && ::dup2(err, 2) < 0)) ::_exit(120);
        if (prepare) prepare();
        test::ExecProgram(args);
    }
    return child;
}

int WaitFor(pid_t child) {
    int status = -1;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string ReadToEnd(int fd) {
    std::string all;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        all.append(buffer, size_t(n));
    }
    return all;
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A list of the three-letter word of `tag` and two more, one a line.
std::string WordsOf(int tag) { return "HEN\r\nOWL\r\n" + std::string(3, char('A' + tag % 26)) + "\r\n"; }

class CommandOutputsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // What the commands make goes here; their standard output and error stay in `dir`.
    std::string out = dir.File("out");
    std::string puzzle = dir.File("farm.qmz");
    std::string words = dir.File("words.txt");

    void SetUp() override {
        fs::create_directory(out);
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        const std::string w = WordsOf(0);
        std::memcpy(list.data(), w.data(), w.size());
        const PuzzleRecordBytes record = EncodePuzzleRecord(NewPuzzleRecord());
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(record.begin(), record.end())}});
        WriteFile(puzzle, std::string(file.begin(), file.end()));
        WriteFile(words, WordsOf(1));
    }
    std::string Out(const std::string& name) const { return out + "/" + name; }
};

TEST_F(CommandOutputsTest, AnOutputThatIsAnInputIsRefused) {
    ASSERT_EQ(::symlink(puzzle.c_str(), Out("link.qmz").c_str()), 0);
    ASSERT_EQ(::link(puzzle.c_str(), Out("hard.qmz").c_str()), 0);
    ASSERT_EQ(::symlink("../words.txt", Out("words-link.txt").c_str()), 0);
    const std::string puzzleBytes = ReadAll(puzzle), wordBytes = ReadAll(words);
    const Names before = Entries(out);
    const std::vector<std::vector<std::string>> cases = {
        {"print", puzzle, "-o", puzzle},
        {"render", puzzle, "-o", puzzle},
        {"print", puzzle, "-o", Out("link.qmz"), "--layout"},
        {"render", puzzle, "-o", Out("hard.qmz")},
        {"print", Out("link.qmz"), "-o", Out("hard.qmz")},
        {"new", words, "-o", words, "--force"},
        {"new", words, "-o", Out("words-link.txt"), "--force"},
        {"new", Out("words-link.txt"), "-o", words, "--force"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1] + " -o " + args[3]);
        const ProgramRun run = RunProgram(dir, args);
        EXPECT_EQ(ExitCode(run), 1) << run.err;
        EXPECT_NE(run.err.find("it is the file being read"), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(puzzle), puzzleBytes);
        EXPECT_EQ(ReadAll(words), wordBytes);
        EXPECT_EQ(Entries(out), before);
        EXPECT_TRUE(fs::is_symlink(Out("link.qmz")));
    }
}

// Many runs of `new` on one name at once: the check that nothing is there and the last step are
// apart in time, so the last step itself must refuse to replace. One run makes the puzzle, the
// others are told it exists, and the puzzle is the winner's, whole.
TEST_F(CommandOutputsTest, ManyNewAtOnceWithoutForceMakeOnePuzzle) {
    constexpr int kRuns = 20;
    const std::string target = Out("race.qmz");
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
        const std::string list = dir.File("words" + std::to_string(i) + ".txt");
        WriteFile(list, WordsOf(i));
        const int err =
            ::open(dir.File("err" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        runs.push_back(StartProgram({"new", list, "-o", target}, -1, err));
        ::close(err);
    }
    std::vector<int> winners;
    for (int i = 0; i < kRuns; ++i) {
        const int status = WaitFor(runs[size_t(i)]);
        ASSERT_TRUE(WIFEXITED(status)) << "run " << i;
        const std::string err = ReadAll(dir.File("err" + std::to_string(i)));
        if (WEXITSTATUS(status) == 0) {
            winners.push_back(i);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1) << err;
            EXPECT_NE(err.find("already exists"), std::string::npos) << "run " << i << ": " << err;
        }
    }
    ASSERT_EQ(winners.size(), 1u);
    const std::string made = ReadAll(target);
    EXPECT_EQ(made.size(), 80u + 2048u + 200u + 808u);
    EXPECT_NE(made.find(WordsOf(winners[0]) + '\0'), std::string::npos) << "not the winner's puzzle";
    EXPECT_EQ(Entries(out), Names{"race.qmz"});
}

// With --force every run replaces the puzzle; none takes another's half-made one for a leftover.
TEST_F(CommandOutputsTest, ManyNewAtOnceWithForceEachReplaceThePuzzleWhole) {
    constexpr int kRuns = 10;
    const std::string target = Out("race.qmz");
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
        const std::string list = dir.File("words" + std::to_string(i) + ".txt");
        WriteFile(list, WordsOf(i));
        runs.push_back(StartProgram({"new", list, "-o", target, "--force"}, -1, -1));
    }
    for (int i = 0; i < kRuns; ++i) {
        const int status = WaitFor(runs[size_t(i)]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << i;
    }
    const std::string made = ReadAll(target);
    ASSERT_EQ(made.size(), 80u + 2048u + 200u + 808u);
    int whose = 0;
    for (int i = 0; i < kRuns; ++i) whose += made.find(WordsOf(i) + '\0') != std::string::npos;
    EXPECT_EQ(whose, 1);
    EXPECT_EQ(Entries(out), Names{"race.qmz"});
}

// A run killed while it works leaves its work folder; the next run for the same file removes it,
// and what a run killed half-way through its file left, but never the work of a run still going.
TEST_F(CommandOutputsTest, WhatKilledRunsLeftIsRemovedByTheNext) {
    struct Case {
        std::vector<std::string> args;
        std::string target;
    };
    const std::vector<Case> cases = {
        {{"new", words, "-o", Out("k.qmz")}, "k.qmz"},
        {{"print", puzzle, "-o", Out("k.pdf")}, "k.pdf"},
        {{"render", puzzle, "-o", Out("k.png")}, "k.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const std::string prefix = "." + c.target + ".";
        // A run still at work: its folder's name comes through the pipe once its file is written.
        int ready[2], release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t live = ::fork();
        if (live == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            {
                platform::OutputFile working(Out(c.target), platform::Replacing::Allowed);
                WriteFile(working.WorkPath(), "still going");
                const std::string folder = fs::path(working.WorkPath()).parent_path().filename().string();
                test::WriteWhole(ready[1], folder);
                ::close(ready[1]);
                char byte;
                while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        const std::string liveWork = ReadToEnd(ready[0]);
        ::close(ready[0]);
        ASSERT_EQ(liveWork.rfind(prefix, 0), 0u) << liveWork;

        // The program, killed the moment its work folder appears.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, out.c_str(), IN_CREATE), 0);
        const pid_t run = StartProgram(c.args, -1, -1, [] {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
        });
        std::string killedWork;
        while (killedWork.empty()) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0) killedWork = event->name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        ::kill(run, SIGKILL);
        const int status = WaitFor(run);
        ::close(watch);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
        EXPECT_EQ(Entries(out), Sorted({killedWork, liveWork}));

        const ProgramRun next = RunProgram(dir, c.args);
        EXPECT_EQ(ExitCode(next), 0) << next.err;
        EXPECT_EQ(Entries(out), Sorted({liveWork, c.target})) << "the dead run's work is gone, the live one's kept";
        EXPECT_EQ(ReadAll(out + "/" + liveWork + "/" + c.target), "still going");

        // Killed with its file half written.
        const test::ChildResult killed = test::RunInChild([&] {
            platform::OutputFile half(Out(c.target), platform::Replacing::Allowed);
            WriteFile(half.WorkPath(), "half");
            ::raise(SIGKILL);
            return std::string();
        });
        ASSERT_TRUE(killed.Killed());
        EXPECT_EQ(Entries(out).size(), 3u);
        // Also a run that then refuses (new, without --force) removes it.
        const ProgramRun after = RunProgram(dir, c.args);
        EXPECT_EQ(ExitCode(after), c.args[0] == "new" ? 1 : 0) << after.err;
        EXPECT_EQ(Entries(out), Sorted({liveWork, c.target}));

        ::close(release[1]);
        EXPECT_EQ(WaitFor(live), 0);
        EXPECT_EQ(Entries(out), Names{c.target});
        fs::remove(Out(c.target));
    }
}

// The last step without replacing, each way of it (the refusing rename, and for file systems
// without it a hard link, or an exclusively made name): a file there is kept, whoever made it.
TEST_F(CommandOutputsTest, EachWayOfMovingWithoutReplacingKeepsWhatIsThere) {
    using Move = int (*)(const std::string&, const std::string&);
    const std::pair<const char*, Move> ways[] = {{"rename", &platform::MoveWithoutReplacing},
                                                 {"link", &platform::MoveByLink},
                                                 {"reservation", &platform::MoveOverReservation}};
    for (const auto& [name, move] : ways) {
        SCOPED_TRACE(name);
        WriteFile(Out("work"), "new");
        EXPECT_EQ(move(Out("work"), Out("target")), 0);
        EXPECT_EQ(ReadAll(Out("target")), "new");
        EXPECT_EQ(Entries(out), Names{"target"});

        WriteFile(Out("work"), "newer");
        EXPECT_EQ(move(Out("work"), Out("target")), EEXIST);
        EXPECT_EQ(ReadAll(Out("target")), "new");
        EXPECT_EQ(ReadAll(Out("work")), "newer");
        // Nor through a link, even one that leads nowhere.
        ASSERT_EQ(::symlink("nowhere", Out("dangling").c_str()), 0);
        EXPECT_EQ(move(Out("work"), Out("dangling")), EEXIST);
        EXPECT_TRUE(fs::is_symlink(Out("dangling")));
        EXPECT_FALSE(fs::exists(Out("nowhere")));
        fs::remove_all(out);
        fs::create_directory(out);
    }
}

// Names as long as the folder takes, for the puzzle read and for what is made; one byte more is
// refused with its reason, before any work.
TEST_F(CommandOutputsTest, NamesAsLongAsTheFolderTakesAreReadAndWritten) {
    std::string accents;
    for (int i = 0; i < 125; ++i) accents += "\xC3\xA9";
    for (const std::string& stem : {std::string(245, 'p'), accents + "x", std::string(251, 'q')}) {
        const std::string name = stem + ".qmz";  // 249, 255 and 255 bytes
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        ProgramRun made = RunProgram(dir, {"new", words, "-o", Out(name)});
        ASSERT_EQ(ExitCode(made), 0) << made.err;
        const std::string pdf = Out(stem.substr(0, stem.size() - 1) + ".pdf"),
                          png = Out(stem.substr(0, stem.size() - 1) + ".png");
        ProgramRun printed = RunProgram(dir, {"print", Out(name), "-o", pdf});
        EXPECT_EQ(ExitCode(printed), 0) << printed.err;
        EXPECT_TRUE(IsPdf(ReadAll(pdf)));
        ProgramRun rendered = RunProgram(dir, {"render", Out(name), "-o", png});
        EXPECT_EQ(ExitCode(rendered), 0) << rendered.err;
        EXPECT_TRUE(IsPng(ReadAll(png)));
        ProgramRun again = RunProgram(dir, {"new", words, "-o", Out(name), "--force"});
        EXPECT_EQ(ExitCode(again), 0) << again.err;
        EXPECT_EQ(Entries(out).size(), 3u);
        fs::remove_all(out);
        fs::create_directory(out);
    }
    const std::string tooLong = Out(std::string(252, 'z') + ".pdf");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"new", words, "-o", tooLong}, {"print", puzzle, "-o", tooLong}, {"render", puzzle, "-o", tooLong}}) {
        const ProgramRun run = RunProgram(dir, args);
        EXPECT_EQ(ExitCode(run), 1) << args[0];
        EXPECT_NE(run.err.find(std::strerror(ENAMETOOLONG)), std::string::npos) << run.err;
        EXPECT_EQ(Entries(out), Names{});
    }
}

// Every output is checked to have got where it went: a full device, a file-size limit of one
// block, a pipe; the reason is told and the status is 1.
TEST_F(CommandOutputsTest, OutputsThatDoNotGetThereAreFailuresWithTheirReason) {
    const auto toFull = [] {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
    };
    const auto oneBlock = [] {
        const struct rlimit limit = {512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    struct Case {
        std::vector<std::string> args;
        std::function<void()> prepare;
        int error;
    };
    const std::string nospace = std::strerror(ENOSPC), toolarge = std::strerror(EFBIG);
    const std::vector<Case> cases = {
        {{"grid", puzzle}, toFull, ENOSPC},
        {{"grid", puzzle, "--seed", "3"}, oneBlock, EFBIG},
        {{"info", puzzle}, toFull, ENOSPC},
        {{"--version"}, toFull, ENOSPC},
        {{"--help"}, toFull, ENOSPC},
        {{"--help"}, oneBlock, EFBIG},
        {{"render", puzzle, "-o", "/dev/full"}, {}, ENOSPC},
        {{"print", puzzle, "-o", "/dev/full"}, {}, ENOSPC},
        {{"new", words, "-o", "/dev/full"}, {}, ENOSPC},
        {{"render", puzzle, "-o", "-"}, toFull, ENOSPC},
        {{"render", puzzle, "-o", Out("limited.png")}, oneBlock, EFBIG},
        {{"print", puzzle, "-o", Out("limited.pdf")}, oneBlock, EFBIG},
        {{"new", words, "-o", Out("limited.qmz")}, oneBlock, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 3 ? " -o " + c.args[3] : ""));
        const ProgramRun run = RunProgram(dir, c.args, c.prepare);
        ASSERT_TRUE(WIFEXITED(run.status)) << (WIFSIGNALED(run.status) ? ::strsignal(WTERMSIG(run.status)) : "");
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.err;
        // The picture and PDF writers say only that they failed; the file and the reason are ours.
        if (c.args[0] != "print" && c.args[0] != "render" && c.args[0] != "new")
            EXPECT_NE(run.err.find(std::strerror(c.error)), std::string::npos) << run.err;
        else if (c.args[3] == "/dev/full" || c.args[3] == "-")
            EXPECT_NE(run.err.find(": " + std::string(std::strerror(c.error))), std::string::npos) << run.err;
        else
            EXPECT_NE(run.err.find("could not be"), std::string::npos) << run.err;
        EXPECT_EQ(Entries(out), Names{});
    }
    struct stat full {};
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
}

// Links are written through and kept; a FIFO, standard output and /dev/stdout are written
// directly and never replaced; a folder, a file or folder nobody may write, and a missing
// folder are refused with their reason.
TEST_F(CommandOutputsTest, OutputsGoWhereTheirTargetLeads) {
    fs::create_directory(Out("real"));
    // Links: one to an existing picture, a relative one to a name not there yet, and a chain.
    WriteFile(Out("real/old.png"), "old");
    ASSERT_EQ(::symlink((out + "/real/old.png").c_str(), Out("to-old.png").c_str()), 0);
    ASSERT_EQ(::symlink("real/new.png", Out("to-new.png").c_str()), 0);
    ASSERT_EQ(::symlink("to-new.png", Out("to-to-new.png").c_str()), 0);
    for (const std::string link : {"to-old.png", "to-new.png", "to-to-new.png"}) {
        SCOPED_TRACE(link);
        const ProgramRun run = RunProgram(dir, {"render", puzzle, "-o", Out(link)});
        EXPECT_EQ(ExitCode(run), 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(Out(link)));
        EXPECT_TRUE(IsPng(ReadAll(Out(link))));
    }
    EXPECT_EQ(Entries(Out("real")), (Names{"new.png", "old.png"}));

    // A FIFO: read while the program writes; it stays a FIFO.
    ASSERT_EQ(::mkfifo(Out("fifo").c_str(), 0644), 0);
    const pid_t run = StartProgram({"print", puzzle, "-o", Out("fifo")}, -1, -1);
    const int reader = ::open(Out("fifo").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string fromFifo = ReadToEnd(reader);
    ::close(reader);
    EXPECT_EQ(WaitFor(run), 0);
    EXPECT_TRUE(IsPdf(fromFifo)) << fromFifo.substr(0, 20);
    EXPECT_TRUE(fs::is_fifo(Out("fifo")));

    // Standard output, as "-" and as /dev/stdout, on a pipe.
    for (const std::string target : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(target);
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        const pid_t piped = StartProgram({"render", puzzle, "-o", target}, pipe[1], -1);
        ::close(pipe[1]);
        const std::string fromPipe = ReadToEnd(pipe[0]);
        ::close(pipe[0]);
        EXPECT_EQ(WaitFor(piped), 0);
        EXPECT_TRUE(IsPng(fromPipe));
    }
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    // /dev/stdout on a file: the file gets the picture.
    const ProgramRun toFile = RunProgram(dir, {"render", puzzle, "-o", "/dev/stdout"});
    EXPECT_EQ(ExitCode(toFile), 0) << toFile.err;
    EXPECT_TRUE(IsPng(toFile.out));

    // Refusals, with nothing made.
    WriteFile(Out("locked.png"), "mine");
    ::chmod(Out("locked.png").c_str(), 0444);
    fs::create_directory(Out("locked"));
    ::chmod(Out("locked").c_str(), 0555);
    struct Refusal {
        std::string target, reason;
    };
    const Refusal refusals[] = {
        {Out("real"), std::strerror(EISDIR)},
        {out + "/", std::strerror(EISDIR)},
        {Out("locked.png"), std::strerror(EACCES)},
        {Out("locked/new.png"), std::strerror(EACCES)},
        {Out("missing/new.png"), std::strerror(ENOENT)},
        {Out("locked.png/new.png"), std::strerror(ENOTDIR)},
    };
    const Names before = Entries(out);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.target);
        for (const char* command : {"render", "print"}) {
            const ProgramRun refused = RunProgram(dir, {command, puzzle, "-o", r.target});
            EXPECT_EQ(ExitCode(refused), 1) << refused.err;
            EXPECT_NE(refused.err.find(r.reason), std::string::npos) << refused.err;
        }
    }
    EXPECT_EQ(Entries(out), before);
    EXPECT_EQ(Entries(Out("locked")), Names{});
    EXPECT_EQ(ReadAll(Out("locked.png")), "mine");
    ::chmod(Out("locked").c_str(), 0755);
}

// The reason an input cannot be read reaches the message.
TEST_F(CommandOutputsTest, InputsThatCannotBeReadAreToldWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"grid", dir.File("missing.qmz")}, std::strerror(ENOENT)},
        {{"print", dir.File("missing.qmz"), "-o", Out("x.pdf")}, std::strerror(ENOENT)},
        {{"render", out, "-o", Out("x.png")}, std::strerror(EISDIR)},
        {{"new", dir.File("missing.txt"), "-o", Out("x.qmz")}, std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(dir, c.args);
        EXPECT_EQ(ExitCode(run), 1) << c.args[0];
        EXPECT_NE(run.err.find(c.args[1]), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(": " + c.reason), std::string::npos) << run.err;
        EXPECT_EQ(Entries(out), Names{});
    }
}

}  // namespace
}  // namespace qm
