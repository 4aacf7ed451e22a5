// The font services and text helpers of the puzzle drawing on the real platform: what a font
// scope selects and puts back, how record fonts are measured, and the text calls'
// alignment, clipping and cut at a NUL.
#include <gtest/gtest.h>

#include <cstring>

#include "document/Records.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"

namespace qm {
namespace {

using namespace platform;

// Both test colours are non-zero on purpose: a FontScope takes 0 to mean "leave the text colour
// alone", so black could not show that a colour was set.
constexpr ColorRef kRed = Rgb(200, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 200);

// Sets only height, weight and face; the rest stays as LogFont's construction leaves it. The tests
// compare whole LogFonts with ==, so the same call serves both to make a font and to state the
// expected one.
LogFont Arial(int height, int weight = 400) {
    LogFont lf;
    lf.height = height;
    lf.weight = weight;
    std::strcpy(lf.faceName, "Arial");
    return lf;
}

// The LOGFONT of the font selected in dc now (selected back at once).
LogFont SelectedLogFont(Dc dc) {
    // Selecting a font returns the one it replaces, so the stock System font is swapped in just to
    // learn the current handle. Being a stock object, it needs no deleting afterwards.
    Font current = SelectFont(dc, GetStockFont(StockFont::System));
    SelectFont(dc, current);
    return GetFontLogFont(current);
}

// The height is that of the character cell. A font asked for with a positive height therefore
// reports that same number, while a negative height asks for the character height without the
// internal leading.
int TextHeight(Dc dc) {
    TextMetrics tm;
    GetTextMetrics(dc, tm);
    return tm.height;
}

// A memory context drawing into its own 200 by 60 bitmap, so a test can read back the pixels. The
// constructor body selects the bitmap once both handles exist.
class ScratchDc {
public:
    ScratchDc() : bitmap_(CreateBitmap(200, 60)), dc_(CreateMemoryDc()) { old_ = SelectBitmap(dc_, bitmap_); }
    ~ScratchDc() {
        // The context's first bitmap goes back before anything is deleted, because a bitmap still
        // selected in a context cannot be deleted.
        SelectBitmap(dc_, old_);
        DeleteDc(dc_);
        DeleteObject(bitmap_);
    }
    // A copy would hold the same handles, and both destructors would delete them.
    ScratchDc(const ScratchDc&) = delete;
    ScratchDc& operator=(const ScratchDc&) = delete;
    operator Dc() const { return dc_; }
    Bitmap bitmap() const { return bitmap_; }

private:
    Bitmap bitmap_;
    Dc dc_;
    Bitmap old_ = nullptr;
};

TEST(FontScopeTest, BlackLeavesTheColourAndTheEndPutsEverythingBack) {
    ScratchDc dc;
    // A fresh context already has black text. Starting from red is what lets the test tell a scope
    // that skips the colour from one that sets it to 0.
    SetTextColor(dc, kRed);
    const int before = TextHeight(dc);
    {
        FontScope font(dc, Arial(30, 700), 0);
        EXPECT_EQ(GetTextColor(dc), kRed) << "black (0) never changes the colour";
        EXPECT_EQ(SelectedLogFont(dc), Arial(30, 700)) << "every attribute of the record's font";
        EXPECT_EQ(TextHeight(dc), 30);
    }
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(TextHeight(dc), before);
    {
        FontScope font(dc, Arial(20), kBlue);
        EXPECT_EQ(GetTextColor(dc), kBlue);
        EXPECT_EQ(TextHeight(dc), 20);
    }
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(TextHeight(dc), before);
}

TEST(FontScopeTest, ScopesNestEachPuttingBackWhatItReplaced) {
    ScratchDc dc;
    // Not the System font a new context starts with, so a scope that put back the default instead
    // of the replaced font would fail the last font check.
    SelectFont(dc, GetStockFont(StockFont::AnsiVariable));
    SetTextColor(dc, kRed);
    {
        FontScope outer(dc, Arial(30), kBlue);
        {
            FontScope inner(dc, Arial(12, 700), kRed);
            EXPECT_EQ(SelectedLogFont(dc), Arial(12, 700));
            {
                FontScope innermost(dc, Arial(18), 0);
                EXPECT_EQ(TextHeight(dc), 18);
                // The innermost scope was given 0, so the red set by the scope around it still
                // shows.
                EXPECT_EQ(GetTextColor(dc), kRed);
            }
            EXPECT_EQ(SelectedLogFont(dc), Arial(12, 700));
        }
        EXPECT_EQ(SelectedLogFont(dc), Arial(30)) << "the outer font again, not the context's first";
        EXPECT_EQ(GetTextColor(dc), kBlue);
    }
    EXPECT_EQ(SelectedLogFont(dc), GetFontLogFont(GetStockFont(StockFont::AnsiVariable)));
    EXPECT_EQ(GetTextColor(dc), kRed);
}

// The product is cut toward zero, then its low 16 bits are read as a signed number. -13 x 2.25 =
// -29.25 gives -29, where rounding down would give -30; 30000 x 3 = 90000, less 65536, gives
// 24464.
TEST(FontScopeTest, ScaleTruncatesTheHeightToSixteenBits) {
    struct Case {
        int height;
        double scale;
        int expected;
    };
    const Case cases[] = {
        {20, 1.5, 30},
        {-13, 2.25, -29},   // toward zero
        {20, 0, 20},        // 0: no scale
        {30000, 3, 24464},  // 90,000 kept to 16 bits
    };
    ScratchDc dc;
    for (const Case& c : cases) {
        EXPECT_EQ(ScaledFont(Arial(c.height), c.scale), Arial(c.expected)) << c.height << " x " << c.scale;
        FontScope font(dc, ScaledFont(Arial(c.height), c.scale), 0);
        EXPECT_EQ(SelectedLogFont(dc).height, c.expected) << c.height << " x " << c.scale;
    }
}

TEST(FontScopeTest, ByNameFillsInFaceHeightAndWeight) {
    ScratchDc dc;
    SelectFont(dc, GetStockFont(StockFont::AnsiVariable));
    const int current = TextHeight(dc);
    // An empty name, a zero height and a zero weight each ask for a default. Only the height
    // default depends on the context, hence the font selected above.
    LogFont lf = FontByName(dc, "", 0, 0);
    EXPECT_STREQ(lf.faceName, "System");
    EXPECT_EQ(lf.height, current) << "the current font's height";
    EXPECT_EQ(lf.weight, 400);
    EXPECT_EQ(lf.quality, 2) << "proof quality";

    lf = FontByName(dc, "Times New Roman", -20, 700);
    EXPECT_STREQ(lf.faceName, "Times New Roman");
    EXPECT_EQ(lf.height, -20);
    EXPECT_EQ(lf.weight, 700);
    {
        FontScope font(dc, lf, kBlue);
        EXPECT_EQ(SelectedLogFont(dc), lf);
    }
    EXPECT_EQ(SelectedLogFont(dc), GetFontLogFont(GetStockFont(StockFont::AnsiVariable)));
}

// ---- measuring record fonts ----

TEST(MeasureFontTest, HeightAndFaceAloneAreMeasured) {
    PuzzleRecord record = NewPuzzleRecord();
    record.puzzleFont = Arial(18);
    record.listFont = Arial(-12);
    test::HandPuzzle plain(record);
    record.puzzleFont.weight = 900;
    record.puzzleFont.italic = 1;
    test::HandPuzzle bold(record);

    std::optional<FontMeasure> m = MeasureFont(plain.state.file, plain.state.notices, kPuzzleFont);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->textHeight, 18) << "a positive height is the cell";
    EXPECT_EQ(MeasureFont(bold.state.file, bold.state.notices, kPuzzleFont)->widestLetter, m->widestLetter)
        << "weight and italics ignored";
    // A font given as it is measures as the record's.
    const std::optional<FontMeasure> given = MeasureFont(plain.notices, Arial(18));
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ(given->textHeight, m->textHeight);
    EXPECT_EQ(given->widestLetter, m->widestLetter);

