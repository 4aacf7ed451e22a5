#include <gtest/gtest.h>

#include "engine/Random.h"
#include "base/Arith.h"

namespace qm {

TEST(RandomGenerator, DrawsArePinnedForASeed) {
    RandomGenerator g(1);
    // state 1 -> 2745024 -> ...; draws are bits 16..30 of each state.
    EXPECT_EQ(g.Draw(), 41);
    EXPECT_EQ(g.Draw(), 18467);
    EXPECT_EQ(g.Draw(), 6334);
}

TEST(RandomGenerator, RangeStaysInside) {
    RandomGenerator g(12345);
    for (int i = 0; i < 10000; ++i) {
        int v = g.Range('A', 'Z');
        ASSERT_GE(v, 'A');
        ASSERT_LE(v, 'Z');
    }
}

TEST(Arith, CutsAndRounds) {
    EXPECT_EQ(Low16(0x18000), int16_t(-32768));
    EXPECT_EQ(Low16(-1), -1);
    EXPECT_EQ(MulDiv(18, 96, 72), 24);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);   // half away from zero
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(SaturateToInt32(1e300), 2147483647);
    EXPECT_EQ(SaturateToInt32(-2.9), -2);
}

}  // namespace qm
