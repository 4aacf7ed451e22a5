/*
 * Keeps one shared generator, built with seed 1 on first use.
 */
#include "engine/Random.h"

namespace qm {

RandomGenerator& Random() {
    static RandomGenerator generator;
    return generator;
}

void SeedRandom(uint32_t seed) { Random().Seed(seed); }

}  // namespace qm
