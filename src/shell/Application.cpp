#include "shell/Application.h"

#include "platform/Menus.h"
#include "shell/Screen.h"

namespace qm {

namespace {

Application*& Installed() {
    static Application* installed = nullptr;
    return installed;
}

}  // namespace

Application::Application() = default;
Application::~Application() = default;

Application& App() {
    if (Application* installed = Installed()) return *installed;
    static Application standing;
    return standing;
}

ContextScope::ContextScope(Application& context) : previous_(Installed()) { Installed() = &context; }
ContextScope::~ContextScope() { Installed() = previous_; }

void ForgetMenuHandles(platform::Menu bar) {
    if (!bar) return;
    Application& app = App();
    int count = platform::MenuItemCount(bar);
    for (platform::Menu* slot :
         {&app.startMenu, &app.menuBar, &app.fileMenu, &app.dovoZezuziMenu, &app.printLayoutMenu, &app.hiddenMenu}) {
        if (*slot == bar) *slot = nullptr;
        for (int i = 0; i < count; ++i)
            if (*slot && *slot == platform::GetSubMenu(bar, i)) *slot = nullptr;
    }
}

}  // namespace qm
