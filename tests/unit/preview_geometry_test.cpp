// The Print Layout's preview arithmetic and the smooth reduction of its page.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "pages/PreviewGeometry.h"

namespace qm {
namespace {

// The scale is window height over page height, and the width and left edge are truncated toward
// zero. For 1024 x 768, 612 x 768 / 792 = 593.45 gives 593, and (1024 - 593) / 2 = 215.5 gives
// 215. A window 400 wide gives -96.5 and so -96, not -97.
TEST(PagePreview, FillsTheWindowsHeightCentredAcross) {
    struct Case {
        Rect client;
        int32_t width, height;
        Rect want;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, 612, 792, {215, 0, 808, 768}},
        {{0, 0, 1920, 1080}, 612, 792, {543, 0, 1377, 1080}},  // 1.36 pixels a point: 834 wide
        {{0, 0, 800, 792}, 617, 797, {93, 0, 706, 792}},       // a printer of 216 x 279 mm: 613 wide
        {{0, 0, 400, 768}, 612, 792, {-96, 0, 497, 768}},      // wider than the window: both sides cut
    };
    for (const Case& c : cases) {
        const PagePreview preview = PreviewOfPage(c.client, c.width, c.height);
        EXPECT_EQ(preview.rect, c.want) << c.client.right << " x " << c.client.bottom;
        EXPECT_DOUBLE_EQ(preview.scale, double(c.client.bottom) / c.height);
    }
}

// Whether a press at a preview pixel is in the page's 15-point handle square (the hit test) and
// in the 15-pixel square of the box as the preview shows it (what makes the drag a resize).
struct Handles {
    // The cases fill these by position, so the order of the two members matters.
    bool pointSquare;
    bool pixelSquare;
};
// Tests one press in both units: the pixel is turned into a page point for the box's own square,
// while the box is turned into pixels for the other.
Handles HandlesAt(const Rect& box, Point pixel, double scale) {
    const Point p = PagePointOfPixel(pixel, scale);
    return {HandleSquare(box).Contains(p.x, p.y), HandleSquare(PixelsOfBox(box, scale)).Contains(pixel.x, pixel.y)};
}

// At 0.5 the box ends at pixel 200 across. Its 15 points start at pixel 193, the first that gives
// a point of 385 or more, and the 15 pixels at 185, so the first range lies within the second.
TEST(PagePreview, BelowOneThe15PointHandleLiesInsideThe15PixelOne) {
    const Rect box{100, 200, 400, 500};
    for (double scale : {0.5, 0.75, 768.0 / 792.0}) {
        const Rect shown = PixelsOfBox(box, scale);
        int inPoints = 0;
        for (int y = shown.top; y < shown.bottom; ++y) {
            for (int x = shown.left; x < shown.right; ++x) {
                const Handles h = HandlesAt(box, {x, y}, scale);
                inPoints += h.pointSquare;
                // One way only: a press in the pixel square alone is allowed, such as pixel 190
                // across at 0.5, which is point 380.
                EXPECT_FALSE(h.pointSquare && !h.pixelSquare) << scale << " at " << x << ", " << y;
            }
        }
        // Without a single hit the check above would pass while proving nothing.
        EXPECT_GT(inPoints, 0) << scale;
    }
}

// Here the relation turns round: at 2.0 the 15 points cover 30 pixels, from 770 to 800 across, but
// the pixel square begins at 785. A press at 770 can therefore hit the handle and still miss the
// pixel square.
TEST(PagePreview, AboveOneAPressInThe15PointHandleCanMiss15Pixels) {
    const Rect box{100, 200, 400, 500};
    struct Case {
        double scale;
        Point pixel;
        Handles want;
    };
    const Case cases[] = {
        {2.0, {770, 970}, {true, false}},  // page point (385, 485): the handle's corner
        {2.0, {795, 995}, {true, true}},   // near the corner, in both
        {1.5, {579, 729}, {true, false}},  // (386, 486)
        {1.5, {590, 740}, {true, true}},  {2.0, {768, 990}, {false, false}},  // (384, 495): left of the handle, a move
    };
    for (const Case& c : cases) {
        const Handles h = HandlesAt(box, c.pixel, c.scale);
        EXPECT_EQ(h.pointSquare, c.want.pointSquare) << c.scale << " at " << c.pixel.x << ", " << c.pixel.y;
        EXPECT_EQ(h.pixelSquare, c.want.pixelSquare) << c.scale << " at " << c.pixel.x << ", " << c.pixel.y;
    }
}

TEST(PagePreview, FramesBackToPagePointsAndWhatIsAccepted) {
    const Rect page{0, 0, 612, 792};
    const Rect box{100, 200, 400, 500};
    // One pixel is two points, so the frames convert without a remainder and truncation plays no
    // part.
    const double s = 0.5;
    struct Case {
        const char* what;
        Rect frame;  // preview pixels
        bool resize;
        Rect want;
        bool accepted;
    };
    // A move must leave the box strictly inside the page: an edge at 0 or at 612 is refused. A
    // resize to no width or to a negative height is refused too.
    const Case cases[] = {
        {"moved right and down", {60, 110, 210, 260}, false, {120, 220, 420, 520}, true},
        {"left edge on the page's", {0, 110, 150, 260}, false, {0, 220, 300, 520}, false},
        {"top edge on the page's", {60, 0, 210, 150}, false, {120, 0, 420, 300}, false},
        {"one point inside both", {1, 1, 151, 151}, false, {2, 2, 302, 302}, true},
        {"right edge on the page's", {156, 110, 306, 260}, false, {312, 220, 612, 520}, false},
        {"bottom edge past the page's", {60, 250, 210, 400}, false, {120, 500, 420, 800}, false},
        {"resized larger", {50, 100, 250, 300}, true, {100, 200, 500, 600}, true},
        {"resized to nothing wide", {50, 100, 50, 300}, true, {100, 200, 100, 600}, false},
        {"resized upside down", {50, 100, 150, 90}, true, {100, 200, 300, 180}, false},
    };
    for (const Case& c : cases) {
        const Rect got = BoxOfFrame(c.frame, s, c.resize, box);
        EXPECT_EQ(got, c.want) << c.what;
        // A move is judged against the page, a resize against the box as it was before.
        EXPECT_EQ(c.resize ? ResizeAccepted(got, box) : MoveAccepted(got, page), c.accepted) << c.what;
    }
}

// Truncation goes toward zero: -3 / 2 = -1.5 gives -1. Only then are the low 16 bits kept as a
// signed value, so 40000 becomes -25536.
TEST(PagePreview, PagePointsOfPixelsAreTruncatedAndSixteenBit) {
    EXPECT_EQ(PagePointOfPixel({593, 767}, 768.0 / 792.0), (Point{611, 790}));
    EXPECT_EQ(PagePointOfPixel({-3, 5}, 2.0), (Point{-1, 2}));
    EXPECT_EQ(PagePointOfPixel({40000, 0}, 1.0), (Point{40000 - 65536, 0}));
    // Position and size are scaled apart: 300 x 768 / 792 = 290.9 gives 290, added to 96 for a
    // right edge of 386, where scaling 400 directly would give 387.
    EXPECT_EQ(PixelsOfBox({100, 200, 400, 500}, 768.0 / 792.0), (Rect{96, 193, 96 + 290, 193 + 290}));
}

TEST(PagePreview, ComposedAtTheWindowsScaleWhileTheSidesStayWithinTheLimit) {
    struct Case {
        const char* what;
        Rect area;
        int deviceScale;
        std::optional<int> scale;
    };
    // The limit is 8192 pixels a side after scaling: 4096 x 2 just meets it, 4097 x 2 = 8194 does
    // not. The fallback is 1, not the next lower scale: 2731 x 3 = 8193 is too much, and 2 would
    // have fitted. Areas too large even at 1, empty or turned over give no scale. The last span is
    // 2^32 - 1, which a signed 32-bit subtraction cannot hold.
    const Case cases[] = {
        {"a window at zoom 2", {100, 20, 700, 796}, 2, 2},
        {"a window at zoom 1", {100, 20, 700, 796}, 1, 1},
        {"both sides just at the limit", {0, 0, 4096, 2048}, 2, 2},
        {"a side past the limit at the window's scale", {0, 0, 4097, 100}, 2, 1},
        {"the height past it", {0, 0, 100, 2731}, 3, 1},
        {"the limit itself at zoom 1", {0, 0, 8192, 8192}, 1, 1},
        {"wider than the limit", {0, 0, 8193, 100}, 1, std::nullopt},
        {"higher than the limit", {0, 0, 100, 8193}, 2, std::nullopt},
        {"no width", {50, 0, 50, 100}, 2, std::nullopt},
        {"turned over", {0, 100, 100, 0}, 2, std::nullopt},
        {"a span past 32 bits", {INT32_MIN, 0, INT32_MAX, 100}, 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PreviewComposeScale(c.area, c.deviceScale), c.scale) << c.what;
}

}  // namespace
}  // namespace qm
