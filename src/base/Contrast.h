// How well one colour reads on another, for what the program draws in colours nobody chose for
// it: frames, handles and outlines on the puzzle's background, the scrolling list's box.
#pragma once

#include "base/Types.h"

namespace qm {

constexpr ColorRef kBlackInk = Rgb(0, 0, 0);
constexpr ColorRef kWhiteInk = Rgb(255, 255, 255);

// The colour's relative luminance (sRGB), 0 for black to 1 for white.
double RelativeLuminance(ColorRef colour);

// The ratio of the colours' relative luminances, each plus 0.05, the lighter over the darker:
// the measure of the web's accessibility guidelines, 1 for a colour on itself and 21 for black
// on white. Only the low 24 bits of a colour count (a palette-relative colour reads as its RGB).
double ContrastRatio(ColorRef a, ColorRef b);

// Black, unless white reads better on `background` (a dark one).
ColorRef InkOn(ColorRef background);

}  // namespace qm
