/*
 * Holds one generator, built with seed 1 on first use, which these free functions all share.
 */
#include "engine/Random.h"

namespace qm {

RandomGenerator& Random() {
    static RandomGenerator generator;
    return generator;
}

void SeedRandom(uint32_t seed) { Random().Seed(seed); }
int RandomUpTo(int n) { return Random().UpTo(n); }
int RandomRange(int lo, int hi) { return Random().Range(lo, hi); }

}  // namespace qm
