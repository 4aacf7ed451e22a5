/*
 * Paints an example's picture and turns a picture into the bytes of a packed DIB. The first step
 * fills an image with the play area's colour and hands its painter to one scene. The second takes
 * any QImage, brings it to a known pixel layout and writes header and rows.
 */
#include "Pictures.h"

#include <QPainter>

#include "Painting.h"
#include "Scenes.h"
#include "dib/PackedDib.h"

namespace examples {

QImage DrawPicture(PictureKind kind, int width, int height, qm::ColorRef background) {
    QImage image(width, height, QImage::Format_RGB32);
    const QColor around = paint::FromColorRef(background);
    // A new QImage holds undefined pixels, so the fill must come before any scene. For `None` it
    // is the whole picture.
    image.fill(around);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
        case PictureKind::Weather: scenes::DrawWeather(p, width, height); break;
        case PictureKind::Planets: scenes::DrawPlanets(p, width, height, around); break;
        case PictureKind::FruitBowl: scenes::DrawFruitBowl(p, width, height); break;
        case PictureKind::UnderTheSea: scenes::DrawUnderTheSea(p, width, height); break;
        case PictureKind::Meadow: scenes::DrawMeadow(p, width, height); break;
        case PictureKind::Paints: scenes::DrawPaints(p, width, height); break;
        case PictureKind::None: break;
    }
    // Ends painting before the image is returned, while the painter still refers to it.
    p.end();
    return image;
}

std::vector<uint8_t> PackedDib24(const QImage& image) {
    // Fixes the layout at 32 bits per pixel, so the QRgb reads below hold for any input format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16. The buffer starts zeroed, so the padding is zero.
    const size_t stride = size_t(qm::DibRowStride(w, 24));
    std::vector<uint8_t> rows(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // Bottom-up: the picture's last row is stored first.
        uint8_t* out = rows.data() + size_t(h - 1 - y) * stride;
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // A 24-bit DIB stores blue first, then green and red.
            out[3 * x] = uint8_t(qBlue(in[x]));
            out[3 * x + 1] = uint8_t(qGreen(in[x]));
            out[3 * x + 2] = uint8_t(qRed(in[x]));
        }
    }
    return qm::SerialiseDib(qm::MakeDibHeader(w, h, 24), {}, rows);
}

}  // namespace examples
