// Page Setup (dialog 14): the four page margins, in inches, for the rest of the run.
#pragma once

#include "pages/PageMargins.h"

namespace qm {

// The edits show each margin with one decimal. OK reads each edit (up to 255 characters) as a
// decimal number, text without one giving 0, and stores all four as typed (negative margins and
// margins wider than the paper too); it returns true. Cancel leaves the margins as they were.
bool PageSetupDialog(PageMargins& margins);

}  // namespace qm
