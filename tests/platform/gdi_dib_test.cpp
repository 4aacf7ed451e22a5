/*
 * Sends device-independent bitmap rows into bitmaps and back at several colour depths, draws them
 * stretched, and checks the default and system palettes. Table and Rows produce matching colours
 * and packed pixels, and PaletteOf turns the same table into a palette, so a round trip can be
 * compared byte for byte. GetDibRows uses its format in both directions: depth and sign of the
 * height go in, size and colour table come out. The tests delete the bitmaps and palettes they
 * create.
 */
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace qm::platform {
namespace {

// The first component grows by 7 and wraps at 256. Since 7 is odd it takes a different value for
// each of up to 256 entries, so no two colours are equal and each leads back to its own index. A
// count of 0 gives the empty table wanted for 24 bits.
std::vector<RgbQuad> Table(int count, int seed) {
    std::vector<RgbQuad> t;
    for (int i = 0; i < count; ++i)
        t.push_back(RgbQuad{uint8_t(i * 7 + seed), uint8_t(255 - i * 3), uint8_t(i * 13 + seed * 5), 0});
    return t;
}

// Keeps the order of the table, so an index means the same colour in both. The caller deletes the
// palette.
Palette PaletteOf(const std::vector<RgbQuad>& table) {
    std::vector<PaletteEntry> entries;
    for (const RgbQuad& q : table) entries.push_back(PaletteEntry{q.red, q.green, q.blue, 0});
    return CreatePalette(entries);
}

// Rows of a width x height image at `bits`, every index used in turn (24 bits: varied colours).
std::vector<uint8_t> Rows(int width, int height, int bits, int colours) {
    int64_t stride = DibStride(width, bits);
    // Zero-filled for two reasons: the packed depths below set their bits with |=, and the padding
    // must compare equal later. At 24 bits, 13 pixels take 39 bytes in a row of 40.
    std::vector<uint8_t> rows(size_t(stride * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* row = rows.data() + stride * y;
            int v = (x * 3 + y * 5) % (colours ? colours : 251);
            // The leftmost pixel sits in the highest bits. At 1 bit, x = 9 goes into byte 1
            // shifted by 6; at 4 bits, even x takes the upper half of the byte.
            if (bits == 1)
                row[x / 8] |= uint8_t(v << (7 - x % 8));
            else if (bits == 4)
                row[x / 2] |= uint8_t(v << (x % 2 ? 0 : 4));
            else if (bits == 8)
                row[x] = uint8_t(v);
            else {
                row[x * 3] = uint8_t(v);
                row[x * 3 + 1] = uint8_t(x * 40);
                row[x * 3 + 2] = uint8_t(y * 60);
            }
        }
    return rows;
}

TEST(GdiDib, RowsRoundTripAtEveryDepth) {
    for (int bits : {1, 4, 8, 24}) {
        const int width = 13, height = 5;  // odd widths exercise the padding
        int colours = bits <= 8 ? 1 << bits : 0;
        DibFormat format;
        format.width = width;
        format.height = height;
        format.bitsPerPixel = bits;
        format.colours = Table(colours, bits);
        std::vector<uint8_t> rows = Rows(width, height, bits, colours);
        Bitmap bitmap = CreateBitmap(width, height);
        ASSERT_EQ(SetDibRows(bitmap, 0, height, format, rows.data(), rows.size()), height) << bits;
        // Bottom-up: the first row of bytes is the bitmap's last row.
        if (bits == 24) {
            // The pixel at x = 0, y = 0 of Rows has all three bytes zero, so black must appear at
            // the bottom left.
            EXPECT_EQ(GetBitmapPixel(bitmap, 0, height - 1), Rgb(0, 0, 0));
        }
        if (bits == 8) {
            RgbQuad q = format.colours[size_t(rows[0])];
            EXPECT_EQ(GetBitmapPixel(bitmap, 0, height - 1), Rgb(q.red, q.green, q.blue));
        }
        // With the table's own colours as palette, the search for each pixel's colour ends at the
        // index it came from. At 24 bits there are no indices, so no palette is passed.
        Palette palette = bits <= 8 ? PaletteOf(format.colours) : nullptr;
        DibFormat back;
        back.bitsPerPixel = bits;
        std::vector<uint8_t> out;
        ASSERT_EQ(GetDibRows(bitmap, palette, back, out), height) << bits;
        EXPECT_EQ(back.width, width);
        EXPECT_EQ(back.height, height);
        EXPECT_EQ(back.colours, format.colours) << bits;
        // Compares padding too, so the unused bytes at the end of a row have to be written as
        // zero.
        EXPECT_EQ(out, rows) << bits;
        if (palette) DeleteObject(palette);
        DeleteObject(bitmap);
    }
}

TEST(GdiDib, TopDownRowsRunFromTheTop) {
    DibFormat format;
    format.width = 2;
    format.height = -2;
    format.bitsPerPixel = 24;
    // Two pixels take 6 bytes, padded to 8, which makes 16 bytes for the two rows.
    const uint8_t rows[16] = {255, 0, 0,   0, 0, 0, 0, 0,   // top row: blue, black
                              0,   0, 255, 0, 0, 0, 0, 0};  // bottom row: red, black
    Bitmap bitmap = CreateBitmap(2, 2);
    ASSERT_EQ(SetDibRows(bitmap, 0, 2, format, rows, sizeof rows), 2);
    EXPECT_EQ(GetBitmapPixel(bitmap, 0, 0), Rgb(0, 0, 255));
    EXPECT_EQ(GetBitmapPixel(bitmap, 0, 1), Rgb(255, 0, 0));
    DibFormat back;
    back.height = -1;  // asks for top-down rows
    back.bitsPerPixel = 32;
    std::vector<uint8_t> out;
    ASSERT_EQ(GetDibRows(bitmap, nullptr, back, out), 2);
    // Just the sign of the requested height counts: -1 comes back as -2, the real height, still
    // top-down.
    EXPECT_EQ(back.height, -2);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], 255);  // blue first
    // At 32 bits a row is 8 bytes long, so byte 10 is the third byte of the second row's first
    // pixel: its red.
    EXPECT_EQ(out[10], 255);
    DeleteObject(bitmap);
}

TEST(GdiDib, DefaultTablesAndNearestColours) {
    Bitmap bitmap = CreateBitmap(3, 1);
    QImage* image = qt::BitmapImage(bitmap);
    image->setPixel(0, 0, qRgb(250, 5, 5));      // near red
    image->setPixel(1, 0, qRgb(190, 190, 195));  // near light gray
    image->setPixel(2, 0, qRgb(20, 20, 20));     // near black
    DibFormat format;
    format.bitsPerPixel = 4;
    std::vector<uint8_t> out;
    ASSERT_EQ(GetDibRows(bitmap, nullptr, format, out), 1);
    ASSERT_EQ(format.colours.size(), 16u);
    auto colourAt = [&](int index) {
        const RgbQuad& q = format.colours[size_t(index)];
        return Rgb(q.red, q.green, q.blue);
    };
    // Two pixels share a byte at this depth: the first in the upper half of out[0], the second in
    // the lower half, the third in the upper half of out[1].
    EXPECT_EQ(colourAt(out[0] >> 4), Rgb(255, 0, 0));
    EXPECT_EQ(colourAt(out[0] & 15), Rgb(192, 192, 192));
    EXPECT_EQ(colourAt(out[1] >> 4), Rgb(0, 0, 0));
    // The default palette is the display's: it gives the standard table of the depth.
    for (int bits : {1, 8}) {
        DibFormat f;
        f.bitsPerPixel = bits;
        ASSERT_EQ(GetDibRows(bitmap, GetDefaultPalette(), f, out), 1);
        EXPECT_EQ(f.colours.size(), size_t(1) << bits);
    }
    DeleteObject(bitmap);
}

TEST(GdiDib, BadSizesAreRefused) {
    Bitmap bitmap = CreateBitmap(4, 4);
    std::vector<uint8_t> rows(64, 0);
    auto format = [](int width, int height, int bits, size_t colours) {
        DibFormat f;
        f.width = width;
        f.height = height;
        f.bitsPerPixel = bits;
        f.colours = Table(int(colours), 0);
        return f;
    };
    struct Case {
        const char* what;
        DibFormat f;
        int start, lines;
        size_t size;
    };
    // Each case breaks one rule of an otherwise valid call. Four rows of four 24-bit pixels need
    // 48 bytes, so 47 is one short; starting at 2 with 3 lines passes a height of 4; and 1 bit
    // allows two colours, not three.
    const Case cases[] = {
        {"buffer one byte short", format(4, 4, 24, 0), 0, 4, 47},
        {"zero width", format(0, 4, 24, 0), 0, 4, 64},
        {"negative width", format(-4, 4, 24, 0), 0, 4, 64},
        {"zero height", format(4, 0, 24, 0), 0, 4, 64},
        {"16 bits", format(4, 4, 16, 0), 0, 4, 64},
        {"lines past the height", format(4, 4, 24, 0), 2, 3, 64},
        {"negative start", format(4, 4, 24, 0), -1, 2, 64},
        {"no colour table", format(4, 4, 8, 0), 0, 4, 64},
        {"table larger than the depth", format(4, 4, 1, 3), 0, 4, 64},
        {"absurd width", format(1 << 30, 1, 24, 0), 0, 1, 64},
    };
    for (const Case& k : cases) EXPECT_EQ(SetDibRows(bitmap, k.start, k.lines, k.f, rows.data(), k.size), 0) << k.what;
    EXPECT_EQ(SetDibRows(nullptr, 0, 1, format(4, 4, 24, 0), rows.data(), 64), 0);
    EXPECT_EQ(SetDibRows(bitmap, 0, 1, format(4, 4, 24, 0), nullptr, 64), 0);
    DibFormat bad;
    bad.bitsPerPixel = 16;
    std::vector<uint8_t> out;
    EXPECT_EQ(GetDibRows(bitmap, nullptr, bad, out), 0);
    EXPECT_EQ(CreateBitmap(-1, 4), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000), nullptr);
    EXPECT_EQ(StretchDibits(nullptr, 0, 0, 1, 1, 0, 0, 1, 1, format(4, 4, 24, 0), rows.data(), 64, SRCCOPY), false);
    DeleteObject(bitmap);
}

