// A class set from the command line, timed from outside as a teacher's script runs it: the
// program's own binary printing 30 copies of an example with their keys into one PDF, against 30
// runs that each print one page. Prints one JSON line: the median wall time of each (start-up
// included) and the size of what they wrote. Figures to reach: the class set under 1 s and
// under 1 MB.
//   class_set_bench [REPETITIONS]     (default 5; QM_BENCH_DIR: where the files go)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with `args`, its standard output and error thrown away; true on status 0.
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = QM_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 01, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* folder = std::getenv("QM_BENCH_DIR");
    const fs::path work = fs::path(folder && *folder ? folder : fs::temp_directory_path().string()) /
                          ("qm-class-set-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string example = QM_EXAMPLE;
    const std::string set = (work / "class.pdf").string();

    bool ok = true;
    std::vector<double> setTimes, singleTimes;
    uintmax_t singleBytes = 0;
    for (int r = 0; r < repetitions && ok; ++r) {
        setTimes.push_back(Seconds([&] {
            ok = Run({"print", example, "-o", set, "--copies", "30", "--key", "--seed", "1"}) && ok;
        }));
        singleTimes.push_back(Seconds([&] {
            for (int i = 0; i < 30 && ok; ++i)
                ok = Run({"print", example, "-o", (work / ("page-" + std::to_string(i) + ".pdf")).string(), "--seed",
                          std::to_string(i + 1)});
        }));
    }
    if (!ok) {
        std::fprintf(stderr, "class_set_bench: a print run failed\n");
        return 1;
    }
    for (int i = 0; i < 30; ++i) singleBytes += fs::file_size(work / ("page-" + std::to_string(i) + ".pdf"));
    std::printf(
        "{\"class_set\": {\"pages\": 60, \"median_seconds\": %.3f, \"bytes\": %ju}, "
        "\"single_runs\": {\"runs\": 30, \"median_seconds\": %.3f, \"bytes\": %ju}, \"repetitions\": %d}\n",
        Median(setTimes), fs::file_size(set), Median(singleTimes), singleBytes, repetitions);
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
