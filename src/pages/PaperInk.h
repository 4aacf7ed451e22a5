// Colours as they print on white paper. A colour chosen to read on the screen's background can
// vanish on paper (pale yellow letters on white), so what prints too faint prints black. The
// measure is the contrast ratio of relative luminances (sRGB), (L1 + 0.05) / (L2 + 0.05).
#pragma once

#include "base/Contrast.h"
#include "base/Types.h"

namespace qm {

// Below this contrast against white a colour is too faint to read on paper.
constexpr double kLeastPaperContrast = 3.0;

// The contrast ratio of the colour against white, 1 (white itself) to 21 (black).
double ContrastOnWhite(ColorRef colour);
// The colour text of `colour` prints in: itself when it reads on white, black otherwise.
ColorRef PaperInk(ColorRef colour);

}  // namespace qm
