#include "app/Screens.h"

#include "app/StartScreen.h"
#include "app/TitleScreen.h"
#include "shell/Shell.h"

namespace qm {

std::unique_ptr<Screen> MakeScreen(int code) {
    switch (code) {
        case StartScreenCode: return std::make_unique<StartScreen>();
        case TitleScreenCode: return std::make_unique<TitleScreen>();
        default: return nullptr;  // includes the puzzle screen until it exists
    }
}

void RegisterScreens() { SetScreenFactory(&MakeScreen); }

}  // namespace qm
