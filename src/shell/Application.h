// The program's context: main window's palette, accelerators, the current screen, the play area,
// the screens' menus, the page margins, the random generator, what the file dialogs remember and
// the puzzle of the command line. `main` builds one for the run and installs it; a test builds a
// fresh one per case. The shell and the screens reach it through App(); the code below them is
// handed the parts it uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Types.h"
#include "engine/Random.h"
#include "pages/PageMargins.h"
#include "platform/Menus.h"
#include "platform/Owners.h"
#include "shell/ScreenMenus.h"

namespace qm {

class Screen;

// Makes the screen for a screen code; null for a code without a screen.
using ScreenFactory = std::unique_ptr<Screen> (*)(int code);

struct Application {
    Application();
    ~Application();  // where a screen is a whole type
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // What the screens draw and show with; declared before the screen, which may still use them
    // while it ends (a mode's session puts its popup back).
    platform::OwnedPalette palette;  // made at start-up, or by a command that draws, for its run
    ScreenMenus menus;
    std::optional<platform::AccelTable> accelerators;
    std::unique_ptr<Screen> currentScreen;
    ScreenFactory screenFactory = nullptr;
    Rect playArea{0, 0, 640, 480};
    int16_t fullWidth = 0;
    int16_t fullHeight = 0;
    // The file dialogs' memory for the run.
    bool openFolderFirstTime = true;
    bool saveFolderFirstTime = true;
    int32_t createNewRequested = 0;
    std::string openName;  // the full path last chosen in the Open dialog
    // The page margins of the run, as Page Setup leaves them (half an inch all round at first).
    PageMargins margins;
    // The generator every placement draws from; the puzzle screen seeds it when it starts.
    RandomGenerator random;
    // The puzzle named on the command line (an absolute path): the first visit of the puzzle
    // screen takes it and opens it instead of showing the Open dialog.
    std::optional<std::string> startPuzzle;
};

// The installed context; while none is, one that lives as long as the process (for tools and
// tests that install none).
Application& App();

// Installs `context` as the program's for as long as the scope lives; the one before comes back
// after it.
class ContextScope {
public:
    explicit ContextScope(Application& context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Application* previous_;
};

}  // namespace qm
