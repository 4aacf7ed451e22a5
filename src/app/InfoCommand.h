// `quillmaze info FILE`: what a puzzle file holds, as JSON on standard output.
#pragma once

namespace qm {

// Prints the report for the file and returns the exit status (0 read, 1 refused or not opened).
int RunInfoCommand(const char* path);

}  // namespace qm
