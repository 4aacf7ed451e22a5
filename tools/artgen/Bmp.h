// Writes an 8-bit, 256-colour Windows bitmap file, field by field, so the depth and the
// table size are exactly what the program's loader expects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

using Palette = std::array<Rgb, 256>;

// An indexed picture: one palette index per pixel, rows top-down in memory.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height
    Palette palette{};
};

// The whole file image: BITMAPFILEHEADER, 40-byte BITMAPINFOHEADER, 256 table entries
// (blue, green, red, 0), then the rows bottom-up, each padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp8(const IndexedImage& image);

// Writes bytes to path; false (with errno intact) on any failure.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artgen
