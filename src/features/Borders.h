// Page borders: the four styles of the Print Layout page (a single line, a triple border, a
// triple round border, a band of one of seven black patterns) drawn on the preview, on paper and
// as the Border Options dialog's samples; the pen-and-rectangle outlines they are made of; and
// the dotted margin guide of the preview.
//
// On the preview one page point is one pixel. On paper every pen width and inset is multiplied by
// 3.5, the printer units of a page point; rectangles given for paper are already converted (their
// top lies above their bottom, y running upward).
#pragma once

#include <cstdint>

#include "base/Types.h"
#include "pages/PageMargins.h"
#include "pages/PageUnits.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"

namespace qm {

struct PrintLayoutRecord;

// The record's `borderStyle`.
enum BorderStyle : int {
    kNoBorder = 0,
    kSingleLineBorder = 1,
    kTripleBorder = 2,
    kTripleRoundBorder = 3,
    kPatternBorder = 4,
};
// The record's `borderPattern`: 1 solid black, 2 to 7 black hatches.
constexpr int kFirstBorderPattern = 1;
constexpr int kLastBorderPattern = 7;
// The corner ellipse of every ring of the triple round border, in page points.
constexpr int kBorderCorner = 16;

// The brush of a pattern: 1 solid black; 2 backward diagonal, 3 cross, 4 diagonal cross,
// 5 forward diagonal, 6 horizontal and 7 vertical black hatch, whose gaps take the context's
// background mode and colour as they stand when it is used. Any other number gives pattern 1's.
platform::OwnedBrush MakeBorderPatternBrush(int pattern);

// The outline of `rect` with a solid black pen `penWidth` wide and the hollow brush, so nothing
// inside is painted; the context's pen and brush are put back.
void FrameWithPen(platform::Dc dc, const Rect& rect, int penWidth);
void RoundFrameWithPen(platform::Dc dc, const Rect& rect, int penWidth, int cornerWidth, int cornerHeight);
// The same on paper: the pen is trunc(penWidth x 3.5) printer units (1 gives 3); the corner
// ellipse is in printer units as given.
void PrintFrameWithPen(platform::Dc dc, const Rect& rect, int penWidth);
void PrintRoundFrameWithPen(platform::Dc dc, const Rect& rect, int penWidth, int cornerWidth, int cornerHeight);
// PrintInset (pages/PageUnits.h) moves a paper rectangle's sides by the printed insets.

// The border of `style` in `rect` on the preview, with the pattern of the print layout record
// (pattern 1 when there is none). Styles 0 and any outside 1 to 4 draw nothing.
void DrawScreenBorder(platform::Dc dc, int style, const PrintLayoutRecord* record, const Rect& rect);
// The border of `style` and `pattern` in `rect` (printer units, converted) on paper.
void DrawPrintBorder(platform::Dc dc, int style, int pattern, const Rect& rect);
// The pattern border in `rect` with `pattern`: the Border Options dialog's pattern sample.
void DrawPatternSample(platform::Dc dc, const Rect& rect, int pattern);
// The Border Options dialog's samples of the three line styles, beside their radio buttons, in
// the dialog's client pixels.
void DrawBorderSamples(platform::Dc dc);
// The sample rectangles of DrawBorderSamples and of the pattern sample.
constexpr Rect kSingleLineSample{204, 57, 244, 107};
constexpr Rect kTripleBorderSample{204, 111, 244, 161};
constexpr Rect kTripleRoundSample{204, 166, 244, 216};
constexpr Rect kPatternSample{204, 220, 244, 270};

// The margin rectangle of `pageRect` (page points, one pixel each) outlined with a dotted black
// pen one pixel wide and the hollow brush.
void DrawMarginGuide(platform::Dc dc, const Rect& pageRect, const PageMargins& margins);

}  // namespace qm
