// Pictures as the document sees them: opaque objects that a codec turns into packed DIB bytes
// (for the file) and back. The codec checks a DIB's header before it makes a picture of it; the
// document only hands the chunk over.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qm {

// A picture in memory (a display bitmap in the program). Owned by whoever made it.
class Picture {
public:
    virtual ~Picture() = default;
};

class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    // The packed DIB of `picture`; empty when it cannot be made.
    virtual std::vector<uint8_t> ToPackedDib(const Picture& picture) = 0;
    // A picture made from a packed DIB, or null when the block is not a DIB it accepts.
    virtual std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) = 0;
};

}  // namespace qm
