// The Enter Word List dialog: one word per line, as the user types them.
#pragma once

#include "document/PuzzleDocument.h"

namespace qm {

// Shows `block`'s text (a word list block of 2,048 bytes, NUL-terminated) for editing. OK puts the
// edited text back, cut to 2,047 characters and NUL-filled to the block's end, and returns true;
// Cancel leaves the block as it was. Text with a character Windows-1252 cannot hold is refused
// with a message naming it ("Sorry"), and the dialog stays open.
bool EnterWordList(ByteBlock& block);

}  // namespace qm