TEST(GdiDib, StretchDibitsDrawsUprightAndScaled) {
    // Bottom-up 2 x 2: bottom row red, top row green.
    DibFormat format;
    format.width = 2;
    format.height = 2;
    format.bitsPerPixel = 24;
    const uint8_t rows[16] = {0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    test::Canvas c(8, 8);
    // Each source pixel becomes a 4 by 4 block, so y 0 to 3 shows the top row and y 4 to 7 the
    // bottom one.
    ASSERT_TRUE(StretchDibits(c.dc, 0, 0, 8, 8, 0, 0, 2, 2, format, rows, sizeof rows, SRCCOPY));
    EXPECT_EQ(c.At(1, 1), Rgb(0, 255, 0));
    EXPECT_EQ(c.At(6, 3), Rgb(0, 255, 0));
    EXPECT_EQ(c.At(2, 6), Rgb(255, 0, 0));
    // In the 0.1 mm mode a negative height runs downward from the top edge, the right way up.
    c.Image().fill(Qt::white);
    // The y axis points up in this mode, which is why going down takes a negative height. The
    // canvas was cleared first so that the earlier drawing cannot satisfy the checks.
    SetMapMode(c.dc, MM_LOMETRIC);
    ASSERT_TRUE(StretchDibits(c.dc, 0, 0, 21, -(21), 0, 0, 2, 2, format, rows, sizeof rows, SRCCOPY));
    EXPECT_EQ(c.At(0, 0), Rgb(0, 255, 0));
    EXPECT_EQ(c.At(0, 7), Rgb(255, 0, 0));
}

TEST(GdiPalettes, DefaultAndSystemEntries) {
    std::vector<PaletteEntry> def = GetPaletteEntries(GetDefaultPalette());
    ASSERT_EQ(def.size(), 20u);
    EXPECT_EQ(def[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(def[19], (PaletteEntry{255, 255, 255, 0}));
    std::vector<PaletteEntry> sys = GetSystemPaletteEntries(0, 256);
    ASSERT_EQ(sys.size(), 256u);
    // The 20 default colours are split over the two ends of the system palette: 0 to 9 at the
    // start and 10 to 19 at 246 to 255.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sys[size_t(i)], def[size_t(i)]);
        EXPECT_EQ(sys[size_t(246 + i)], def[size_t(10 + i)]);
    }
    EXPECT_EQ(sys[128], (PaletteEntry{0, 0, 0, 0}));
    // The range is cut off at 256, which leaves entries 250 to 255. A negative start gives nothing
    // at all.
    EXPECT_EQ(GetSystemPaletteEntries(250, 10).size(), 6u);
    EXPECT_TRUE(GetSystemPaletteEntries(-1, 5).empty());
    Dc dc = CreateMemoryDc();
    EXPECT_EQ(GetCurrentPalette(dc), GetDefaultPalette());
    EXPECT_EQ(RealizePalette(dc), 20);
    Palette mine = CreatePalette(std::vector<PaletteEntry>(256, PaletteEntry{1, 2, 3, PC_NOCOLLAPSE}));
    EXPECT_EQ(SelectPalette(dc, mine, false), GetDefaultPalette());
    EXPECT_EQ(RealizePalette(dc), 256);
    // Selecting returns the palette that was in use before. The default is put back first, so
    // `mine` is no longer selected when it is deleted.
    EXPECT_EQ(SelectPalette(dc, GetDefaultPalette(), false), mine);
    EXPECT_TRUE(DeleteObject(mine));
    EXPECT_EQ(CreatePalette({}), nullptr);
    DeleteDc(dc);
}

}  // namespace
}  // namespace qm::platform

// The initialiser runs before main, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object and deletes it, so nothing here may do so.
static auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new qm::test::QtEnvironment);
