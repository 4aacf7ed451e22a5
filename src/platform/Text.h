// Program text is 8-bit Windows-1252; file names and the terminal speak UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// Characters outside Windows-1252 become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace qm::platform
