// Page borders drawn into memory bitmaps: every style's rings read across each side, the round
// corners, the pattern band of every pattern (and of numbers no dialog gives), the hatch's use of
// the background, the printed borders in the 0.1 mm mode, the dialog's samples and the margin
// guide; and pictures of all of them for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Arith.h"
#include "document/Records.h"
#include "features/Borders.h"
#include "pages/PageMargins.h"
#include "platform/Gdi.h"
#include "platform/ImageFiles.h"
#include "platform/Owners.h"
#include "support/PlatformEnvironment.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using namespace platform;

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;

// A memory context on a bitmap filled with `fill`.
class Canvas {
public:
    Canvas(int width, int height, ColorRef fill = kWhite)
        : dc_(CreateMemoryDc()),
          bitmap_(CreateBitmap(width, height)),
          select_(dc_.get(), bitmap_.get()),
          width_(width),
          height_(height) {
        OwnedBrush brush(CreateSolidBrush(fill));
        FillRect(dc_.get(), Rect{0, 0, width, height}, brush.get());
    }
    Dc dc() const { return dc_.get(); }
    Bitmap bitmap() const { return bitmap_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    ColorRef At(int x, int y) const { return GetBitmapPixel(bitmap_.get(), x, y) & 0xFFFFFF; }
    // '#' black, '.' white, '?' anything else, for the n pixels from (x, y) in steps of (dx, dy).
    std::string Run(int x, int y, int dx, int dy, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i, x += dx, y += dy) {
            ColorRef c = At(x, y);
            s += c == kBlack ? '#' : c == kWhite ? '.' : '?';
        }
        return s;
    }
    // The four sides of `r` read inward from `outside` pixels beyond them, through the middle of
    // each side: left, top, right, bottom.
    std::vector<std::string> Sides(const Rect& r, int outside, int n) const {
        const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
        return {Run(r.left - outside, my, 1, 0, n), Run(mx, r.top - outside, 0, 1, n),
                Run(r.right - 1 + outside, my, -1, 0, n), Run(mx, r.bottom - 1 + outside, 0, -1, n)};
    }
    // Pixels that differ from those of `other` (of the same size).
    int Changed(const Canvas& other) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += At(x, y) != other.At(x, y);
        return n;
    }
    bool Save(const std::string& name) const {
        return SaveBitmapPng(bitmap_.get(), Rect{}, (test::OutputFolder() / name).string());
    }

private:
    OwnedDc dc_;
    OwnedBitmap bitmap_;
    ScopedSelect<Bitmap> select_;
    int width_, height_;
};

void DrawStyle(Dc dc, int style, int pattern, const Rect& r) {
    PrintLayoutRecord record;
    record.borderPattern = uint16_t(pattern);
    DrawScreenBorder(dc, style, &record, r);
}

// Black runs along a row or column of device pixels, reading inward: their widths in order.
std::vector<int> BlackRuns(const std::string& run) {
    std::vector<int> widths;
    for (size_t i = 0; i < run.size(); ++i) {
        if (run[i] != '#') continue;
        if (i == 0 || run[i - 1] != '#') widths.push_back(0);
        ++widths.back();
    }
    return widths;
}

int CountOf(const Canvas& canvas, ColorRef colour) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) n += canvas.At(x, y) == colour;
    return n;
}

const Rect kBox{20, 20, 120, 100};

