/*
 * Checks the conversions between packed DIBs in memory and the platform's display bitmaps and
 * palettes. The helpers build small DIBs with a computed pixel pattern and a chosen colour table;
 * the tests turn them into bitmaps, sized bitmaps or palettes and compare what comes back, down to
 * the byte where the depth allows it. The tests share the application context's palette, which the
 * fixture renews for each test. Bitmaps, palettes and device contexts made here are plain handles,
 * which the tests delete themselves.
 */
#include <gtest/gtest.h>

#include "dib/PackedDib.h"
#include "pictures/Bitmaps.h"
#include "platform/Gdi.h"
#include "shell/Application.h"
#include "support/FreshContext.h"

namespace qm {
namespace {

namespace pf = platform;

// The standard tables of the display for 1 and 4 bits, so pictures of those depths keep their
// colours when written back out at the same depth.
std::vector<DibColour> StandardTable(int bits) {
    // One pixel is enough: only the colour table that GetDibRows leaves in `format` is wanted, and
    // the rows are thrown away.
    pf::Bitmap probe = pf::CreateBitmap(1, 1);
    pf::DibFormat format;
    format.bitsPerPixel = bits;
    std::vector<uint8_t> rows;
    pf::GetDibRows(probe, nullptr, format, rows);
    pf::DeleteObject(probe);
    std::vector<DibColour> table;
    for (const pf::RgbQuad& q : format.colours) table.push_back(DibColour{q.blue, q.green, q.red, 0});
    return table;
}

// Blue equals the index, so up to 256 entries all differ. Red wraps at a byte: entry 100 is blue
// 100, green 155, red 500 - 256 = 244.
std::vector<DibColour> DistinctTable(int count) {
    std::vector<DibColour> table;
    for (int i = 0; i < count; ++i) table.push_back(DibColour{uint8_t(i), uint8_t(255 - i), uint8_t(i * 5), 0});
    return table;
}

// Builds a DIB whose rows follow from x and y alone, so two calls with the same arguments give
// equal bytes.
PackedDib MakeDib(int width, int height, uint16_t bits, const std::vector<DibColour>& table) {
    uint32_t standard = bits <= 8 ? 1u << bits : 0u;
    // A full table is written as a colour count of 0, a shorter one as its real size: at 8 bits,
    // 256 entries give 0 and 20 entries give 20. With 24 bits and no table both sides are 0.
    DibHeader h = MakeDibHeader(width, height, bits, table.size() == standard ? 0u : uint32_t(table.size()));
    // Zeroed first because the 1- and 4-bit cases OR their pixels in, and so that the padding at
    // each row's end has a known value when whole DIBs are compared.
    std::vector<uint8_t> rows(size_t(DibImageSize(h)), 0);
    int64_t stride = DibRowStride(width, bits);
    int colours = int(table.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* row = rows.data() + stride * y;
            // Keeps indexes inside the table; without a table, 256 stands in so that the remainder
            // never divides by zero.
            int v = (x * 7 + y * 3) % (colours ? colours : 256);
            switch (bits) {
                case 1: row[x / 8] |= uint8_t(v << (7 - x % 8)); break;
                // The even pixel takes the high half of the byte. In a 16-colour picture, x = 10,
                // y = 5 gives 85 % 16 = 5, stored as 0x50 in byte 5 of the row.
                case 4: row[x / 2] |= uint8_t(v << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = uint8_t(v); break;
                default:
                    row[x * 3] = uint8_t(v);
                    row[x * 3 + 1] = uint8_t(x * 30);
                    row[x * 3 + 2] = uint8_t(y * 50);
            }
        }
    return SerialiseDib(h, table, rows);
}

class BitmapsTest : public ::testing::Test {
protected:
    test::FreshContext context;  // its palette goes with it
};

// The width of 11 fills no row exactly at any of the four depths, so the padding is compared too.
TEST_F(BitmapsTest, DibsRoundTripThroughDisplayBitmaps) {
    struct Case {
        uint16_t bits;
        std::vector<DibColour> table;
        bool appPalette;
    };
    const Case cases[] = {
        {1, StandardTable(1), false},
        {4, StandardTable(4), false},
        {8, DistinctTable(256), true},  // a picture's own colours come back through the app palette
        {24, {}, false},
    };
    for (const Case& k : cases) {
        if (k.appPalette) {
            std::vector<pf::PaletteEntry> entries;
            // The entries keep the table's order, with red and blue changing places between the
            // two structures.
            for (const DibColour& c : k.table) entries.push_back(pf::PaletteEntry{c.red, c.green, c.blue, 0});
            App().palette.reset(pf::CreatePalette(entries));
        }
        PackedDib dib = MakeDib(11, 6, k.bits, k.table);
        pf::Bitmap bitmap = BitmapFromDibBytes(dib, App().palette.get());
        ASSERT_TRUE(bitmap) << k.bits;
        pf::BitmapInfo info;
        ASSERT_TRUE(pf::GetBitmapInfo(bitmap, info));
        EXPECT_EQ(info.width, 11);
        EXPECT_EQ(info.height, 6);
        auto back = ScreenDibFromBitmap(bitmap, k.bits, App().palette.get());
        ASSERT_TRUE(back) << k.bits;
        EXPECT_EQ(*back, dib) << k.bits << " bits: same header, table and rows";
        pf::DeleteObject(bitmap);
        TearDown();
    }
}

TEST_F(BitmapsTest, DisplayBitmapsBecomeTwentyFourBitDibs) {
    PackedDib dib = MakeDib(3, 2, 24, {});
    pf::Bitmap bitmap = BitmapFromDibBytes(dib, App().palette.get());
    ASSERT_TRUE(bitmap);
    auto back = ScreenDibFromBitmap(bitmap, 0, App().palette.get());  // the bitmap's own 32 bits round up to 24
    ASSERT_TRUE(back);
    auto layout = ValidateDib(*back);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->header.bitCount, 24);
    EXPECT_EQ(layout->colourCount, 0u);
    // Three pixels take 9 bytes, padded to 12 for each row, and two rows make 24.
    EXPECT_EQ(layout->header.sizeImage, 24u);
    EXPECT_EQ(back->size(), 40u + 24u);
    EXPECT_EQ(*back, dib);
    pf::DeleteObject(bitmap);
}

TEST_F(BitmapsTest, BrokenDibsMakeNoBitmap) {
    PackedDib dib = MakeDib(4, 4, 8, DistinctTable(256));
    // One byte short of the rows the header promises.
    PackedDib cut(dib.begin(), dib.end() - 1);
    EXPECT_EQ(BitmapFromDibBytes(cut, App().palette.get()), nullptr);
    PackedDib rle = dib;
    // Byte 16 is the low byte of the header's compression field; the rows themselves stay as they
    // were.
    rle[16] = 1;  // compressed
    EXPECT_EQ(BitmapFromDibBytes(rle, App().palette.get()), nullptr);
    EXPECT_EQ(BitmapFromDibBytes({}, App().palette.get()), nullptr);
    EXPECT_EQ(LoadSizedBitmapFromDib(cut, nullptr), nullptr);
    EXPECT_EQ(PaletteWithSystemColorsFromDib(cut), nullptr);
}

TEST_F(BitmapsTest, SizedBitmapsTakeOnly256ColourDibs) {
    EXPECT_EQ(LoadSizedBitmapFromDib(MakeDib(8, 8, 1, StandardTable(1)), nullptr), nullptr);
    EXPECT_EQ(LoadSizedBitmapFromDib(MakeDib(8, 8, 4, StandardTable(4)), nullptr), nullptr);
    // Eight bits alone are not enough: a table of 20 colours is turned down as well.
    EXPECT_EQ(LoadSizedBitmapFromDib(MakeDib(8, 8, 8, DistinctTable(20)), nullptr), nullptr);  // clrUsed 20
    SizedBitmapPtr sized = LoadSizedBitmapFromDib(MakeDib(9, 5, 8, DistinctTable(256)), nullptr);
    ASSERT_TRUE(sized);
    EXPECT_TRUE(sized->bitmap);
    EXPECT_EQ(sized->reserved, 0);
    EXPECT_EQ(sized->width, 9);
    EXPECT_EQ(sized->height, 5);
    // Ownership passes to the call, so `sized` must not be used after it.
    FreeSizedBitmap(std::move(sized));
}

TEST_F(BitmapsTest, PalettesOfContextsAndResources) {
    // A fresh memory context holds the default palette; the copy is a new palette of its entries.
    App().palette.reset(pf::CreatePalette(std::vector<pf::PaletteEntry>(256, pf::PaletteEntry{9, 9, 9, 0})));
    pf::Dc dc = pf::CreateMemoryDc();
    pf::Palette copy = CopyDCPalette(dc, App().palette.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, pf::GetDefaultPalette());
    EXPECT_EQ(pf::GetPaletteEntries(copy), pf::GetPaletteEntries(pf::GetDefaultPalette()));
    EXPECT_EQ(pf::GetCurrentPalette(dc), pf::GetDefaultPalette());  // put back afterwards
    EXPECT_TRUE(pf::DeleteObject(copy));
    pf::DeleteDc(dc);

    // The picture's table with the twenty static colours at both ends.
    PackedDib dib = MakeDib(2, 2, 8, DistinctTable(256));
    pf::Palette palette = PaletteWithSystemColorsFromDib(dib);
    ASSERT_TRUE(palette);
    auto entries = pf::GetPaletteEntries(palette);
    ASSERT_EQ(entries.size(), 256u);
    auto system = pf::GetSystemPaletteEntries(0, 256);
    EXPECT_EQ(entries[0], system[0]);
    EXPECT_EQ(entries[9], system[9]);
    EXPECT_EQ(entries[255], system[255]);
    // Index 100 lies between the static colours, so it keeps the picture's own: red 500 wraps to
    // 244, green is 255 - 100 = 155, blue is 100.
    EXPECT_EQ(entries[100], (pf::PaletteEntry{uint8_t(100 * 5), 155, 100, pf::PC_NOCOLLAPSE}));
    pf::DeleteObject(palette);
    ResetSystemPalette();  // harmless on a true-colour display
}

TEST_F(BitmapsTest, ForeignBitmapsAreCopied) {
    PackedDib dib = MakeDib(7, 3, 24, {});
    pf::Bitmap foreign = BitmapFromDibBytes(dib, App().palette.get());
    ASSERT_TRUE(foreign);
    pf::Bitmap own = CopyForeignBitmap(foreign, nullptr, App().palette.get());
    ASSERT_TRUE(own);
    // A separate handle, which is why both bitmaps are deleted at the end.
    EXPECT_NE(own, foreign);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(pf::GetBitmapPixel(own, x, y), pf::GetBitmapPixel(foreign, x, y));
    // Through a memory context, at a depth asked for.
    pf::Dc dc = pf::CreateMemoryDc();
    // Three bits is no DIB depth here; the request is rounded up to 4.
    auto four = DibFromBitmap(dc, nullptr, foreign, 3);
    ASSERT_TRUE(four);
    EXPECT_EQ(ValidateDib(*four)->header.bitCount, 4);
    pf::DeleteDc(dc);
    pf::DeleteObject(own);
    pf::DeleteObject(foreign);
}

}  // namespace
}  // namespace qm
