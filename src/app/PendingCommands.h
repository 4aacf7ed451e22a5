// The operations behind puzzle screen commands whose subsystems are not in the program yet:
// printing. The commands are routed to them already; each does nothing until its subsystem
// replaces it, and this file then goes. The Print Layout's come from its folder.
#pragma once

#include "base/Types.h"
#include "platform/Gdi.h"
#include "print/LayoutMouse.h"
#include "print/PrintLayout.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// Printing.
void PrintCurrentPage(PuzzleState& state);

}  // namespace qm
