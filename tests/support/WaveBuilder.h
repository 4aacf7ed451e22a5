// RIFF WAVE images put together chunk by chunk, good or broken as a test needs: any chunk size
// may be stated falsely, the RIFF size too, and the image may be cut anywhere.
//
// Header-only, standard library only.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace qm::test {

inline void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

struct FmtFields {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::optional<uint16_t> blockAlign;  // channels * bits / 8 unless given
};

// The 16-byte body of a "fmt " chunk.
inline std::vector<uint8_t> FmtBody(const FmtFields& f) {
    std::vector<uint8_t> b;
    const uint16_t align = f.blockAlign.value_or(uint16_t(f.channels * f.bits / 8));
    PutLe(b, f.tag, 2);
    PutLe(b, f.channels, 2);
    PutLe(b, f.rate, 4);
    PutLe(b, uint64_t(f.rate) * align, 4);
    PutLe(b, align, 2);
    PutLe(b, f.bits, 2);
    return b;
}

// The 40-byte body of a WAVE_FORMAT_EXTENSIBLE "fmt " chunk; subFormat 1 is PCM, 3 float.
inline std::vector<uint8_t> ExtensibleFmtBody(FmtFields f, uint16_t validBits, uint16_t subFormat = 1,
                                              uint16_t cbSize = 22) {
    f.tag = 0xFFFE;
    std::vector<uint8_t> b = FmtBody(f);
    PutLe(b, cbSize, 2);
    PutLe(b, validBits, 2);
    PutLe(b, 0x4, 4);  // channel mask: front centre
    PutLe(b, subFormat, 2);
    for (uint8_t v : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        b.push_back(v);
    return b;
}

class WaveBuilder {
public:
    // A chunk: its id, its stated size (the body's length unless given) and its body, padded to
    // even unless told not to.
    WaveBuilder& Chunk(std::string_view id, const std::vector<uint8_t>& body,
                       std::optional<uint32_t> statedSize = std::nullopt, bool pad = true) {
        for (size_t i = 0; i < 4; ++i) body_.push_back(i < id.size() ? uint8_t(id[i]) : uint8_t(' '));
        PutLe(body_, statedSize.value_or(uint32_t(body.size())), 4);
        body_.insert(body_.end(), body.begin(), body.end());
        if (pad && body.size() % 2) body_.push_back(0);
        return *this;
    }
    WaveBuilder& Fmt(const FmtFields& f) { return Chunk("fmt ", FmtBody(f)); }
    WaveBuilder& Data(const std::vector<uint8_t>& pcm, std::optional<uint32_t> statedSize = std::nullopt) {
        return Chunk("data", pcm, statedSize);
    }
    WaveBuilder& RiffSize(uint32_t size) {
        riffSize_ = size;
        return *this;
    }
    WaveBuilder& Form(std::string_view form) {
        form_ = form;
        return *this;
    }

    std::vector<uint8_t> Image() const {
        std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
        PutLe(out, riffSize_.value_or(uint32_t(4 + body_.size())), 4);
        for (size_t i = 0; i < 4; ++i) out.push_back(i < form_.size() ? uint8_t(form_[i]) : uint8_t(' '));
        out.insert(out.end(), body_.begin(), body_.end());
        return out;
    }

private:
    std::vector<uint8_t> body_;
    std::optional<uint32_t> riffSize_;
    std::string_view form_ = "WAVE";
};

// `count` bytes of a recognisable pattern (byte i is i * 7 + 3).
inline std::vector<uint8_t> PatternBytes(size_t count) {
    std::vector<uint8_t> b(count);
    for (size_t i = 0; i < count; ++i) b[i] = uint8_t(i * 7 + 3);
    return b;
}

// A plain PCM image: the format, then the samples.
inline std::vector<uint8_t> PcmWave(const FmtFields& f, const std::vector<uint8_t>& pcm) {
    return WaveBuilder().Fmt(f).Data(pcm).Image();
}

// A sine tone of 16-bit mono samples at `rate`, at half of full scale.
inline std::vector<uint8_t> ToneWave(uint32_t rate, uint32_t milliseconds, double frequency) {
    std::vector<uint8_t> pcm;
    const uint64_t frames = uint64_t(rate) * milliseconds / 1000;
    for (uint64_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate);
        PutLe(pcm, uint16_t(int16_t(std::lround(v * 32767.0))), 2);
    }
    return PcmWave(FmtFields{1, 1, rate, 16, std::nullopt}, pcm);
}

}  // namespace qm::test
