// Page points and printer units. Everything on a printed page is placed in page points (1/72 inch,
// origin at the top-left of the printable area, y downward) and turned into the printer's 0.1 mm
// units only as it is drawn. The printer's coordinates are 16-bit: a scaled value keeps its low
// 16 bits, so coordinates past 9,362 points wrap (9,400 points scale to 32,900 and print at -32,636).
#pragma once

#include <cstdint>

#include "base/Types.h"

namespace qm {

// Printer units per page point: 3.5, not the exact 3.5278, so a page prints about 0.8 % small.
constexpr double kPrinterUnitsPerPoint = 3.5;
constexpr int32_t kPointsPerInch = 72;

// trunc(points x 3.5), read as its signed low 16 bits.
int16_t ScaleToPrinter(int32_t points);
// Every coordinate scaled; the y values are not negated (the caller does that for the 0.1 mm
// mode, whose y runs upward).
void ToPrinterRect(Rect& rect);
void ToPrinterPoint(Point& point);
// The page rectangle {0, 0, W, H} of a printer whose printable area is horzSize x vertSize
// millimetres: W = trunc(10 x horzSize / 3.5) as a signed 16-bit value, H likewise.
Rect PageRectFromMillimetres(int32_t horzSize, int32_t vertSize);

// A pen width or an inset on paper: trunc(points x 3.5) printer units (1 gives 3, 4 gives 14,
// -6 gives -21), held to the 32-bit range.
int32_t PrintedLength(int32_t points);
// InflateRect of a rectangle in printer units by dx and dy page points, each scaled with
// PrintedLength. The rectangle is one already converted for the 0.1 mm mode, so its top lies
// above its bottom (top >= bottom): a negative dy moves the top down and the bottom up, shrinking
// the rectangle on every side as it does on the screen.
void PrintInset(Rect& rect, int32_t dx, int32_t dy);

}  // namespace qm
