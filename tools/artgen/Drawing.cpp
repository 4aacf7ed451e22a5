/*
 * Loads fonts, paints the quill, the capsules and their soft shadows with Qt, and turns an indexed
 * picture back into true colour. The quill is made of two vanes and a barrel, laid out in a
 * straight local frame with the nib at 0, then bent, then turned into place. DrawQuill and
 * QuillSilhouette share those shapes and steps, so a shadow that DrawSoftShadow makes from the
 * silhouette fits the painted vanes and shaft. The shadow has to be drawn first, or it would cover
 * the quill. Apart from the fonts registered with Qt, nothing is kept between calls.
 */
#include "Drawing.h"

#include <QFontDatabase>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {
namespace {

// Tries the folders in order and returns the family name Qt reports for the first copy that loads.
// The result is an empty string when neither folder yields a usable font.
QString LoadFamily(const QString& file) {
    const char* const folders[] = {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"};
    for (const char* folder : folders) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(folder) + file);
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                return families.front();
            }
        }
    }
    return {};
}

// Box-blurs one row or column in place with a running sum per channel, so the cost does not grow
// with the radius. stride is the distance between neighbours in pixels: 1 along a row, the row
// length down a column. count must be at least 1 for the clamp in channel to have a valid range.
void BlurLine(std::uint32_t* data, int count, int stride, int radius, std::vector<std::uint32_t>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    // The averages overwrite data while later windows still need the old values, so those are read
    // from this copy.
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<std::size_t>(i)] = data[static_cast<std::ptrdiff_t>(i) * stride];
    }
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto channel = [&](int i, int c) -> int {
        // Past either end the edge pixel is repeated, so the window has the same size everywhere.
        const int at = std::clamp(i, 0, count - 1);
        return static_cast<int>((scratch[static_cast<std::size_t>(at)] >> (8 * c)) & 0xFFu);
    };
    for (int i = -radius; i <= radius; ++i) {
        for (int c = 0; c < 4; ++c) sum[c] += channel(i, c);
    }
    for (int i = 0; i < count; ++i) {
        std::uint32_t v = 0;
        for (int c = 0; c < 4; ++c) {
            // Adding half the window rounds to nearest: with radius 1 the window is 3, and a sum
            // of 5 gives (5 + 1) / 3 = 2. The mean cannot pass 255, so no channel spills into the
            // next.
            v |= static_cast<std::uint32_t>((sum[c] + window / 2) / window) << (8 * c);
        }
        data[static_cast<std::ptrdiff_t>(i) * stride] = v;
        // Slides the window one pixel on: the one entering on the right is added, the one leaving
        // on the left is taken off.
        for (int c = 0; c < 4; ++c) sum[c] += channel(i + radius + 1, c) - channel(i - radius, c);
    }
}

// Local frame of a quill: x runs from the nib (0) to the tip (length), y across.
QTransform QuillFrame(QPointF nib, QPointF tip) {
    // QLineF measures angles counter-clockwise, while a positive rotation turns clockwise on a
    // y-down surface, hence the minus. For a tip straight above the nib the angle is 90, and
    // rotating by -90 sends local (10, 0) to (0, -10).
    const QLineF axis(nib, tip);
    QTransform t;
    t.translate(nib.x(), nib.y());
    t.rotate(-axis.angle());
    return t;
}

// The broad side of the feather, at negative y. Coordinates are fractions of the length l and the
// half width w, so the shape scales with the quill.
QPainterPath UpperVane(qreal l, qreal w) {
    QPainterPath p;
    p.moveTo(0.27 * l, 0);
    p.cubicTo(0.34 * l, -0.50 * w, 0.50 * l, -1.00 * w, 0.72 * l, -0.96 * w);
    p.cubicTo(0.88 * l, -0.88 * w, 0.97 * l, -0.42 * w, l, 0);
    p.closeSubpath();
    // Two splits in the edge, as a used feather has.
    QPainterPath notches;
    // Each split starts at 1.2 w, beyond the vane's edge, so the subtraction opens the outline and
    // does not leave a hole inside it.
    notches.moveTo(0.52 * l, -1.2 * w);
    notches.lineTo(0.55 * l, -0.62 * w);
    notches.lineTo(0.575 * l, -1.2 * w);
    notches.closeSubpath();
    notches.moveTo(0.80 * l, -1.2 * w);
    notches.lineTo(0.815 * l, -0.70 * w);
    notches.lineTo(0.835 * l, -1.2 * w);
    notches.closeSubpath();
    return p.subtracted(notches);
}

