/*
 * Checks the fonts and text output of the drawing layer by reading back metrics, extents and
 * pixels. Face builds a logical font, which is either converted straight to a QFont or made with
 * CreateFontIndirect and selected into the context of a Canvas. Drawn text is judged by the
 * bounding box that Ink finds on the white canvas. Each drawing scope has a canvas of its own, so
 * colours, alignment and clipping set in one do not reach the next. A font is selected out of its
 * context before it is deleted. The Qt environment registered at the end has to be running before
 * fonts are used.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include <cstring>

#include "GdiTestSupport.h"

namespace qm::platform {
namespace {

using test::Canvas;

LogFont Face(const char* face, int height, int weight = 0) {
    LogFont lf;
    lf.height = height;
    lf.weight = weight;
    // Copies at most one byte less than the array holds: a longer name is cut, and the last byte
    // keeps the value LogFont starts with.
    std::strncpy(lf.faceName, face, sizeof(lf.faceName) - 1);
    return lf;
}

// Metrics of a font selected into a fresh context.
TextMetrics MetricsOf(const LogFont& lf) {
    Canvas c(4, 4);
    Font font = CreateFontIndirect(lf);
    Font old = SelectFont(c.dc, font);
    TextMetrics tm;
    EXPECT_TRUE(GetTextMetrics(c.dc, tm));
    // The former font goes back first, since an object still selected into a context cannot be
    // deleted.
    SelectFont(c.dc, old);
    DeleteObject(font);
    return tm;
}

// The bounding box of the pixels that are not white.
QRect Ink(const Canvas& c) {
    // Starts empty, and an empty QRect united with a pixel becomes that pixel. A blank canvas
    // therefore gives an empty box, which the tests rule out before reading edges. Edges are
    // inclusive: ink in columns 3 to 7 gives left 3, right 7 and width 5.
    QRect box;
    for (int y = 0; y < c.Image().height(); ++y)
        for (int x = 0; x < c.Image().width(); ++x)
            if ((c.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(GdiFonts, FacesResolveToLiberation) {
    struct Case {
        const char* face;
        const char* family;
    };
    for (Case k : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                   Case{"Courier New", "Liberation Mono"}, Case{"MS Sans Serif", "Liberation Sans"},
                   Case{"Helv", "Liberation Sans"}, Case{"System", "Liberation Sans"}, Case{"", "Liberation Sans"}}) {
        QFont f = qt::LogFontToQFont(Face(k.face, 20));
        // QFontInfo reports the family the font system really matched, where QFont::family would
        // repeat the requested name. The Liberation fonts have to be available for this to hold.
        EXPECT_EQ(QFontInfo(f).family().toStdString(), k.family) << k.face;
    }
}

TEST(GdiFonts, PositiveHeightIsTheCellNegativeTheCharacter) {
    for (int h : {9, 12, 13, 16, 20, 24, 33, 48, 72}) {
        TextMetrics tm = MetricsOf(Face("Arial", h));
        EXPECT_EQ(tm.height, h) << "cell height " << h;
        EXPECT_EQ(tm.ascent + tm.descent, tm.height);
        EXPECT_GT(tm.internalLeading, 0) << h;
    }
    // A negative height leaves the internal leading out. For -16 the cell height less the leading
    // must be 16, so the whole cell is taller than 16, while the QFont gets exactly 16 as its
    // pixel size.
    for (int h : {-11, -16, -24, -40}) {
        TextMetrics tm = MetricsOf(Face("Arial", h));
        EXPECT_EQ(tm.height - tm.internalLeading, -h) << "character height " << h;
        EXPECT_GT(tm.height, -h);
        EXPECT_EQ(qt::LogFontToQFont(Face("Arial", h)).pixelSize(), -h);
    }
    EXPECT_EQ(MetricsOf(Face("Arial", 0)).height, 16);  // the default size
}

TEST(GdiFonts, WeightAndStyleCarryOver) {
    EXPECT_EQ(qt::LogFontToQFont(Face("Arial", 20, 0)).weight(), QFont::Normal);
    EXPECT_EQ(qt::LogFontToQFont(Face("Arial", 20, 700)).weight(), QFont::Bold);
    LogFont lf = Face("Times New Roman", -20);
    lf.italic = 1;
    lf.underline = 1;
    lf.strikeOut = 1;
    QFont f = qt::LogFontToQFont(lf);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    Font font = CreateFontIndirect(lf);
    // The font has to hand back the whole description it was made from, not the values the font
    // system settled on.
    EXPECT_EQ(GetFontLogFont(font), lf);
    EXPECT_EQ(MetricsOf(Face("Arial", 20, 700)).weight, 700);
    DeleteObject(font);
}

TEST(GdiText, AlignmentPlacesTheText) {
    Font font = CreateFontIndirect(Face("Arial", -30));
    {
        // Centre and base line: x is the middle of the text, y the base line.
        Canvas c(120, 80);
        SelectFont(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, TA_CENTER | TA_BASELINE);
        // WHW reads the same both ways, so the middle of its ink can stand for the middle of the
        // text.
        EXPECT_TRUE(TextOut(c.dc, 60, 50, "WHW"));
        QRect ink = Ink(c);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 60, 2.0);
        EXPECT_LE(ink.bottom(), 50);  // capitals sit on the base line
        EXPECT_GE(ink.bottom(), 48);
        EXPECT_NEAR(ink.height(), 21, 3);  // cap height of a 30-pixel em
        // The font is used by both canvases; each lets go of it before its scope ends, so that the
        // delete at the end of the test can succeed.
        SelectFont(c.dc, GetStockFont(StockFont::System));
    }
    {
        // Left and top: the cell starts at (x, y); opaque mode fills the cell.
        Canvas c(120, 80);
        SelectFont(c.dc, font);
        // The background mode is left as the context starts with it. Red cell and dark letters
        // both count as not white, so the ink must be exactly the text extent placed at (10, 5).
        SetBkColor(c.dc, Rgb(255, 0, 0));
        EXPECT_TRUE(TextOut(c.dc, 10, 5, "Hag"));
        Size extent = GetTextExtent(c.dc, "Hag");
        TextMetrics tm;
        GetTextMetrics(c.dc, tm);
        EXPECT_EQ(extent.cy, tm.height);
        EXPECT_EQ(Ink(c), QRect(10, 5, extent.cx, extent.cy));
        EXPECT_EQ(c.At(10, 5), Rgb(255, 0, 0));
        EXPECT_EQ(GetTextExtent(c.dc, "").cx, 0);
        EXPECT_GT(GetTextExtent(c.dc, "WW").cx, GetTextExtent(c.dc, "ii").cx);
        SelectFont(c.dc, GetStockFont(StockFont::System));
    }
    DeleteObject(font);
}

TEST(GdiText, ClipAppliesToText) {
    Canvas c(100, 50);
    SelectClipRect(c.dc, Rect{0, 0, 20, 50});
    TextOut(c.dc, 0, 0, "MMMMMMMM");
    QRect ink = Ink(c);
    ASSERT_FALSE(ink.isEmpty());
    // The clip's right edge is exclusive: 0 to 20 allows columns 0 to 19. Eight capitals are far
    // wider than that, so without the clip the ink would pass it.
    EXPECT_LE(ink.right(), 19);
}

TEST(GdiText, Windows1252RoundTripsEveryByte) {
    std::string all;
    // Starts at byte 0, so the conversion has to go by the length and not stop at a terminator.
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    QString text = qt::AnsiToQString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(qt::QStringToAnsi(text), all);
    EXPECT_EQ(text[0x80].unicode(), 0x20AC);  // euro sign
    EXPECT_EQ(text[0x9F].unicode(), 0x0178);
    EXPECT_EQ(text[0x81].unicode(), 0x0081);  // unassigned bytes keep their value
    EXPECT_EQ(text[0xE9].unicode(), 0x00E9);
    // U+0100 has no place in the code page and becomes a question mark; the left double quotation
    // mark U+201C becomes the single byte 0x93.
    EXPECT_EQ(qt::QStringToAnsi(QString::fromUtf8("\xC4\x80 \xE2\x80\x9C")), std::string("? \x93"));
}

}  // namespace
}  // namespace qm::platform

// Runs during static initialisation, before the tests start. GoogleTest owns the environment from
// here on and deletes it itself.
static auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new qm::test::QtEnvironment);
