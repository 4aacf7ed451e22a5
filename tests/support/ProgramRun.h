// Runs the program's own binary (QM_PROGRAM, defined by the test's build) as a user would.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace qm::test {

struct ProgramRun {
    int status = -1;  // as waitpid gives it
    std::string out, err;
};

// The exit status of a run that ended by itself, -1 when a signal ended it.
inline int ExitCode(const ProgramRun& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

// In a forked child: replaces it with the program started with `args`; exits 121 when it cannot.
[[noreturn]] inline void ExecProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    static char program[] = QM_PROGRAM;
    argv.push_back(program);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(121);
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with `args`; its standard output and error go to files in `folder`.
// `prepare` runs in the child just before the program starts.
inline ProgramRun RunProgram(const test::TempDir& folder, const std::vector<std::string>& args,
                             const std::function<void()>& prepare = {}) {
    const std::string out = folder.File("stdout"), err = folder.File("stderr");
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(120);
        if (prepare) prepare();
        ExecProgram(args);
    }
    ProgramRun run;
    if (child > 0) ::waitpid(child, &run.status, 0);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

}  // namespace qm::test
