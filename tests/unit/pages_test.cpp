// The arithmetic of printed pages: page points to printer units with the printer's 16-bit wrap,
// the page from the printer's millimetres, pens and insets on paper, the margin rectangle, and
// the margins as Page Setup writes and reads them, and the colours text prints in on white.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pages/PageMargins.h"
#include "pages/PageUnits.h"
#include "pages/PaperInk.h"
#include "support/TempDir.h"

namespace qm {
namespace {

TEST(PrinterUnitsTest, ScaledByThreeAndAHalfTruncatedAndCutTo16Bits) {
    const struct {
        int32_t points;
        int16_t units;
    } cases[] = {
        {0, 0},         {1, 3},           // 3.5 truncated
        {-1, -3},                         // toward zero, not down
        {612, 2142},    {9362, 32767},    // the last point that fits
        {9363, -32766},                   // 32,770 wraps
        {9400, -32636},                   // 32,900 read as a signed 16-bit value
        {-9400, 32636}, {INT32_MAX, -4},  // 7,516,192,764: wide enough not to overflow on the way
        {INT32_MIN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleToPrinter(c.points), c.units) << c.points;
}

TEST(PaperInkTest, ColoursTooFaintOnWhitePrintBlackAndTheOthersKeepTheirs) {
    const struct {
        ColorRef colour;
        double contrast;  // against white, as the usual calculators give it
        bool keeps;
    } cases[] = {
        {Rgb(0, 0, 0), 21.0, true},           {Rgb(255, 255, 255), 1.0, false},
        {Rgb(0xFF, 0xE8, 0x96), 1.22, false},                                       // pale yellow letters
        {Rgb(0x96, 0xC8, 0xFF), 1.75, false},                                       // a pale blue list
        {Rgb(0x76, 0x76, 0x76), 4.54, true},  {Rgb(0x94, 0x94, 0x94), 3.03, true},  // just above the line
        {Rgb(0x95, 0x95, 0x95), 3.00, false},                                       // 2.995: just below it
        {Rgb(255, 0, 0), 4.00, true},         {Rgb(0, 255, 0), 1.37, false},
        {Rgb(0, 0, 255), 8.59, true},         {Rgb(0, 0, 128), 16.0, true},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastOnWhite(c.colour), c.contrast, 0.01) << std::hex << c.colour;
        EXPECT_EQ(PaperInk(c.colour), c.keeps ? c.colour : Rgb(0, 0, 0)) << std::hex << c.colour;
    }
    EXPECT_DOUBLE_EQ(RelativeLuminance(Rgb(255, 255, 255)), 1.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Rgb(0, 0, 0)), 0.0);
}

TEST(PrinterUnitsTest, RectanglesAndPointsScaleEveryCoordinateWithoutNegating) {
    Rect box{155, 108, 457, 321};
    ToPrinterRect(box);
    EXPECT_EQ(box, (Rect{542, 378, 1599, 1123}));
    Point p{9400, -1};
    ToPrinterPoint(p);
    EXPECT_EQ(p, (Point{-32636, -3}));
}

TEST(PrinterUnitsTest, PageFromThePrintableMillimetres) {
    const struct {
        int32_t horz, vert;
        Rect page;
    } cases[] = {
        {216, 279, {0, 0, 617, 797}},  // letter paper's printable area
        {210, 297, {0, 0, 600, 848}},  // 848.57 truncated
        {0, 0, {0, 0, 0, 0}},
        {-216, 279, {0, 0, -617, 797}},
        {70000, 279, {0, 0, 3392, 797}},  // 200,000 points keep their low 16 bits
    };
    for (const auto& c : cases) EXPECT_EQ(PageRectFromMillimetres(c.horz, c.vert), c.page) << c.horz << " x " << c.vert;
}

TEST(PrinterUnitsTest, PensAndInsetsOnPaper) {
    const struct {
        int32_t points, units;
    } cases[] = {
        {1, 3}, {2, 7}, {4, 14}, {-4, -14}, {-6, -21}, {0, 0}, {16, 56}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintedLength(c.points), c.units) << c.points;
}

TEST(PrinterUnitsTest, AnInsetShrinksAConvertedRectangleOnEverySide) {
    // A border rectangle converted for paper: y runs upward, so its top is the larger value.
    Rect r{100, -100, 2000, -2700};
    PrintInset(r, -6, -6);
    EXPECT_EQ(r, (Rect{121, -121, 1979, -2679}));
    PrintInset(r, -4, -4);
    EXPECT_EQ(r, (Rect{135, -135, 1965, -2665}));
    PrintInset(r, 4, 0);  // outward, and only sideways
    EXPECT_EQ(r, (Rect{121, -135, 1979, -2665}));
    // Sums past the 32-bit range wrap rather than overflow.
    Rect edge{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    PrintInset(edge, 1, 1);
    EXPECT_EQ(edge, (Rect{INT32_MAX - 2, INT32_MIN + 2, INT32_MIN + 2, INT32_MAX - 2}));
}

TEST(MarginsTest, TheRunStartsWithHalfAnInchAllRound) { EXPECT_EQ(PageMargins{}, (PageMargins{0.5, 0.5, 0.5, 0.5})); }

TEST(MarginsTest, MarginRectangle) {
    const Rect letter{0, 0, 612, 792};
    const struct {
        const char* name;
        Rect page;
        PageMargins margins;
        Rect expected;
    } cases[] = {
        {"default", letter, {}, {36, 36, 576, 756}},
        {"quarter inch", letter, {0.25, 0.25, 0.25, 0.25}, {18, 18, 594, 774}},
        {"truncated", letter, {1.3, 0.01, 1.3, 0.01}, {93, 0, 518, 791}},  // 93.6, 0.72, 518.4, 791.28
        {"negative, toward zero", letter, {-0.5, -0.01, -0.5, -0.01}, {-36, 0, 648, 792}},
        {"wider than the page", letter, {5, 0.5, 5, 0.5}, {360, 36, 252, 756}},
        {"an offset page", {100, 200, 712, 992}, {}, {136, 236, 676, 956}},
        {"saturated", letter, {1e300, -1e300, -1e300, 1e300}, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}},
    };
    for (const auto& c : cases) EXPECT_EQ(MarginRect(c.page, c.margins), c.expected) << c.name;
}

TEST(MarginsTest, TheBorderStandsTwentyPointsInside) {
    EXPECT_EQ(BorderRect(Rect{36, 36, 576, 756}), (Rect{56, 56, 556, 736}));
    // Margins wider than the page stay crossed; the extremes wrap as 32 bits.
    EXPECT_EQ(BorderRect(Rect{360, 36, 252, 756}), (Rect{380, 56, 232, 736}));
    EXPECT_EQ(BorderRect(Rect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}),
              (Rect{INT32_MIN + 19, INT32_MIN + 20, INT32_MAX - 19, INT32_MAX - 20}));
}

