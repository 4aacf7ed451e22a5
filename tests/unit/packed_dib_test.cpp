/*
 * Checks the size arithmetic, reading, writing and validation of a packed bitmap: a header, its
 * colour table and its rows in one byte block. GoodDib builds a block through MakeDibHeader and
 * SerialiseDib, and the tests hand it to ValidateDib, which reports where table and rows lie, or
 * to DibPackedSize, which needs only the header. The refusal tests start from well-formed blocks,
 * overwrite header fields or change the block's length, and expect an empty result. No state is
 * shared between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "dib/PackedDib.h"

namespace qm {
namespace {

// A well-formed block: header, full colour table for the depth, zeroed rows.
std::vector<uint8_t> GoodDib(int32_t width, int32_t height, uint16_t bits) {
    // With no colour count given, DibColorCount yields the full table, so 8 bits get 256 entries.
    // At 3 x 2 and 8 bits the block is 40 + 1024 + 8 = 1072 bytes.
    DibHeader h = MakeDibHeader(width, height, bits);
    std::vector<DibColour> colours(DibColorCount(h));
    std::vector<uint8_t> rows(size_t(DibImageSize(h)), 0);
    return SerialiseDib(h, colours, rows);
}

// Writes the low byte first, as the header stores its numbers. There is no bounds check: the four
// bytes from `at` on must already exist.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(PackedDib, StrideAndSizes) {
    // 3 pixels of 24 bits are 9 bytes, padded to 12; two rows make 24.
    EXPECT_EQ(DibRowStride(3, 24), 12);
    EXPECT_EQ(DibImageSize(MakeDibHeader(3, 2, 24)), 24);
    EXPECT_EQ(MakeDibHeader(3, 2, 24).sizeImage, 24u);
    // Rows are padded to whole 4-byte units: 1 bit takes 4 bytes, 33 bits need 5 bytes and so 8,
    // and nine 4-bit pixels are 36 bits, again 8.
    EXPECT_EQ(DibRowStride(1, 1), 4);
    EXPECT_EQ(DibRowStride(33, 1), 8);
    EXPECT_EQ(DibRowStride(9, 4), 8);
    EXPECT_EQ(DibImageSize(MakeDibHeader(5, -3, 8)), 24);  // top-down counts the magnitude
}

TEST(PackedDib, ColourCounts) {
    struct Case {
        uint16_t bits;
        uint32_t used;
        uint32_t count;
    };
    // A nonzero clrUsed wins over the depth, even at 24 bits, where 0 means no table. 16 bits
    // count no colours here, though ValidateDib refuses that depth.
    for (Case c : {Case{1, 0, 2}, Case{4, 0, 16}, Case{8, 0, 256}, Case{24, 0, 0}, Case{8, 20, 20}, Case{24, 5, 5},
                   Case{16, 0, 0}}) {
        DibHeader h = MakeDibHeader(4, 4, c.bits, c.used);
        EXPECT_EQ(DibColorCount(h), c.count) << c.bits << " bits, clrUsed " << c.used;
        EXPECT_EQ(DibColorTableSize(h), c.count * 4);
    }
}

TEST(PackedDib, HeaderRoundTripsLittleEndian) {
    // Four different bytes in the width make a swapped order show. The reader only decodes: this
    // width is far above what ValidateDib accepts, yet it comes back.
    DibHeader h = MakeDibHeader(0x01020304, -7, 8, 17);
    h.xPelsPerMeter = 3780;
    std::vector<uint8_t> bytes(40);
    WriteDibHeader(h, bytes.data());
    EXPECT_EQ(bytes[0], 40);
    EXPECT_EQ(bytes[4], 0x04);
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(bytes[8], 0xF9);  // -7
    EXPECT_EQ(bytes[11], 0xFF);
    auto back = ReadDibHeader(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, h);
    // The length passed decides, not the 40 bytes really there.
    EXPECT_FALSE(ReadDibHeader(bytes.data(), 39));
}

TEST(PackedDib, ValidLayoutsAreFound) {
    for (uint16_t bits : {1, 4, 8, 24}) {
        auto dib = GoodDib(3, 2, bits);
        auto layout = ValidateDib(dib);
        ASSERT_TRUE(layout) << bits;
        EXPECT_EQ(layout->bitsOffset, 40 + DibColorTableSize(layout->header));
        EXPECT_EQ(layout->bitsSize, size_t(DibImageSize(layout->header)));
        EXPECT_EQ(layout->bitsOffset + layout->bitsSize, dib.size());
        // The header alone tells how long the whole block is.
        EXPECT_EQ(DibPackedSize(dib.data(), kDibHeaderSize), dib.size()) << bits;
    }
    // A larger header moves the table and the rows along.
    auto dib = GoodDib(2, 2, 8);
    // The 12 extra bytes and the size field must change together, since the table is looked for at
    // the offset the field gives: 52, then 256 x 4 = 1024 bytes of colours.
    dib.insert(dib.begin() + 40, 12, 0);
    Put32(dib, 0, 52);
    auto layout = ValidateDib(dib);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->coloursOffset, 52u);
    EXPECT_EQ(layout->bitsOffset, 52u + 1024u);
    // Top-down is accepted.
    EXPECT_TRUE(ValidateDib(GoodDib(4, -4, 24)));
}

TEST(PackedDib, BrokenBlocksAreRefused) {
    struct Case {
        std::string what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Offsets into the header: 0 its size, 4 width, 8 height, 12 planes, 14 bits, 16 compression,
    // 32 colours used. The height 0x80000000 has no positive counterpart in 32 bits, and
    // 0xFFFFFFFF colours times 4 bytes would wrap there. A width of 5000 is below the refused
    // 16385 but needs 10,000 bytes of rows.
    const std::vector<Case> cases = {
        {"header size below 40", [](auto& b) { Put32(b, 0, 12); }},
        {"header size past the block", [](auto& b) { Put32(b, 0, uint32_t(b.size() + 1)); }},
        {"two planes", [](auto& b) { b[12] = 2; }},
        {"16 bits", [](auto& b) { b[14] = 16; }},
        {"0 bits", [](auto& b) { b[14] = 0; }},
        {"compressed", [](auto& b) { Put32(b, 16, 1); }},
        {"zero width", [](auto& b) { Put32(b, 4, 0); }},
        {"negative width", [](auto& b) { Put32(b, 4, uint32_t(-3)); }},
        {"width too large", [](auto& b) { Put32(b, 4, 16385); }},
        {"zero height", [](auto& b) { Put32(b, 8, 0); }},
        {"height too large", [](auto& b) { Put32(b, 8, 16385); }},
        {"top-down height too large", [](auto& b) { Put32(b, 8, uint32_t(-16385)); }},
        {"most negative height", [](auto& b) { Put32(b, 8, 0x80000000u); }},
        {"more colours than 8 bits allow", [](auto& b) { Put32(b, 32, 257); }},
        {"huge colour count", [](auto& b) { Put32(b, 32, 0xFFFFFFFFu); }},
        {"rows cut short", [](auto& b) { b.pop_back(); }},
        {"wide rows past the block", [](auto& b) { Put32(b, 4, 5000); }},
        {"header only", [](auto& b) { b.resize(40); }},
        {"shorter than a header", [](auto& b) { b.resize(30); }},
    };
    for (const Case& c : cases) {
        auto dib = GoodDib(3, 2, 8);
        // Shows that the block passes before it is spoiled, so the refusal below comes from the
        // one change.
        ASSERT_TRUE(ValidateDib(dib));
        c.spoil(dib);
        EXPECT_FALSE(ValidateDib(dib)) << c.what;
    }
    // Limits by depth: 1 bit allows 2 colours, 4 bits 16.
    auto one = GoodDib(8, 1, 1);
    // The extra entry gets its 4 bytes, so the length fits (40 + 12 + 4 = 56) and only the colour
    // limit can refuse the block.
    Put32(one, 32, 3);
    one.insert(one.begin() + 48, 4, 0);
    EXPECT_FALSE(ValidateDib(one));
    auto four = GoodDib(8, 1, 4);
    Put32(four, 32, 17);
    four.insert(four.begin() + 104, 4, 0);
    EXPECT_FALSE(ValidateDib(four));
    EXPECT_FALSE(ValidateDib(nullptr, 100));
}

TEST(PackedDib, HeaderAloneGivesTheSizeOrARefusal) {
    // 4096 x 4096 at 1 bit: the header, two colours, 512 bytes a row.
    const auto big = GoodDib(4096, 4096, 1);
    EXPECT_EQ(DibPackedSize(big.data(), kDibHeaderSize), 40u + 8u + 512u * 4096u);
    // Faults visible in the header's own fields. Missing rows cannot show here, as the length
    // passed covers the header alone.
    const std::vector<std::pair<std::string, std::function<void(std::vector<uint8_t>&)>>> refused = {
        {"compressed", [](auto& b) { Put32(b, 16, 1); }},
        {"16 bits", [](auto& b) { b[14] = 16; }},
        {"two planes", [](auto& b) { b[12] = 2; }},
        {"more colours than 8 bits allow", [](auto& b) { Put32(b, 32, 257); }},
        {"width too large", [](auto& b) { Put32(b, 4, 16385); }},
        {"header size below 40", [](auto& b) { Put32(b, 0, 12); }},
    };
    for (const auto& [what, spoil] : refused) {
        auto dib = GoodDib(3, 2, 8);
        spoil(dib);
        EXPECT_FALSE(DibPackedSize(dib.data(), kDibHeaderSize)) << what;
    }
    EXPECT_FALSE(DibPackedSize(big.data(), kDibHeaderSize - 1));
}

TEST(PackedDib, ColourTableIsRead) {
    DibHeader h = MakeDibHeader(1, 1, 1);
    std::vector<DibColour> colours = {{1, 2, 3, 0}, {250, 251, 252, 0}};
    auto dib = SerialiseDib(h, colours, std::vector<uint8_t>(4, 0x80));
    auto layout = ValidateDib(dib);
    ASSERT_TRUE(layout);
    EXPECT_EQ(DibColours(dib, *layout), colours);
    // The table starts at 40 with 4 bytes a colour, so 46 is the third byte of the second entry,
    // and the rows follow at 48.
    EXPECT_EQ(dib[40], 1);
    EXPECT_EQ(dib[46], 252);
    EXPECT_EQ(dib[48], 0x80);
}

}  // namespace
}  // namespace qm
