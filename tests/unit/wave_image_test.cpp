// The checks a sound passes before it is played, on good and broken images built chunk by chunk.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "platform/WaveImage.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using platform::ConvertSamples;
using platform::ParseWaveImage;
using platform::SampleForm;
using platform::WaveFormat;
using test::ExtensibleFmtBody;
using test::FmtBody;
using test::FmtFields;
using test::PatternBytes;
using test::PcmWave;
using test::WaveBuilder;

// Where the samples of an image of "fmt " (16 bytes) then "data" start.
constexpr size_t kPlainDataAt = 12 + 8 + 16 + 8;

// The offset counts from the first byte of the whole image, RIFF header included, and the byte
// count is what remains after cutting to whole frames.
struct Accepted {
    WaveFormat format;
    size_t offset;  // of the samples in the image
    size_t bytes;
};

struct Case {
    std::string name;
    std::vector<uint8_t> image;
    std::optional<Accepted> expect;  // nothing: refused
};

// Derives the block align from the other fields: 2 channels of 24 bits give 2 * 24 / 8 = 6 bytes a
// frame.
WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    return WaveFormat{channels, rate, bits, uint16_t(channels * bits / 8)};
}

// Works on its own copy, so the caller's image stays whole. Sizes already written in an image's
// headers are not adjusted, so they then promise more bytes than are left. The size must not
// exceed the image's, or resize would add zeros instead.
std::vector<uint8_t> Cut(std::vector<uint8_t> image, size_t size) {
    image.resize(size);
    return image;
}

