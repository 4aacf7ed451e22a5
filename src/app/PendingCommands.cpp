#include "app/PendingCommands.h"

namespace qm {

void PastePicture(PuzzleState&, platform::Dc) {}
void PasteSound(PuzzleState&) {}
void CopyPuzzlePict(PuzzleState&) {}
void CopyKeyPict(PuzzleState&) {}
void CopyListPict(PuzzleState&) {}
void CopyFramePict(PuzzleState&) {}

void PrintCurrentPage(PuzzleState&) {}
void EnterPrintLayout(PuzzleState&) {}
void LeavePrintLayout(PuzzleState&) {}
void DrawPrintLayoutPage(PuzzleState&) {}
void PrintLayoutCommand(PuzzleState&, int) {}
void PrintLayoutMouseDown(PuzzleState&, Point) {}
void PaintPrintLayout(PuzzleState&, platform::Dc) {}

}  // namespace qm
