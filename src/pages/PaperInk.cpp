#include "pages/PaperInk.h"

namespace qm {

double ContrastOnWhite(ColorRef colour) { return 1.05 / (RelativeLuminance(colour) + 0.05); }

ColorRef PaperInk(ColorRef colour) { return ContrastOnWhite(colour) < kLeastPaperContrast ? kBlackInk : colour; }

}  // namespace qm