// Expected offsets add up 12 bytes of RIFF header, 8 for each chunk header and each chunk body
// rounded up to even: a LIST body of 5 counts as 6. In the cut stereo 24-bit image 17 bytes of
// samples are left, and at 6 bytes a frame 12 of them play. The RIFF size counts from the form
// type on, so 4 + 24 + 8 + 10 covers that tag, the fmt chunk, the data header and 10 bytes of
// samples.
std::vector<Case> GoodImages() {
    const FmtFields mono16{1, 1, 22050, 16, std::nullopt};
    // 20 valid bits in a 24-bit container; the expected format reports the container, which sets
    // the frame size of 6 bytes.
    std::vector<uint8_t> extensible24 = ExtensibleFmtBody(FmtFields{1, 2, 48000, 24, std::nullopt}, 20);
    return {
        {"mono 16-bit", PcmWave(mono16, PatternBytes(200)), Accepted{Format(1, 22050, 16), kPlainDataAt, 200}},
        {"stereo 8-bit", PcmWave(FmtFields{1, 2, 11025, 8, std::nullopt}, PatternBytes(64)),
         Accepted{Format(2, 11025, 8), kPlainDataAt, 64}},
        {"mono 24-bit", PcmWave(FmtFields{1, 1, 44100, 24, std::nullopt}, PatternBytes(30)),
         Accepted{Format(1, 44100, 24), kPlainDataAt, 30}},
        {"eight channels of 32 bits", PcmWave(FmtFields{1, 8, 96000, 32, std::nullopt}, PatternBytes(64)),
         Accepted{Format(8, 96000, 32), kPlainDataAt, 64}},
        {"rate 1", PcmWave(FmtFields{1, 1, 1, 8, std::nullopt}, PatternBytes(4)),
         Accepted{Format(1, 1, 8), kPlainDataAt, 4}},
        {"rate 384000", PcmWave(FmtFields{1, 1, 384000, 16, std::nullopt}, PatternBytes(8)),
         Accepted{Format(1, 384000, 16), kPlainDataAt, 8}},
        {"no samples", PcmWave(mono16, {}), Accepted{Format(1, 22050, 16), kPlainDataAt, 0}},
        // An odd-sized chunk is followed by a pad byte; reading the next header one byte early
        // would miss the format.
        {"odd chunk before fmt", WaveBuilder().Chunk("LIST", PatternBytes(5)).Fmt(mono16).Data(PatternBytes(4)).Image(),
         Accepted{Format(1, 22050, 16), 12 + 8 + 6 + 8 + 16 + 8, 4}},
        {"odd fmt of 17 bytes",
         WaveBuilder()
             .Chunk("fmt ",
                    [&] {
                        // One byte past the plain 16 makes the body odd, so a pad byte follows and
                        // the next header comes 18 bytes after the start of the body.
                        auto b = FmtBody(mono16);
                        b.push_back(0);
                        return b;
                    }())
             .Data(PatternBytes(4))
             .Image(),
         Accepted{Format(1, 22050, 16), 12 + 8 + 18 + 8, 4}},
        {"fmt with cbSize 0 (18 bytes)",
         WaveBuilder()
             .Chunk("fmt ",
                    [&] {
                        auto b = FmtBody(mono16);
                        // The two bytes of cbSize bring the body to 18, an even size that needs no
                        // pad, so the samples start where they do in the 17-byte case.
                        test::PutLe(b, 0, 2);
                        return b;
                    }())
             .Data(PatternBytes(4))
             .Image(),
         Accepted{Format(1, 22050, 16), 12 + 8 + 18 + 8, 4}},
        {"chunk between fmt and data",
         WaveBuilder().Fmt(mono16).Chunk("fact", PatternBytes(4)).Data(PatternBytes(6)).Image(),
         Accepted{Format(1, 22050, 16), kPlainDataAt + 12, 6}},
        // Only the bytes present play, in whole frames.
        {"data size past the end", WaveBuilder().Fmt(mono16).Data(PatternBytes(100), 1000).Image(),
         Accepted{Format(1, 22050, 16), kPlainDataAt, 100}},
        {"data size 0xFFFFFFFF",
         WaveBuilder().Fmt(mono16).Chunk("data", PatternBytes(101), 0xFFFFFFFFu, false).RiffSize(0xFFFFFFFFu).Image(),
         Accepted{Format(1, 22050, 16), kPlainDataAt, 100}},
        {"image cut inside the samples",
         Cut(PcmWave(FmtFields{1, 2, 8000, 24, std::nullopt}, PatternBytes(60)), kPlainDataAt + 17),
         Accepted{Format(2, 8000, 24), kPlainDataAt, 12}},
        {"odd byte count cut to frames", PcmWave(mono16, PatternBytes(7)),
         Accepted{Format(1, 22050, 16), kPlainDataAt, 6}},
        // The RIFF size bounds the walk: bytes after it are not the sound's.
        {"RIFF size ends inside the data",
         WaveBuilder().Fmt(mono16).Data(PatternBytes(100)).RiffSize(4 + 24 + 8 + 10).Image(),
         Accepted{Format(1, 22050, 16), kPlainDataAt, 10}},
        {"RIFF size 0xFFFFFFFF", WaveBuilder().Fmt(mono16).Data(PatternBytes(10)).RiffSize(0xFFFFFFFFu).Image(),
         Accepted{Format(1, 22050, 16), kPlainDataAt, 10}},
        // A reader that finds the format first looks for the samples after it.
        {"data before fmt, data after it",
         WaveBuilder().Data(PatternBytes(8)).Fmt(mono16).Data(PatternBytes(4)).Image(),
         Accepted{Format(1, 22050, 16), 12 + 16 + 24 + 8, 4}},
        {"second fmt ignored",
         WaveBuilder().Fmt(mono16).Fmt(FmtFields{3, 0, 0, 0, std::nullopt}).Data(PatternBytes(2)).Image(),
         Accepted{Format(1, 22050, 16), kPlainDataAt + 24, 2}},
        {"extensible PCM, 20 valid bits in 24",
         WaveBuilder().Chunk("fmt ", extensible24).Data(PatternBytes(12)).Image(),
         Accepted{Format(2, 48000, 24), 12 + 8 + 40 + 8, 12}},
    };
}