    ScratchDc dc;
    // The same font, selected directly, gives reference widths that owe nothing to the record
    // lookup.
    SelectFont(dc, CreateFontIndirect(Arial(18)));
    EXPECT_GE(m->widestLetter, CharWidth(dc, 'W'));
    EXPECT_GE(m->widestLetter, CharWidth(dc, 'm'));
    EXPECT_EQ(m->widestLetter, WidestLetter(dc));
    EXPECT_EQ(LetterWidth(plain.state.file, plain.state.notices, kPuzzleFont, 'W'), CharWidth(dc, 'W'));
    // SelectFont hands back the created font as the stock one replaces it, so it is deleted only
    // once it is out of the context.
    DeleteObject(SelectFont(dc, GetStockFont(StockFont::System)));

    EXPECT_FALSE(MeasureFont(plain.state.file, plain.state.notices, kLayoutListFont).has_value())
        << "no print layout record";
    EXPECT_FALSE(MeasureFont(plain.state.file, plain.state.notices, 7).has_value());
    // LetterWidth has no optional to return, so a missing font shows as width 0.
    EXPECT_EQ(LetterWidth(plain.state.file, plain.state.notices, kLayoutPuzzleFont, 'W'), 0);
    // Asking for a font that is not there is an ordinary answer and raises no notice.
    EXPECT_TRUE(plain.notices.notices.empty());
}

TEST(MeasureFontTest, InPointsTheStoredHeightIsPointsAtTheContextsResolution) {
    PuzzleRecord record = NewPuzzleRecord();
    record.listFont = Arial(12);  // 12 points are 16 pixels at 96 per inch
    test::HandPuzzle points(record);
    // The expected pixel font is negative: 12 points x 96 / 72 = 16, with the sign turned, so a
    // positive point size sets the character height and not the cell.
    record.listFont = Arial(-16);
    test::HandPuzzle pixels(record);
    record.listFont = Arial(-12);  // a negative height read as points turns positive: a cell of 16
    test::HandPuzzle negative(record);

    Dc dc = GetWindowDc();
    // The expected sizes hold only at this resolution, so the test stops here on any other.
    ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    std::optional<FontMeasure> m = MeasureFontInPoints(points.state.file, points.state.notices, dc, kListFont);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->textHeight, MeasureFont(pixels.state.file, pixels.state.notices, kListFont)->textHeight);
    EXPECT_EQ(m->widestLetter, MeasureFont(pixels.state.file, pixels.state.notices, kListFont)->widestLetter);
    EXPECT_EQ(MeasureFontInPoints(negative.state.file, negative.state.notices, dc, kListFont)->textHeight, 16);
    EXPECT_FALSE(MeasureFontInPoints(points.state.file, points.state.notices, dc, kLayoutListFont).has_value());
    ReleaseDc(dc);
}

