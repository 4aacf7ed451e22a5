/*
 * Builds paths and gradients for a caller to paint with, and paints soft shadows, clouds and
 * leaves straight onto a QPainter. A shadow is drawn into its own transparent layer, blurred there
 * and then composited, so it has to be painted before the shape that lies on it, as the cloud code
 * does. Shadows ignore the painter's transform, while leaves are drawn within it.
 */
#include "Painting.h"

#include <QLinearGradient>

#include <algorithm>
#include <array>
#include <vector>

namespace examples::paint {

QColor FromColorRef(qm::ColorRef c) { return QColor(qm::RedOf(c), qm::GreenOf(c), qm::BlueOf(c)); }

// A box blur in three passes, close to a Gaussian: for soft shadows and glows.
void Blur(QImage& image, int radius) {
    if (radius <= 0) return;
    const int w = image.width();
    const int h = image.height();
    // One scratch line serves rows and columns alike. Results wait here because writing them back
    // at once would change pixels the window has still to read.
    std::vector<std::array<int, 4>> line(size_t(std::max(w, h)));
    auto pass = [&](auto get, auto set, int n) {
        const int window = 2 * radius + 1;
        std::array<int, 4> sum{};
        // Positions past an end repeat the edge pixel, so the divisor stays right at the borders.
        auto at = [&](int i) { return get(std::clamp(i, 0, n - 1)); };
        for (int i = -radius; i <= radius; ++i) {
            QRgb p = at(i);
            sum[0] += qAlpha(p);
            sum[1] += qRed(p);
            sum[2] += qGreen(p);
            sum[3] += qBlue(p);
        }
        for (int i = 0; i < n; ++i) {
            // The sum slides instead of being rebuilt, so the cost per pixel does not grow with
            // the radius. With radius 4 the window is 9: at pixel 0 it covers -4 to 4, then takes
            // in 5 and drops -4.
            line[size_t(i)] = {sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window};
            QRgb in = at(i + radius + 1);
            QRgb out = at(i - radius);
            sum[0] += qAlpha(in) - qAlpha(out);
            sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out);
            sum[3] += qBlue(in) - qBlue(out);
        }
        for (int i = 0; i < n; ++i) {
            const auto& v = line[size_t(i)];
            set(i, qRgba(v[1], v[2], v[3], v[0]));
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            pass([&](int x) { return row[x]; }, [&](int x, QRgb v) { row[x] = v; }, w);
        }
        for (int x = 0; x < w; ++x) {
            pass([&](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; },
                 [&](int y, QRgb v) { reinterpret_cast<QRgb*>(image.scanLine(y))[x] = v; }, h);
        }
    }
}

// Paints `path` as a blurred shadow under what is drawn next.
void SoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, int radius, int alpha) {
    // Premultiplied colours let the blur average the channels separately without transparent
    // pixels tinting the edge.
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.setPen(Qt::NoPen);
        l.setBrush(QColor(0, 0, 0, alpha));
        l.translate(offset);
        l.drawPath(path);
    }
    Blur(layer, radius);
    p.save();
    // The layer matches the device pixel for pixel and the path was drawn with the offset alone,
    // so `path` must be in device coordinates.
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

// A rounded panel filling the picture, inset by a pixel so its edge is smoothed against the
// play area's colour.
QPainterPath Panel(int w, int h, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 1.5, w - 3.0, h - 3.0), radius, radius);
    return path;
}

// A sphere lit from `light` (a direction, roughly unit length): highlight, body colour, shade.
QRadialGradient Sphere(QPointF centre, qreal r, QPointF light, const QColor& lit, const QColor& body,
                       const QColor& shade) {
    // For r = 20 and a unit `light`, the highlight sits 9 from the centre and the gradient reaches
    // 31. The far rim is 29 away, so it comes close to the full shade.
    QRadialGradient g(centre + light * r * 0.45, r * 1.55);
    g.setColorAt(0.0, lit);
    g.setColorAt(0.45, body);
    g.setColorAt(1.0, shade);
    return g;
}

QPainterPath Circle(QPointF c, qreal r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

namespace {

QPainterPath CloudPath(QPointF at, qreal s) {
    QPainterPath path;
    // With the default odd-even rule, overlapping puffs would cut holes in each other.
    path.setFillRule(Qt::WindingFill);
    const struct {
        qreal x, y, r;
    } puffs[] = {{-0.62, 0.18, 0.32}, {-0.25, -0.12, 0.42}, {0.22, -0.2, 0.46}, {0.62, 0.1, 0.34}, {0.0, 0.2, 0.4}};
    for (const auto& b : puffs) path.addEllipse(at + QPointF(b.x * s, b.y * s), b.r * s, b.r * s);
    path.addRoundedRect(QRectF(at.x() - 0.85 * s, at.y() + 0.05 * s, 1.7 * s, 0.45 * s), 0.22 * s, 0.22 * s);
    return path.simplified();
}

}  // namespace

void DrawCloud(QPainter& p, QPointF at, qreal s, const QColor& top, const QColor& bottom) {
    const QPainterPath cloud = CloudPath(at, s);
    SoftShadow(p, cloud, QPointF(2, 4), 4, 55);
    QLinearGradient g(QPointF(0, at.y() - 0.6 * s), QPointF(0, at.y() + 0.5 * s));
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(cloud);
}

void DrawLeaf(QPainter& p, QPointF base, qreal length, qreal angleDegrees, const QColor& colour) {
    p.save();
    // Moving before turning makes the leaf pivot on its base; the gradient turns with it.
    p.translate(base);
    p.rotate(angleDegrees);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -length * 0.35, length * 0.75, -length * 0.3, length, 0);
    leaf.cubicTo(length * 0.75, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    QLinearGradient g(QPointF(0, -length * 0.3), QPointF(0, length * 0.3));
    g.setColorAt(0.0, colour.lighter(130));
    g.setColorAt(1.0, colour.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(leaf);
    p.setPen(QPen(colour.darker(160), 0.8));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.9, 0));
    p.restore();
}

}  // namespace examples::paint
