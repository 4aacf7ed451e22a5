// The two small questions other commands ask: Replace or Cancel, and YES or NO.
#pragma once

#include <string_view>

namespace qm {

// Dialog 103 with `text`: 1 for Replace, 2 for Cancel (the default button, Escape and the close box).
int AskReplace(std::string_view text);
// Dialog 105 with `text`, the focus on YES: true for YES, false for NO. Escape and the close box
// answer nothing: the question stays until one of its buttons is pressed.
bool AskYesNo(std::string_view text);

}  // namespace qm
