// Rectangle arithmetic at the ends of the 32-bit range: widths and heights never overflow.
#include <gtest/gtest.h>

#include <climits>

#include "base/Types.h"

namespace qm {
namespace {

// A span too large for 32 bits stops at the nearest limit: from -1 to INT_MAX is 2147483648, one
// too many, so the width is INT_MAX. Reversed edges give negative sizes.
TEST(Rect, WidthAndHeightHoldAtTheEndsOfTheRange) {
    struct Case {
        Rect r;
        int32_t width, height;
    };
    const Case cases[] = {
        {{14, 14, 316, 227}, 302, 213},
        {{10, 20, 5, 8}, -5, -12},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, INT_MIN, INT_MIN},
        {{-1, 0, INT_MAX, 2147483646}, INT_MAX, 2147483646},
        {{-2, 0, INT_MAX, 0}, INT_MAX, 0},
        {{0, -1420413683, 100, 2147483647}, 100, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.Width(), c.width) << c.r.left << " " << c.r.right;
        EXPECT_EQ(c.r.Height(), c.height) << c.r.top << " " << c.r.bottom;
    }
}

// Unlike the sizes, moved edges wrap: INT_MAX - 1 plus 2 becomes INT_MIN, and INT_MIN minus 1
// becomes INT_MAX.
TEST(Rect, OffsetWrapsLikeTheProgramsNumbers) {
    Rect r{INT_MAX - 1, INT_MIN, 0, 5};
    r.Offset(2, -1);
    EXPECT_EQ(r, (Rect{INT_MIN, INT_MAX, 2, 4}));
}

}  // namespace
}  // namespace qm