std::vector<Case> BrokenImages() {
    const FmtFields mono16{1, 1, 22050, 16, std::nullopt};
    // 44 bytes of headers and 20 of samples, the source of the cuts below: 30 bytes end ten bytes
    // into the fmt body, and 40 end between the data tag and its size.
    const std::vector<uint8_t> good = PcmWave(mono16, PatternBytes(20));
    // The fifth field, when given, is the block align. The cases of zero channels and 0 bits pass
    // 2, so that the align is not zero as well.
    auto withFmt = [](FmtFields f) { return PcmWave(f, PatternBytes(16)); };
    std::vector<uint8_t> riffx = good;
    // Turns the tag into RIFX in a copy, leaving the image above intact for the cuts.
    riffx[3] = 'X';
    return {
        {"empty", {}, std::nullopt},
        {"11 bytes", Cut(good, 11), std::nullopt},
        {"only the tags", Cut(good, 12), std::nullopt},
        {"not RIFF", riffx, std::nullopt},
        {"not WAVE", WaveBuilder().Form("AVI ").Fmt(mono16).Data(PatternBytes(4)).Image(), std::nullopt},
        {"RIFF size 0", WaveBuilder().Fmt(mono16).Data(PatternBytes(4)).RiffSize(0).Image(), std::nullopt},
        {"RIFF size ends before data", WaveBuilder().Fmt(mono16).Data(PatternBytes(4)).RiffSize(4 + 24).Image(),
         std::nullopt},
        {"cut inside the fmt chunk", Cut(good, 12 + 8 + 10), std::nullopt},
        {"cut inside the data header", Cut(good, kPlainDataAt - 4), std::nullopt},
        {"no fmt", WaveBuilder().Data(PatternBytes(4)).Image(), std::nullopt},
        {"no data", WaveBuilder().Fmt(mono16).Image(), std::nullopt},
        {"fmt after data", WaveBuilder().Data(PatternBytes(4)).Fmt(mono16).Image(), std::nullopt},
        {"fmt of 14 bytes", WaveBuilder().Chunk("fmt ", Cut(FmtBody(mono16), 14)).Data(PatternBytes(4)).Image(),
         std::nullopt},
        {"fmt size past the end", WaveBuilder().Chunk("fmt ", FmtBody(mono16), 0xFFFFFFFFu).Image(), std::nullopt},
        {"fmt size past the RIFF size", WaveBuilder().Fmt(mono16).Data(PatternBytes(4)).RiffSize(4 + 20).Image(),
         std::nullopt},
        // A chunk whose size runs past the end hides everything after it.
        {"chunk size past the end before fmt",
         WaveBuilder().Chunk("LIST", PatternBytes(4), 0x7FFFFFF0u).Fmt(mono16).Data(PatternBytes(4)).Image(),
         std::nullopt},
        {"chunk size 0xFFFFFFFF before data",
         WaveBuilder().Fmt(mono16).Chunk("junk", PatternBytes(2), 0xFFFFFFFFu).Data(PatternBytes(4)).Image(),
         std::nullopt},
        {"float format", withFmt(FmtFields{3, 1, 22050, 32, std::nullopt}), std::nullopt},
        {"ADPCM format", withFmt(FmtFields{2, 1, 22050, 4, 256}), std::nullopt},
        {"zero channels", withFmt(FmtFields{1, 0, 22050, 16, 2}), std::nullopt},
        {"nine channels", withFmt(FmtFields{1, 9, 22050, 16, std::nullopt}), std::nullopt},
        {"rate 0", withFmt(FmtFields{1, 1, 0, 16, std::nullopt}), std::nullopt},
        {"rate 384001", withFmt(FmtFields{1, 1, 384001, 16, std::nullopt}), std::nullopt},
        {"rate 0xFFFFFFFF", withFmt(FmtFields{1, 1, 0xFFFFFFFFu, 16, std::nullopt}), std::nullopt},
        {"0 bits", withFmt(FmtFields{1, 1, 22050, 0, 2}), std::nullopt},
        {"12 bits", withFmt(FmtFields{1, 1, 22050, 12, 2}), std::nullopt},
        {"64 bits", withFmt(FmtFields{1, 1, 22050, 64, std::nullopt}), std::nullopt},
        {"block align 0", withFmt(FmtFields{1, 1, 22050, 16, 0}), std::nullopt},
        {"block align too large", withFmt(FmtFields{1, 1, 22050, 16, 4}), std::nullopt},
        {"block align too small", withFmt(FmtFields{1, 2, 22050, 16, 2}), std::nullopt},
        {"extensible float",
         WaveBuilder().Chunk("fmt ", ExtensibleFmtBody(mono16, 16, 3)).Data(PatternBytes(4)).Image(), std::nullopt},
        {"extensible cut to 16 bytes",
         WaveBuilder().Chunk("fmt ", Cut(ExtensibleFmtBody(mono16, 16), 16)).Data(PatternBytes(4)).Image(),
         std::nullopt},
        {"extensible cbSize 0",
         WaveBuilder().Chunk("fmt ", ExtensibleFmtBody(mono16, 16, 1, 0)).Data(PatternBytes(4)).Image(), std::nullopt},
        {"extensible valid bits above container",
         WaveBuilder().Chunk("fmt ", ExtensibleFmtBody(mono16, 24)).Data(PatternBytes(4)).Image(), std::nullopt},
    };
}

