// Reads an 8-bit packed DIB (a 40-byte header, its colour table, rows bottom-up and padded to 4
// bytes) for tests that compare pictures by pixel. Header-only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Types.h"

namespace qm::test {

struct IndexedDib {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t colourCount = 0;     // biClrUsed as stored
    std::vector<ColorRef> table;  // 256 entries
    std::vector<uint8_t> rows;    // as stored, bottom-up

    static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    }

    // Nothing unless the bytes hold a whole uncompressed 8-bit picture with a 256-entry table.
    static std::optional<IndexedDib> From(const std::vector<uint8_t>& dib) {
        if (dib.size() < 40 + 1024 || U32(dib, 0) != 40) return std::nullopt;
        IndexedDib out;
        out.width = int32_t(U32(dib, 4));
        out.height = int32_t(U32(dib, 8));
        const uint32_t planesAndBits = U32(dib, 12);
        out.colourCount = U32(dib, 32);
        if (planesAndBits != (1u | (8u << 16)) || U32(dib, 16) != 0 || out.width <= 0 || out.height <= 0 ||
            (out.colourCount != 0 && out.colourCount != 256))
            return std::nullopt;
        const uint64_t need = 40 + 1024 + uint64_t(out.Stride()) * uint64_t(out.height);
        if (dib.size() < need) return std::nullopt;
        for (size_t i = 0; i < 256; ++i) {
            const uint8_t* q = dib.data() + 40 + 4 * i;
            out.table.push_back(Rgb(q[2], q[1], q[0]));
        }
        out.rows.assign(dib.begin() + 40 + 1024, dib.begin() + int64_t(need));
        return out;
    }

    int32_t Stride() const { return (width + 3) & ~3; }
    // y counts from the top.
    uint8_t Index(int32_t x, int32_t y) const { return rows[size_t(height - 1 - y) * size_t(Stride()) + size_t(x)]; }
    ColorRef Colour(int32_t x, int32_t y) const { return table[Index(x, y)]; }
};

}  // namespace qm::test
