#include "app/TitleScreen.h"

#include "shell/Shell.h"

namespace qm {

void TitleScreen::Activate() { PostSwitchRequest(StartScreenCode); }

}  // namespace qm
