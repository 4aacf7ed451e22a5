// Quillmaze: make, solve and print word search puzzles.
//   quillmaze            the program
//   quillmaze info FILE  prints what a puzzle file holds, as JSON, without a window
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/InfoCommand.h"
#include "app/Screens.h"
#include "shell/Shell.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "info") {
        if (argc != 3) {
            std::fputs("usage: quillmaze info FILE\n", stderr);
            return 2;
        }
        // No window is shown: the offscreen platform needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qm::platform::InitPlatform(argc, argv);
        std::setlocale(LC_ALL, "C");
        int status = qm::RunInfoCommand(argv[2]);
        qm::platform::ShutdownPlatform();
        return status;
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
