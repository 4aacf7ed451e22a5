// The screens of the program by screen code: start, puzzle and title.
#pragma once

#include <memory>

#include "shell/Screen.h"

namespace qm {

std::unique_ptr<Screen> MakeScreen(int code);
// Hands MakeScreen to the shell; called once before start-up.
void RegisterScreens();

}  // namespace qm
