/*
 * Posts a switch request with StartScreenCode whenever the title activates.
 */
#include "title/TitleScreen.h"

#include "app/Shell.h"

namespace qm {

void TitleScreen::Activate() { PostSwitchRequest(StartScreenCode); }

}  // namespace qm
