// The operations behind puzzle screen commands whose subsystems are not in the program yet: the
// option dialogs, pasting from and copying to the Clipboard, printing and the Print Layout. The commands are routed to them already; each does nothing (a dialog reports
// Cancel) until its subsystem replaces it, and this file then goes.
#pragma once

#include "base/Types.h"
#include "platform/Gdi.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// The option dialogs. ListDisplayDialog is true when the user pressed OK.
bool ListDisplayDialog(PuzzleState& state, PuzzleRecord& record, bool allowScrolling);
void WordDirectionsDialog(PuzzleState& state);
void HintOptionsDialog(PuzzleState& state);
void ChooseBackgroundColor(PuzzleState& state);

// The Clipboard.
void PastePicture(PuzzleState& state, platform::Dc dc);
void PasteSound(PuzzleState& state);
void CopyPuzzlePict(PuzzleState& state);
void CopyKeyPict(PuzzleState& state);
void CopyListPict(PuzzleState& state);
void CopyFramePict(PuzzleState& state);

// Printing and the Print Layout.
void PageSetupDialog(PuzzleState& state);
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