// The narrower side, at positive y: its curve stays within 0.58 w, against almost the full w above
// the shaft.
QPainterPath LowerVane(qreal l, qreal w) {
    QPainterPath p;
    p.moveTo(0.31 * l, 0);
    p.cubicTo(0.40 * l, 0.32 * w, 0.56 * l, 0.58 * w, 0.76 * l, 0.54 * w);
    p.cubicTo(0.90 * l, 0.46 * w, 0.98 * l, 0.20 * w, l, 0);
    p.closeSubpath();
    QPainterPath notch;
    notch.moveTo(0.64 * l, 0.8 * w);
    notch.lineTo(0.665 * l, 0.36 * w);
    notch.lineTo(0.685 * l, 0.8 * w);
    notch.closeSubpath();
    return p.subtracted(notch);
}

QPainterPath Barrel(qreal l, qreal w) {
    // The bare hollow shaft, widest where the feather begins, narrowing to the cut nib.
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(0.05 * l, -0.06 * w);
    p.lineTo(0.30 * l, -0.085 * w);
    p.lineTo(l, -0.01 * w);
    p.lineTo(l, 0.01 * w);
    p.lineTo(0.30 * l, 0.085 * w);
    p.lineTo(0.05 * l, 0.06 * w);
    p.closeSubpath();
    return p;
}

// A real quill curves: bend the straight local frame so the tip lifts toward the upper vane.
constexpr qreal kBend = 0.07;

// Shifts a point sideways by the square of its distance along the shaft, leaving the nib in place.
// With l = 200 the tip moves 14 and the middle 3.5. l must not be zero.
QPointF BendPoint(QPointF pt, qreal l) {
    const qreal t = pt.x() / l;
    return {pt.x(), pt.y() - kBend * l * t * t};
}

// A quadratic bend cannot be done by a QTransform, so the curves are first flattened to polygons
// and their corners moved one by one. Long straight edges stay straight between their moved ends.
QPainterPath Bent(const QPainterPath& path, qreal l) {
    QPainterPath out;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        QPolygonF bent;
        for (const QPointF& pt : poly) {
            bent << BendPoint(pt, l);
        }
        out.addPolygon(bent);
        out.closeSubpath();
    }
    return out;
}

}  // namespace

Fonts LoadFonts() {
    Fonts f;
    f.serif = LoadFamily(QStringLiteral("LiberationSerif-Bold.ttf"));
    f.sans = LoadFamily(QStringLiteral("LiberationSans-Regular.ttf"));
    // Loading the bold file registers it under the shared family name. If it fails or reports
    // another name, sans is emptied and Complete() turns false.
    if (LoadFamily(QStringLiteral("LiberationSans-Bold.ttf")) != f.sans) {
        f.sans.clear();  // the bold face is needed too
    }
    return f;
}

QFont PixelFont(const QString& family, qreal pixelSize, bool bold) {
    QFont font(family);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Blurs rows, then columns, three times over. The image may change format here. Premultiplied
// pixels matter because averaging plain ARGB would mix in the colour of fully transparent
// neighbours.
void BoxBlur(QImage& image, int radius) {
    if (radius <= 0 || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const int w = image.width();
    const int h = image.height();
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    // Taken after the conversion, which can replace the pixel buffer.
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    std::vector<std::uint32_t> scratch;
    // Three passes widen the blur together, so each uses half the radius: 6 becomes 3, a window of
    // 7 pixels. A radius of 1 still blurs.
    const int passRadius = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) BlurLine(bits + static_cast<std::ptrdiff_t>(y) * stride, w, 1, passRadius, scratch);
        for (int x = 0; x < w; ++x) BlurLine(bits + x, h, stride, passRadius, scratch);
    }
}

// Both path and offset are in device pixels: the layer is painted without the painter's transform,
// and that transform is reset before the layer is copied over.
void DrawSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, int blurRadius, QPointF offset) {
    const QRect device =
        painter.device() != nullptr ? QRect(0, 0, painter.device()->width(), painter.device()->height()) : QRect();
    if (device.isEmpty()) {
        return;
    }
    QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before BoxBlur works on the layer's pixels directly.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.translate(offset);
        p.drawPath(path);
    }
    BoxBlur(layer, blurRadius);
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, layer);
    painter.restore();
}