TEST(ScreenBorderTest, EachStyleReadAcrossEverySide) {
    // From two pixels outside the rectangle inward. A pen wider than one pixel lies on the edge
    // with the extra pixel inside; the insets are 6 and 4 (triple), 4 and 4 (pattern).
    const struct {
        int style;
        const char* profile;
    } cases[] = {
        {kSingleLineBorder, "..#..........."},
        {kTripleBorder, ".####...##..#."},   // pens 4, 2, 1
        {kPatternBorder, ".####.#####..."},  // the line, a gap, the solid band with the thin line
    };
    const char* names[] = {"left", "top", "right", "bottom"};
    for (const auto& c : cases) {
        Canvas canvas(140, 120);
        DrawStyle(canvas.dc(), c.style, 1, kBox);
        const std::vector<std::string> sides = canvas.Sides(kBox, 2, 14);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sides[size_t(i)], c.profile) << "style " << c.style << ", " << names[i];
        EXPECT_EQ(canvas.At(70, 60), kWhite) << "inside stays as it was";
    }
    // The round rings are stroked along curves, whose wide pens may lie a pixel further out on
    // the right and bottom; the rings themselves are those of the triple border.
    Canvas round(140, 120);
    DrawStyle(round.dc(), kTripleRoundBorder, 1, kBox);
    const std::vector<std::string> sides = round.Sides(kBox, 3, 16);
    EXPECT_EQ(sides[0], "..####...##..#..");
    EXPECT_EQ(sides[1], "..####...##..#..");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BlackRuns(sides[size_t(i)]), (std::vector<int>{4, 2, 1})) << names[i];
}

TEST(ScreenBorderTest, NoBorderAndUnknownStylesDrawNothing) {
    for (int style : {int(kNoBorder), 5, -1, 65535}) {
        Canvas canvas(140, 120);
        DrawStyle(canvas.dc(), style, 1, kBox);
        EXPECT_EQ(CountOf(canvas, kWhite), 140 * 120) << style;
    }
}

TEST(ScreenBorderTest, TheTripleRoundCornersAreRoundOnEveryRing) {
    Canvas square(140, 120), round(140, 120);
    DrawStyle(square.dc(), kTripleBorder, 1, kBox);
    DrawStyle(round.dc(), kTripleRoundBorder, 1, kBox);
    const int l = kBox.left, t = kBox.top, r = kBox.right - 1, b = kBox.bottom - 1;
    // The corner of each ring (outer, inset 6, inset 10) on all four corners of the box.
    const struct {
        int x, y;
    } corners[] = {
        {l - 1, t - 1}, {l, t},           {l + 6, t + 6}, {l + 10, t + 10}, {r + 1, t - 1}, {r, t},
        {r - 6, t + 6}, {r - 10, t + 10}, {l - 1, b + 1}, {l, b},           {l + 6, b - 6}, {l + 10, b - 10},
        {r + 1, b + 1}, {r, b},           {r - 6, b - 6}, {r - 10, b - 10},
    };
    for (const auto& p : corners) {
        EXPECT_EQ(square.At(p.x, p.y), kBlack) << p.x << "," << p.y;
        EXPECT_EQ(round.At(p.x, p.y), kWhite) << p.x << "," << p.y;
    }
    // Past the corner ellipses (16 x 16) the round rings run straight on the square ones.
    for (int x = l + 18; x <= r - 18; ++x)
        ASSERT_EQ(round.Run(x, t - 2, 0, 1, 14), square.Run(x, t - 2, 0, 1, 14)) << x;
}

// Band pixels of the pattern border on kBox: inside the rectangle inset 4, outside the one inset 8.
template <typename F>
void ForBand(F&& f) {
    for (int y = kBox.top + 4; y < kBox.bottom - 4; ++y)
        for (int x = kBox.left + 4; x < kBox.right - 4; ++x) {
            const bool inner = x >= kBox.left + 8 && x < kBox.right - 8 && y >= kBox.top + 8 && y < kBox.bottom - 8;
            if (!inner) f(x, y);
        }
}

