/*
 * Replaces ink too faint for white paper with black; exactly 3.0 passes.
 */
#include "pages/PaperInk.h"

namespace qm {

double ContrastOnWhite(ColorRef colour) { return ContrastRatio(kWhiteInk, colour); }

ColorRef PaperInk(ColorRef colour) { return ContrastOnWhite(colour) < kLeastPaperContrast ? kBlackInk : colour; }

}  // namespace qm
