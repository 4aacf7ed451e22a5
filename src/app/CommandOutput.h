// Standard output of the commands, checked: a report cut short (a full disk, a file-size limit,
// /dev/full) is a failure to tell, not a result.
#pragma once

#include <string_view>

namespace qm {

// Writes `text` to standard output and flushes it. False when any of it did not get there; then
// "quillmaze: <what> could not be written: <reason>" is on standard error.
bool WriteStandardOutput(std::string_view text, std::string_view what);

}  // namespace qm
