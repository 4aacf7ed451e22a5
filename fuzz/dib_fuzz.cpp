// The packed DIB decoder on one block in memory: the header checks, the colour table, and the
// display bitmaps that puzzle pictures and the title library's pictures are made into, then the
// picture written back as a save writes it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "dib/PackedDib.h"
#include "pictures/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "shell/DocumentServices.h"

namespace {

using namespace qm;

int64_t Magnitude(int32_t v) { return v < 0 ? -int64_t(v) : int64_t(v); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> dib(data, data + size);
    const std::optional<uint64_t> packed = DibPackedSize(data, size);
    const std::optional<DibLayout> layout = ValidateDib(dib);

    // The header alone and the whole block agree: a reader that sized the block from the header
    // has read a block the full check accepts.
    if (layout) {
        QM_FUZZ_CHECK(packed && *packed == layout->bitsOffset + layout->bitsSize && *packed <= size);
        QM_FUZZ_CHECK(DibColours(dib, *layout).size() == layout->colourCount);
        QM_FUZZ_CHECK(layout->bitsSize == uint64_t(DibImageSize(layout->header)));
    }
    if (packed && *packed <= size) QM_FUZZ_CHECK(ValidateDib(data, size_t(*packed)).has_value());

    BitmapPictureCodec codec(nullptr);
    std::unique_ptr<Picture> picture = codec.FromPackedDib(dib);
    QM_FUZZ_CHECK(bool(picture) == bool(layout));
    if (picture) {
        platform::BitmapInfo info;
        QM_FUZZ_CHECK(platform::GetBitmapInfo(static_cast<BitmapPicture&>(*picture).Handle(), info));
        QM_FUZZ_CHECK(info.width == layout->header.width && info.height == Magnitude(layout->header.height));
        // Saved again, it is a picture of the same size that reads back.
        const std::vector<uint8_t> saved = codec.ToPackedDib(*picture);
        const std::optional<DibLayout> again = ValidateDib(saved);
        QM_FUZZ_CHECK(again && again->header.width == info.width && Magnitude(again->header.height) == info.height);
    }

    if (SizedBitmapPtr sized = LoadSizedBitmapFromDib(dib, nullptr)) QM_FUZZ_CHECK(layout.has_value());
    const platform::OwnedPalette palette{PaletteWithSystemColorsFromDib(dib)};
    return 0;
}
