// Print jobs: the print dialog, the bracket that opens a job of one page in the 0.1 mm mapping
// mode and closes it, the page of the open puzzle printed in between, pictures on paper, and
// the default printer's page.
//
// Every job is one page printed once (and, for the automatic page, as many more as its word list
// goes on over), named "Quillmaze" in the print queue. The user picks the
// printer every time: the dialog always opens on the default printer and remembers nothing.
// Failures of the printer are reported with the error box and the job goes on with its next
// step, so a job once begun is always ended.
#pragma once

#include <string_view>

#include "base/Types.h"
#include "platform/Gdi.h"

namespace qm {

class PuzzleState;

inline constexpr std::string_view kPrintDocumentName = "Quillmaze";

// An open job: its printer context and the mapping mode the context had before.
struct PrintJob {
    platform::Dc dc = nullptr;
    int savedMapMode = platform::MM_TEXT;
};

// Runs the print dialog. Cancel gives a job without a context and nothing else happens.
// Otherwise shows the wait cursor, starts the document and its page (reporting a failure of
// either), switches the context to MM_LOMETRIC and returns the job; EndPrintJob ends it.
PrintJob BeginPrintJob(std::string_view name);
// Puts back the mapping mode, ends the page and the document (reporting a failure of either),
// deletes the context and shows the arrow cursor. Nothing for a job without a context.
void EndPrintJob(const PrintJob& job);

// One page of the open puzzle: the print layout while it is shown (PuzzleMode::PrintLayout),
// otherwise the automatic page made from the screen's layout (with the pages its list goes on
// over); with the solution outlines when `solution`. Nothing when the user cancels the print
// dialog.
void PrintCurrentPage(PuzzleState& state, bool solution);
// The same page as one job on a context the caller made and deletes (a PDF file), in the same
// brackets and mapping mode, without the dialog, the cursor or any box. False when a bracket
// failed; LastPrintError gives the reason.
bool PrintCurrentPageTo(PuzzleState& state, platform::Dc dc, bool solution);
// A job of many pages on a context the caller made: BeginPagesTo starts the document named
// `title`, each PrintPageTo adds the current page of a puzzle (as PrintCurrentPageTo draws it,
// with the pages its list goes on over), EndPagesTo ends the document. One document embeds each font once, however many
// pages it has. Each is false when a bracket failed; LastPrintError gives the reason.
bool BeginPagesTo(platform::Dc dc, std::string_view title);
bool PrintPageTo(PuzzleState& state, platform::Dc dc, bool solution);
bool EndPagesTo(platform::Dc dc);
// Print Puzzle and Print Solution of the File menu: the current page without and with the
// solution outlines.
void PrintPuzzle(PuzzleState& state);
void PrintSolution(PuzzleState& state);

// The bitmap stretched into `rect` (page points) on paper, upright, read through `palette`. A
// bitmap that cannot be read prints nothing; a refused picture is reported.
void PrintBitmap(platform::Dc dc, platform::Bitmap bitmap, const Rect& rect, platform::Palette palette);

// A context of the default printer for its page, or null when there is none or it reports a
// page of no size. The caller deletes it (DeleteDc).
platform::Dc GetDefaultPrinterDC();
// The page {0, 0, W, H} a job prints on unless the user picks another printer or paper
// (CreateDefaultPaperDc): the default printer's, or the PDF file's on the paper of the user's
// locale. The Print Layout shows this page.
Rect DefaultPageRect();
// The page {0, 0, W, H} of a printer context in page points; the Letter page (612 x 792) for no
// context or one that reports a page of zero or negative size.
Rect PrinterPageRect(platform::Dc dc);

inline constexpr std::string_view kStartDocFailedText = "StartDoc Failed";
inline constexpr std::string_view kStartPageFailedText = "StartPage Failed";
inline constexpr std::string_view kEndPageFailedText = "EndPage Failed";
inline constexpr std::string_view kEndDocFailedText = "EndDoc Failed";
inline constexpr std::string_view kStretchDibitsFailedText = "StretchDIBits Failed";

}  // namespace qm
