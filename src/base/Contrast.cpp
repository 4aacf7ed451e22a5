/*
 * Weighs linearised sRGB channels into a luminance, compares two of them as a ratio, and picks
 * black or white ink by it.
 */
#include "base/Contrast.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    // Channels up to 10 (10 / 255 = 0.039) take the straight segment, higher ones the curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(ColorRef c) {
    return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

double ContrastRatio(ColorRef a, ColorRef b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ColorRef InkOn(ColorRef background) {
    return ContrastRatio(kWhiteInk, background) > ContrastRatio(kBlackInk, background) ? kWhiteInk : kBlackInk;
}

}  // namespace qm