// ---- text helpers ----

TEST(TextHelpersTest, TextIsAlignedForTheOneCallAndCutAtANul) {
    ScratchDc dc;
    FillRect(dc, Rect{0, 0, 200, 60}, GetStockBrush(StockBrush::White));
    // This mode and the alignment below are known starting values, checked again after DrawLetter
    // has run.
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SelectFont(dc, GetStockFont(StockFont::AnsiVariable));

    DrawLetter(dc, '\0', 50, 30);
    EXPECT_EQ(GetBitmapPixel(dc.bitmap(), 50, 25) & 0xFFFFFF, 0xFFFFFFu) << "a zero character draws nothing";
    DrawLetter(dc, 'I', 50, 30);
    // Centred on x: the stem of the I covers x = 50 and ends above the base line y = 30.
    bool stemAt50 = false;
    // One black pixel in the column is enough. The mask drops the top byte, which is not part of
    // the colour.
    for (int y = 15; y < 30; ++y) stemAt50 |= (GetBitmapPixel(dc.bitmap(), 50, y) & 0xFFFFFF) == 0;
    EXPECT_TRUE(stemAt50);
    EXPECT_EQ(GetBitmapPixel(dc.bitmap(), 50, 31) & 0xFFFFFF, 0xFFFFFFu);
    // The setters return the previous value, so these two calls read what DrawLetter left behind.
    EXPECT_EQ(SetTextAlign(dc, TA_LEFT | TA_TOP), uint32_t(TA_LEFT | TA_TOP)) << "alignment put back";
    EXPECT_EQ(SetBkMode(dc, OPAQUE), int(OPAQUE)) << "background mode put back";

    // The explicit length keeps the NUL and the "CD" after it; built from the literal alone, the
    // string would end at "AB".
    std::string withNul("AB\0CD", 5);
    EXPECT_EQ(TextWidth(dc, "AB"), GetTextExtent(dc, "AB").cx);
    ScratchDc whole, cut;
    for (Dc d : {Dc(whole), Dc(cut)}) {
        FillRect(d, Rect{0, 0, 200, 60}, GetStockBrush(StockBrush::White));
        SelectFont(d, GetStockFont(StockFont::AnsiVariable));
    }
    DrawTextAt(whole, "AB", 10, 30);
    DrawTextAt(cut, withNul, 10, 30);
    // The two bitmaps must match pixel for pixel, so nothing after the NUL may be drawn. ASSERT
    // stops at the first difference instead of reporting up to 12,000.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 60; ++y)
            ASSERT_EQ(GetBitmapPixel(whole.bitmap(), x, y), GetBitmapPixel(cut.bitmap(), x, y)) << x << "," << y;
}

TEST(TextHelpersTest, ClipToRectSavesTheOldBoxAndAnEmptyRectLeavesIt) {
    ScratchDc dc;
    Rect saved;
    SetClipToRect(dc, Rect{10, 10, 50, 40}, saved);
    EXPECT_EQ(saved, (Rect{0, 0, 200, 60}));
    Rect box;
    GetClipBox(dc, box);
    EXPECT_EQ(box, (Rect{10, 10, 50, 40}));

    Rect inner;
    // The current box is still handed back for an empty rectangle, so a caller can restore from it
    // in either case.
    SetClipToRect(dc, Rect{}, inner);
    EXPECT_EQ(inner, (Rect{10, 10, 50, 40}));
    GetClipBox(dc, box);
    EXPECT_EQ(box, (Rect{10, 10, 50, 40})) << "an empty rectangle changes nothing";

    // The rectangle has to be read before the old box is written over it, or the clip would stay
    // at 10,10,50,40. Growing back to the full bitmap also shows that the new clip replaces the
    // old one and is not intersected with it.
    SetClipToRect(dc, saved, saved);  // the same rectangle as both: restores
    GetClipBox(dc, box);
    EXPECT_EQ(box, (Rect{0, 0, 200, 60}));
}

}  // namespace
}  // namespace qm
