/*
 * Holds the single Application object, built on the first call of App(), and clears its menu
 * handles before a bar goes.
 */
#include "shell/Application.h"

#include "platform/Menus.h"
#include "shell/Screen.h"

namespace qm {

Application& App() {
    static Application app;
    return app;
}

void ForgetMenuHandles(platform::Menu bar) {
    if (!bar) return;
    Application& app = App();
    int count = platform::MenuItemCount(bar);
    for (platform::Menu* slot : {&app.startMenu, &app.menuBar, &app.fileMenu, &app.dovoZezuziMenu,
                                 &app.printLayoutMenu, &app.hiddenMenu}) {
        if (*slot == bar) *slot = nullptr;
        // Asks the bar for its popups, so it must still exist.
        for (int i = 0; i < count; ++i)
            if (*slot && *slot == platform::GetSubMenu(bar, i)) *slot = nullptr;
    }
}

}  // namespace qm
