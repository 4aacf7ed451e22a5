// The print puzzle: the open puzzle's words placed anew into a grid of their own for the print
// layout's puzzle box, apart from the one on the screen, with the two settings of the layout
// page that are not kept in the record while it is shown. The Print Layout's session holds one;
// the previewed and the printed layout pages draw from it.
#pragma once

#include <memory>

#include "engine/LetterGrid.h"
#include "engine/WordTable.h"

namespace qm {

struct PrintLayoutPuzzle {
    std::unique_ptr<WordTable> wordTable;
    std::unique_ptr<LetterGrid> grid;
    bool printListBox = false;  // the list box framed on paper
    bool gridLines = false;     // lines between the cells in place of the puzzle box's frame
};

}  // namespace qm
