// Commands that open a puzzle without showing it, for scripts and for looking at puzzles:
//   quillmaze grid FILE [--seed N]                 the arrangement as JSON
//   quillmaze render FILE -o OUT.png [--seed N] [--key]   the play area as a PNG picture
// Neither writes the puzzle. Every box they raise is answered OK.
#pragma once

#include <string>
#include <vector>

namespace qm {

// Exit status 0, 1 when the puzzle could not be opened (or the picture not written), 2 for a
// usage error. `args` are the arguments after the command's name.
int RunGridCommand(const std::vector<std::string>& args);
int RunRenderCommand(const std::vector<std::string>& args);

}  // namespace qm
