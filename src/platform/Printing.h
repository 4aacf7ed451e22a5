// Printing: the print dialog that gives a printer context, the job and page brackets, and the
// default printer.
//
// A printer context is an ordinary Dc: every call of Gdi.h works on it as on the screen, so page
// code cannot tell paper from a window or a memory bitmap. Device pixels are the printer's dots
// (LOGPIXELSX/Y; 1200 for PDF files) and the origin is the top-left of the printable area;
// HORZSIZE and VERTSIZE give the printable size in millimetres. The program switches the context
// to MM_LOMETRIC and the context maps 0.1 mm units to dots itself.
//
// On paper the context draws vectors: text stays text, figures, lines and brush fills are paths
// (a brush's 8 x 8 cell spans 8 points, as on the page preview at 72 pixels to the inch), and
// pictures are images at their own resolution. Raster operations belong to the screen: on paper
// R2_BLACK and R2_WHITE draw black and white, every other binary operation draws the pen's
// colour; block transfers that take a source copy it (whatever the code), PatBlt and the others
// fill with the brush (BLACKNESS black, WHITENESS white), and inversions (InvertRect, DSTINVERT)
// leave the paper alone. GetPixel on paper gives CLR_INVALID.
//
// Whoever gets a printer context deletes it with DeleteDc; a job still open is abandoned then.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Gdi.h"

namespace qm::platform {

constexpr ColorRef CLR_INVALID = 0xFFFFFFFF;

// The print dialog, modal and owned by the main window, always opening on the default printer
// on its own page, or without one on "Print to File (PDF)" on the paper of the user's locale
// (PaperOfLocale of LC_ALL, LC_PAPER and LANG); no choice is remembered between jobs. It has no
// page ranges or selection; besides the printers it offers the PDF file that Qt's dialog calls
// "Print to File (PDF)". Whatever number of copies the user sets, the job prints one. `jobName`
// names the job in the dialog.
// Returns the printer context, or null when the user cancelled, the dialog failed, or the
// printer chosen reports a page of no size. Runs through the modal host as
// ModalKind::CommonDialog (caption "Print", `text` the job's name, `name` the printer it opened
// on, "" for none): a scripted
// ModalAnswer::PrintToFile prints to that PDF file, IDOK without a path to the printer it
// opened on, anything else cancels.
[[nodiscard]] Dc PrintDialog(std::string_view jobName);

// The sheet of a PDF file: the page the print dialog would open on (with its margins), or a
// named one.
enum class PdfPaper { Default, A4, Letter };

// A context that prints into the PDF file at `path` (made when the job starts) on `paper`,
// without the dialog: for printing from the command line. `creator` is the file's creator
// ("" leaves the toolkit's); the job's document name is the file's title. Null without a
// toolkit.
[[nodiscard]] Dc CreatePdfPrinterDc(std::string_view path, std::string_view jobName, PdfPaper paper = PdfPaper::Default,
                                    std::string_view creator = {});

// A context of the default printer, for its page (HORZSIZE, VERTSIZE and so on); it can print
// too. Null when there is no default printer or it reports a page of no size.
[[nodiscard]] Dc CreateDefaultPrinterDc();

// A context with the page a job prints on unless the user picks another: the default printer's,
// or without one a PDF file's on the paper of the user's locale, as the print dialog opens on it
// and as CreatePdfPrinterDc prints without a named paper. For its page only: it has nowhere to
// print. Null without a toolkit or when the page has no size.
[[nodiscard]] Dc CreateDefaultPaperDc();

// Job and page brackets, in the order StartDoc, StartPage, drawing, EndPage (StartPage and
// EndPage again for more pages), EndDoc. Each returns a value above 0 on success and SP_ERROR
// on failure; LastPrintError then gives the reason. Drawing outside an open page draws nothing
// and returns false. Once a job has ended the context may start another.
constexpr int SP_ERROR = -1;
[[nodiscard]] int StartDoc(Dc dc, std::string_view documentName);
[[nodiscard]] int StartPage(Dc dc);
int EndPage(Dc dc);
int EndDoc(Dc dc);

// The reason of the last failed bracket, as an errno value: EINVAL for a context that is not a
// printer's or a bracket out of order, the file's error when a PDF file cannot be made, EIO when
// the device refused or a PDF file came out incomplete (a full disk).
int LastPrintError();

}  // namespace qm::platform
