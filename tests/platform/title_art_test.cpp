// The title library as the build leaves it beside the program: its pictures are 256-colour DIBs
// of the sizes the title screen cuts its frames from, all in the title picture's colours, each
// insert's frames continue the picture around them, and its sound is a short, clean chime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "pictures/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "platform/WaveImage.h"
#include "support/IndexedDib.h"
#include "support/PlatformEnvironment.h"
#include "title/TitleSchedule.h"

namespace qm {
namespace {

using namespace platform;
using test::IndexedDib;

class TitleArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = LoadResourceLibrary(QM_TITLE_LIBRARY); }
    static void TearDownTestSuite() {
        FreeResourceLibrary(library);
        library = nullptr;
    }
    void SetUp() override { ASSERT_NE(library, nullptr) << "no title library at " << QM_TITLE_LIBRARY; }

    static IndexedDib Picture(int id) {
        std::optional<std::vector<uint8_t>> bytes = LoadResource(library, ResourceType::Bitmap, id);
        EXPECT_TRUE(bytes.has_value()) << "bitmap " << id;
        std::optional<IndexedDib> dib = bytes ? IndexedDib::From(*bytes) : std::nullopt;
        EXPECT_TRUE(dib.has_value()) << "bitmap " << id << " is not an 8-bit picture with 256 colours";
        return dib.value_or(IndexedDib{});
    }

    static inline ResourceLibrary library = nullptr;
};

TEST_F(TitleArt, LivesBesideTheProgram) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QM_PROGRAM).parent_path() / "fallow.rcc"));
}

TEST_F(TitleArt, PicturesHaveTheSizesOfTheFrameTableAndOnePalette) {
    const IndexedDib title = Picture(kTitlePictureId);
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    ASSERT_EQ(title.table.size(), 256u);
    // The static colours in their places: the palette the title screen makes keeps the table.
    std::vector<PaletteEntry> low = GetSystemPaletteEntries(0, 10), high = GetSystemPaletteEntries(246, 10);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(title.table[i], Rgb(low[i].red, low[i].green, low[i].blue)) << i;
        EXPECT_EQ(title.table[246 + i], Rgb(high[i].red, high[i].green, high[i].blue)) << 246 + i;
    }
    for (const TitleElement& e : TitleElements()) {
        SCOPED_TRACE(e.stripId);
        const IndexedDib strip = Picture(e.stripId);
        EXPECT_EQ(strip.width, e.frameWidth);
        EXPECT_EQ(strip.height, e.frameHeight * e.frames);
        EXPECT_EQ(strip.table, title.table) << "drawn through the title picture's palette";
    }
    // The title screen's own loader takes every one of them.
    Palette palette = PaletteWithSystemColors(library, kTitlePictureId);
    ASSERT_NE(palette, nullptr);
    for (int id : {kTitlePictureId, 22140, 22141, 22142, 22143}) {
        SizedBitmapPtr sized = LoadSizedBitmap(library, id, palette);
        EXPECT_NE(sized, nullptr) << id;
    }
    DeleteObject(palette);
}

// The share of pixels of frame `frame` of the strip equal to the picture where the frame goes:
// over the whole frame, or close in colour over its outermost ring of pixels only.
double Agreement(const IndexedDib& title, const IndexedDib& strip, const TitleElement& e, int frame, bool edgeOnly) {
    int same = 0, all = 0;
    for (int y = 0; y < e.frameHeight; ++y) {
        for (int x = 0; x < e.frameWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == e.frameWidth - 1 || y == e.frameHeight - 1;
            if (edgeOnly && !edge) continue;
            ++all;
            const ColorRef a = strip.Colour(x, frame * e.frameHeight + y);
            const ColorRef b = title.Colour(e.destination.x + x, e.destination.y + y);
            if (edgeOnly) {
                // Along the edge the dithering may choose a neighbouring colour.
                same += std::abs(RedOf(a) - RedOf(b)) <= 24 && std::abs(GreenOf(a) - GreenOf(b)) <= 24 &&
                        std::abs(BlueOf(a) - BlueOf(b)) <= 24;
            } else {
                same += a == b;
            }
        }
    }
    return double(same) / double(all);
}

TEST_F(TitleArt, FramesFitThePictureAndMove) {
    const IndexedDib title = Picture(kTitlePictureId);
    for (const TitleElement& e : TitleElements()) {
        SCOPED_TRACE(e.stripId);
        const IndexedDib strip = Picture(e.stripId);
        ASSERT_EQ(strip.height, e.frameHeight * e.frames);
        for (int f = 0; f < e.frames; ++f) {
            // A frame cut from elsewhere or upside down would not continue the picture.
            EXPECT_GT(Agreement(title, strip, e, f, true), 0.97) << "frame " << f;
        }
        // The loops' first frame shown is the picture as it is drawn; element 4 ends far from it.
        const int first = e.countsDown ? e.frames - 1 : 0;
        if (e.repeats)
            EXPECT_GT(Agreement(title, strip, e, first, false), 0.95);
        else
            EXPECT_LT(Agreement(title, strip, e, e.frames - 1, false), 0.9);
        // Each frame shown differs from the one before it.
        for (int c = 1; c < e.frames; ++c) {
            const int a = e.countsDown ? e.frames - c : c - 1;
            const int b = e.countsDown ? e.frames - 1 - c : c;
            int differ = 0;
            for (int y = 0; y < e.frameHeight; ++y)
                for (int x = 0; x < e.frameWidth; ++x)
                    differ += strip.Index(x, a * e.frameHeight + y) != strip.Index(x, b * e.frameHeight + y);
            EXPECT_GT(differ, 20) << "frames " << a << " and " << b;
        }
    }
}

TEST_F(TitleArt, TheSoundIsAShortCleanChime) {
    std::optional<std::vector<uint8_t>> image = LoadResource(library, ResourceType::Wave, kTitleSoundId);
    ASSERT_TRUE(image.has_value());
    std::optional<WaveSound> sound = ParseWaveImage(*image);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->format.bitsPerSample, 16);
    EXPECT_TRUE(sound->format.sampleRate == 22050 || sound->format.sampleRate == 44100);
    const uint64_t ms = sound->FrameCount() * 1000 / sound->format.sampleRate;
    EXPECT_GE(ms, 1500u);
    EXPECT_LE(ms, 3000u);

    const size_t count = sound->pcm.size() / 2;
    std::vector<int> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = int16_t(uint16_t(sound->pcm[2 * i] | (sound->pcm[2 * i + 1] << 8)));
    int peak = 0;
    for (int s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 8000) << "loud enough to be heard";
    EXPECT_LT(peak, 32000) << "not clipped";
    // Starts and ends in silence: no click at either end.
    const size_t ramp = sound->format.sampleRate / 1000 * sound->format.channels;  // 1 ms
    for (size_t i = 0; i < ramp; ++i) {
        EXPECT_LT(std::abs(samples[i]), 2000) << "at " << i;
        EXPECT_LT(std::abs(samples[count - 1 - i]), 200) << "at " << count - 1 - i;
    }
}

}  // namespace
}  // namespace qm
