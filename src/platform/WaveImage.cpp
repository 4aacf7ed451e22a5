/*
 * Finds the playable samples in a RIFF WAVE image and reshapes samples for an output.
 * ParseWaveImage walks the chunks and leaves the format chunk to ParseFormat; the sound it returns
 * borrows the caller's bytes, so the image must outlive it. ConvertSamples and RepeatFrames return
 * buffers of their own. Conversion goes through one middle form, the full-scale signed 32-bit
 * value of SampleAt, so a new source width or output form needs one new case, not one per pair.
 */
#include "platform/WaveImage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qm::platform {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint64_t kFmtSize = 16;
// The 16 basic bytes, 2 of cbSize and 22 of extension; ParseFormat subtracts 18 to get the least
// cbSize.
constexpr uint64_t kExtensibleFmtSize = 40;
constexpr uint32_t kMaxSampleRate = 384000;
constexpr uint16_t kMaxChannels = 8;
// KSDATAFORMAT_SUBTYPE_PCM, {00000001-0000-0010-8000-00AA00389B71}, as its bytes are stored.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built byte by byte, so neither the alignment of p nor the host's byte order matters.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The format from a whole "fmt " chunk body, or nothing when it is not one we play.
std::optional<WaveFormat> ParseFormat(const uint8_t* body, uint64_t size) {
    // Must come first: the reads below reach up to byte 15 of the body.
    if (size < kFmtSize) return std::nullopt;
    const uint16_t tag = Read16(body);
    WaveFormat f;
    f.channels = Read16(body + 2);
    f.sampleRate = Read32(body + 4);
    f.blockAlign = Read16(body + 12);
    f.bitsPerSample = Read16(body + 14);
    if (tag == kFormatExtensible) {
        // cbSize (22 or more), valid bits, channel mask, sub-format. The channel mask is not
        // needed: the channels play in their stored order.
        if (size < kExtensibleFmtSize || Read16(body + 16) < kExtensibleFmtSize - 18) return std::nullopt;
        // 24 valid bits in a 32-bit container pass, and are then read as 32-bit samples.
        if (Read16(body + 18) > f.bitsPerSample) return std::nullopt;
        if (std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) return std::nullopt;
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    if (f.channels < 1 || f.channels > kMaxChannels) return std::nullopt;
    if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate) return std::nullopt;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 24 && f.bitsPerSample != 32)
        return std::nullopt;
    // Stereo at 16 bits must give 4. ParseWaveImage divides by this value, so zero must not get
    // through.
    if (f.blockAlign == 0 || uint32_t(f.blockAlign) != uint32_t(f.channels) * f.bitsPerSample / 8) return std::nullopt;
    return f;
}

// One sample as a signed 32-bit value, full scale.
int32_t SampleAt(const uint8_t* p, uint16_t bits) {
    switch (bits) {
        // Unsigned 8-bit silence is 0x80; flipping the top bit centres it on zero, so 0x80 gives 0
        // and 0x00 the most negative value.
        case 8: return int32_t(uint32_t(p[0] ^ 0x80) << 24);
        case 16: return int32_t(uint32_t(Read16(p)) << 16);
        // The last shift brings the sample's sign bit to bit 31: bytes FF FF FF become 0xFFFFFF00,
        // which is -256.
        case 24: return int32_t((uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16)) << 8);
        default: return int32_t(Read32(p));
    }
}

void Store32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 24));
}

}  // namespace

std::optional<WaveSound> ParseWaveImage(std::span<const uint8_t> image) {
    const uint8_t* base = image.data();
    const uint64_t present = image.size();
    if (present < 12 || !TagIs(base, "RIFF") || !TagIs(base + 8, "WAVE")) return std::nullopt;
    const uint64_t riffSize = Read32(base + 4);
    if (riffSize < 4) return std::nullopt;  // too small to hold its own "WAVE"
    // The RIFF size does not count the 8 bytes before "WAVE": a size of 36 ends at 44, or sooner
    // if fewer bytes are present.
    const uint64_t end = std::min<uint64_t>(8 + riffSize, present);

    std::optional<WaveFormat> format;
    // A whole header must fit before it is read; this also keeps body from passing end, so end -
    // body below cannot wrap.
    for (uint64_t pos = 12; pos + 8 <= end;) {
        const uint8_t* header = base + pos;
        const uint64_t size = Read32(header + 4);
        const uint64_t body = pos + 8;
        if (TagIs(header, "fmt ") && !format) {
            if (body + size > end) return std::nullopt;  // the format must be whole
            format = ParseFormat(base + body, size);
            if (!format) return std::nullopt;
        } else if (TagIs(header, "data") && format) {
            const uint64_t bytes = std::min(size, end - body);
            // With 10 bytes present and a block align of 4, 8 are kept.
            const uint64_t whole = bytes - bytes % format->blockAlign;
            return WaveSound{*format, image.subspan(size_t(body), size_t(whole))};
        }
        // An odd size is followed by a pad byte: 5 bytes at position 12 lead to 26. Each step
        // moves at least 8 forward, so the walk ends.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<SampleForm> NativeSampleForm(uint16_t bitsPerSample) {
    switch (bitsPerSample) {
        case 8: return SampleForm::UInt8;
        case 16: return SampleForm::Int16;
        case 32: return SampleForm::Int32;
        default: return std::nullopt;
    }
}

std::vector<uint8_t> ConvertSamples(std::span<const uint8_t> pcm, uint16_t bitsPerSample, SampleForm to) {
    std::vector<uint8_t> out;
    const size_t width = bitsPerSample / 8;
    // Fewer than 8 bits would mean dividing by zero below.
    if (width == 0) return out;
    const size_t count = pcm.size() / width;
    out.reserve(count * SampleFormBytes(to));
    for (size_t i = 0; i < count; ++i) {
        const int32_t v = SampleAt(pcm.data() + i * width, bitsPerSample);
        const uint32_t u = uint32_t(v);
        switch (to) {
            case SampleForm::UInt8: out.push_back(uint8_t((u >> 24) ^ 0x80)); break;
            case SampleForm::Int16:
                out.push_back(uint8_t(u >> 16));
                out.push_back(uint8_t(u >> 24));
                break;
            case SampleForm::Int32: Store32(out, u); break;
            // Dividing by 2^31 maps the most negative sample to exactly -1. A double holds any
            // 32-bit value exactly, so rounding happens once, in the cast to float.
            case SampleForm::Float: Store32(out, std::bit_cast<uint32_t>(float(double(v) / 2147483648.0))); break;
        }
    }
    return out;
}

// Whole frames are repeated, not single samples, so the channels stay interleaved: L1 R1 L2 R2
// taken twice gives L1 R1 L1 R1 L2 R2 L2 R2. A trailing partial frame is dropped, and zero times
// gives nothing.
std::vector<uint8_t> RepeatFrames(std::span<const uint8_t> pcm, size_t frameBytes, uint32_t times) {
    std::vector<uint8_t> out;
    if (frameBytes == 0) return out;
    const size_t frames = pcm.size() / frameBytes;
    out.reserve(frames * frameBytes * times);
    for (size_t i = 0; i < frames; ++i)
        for (uint32_t k = 0; k < times; ++k)
            out.insert(out.end(), pcm.begin() + std::ptrdiff_t(i * frameBytes),
                       pcm.begin() + std::ptrdiff_t((i + 1) * frameBytes));
    return out;
}

}  // namespace qm::platform