// One loop checks both outcomes. A wrong outcome ends the whole call at the ASSERT_EQ, which also
// ensures that expect holds a value wherever sound does, as the dereferences below need.
void CheckCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<platform::WaveSound> sound = ParseWaveImage(c.image);
        ASSERT_EQ(sound.has_value(), c.expect.has_value());
        if (!sound) continue;
        EXPECT_EQ(sound->format.channels, c.expect->format.channels);
        EXPECT_EQ(sound->format.sampleRate, c.expect->format.sampleRate);
        EXPECT_EQ(sound->format.bitsPerSample, c.expect->format.bitsPerSample);
        EXPECT_EQ(sound->format.blockAlign, c.expect->format.blockAlign);
        // The samples are a view into the image, not a copy, so the distance between the two
        // pointers is their offset. The image has to outlive the sound, which it does as part of
        // the case.
        EXPECT_EQ(size_t(sound->pcm.data() - c.image.data()), c.expect->offset);
        EXPECT_EQ(sound->pcm.size(), c.expect->bytes);
    }
}

TEST(WaveImage, AcceptsGoodImagesAndFindsTheirSamples) { CheckCases(GoodImages()); }

TEST(WaveImage, RefusesBrokenImages) { CheckCases(BrokenImages()); }

// Every cut of a good image is either refused or plays samples that lie inside what is left.
TEST(WaveImage, EveryTruncationStaysInsideTheBytesPresent) {
    // 12 bytes of RIFF header, 18 of LIST with its pad byte, 24 of fmt, 8 of data header and 66 of
    // samples make 128, so the cuts fall in every part, the pad byte included.
    const std::vector<uint8_t> full = WaveBuilder()
                                          .Chunk("LIST", PatternBytes(9))
                                          .Fmt(FmtFields{1, 2, 8000, 24, std::nullopt})
                                          .Data(PatternBytes(66))
                                          .Image();
    // Both ends are included: the empty image and the uncut one.
    for (size_t size = 0; size <= full.size(); ++size) {
        SCOPED_TRACE(size);
        // A copy of exactly `size` bytes, so the sanitizer sees any read past it.
        std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(size));
        std::optional<platform::WaveSound> sound = ParseWaveImage(cut);
        if (!sound) continue;
        EXPECT_LE(size_t(sound->pcm.data() - cut.data()) + sound->pcm.size(), size);
        // Stereo 24-bit frames take 6 bytes, so a cut that leaves 16 bytes of samples may play 12
        // but not 16.
        EXPECT_EQ(sound->pcm.size() % 6, 0u);
    }
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> b;
    for (int v : values) b.push_back(uint8_t(v));
    return b;
}

