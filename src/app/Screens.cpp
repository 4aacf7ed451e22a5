/*
 * Maps a screen code to a newly made screen the caller owns, through a factory function that must
 * be registered with the shell.
 */
#include "app/Screens.h"

#include "app/PuzzleScreen.h"
#include "app/StartScreen.h"
#include "app/TitleScreen.h"
#include "shell/Shell.h"

namespace qm {

std::unique_ptr<Screen> MakeScreen(int code) {
    switch (code) {
        case StartScreenCode: return std::make_unique<StartScreen>();
        case PuzzleScreenCode: return std::make_unique<PuzzleScreen>();
        case TitleScreenCode: return std::make_unique<TitleScreen>();
        // An unknown code yields null, not a fallback screen.
        default: return nullptr;
    }
}

void RegisterScreens() { SetScreenFactory(&MakeScreen); }

}  // namespace qm
