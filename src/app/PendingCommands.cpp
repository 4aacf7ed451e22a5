#include "app/PendingCommands.h"

namespace qm {

void PrintCurrentPage(PuzzleState&) {}
void EnterPrintLayout(PuzzleState&) {}
void LeavePrintLayout(PuzzleState&) {}
void DrawPrintLayoutPage(PuzzleState&) {}
void PrintLayoutCommand(PuzzleState&, int) {}
void PrintLayoutMouseDown(PuzzleState&, Point) {}
void PaintPrintLayout(PuzzleState&, platform::Dc) {}

}  // namespace qm
