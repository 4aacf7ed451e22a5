// The puzzle's sounds: the found-word and solved sounds, and any sound pasted or tried out.
#pragma once

#include "document/PuzzleDocument.h"

namespace qm {

// Stops whatever sound plays, then plays `sound` from memory and returns when it has ended. With
// no sound only the stop happens; a block that is not a playable RIFF WAVE image plays nothing,
// with no beep.
void PlaySoundImage(const SoundBlock* sound);

}  // namespace qm
