// The command line of a start with a window: nothing, or one puzzle to open on the first visit
// of the puzzle screen (what the file manager passes, `quillmaze %f`). Read after the toolkit
// has taken out its own options (-platform and so on).
//
//   quillmaze [--] [PUZZLE]
//
// PUZZLE is a path or a local file URI ("file:///home/me/Animals%20A.qmz"). "--" ends the
// options, so a file called like a command ("new") can be given as "-- new" or "./new".
// Standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct StartArguments {
    bool usageError = false;
    // The puzzle as given (a URI decoded to its path); relative paths are still relative.
    std::optional<std::string> puzzle;
};

// `args` are the arguments after the program's name.
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// True when `text` starts with a URI scheme followed by "://" (or is "file:/..."): it is read as
// a URI, never as a file name.
bool IsUri(std::string_view text);
// The path of a file URI on this machine (no host or "localhost"), its %XX escapes decoded.
// Nothing for another scheme or host, a query or fragment, a bad escape, an escaped NUL or a
// path that is not absolute.
std::optional<std::string> LocalPathOfUri(std::string_view uri);

// `path` taken from `folder` when it is relative (and `folder` is known); else as it is.
std::string PathFrom(const std::string& folder, const std::string& path);

}  // namespace qm
