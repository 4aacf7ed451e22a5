// The owners of drawing objects and contexts: a scoped select puts back what was there, owned
// objects and contexts go at the end of their scope (leak detection notices one that does not).
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "platform/Owners.h"

namespace qm::platform {
namespace {

using test::Canvas;

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

TEST(Owners, AScopedSelectPutsThePreviousObjectBack) {
    Canvas canvas(20, 20);
    OwnedPen pen(CreatePen(PenStyle::Solid, 1, Rgb(255, 0, 0)));
    OwnedBrush brush(CreateSolidBrush(Rgb(0, 0, 255)));
    LogFont lf;
    lf.height = -12;
    OwnedFont font(CreateFontIndirect(lf));
    OwnedPalette palette(CreatePalette({PaletteEntry{1, 2, 3, 0}}));
    {
        ScopedSelect p(canvas.dc, pen.get());
        ScopedSelect b(canvas.dc, brush.get());
        ScopedSelect f(canvas.dc, font.get());
        ScopedSelect pl(canvas.dc, palette.get());
        EXPECT_EQ(p.Previous(), GetStockPen(StockPen::Black));
        EXPECT_EQ(b.Previous(), GetStockBrush(StockBrush::White));
        EXPECT_EQ(GetCurrentPalette(canvas.dc), palette.get());
        Rectangle(canvas.dc, 2, 2, 18, 18);
        EXPECT_EQ(canvas.At(2, 10), Rgb(255, 0, 0)) << "drawn with the selected pen";
        EXPECT_EQ(canvas.At(10, 10), Rgb(0, 0, 255)) << "and brush";
        EXPECT_FALSE(DeleteObject(pen.get())) << "still selected";
    }
    EXPECT_EQ(GetCurrentPalette(canvas.dc), GetDefaultPalette());
    // The stock objects are back, so the owned ones are free to go.
    EXPECT_EQ(SelectPen(canvas.dc, GetStockPen(StockPen::Black)), GetStockPen(StockPen::Black));
    EXPECT_EQ(SelectBrush(canvas.dc, GetStockBrush(StockBrush::White)), GetStockBrush(StockBrush::White));
    EXPECT_EQ(SelectFont(canvas.dc, GetStockFont(StockFont::System)), GetStockFont(StockFont::System));
}

TEST(Owners, AnOwnedContextLetsGoOfItsBitmapWhenItGoes) {
    OwnedBitmap bitmap(CreateBitmap(4, 4));
    {
        OwnedDc first(CreateMemoryDc());
        ScopedSelect into(first.get(), bitmap.get());
        ASSERT_NE(into.Previous(), nullptr);
        OwnedDc second(CreateMemoryDc());
        ScopedSelect refused(second.get(), bitmap.get());
        EXPECT_EQ(refused.Previous(), nullptr) << "a bitmap is in one memory context at a time";
    }
    // Both contexts are gone: the bitmap is free for another and can be deleted after.
    OwnedDc third(CreateMemoryDc());
    ScopedSelect again(third.get(), bitmap.get());
    EXPECT_NE(again.Previous(), nullptr);
}

}  // namespace
}  // namespace qm::platform
