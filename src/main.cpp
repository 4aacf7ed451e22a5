// Quillmaze: make, solve and print word search puzzles.
//   quillmaze [--] [PUZZLE.qmz]                         the program (opening PUZZLE first)
//   quillmaze info FILE                                 what a puzzle file holds, as JSON
//   quillmaze grid FILE [--seed N]                      a puzzle's arrangement, as JSON
//   quillmaze render FILE -o OUT.png [--seed N] [--key] a puzzle's play area, as a PNG
//   quillmaze print PUZZLE... -o OUT.pdf [--copies N] [--key] ...  printed pages, as one PDF
//   quillmaze new WORDS.txt -o PUZZLE.qmz [--force] [--strict]    a new puzzle of a word list
//   quillmaze help [COMMAND] | --help | --version
// The commands open no window; only new writes a puzzle.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandOutput.h"
#include "app/InfoCommand.h"
#include "app/PuzzleCommands.h"
#include "app/Screens.h"
#include "app/StartArguments.h"
#include "platform/Files.h"
#include "platform/ToolkitMessages.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "shell/Shell.h"

namespace {

constexpr const char kUsage[] =
    "usage: quillmaze [--] [PUZZLE]         start the program, opening PUZZLE (a path or a\n"
    "                                       file:// URI) instead of the first Open dialog\n"
    "       quillmaze info FILE             what a puzzle file holds, as JSON\n"
    "       quillmaze grid FILE [--seed N]  a puzzle's arrangement, as JSON\n"
    "       quillmaze render FILE -o OUT.png [--seed N] [--key] [--zoom Z]\n"
    "                                       a puzzle's play area as a PNG (--key: outlined;\n"
    "                                       --zoom: Z times its size, 1 to 8)\n"
    "       quillmaze print PUZZLE.qmz [PUZZLE.qmz ...] -o OUT.pdf [--copies N] [--key]\n"
    "                       [--solution] [--layout] [--seed S] [--paper a4|letter] [--strict]\n"
    "                                       the printed pages as one PDF (--copies: N\n"
    "                                       arrangements of each; --key: answer pages after\n"
    "                                       them; --layout: the print layout's page;\n"
    "                                       --solution: with the outlines; -o -: standard output)\n"
    "       quillmaze new WORDS.txt -o PUZZLE.qmz [--force] [--strict] [--size COLUMNSxROWS]\n"
    "                       [--directions LIST] [--title TEXT] [--lower-case]\n"
    "                                       a new puzzle of the listed words (--size: a grid of\n"
    "                                       exactly that many columns and rows)\n"
    "       quillmaze help [COMMAND] | COMMAND --help | --help | --version\n"
    "A puzzle file called like a command is opened with -- before it, or as ./NAME.\n"
    "Page i of print (from 1) is arranged with seed S+i-1, as grid --seed S+i-1 shows it.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 a usage error,\n"
    "3 words were left out under --strict.\n";
constexpr const char kInfoUsage[] = "usage: quillmaze info FILE\n";

constexpr const char kNoDisplayText[] =
    "quillmaze: no display to open a window on; the commands new, print, render, grid and info work "
    "without one (see quillmaze --help)\n";

bool IsCommand(std::string_view name) {
    return name == "info" || name == "grid" || name == "render" || name == "print" || name == "new";
}

// Whether the window has somewhere to go: a display, or a toolkit platform the user chose.
bool HasDisplay(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value) return true;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "-platform") return true;
    return false;
}

// Runs a command that measures fonts or draws, without a window shown: the offscreen platform
// needs no display.
int RunHeadless(int argc, char** argv, int (*command)(const std::vector<std::string>&)) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qm::platform::SilenceToolkitNotices();
    qm::platform::InitPlatform(argc, argv);
    std::setlocale(LC_ALL, "C");
    std::vector<std::string> args(argv + 2, argv + argc);
    int status = command(args);
    qm::platform::ShutdownPlatform();
    return status;
}

int RunProgram(int argc, char** argv) {
    // Before anything can write: a save past the file-size limit is then a reported failure that
    // keeps the old file, not the end of the program and of the changes in memory.
    qm::platform::IgnoreFileSizeSignal();
    if (argc >= 2) {
        std::string_view name = argv[1];
        if (name == "--help" || name == "-h") {
            if (argc != 2) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            return qm::WriteStandardOutput(kUsage, "the usage") ? 0 : 1;
        }
        if (name == "--version") {
            if (argc != 2) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            return qm::WriteStandardOutput("quillmaze " QM_VERSION "\n", "the version") ? 0 : 1;
        }
        if (name == "help") {
            if (argc > 3 || (argc == 3 && !IsCommand(argv[2]))) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            if (argc == 2) return qm::WriteStandardOutput(kUsage, "the usage") ? 0 : 1;
            // The command's own help, as COMMAND --help gives it.
            char help[] = "--help";
            char* args[] = {argv[0], argv[2], help, nullptr};
            return RunProgram(3, args);
        }
        if (name == "info" && argc == 3 && (std::string_view(argv[2]) == "--help" || std::string_view(argv[2]) == "-h"))
            return qm::WriteStandardOutput(kInfoUsage, "the usage") ? 0 : 1;
        if (name == "info") {
            if (argc != 3) {
                std::fputs(kInfoUsage, stderr);
                return 2;
            }
            // No window and no toolkit: only the report, and the C locale the program never leaves.
            return qm::RunInfoCommand(argv[2]);
        }
        if (name == "grid") return RunHeadless(argc, argv, &qm::RunGridCommand);
        if (name == "render") return RunHeadless(argc, argv, &qm::RunRenderCommand);
        if (name == "new") return RunHeadless(argc, argv, &qm::RunNewCommand);
        if (name == "print") return RunHeadless(argc, argv, &qm::RunPrintCommand);
        // Refused before the toolkit starts, so also without a display. Single-dash arguments
        // may be the toolkit's own (-platform and so on): the rest is read once it took them.
        if (name.size() > 2 && name.substr(0, 2) == "--") {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Said before the toolkit starts: without a display it would abort with a core.
    if (!HasDisplay(argc, argv)) {
        std::fputs(kNoDisplayText, stderr);
        return 1;
    }
    qm::platform::QuietToolkitNotices();
    qm::platform::InitPlatform(argc, argv);
    // Numbers are formatted and parsed the same way whatever the user's locale.
    std::setlocale(LC_ALL, "C");
    // What is left once the toolkit has taken its own options.
    const qm::StartArguments start = qm::ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (start.usageError) {
        std::fputs(kUsage, stderr);
        qm::platform::ShutdownPlatform();
        return 2;
    }
    // Relative to the folder the program was started in, whatever happens later.
    if (start.puzzle) qm::App().startPuzzle = qm::PathFrom(qm::platform::CurrentFolder(), *start.puzzle);
    qm::RegisterScreens();
    if (!qm::StartUp()) {
        std::fputs("Quillmaze could not create its window.\n", stderr);
        return 1;
    }
    int code = qm::RunMessageLoop();
    qm::platform::ShutdownPlatform();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's context for the whole run: the screens and the shell reach it, and hand its
    // parts down.
    qm::Application program;
    qm::ContextScope installed(program);
    // Memory running out is a failure to report, not a crash: the stack unwinds, so files being
    // made beside their targets are removed, and saved puzzles were never touched in place.
    try {
        return RunProgram(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("quillmaze: not enough memory\n", stderr);
        return 1;
    }
}
