// Small integer helpers for the program's 16- and 32-bit arithmetic. Signed overflow is undefined
// in C++, so values are computed wide and cut explicitly.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qm {

// The low 16 bits of v as a signed value (two's complement wrap).
constexpr int16_t Low16(int64_t v) { return int16_t(uint16_t(uint64_t(v) & 0xFFFF)); }

// The low 32 bits of v as a signed value.
constexpr int32_t Low32(int64_t v) { return int32_t(uint32_t(uint64_t(v) & 0xFFFFFFFFu)); }

// A double truncated toward zero and held to the int32 range (NaN gives 0).
inline int32_t SaturateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// a * b / c rounded half away from zero; -1 when c is 0 or the result does not fit, as the
// classic MulDiv does.
constexpr int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * int64_t(b);
    bool negative = (num < 0) != (c < 0);
    uint64_t n = num < 0 ? uint64_t(-num) : uint64_t(num);
    uint64_t d = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    uint64_t q = (n + d / 2) / d;
    if (q > uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1u : 0u)) return -1;
    return negative ? int32_t(-int64_t(q)) : int32_t(q);
}

}  // namespace qm
