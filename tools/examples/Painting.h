// The pieces every picture is painted with: a fixed scatter of numbers, soft shadows, rounded
// panels, lit spheres, clouds and leaves.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>
#include <numbers>

#include "base/Types.h"

namespace examples::paint {

constexpr qreal kPi = std::numbers::pi;

// The program's own generator (state * 214013 + 2531011), so the scatter never depends on the
// C library.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    // 0 <= value < 1
    qreal Next() {
        state_ = state_ * 214013u + 2531011u;
        return qreal((state_ >> 16) & 0x7FFFu) / 32768.0;
    }
    qreal Between(qreal lo, qreal hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

QColor FromColorRef(qm::ColorRef c);

// A box blur in three passes, close to a Gaussian, of a premultiplied ARGB image.
void Blur(QImage& image, int radius);
// Paints `path` as a blurred shadow under what is drawn next.
void SoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, int radius, int alpha);
// A rounded panel filling the picture, inset so its edge is smoothed against the play area.
QPainterPath Panel(int w, int h, qreal radius);
// A sphere lit from `light` (a direction, roughly unit length): highlight, body colour, shade.
QRadialGradient Sphere(QPointF centre, qreal r, QPointF light, const QColor& lit, const QColor& body,
                       const QColor& shade);
QPainterPath Circle(QPointF c, qreal r);
// A cloud of puffs `s` wide about `at`, with a soft shadow and a gradient from top to bottom.
void DrawCloud(QPainter& p, QPointF at, qreal s, const QColor& top, const QColor& bottom);
// A leaf from `base`, `length` long, turned by `angleDegrees`.
void DrawLeaf(QPainter& p, QPointF base, qreal length, qreal angleDegrees, const QColor& colour);

}  // namespace examples::paint
