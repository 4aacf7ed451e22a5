// Pictures copied to the clipboard for other programs: the letter grid, the answer key, the word
// list and a blank frame. The copied pixels are what the window shows, the scrolling list
// included; where a rectangle reaches past the window the picture is black there. Sides are cut
// to kMaxCopiedSide, and a rectangle without width or height puts nothing on the clipboard.
// Outside Layout Mode only (the command handler sees to that), so no layout frames are copied.
#pragma once

#include <cstdint>

#include "puzzle/PuzzleState.h"

namespace qm {

constexpr int kMaxCopiedSide = 32767;
// The frame picture is the play area's size.
constexpr int kFramePictWidth = 640;
constexpr int kFramePictHeight = 480;

// `palette` is the program's own; each picture goes out with the palette a memory context gives it.

// Copy Puzzle Pict: the window's pixels in the record's puzzle box.
void CopyPuzzlePict(const PuzzleRecord& record, platform::Palette palette);
// Copy Key Pict: the same with every placed word of the file's table ringed in black, found or not
// (nothing without a puzzle record).
void CopyKeyPict(const OpenedPuzzle& file, platform::Palette palette);
// Copy List Pict: the window's pixels in the record's list box.
void CopyListPict(const PuzzleRecord& record, platform::Palette palette);
// Copy Frame Pict: 640 x 480 white with a one-pixel black border.
void CopyFramePict(platform::Palette palette);

}  // namespace qm
