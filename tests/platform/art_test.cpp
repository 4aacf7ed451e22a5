// The generated start picture, directions picture, border arrows and icon, read back from the build folder. The
// start picture's colour table becomes the program's palette and its loader trusts the header's
// layout, so the header is checked field by field against the file.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "support/TempDir.h"

namespace qm {
namespace {

// Locates the generated pictures relative to the running test binary, reads them as raw bytes and
// checks the BMP fields by offset, then lets Qt decode them. ReadAll supplies the bytes, and U16
// and U32 assemble little-endian fields from them. StartPicture adds its own palette and row
// lookup, so the 640 x 480 picture can be compared pixel by pixel with Qt's decoding. The smaller
// pictures are tested without a fixture: size first, then header fields, then the drawn shape. The
// size or load assertions come first because the later reads rely on them.
std::filesystem::path ArtFolder() {
    // The test lives in <build>/tests/platform/, the art in <build>/generated/art/.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return exe.parent_path() / ".." / ".." / "generated" / "art";
}

// A file that can't be opened gives an empty vector rather than an error, so callers check the
// size before they read fields.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first. at() throws when the field runs past the end, so a truncated file fails the test
// instead of reading outside the vector.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8;
}

// The shift binds tighter than the or: bytes 80 02 00 00 give 0x0280 | 0 << 16 = 640.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

struct Colour {
    int r, g, b;
};

// Loads the file afresh for each test. A fatal failure in SetUp skips the test body, so the bodies
// may index the headers and colour table without checking bounds.
class StartPicture : public ::testing::Test {
protected:
    static constexpr std::size_t kFileHeader = 14;
    static constexpr std::size_t kInfoHeader = 40;
    static constexpr std::size_t kTable = kFileHeader + kInfoHeader;
    // 14 + 40 + 1024 = 1078, the offset of the first pixel byte, which belongs to the bottom row
    // of the picture.
    static constexpr std::size_t kPixels = kTable + 256 * 4;
    static constexpr std::size_t kStride = 640;  // 640 one-byte pixels, already a multiple of 4

    void SetUp() override {
        path_ = ArtFolder() / "bitmap128.bmp";
        bytes_ = ReadAll(path_);
        ASSERT_GE(bytes_.size(), kPixels) << "missing or short: " << path_;
    }

    // Entries are stored as blue, green, red and a reserved byte, hence the reversed offsets.
    // Entry 1 starts at 58: blue at 58, green at 59, red at 60. The index must be below 256.
    Colour TableEntry(std::size_t i) const {
        const std::size_t at = kTable + 4 * i;
        return {bytes_[at + 2], bytes_[at + 1], bytes_[at]};
    }

