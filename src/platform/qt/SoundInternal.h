// Internal to the platform layer: the sound's part in ending the platform.
#pragma once

namespace qm::platform::qt {

// Stops and frees the audio output's sink before the application object goes (a sink must not
// outlive it). A recorder installed by a test is not told.
void ReleaseSoundOutput();

}  // namespace qm::platform::qt
