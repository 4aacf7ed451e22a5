// peak_memory PROGRAM [ARG...]: runs the program with its output thrown away and prints its peak
// resident memory in KiB and its wait status. A forked process starts from a copy of its parent's
// memory and its peak counts all of it, so a test that forks to run the program would measure
// itself; this small process in between makes the program's peak its own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: peak_memory PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(120);
        ::execv(argv[1], argv + 1);
        ::_exit(121);
    }
    int status = 0;
    struct rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) return 1;
    }
    std::printf("%ld %d\n", usage.ru_maxrss, status);
    return 0;
}
