// Runs a piece of a test in a forked child, so that it may be killed, limited (setrlimit) or moved
// into a mount namespace of its own without touching the test process. The child hands back text
// through a pipe and always ends with _exit: it never returns into the test framework.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace qm::test {

struct ChildResult {
    int status = -1;     // as waitpid gives it
    std::string report;  // what the child wrote to its pipe before it ended
    struct rusage usage {};

    bool Exited() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    std::string Describe() const {
        if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return std::string("signal ") + ::strsignal(WTERMSIG(status));
        return "status " + std::to_string(status);
    }
};

// Writes `text` whole to `fd`; false when the pipe broke.
inline bool WriteWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The write end of the pipe of the child now running `work` (-1 in the test process). `work` may
// write to it early, e.g. to say it is ready; `RunInChild` reads everything until the child ends.
inline int& ChildReportPipe() {
    static int fd = -1;
    return fd;
}

// Forks; the child runs `work` and writes what it returns to the pipe. `started` runs in the
// parent once the child exists (it may wait for the child's first word on `readEnd`, and kill it).
inline ChildResult RunInChild(const std::function<std::string()>& work,
                              const std::function<void(pid_t child, int readEnd)>& started = {}) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        ChildReportPipe() = fds[1];
        const std::string report = work();
        ::_exit(WriteWhole(fds[1], report) ? 0 : 125);
    }
    ::close(fds[1]);
    if (started) started(child, fds[0]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.report.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    while (::wait4(child, &result.status, 0, &result.usage) < 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace qm::test
