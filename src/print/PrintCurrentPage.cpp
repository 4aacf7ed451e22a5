// In a file of its own, so that a library is only pulled in for it when nothing else of the
// program defines the name: the puzzle screen's stand-in of the same name (app/) links until it
// is removed, and then the screen's print commands reach this one without any change here.
#include "print/PrintJob.h"

namespace qm {

void PrintCurrentPage(PuzzleState& state) { PrintOnePage(state); }

}  // namespace qm
