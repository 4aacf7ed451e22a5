// The puzzle screen's drawing while a puzzle is open: the background, the letter grid with the
// frame of the puzzle box, the outlines of found words, and the small text operations that screen
// and print drawing share.
//
// Everything stored is in play-area coordinates; each operation converts to client coordinates
// of the main window just before it draws. Drawing goes straight to the context given.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Contrast.h"
#include "base/Types.h"
#include "document/Records.h"
#include "engine/LetterGrid.h"
#include "platform/Gdi.h"
#include "puzzle/DrawingGeometry.h"
#include "shell/Utilities.h"

namespace qm {

class Notices;
struct OpenedPuzzle;
struct PlayState;
struct WordListView;

// The side of the resize handle that Layout Mode frames in the bottom-right corner of a box.
constexpr int kHandleSize = 15;

// The open file's puzzle over `playArea`: background in backgroundColour with a thin black border,
// the screen picture, the grid, the found outlines and the word list (`list`'s window, or the
// column display), in the play's letter case, with Layout Mode's frames and handles for
// `layoutFrames`. Only while a puzzle is loaded; the caller has filled the play area white.
void PaintPuzzle(const OpenedPuzzle& file, const PlayState& play, WordListView& list, Notices& notices,
                 const Rect& playArea, platform::Dc dc, bool layoutFrames);
// The file's screen picture in its puzzle record's picture box, at its natural size and cut off at
// the box and `playArea` (nothing while there is none), framed with its handle for `layoutFrames`.
void DrawScreenPicture(const OpenedPuzzle& file, const Rect& playArea, platform::Dc dc, bool layoutFrames);
// The grid's letters in the record's puzzle font and colour (in lower case for `lowerCase`), then
// the frame of the record's puzzle box, with its handle for `layoutFrames`.
void DrawLetterGrid(platform::Dc dc, const PuzzleRecord& record, const LetterGrid& grid, bool lowerCase,
                    bool layoutFrames);
// Every placed and found word's outline at its stored placement, in the puzzle colour.
void DrawFoundOutlines(const OpenedPuzzle& file, platform::Dc dc);
// The capsule round the run of cells from the start cell to the end cell of the file's grid,
// drawn in its puzzle colour with the binary raster operation `rop` (R2_NOT twice restores what
// was there). Nothing for one cell, or for a cell outside the grid.
void DrawWordOutline(const OpenedPuzzle& file, platform::Dc dc, int startRow, int startColumn, int endRow,
                     int endColumn, int rop);

// One character centred on x with its base line on y; a zero character draws nothing.
void DrawLetter(platform::Dc dc, char letter, int x, int y);
// Text from x on the base line y (up to a NUL, if the text holds one).
void DrawTextAt(platform::Dc dc, std::string_view text, int x, int y);
// The width of the text in the context's current font.
int16_t TextWidth(platform::Dc dc, std::string_view text);
// Stores the context's clip box in savedBox, then clips to `rect` unless it is empty (an empty
// rectangle leaves the clip as it was). Passing the saved box as both restores the earlier clip.
void SetClipToRect(platform::Dc dc, const Rect& rect, Rect& savedBox);

// Frames the rectangle one pixel black and, in Layout Mode, its resize handle; white instead on a
// `background` black would not show on.
void FrameWithHandle(platform::Dc dc, const Rect& clientRect, bool layoutMode, ColorRef background = kWhiteInk);
// The raster operation of the answer key's outlines: black, or white on a dark background.
int KeyOutlineRop(const PuzzleRecord& record);

}  // namespace qm
