// Smooth scaling of 24-bit pixel rows, for a reduced picture that stays legible: a reduction
// averages the source pixels each destination pixel covers (by how much of each it covers), an
// enlargement interpolates linearly between the nearest two. Pure arithmetic on bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm {

// Rows are top-down, three bytes a pixel (blue, green, red), each row padded to 4 bytes as in a
// DIB. Sides above this are refused.
constexpr int32_t kMaxResampleSide = 32767;

// Bytes of one padded 24-bit row.
constexpr int64_t Rows24Stride(int64_t width) { return ((width * 24 + 31) / 32) * 4; }

// The source of sourceWidth x sourceHeight pixels scaled to width x height. Empty when a side is
// not in 1..kMaxResampleSide or `source` holds fewer bytes than its rows need.
std::vector<uint8_t> ResampleRows24(std::span<const uint8_t> source, int32_t sourceWidth, int32_t sourceHeight,
                                    int32_t width, int32_t height);

}  // namespace qm
