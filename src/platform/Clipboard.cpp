// The clipboard on QClipboard. Images another program offers are read as the bytes of one of its
// image types and decoded by us, never through QMimeData::imageData(), which would decode
// whatever size the other program claims.
#include "platform/Clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QStringList>

#include <algorithm>
#include <limits>

#include "platform/qt/PlatformState.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {
namespace {

bool& Opened() { return qt::State().clipboard.open; }

QClipboard* Board() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

const QMimeData* Contents() {
    QClipboard* board = Board();
    return board && Opened() ? board->mimeData(QClipboard::Clipboard) : nullptr;
}

bool Fits(const QSize& size, int maxSide, int64_t maxPixels) {
    return size.width() > 0 && size.height() > 0 && size.width() <= maxSide && size.height() <= maxSide &&
           int64_t(size.width()) * size.height() <= maxPixels;
}

// The decoder's own limit in whole megabytes: what `pixels` take at `bytesPerPixel`, with room
// for the rows' padding.
int AllocationLimitMb(int64_t pixels, int bytesPerPixel) {
    const int64_t bytes = std::max<int64_t>(pixels, 0) * bytesPerPixel;
    const int64_t mb = ((bytes + (1 << 20) - 1) >> 20) + 1;
    return int(std::clamp<int64_t>(mb, 1, std::numeric_limits<int>::max()));
}

enum class Decoded { Image, Refused, Unreadable };

Decoded DecodeImage(const QByteArray& bytes, int maxSide, int64_t maxPixels, QImage& out) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return Decoded::Unreadable;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return Decoded::Unreadable;
    const QSize claimed = reader.size();
    if (claimed.isValid() && !Fits(claimed, maxSide, maxPixels)) return Decoded::Refused;
    // Held to the pixels the header claims (within the limit), at up to 8 bytes a pixel, what 16
    // bits a channel decode to: a deep picture is decoded, then brought to 8 bits a channel. (The
    // format a header claims is not asked for: some decoders leave it unset on a broken header.)
    // Without a size in the header, the limit's pixels at 32 bits.
    reader.setAllocationLimit(claimed.isValid() ? AllocationLimitMb(int64_t(claimed.width()) * claimed.height(), 8)
                                                : AllocationLimitMb(maxPixels, 4));
    QImage image;
    if (!reader.read(&image) || image.isNull()) return Decoded::Unreadable;
    if (!Fits(image.size(), maxSide, maxPixels)) return Decoded::Refused;
    if (image.depth() > 32) {
        // In place where the toolkit can (the narrower format fits in the deep one's memory).
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull()) return Decoded::Unreadable;
    }
    out = std::move(image);
    return Decoded::Image;
}

// The image types worth asking for, best first: PNG and BMP, then the others offered that the
// decoder knows.
QStringList ImageTypes(const QStringList& offered) {
    QStringList types;
    for (const char* preferred : {"image/png", "image/bmp"})
        if (offered.contains(QLatin1String(preferred))) types << QLatin1String(preferred);
    const QList<QByteArray> known = QImageReader::supportedMimeTypes();
    for (const QString& type : offered)
        if (type.startsWith(QLatin1String("image/")) && !types.contains(type) && known.contains(type.toLatin1()))
            types << type;
    return types;
}

}  // namespace

bool OpenClipboard() {
    if (Opened() || !Board()) return false;
    Opened() = true;
    return true;
}

bool CloseClipboard() {
    if (!Opened()) return false;
    Opened() = false;
    return true;
}

bool IsClipboardOpen() { return Opened(); }

bool EmptyClipboard() {
    QClipboard* board = Board();
    if (!Opened() || !board) return false;
    board->clear(QClipboard::Clipboard);
    return true;
}

Bitmap GetClipboardBitmap(int maxSide, int64_t maxPixels) {
    const QMimeData* data = Contents();
    if (!data) return nullptr;
    const QStringList offered = data->formats();
    const QStringList types = ImageTypes(offered);
    for (const QString& type : types) {
        const QByteArray bytes = data->data(type);
        if (bytes.isEmpty()) continue;
        QImage image;
        switch (DecodeImage(bytes, maxSide, maxPixels, image)) {
            case Decoded::Image: return qt::BitmapFromImage(image);
            case Decoded::Refused: return nullptr;
            case Decoded::Unreadable: break;
        }
    }
    // An image put there by this program (or another Qt program in this process) is held
    // decoded, offered under no image type of its own: nothing to decode, only its size to check.
    if (types.isEmpty() && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull() && Fits(image.size(), maxSide, maxPixels)) return qt::BitmapFromImage(image);
    }
    return nullptr;
}

Palette GetClipboardPalette() { return nullptr; }

std::optional<std::vector<uint8_t>> GetClipboardWave(uint64_t maxBytes) {
    const QMimeData* data = Contents();
    if (!data) return std::nullopt;
    const QStringList offered = data->formats();
    for (const char* type : {"audio/x-wav", "audio/wav", "audio/vnd.wave"}) {
        if (!offered.contains(QLatin1String(type))) continue;
        const QByteArray bytes = data->data(QLatin1String(type));
        if (bytes.isEmpty()) continue;
        if (uint64_t(bytes.size()) > maxBytes) return std::nullopt;
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    return std::nullopt;
}

bool SetClipboardBitmap(Bitmap bitmap, Palette) {
    QClipboard* board = Board();
    const QImage* image = qt::BitmapImage(bitmap);
    if (!Opened() || !board || !image || image->isNull()) return false;
    // A copy of its own: the bitmap may change or go once this returns. Other programs are
    // offered every type the image writers know (PNG and BMP among them), encoded when asked.
    QImage copy = image->copy();
    board->setImage(copy, QClipboard::Clipboard);
    return true;
}

}  // namespace qm::platform
