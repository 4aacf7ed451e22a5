// The clipboard's intake on bytes another program put there: an image of any type the decoder
// knows (PNG and BMP first) and a WAVE sound, read as Paste Picture and Paste Sound read them and
// copied into the program's own bitmap. The clipboard is Qt's offscreen one, inside the process.
//
// The first byte says under which types the rest is offered: bits 0-2 an image type, bits 3-4 a
// sound type.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QLatin1String>
#include <QMimeData>

#include <cstdint>

#include "FuzzSupport.h"
#include "document/PuzzleDocument.h"
#include "features/Paste.h"
#include "pictures/Bitmaps.h"
#include "platform/Clipboard.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/WaveImage.h"

namespace {

using namespace qm;

constexpr const char* kImageTypes[8] = {"image/png",     "image/bmp",    "image/jpeg",
                                        "image/gif",     "image/x-icon", "image/x-portable-pixmap",
                                        "image/svg+xml", nullptr};
constexpr const char* kSoundTypes[4] = {"audio/x-wav", "audio/wav", "audio/vnd.wave", nullptr};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* imageType = kImageTypes[data[0] & 7];
    const char* soundType = kSoundTypes[(data[0] >> 3) & 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    auto* offered = new QMimeData;
    if (imageType) offered->setData(QLatin1String(imageType), bytes);
    if (soundType) offered->setData(QLatin1String(soundType), bytes);
    QGuiApplication::clipboard()->setMimeData(offered, QClipboard::Clipboard);

    QM_FUZZ_CHECK(platform::OpenClipboard());
    if (platform::OwnedBitmap owned{platform::GetClipboardBitmap(kMaxPastedPictureSide, kMaxPicturePixels)}) {
        const platform::Bitmap pasted = owned.get();
        platform::BitmapInfo info;
        QM_FUZZ_CHECK(platform::GetBitmapInfo(pasted, info));
        QM_FUZZ_CHECK(info.width >= 1 && info.height >= 1 && info.width <= kMaxPastedPictureSide &&
                      info.height <= kMaxPastedPictureSide && int64_t(info.width) * info.height <= kMaxPicturePixels);
        // Paste Picture keeps a copy of its own, drawn through the application palette.
        const platform::OwnedBitmap own{CopyForeignBitmap(pasted, platform::GetClipboardPalette(), nullptr)};
        platform::BitmapInfo ownInfo;
        QM_FUZZ_CHECK(own && platform::GetBitmapInfo(own.get(), ownInfo));
        QM_FUZZ_CHECK(ownInfo.width == info.width && ownInfo.height == info.height);
    }
    if (std::optional<std::vector<uint8_t>> wave = platform::GetClipboardWave(kMaxSoundBytes)) {
        QM_FUZZ_CHECK(soundType && !wave->empty() && wave->size() == size - 1);
        platform::ParseWaveImage(*wave);  // Paste Sound's check before anything plays
    }
    QM_FUZZ_CHECK(platform::CloseClipboard());
    return 0;
}