TEST(MarginsTest, ShownWithOneDecimal) {
    const struct {
        double inches;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},  {0.25, "0.2"},  // an exact half rounds to even, as printf does
        {0.75, "0.8"}, {0.35, "0.3"},  // 0.34999...
        {0.45, "0.5"},                 // 0.45000...1
        {0.0, "0.0"},  {-1.0, "-1.0"}, {12345.678, "12345.7"}, {1e20, "100000000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMargin(c.inches), c.text) << c.inches;
    const std::string widest = FormatMargin(DBL_MAX);
    EXPECT_EQ(widest.size(), 311u);
    EXPECT_EQ(widest.substr(0, 6), "179769");
    EXPECT_EQ(widest.substr(309), ".0");
}

TEST(MarginsTest, ReadAsPlainDecimalNumbers) {
    const struct {
        const char* text;
        double inches;
    } cases[] = {
        {"0.5", 0.5},
        {"1.5abc", 1.5},
        {"abc", 0.0},
        {"", 0.0},
        {"  \t\n1.25", 1.25},
        {"-0.25", -0.25},
        {"+2", 2.0},
        {".5", 0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"-", 0.0},
        {"- 1", 0.0},
        {"00001.50", 1.5},
        {"1,5", 1.0},  // a comma is never the decimal point
        {"1e1", 10.0},
        {"2E-1x", 0.2},
        {"1e", 1.0},  // no digits after the 'e': the number ends before it
        {"1e+", 1.0},
        {"1.5e0001", 15.0},
        {"0x10", 0.0},  // not hexadecimal
        {"inf", 0.0},
        {"nan", 0.0},
        {"1e400", DBL_MAX},
        {"-1e400", -DBL_MAX},
        {"123456789e99999999999999999999", DBL_MAX},
        {"1e-400", 0.0},
        {"0.0000001e-99999999999", 0.0},
        {"0e999999", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMargin(c.text), c.inches) << '"' << c.text << '"';
}

TEST(MarginsTest, WhatIsShownReadsBackAsShown) {
    for (double inches : {0.5, 0.25, 0.35, 1.0, -3.75, 8.5, 1e20}) {
        const std::string shown = FormatMargin(inches);
        EXPECT_EQ(FormatMargin(ParseMargin(shown)), shown) << inches;
    }
    EXPECT_EQ(ParseMargin(FormatMargin(0.25)), 0.2);
}

// A locale whose decimal point is a comma, built with localedef when none is installed.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (Set(name)) return;
        const std::string folder = dir_.Path().string();
        const std::string command = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", folder.c_str(), 1);
        Set("de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool Active() const { return active_; }

private:
    bool Set(const char* name) {
        active_ = std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
        return active_;
    }
    test::TempDir dir_;
    bool active_ = false;
};

TEST(MarginsTest, TheUsersLocaleChangesNothing) {
    CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%01.1f", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the locale is in force";
    EXPECT_EQ(FormatMargin(0.5), "0.5");
    EXPECT_EQ(FormatMargin(-12.25), "-12.2");
    EXPECT_EQ(ParseMargin("1.5"), 1.5);
    EXPECT_EQ(ParseMargin("1,5"), 1.0);
}

}  // namespace
}  // namespace qm
