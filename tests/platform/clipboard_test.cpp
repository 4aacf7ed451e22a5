// The clipboard: one user at a time; pictures of any image type read as our own bitmaps within
// the limits asked for, checked before decoding; WAVE files read as bytes; pictures written for
// other programs.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/qt/QtGdi.h"
#include "support/ClipboardContents.h"
#include "support/PlatformEnvironment.h"

namespace qm {
namespace {

using namespace platform;
using test::Bytes;
using test::Encoded;
using test::PatternImage;
using test::PngClaiming;
using test::PutOnClipboard;

// Runs the clipboard functions against Qt's real clipboard. A test puts typed bytes or an image
// there, as another program would, reads it back through one open, read and close, and compares
// the result with its source. Writing is tested the other way round, through our own calls and
// then Qt's view of the clipboard. The clipboard is shared by the whole process, so each test
// starts by clearing it and ends by resetting the platform state.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { ResetPlatformState(); }
    // Opens, reads within the limits, closes.
    static OwnedBitmap Read(int maxSide = 100, int64_t maxPixels = 600) {
        // EXPECT, because gtest's ASSERT macros return void and can't stand in a function that
        // returns a bitmap.
        EXPECT_TRUE(OpenClipboard());
        OwnedBitmap b(GetClipboardBitmap(maxSide, maxPixels));
        // Closed before the caller looks at the bitmap, so its pixels must stay valid without an
        // open clipboard.
        CloseClipboard();
        return b;
    }
};

TEST_F(ClipboardTest, OneUserAtATimeAndNothingReadOrWrittenWhileClosed) {
    // Both contents are present and within the limits used below, so a refusal can only come from
    // the clipboard being closed.
    PutOnClipboard({{"image/png", Encoded(PatternImage(3, 2), "PNG")}, {"audio/x-wav", QByteArray("RIFF")}});
    EXPECT_EQ(GetClipboardBitmap(100, 600), nullptr);
    EXPECT_FALSE(GetClipboardWave(100));
    ASSERT_TRUE(OpenClipboard());
    EXPECT_FALSE(OpenClipboard());
    // The refused second open must leave the first one in force.
    EXPECT_TRUE(IsClipboardOpen());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    OwnedBitmap b(CreateBitmap(4, 4));
    EXPECT_FALSE(SetClipboardBitmap(b.get(), nullptr));
    EXPECT_FALSE(EmptyClipboard());
    // The refused write and the refused emptying must have left the earlier contents in place.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
}

TEST_F(ClipboardTest, ImagesOfEveryTypeComeAsOurOwnBitmaps) {
    const QImage source = PatternImage(5, 3);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> typed;
    };
    // The last two cases fix how types are tried: bytes that fail to decode under one type give
    // way to the next type, and the bytes decide the format, not the type they are offered under.
    const Case cases[] = {
        {"png", {{"image/png", Encoded(source, "PNG")}}},
        {"bmp", {{"image/bmp", Encoded(source, "BMP")}}},
        {"ppm, a type of another name", {{"image/x-portable-pixmap", Encoded(source, "PPM")}}},
        {"a broken png beside a good bmp",
         {{"image/png", QByteArray("\x89PNG broken")}, {"image/bmp", Encoded(source, "BMP")}}},
        {"a png offered as bmp", {{"image/bmp", Encoded(source, "PNG")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.typed);
        OwnedBitmap b = Read();
        ASSERT_NE(b, nullptr);
        // QImage's == compares formats as well as pixels, so the decoded image is first brought to
        // the source's format.
        EXPECT_EQ(qt::BitmapImage(b.get())->convertToFormat(QImage::Format_RGB32), source);
    }
    // An image held by this process itself, offered under no type of its own.
    QGuiApplication::clipboard()->setImage(source);
    OwnedBitmap own = Read();
    ASSERT_NE(own, nullptr);
    // No conversion here: the format has to match too.
    EXPECT_EQ(*qt::BitmapImage(own.get()), source);
}

TEST_F(ClipboardTest, NoImageOrOneBeyondTheLimitsGivesNone) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> typed;
        bool taken;
    };
    // Read's defaults are 100 a side and 600 pixels, both inclusive. 100 x 6 and 30 x 20 are
    // exactly 600 and pass; 30 x 21 is 630 and fails. 101 x 1 is far below 600 pixels, so only the
    // side limit can refuse it, while 60 x 60 keeps to the sides but claims 3600 pixels.
    const Case cases[] = {
        {"nothing", {}, false},
        {"text only", {{"text/plain", QByteArray("a picture")}}, false},
        {"bytes no decoder reads", {{"image/png", QByteArray("not an image")}}, false},
        {"as wide as allowed", {{"image/png", Encoded(PatternImage(100, 6), "PNG")}}, true},
        {"as many pixels as allowed", {{"image/png", Encoded(PatternImage(30, 20), "PNG")}}, true},
        {"one pixel too wide", {{"image/png", Encoded(PatternImage(101, 1), "PNG")}}, false},
        {"one pixel too tall", {{"image/bmp", Encoded(PatternImage(1, 101), "BMP")}}, false},
        {"too many pixels", {{"image/png", Encoded(PatternImage(30, 21), "PNG")}}, false},
        // Refused from the header: the image is never decoded, nor its other types tried.
        {"a header claiming 20000 a side", {{"image/png", PngClaiming(20000, 20000)}}, false},
        {"a header claiming too many pixels, a good bmp beside it",
         {{"image/png", PngClaiming(60, 60)}, {"image/bmp", Encoded(PatternImage(2, 2), "BMP")}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.typed);
        EXPECT_EQ(Read() != nullptr, c.taken);
    }
    // The side limit holds for an image set in this process too, where there is no encoded header
    // to check.
    QGuiApplication::clipboard()->setImage(PatternImage(101, 1));
    EXPECT_EQ(Read(), nullptr);
}

// A PNG of 16 bits a channel decodes at 8 bytes a pixel, twice what an 8-bit one takes: within
// the pixel limit it is pasted all the same, at 8 bits a channel.
TEST_F(ClipboardTest, DeepImagesWithinThePixelLimitArePasted) {
    constexpr int kSide = 16384;
    // 4096 x 4096 exactly. One more row gives 16781312, over the limit, while both sides stay well
    // below kSide, so only the pixel count decides.
    constexpr int64_t kPixels = 16777216;
    struct Case {
        const char* name;
        QImage::Format format;
        int width, height;
        QRgba64 colour;  // each channel's high byte is the 8-bit one expected
        bool taken;
    };
    // Each channel repeats its byte: 0x8080 is 0x80 * 257, so dropping the low byte and scaling by
    // 257 both give 0x80, and the expected colour doesn't depend on how the decoder narrows it.
    const QRgba64 violet = QRgba64::fromRgba64(0x8080, 0x4040, 0xC0C0, 0xFFFF);
    const QRgba64 grey = QRgba64::fromRgba64(0x8080, 0x8080, 0x8080, 0xFFFF);
    // At 8 bytes a pixel, 2900 x 2900 takes 67280000 bytes, just over the 67108864 that the pixel
    // limit comes to at 4 bytes. A limit counted in bytes that way would refuse this picture.
    const Case cases[] = {
        {"16-bit with alpha, 8.4 M pixels", QImage::Format_RGBA64, 2900, 2900, violet, true},
        {"16-bit, as many pixels as allowed", QImage::Format_RGBX64, 4096, 4096, violet, true},
        {"16-bit grey, as many pixels as allowed", QImage::Format_Grayscale16, 4096, 4096, grey, true},
        {"16-bit, one row too many", QImage::Format_RGBX64, 4096, 4097, violet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray png;
        {
            // Scoped so that the source, up to 128 MiB, is freed before the PNG is decoded.
            QImage source(c.width, c.height, c.format);
            source.fill(QColor::fromRgba64(c.colour));
            png = Encoded(source, "PNG");
        }
        // Byte 24 follows the 8-byte signature, the chunk's length and type, and the width and
        // height, 4 bytes each. Without this check an encoder that wrote 8 bits would let the test
        // pass without testing deep images.
        ASSERT_EQ(uint8_t(png[24]), 16) << "not a 16-bit PNG";  // the header's bit depth
        PutOnClipboard({{"image/png", png}});
        OwnedBitmap b = Read(kSide, kPixels);
        ASSERT_EQ(b != nullptr, c.taken);
        if (!b) continue;
        const QImage* image = qt::BitmapImage(b.get());
        EXPECT_EQ(image->size(), QSize(c.width, c.height));
        const QRgb expected = qRgb(c.colour.red() >> 8, c.colour.green() >> 8, c.colour.blue() >> 8);
        // The opposite corners show that the picture was decoded to its last row and column.
        for (const QPoint at : {QPoint(0, 0), QPoint(c.width - 1, c.height - 1), QPoint(c.width / 2, 7)})
            EXPECT_EQ(image->pixel(at), expected) << at.x() << "," << at.y();
    }
}

TEST_F(ClipboardTest, WaveFilesComeAsTheirBytesUpToTheLimit) {
    const QByteArray wave("RIFF....WAVEfmt and the rest");
    for (const char* type : {"audio/x-wav", "audio/wav", "audio/vnd.wave"}) {
        SCOPED_TRACE(type);
        PutOnClipboard({{type, wave}});
        ASSERT_TRUE(OpenClipboard());
        // The limit is inclusive: all 28 bytes come at 28. At 27 the result is nothing, not a
        // shortened file. Both reads share one opening, so the first must not use up the contents.
        auto got = GetClipboardWave(uint64_t(wave.size()));
        auto shorter = GetClipboardWave(uint64_t(wave.size()) - 1);
        // Closed before the ASSERT, which would leave the test at once with the clipboard still
        // open.
        CloseClipboard();
        ASSERT_TRUE(got);
        EXPECT_EQ(Bytes(*got), wave);
        EXPECT_FALSE(shorter);
    }
    // An accepted type with no bytes, then good bytes under a type that isn't WAVE. Both are below
    // the limit of 1000, so size is not the reason for refusal.
    for (const auto& typed :
         std::vector<std::pair<const char*, QByteArray>>{{"audio/x-wav", QByteArray()}, {"audio/mpeg", wave}}) {
        SCOPED_TRACE(typed.first);
        PutOnClipboard({typed});
        ASSERT_TRUE(OpenClipboard());
        EXPECT_FALSE(GetClipboardWave(1000));
        CloseClipboard();
    }
}

TEST_F(ClipboardTest, APictureWrittenIsACopyThatReadsBack) {
    OwnedBitmap b(CreateBitmap(7, 4));
    *qt::BitmapImage(b.get()) = PatternImage(7, 4);
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardBitmap(b.get(), nullptr));
    CloseClipboard();
    qt::BitmapImage(b.get())->fill(Qt::red);  // the clipboard's copy is its own
    // Read through Qt, not our own reader, so a mistake shared by our writing and reading can't
    // hide.
    EXPECT_EQ(QGuiApplication::clipboard()->image(), PatternImage(7, 4));
    OwnedBitmap back = Read();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*qt::BitmapImage(back.get()), PatternImage(7, 4));

    // Emptying counts by itself, with nothing written after it: the picture read back above must
    // be gone.
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(Read(), nullptr);
}

}  // namespace
}  // namespace qm
