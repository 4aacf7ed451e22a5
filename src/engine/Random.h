// The program's random generator: a linear congruential generator whose draws are pinned, so one
// seed gives the same puzzle everywhere. The program keeps one in its context and hands it to
// placement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Arith.h"

namespace qm {

// state = state * 214013 + 2531011 (mod 2^32); each draw is (state >> 16) & 0x7FFF.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    uint32_t State() const { return state_; }
    int Draw() {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }
    // 1..n, as n * draw / 32768 + 1 in 32-bit integers.
    int UpTo(int n) { return int((int64_t(n) * Draw()) / 32768) + 1; }
    // lo..hi: UpTo(hi - lo + 1) + lo - 1, computed wide so that no range overflows.
    int Range(int lo, int hi) {
        const int64_t span = int64_t(hi) - lo + 1;
        return Low32(span * Draw() / 32768 + lo);
    }

    // The next n draws, exactly as n calls of Draw() would give them, handed to sink(i, draw) in
    // order; four interleaved steps of the sequence (each jumping four ahead) so that the draws do
    // not wait on one another.
    template <typename Sink>
    void DrawMany(size_t n, Sink&& sink) {
        constexpr uint32_t a = 214013u, c = 2531011u;
        constexpr uint32_t a2 = a * a, c2 = c * (a + 1);
        constexpr uint32_t a4 = a2 * a2, c4 = c2 * (a2 + 1);
        size_t i = 0;
        uint32_t s0 = state_ * a + c;
        uint32_t s1 = s0 * a + c;
        uint32_t s2 = s1 * a + c;
        uint32_t s3 = s2 * a + c;
        for (; i + 4 <= n; i += 4) {
            sink(i, int((s0 >> 16) & 0x7FFF));
            sink(i + 1, int((s1 >> 16) & 0x7FFF));
            sink(i + 2, int((s2 >> 16) & 0x7FFF));
            sink(i + 3, int((s3 >> 16) & 0x7FFF));
            state_ = s3;
            s0 = s0 * a4 + c4;
            s1 = s1 * a4 + c4;
            s2 = s2 * a4 + c4;
            s3 = s3 * a4 + c4;
        }
        for (; i < n; ++i) sink(i, Draw());
    }

private:
    uint32_t state_;
};

}  // namespace qm
