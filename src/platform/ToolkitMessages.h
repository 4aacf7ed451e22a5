// What the toolkit prints by itself.
#pragma once

namespace qm::platform {

// Drops the toolkit's notice that it chose a runtime folder by itself, which says nothing to a
// user and would mix into the output of the commands. Everything else it says still shows.
// Call before InitPlatform.
void QuietRuntimeFolderNotice();

}  // namespace qm::platform
