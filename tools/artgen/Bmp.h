// Writes 8-bit, 256-colour and 1-bit, two-colour Windows bitmap files, field by field, so the
// depth and the table size are exactly what the program's loader expects.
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

// A black and white picture: true where there is ink, rows top-down.
struct MonoImage {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;  // width * height
};

// The whole file image: BITMAPFILEHEADER, BITMAPINFOHEADER, two table entries (0 black,
// 1 white), then the rows bottom-up, one bit per pixel from the high bit, padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp1(const MonoImage& image);

// Writes bytes to path; false (with errno intact) on any failure.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artgen
