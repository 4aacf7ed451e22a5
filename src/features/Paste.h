// Pictures and sounds pasted from the clipboard: the puzzle screen's picture, the four pictures of
// the printed page, and the found-word and solved sounds. Everything taken is copied into the
// program's own bitmaps and blocks before the clipboard is closed, drawn through `palette` (the
// program's own); the open file's pieces own them and the document writes them when the puzzle
// is closed.
#pragma once

#include "base/Types.h"
#include "platform/Gdi.h"
#include "puzzle/PuzzleState.h"

namespace qm {

class LayoutModeSession;

// Pictures wider or taller than this are refused as if there were none, and so are pictures of
// more pixels than a puzzle file's reader shows again (kMaxPicturePixels).
constexpr int kMaxPastedPictureSide = 16384;

// Paste Picture: the clipboard's picture becomes the screen picture, at its natural size at the
// top-left corner of `playArea`, drawn at once on `dc` (a context of the main window); the old
// picture and its box are let go. Marks the document modified and the layout changed (counted in
// `layout`, Layout Mode's session, when there is one). Nothing without a puzzle record.
void PastePicture(OpenedPuzzle& file, LayoutModeSession* layout, platform::Palette palette, const Rect& playArea,
                  platform::Dc dc);

// Paste Picture of the Print Layout: the clipboard's picture goes into the first empty print
// picture slot of 1..4, with the slot's box at (0, 0) at its natural size; with all four full it
// says so and stores nothing. Marks the document modified; true when a picture was stored.
// Nothing without a print layout record.
bool PastePrintPicture(OpenedPuzzle& file, platform::Palette palette);

// Paste Sound: plays the clipboard's sound, asks with the sound slot dialog whether it is the
// word-found or the puzzle-solved sound and stores a copy there (played once more); Cancel stores
// nothing. A sound that is not a RIFF WAVE image we play, or is longer than kMaxSoundBytes,
// counts as none. Marks the document modified when stored (not the layout changed).
void PasteSound(OpenedPuzzle& file);

}  // namespace qm