void DrawCapsule(QPainter& painter, QPointF from, QPointF to, qreal halfWidth, const QColor& pen, qreal penWidth,
                 const QColor& fill) {
    const QLineF axis(from, to);
    painter.save();
    painter.translate(from);
    painter.rotate(-axis.angle());
    // The body reaches halfWidth past both centres, and the equal corner radius makes the ends
    // half circles. Centres 40 apart with halfWidth 10 give a 60 by 20 body; equal centres give a
    // circle.
    const QRectF body(-halfWidth, -halfWidth, axis.length() + 2 * halfWidth, 2 * halfWidth);
    painter.setBrush(fill);
    painter.setPen(QPen(pen, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(body, halfWidth, halfWidth);
    painter.restore();
}

// Joins the straight pieces, then bends, then places them, in the order DrawQuill uses. The result
// is in the coordinates of nib and tip, without any painter transform.
QPainterPath QuillSilhouette(QPointF nib, QPointF tip, qreal vaneWidth) {
    const qreal l = QLineF(nib, tip).length();
    QPainterPath all = UpperVane(l, vaneWidth).united(LowerVane(l, vaneWidth)).united(Barrel(l, vaneWidth));
    return QuillFrame(nib, tip).map(Bent(all, l));
}

void DrawQuill(QPainter& painter, QPointF nib, QPointF tip, qreal vaneWidth) {
    const qreal l = QLineF(nib, tip).length();
    const qreal w = vaneWidth;
    painter.save();
    // Combined with the caller's transform, not put in its place.
    painter.setTransform(QuillFrame(nib, tip), true);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath upper = Bent(UpperVane(l, w), l);
    const QPainterPath lower = Bent(LowerVane(l, w), l);
    // Paints one half of the feather; side is -1 for the upper and 1 for the lower, so the shading
    // runs outward from the shaft in both.
    auto paintVane = [&](const QPainterPath& vane, qreal side) {
        QLinearGradient g(QPointF(0, 0), QPointF(0, side * w * 1.1));
        g.setColorAt(0.0, QColor(255, 253, 246));
        g.setColorAt(0.55, QColor(240, 234, 220));
        g.setColorAt(1.0, QColor(196, 200, 214));
        painter.setPen(Qt::NoPen);
        painter.setBrush(g);
        painter.drawPath(vane);
        // Barbs: fine strokes leaning toward the tip.
        painter.save();
        // The barbs are drawn well past the edge, and the clip trims them to the vane. It is
        // lifted before the wisps, which must stick out.
        painter.setClipPath(vane);
        painter.setPen(QPen(QColor(128, 136, 160, 90), std::max<qreal>(0.6, w / 60.0)));
        const qreal reach = 1.6 * w;
        for (qreal x = 0.26 * l; x < l; x += std::max<qreal>(1.6, l / 120.0)) {
            painter.drawLine(BendPoint(QPointF(x, 0), l), BendPoint(QPointF(x + reach * 0.75, side * reach), l));
        }
        painter.restore();
        // Loose down where the feather leaves the bare shaft.
        painter.save();
        painter.setPen(QPen(QColor(206, 204, 214, 170), std::max<qreal>(0.5, w / 55.0), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 6; ++i) {
            const qreal x0 = (0.255 + 0.014 * i) * l;
            // The lengths repeat as 0.30, 0.37 and 0.44 of w, so the down looks uneven yet comes
            // out the same on each run.
            const qreal len = (0.30 + 0.07 * (i % 3)) * w;
            QPainterPath wisp;
            wisp.moveTo(BendPoint(QPointF(x0, 0), l));
            wisp.quadTo(BendPoint(QPointF(x0 + 0.25 * len, side * 0.55 * len), l),
                        BendPoint(QPointF(x0 - 0.1 * len, side * len), l));
            painter.drawPath(wisp);
        }
        painter.restore();
        painter.setPen(QPen(QColor(150, 150, 168, 160), std::max<qreal>(0.6, w / 45.0)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(vane);
    };
    paintVane(upper, -1.0);
    paintVane(lower, 1.0);

    // Shaft and nib, horn coloured, the cut end dark with ink.
    QLinearGradient horn(QPointF(0, -0.09 * w), QPointF(0, 0.09 * w));
    horn.setColorAt(0.0, QColor(250, 240, 214));
    horn.setColorAt(0.5, QColor(222, 196, 146));
    horn.setColorAt(1.0, QColor(160, 128, 84));
    painter.setPen(QPen(QColor(120, 92, 60, 200), std::max<qreal>(0.5, w / 70.0)));
    painter.setBrush(horn);
    // Painted after both vanes, so it covers the seam where they meet.
    painter.drawPath(Bent(Barrel(l, w), l));
    // The ink is left unbent because the bend hardly shows near the nib: at 0.07 l it is 0.000343
    // l, about 0.1 pixel for a quill 300 long.
    QPainterPath ink;
    ink.moveTo(0, 0);
    ink.lineTo(0.07 * l, -0.066 * w);
    ink.lineTo(0.07 * l, 0.066 * w);
    ink.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 26, 48));
    painter.drawPath(ink);
    painter.setPen(QPen(QColor(24, 26, 48, 200), std::max<qreal>(0.5, w / 80.0)));
    painter.drawLine(QPointF(0.02 * l, 0), QPointF(0.10 * l, 0));
    painter.restore();
}

// Looks each index up in the palette. pixels must hold width * height entries; an 8-bit index
// cannot run past the 256 colours.
QImage Expand(const IndexedImage& indexed) {
    QImage out(indexed.width, indexed.height, QImage::Format_RGB32);
    for (int y = 0; y < indexed.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < indexed.width; ++x) {
            const Rgb& c =
                indexed.palette[indexed.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(indexed.width) +
                                               static_cast<std::size_t>(x)]];
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    return out;
}

}  // namespace artgen