TEST(PatternBorderTest, EachPatternFillsTheBandWithItsHatch) {
    // The hatches lie on the device's 8 x 8 grid, so the band's lines join round the corners.
    auto horizontal = [](int, int y) { return (y & 7) == 7; };
    auto vertical = [](int x, int) { return (x & 7) == 7; };
    auto forward = [](int x, int y) { return (x & 7) == (y & 7); };       // top left to bottom right
    auto backward = [](int x, int y) { return (x & 7) + (y & 7) == 7; };  // bottom left to top right
    const struct {
        int pattern;
        std::function<bool(int, int)> black;
    } cases[] = {
        {1, [](int, int) { return true; }},
        {2, backward},
        {3, [&](int x, int y) { return horizontal(x, y) || vertical(x, y); }},
        {4, [&](int x, int y) { return forward(x, y) || backward(x, y); }},
        {5, forward},
        {6, horizontal},
        {7, vertical},
    };
    for (const auto& c : cases) {
        Canvas canvas(140, 120);
        DrawPatternSample(canvas.dc(), kBox, c.pattern);
        int wrong = 0;
        ForBand([&](int x, int y) {
            // The thin inner line is drawn over the band's inner edge.
            if (x == kBox.left + 8 - 1 || y == kBox.top + 8 - 1) return;
            const ColorRef want = c.black(x, y) ? kBlack : kWhite;
            const bool onInnerLine =
                (x == kBox.left + 8 || x == kBox.right - 9 || y == kBox.top + 8 || y == kBox.bottom - 9);
            if (!onInnerLine && canvas.At(x, y) != want) ++wrong;
        });
        EXPECT_EQ(wrong, 0) << "pattern " << c.pattern;
        EXPECT_EQ(canvas.Sides(kBox, 2, 6)[0].substr(0, 5), ".####") << "pattern " << c.pattern << ": the outer line";
    }
}

TEST(PatternBorderTest, NumbersOutsideOneToSevenDrawPatternOne) {
    Canvas one(140, 120);
    DrawPatternSample(one.dc(), kBox, 1);
    for (int pattern : {0, 8, -1, 65535}) {
        Canvas other(140, 120);
        DrawStyle(other.dc(), kPatternBorder, pattern, kBox);
        EXPECT_EQ(other.Changed(one), 0) << pattern;
    }
    // Without a print layout record it is pattern 1 as well.
    Canvas none(140, 120);
    DrawScreenBorder(none.dc(), kPatternBorder, nullptr, kBox);
    EXPECT_EQ(none.Changed(one), 0);
}

TEST(PatternBorderTest, TheScreenBorderTakesThePatternOfTheRecord) {
    Canvas fromRecord(140, 120), sample(140, 120);
    DrawStyle(fromRecord.dc(), kPatternBorder, 6, kBox);
    DrawPatternSample(sample.dc(), kBox, 6);
    EXPECT_EQ(fromRecord.Changed(sample), 0);
    EXPECT_EQ(fromRecord.At(kBox.left + 5, 31), kBlack) << "a horizontal line";
    EXPECT_EQ(fromRecord.At(kBox.left + 5, 32), kWhite);
}

TEST(PatternBorderTest, HatchGapsTakeTheBackgroundAsItStands) {
    const ColorRef yellow = Rgb(255, 255, 0), red = Rgb(255, 0, 0);
    const Point gap{kBox.left + 5, 30};  // pattern 6 is clear on row 30
    {
        Canvas canvas(140, 120);
        SetBkColor(canvas.dc(), red);
        DrawPatternSample(canvas.dc(), kBox, 6);
        EXPECT_EQ(canvas.At(gap.x, gap.y), red);
        EXPECT_EQ(canvas.At(gap.x, 31), kBlack);
        EXPECT_EQ(canvas.At(70, 60), kWhite) << "the middle is filled white, not with the background";
    }
    {
        Canvas canvas(140, 120, yellow);
        SetBkMode(canvas.dc(), TRANSPARENT);
        DrawPatternSample(canvas.dc(), kBox, 6);
        EXPECT_EQ(canvas.At(gap.x, gap.y), yellow) << "transparent: what was there shows";
        EXPECT_EQ(canvas.At(gap.x, 31), kBlack);
    }
    {
        Canvas canvas(140, 120);
        SetBkColor(canvas.dc(), red);
        DrawPatternSample(canvas.dc(), kBox, 1);
        EXPECT_EQ(CountOf(canvas, red), 0) << "the solid pattern has no gaps";
    }
}

