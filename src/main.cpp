// Quillmaze: make, solve and print word search puzzles.
//   quillmaze            the program
//   quillmaze info FILE  prints what a puzzle file holds, as JSON, without a window
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/InfoCommand.h"
#include "app/Screens.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "shell/Shell.h"

int main(int argc, char** argv) {
    // Before anything can write: a save past the file-size limit is then a reported failure that
    // keeps the old file, not the end of the program and of the changes in memory.
    qm::platform::IgnoreFileSizeSignal();
    if (argc >= 2 && std::string_view(argv[1]) == "info") {
        if (argc != 3) {
            std::fputs("usage: quillmaze info FILE\n", stderr);
            return 2;
        }
        // No window and no toolkit: only the report, and the C locale the program never leaves.
        return qm::RunInfoCommand(argv[2]);
    }
    qm::platform::InitPlatform(argc, argv);
    // Numbers are formatted and parsed the same way whatever the user's locale.
    std::setlocale(LC_ALL, "C");
    qm::RegisterScreens();
    if (!qm::StartUp()) {
        std::fputs("Quillmaze could not create its window.\n", stderr);
        return 1;
    }
    int code = qm::RunMessageLoop();
    qm::platform::ShutdownPlatform();
    return code;
}
