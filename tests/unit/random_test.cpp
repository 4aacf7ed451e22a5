#include <gtest/gtest.h>

#include <vector>

#include "base/Arith.h"
#include "engine/Random.h"

namespace qm {

TEST(RandomGenerator, DrawsArePinnedForASeed) {
    RandomGenerator g(1);
    // state 1 -> 2745024 -> ...; draws are bits 16..30 of each state.
    EXPECT_EQ(g.Draw(), 41);
    EXPECT_EQ(g.Draw(), 18467);
    EXPECT_EQ(g.Draw(), 6334);
}

TEST(RandomGenerator, UpToAndRangeArePinnedForASeed) {
    RandomGenerator zero(0);
    EXPECT_EQ(zero.Draw(), 38);
    EXPECT_EQ(zero.Draw(), 7719);

    // From the draws of seed 1: n * draw / 32768 + 1, and Range(lo, hi) = UpTo(hi - lo + 1) + lo - 1.
    RandomGenerator upTo(1);
    EXPECT_EQ(upTo.UpTo(15), 1);
    EXPECT_EQ(upTo.UpTo(15), 9);
    EXPECT_EQ(upTo.UpTo(15), 3);
    RandomGenerator letters(1);
    EXPECT_EQ(letters.Range('A', 'Z'), 'A');
    EXPECT_EQ(letters.Range('A', 'Z'), 'O');
    EXPECT_EQ(letters.Range('A', 'Z'), 'F');
    RandomGenerator signedRange(1);
    EXPECT_EQ(signedRange.Range(-3, 3), -3);
    EXPECT_EQ(signedRange.Range(-3, 3), 0);
    EXPECT_EQ(signedRange.Range(-3, 3), -2);
}

TEST(RandomGenerator, DrawManyGivesTheDrawsOneByOne) {
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 8u, 11u, 6400u}) {
        RandomGenerator many(2024);
        RandomGenerator one(2024);
        std::vector<int> draws;
        many.DrawMany(n, [&](size_t i, int draw) {
            EXPECT_EQ(i, draws.size());
            draws.push_back(draw);
        });
        ASSERT_EQ(draws.size(), n);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(draws[i], one.Draw()) << n << " draws, at " << i;
        EXPECT_EQ(many.State(), one.State()) << n;
    }
}

TEST(RandomGenerator, RangeStaysInside) {
    RandomGenerator g(12345);
    for (int i = 0; i < 10000; ++i) {
        int v = g.Range('A', 'Z');
        ASSERT_GE(v, 'A');
        ASSERT_LE(v, 'Z');
    }
    // The whole int range: hi - lo + 1 does not fit an int (the sanitizer traps an overflow),
    // yet the draws spread over both halves of it.
    int negative = 0;
    for (int i = 0; i < 1000; ++i) negative += g.Range(INT32_MIN, INT32_MAX) < 0;
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
    RandomGenerator one(7);
    EXPECT_EQ(one.Range(5, 5), 5);
}

TEST(Arith, CutsAndRounds) {
    EXPECT_EQ(Low16(0x18000), int16_t(-32768));
    EXPECT_EQ(Low16(-1), -1);
    EXPECT_EQ(MulDiv(18, 96, 72), 24);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);  // half away from zero
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(SaturateToInt32(1e300), 2147483647);
    EXPECT_EQ(SaturateToInt32(-2.9), -2);
}

}  // namespace qm
