// The program's side of the puzzle document: boxes shown for real, and pictures kept as display
// bitmaps.
#pragma once

#include "base/Notices.h"
#include "document/DocumentUi.h"
#include "document/PictureCodec.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"

namespace qm {

// Message boxes and error boxes on the screen (Cancel of an error box ends the program).
class ScreenDocumentUi final : public DocumentUi {
public:
    void ShowErrorBox(const std::string& text, int32_t code) override;
    void MessageBox(const std::string& text, const std::string& caption) override;
};

// Plain notices as message boxes with an OK button, owned by the main window.
class ScreenNotices final : public Notices {
public:
    void Notice(std::string_view text, std::string_view caption) override;
};

// A picture held as a device bitmap, deleted with the picture.
class BitmapPicture final : public Picture {
public:
    explicit BitmapPicture(platform::Bitmap bitmap) : bitmap_(bitmap) {}
    platform::Bitmap Handle() const { return bitmap_.get(); }

private:
    platform::OwnedBitmap bitmap_;
};

// Bitmaps to packed DIBs as the screen keeps them (24 bits on a true-colour display) and back.
class BitmapPictureCodec final : public PictureCodec {
public:
    // Pictures are made and read through `appPalette` (null: none), which must outlive the codec.
    explicit BitmapPictureCodec(platform::Palette appPalette) : palette_(appPalette) {}
    std::vector<uint8_t> ToPackedDib(const Picture& picture) override;
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override;
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override;

private:
    platform::Palette palette_;
};

}  // namespace qm
