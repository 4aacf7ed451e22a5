// The program's one random generator: a linear congruential generator whose draws are pinned, so
// one seed gives the same puzzle everywhere.
#pragma once

#include <cstdint>

#include "platform/Arith.h"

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

private:
    uint32_t state_;
};

// The program-wide generator.
RandomGenerator& Random();
void SeedRandom(uint32_t seed);
int RandomUpTo(int n);
int RandomRange(int lo, int hi);

}  // namespace qm
