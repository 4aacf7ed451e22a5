/*
 * Connects the document's interfaces to the screen: messages become modal boxes, and pictures are
 * converted between packed DIB bytes and device bitmaps through the codec's palette.
 */
#include "shell/DocumentServices.h"

#include "dib/PackedDib.h"
#include "pictures/Bitmaps.h"
#include "platform/Dialogs.h"
#include "shell/Utilities.h"

namespace qm {

// The qm:: prefix reaches the free function; without it the method would call itself without end.
void ScreenDocumentUi::ShowErrorBox(const std::string& text, int32_t code) { qm::ShowErrorBox(text, code); }

void ScreenDocumentUi::MessageBox(const std::string& text, const std::string& caption) {
    platform::MessageBox(text, caption, platform::MB_OK);
}

void ScreenNotices::Notice(std::string_view text, std::string_view caption) {
    platform::MessageBox(text, caption, platform::MB_OK);
}

std::vector<uint8_t> BitmapPictureCodec::ToPackedDib(const Picture& picture) {
    const auto* bitmap = dynamic_cast<const BitmapPicture*>(&picture);
    // A picture of another kind, or one without a bitmap, gives empty bytes, as a failed
    // conversion does.
    if (!bitmap || !bitmap->Handle()) return {};
    std::optional<PackedDib> dib = ScreenDibFromBitmap(bitmap->Handle(), 0, palette_);
    return dib ? std::move(*dib) : std::vector<uint8_t>{};
}

std::unique_ptr<Picture> BitmapPictureCodec::FromPackedDib(std::span<const uint8_t> dib) {
    platform::Bitmap bitmap = BitmapFromDibBytes(dib, palette_);
    if (!bitmap) return nullptr;
    // The picture takes over the bitmap and deletes it.
    return std::make_unique<BitmapPicture>(bitmap);
}

std::optional<uint64_t> BitmapPictureCodec::PackedSize(std::span<const uint8_t> header) {
    return DibPackedSize(header.data(), header.size());
}

}  // namespace qm
