#include "app/PendingCommands.h"

namespace qm {

void PrintCurrentPage(PuzzleState&) {}

}  // namespace qm
