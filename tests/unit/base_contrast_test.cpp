// Contrast ratios of colours, and the ink that reads on a background.
#include <gtest/gtest.h>

#include "base/Contrast.h"

namespace qm {
namespace {

// The first two rows swap their colours, so the ratio must not depend on the order of the
// arguments. The highest value is 21 because white on black is (1 + 0.05) / (0 + 0.05).
TEST(Contrast, RatiosOfTheAccessibilityGuidelines) {
    struct Case {
        ColorRef a, b;
        double ratio;
    };
    const Case cases[] = {
        {kBlackInk, kWhiteInk, 21.0},
        {kWhiteInk, kBlackInk, 21.0},
        {Rgb(14, 20, 48), Rgb(14, 20, 48), 1.0},
        {Rgb(119, 119, 119), kWhiteInk, 4.48},  // the grey that just misses 4.5
        {Rgb(255, 0, 0), kWhiteInk, 4.0},
        {Rgb(0, 0, 255), kBlackInk, 2.44},
        {0x02FFFFFF, kBlackInk, 21.0},  // palette-relative white
    };
    for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
}

TEST(Contrast, InkIsBlackUnlessTheBackgroundIsDark) {
    struct Case {
        ColorRef background, ink;
    };
    const Case cases[] = {
        {kWhiteInk, kBlackInk},       {Rgb(236, 246, 222), kBlackInk}, {Rgb(128, 128, 128), kBlackInk},
        {Rgb(255, 0, 0), kBlackInk},  {Rgb(14, 20, 48), kWhiteInk},    {Rgb(0, 0, 255), kWhiteInk},
        {Rgb(90, 90, 90), kWhiteInk}, {kBlackInk, kWhiteInk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InkOn(c.background), c.ink) << std::hex << c.background;
        // Any background can meet 4.5: its ratios against black and against white multiply to 21,
        // so the better of the two inks reaches at least the square root of 21, about 4.58.
        EXPECT_GE(ContrastRatio(InkOn(c.background), c.background), 4.5) << std::hex << c.background;
    }
}

}  // namespace
}  // namespace qm