// Reads four bytes at a time, lowest first, whatever the byte order of the machine. Each byte is
// widened to uint32_t before the shift, since 0x80 << 24 does not fit an int. Up to three bytes
// left at the end are ignored.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> w;
    // Adding to i rather than subtracting from size() keeps the test right for fewer than four
    // bytes, where the unsigned difference would wrap.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        w.push_back(uint32_t(bytes[i]) | (uint32_t(bytes[i + 1]) << 8) | (uint32_t(bytes[i + 2]) << 16) |
                    (uint32_t(bytes[i + 3]) << 24));
    return w;
}

TEST(WaveImage, ConvertsSamplesKeepingSignAndScale) {
    // 24-bit: 0, the largest, the smallest, -1, and an ordinary value.
    const std::vector<uint8_t> s24 = Bytes({0, 0, 0, 0xFF, 0xFF, 0x7F, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x56, 0x34, 0x12});
    // A 24-bit sample moves into the top three bytes and the lowest byte becomes zero: 56 34 12 is
    // 0x123456 and gives 0x12345600. The sign stays in the top bit, so -1 turns into 0xFFFFFF00,
    // which is -256 at the larger scale.
    EXPECT_EQ(Words(ConvertSamples(s24, 24, SampleForm::Int32)),
              (std::vector<uint32_t>{0, 0x7FFFFF00u, 0x80000000u, 0xFFFFFF00u, 0x12345600u}));
    // Floats are the sample divided by 2^23: 0x800000 is -8388608 and gives -1, 0x400000 is
    // 4194304 and gives 0.5.
    std::vector<uint32_t> floats =
        Words(ConvertSamples(Bytes({0, 0, 0, 0, 0, 0x80, 0, 0, 0x40}), 24, SampleForm::Float));
    ASSERT_EQ(floats.size(), 3u);
    // 0, -1 and 0.5 are exact in a float, so they can be compared without a tolerance.
    EXPECT_EQ(std::bit_cast<float>(floats[0]), 0.0f);
    EXPECT_EQ(std::bit_cast<float>(floats[1]), -1.0f);
    EXPECT_EQ(std::bit_cast<float>(floats[2]), 0.5f);
    // 8-bit samples are unsigned around 128.
    EXPECT_EQ(ConvertSamples(Bytes({0x80, 0x00, 0xFF}), 8, SampleForm::Int16), Bytes({0, 0, 0, 0x80, 0, 0x7F}));
    // The way back to unsigned: 0 sits at 0x80, the smallest value 0x8000 becomes 0x00 and the
    // largest 0x7FFF becomes 0xFF.
    EXPECT_EQ(ConvertSamples(Bytes({0, 0, 0, 0x80, 0xFF, 0x7F}), 16, SampleForm::UInt8), Bytes({0x80, 0x00, 0xFF}));
    // Widening fills the low 16 bits with zeros, so 0x8001 gives 0x80010000 and the smallest value
    // stays the smallest.
    EXPECT_EQ(Words(ConvertSamples(Bytes({0x01, 0x80, 0x00, 0x00, 0x00, 0x80}), 16, SampleForm::Int32)),
              (std::vector<uint32_t>{0x80010000u, 0x00000000u, 0x80000000u}));
    // A trailing partial sample is not invented.
    EXPECT_EQ(ConvertSamples(Bytes({1, 2, 3, 4}), 24, SampleForm::Int32).size(), 4u);
}

TEST(WaveImage, RepeatsWholeFrames) {
    // Each 2-byte frame is repeated three times before the next one starts, rather than the whole
    // buffer three times over. The fifth byte is half a frame and is dropped.
    EXPECT_EQ(platform::RepeatFrames(Bytes({1, 2, 3, 4, 5}), 2, 3), Bytes({1, 2, 1, 2, 1, 2, 3, 4, 3, 4, 3, 4}));
    EXPECT_EQ(platform::RepeatFrames(Bytes({1, 2}), 2, 1), Bytes({1, 2}));
}

}  // namespace
}  // namespace qm
