// The Print Layout's page as the preview shows it, drawn in page points: the border,
// the pictures, the title, the letters with their frame or grid lines, the word list with its
// frame, and the dotted margins. No solution and no blanked margins: those belong to paper.
#pragma once

#include "base/Notices.h"
#include "base/Types.h"
#include "engine/LetterGrid.h"
#include "pages/PageMargins.h"
#include "platform/Gdi.h"
#include "print/PrintLayoutPuzzle.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// Composes the page {0, 0, W, H} of the file's print layout record, its pictures and the print
// puzzle into `dc` (a memory context holding a W x H bitmap, or one scaled to hold the page at
// another resolution: SetContextScale), the list in lower case for `lowerCase`, the dotted
// margins those of `margins`. Lays the list out in the record's list box first, in the layout's
// list font and for the page, so the window is left alone.
void ComposeLayoutPage(const OpenedPuzzle& file, PrintLayoutPuzzle& print, Notices& notices, const PageMargins& margins,
                       bool lowerCase, platform::Dc dc, const Rect& pageRect);

// The lines between the cells of `grid` and round it, from the cell rectangles, in the current
// pen: as the printed page draws them, without the conversion to paper. Nothing for a grid
// without rows or columns.
void DrawLayoutGridLines(platform::Dc dc, const LetterGrid& grid);

}  // namespace qm