    // y counts from the top of the picture; the rows are stored bottom-up.
    Colour Pixel(int x, int y) const {
        // y = 0 maps to stored row 479, so the top left pixel is at 1078 + 479 * 640 = 307638. y =
        // 479 maps to row 0, directly after the table.
        const std::size_t row = static_cast<std::size_t>(479 - y);
        return TableEntry(bytes_.at(kPixels + row * kStride + static_cast<std::size_t>(x)));
    }

    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
};

TEST_F(StartPicture, HeaderDescribesThe640By480EightBitFile) {
    EXPECT_EQ(bytes_[0], 'B');
    EXPECT_EQ(bytes_[1], 'M');
    EXPECT_EQ(U32(bytes_, 2), bytes_.size()) << "bfSize";
    EXPECT_EQ(U32(bytes_, 6), 0u) << "reserved";
    EXPECT_EQ(U32(bytes_, 10), kPixels) << "bfOffBits: headers plus a 256-entry table";
    EXPECT_EQ(U32(bytes_, 14), kInfoHeader) << "biSize";
    EXPECT_EQ(U32(bytes_, 18), 640u) << "biWidth";
    EXPECT_EQ(U32(bytes_, 22), 480u) << "biHeight, positive for bottom-up rows";
    EXPECT_EQ(U16(bytes_, 26), 1u) << "biPlanes";
    EXPECT_EQ(U16(bytes_, 28), 8u) << "biBitCount";
    EXPECT_EQ(U32(bytes_, 30), 0u) << "biCompression BI_RGB";
    const std::uint32_t imageBytes = U32(bytes_, 34);
    // An uncompressed BMP may leave the image size as 0, so both 0 and the real 307200 are
    // accepted.
    EXPECT_TRUE(imageBytes == 0 || imageBytes == kStride * 480) << "biSizeImage " << imageBytes;
    const std::uint32_t used = U32(bytes_, 46);
    // For 8 bits a pixel, 0 means the full table of 256 entries.
    EXPECT_TRUE(used == 0 || used == 256) << "biClrUsed " << used;
    EXPECT_LE(U32(bytes_, 50), 256u) << "biClrImportant";
    EXPECT_EQ(bytes_.size(), kPixels + kStride * 480) << "exactly the rows after the table";
}

TEST_F(StartPicture, ColourTableIsARichPaletteWithBlackAndWhite) {
    // Arrays rather than Colour, because the set needs an ordering and Colour defines none.
    std::set<std::array<int, 3>> distinct;
    bool black = false;
    bool white = false;
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(bytes_[kTable + 4 * i + 3], 0) << "reserved byte of entry " << i;
        const Colour c = TableEntry(i);
        distinct.insert({c.r, c.g, c.b});
        black = black || (c.r == 0 && c.g == 0 && c.b == 0);
        white = white || (c.r == 255 && c.g == 255 && c.b == 255);
    }
    EXPECT_TRUE(black);
    EXPECT_TRUE(white);
    // The whole program draws through this palette: a handful of colours would starve it.
    EXPECT_GE(distinct.size(), 200u);

    // Rows carry no padding at this width, so each byte after the table is a pixel's palette index
    // and none is filler.
    std::set<std::uint8_t> usedIndices(bytes_.begin() + static_cast<std::ptrdiff_t>(kPixels), bytes_.end());
    EXPECT_GE(usedIndices.size(), 150u) << "the picture uses few of its colours";
}

TEST_F(StartPicture, IsTheRightWayUpAndDecodesElsewhere) {
    // The top corners are deep blue background; the name across the upper band is warm gold.
    for (const auto& [x, y] : {std::array<int, 2>{4, 4}, {635, 4}}) {
        const Colour c = Pixel(x, y);
        EXPECT_GT(c.b, c.r) << "at " << x << "," << y;
        EXPECT_LT(c.r + c.g + c.b, 300) << "at " << x << "," << y;
    }
    // The band holds 90 * 480 = 43200 pixels, so the threshold asks for a little over 9% gold. If
    // the rows were stored upside down, the lookup would take picture rows 350 to 439 instead.
    int gold = 0;
    for (int y = 40; y < 130; ++y) {
        for (int x = 80; x < 560; ++x) {
            const Colour c = Pixel(x, y);
            // The margin over blue keeps white and grey out: (220, 180, 60) counts, (255, 255,
            // 255) does not.
            gold += (c.r > 180 && c.r > c.b + 60) ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 4000) << "no gold lettering in the title band";

    QImage decoded;
    ASSERT_TRUE(decoded.load(QString::fromStdString(path_.string()), "BMP"));
    ASSERT_EQ(decoded.width(), 640);
    ASSERT_EQ(decoded.height(), 480);
    for (const auto& [x, y] : {std::array<int, 2>{0, 0}, {320, 90}, {200, 300}, {639, 479}}) {
        const Colour c = Pixel(x, y);
        // Checks the hand-written row and palette arithmetic against an independent decoder. qRgb
        // sets alpha to 255, which matches an opaque picture.
        EXPECT_EQ(decoded.pixel(x, y), qRgb(c.r, c.g, c.b)) << "at " << x << "," << y;
    }
}

TEST(ProgramIcon, IsASquareOnATransparentGround) {
    QImage icon;
    ASSERT_TRUE(icon.load(QString::fromStdString((ArtFolder() / "icon119.png").string()), "PNG"));
    ASSERT_EQ(icon.width(), icon.height());
    ASSERT_GE(icon.width(), 48);
    ASSERT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255);
}

