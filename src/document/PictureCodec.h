// Pictures as the document sees them: opaque objects that a codec turns into packed DIB bytes
// (for the file) and back. The codec checks a DIB's header before it makes a picture of it; the
// document only hands the chunk over, after asking the codec what the header describes so that
// it never reads more of a chunk than the picture needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qm {

// A picture in memory (a display bitmap in the program). Owned by whoever made it.
class Picture {
public:
    virtual ~Picture() = default;
};

// The bytes of a packed DIB's header: its size, then width and height as signed 32-bit values
// at 4 and 8, little-endian, and the fields that give its depth, compression and colours.
constexpr size_t kPictureHeaderBytes = 40;

class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    // The packed DIB of `picture`; empty when it cannot be made.
    virtual std::vector<uint8_t> ToPackedDib(const Picture& picture) = 0;
    // A picture made from a packed DIB, or null when the block is not a DIB it accepts.
    virtual std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) = 0;
    // How many bytes (header, colour table and rows) the packed DIB whose header is `header`
    // takes, when the header is of a form FromPackedDib accepts; nullopt otherwise. `header` is
    // the block's first kPictureHeaderBytes, or fewer when the block is shorter.
    virtual std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) = 0;
};

}  // namespace qm
