#include "pages/PaperInk.h"

#include <cmath>

namespace qm {

namespace {

// An sRGB channel (0..255) as linear light.
double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(ColorRef colour) {
    return 0.2126 * Linear(RedOf(colour)) + 0.7152 * Linear(GreenOf(colour)) + 0.0722 * Linear(BlueOf(colour));
}

double ContrastOnWhite(ColorRef colour) { return 1.05 / (RelativeLuminance(colour) + 0.05); }

ColorRef PaperInk(ColorRef colour) { return ContrastOnWhite(colour) < kLeastPaperContrast ? Rgb(0, 0, 0) : colour; }

}  // namespace qm
