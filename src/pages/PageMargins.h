// The page margins: inches on each side, set in Page Setup and kept for the run only (every run
// starts with half an inch all round; the program's context holds them), and how they are shown
// and read back as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Types.h"

namespace qm {

struct PageMargins {
    double left = 0.5;
    double top = 0.5;
    double right = 0.5;
    double bottom = 0.5;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

// The page with each side moved inward by its margin: {page.left + left x 72, page.top + top x 72,
// page.right - right x 72, page.bottom - bottom x 72} in page points, each computed in double,
// truncated toward zero and held to the 32-bit range. Margins wider than the page give
// right < left; nothing is corrected.
Rect MarginRect(const Rect& page, const PageMargins& margins);

// The page's border is drawn this far inside the margins, in page points, on paper and in the
// Print Layout alike.
inline constexpr int32_t kBorderInset = 20;
// The rectangle the border is drawn in: each side of the margins' rectangle moved inward by the
// inset, computed wide and cut to 32 bits.
Rect BorderRect(const Rect& marginRect);

// A margin as Page Setup shows it: one decimal, as "%01.1f" in the C locale writes it, whatever
// the user's locale ("0.5", "0.2" for 0.25, "-1.0").
std::string FormatMargin(double inches);

// A margin typed into Page Setup: leading white space skipped, then the longest plain decimal
// number (sign, digits, point, digits, exponent) in the C locale; the rest is ignored and text
// without a number gives 0.0 ("1.5abc" is 1.5, "abc" is 0). Hexadecimal, "inf" and "nan" are not
// numbers here (their leading "0" or nothing is read). A number too large for a double gives the
// largest double of its sign, one too small gives 0.
double ParseMargin(std::string_view text);

}  // namespace qm
