#include "pages/PageUnits.h"

#include <cmath>

#include "base/Arith.h"

namespace qm {

int16_t ScaleToPrinter(int32_t points) {
    // Any int32 times 3.5 is exact in a double and fits in 64 bits.
    return Low16(int64_t(std::trunc(double(points) * kPrinterUnitsPerPoint)));
}

void ToPrinterRect(Rect& rect) {
    rect.left = ScaleToPrinter(rect.left);
    rect.top = ScaleToPrinter(rect.top);
    rect.right = ScaleToPrinter(rect.right);
    rect.bottom = ScaleToPrinter(rect.bottom);
}

void ToPrinterPoint(Point& point) {
    point.x = ScaleToPrinter(point.x);
    point.y = ScaleToPrinter(point.y);
}

Rect PageRectFromMillimetres(int32_t horzSize, int32_t vertSize) {
    auto points = [](int32_t mm) {
        return int32_t(Low16(int64_t(std::trunc(10.0 * double(mm) / kPrinterUnitsPerPoint))));
    };
    return Rect{0, 0, points(horzSize), points(vertSize)};
}

int32_t PrintedLength(int32_t points) { return SaturateToInt32(double(points) * kPrinterUnitsPerPoint); }

void PrintInset(Rect& rect, int32_t dx, int32_t dy) {
    const int64_t x = PrintedLength(dx), y = PrintedLength(dy);
    rect.left = Low32(rect.left - x);
    rect.right = Low32(rect.right + x);
    // y runs upward on paper: growing moves the top up (larger) and the bottom down.
    rect.top = Low32(rect.top + y);
    rect.bottom = Low32(rect.bottom - y);
}

}  // namespace qm
