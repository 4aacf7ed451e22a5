// What the toolkit prints by itself.
#pragma once

namespace qm::platform {

// Drops the toolkit's notices that say nothing to a user and would mix into the output of the
// commands: that it chose a runtime folder by itself, and that there is no sound server (the
// program then plays nothing, as it should). Everything else it says still shows. Call before
// InitPlatform; ShutdownPlatform puts the toolkit's own handling back.
void QuietToolkitNotices();
// Drops everything the toolkit says but a fatal error, for the commands, which tell what went
// wrong themselves. Put back the same way.
void SilenceToolkitNotices();

}  // namespace qm::platform
