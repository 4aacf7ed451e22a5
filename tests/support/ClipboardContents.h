// What another program could leave on the clipboard, put there by the test itself: image files of
// any type, images whose header claims a size their data does not have, sounds. Inside one
// process (Qt's offscreen platform keeps the clipboard in the process).
//
// Header-only; a test that uses it links Qt Gui.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdint>
#include <utility>
#include <vector>

namespace qm::test {

// A width x height image whose pixel (x, y) is ((x * 40) & 255, (y * 40) & 255, 0x80).
inline QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 40) & 255, (y * 40) & 255, 0x80));
    return image;
}

inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline uint32_t Crc32(const char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint8_t(data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG of a small picture whose header says width x height: a decoder that believes it
// would set aside that much memory before finding the data short.
inline QByteArray PngClaiming(uint32_t width, uint32_t height) {
    QByteArray png = Encoded(PatternImage(2, 2), "PNG");
    // Signature (8), IHDR length (4) and type (4), then width and height big-endian.
    auto put32 = [&png](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, width);
    put32(20, height);
    put32(29, Crc32(png.constData() + 12, 17));  // over the type and the 13 bytes of data
    return png;
}

// Puts the data on the clipboard under each type given, as another program offering them would.
inline void PutOnClipboard(const std::vector<std::pair<const char*, QByteArray>>& typed) {
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : typed) data->setData(QLatin1String(type), bytes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

inline QByteArray Bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

}  // namespace qm::test
