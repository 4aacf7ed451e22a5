// The Enter Word List dialog: one word per line, as the user types them.
#pragma once

#include "document/PuzzleDocument.h"

namespace qm {

// Told when a paste into the list, or a list given to it, is longer than the list holds.
inline constexpr const char* kWordListCutText =
    "The word list holds at most 2,047 characters, so it was cut after the last whole line that fits.";

// Shows `block`'s text (a word list block of 2,048 bytes, NUL-terminated) for editing. OK puts the
// edited text back, at most 2,047 characters (the edit takes no more; a paste longer than that
// is cut after its last whole line, with a message) and NUL-filled to the block's end, and returns
// true; Cancel leaves the block as it was. Text with a character Windows-1252 cannot hold is
// refused with a message naming it ("Sorry"), and the dialog stays open.
bool EnterWordList(ByteBlock& block);

}  // namespace qm
