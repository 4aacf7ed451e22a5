// The two small questions other commands ask: Replace or Cancel, and YES or NO.
#pragma once

#include <string_view>

namespace qm {

// Dialog 103 with `text`: 1 for Replace, 2 for Cancel (the default button, and Escape).
int AskReplace(std::string_view text);
// Dialog 105 with `text`, the focus on YES: true for YES, false for NO (and Escape).
bool AskYesNo(std::string_view text);

}  // namespace qm