TEST(FrameWithPenTest, PutsBackThePenAndBrushAndPaintsNoInside) {
    Canvas canvas(140, 120, Rgb(0, 0, 255));
    OwnedPen red(CreatePen(PenStyle::Solid, 1, Rgb(255, 0, 0)));
    OwnedBrush green(CreateSolidBrush(Rgb(0, 255, 0)));
    ScopedSelect<Pen> pen(canvas.dc(), red.get());
    ScopedSelect<Brush> brush(canvas.dc(), green.get());
    FrameWithPen(canvas.dc(), kBox, 2);
    RoundFrameWithPen(canvas.dc(), Rect{30, 30, 80, 80}, 3, 16, 16);
    EXPECT_EQ(canvas.At(70, 60), Rgb(0, 0, 255));
    EXPECT_EQ(canvas.At(kBox.left, 60), kBlack);
    // What was selected before is selected again: a figure now draws red on green.
    Rectangle(canvas.dc(), 90, 30, 110, 50);
    EXPECT_EQ(canvas.At(90, 40), Rgb(255, 0, 0));
    EXPECT_EQ(canvas.At(100, 40), Rgb(0, 255, 0));
}

// A canvas in the 0.1 mm mode (96 dpi: 254 units to 96 pixels) and the border rectangle of a
// 612 x 792 page converted for it.
constexpr Rect kPaperBorder{56, 56, 556, 736};

Rect Converted(Rect r) {
    ToPrinterRect(r);
    r.top = -r.top;
    r.bottom = -r.bottom;
    return r;
}

// The device rectangle of a converted one on a 96-dpi canvas.
Rect DeviceOf(const Rect& r) {
    return Rect{MulDiv(r.left, 96, 254), MulDiv(-r.top, 96, 254), MulDiv(r.right, 96, 254), MulDiv(-r.bottom, 96, 254)};
}

TEST(PrintBorderTest, TheRingsNestOnEverySideOnPaper) {
    // Pens of 14, 7 and 3 printer units are 5, 3 and 1 pixels at 96 dpi. Every ring lies inside
    // the one before, on the top and bottom as on the sides, although y runs upward on paper.
    const struct {
        int style;
        std::vector<int> runs;
    } cases[] = {
        {kSingleLineBorder, {1}},
        {kTripleBorder, {5, 3, 1}},
        {kTripleRoundBorder, {5, 3, 1}},
    };
    for (const auto& c : cases) {
        Canvas canvas(820, 1060);
        SetMapMode(canvas.dc(), MM_LOMETRIC);
        DrawPrintBorder(canvas.dc(), c.style, 1, Converted(kPaperBorder));
        SetMapMode(canvas.dc(), MM_TEXT);
        const Rect device = DeviceOf(Converted(kPaperBorder));
        for (const std::string& side : canvas.Sides(device, 6, 30))
            EXPECT_EQ(BlackRuns(side), c.runs) << "style " << c.style << ": " << side;
    }
}

TEST(PrintBorderTest, ThePatternBandLiesBetweenTheLinesOnPaper) {
    Canvas canvas(820, 1060);
    SetMapMode(canvas.dc(), MM_LOMETRIC);
    DrawPrintBorder(canvas.dc(), kPatternBorder, 1, Converted(kPaperBorder));
    SetMapMode(canvas.dc(), MM_TEXT);
    for (const std::string& side : canvas.Sides(DeviceOf(Converted(kPaperBorder)), 6, 30)) {
        // The 5-pixel line, a gap, then the 14-unit band (5 or 6 pixels) run into the thin line.
        const std::vector<int> runs = BlackRuns(side);
        ASSERT_EQ(runs.size(), 2u) << side;
        EXPECT_EQ(runs[0], 5) << side;
        EXPECT_GE(runs[1], 6) << side;
        EXPECT_LE(runs[1], 7) << side;
    }
}

