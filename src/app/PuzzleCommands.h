// Commands that open a puzzle without showing it, for scripts and for looking at puzzles:
//   quillmaze grid FILE [--seed N]                 the arrangement as JSON
//   quillmaze render FILE -o OUT.png [--seed N] [--key]   the play area as a PNG picture
//   quillmaze print FILE -o OUT.pdf [--solution] [--layout] [--seed N]   a printed page as PDF
//   quillmaze new WORDS.txt -o PUZZLE.qmz [--force]   a new puzzle, as Create New Puzzle makes it
// The others never write the puzzle. Every box they raise is answered OK.
#pragma once

#include <string>
#include <vector>

namespace qm {

// Exit status 0, 1 when the puzzle could not be opened (or the picture not written), 2 for a
// usage error. `args` are the arguments after the command's name.
int RunGridCommand(const std::vector<std::string>& args);
int RunRenderCommand(const std::vector<std::string>& args);
int RunPrintCommand(const std::vector<std::string>& args);
// Exit status 0, 1 when the list could not be read, the puzzle exists (without --force) or could
// not be written (nothing is left behind then), 2 for a usage error.
int RunNewCommand(const std::vector<std::string>& args);

}  // namespace qm