TEST(DirectionsPicture, IsA108PixelSquareOfOneBitBlackOnWhite) {
    const std::filesystem::path path = ArtFolder() / "bitmap133.bmp";
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    constexpr std::size_t kPixels = 14 + 40 + 2 * 4;
    // 108 bits are 13.5 bytes, rounded up to four words; the last 20 bits of each row are padding.
    constexpr std::size_t kStride = 16;  // 108 bits in whole 32-bit words
    ASSERT_EQ(bytes.size(), kPixels + kStride * 108) << path;
    EXPECT_EQ(U32(bytes, 2), bytes.size()) << "bfSize";
    EXPECT_EQ(U32(bytes, 10), kPixels) << "bfOffBits";
    EXPECT_EQ(U32(bytes, 14), 40u) << "biSize";
    EXPECT_EQ(U32(bytes, 18), 108u) << "biWidth";
    EXPECT_EQ(U32(bytes, 22), 108u) << "biHeight, bottom-up";
    EXPECT_EQ(U16(bytes, 26), 1u) << "biPlanes";
    EXPECT_EQ(U16(bytes, 28), 1u) << "biBitCount";
    EXPECT_EQ(U32(bytes, 30), 0u) << "biCompression";
    EXPECT_EQ(U32(bytes, 46), 2u) << "biClrUsed";
    EXPECT_EQ(U32(bytes, 54), 0x000000u) << "entry 0 black";
    // Read as one 32-bit value, so the reserved top byte is checked to be zero too.
    EXPECT_EQ(U32(bytes, 58), 0xFFFFFFu) << "entry 1 white";

    QImage decoded;
    ASSERT_TRUE(decoded.load(QString::fromStdString(path.string()), "BMP"));
    ASSERT_EQ(decoded.size(), QSize(108, 108));
    // Black letters on white: the W in the middle, white corners, a little ink in all.
    int ink = 0;
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 108; ++x) ink += decoded.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    // Of 11664 pixels, more than 583 and fewer than 2916 must be black, which rejects a blank
    // picture and an inverted one.
    EXPECT_GT(ink, 108 * 108 / 20);
    EXPECT_LT(ink, 108 * 108 / 4);
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(decoded.pixel(107, 107), qRgb(255, 255, 255));
    int middle = 0;
    for (int y = 50; y < 58; ++y)
        for (int x = 48; x < 60; ++x) middle += decoded.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    EXPECT_GT(middle, 10) << "no W in the middle";

    const std::filesystem::path copy = test::OutputFolder() / "bitmap133.png";
    EXPECT_TRUE(decoded.scaled(432, 432).save(QString::fromStdString(copy.string()), "PNG")) << copy;
}

TEST(BorderArrows, AreFifteenByNineOneBitTrianglesUpAndDown) {
    for (const auto& [name, up] : {std::pair{"bitmap150.bmp", true}, std::pair{"bitmap151.bmp", false}}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = ArtFolder() / name;
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        constexpr std::size_t kPixels = 14 + 40 + 2 * 4;
        ASSERT_EQ(bytes.size(), kPixels + 4 * 9) << path;  // 15 bits in one 32-bit word a row
        EXPECT_EQ(U32(bytes, 18), 15u) << "biWidth";
        EXPECT_EQ(U32(bytes, 22), 9u) << "biHeight";
        EXPECT_EQ(U16(bytes, 28), 1u) << "biBitCount";
        QImage decoded;
        ASSERT_TRUE(decoded.load(QString::fromStdString(path.string()), "BMP"));
        // Ink in a row, counted from the point: none beyond it, then 1, 3, 5 ... 15 at the base.
        for (int k = 0; k < 9; ++k) {
            // k counts from the point, so the up arrow starts at row 0 and the down arrow at row
            // 8.
            const int y = up ? k : 8 - k;
            int ink = 0;
            for (int x = 0; x < 15; ++x) ink += decoded.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            // k = 1 gives 1 pixel and k = 8 gives 15, the full width.
            EXPECT_EQ(ink, k == 0 ? 0 : 2 * k - 1) << "row " << y;
            if (k > 0) {
                // Column 7 is the middle of columns 0 to 14.
                EXPECT_EQ(decoded.pixel(7, y), qRgb(0, 0, 0)) << "centred, row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace qm
