// The one global state of the program: main window, palette, accelerators, the current screen,
// the play area, the menu handles and the flags of the file dialogs.
#pragma once

#include <memory>
#include <optional>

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
};

Application& App();

// Forgets every handle the application keeps of a bar that is about to be destroyed, and of the
// popups in it.
void ForgetMenuHandles(platform::Menu bar);

}  // namespace qm
