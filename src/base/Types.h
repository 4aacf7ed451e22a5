// Value types shared by every layer: rectangles, points, colours and logical fonts.
// Pure standard C++; the document core uses these too, so nothing here may include Qt.
#pragma once

#include <cstdint>

namespace qm {

// Left, top, right, bottom. A point is inside when left <= x < right and top <= y < bottom.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Wide enough for any two edges: a width past the int32 range is held at its end.
    constexpr int32_t Width() const { return Span(left, right); }
    constexpr int32_t Height() const { return Span(top, bottom); }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
    // Edges wrap as the program's 32-bit numbers do, never overflow.
    constexpr void Offset(int32_t dx, int32_t dy) {
        left = Wrap(left, dx);
        right = Wrap(right, dx);
        top = Wrap(top, dy);
        bottom = Wrap(bottom, dy);
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    static constexpr int32_t Wrap(int32_t v, int32_t by) { return int32_t(uint32_t(v) + uint32_t(by)); }
    static constexpr int32_t Span(int32_t from, int32_t to) {
        const int64_t d = int64_t(to) - int64_t(from);
        return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : int32_t(d);
    }
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// 0x00BBGGRR, as colours are stored in puzzle files.
using ColorRef = uint32_t;

constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
constexpr uint8_t RedOf(ColorRef c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GreenOf(ColorRef c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(ColorRef c) { return uint8_t((c >> 16) & 0xFF); }

// A logical font description. Height follows the classic rule: positive is the cell height
// (internal leading included), negative is the character height, 0 is a default size.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};  // NUL-terminated
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace qm