TEST(PrintBorderTest, TheTripleRoundIsRoundOnPaper) {
    Canvas square(820, 1060), round(820, 1060);
    for (Canvas* c : {&square, &round}) {
        SetMapMode(c->dc(), MM_LOMETRIC);
        DrawPrintBorder(c->dc(), c == &square ? kTripleBorder : kTripleRoundBorder, 1, Converted(kPaperBorder));
        SetMapMode(c->dc(), MM_TEXT);
    }
    const Rect d = DeviceOf(Converted(kPaperBorder));
    // The corners of the outer ring: filled on the square border, cut away on the round one,
    // whose corner ellipse is as large on paper as on the preview (16 points, 21 pixels here).
    for (Point p : {Point{d.left, d.top}, Point{d.right - 1, d.top}, Point{d.left, d.bottom - 1},
                    Point{d.right - 1, d.bottom - 1}}) {
        EXPECT_EQ(square.At(p.x, p.y), kBlack) << p.x << "," << p.y;
        EXPECT_EQ(round.At(p.x, p.y), kWhite) << p.x << "," << p.y;
        EXPECT_EQ(round.At(p.x + (p.x == d.left ? 1 : -1), p.y + (p.y == d.top ? 1 : -1)), kWhite);
    }
}

TEST(PrintBorderTest, PrintedFramesAreThreeAndAHalfTimesWider) {
    // 1 point is 3 units (one pixel at 96 dpi; 4 units would be two), 4 points are 14 (five).
    const struct { int points, pixels; } cases[] = {{1, 1}, {2, 3}, {4, 5}};
    for (const auto& c : cases) {
        Canvas canvas(400, 300);
        SetMapMode(canvas.dc(), MM_LOMETRIC);
        PrintFrameWithPen(canvas.dc(), Rect{100, -100, 900, -700}, c.points);
        SetMapMode(canvas.dc(), MM_TEXT);
        const std::vector<int> runs = BlackRuns(canvas.Run(30, 150, 1, 0, 20));
        ASSERT_EQ(runs.size(), 1u) << c.points;
        EXPECT_EQ(runs[0], c.pixels) << c.points;
        EXPECT_EQ(canvas.At(200, 150), kWhite) << "hollow";
    }
}

TEST(BorderSamplesTest, TheThreeLineStylesBesideTheirButtons) {
    Canvas canvas(300, 300);
    DrawBorderSamples(canvas.dc());
    EXPECT_EQ(canvas.Sides(kSingleLineSample, 2, 14)[0], "..#...........");
    for (const std::string& side : canvas.Sides(kTripleBorderSample, 2, 14)) EXPECT_EQ(side, ".####...##..#.");
    for (const std::string& side : canvas.Sides(kTripleRoundSample, 3, 16))
        EXPECT_EQ(BlackRuns(side), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(canvas.At(kTripleRoundSample.left, kTripleRoundSample.top), kWhite) << "round";
    // Nothing outside the three samples (their wide pens reach a pixel or two out), nor in the
    // pattern sample's place.
    int stray = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.At(x, y) == kWhite) continue;
            bool inside = false;
            for (const Rect& r : {kSingleLineSample, kTripleBorderSample, kTripleRoundSample})
                inside |= Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}.Contains(x, y);
            stray += !inside;
        }
    EXPECT_EQ(stray, 0);
}

TEST(MarginGuideTest, DottedOnTheMarginRectangle) {
    const Rect page{0, 0, 612, 792};
    const struct {
        PageMargins margins;
        Rect guide;
    } cases[] = {
        {PageMargins{}, {36, 36, 576, 756}},
        {PageMargins{1.0, 0.25, 1.5, 2.0}, {72, 18, 504, 648}},
    };
    for (const auto& c : cases) {
        Canvas canvas(612, 792);
        DrawMarginGuide(canvas.dc(), page, c.margins);
        const Rect& g = c.guide;
        const std::string top = canvas.Run(g.left, g.top, 1, 0, g.Width());
        const std::string left = canvas.Run(g.left, g.top, 0, 1, g.Height());
        const std::string right = canvas.Run(g.right - 1, g.top, 0, 1, g.Height());
        const std::string bottom = canvas.Run(g.left, g.bottom - 1, 1, 0, g.Width());
        for (const std::string* side : {&top, &left, &right, &bottom}) {
            const auto black = std::count(side->begin(), side->end(), '#');
            EXPECT_GT(black, int64_t(side->size()) / 4) << "dotted, not blank";
            EXPECT_LT(black, int64_t(side->size()) * 3 / 4) << "dotted, not solid";
            EXPECT_EQ(side->find("####"), std::string::npos) << "dots, not dashes";
        }
        // One pixel wide and nothing else drawn.
        int onGuide = 0;
        for (const std::string* side : {&top, &left, &right, &bottom})
            onGuide += int(std::count(side->begin(), side->end(), '#'));
        const int cornersTwice =
            int(canvas.At(g.left, g.top) == kBlack) + int(canvas.At(g.right - 1, g.top) == kBlack) +
            int(canvas.At(g.left, g.bottom - 1) == kBlack) + int(canvas.At(g.right - 1, g.bottom - 1) == kBlack);
        EXPECT_EQ(CountOf(canvas, kBlack), onGuide - cornersTwice);
    }
}

