/*
 * Reads, checks and writes packed bitmaps held as plain bytes. Untrusted blocks pass through three
 * stages: the raw fields are decoded, the header is judged by itself, and the resulting offsets
 * are compared with the block's real size. Later stages rely on the limits set by earlier ones, so
 * the order matters. Writing goes the other way, from a header, colours and finished rows to one
 * block.
 */
#include "dib/PackedDib.h"

#include <cstring>

namespace qm {

namespace {

// Built byte by byte, so the result depends neither on the machine's byte order nor on the
// pointer's alignment.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace

uint32_t DibColorCount(const DibHeader& header) {
    if (header.clrUsed != 0) return header.clrUsed;
    switch (header.bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

// Computed in 64 bits and held at UINT32_MAX, since clrUsed may be any value in a header not yet
// checked.
uint32_t DibColorTableSize(const DibHeader& header) {
    uint64_t size = uint64_t(DibColorCount(header)) * 4;
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

int64_t DibImageSize(const DibHeader& header) {
    // Widened before negating, because the magnitude of INT32_MIN doesn't fit in 32 bits.
    int64_t height = header.height < 0 ? -int64_t(header.height) : header.height;
    return DibRowStride(header.width, header.bitCount) * height;
}

std::optional<DibHeader> ReadDibHeader(const uint8_t* data, size_t size) {
    if (!data || size < kDibHeaderSize) return std::nullopt;
    DibHeader h;
    h.size = U32(data);
    h.width = int32_t(U32(data + 4));
    h.height = int32_t(U32(data + 8));
    h.planes = U16(data + 12);
    h.bitCount = U16(data + 14);
    h.compression = U32(data + 16);
    h.sizeImage = U32(data + 20);
    h.xPelsPerMeter = int32_t(U32(data + 24));
    h.yPelsPerMeter = int32_t(U32(data + 28));
    h.clrUsed = U32(data + 32);
    h.clrImportant = U32(data + 36);
    return h;
}

void WriteDibHeader(const DibHeader& h, uint8_t* out) {
    Put32(out, h.size);
    Put32(out + 4, uint32_t(h.width));
    Put32(out + 8, uint32_t(h.height));
    Put16(out + 12, h.planes);
    Put16(out + 14, h.bitCount);
    Put32(out + 16, h.compression);
    Put32(out + 20, h.sizeImage);
    Put32(out + 24, uint32_t(h.xPelsPerMeter));
    Put32(out + 28, uint32_t(h.yPelsPerMeter));
    Put32(out + 32, h.clrUsed);
    Put32(out + 36, h.clrImportant);
}

// Works on the header's fields alone. The side limits also bound the sizes computed below: 16384
// pixels of 24 bits make a 49152-byte row, and 16384 such rows take 805306368 bytes.
std::optional<DibLayout> DibHeaderLayout(const DibHeader& h) {
    if (h.size < kDibHeaderSize) return std::nullopt;
    if (h.planes != 1 || h.compression != BI_RGB) return std::nullopt;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24) return std::nullopt;
    if (h.width <= 0 || h.width > kMaxDibSide) return std::nullopt;
    if (h.height == 0 || h.height > kMaxDibSide || h.height < -kMaxDibSide) return std::nullopt;
    uint32_t colours = DibColorCount(h);
    // An indexed depth can't address more than 2^bits colours: 4 bits allow 16, so clrUsed 17 is
    // refused.
    uint32_t allowed = h.bitCount <= 8 ? (1u << h.bitCount) : 256u;
    if (colours > allowed) return std::nullopt;
    DibLayout layout;
    layout.header = h;
    layout.colourCount = colours;
    // The colour table follows the header's own stated size, which may exceed 40; a header of 124
    // bytes with 16 colours puts the rows at 124 + 64 = 188.
    layout.coloursOffset = h.size;
    layout.bitsOffset = size_t(uint64_t(h.size) + uint64_t(colours) * 4);
    layout.bitsSize = size_t(DibImageSize(h));
    return layout;
}

std::optional<uint64_t> DibPackedSize(const uint8_t* header, size_t size) {
    auto h = ReadDibHeader(header, size);
    if (!h) return std::nullopt;
    auto layout = DibHeaderLayout(*h);
    if (!layout) return std::nullopt;
    return uint64_t(layout->bitsOffset) + layout->bitsSize;
}

std::optional<DibLayout> ValidateDib(const uint8_t* data, size_t size) {
    auto header = ReadDibHeader(data, size);
    if (!header) return std::nullopt;
    auto layout = DibHeaderLayout(*header);
    if (!layout) return std::nullopt;
    // The order keeps the subtraction from wrapping: size - bitsOffset is reached only once
    // bitsOffset is known to be within size. Bytes after the rows are accepted.
    if (layout->bitsOffset > size || layout->bitsSize > size - layout->bitsOffset) return std::nullopt;
    return layout;
}

std::vector<DibColour> DibColours(const uint8_t* data, size_t size, const DibLayout& layout) {
    std::vector<DibColour> out;
    // Gives an empty list, not a partial one, when the table runs past the block.
    if (!data || layout.coloursOffset + size_t(layout.colourCount) * 4 > size) return out;
    out.reserve(layout.colourCount);
    for (uint32_t i = 0; i < layout.colourCount; ++i) {
        const uint8_t* p = data + layout.coloursOffset + size_t(i) * 4;
        out.push_back(DibColour{p[0], p[1], p[2], p[3]});
    }
    return out;
}

DibHeader MakeDibHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t clrUsed) {
    DibHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = bitCount;
    h.clrUsed = clrUsed;
    int64_t image = DibImageSize(h);
    // An image size that is negative or above INT32_MAX is stored as 0, which BI_RGB permits. For
    // example, 10 x 3 at 24 bits has 32-byte rows and stores 96.
    h.sizeImage = image < 0 || image > INT32_MAX ? 0 : uint32_t(image);
    return h;
}

std::vector<uint8_t> SerialiseDib(const DibHeader& header, const std::vector<DibColour>& colours,
                                  const std::vector<uint8_t>& rows) {
    DibHeader h = header;
    // Only 40 header bytes are written, so a larger size copied from a source header would send
    // readers to the wrong place for the colours. The other fields go out as given: the number of
    // colours must match DibColorCount(header), or readers will look for the rows at another
    // offset.
    h.size = kDibHeaderSize;
    std::vector<uint8_t> out(kDibHeaderSize + colours.size() * 4 + rows.size());
    WriteDibHeader(h, out.data());
    uint8_t* p = out.data() + kDibHeaderSize;
    for (const DibColour& c : colours) {
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        p[3] = c.reserved;
        p += 4;
    }
    // Skipped when empty, as data() may then be null, which memcpy doesn't allow even for zero
    // bytes.
    if (!rows.empty()) std::memcpy(p, rows.data(), rows.size());
    return out;
}

}  // namespace qm
