// Packed DIBs: a 40-byte little-endian header, its colour table and the pixel rows in one block,
// the form pictures take in puzzle files, resources and on their way to the printer.
//
// Blocks come from files, resources and the Clipboard, so nothing here trusts a field before the
// whole layout has been checked against the block's size (ValidateDib).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

constexpr uint32_t kDibHeaderSize = 40;
constexpr uint32_t BI_RGB = 0;
constexpr int32_t kMaxDibSide = 16384;

struct DibHeader {
    uint32_t size = kDibHeaderSize;
    int32_t width = 0;
    int32_t height = 0;  // > 0 bottom-up, < 0 top-down
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    friend bool operator==(const DibHeader&, const DibHeader&) = default;
};

struct DibColour {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    friend bool operator==(const DibColour&, const DibColour&) = default;
};

// clrUsed when not 0; otherwise 2, 16 or 256 for 1, 4 or 8 bits and 0 for other depths.
uint32_t DibColorCount(const DibHeader& header);
// Four bytes per colour.
uint32_t DibColorTableSize(const DibHeader& header);
// Bytes of one row, padded to a multiple of 4.
constexpr int64_t DibRowStride(int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }
// Bytes of all rows (height taken as its magnitude).
int64_t DibImageSize(const DibHeader& header);

// The raw header fields, when the block holds 40 bytes (no other check).
std::optional<DibHeader> ReadDibHeader(const uint8_t* data, size_t size);
void WriteDibHeader(const DibHeader& header, uint8_t* out);  // 40 bytes

// A block whose layout has been checked: where its colour table and rows are.
struct DibLayout {
    DibHeader header;
    uint32_t colourCount = 0;
    size_t coloursOffset = 0;
    size_t bitsOffset = 0;
    size_t bitsSize = 0;  // rows of the image, exactly
};
// The layout a header describes by itself, when it is one the program reads: header size at least
// 40, one plane, 1, 4, 8 or 24 bits, BI_RGB, width 1..16384, height non-zero and at most 16384
// either way, a colour count the depth allows (at most 2^bits for indexed depths, 256 for 24
// bits). The whole DIB then takes bitsOffset + bitsSize bytes. Lets a reader refuse a picture, or
// learn how much of a block to read, from the 40 bytes of its header alone.
std::optional<DibLayout> DibHeaderLayout(const DibHeader& header);
// The bytes (header, colour table and rows) of the DIB whose header is the block's first 40
// bytes, when DibHeaderLayout accepts it.
std::optional<uint64_t> DibPackedSize(const uint8_t* header, size_t size);
// The same checks, and the colour table and rows inside the block.
std::optional<DibLayout> ValidateDib(const uint8_t* data, size_t size);
inline std::optional<DibLayout> ValidateDib(const std::vector<uint8_t>& dib) {
    return ValidateDib(dib.data(), dib.size());
}
std::vector<DibColour> DibColours(const uint8_t* data, size_t size, const DibLayout& layout);
inline std::vector<DibColour> DibColours(const std::vector<uint8_t>& dib, const DibLayout& layout) {
    return DibColours(dib.data(), dib.size(), layout);
}

// A header for width x height at the given depth, BI_RGB, sizeImage filled in.
DibHeader MakeDibHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t clrUsed = 0);
// Header, colour table and rows in one block.
std::vector<uint8_t> SerialiseDib(const DibHeader& header, const std::vector<DibColour>& colours,
                                  const std::vector<uint8_t>& rows);

}  // namespace qm
