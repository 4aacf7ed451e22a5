/*
 * Paints a square icon with a transparent surround: a rounded blue tile, a paper sheet with
 * sixteen letters and one ringed row, and a quill across the corner. Layers go down from back to
 * front, with each shadow just before its shape. Coordinates are in 256ths of the side and scaled
 * by the painter, except for the shadows, which take device pixels and so get paths, offsets and
 * radii multiplied by s.
 */
#include "Art.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace artgen {

QImage DrawIcon(const Fonts& fonts, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn on a 256-unit square whatever the size, so every size has the same shape.
    const qreal s = size / 256.0;
    p.scale(s, s);

    const QRectF tile(14, 14, 228, 228);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 44, 44);
    // The added 0.5 rounds the radius to the nearest pixel. At size 16 it becomes 0, so BoxBlur
    // returns at once and the shadow keeps a hard edge.
    DrawSoftShadow(p, QTransform::fromScale(s, s).map(tilePath), QColor(0, 0, 20, 110), static_cast<int>(6 * s + 0.5),
                   QPointF(0, 4 * s));
    QLinearGradient ink(tile.topLeft(), tile.bottomRight());
    ink.setColorAt(0.0, QColor(38, 74, 140));
    ink.setColorAt(1.0, QColor(12, 26, 62));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(tilePath);

    const QRectF sheet(34, 34, 188, 188);
    QLinearGradient paper(sheet.topLeft(), sheet.bottomRight());
    paper.setColorAt(0.0, QColor(254, 247, 228));
    paper.setColorAt(1.0, QColor(236, 218, 178));
    p.setBrush(paper);
    p.drawRoundedRect(sheet, 22, 22);

    // Four by four letters; the second row spells a found word.
    static const std::array<const char*, 4> rows = {"QBLT", "WORD", "HNEM", "SKAU"};
    const qreal cell = 42;
    const qreal left = sheet.center().x() - 2 * cell;
    const qreal top = sheet.center().y() - 2 * cell;
    // The sheet's centre is (128, 128), so left and top are 44 and the ring runs from (65, 107) to
    // (191, 107), the centres of the first and last letters in row 1.
    const QPointF first(left + cell / 2, top + 1.5 * cell);
    const QPointF last(left + 3.5 * cell, top + 1.5 * cell);
    DrawCapsule(p, first, last, cell * 0.44, QColor(214, 64, 40), 5.0, QColor(214, 64, 40, 56));

    p.setFont(PixelFont(fonts.sans, 32, true));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            p.setPen(r == 1 ? QColor(150, 36, 20) : QColor(28, 40, 78));
            const QRectF box(left + c * cell, top + r * cell, cell, cell);
            p.drawText(box, Qt::AlignCenter, QString(QChar::fromLatin1(rows[static_cast<std::size_t>(r)][c])));
        }
    }
    p.end();

    // The quill crosses the lower right corner, over the tile's edge.
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing);
    q.scale(s, s);
    const QPointF nib(118, 232);
    const QPointF tip(250, 96);
    DrawSoftShadow(q, QTransform::fromScale(s, s).map(QuillSilhouette(nib, tip, 26)), QColor(0, 0, 20, 120),
                   static_cast<int>(5 * s + 0.5), QPointF(4 * s, 6 * s));
    DrawQuill(q, nib, tip, 26);
    q.end();
    return image;
}

}  // namespace artgen