TEST(MarginGuideTest, FollowsTheMarginsItIsGiven) {
    Canvas canvas(612, 792);
    DrawMarginGuide(canvas.dc(), Rect{0, 0, 612, 792}, PageMargins{1.0, 1.0, 1.0, 1.0});
    EXPECT_EQ(canvas.At(36, 100), kWhite);
    EXPECT_EQ(canvas.Run(72, 100, 0, 1, 4).find('#') != std::string::npos, true) << "the guide at one inch";
}

TEST(BorderPictures, ForPeopleToLookAt) {
    // The Border Options dialog's samples with every pattern beside them.
    {
        Canvas sheet(260 + 7 * 50, 290);
        DrawBorderSamples(sheet.dc());
        DrawPatternSample(sheet.dc(), kPatternSample, 1);
        for (int p = 1; p <= 7; ++p)
            DrawPatternSample(sheet.dc(), Rect{260 + (p - 1) * 50, 57, 300 + (p - 1) * 50, 107}, p);
        Canvas big(sheet.width() * 3, sheet.height() * 3);
        StretchBlt(big.dc(), 0, 0, big.width(), big.height(), sheet.dc(), 0, 0, sheet.width(), sheet.height(), SRCCOPY);
        EXPECT_TRUE(sheet.Save("border_samples.png"));
        EXPECT_TRUE(big.Save("border_samples_x3.png"));
    }
    // The preview page of each style, with the margin guide.
    {
        const Rect page{0, 0, 612, 792};
        Canvas pages(4 * 622, 792, Rgb(40, 40, 40));
        for (int style = 1; style <= 4; ++style) {
            Canvas one(612, 792);
            const Rect m = MarginRect(page, PageMargins{});
            DrawStyle(one.dc(), style, style == 4 ? 3 : 1, Rect{m.left + 20, m.top + 20, m.right - 20, m.bottom - 20});
            DrawMarginGuide(one.dc(), page, PageMargins{});
            BitBlt(pages.dc(), (style - 1) * 622, 0, 612, 792, one.dc(), 0, 0, SRCCOPY);
        }
        EXPECT_TRUE(pages.Save("border_pages.png"));
    }
    // Each style on paper, in the 0.1 mm mode of a 96-dpi surface.
    {
        Canvas paper(4 * 830, 1060, Rgb(40, 40, 40));
        for (int style = 1; style <= 4; ++style) {
            Canvas one(820, 1060);
            SetMapMode(one.dc(), MM_LOMETRIC);
            Rect r{56, 56, 556, 736};  // the border rectangle of a 612 x 792 page
            ToPrinterRect(r);
            r.top = -r.top;
            r.bottom = -r.bottom;
            DrawPrintBorder(one.dc(), style, 2, r);
            SetMapMode(one.dc(), MM_TEXT);
            BitBlt(paper.dc(), (style - 1) * 830, 0, 820, 1060, one.dc(), 0, 0, SRCCOPY);
        }
        EXPECT_TRUE(paper.Save("border_paper.png"));
    }
}

}  // namespace
}  // namespace qm
