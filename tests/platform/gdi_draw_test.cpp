/*
 * Draws lines, arcs, filled figures, hatches, block transfers and text through the GDI-style calls
 * and checks the pixels that result. A typical test draws through a Canvas's dc, then reads single
 * pixels with At or counts the differences from a saved QImage with Changed. Two rules decide many
 * of the expected coordinates: a line leaves out its end point, and a box leaves out its right
 * column and bottom row. State selected into a context stays until it is replaced, so a test that
 * creates a pen, brush or font and selects it must select another object before deleting it.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cstring>
#include <functional>
#include <string>

#include "GdiTestSupport.h"

namespace qm::platform {
namespace {

using test::Canvas;

// Canvases built without a colour start out white and the default pen is black, so these two
// values tell untouched pixels from drawn ones.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0;

// Random pixels, so inversions and copies cannot pass by accident.
void Noise(Canvas& c, quint32 seed) {
    // The same seed gives the same pixels on every run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QImage& image = c.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFF));
}

// The outline around a horizontal word in 21-pixel cells: two half circles and two lines.
void DrawHorizontalOutline(Dc dc) {
    // The box covers x 18 to 38 and y 15 to 35, with its centre at (28, 25). Arcs run
    // counterclockwise from the first radial point to the second, so going from above the centre
    // to below it draws the left half. Swapping the two points would draw the right half instead.
    Arc(dc, 18, 15, 39, 36, 28, 14, 28, 36);
    // Here the start lies below the centre and the end above it, so the counterclockwise path
    // takes the right half.
    Arc(dc, 81, 15, 102, 36, 91, 36, 91, 14);
    MoveTo(dc, 28, 36);
    LineTo(dc, 91, 36);
    // The previous line left the position at (91, 36); without this move the next one would slant
    // across the figure instead of running along y = 14.
    MoveTo(dc, 91, 14);
    LineTo(dc, 28, 14);
}

TEST(GdiOutline, HorizontalWordLandsOnTheExpectedPixels) {
    Canvas c(120, 50);
    DrawHorizontalOutline(c.dc);
    struct Probe {
        int x, y;
        bool drawn;
        const char* what;
    };
    // Drawn and undrawn probes sit close together around the ends of the arcs and lines, so a
    // shift of one pixel or an arc run the wrong way round fails by name.
    const Probe probes[] = {
        {28, 15, true, "first arc starts at the top of its circle"},
        {26, 15, true, "first arc runs left from the top"},
        {30, 15, false, "nothing right of the start radial"},
        {18, 25, true, "leftmost point of the first circle"},
        {38, 25, false, "the first circle's right half is not drawn"},
        {28, 35, true, "first arc ends at the bottom"},
        {101, 25, true, "rightmost point of the second circle"},
        {81, 25, false, "the second circle's left half is not drawn"},
        {91, 15, true, "second arc reaches the top"},
        {91, 35, true, "second arc starts at the bottom"},
        {28, 36, true, "line B-C starts at B"},
        {60, 36, true, "line B-C along y = 36"},
        {90, 36, true, "last pixel of B-C"},
        {91, 36, false, "C itself is not drawn"},
        {91, 14, true, "line D-A starts at D"},
        {29, 14, true, "last pixel of D-A"},
        {28, 14, false, "A itself is not drawn"},
        {60, 25, false, "inside stays clear"},
        {60, 37, false, "below the lower line"},
    };
    // Any colour other than black counts as not drawn.
    for (const Probe& p : probes)
        EXPECT_EQ(c.At(p.x, p.y) == kBlack, p.drawn) << p.what << " (" << p.x << ", " << p.y << ")";
}

// R2_NOT inverts what is already there and ignores the pen colour. A second identical pass
// therefore restores the image only if it touches the same pixels as the first, which is what
// rubber-band drawing depends on.
TEST(GdiRop, NotDrawnTwiceRestoresThePixels) {
    const std::vector<std::pair<std::string, std::function<void(Dc)>>> figures = {
        {"line",
         [](Dc dc) {
             // This line covers 94 columns and 33 rows, so it advances along x.
             MoveTo(dc, 3, 40);
             LineTo(dc, 97, 7);
         }},
        {"steep line",
         [](Dc dc) {
             // Here 46 rows outweigh 3 columns, so the line advances along y, and it runs
             // leftward.
             MoveTo(dc, 50, 2);
             LineTo(dc, 47, 48);
         }},
        {"arc", [](Dc dc) { Arc(dc, 10, 5, 61, 40, 60, 0, 10, 40); }},
        {"full ellipse arc", [](Dc dc) { Arc(dc, 10, 5, 31, 26, 40, 15, 40, 15); }},
        {"outline", DrawHorizontalOutline},
        {"rectangle", [](Dc dc) { Rectangle(dc, 5, 5, 60, 30); }},
        {"round rectangle", [](Dc dc) { RoundRect(dc, 5, 5, 60, 30, 16, 12); }},
        {"ellipse", [](Dc dc) { Ellipse(dc, 5, 5, 60, 30); }},
        {"wide pen line",
         [](Dc dc) {
             Pen pen = CreatePen(PenStyle::Solid, 5, 0);
             Pen old = SelectPen(dc, pen);
             MoveTo(dc, 10, 10);
             LineTo(dc, 90, 40);
             // A selected pen cannot be deleted, so the old one goes back first. The figure is
             // drawn twice, and each pass makes and frees its own pen.
             SelectPen(dc, old);
             DeleteObject(pen);
         }},
        {"wide pen ellipse",
         [](Dc dc) {
             Pen pen = CreatePen(PenStyle::Solid, 4, 0);
             Pen old = SelectPen(dc, pen);
             Ellipse(dc, 10, 5, 80, 45);
             SelectPen(dc, old);
             DeleteObject(pen);
         }},
    };
    for (const auto& [name, draw] : figures) {
        Canvas c(120, 50);
        Noise(c, 7);
        // A deep copy, so the drawing below cannot alter the snapshot.
        QImage before = c.Image().copy();
        SetRop2(c.dc, R2_NOT);
        draw(c.dc);
        // Proves that the first pass drew something; a call that did nothing would also pass the
        // comparison after the second.
        EXPECT_GT(c.Changed(before), 10) << name;
        draw(c.dc);
        EXPECT_EQ(c.Changed(before), 0) << name;
    }
}

TEST(GdiRop, BinaryOperationsOnPixels) {
    Canvas c(10, 10, Rgb(0x12, 0x34, 0x56));
    Pen pen = CreatePen(PenStyle::Solid, 1, Rgb(0xF0, 0x0F, 0xFF));
    SelectPen(c.dc, pen);
    struct Case {
        int rop;
        ColorRef expected;
    };
    // Worked per channel on 12 34 56 with the pen F0 0F FF: NOT gives FF - 12 = ED, FF - 34 = CB
    // and FF - 56 = A9; XOR gives 12 ^ F0 = E2, 34 ^ 0F = 3B and 56 ^ FF = A9.
    for (Case k : {Case{R2_NOT, Rgb(0xED, 0xCB, 0xA9)}, Case{R2_XORPEN, Rgb(0xE2, 0x3B, 0xA9)},
                   Case{R2_COPYPEN, Rgb(0xF0, 0x0F, 0xFF)}, Case{R2_BLACK, 0}, Case{R2_WHITE, kWhite}}) {
        // The row still holds the previous operation's result, which would feed into NOT and XOR,
        // so each case starts from the same colour.
        c.Image().fill(QColor(0x12, 0x34, 0x56));
        SetRop2(c.dc, k.rop);
        MoveTo(c.dc, 0, 5);
        LineTo(c.dc, 10, 5);
        EXPECT_EQ(c.At(4, 5), k.expected) << "rop " << k.rop;
        // The row above keeps its colour, so the operation did not spread beyond the line.
        EXPECT_EQ(c.At(4, 4), Rgb(0x12, 0x34, 0x56));
    }
    SelectPen(c.dc, GetStockPen(StockPen::Black));
    DeleteObject(pen);
}

TEST(GdiLines, OnePixelPerStepAndNoEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
    };
    // The longer of the two distances gives the pixel count: 10, 7, 11, 17 and 0 for these cases.
    for (Case k : {Case{0, 0, 10, 0}, Case{2, 2, 9, 9}, Case{5, 1, 1, 12}, Case{0, 10, 17, 3}, Case{4, 4, 4, 4}}) {
        Canvas c(20, 20);
        MoveTo(c.dc, k.x0, k.y0);
        LineTo(c.dc, k.x1, k.y1);
        QImage white(20, 20, QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(c.Changed(white), std::max(std::abs(k.x1 - k.x0), std::abs(k.y1 - k.y0)));
        EXPECT_EQ(c.At(k.x1, k.y1), kWhite);
        // The line of zero length draws nothing, so its start, which is also its end, stays white.
        if (k.x0 != k.x1 || k.y0 != k.y1) {
            EXPECT_EQ(c.At(k.x0, k.y0), kBlack);
        }
    }
}

TEST(GdiLines, MoveToReturnsThePreviousPositionAndLineToMovesIt) {
    Canvas c(20, 20);
    MoveTo(c.dc, 3, 4);
    LineTo(c.dc, 8, 4);
    Point p = MoveTo(c.dc, 0, 0);
    // The position is the end point of the line even though that pixel was not drawn. A following
    // LineTo would start there and draw it, so chained lines join without a gap or a doubled
    // pixel.
    EXPECT_EQ(p, (Point{8, 4}));
}

TEST(GdiLines, DottedPenLeavesGaps) {
    // Red differs from both the pen and the white background colour, so a gap left alone can be
    // told from a gap filled in.
    Canvas c(40, 5, Rgb(255, 0, 0));
    Pen dot = CreatePen(PenStyle::Dot, 1, 0);
    SelectPen(c.dc, dot);
    SetBkMode(c.dc, TRANSPARENT);
    MoveTo(c.dc, 0, 2);
    LineTo(c.dc, 40, 2);
    int black = 0, red = 0;
    // The conditional yields the counter itself, so the addition goes to whichever one was chosen.
    for (int x = 0; x < 40; ++x) (c.At(x, 2) == 0 ? black : red) += 1;
    EXPECT_GT(black, 5);
    EXPECT_GT(red, 5);
    SetBkMode(c.dc, OPAQUE);  // the gaps take the background colour
    MoveTo(c.dc, 0, 2);
    LineTo(c.dc, 40, 2);
    // The second line goes over the same row; any red left would mean that a gap was skipped
    // instead of painted.
    for (int x = 0; x < 40; ++x) EXPECT_TRUE(c.At(x, 2) == 0 || c.At(x, 2) == kWhite) << x;
    SelectPen(c.dc, GetStockPen(StockPen::Black));
    DeleteObject(dot);
}

TEST(GdiFigures, RectangleOutlinesAndFillsRightBottomExclusive) {
    Canvas c(30, 30);
    Brush gray = GetStockBrush(StockBrush::Gray);
    SelectBrush(c.dc, gray);
    // Covers x 10 to 19 and y 10 to 14, so (19, 14) is the last outline pixel and (20, 12) and
    // (15, 15) lie just outside.
    Rectangle(c.dc, 10, 10, 20, 15);
    EXPECT_EQ(c.At(10, 10), kBlack);
    EXPECT_EQ(c.At(19, 14), kBlack);
    EXPECT_EQ(c.At(20, 12), kWhite);
    EXPECT_EQ(c.At(15, 15), kWhite);
    EXPECT_EQ(c.At(15, 12), Rgb(0x80, 0x80, 0x80));
    // Without a pen the fill stops a pixel short on the right and bottom.
    SelectPen(c.dc, GetStockPen(StockPen::Null));
    // With an outline the box would cover x 0 to 4 and y 20 to 24; without one the fill ends at
    // (3, 23).
    Rectangle(c.dc, 0, 20, 5, 25);
    EXPECT_EQ(c.At(0, 20), Rgb(0x80, 0x80, 0x80));
    EXPECT_EQ(c.At(3, 23), Rgb(0x80, 0x80, 0x80));
    EXPECT_EQ(c.At(4, 22), kWhite);
    EXPECT_EQ(c.At(2, 24), kWhite);
    SelectBrush(c.dc, GetStockBrush(StockBrush::White));
    SelectPen(c.dc, GetStockPen(StockPen::Black));
}

TEST(GdiFigures, EllipseAndRoundRectStayInsideTheirBox) {
    Canvas c(40, 40);
    SelectBrush(c.dc, GetStockBrush(StockBrush::Null));
    // The box is 21 by 15 pixels. Odd sizes put the centre on a whole pixel, (15, 12), so the ends
    // of both axes can be checked exactly.
    Ellipse(c.dc, 5, 5, 26, 20);
    RoundRect(c.dc, 2, 25, 38, 38, 10, 8);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inEllipseBox = x >= 5 && x < 26 && y >= 5 && y < 20;
            bool inRoundBox = x >= 2 && x < 38 && y >= 25 && y < 38;
            if (!inEllipseBox && !inRoundBox) {
                // Stops at the first stray pixel instead of reporting each one.
                ASSERT_EQ(c.At(x, y), kWhite) << x << "," << y;
            }
        }
    EXPECT_EQ(c.At(5, 12), kBlack);  // ends of the horizontal axis
    EXPECT_EQ(c.At(25, 12), kBlack);
    EXPECT_EQ(c.At(15, 5), kBlack);  // top and bottom
    EXPECT_EQ(c.At(15, 19), kBlack);
    EXPECT_EQ(c.At(5, 5), kWhite);    // corners of the box are outside
    EXPECT_EQ(c.At(20, 25), kBlack);  // straight top side of the round rectangle
    EXPECT_EQ(c.At(2, 25), kWhite);   // its corner is rounded off
    EXPECT_EQ(c.At(15, 12), kWhite);  // the null brush leaves the inside alone
}

TEST(GdiBrushes, HatchHonoursTheBackgroundMode) {
    Canvas c(16, 16, Rgb(255, 0, 0));
    Brush hatch = CreateHatchBrush(HatchStyle::Horizontal, 0);
    // The background mode has not been changed, so the gaps between the hatch lines are painted
    // white over the red.
    FillRect(c.dc, Rect{0, 0, 16, 16}, hatch);
    int blackRows = 0;
    for (int y = 0; y < 16; ++y) {
        ColorRef first = c.At(0, y);
        // A horizontal hatch must give rows of a single colour, so comparing with column 0 also
        // catches a line that is broken or slanted.
        for (int x = 0; x < 16; ++x) ASSERT_EQ(c.At(x, y), first);
        ASSERT_TRUE(first == 0 || first == kWhite);
        blackRows += first == 0;
    }
    // The hatch has one line in each 8 rows, hence two in 16.
    EXPECT_EQ(blackRows, 2);
    c.Image().fill(Qt::red);
    SetBkMode(c.dc, TRANSPARENT);
    Brush cross = CreateHatchBrush(HatchStyle::DiagonalCross, 0);
    FillRect(c.dc, Rect{0, 0, 16, 16}, cross);
    int black = 0, red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) (c.At(x, y) == 0 ? black : red) += 1;
    EXPECT_EQ(black + red, 256);
    // The area holds four cells of 16 black pixels each. The diagonals of a cell with an even side
    // never share a pixel, so nothing is counted twice.
    EXPECT_EQ(black, 64);  // two diagonals of 8 in every 8 x 8 cell
    // FillRect takes the brush as an argument without selecting it, so no other brush has to be
    // selected before the deletion.
    DeleteObject(hatch);
    DeleteObject(cross);
}

TEST(GdiBrushes, PatternBrushAndStockColours) {
    Canvas c(8, 8);
    const uint8_t rows[8] = {0x80, 0, 0, 0, 0, 0, 0, 0x01};
    Brush pattern = CreatePatternBrush(rows, Rgb(0, 0, 255), Rgb(0, 255, 0));
    FillRect(c.dc, Rect{0, 0, 8, 8}, pattern);
    // Opposite corners in the first colour and a neighbour in the second settle three things at
    // once: the order of the rows, the order of the bits within a row, and which colour a set bit
    // takes.
    EXPECT_EQ(c.At(0, 0), Rgb(0, 0, 255));
    EXPECT_EQ(c.At(7, 7), Rgb(0, 0, 255));
    EXPECT_EQ(c.At(1, 0), Rgb(0, 255, 0));
    DeleteObject(pattern);
    struct Case {
        StockBrush which;
        ColorRef colour;
    };
    for (Case k : {Case{StockBrush::LightGray, 0xC0C0C0}, Case{StockBrush::Gray, 0x808080},
                   Case{StockBrush::DarkGray, 0x404040}, Case{StockBrush::Black, 0}, Case{StockBrush::White, kWhite}}) {
        FillRect(c.dc, Rect{0, 0, 8, 8}, GetStockBrush(k.which));
        EXPECT_EQ(c.At(3, 3), k.colour);
    }
}

TEST(GdiClip, ClipRectLimitsDrawingAndIsReported) {
    Canvas c(40, 30);
    Rect box;
    // With no clip set, the box is the whole surface.
    EXPECT_EQ(GetClipBox(c.dc, box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 40, 30}));
    // Leaves x 5 to 14 and y 6 to 19 open to drawing.
    EXPECT_EQ(SelectClipRect(c.dc, Rect{5, 6, 15, 20}), SIMPLEREGION);
    FillRect(c.dc, Rect{0, 0, 40, 30}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(c.At(5, 6), kBlack);
    EXPECT_EQ(c.At(14, 19), kBlack);
    EXPECT_EQ(c.At(15, 19), kWhite);
    EXPECT_EQ(c.At(4, 10), kWhite);
    GetClipBox(c.dc, box);
    EXPECT_EQ(box, (Rect{5, 6, 15, 20}));
    // A new clip replaces the old one rather than intersecting it.
    SelectClipRect(c.dc, Rect{20, 0, 30, 5});
    GetClipBox(c.dc, box);
    EXPECT_EQ(box, (Rect{20, 0, 30, 5}));
    // An empty rectangle clips everything.
    EXPECT_EQ(SelectClipRect(c.dc, Rect{}), NULLREGION);
    // The earlier fill has already blackened part of the canvas, so the check needs a snapshot
    // rather than a blank image.
    QImage before = c.Image().copy();
    FillRect(c.dc, Rect{0, 0, 40, 30}, GetStockBrush(StockBrush::Gray));
    EXPECT_EQ(c.Changed(before), 0);
    EXPECT_EQ(GetClipBox(c.dc, box), NULLREGION);
    // No clip and an empty clip are opposites: this opens the whole surface again, while the empty
    // rectangle blocked all drawing.
    ClearClip(c.dc);
    GetClipBox(c.dc, box);
    EXPECT_EQ(box, (Rect{0, 0, 40, 30}));
}

TEST(GdiClip, ImageContextKeepsItsBaseClipAndReportsWhatItDrew) {
    QImage surface(50, 50, QImage::Format_RGB32);
    surface.fill(Qt::white);
    std::vector<QRect> drawn;
    // QRegion takes a position and a size, so the base clip covers x and y from 10 to 29. The
    // context works on the surface through a pointer and the callback holds a reference to drawn,
    // so both must outlive the context.
    Dc dc = qt::CreateImageDc(&surface, QRegion(10, 10, 20, 20), [&](const QRect& r) { drawn.push_back(r); });
    ASSERT_TRUE(dc);
    SelectClipRect(dc, Rect{0, 0, 50, 15});  // the program's clip meets the base clip
    Rect box;
    GetClipBox(dc, box);
    // The box is the overlap of the two clips: x 10 to 29 from the base, y 10 to 14 once the
    // program's clip ends at 15.
    EXPECT_EQ(box, (Rect{10, 10, 30, 15}));
    FillRect(dc, Rect{0, 0, 50, 50}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(QColor(surface.pixel(10, 10)), QColor(Qt::black));
    EXPECT_EQ(QColor(surface.pixel(29, 14)), QColor(Qt::black));
    EXPECT_EQ(QColor(surface.pixel(29, 15)), QColor(Qt::white));
    EXPECT_EQ(QColor(surface.pixel(9, 12)), QColor(Qt::white));
    // The fill is reported once, and setting the clip is not reported. The assertion also guards
    // the access to the first element.
    ASSERT_EQ(drawn.size(), 1u);
    // The report gives the part that was painted, not the 50 by 50 requested, and as position and
    // size: 20 wide and 5 high.
    EXPECT_EQ(drawn[0], QRect(10, 10, 20, 5));
    DeleteDc(dc);
}

TEST(GdiBlt, PatternAndBlockTransfers) {
    Canvas a(20, 20);
    Canvas b(20, 20);
    Noise(a, 3);
    // A different seed from the other canvas, so a copied pixel can be told from one that was
    // already there.
    Noise(b, 4);
    QImage beforeA = a.Image().copy();
    // PATINVERT with the gray brush twice restores (the drag frame relies on it).
    SelectBrush(a.dc, GetStockBrush(StockBrush::Gray));
    PatBlt(a.dc, 2, 2, 10, 2, PATINVERT);
    // XOR with 0x80 flips the top bit of each channel, so each of the 10 x 2 pixels must change
    // whatever it held.
    EXPECT_EQ(a.Changed(beforeA), 20);
    PatBlt(a.dc, 2, 2, 10, 2, PATINVERT);
    EXPECT_EQ(a.Changed(beforeA), 0);
    PatBlt(a.dc, 0, 0, 20, 20, DSTINVERT);
    // The mask drops the top byte, which is not part of the colour. The old snapshot still serves
    // because the second PATINVERT restored the image.
    EXPECT_EQ(a.Image().pixel(5, 5) & 0xFFFFFF, ~beforeA.pixel(5, 5) & 0xFFFFFF);
    PatBlt(a.dc, 0, 0, 20, 20, BLACKNESS);
    EXPECT_EQ(a.At(7, 7), kBlack);
    PatBlt(a.dc, 0, 0, 20, 20, WHITENESS);
    EXPECT_EQ(a.At(7, 7), kWhite);
    // SRCCOPY moves exactly the rectangle asked for.
    BitBlt(a.dc, 5, 5, 4, 3, b.dc, 1, 2, SRCCOPY);
    EXPECT_EQ(a.Image().pixel(5, 5), b.Image().pixel(1, 2));
    // The last pixel of the 4 by 3 block: offset (3, 2) from (5, 5) in the target and from (1, 2)
    // in the source. The two checks after it look one pixel beyond the block.
    EXPECT_EQ(a.Image().pixel(8, 7), b.Image().pixel(4, 4));
    EXPECT_EQ(a.At(9, 7), kWhite);
    EXPECT_EQ(a.At(5, 8), kWhite);
    // SRCINVERT twice restores; SRCAND with white keeps the source; SRCPAINT with black too.
    QImage beforeB = b.Image().copy();
    // (b ^ a) ^ a gives b again, provided that a stays unchanged between the two calls.
    BitBlt(b.dc, 0, 0, 20, 20, a.dc, 0, 0, SRCINVERT);
    BitBlt(b.dc, 0, 0, 20, 20, a.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(b.Changed(beforeB), 0);
    PatBlt(a.dc, 0, 0, 20, 20, WHITENESS);
    BitBlt(a.dc, 0, 0, 20, 20, b.dc, 0, 0, SRCAND);
    EXPECT_EQ(a.Image().pixel(11, 13), b.Image().pixel(11, 13));
    PatBlt(a.dc, 0, 0, 20, 20, BLACKNESS);
    BitBlt(a.dc, 0, 0, 20, 20, b.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(a.Image().pixel(11, 13), b.Image().pixel(11, 13));
    // StretchBlt doubles each pixel.
    StretchBlt(a.dc, 0, 0, 20, 20, b.dc, 0, 0, 10, 10, SRCCOPY);
    // Halving the target coordinates gives the source: (6, 8) and (7, 9) are opposite corners of
    // the 2 by 2 block made from (3, 4).
    EXPECT_EQ(a.Image().pixel(6, 8), b.Image().pixel(3, 4));
    EXPECT_EQ(a.Image().pixel(7, 9), b.Image().pixel(3, 4));
    // A source rectangle past the source is refused.
    EXPECT_FALSE(BitBlt(a.dc, 0, 0, 10, 10, b.dc, 15, 15, SRCCOPY));
}

TEST(GdiObjects, SelectedObjectsCannotBeDeleted) {
    Dc dc = CreateMemoryDc();
    Pen pen = CreatePen(PenStyle::Solid, 2, Rgb(1, 2, 3));
    Brush brush = CreateSolidBrush(Rgb(4, 5, 6));
    Bitmap bitmap = CreateBitmap(4, 4);
    Palette palette = CreatePalette({PaletteEntry{1, 2, 3, 0}});
    // Each select call returns the object it replaces; these are kept both to check the defaults
    // and to release the new objects later.
    Pen oldPen = SelectPen(dc, pen);
    Brush oldBrush = SelectBrush(dc, brush);
    Bitmap oldBitmap = SelectBitmap(dc, bitmap);
    Palette oldPalette = SelectPalette(dc, palette, false);
    EXPECT_EQ(oldPen, GetStockPen(StockPen::Black));
    EXPECT_EQ(oldBrush, GetStockBrush(StockBrush::White));
    EXPECT_EQ(oldPalette, GetDefaultPalette());
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(palette));
    // A bitmap lives in one memory context at a time.
    Dc other = CreateMemoryDc();
    // The refusal is a null result, and the bitmap stays selected in the first context.
    EXPECT_EQ(SelectBitmap(other, bitmap), nullptr);
    DeleteDc(other);
    // Putting the old objects back releases the new ones. The deletions below succeed only after
    // this, which also shows that the refused attempts destroyed nothing.
    SelectPen(dc, oldPen);
    SelectBrush(dc, oldBrush);
    SelectBitmap(dc, oldBitmap);
    SelectPalette(dc, oldPalette, false);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(palette));
    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockBrush(StockBrush::Gray)));
    Canvas c(4, 4);
    FillRect(c.dc, Rect{0, 0, 4, 4}, GetStockBrush(StockBrush::Gray));
    EXPECT_EQ(c.At(1, 1), 0x808080u);
    DeleteDc(dc);
}

TEST(GdiMapping, LometricRunsUpwardInTenthsOfMillimetres) {
    Canvas c(120, 120);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 120);
    // 120 / 96 x 25.4 = 31.75 mm, reported as 32.
    EXPECT_EQ(GetDeviceCaps(c.dc, HORZSIZE), 32);  // 120 px at 96 dpi
    EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
    EXPECT_EQ(SetMapMode(c.dc, MM_LOMETRIC), MM_TEXT);
    // One inch square from the top-left corner: y is negative going down.
    SelectBrush(c.dc, GetStockBrush(StockBrush::Null));
    // 254 tenths of a millimetre are 25.4 mm, or 96 pixels at 96 dpi. The right and bottom edges
    // are exclusive, so the outline ends at pixel 95.
    Rectangle(c.dc, 0, 0, 254, -254);
    EXPECT_EQ(c.At(0, 0), kBlack);
    EXPECT_EQ(c.At(95, 50), kBlack);
    EXPECT_EQ(c.At(50, 95), kBlack);
    EXPECT_EQ(c.At(96, 50), kWhite);
    EXPECT_EQ(c.At(50, 50), kWhite);
    Rect box;
    SelectClipRect(c.dc, Rect{0, 0, 254, -127});
    GetClipBox(c.dc, box);
    // The box comes back in logical units. 254 and 127 units are exactly 96 and 48 pixels, so
    // nothing is lost on the way.
    EXPECT_EQ(box, (Rect{0, 0, 254, -127}));
    // -127 / 2 truncates to -63, about 24 pixels down. That point is inside both the clip and the
    // outline, where the null brush painted nothing.
    EXPECT_EQ(GetPixel(c.dc, 127, -127 / 2), kWhite);
}

// A scaled memory context draws what is laid out in units at its size in pixels.
TEST(GdiMapping, AScaledContextDrawsUnitsAtItsScale) {
    Canvas c(60, 60);
    // Returns the scale that was in force before.
    EXPECT_EQ(SetContextScale(c.dc, 2.5), 1.0);
    // Coordinates floored, rectangles right and bottom exclusive as before.
    FillRect(c.dc, Rect{1, 1, 3, 3}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(c.At(1, 1), kWhite);
    EXPECT_EQ(c.At(2, 2), kBlack);
    EXPECT_EQ(c.At(6, 6), kBlack);
    EXPECT_EQ(c.At(7, 7), kWhite);
    EXPECT_EQ(GetPixel(c.dc, 2, 2), kBlack);  // read back through the same mapping
    Rect box;
    SelectClipRect(c.dc, Rect{0, 0, 10, 8});
    GetClipBox(c.dc, box);
    EXPECT_EQ(box, (Rect{0, 0, 10, 8}));
    ClearClip(c.dc);

    // A frame is one unit wide: the unit's pixels, rounded (3 at 2.5).
    c.Image().fill(Qt::white);
    // The outer edges are at 4 x 2.5 = 10 and 20 x 2.5 = 50, so the sides take columns 10 to 12
    // and 47 to 49. Row 30 is far enough from the top and bottom to cross only the sides.
    FrameRect(c.dc, Rect{4, 4, 20, 20}, GetStockBrush(StockBrush::Black));
    for (int x : {10, 11, 12}) EXPECT_EQ(c.At(x, 30), kBlack) << x;
    EXPECT_EQ(c.At(13, 30), kWhite);
    for (int x : {47, 48, 49}) EXPECT_EQ(c.At(x, 30), kBlack) << x;
    EXPECT_EQ(c.At(46, 30), kWhite);
    EXPECT_EQ(c.At(50, 30), kWhite);

    // A solid pen one unit wide draws a band of that width; a dotted one stays one pixel wide
    // with dots of three units.
    c.Image().fill(Qt::white);
    MoveTo(c.dc, 0, 10);
    LineTo(c.dc, 20, 10);
    int band = 0;
    // The line lies at 10 x 2.5 = row 25. A width of 2.5 pixels may come out as two or three rows,
    // so both are accepted.
    for (int y = 20; y < 30; ++y) band += c.At(25, y) == kBlack;
    EXPECT_GE(band, 2);
    EXPECT_LE(band, 3);
    Pen dot = CreatePen(PenStyle::Dot, 1, 0);
    SelectPen(c.dc, dot);
    SetBkMode(c.dc, TRANSPARENT);
    MoveTo(c.dc, 0, 20);
    // 24 units are 60 pixels, the full width of the canvas, and y = 20 falls on row 50.
    LineTo(c.dc, 24, 20);
    int onRow = 0, runs = 0;
    for (int x = 0; x < 60; ++x) {
        onRow += c.At(x, 50) == kBlack;
        // Counts a dot at its first black pixel. Testing x == 0 first avoids reading column -1.
        runs += c.At(x, 50) == kBlack && (x == 0 || c.At(x - 1, 50) != kBlack);
        EXPECT_EQ(c.At(x, 51), kWhite) << x;
    }
    EXPECT_EQ(runs, 4);  // 3 units on and 3 off over 24 units
    // Four dots of 7.5 pixels make 30; the margin of two either way allows for rounding.
    EXPECT_GE(onRow, 28);
    EXPECT_LE(onRow, 32);
    SelectPen(c.dc, GetStockPen(StockPen::Black));
    DeleteObject(dot);

    // A pattern's cells span units.
    const uint8_t rows[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    Brush pattern = CreatePatternBrush(rows, kBlack, kWhite);
    FillRect(c.dc, Rect{0, 0, 8, 8}, pattern);
    EXPECT_EQ(c.At(0, 0), kBlack);
    // One unit spans 2.5 pixels: pixel 2 is at 0.8 units, still in the first cell, while pixel 3
    // is at 1.2 and belongs to the next.
    EXPECT_EQ(c.At(2, 2), kBlack);
    EXPECT_EQ(c.At(3, 0), kWhite);
    EXPECT_EQ(c.At(0, 3), kWhite);
    SelectBrush(c.dc, GetStockBrush(StockBrush::White));
    DeleteObject(pattern);

    // Text is drawn at the scaled size and measured as unscaled.
    LogFont lf;
    lf.height = -12;
    std::strncpy(lf.faceName, "Liberation Sans", sizeof lf.faceName - 1);
    Font font = CreateFontIndirect(lf);
    SelectFont(c.dc, font);
    TextMetrics scaled, plain;
    ASSERT_TRUE(GetTextMetrics(c.dc, scaled));
    const Size extent = GetTextExtent(c.dc, "WWW");
    Canvas unscaled(60, 60);
    SelectFont(unscaled.dc, font);
    ASSERT_TRUE(GetTextMetrics(unscaled.dc, plain));
    // Measurements stay in units, so a layout computed without a scale also fits a scaled context.
    EXPECT_EQ(scaled.height, plain.height);
    EXPECT_EQ(scaled.ascent, plain.ascent);
    EXPECT_EQ(extent, GetTextExtent(unscaled.dc, "WWW"));
    // Height in rows from the first to the last one that holds a pure black pixel, both included,
    // or 0 if there is none. Scanning from the top makes the first hit the upper edge and the
    // latest hit the lower one.
    auto inkHeight = [](const Canvas& k) {
        int top = -1, bottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (k.At(x, y) == kBlack) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    // The pattern and the dotted line left black pixels that would count as ink.
    c.Image().fill(Qt::white);
    TextOut(c.dc, 1, 1, "H");
    TextOut(unscaled.dc, 1, 1, "H");
    EXPECT_NEAR(inkHeight(c), 2.5 * inkHeight(unscaled), 2.0);
    // Both contexts hold the same font, so both must let go of it before it is deleted.
    SelectFont(c.dc, GetStockFont(StockFont::System));
    SelectFont(unscaled.dc, GetStockFont(StockFont::System));
    DeleteObject(font);

    // Only memory contexts, and only sensible scales.
    EXPECT_EQ(SetContextScale(c.dc, 0.0), 0.0);
    EXPECT_EQ(SetContextScale(c.dc, 1000.0), 0.0);
    EXPECT_EQ(SetContextScale(nullptr, 2.0), 0.0);
    // Still 2.5, so the refused calls, which return 0, left the scale as it was.
    EXPECT_EQ(SetContextScale(c.dc, 1.0), 2.5);
}

}  // namespace
}  // namespace qm::platform

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here.
static auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new qm::test::QtEnvironment);
