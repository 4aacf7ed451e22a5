// The one global state of the program: main window, palette, accelerators, the current screen,
// the play area, the menu handles, the flags of the file dialogs and the puzzle of the command
// line.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "base/Types.h"

namespace qm {

class Screen;

struct Application {
    platform::Palette palette = nullptr;
    std::optional<platform::AccelTable> accelerators;
    std::unique_ptr<Screen> currentScreen;
    Rect playArea{0, 0, 640, 480};
    int16_t fullWidth = 0;
    int16_t fullHeight = 0;
    platform::Menu startMenu = nullptr;
    platform::Menu menuBar = nullptr;
    platform::Menu fileMenu = nullptr;
    platform::Menu dovoZezuziMenu = nullptr;
    platform::Menu printLayoutMenu = nullptr;
    platform::Menu hiddenMenu = nullptr;
    bool openFolderFirstTime = true;
    bool saveFolderFirstTime = true;
    int32_t createNewRequested = 0;
    // The puzzle named on the command line (an absolute path): the first visit of the puzzle
    // screen takes it and opens it instead of showing the Open dialog.
    std::optional<std::string> startPuzzle;
};

Application& App();

// Forgets every handle the application keeps of a bar that is about to be destroyed, and of the
// popups in it.
void ForgetMenuHandles(platform::Menu bar);

}  // namespace qm
