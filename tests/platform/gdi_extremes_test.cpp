// Drawing calls with coordinates far beyond the surface: each clips before it loops, so a figure
// two billion pixels across costs what shows of it, and what shows is the same pixels as when the
// whole figure fits.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GdiTestSupport.h"

namespace qm::platform {
namespace {

using test::Canvas;

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0;

// Runs `draw` with a pen and brush of its own selected.
void WithPenAndBrush(Dc dc, Pen pen, Brush brush, const std::function<void()>& draw) {
    Pen oldPen = SelectPen(dc, pen);
    Brush oldBrush = SelectBrush(dc, brush);
    draw();
    SelectPen(dc, oldPen);
    SelectBrush(dc, oldBrush);
}

TEST(GdiExtremes, WhatShowsOfAFigurePastTheEdgesIsWhatShowsOfItWhole) {
    // The small canvas is the window (160, 120) .. (240, 180) of the large one; offsets are
    // multiples of 8, so brush patterns line up too.
    constexpr int kDx = 160, kDy = 120;
    using Figure = std::function<void(Dc, int dx, int dy)>;
    const std::vector<std::pair<std::string, Figure>> figures = {
        {"ellipse", [](Dc dc, int dx, int dy) { Ellipse(dc, -50 + dx, -40 + dy, 100 + dx, 90 + dy); }},
        {"round rectangle",
         [](Dc dc, int dx, int dy) { RoundRect(dc, -30 + dx, -20 + dy, 70 + dx, 200 + dy, 60, 44); }},
        {"rectangle", [](Dc dc, int dx, int dy) { Rectangle(dc, -100 + dx, 5 + dy, 300 + dx, 50 + dy); }},
        {"arc", [](Dc dc, int dx,
                   int dy) { Arc(dc, -40 + dx, -30 + dy, 70 + dx, 50 + dy, 200 + dx, 0 + dy, -60 + dx, 90 + dy); }},
        {"lines",
         [](Dc dc, int dx, int dy) {
             MoveTo(dc, -150 + dx, -100 + dy);
             LineTo(dc, 200 + dx, 170 + dy);
             LineTo(dc, 30 + dx, -110 + dy);
         }},
        {"fill and frame",
         [](Dc dc, int dx, int dy) {
             Brush hatch = CreateHatchBrush(HatchStyle::DiagonalCross, Rgb(0, 0, 200));
             FillRect(dc, Rect{-70 + dx, 10 + dy, 50 + dx, 300 + dy}, hatch);
             FrameRect(dc, Rect{-5 + dx, -5 + dy, 70 + dx, 58 + dy}, GetStockBrush(StockBrush::Black));
             InvertRect(dc, Rect{30 + dx, -100 + dy, 500 + dx, 40 + dy});
             DeleteObject(hatch);
         }},
    };
    struct Tool {
        const char* name;
        PenStyle style;
        int width;
        bool hatched;
    };
    const Tool tools[] = {
        {"thin pen, gray brush", PenStyle::Solid, 1, false},
        {"dotted pen, hatch", PenStyle::Dot, 1, true},
        {"dashed pen, hatch", PenStyle::Dash, 1, true},
        {"wide pen", PenStyle::Solid, 5, false},
    };
    for (const Tool& tool : tools)
        for (const auto& [name, figure] : figures) {
            SCOPED_TRACE(std::string(tool.name) + ": " + name);
            Canvas small(80, 60), large(400, 300);
            Pen pen = CreatePen(tool.style, tool.width, Rgb(200, 0, 0));
            Brush brush =
                tool.hatched ? CreateHatchBrush(HatchStyle::Cross, Rgb(0, 120, 0)) : GetStockBrush(StockBrush::Gray);
            WithPenAndBrush(small.dc, pen, brush, [&] { figure(small.dc, 0, 0); });
            WithPenAndBrush(large.dc, pen, brush, [&] { figure(large.dc, kDx, kDy); });
            DeleteObject(pen);
            if (tool.hatched) DeleteObject(brush);
            int differing = 0, drawn = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 80; ++x) {
                    differing += small.At(x, y) != large.At(x + kDx, y + kDy);
                    drawn += small.At(x, y) != kWhite;
                }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(drawn, 0);
        }
}

TEST(GdiExtremes, FiguresAtTheEndsOfTheRangeDrawAtOnce) {
    const auto started = std::chrono::steady_clock::now();
    Canvas c(64, 48);
    // The top and bottom edges of a frame whose sides lie far outside run across the canvas;
    // nothing else of it shows.
    FrameRect(c.dc, Rect{INT_MIN, 10, INT_MAX, 20}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(c.At(0, 10), kBlack);
    EXPECT_EQ(c.At(63, 19), kBlack);
    EXPECT_EQ(c.At(0, 15), kWhite);
    EXPECT_EQ(c.At(63, 15), kWhite);
    // A puzzle box from -1,420,413,683 to the end of the range: its left side shows, its top and
    // bottom do not.
    FrameRect(c.dc, Rect{30, -1420413683, 50, INT_MAX}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(c.At(30, 0), kBlack);
    EXPECT_EQ(c.At(30, 47), kBlack);
    EXPECT_EQ(c.At(40, 30), kWhite);
    // Everything is inside this one.
    FillRect(c.dc, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, GetStockBrush(StockBrush::Gray));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(c.At(x, y), Rgb(0x80, 0x80, 0x80)) << x << "," << y;
    Rectangle(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    Ellipse(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    RoundRect(c.dc, INT_MIN, -5, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    Arc(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, INT_MIN, INT_MIN, 0);
    InvertRect(c.dc, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    PatBlt(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, PATINVERT);
    Pen dotted = CreatePen(PenStyle::Dot, 1, 0), wide = CreatePen(PenStyle::Solid, INT_MAX, 0);
    for (Pen pen : {dotted, wide}) {
        Pen old = SelectPen(c.dc, pen);
        MoveTo(c.dc, INT_MIN, INT_MIN);
        LineTo(c.dc, INT_MAX, INT_MAX);
        LineTo(c.dc, INT_MIN, 7);
        Rectangle(c.dc, INT_MIN, -3, INT_MAX, 40);
        SelectPen(c.dc, old);
        DeleteObject(pen);
    }
    // The same in the 0.1 mm mapping, where every coordinate is scaled on the way.
    EXPECT_EQ(SetMapMode(c.dc, MM_LOMETRIC), MM_TEXT);
    FrameRect(c.dc, Rect{INT_MIN, INT_MAX, INT_MAX, INT_MIN}, GetStockBrush(StockBrush::Black));
    FillRect(c.dc, Rect{INT_MIN, 0, INT_MAX, INT_MIN}, GetStockBrush(StockBrush::White));
    Ellipse(c.dc, INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    EXPECT_EQ(c.At(10, 10), kWhite);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(GdiExtremes, FontsOfTheMostNegativeAndLargestHeightsAreMade) {
    Canvas c(64, 48);
    for (int32_t height : {INT_MIN, INT_MIN + 1, -16385, 16385, INT_MAX}) {
        SCOPED_TRACE(height);
        LogFont lf;
        lf.height = height;
        std::strcpy(lf.faceName, "Arial");
        Font font = CreateFontIndirect(lf);
        Font old = SelectFont(c.dc, font);
        TextMetrics tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, tm));
        // The largest font the platform makes, whichever way the height was asked for.
        EXPECT_GT(tm.height, 16000);
        EXPECT_LT(tm.height, 20000);
        EXPECT_TRUE(TextOut(c.dc, 5, 40, "W"));
        SelectFont(c.dc, old);
        DeleteObject(font);
    }
}

}  // namespace
}  // namespace qm::platform

static auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new qm::test::QtEnvironment);
