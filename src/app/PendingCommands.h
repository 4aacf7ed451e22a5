// The operations behind puzzle screen commands whose subsystems are not in the program yet:
// printing and the Print Layout. The commands are routed to them already; each does nothing
// until its subsystem replaces it, and this file then goes.
#pragma once

#include "base/Types.h"
#include "platform/Gdi.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// Printing and the Print Layout.
void PrintCurrentPage(PuzzleState& state);
void EnterPrintLayout(PuzzleState& state);
void LeavePrintLayout(PuzzleState& state);
void DrawPrintLayoutPage(PuzzleState& state);
void PrintLayoutCommand(PuzzleState& state, int id);
// A press on the Print Layout's page (play-area coordinates).
void PrintLayoutMouseDown(PuzzleState& state, Point point);
// The Print Layout's page on the screen.
void PaintPrintLayout(PuzzleState& state, platform::Dc dc);

}  // namespace qm
