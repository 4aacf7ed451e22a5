#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dib/PackedDib.h"

namespace examples {

namespace {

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

QColor FromColorRef(qm::ColorRef c) { return QColor(qm::RedOf(c), qm::GreenOf(c), qm::BlueOf(c)); }

// A box blur in three passes, close to a Gaussian: for soft shadows and glows.
void Blur(QImage& image, int radius) {
    if (radius <= 0) return;
    const int w = image.width();
    const int h = image.height();
    std::vector<std::array<int, 4>> line(size_t(std::max(w, h)));
    auto pass = [&](auto get, auto set, int n) {
        const int window = 2 * radius + 1;
        std::array<int, 4> sum{};
        auto at = [&](int i) { return get(std::clamp(i, 0, n - 1)); };
        for (int i = -radius; i <= radius; ++i) {
            QRgb p = at(i);
            sum[0] += qAlpha(p); sum[1] += qRed(p); sum[2] += qGreen(p); sum[3] += qBlue(p);
        }
        for (int i = 0; i < n; ++i) {
            line[size_t(i)] = {sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window};
            QRgb in = at(i + radius + 1);
            QRgb out = at(i - radius);
            sum[0] += qAlpha(in) - qAlpha(out); sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out); sum[3] += qBlue(in) - qBlue(out);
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

// ---- weather: sun, clouds, a shower and a rainbow ----

QPainterPath CloudPath(QPointF at, qreal s) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const struct { qreal x, y, r; } puffs[] = {{-0.62, 0.18, 0.32}, {-0.25, -0.12, 0.42}, {0.22, -0.2, 0.46},
                                                {0.62, 0.1, 0.34}, {0.0, 0.2, 0.4}};
    for (const auto& b : puffs) path.addEllipse(at + QPointF(b.x * s, b.y * s), b.r * s, b.r * s);
    path.addRoundedRect(QRectF(at.x() - 0.85 * s, at.y() + 0.05 * s, 1.7 * s, 0.45 * s), 0.22 * s, 0.22 * s);
    return path.simplified();
}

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

void DrawWeather(QPainter& p, int w, int h) {
    const QPainterPath panel = Panel(w, h, 16);
    QLinearGradient sky(QPointF(0, 0), QPointF(0, h));
    sky.setColorAt(0.0, QColor(92, 158, 224));
    sky.setColorAt(1.0, QColor(196, 226, 248));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(panel);
    p.setClipPath(panel);

    // A rainbow behind everything, faint so the sky stays calm.
    const QColor bands[] = {{232, 64, 60}, {246, 146, 48}, {250, 220, 70}, {90, 186, 90}, {70, 130, 220},
                            {130, 90, 190}};
    const QPointF rainbowCentre(w * 0.72, h * 1.12);
    qreal radius = h * 0.95;
    for (const QColor& c : bands) {
        QColor band = c;
        band.setAlpha(120);
        p.setPen(QPen(band, 8.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(rainbowCentre, radius, radius);
        radius -= 8.0;
    }

    // The sun with a glow and rounded rays.
    const QPointF sun(w * 0.27, h * 0.32);
    const qreal sunR = h * 0.15;
    QRadialGradient glow(sun, sunR * 2.6);
    glow.setColorAt(0.0, QColor(255, 246, 190, 200));
    glow.setColorAt(0.5, QColor(255, 236, 150, 70));
    glow.setColorAt(1.0, QColor(255, 236, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, sunR * 2.6, sunR * 2.6);
    p.setPen(QPen(QColor(255, 204, 60), sunR * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = 2 * kPi * i / 12 + 0.13;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(sun + dir * sunR * 1.3, sun + dir * sunR * 1.75);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(sun, sunR, QPointF(-0.5, -0.6), QColor(255, 252, 214), QColor(255, 214, 64),
                      QColor(250, 160, 30)));
    p.drawEllipse(sun, sunR, sunR);

    // A shower falling from a grey cloud on the right.
    const QPointF rainCloud(w * 0.76, h * 0.25);
    p.setPen(QPen(QColor(60, 120, 210), 3.0, Qt::SolidLine, Qt::RoundCap));
    Scatter drops(7);
    for (int i = 0; i < 9; ++i) {
        const qreal x = rainCloud.x() - h * 0.17 + i * h * 0.045 + drops.Between(-2, 2);
        const qreal y = rainCloud.y() + h * 0.14 + drops.Between(0, h * 0.12);
        p.drawLine(QPointF(x, y), QPointF(x - 3, y + 9));
    }
    DrawCloud(p, rainCloud, h * 0.2, QColor(214, 222, 234), QColor(150, 164, 186));

    // The big white cloud in front of the sun.
    DrawCloud(p, QPointF(w * 0.44, h * 0.58), h * 0.27, QColor(255, 255, 255), QColor(214, 228, 244));
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

// ---- the solar system ----

struct Planet {
    qreal x, r;
    QColor lit, body, shade;
};

void DrawRing(QPainter& p, QPointF c, qreal rx, qreal ry, qreal tilt, bool front) {
    p.save();
    p.translate(c);
    p.rotate(tilt);
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), rx, ry);
    ring.addEllipse(QPointF(0, 0), rx * 0.72, ry * 0.62);
    QPainterPath half;
    half.addRect(front ? QRectF(-rx - 2, 0, 2 * rx + 4, ry + 2) : QRectF(-rx - 2, -ry - 2, 2 * rx + 4, ry + 2));
    QLinearGradient g(QPointF(-rx, 0), QPointF(rx, 0));
    g.setColorAt(0.0, QColor(250, 228, 176, 230));
    g.setColorAt(0.6, QColor(214, 180, 120, 220));
    g.setColorAt(1.0, QColor(140, 110, 70, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ring.intersected(half));
    p.restore();
}

void DrawPlanets(QPainter& p, int w, int h, const QColor& background) {
    const QPainterPath panel = Panel(w, h, 12);
    QLinearGradient space(QPointF(0, 0), QPointF(w, 0));
    space.setColorAt(0.0, background.lighter(190));
    space.setColorAt(0.35, background.lighter(135));
    space.setColorAt(1.0, background.lighter(115));
    p.setPen(Qt::NoPen);
    p.setBrush(space);
    p.drawPath(panel);
    p.setClipPath(panel);

    Scatter stars(1969);
    for (int i = 0; i < 170; ++i) {
        const QPointF at(stars.Between(0, w), stars.Between(0, h));
        const qreal bright = stars.Next();
        const int a = int(90 + 165 * bright);
        p.setBrush(QColor(235, 240, 255, a));
        p.drawEllipse(at, 0.5 + 0.9 * bright, 0.5 + 0.9 * bright);
        if (bright > 0.93) {
            p.setPen(QPen(QColor(235, 240, 255, 120), 0.8));
            p.drawLine(at - QPointF(3.5, 0), at + QPointF(3.5, 0));
            p.drawLine(at - QPointF(0, 3.5), at + QPointF(0, 3.5));
            p.setPen(Qt::NoPen);
        }
    }

    // The sun, mostly beyond the left edge.
    const QPointF sun(-h * 0.55, h * 0.5);
    QRadialGradient corona(sun, h * 1.6);
    corona.setColorAt(0.0, QColor(255, 240, 200, 220));
    corona.setColorAt(0.55, QColor(255, 190, 90, 90));
    corona.setColorAt(1.0, QColor(255, 170, 60, 0));
    p.setBrush(corona);
    p.drawEllipse(sun, h * 1.6, h * 1.6);
    p.setBrush(Sphere(sun, h * 0.95, QPointF(0.3, -0.2), QColor(255, 252, 226), QColor(255, 208, 80),
                      QColor(244, 130, 30)));
    p.drawEllipse(sun, h * 0.95, h * 0.95);

    const qreal cy = h * 0.5;
    const QPointF light(-1.0, -0.25);
    const Planet planets[] = {
        {w * 0.135, h * 0.05, {230, 226, 220}, {160, 152, 146}, {60, 56, 58}},     // Mercury
        {w * 0.19, h * 0.085, {255, 240, 200}, {224, 184, 120}, {96, 70, 44}},     // Venus
        {w * 0.255, h * 0.09, {200, 236, 255}, {60, 130, 210}, {14, 34, 80}},      // Earth
        {w * 0.318, h * 0.068, {255, 190, 150}, {200, 90, 50}, {70, 26, 16}},      // Mars
        {w * 0.44, h * 0.3, {255, 238, 210}, {214, 170, 124}, {74, 50, 36}},       // Jupiter
        {w * 0.625, h * 0.22, {255, 240, 200}, {226, 196, 134}, {86, 66, 40}},     // Saturn
        {w * 0.775, h * 0.14, {220, 252, 255}, {130, 214, 226}, {30, 70, 90}},     // Uranus
        {w * 0.885, h * 0.135, {170, 200, 255}, {60, 96, 220}, {16, 24, 80}},      // Neptune
        {w * 0.96, h * 0.035, {236, 222, 210}, {170, 150, 136}, {70, 60, 56}},     // Pluto
    };
    for (size_t i = 0; i < std::size(planets); ++i) {
        const Planet& pl = planets[i];
        const QPointF c(pl.x, cy);
        if (i == 5) DrawRing(p, c, pl.r * 2.25, pl.r * 0.62, -14, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Sphere(c, pl.r, light, pl.lit, pl.body, pl.shade));
        p.drawEllipse(c, pl.r, pl.r);
        if (i == 2) {
            // Land on the Earth, shaded with the globe.
            p.save();
            p.setClipPath(Circle(c, pl.r));
            p.setBrush(QColor(70, 160, 80, 200));
            p.drawEllipse(c + QPointF(-pl.r * 0.3, -pl.r * 0.2), pl.r * 0.45, pl.r * 0.3);
            p.drawEllipse(c + QPointF(pl.r * 0.35, pl.r * 0.4), pl.r * 0.35, pl.r * 0.25);
            QRadialGradient night(c + light * pl.r * 0.45, pl.r * 1.55);
            night.setColorAt(0.5, QColor(0, 0, 0, 0));
            night.setColorAt(1.0, QColor(0, 0, 20, 200));
            p.setBrush(night);
            p.drawEllipse(c, pl.r, pl.r);
            p.restore();
            // Its moon.
            const QPointF moon = c + QPointF(pl.r * 1.7, -pl.r * 1.3);
            p.setBrush(Sphere(moon, pl.r * 0.3, light, QColor(250, 250, 250), QColor(190, 190, 196),
                              QColor(70, 70, 80)));
            p.drawEllipse(moon, pl.r * 0.3, pl.r * 0.3);
        }
        if (i == 4) {
            // Jupiter's cloud bands and its great red spot.
            p.save();
            p.setClipPath(Circle(c, pl.r));
            const QColor bandColours[] = {{176, 124, 84, 150}, {236, 214, 180, 120}, {160, 104, 70, 150},
                                          {230, 200, 160, 110}, {150, 100, 70, 140}};
            for (int b = 0; b < 5; ++b) {
                const qreal y = c.y() - pl.r * 0.75 + b * pl.r * 0.34;
                p.setBrush(bandColours[b]);
                p.drawRect(QRectF(c.x() - pl.r, y, 2 * pl.r, pl.r * (b % 2 == 0 ? 0.16 : 0.12)));
            }
            p.setBrush(QColor(196, 90, 60, 210));
            p.drawEllipse(c + QPointF(pl.r * 0.25, pl.r * 0.32), pl.r * 0.22, pl.r * 0.12);
            QRadialGradient shade(c + light * pl.r * 0.45, pl.r * 1.55);
            shade.setColorAt(0.45, QColor(0, 0, 0, 0));
            shade.setColorAt(1.0, QColor(20, 10, 0, 190));
            p.setBrush(shade);
            p.drawEllipse(c, pl.r, pl.r);
            p.restore();
        }
        if (i == 5) DrawRing(p, c, pl.r * 2.25, pl.r * 0.62, -14, true);
        if (i == 6) {
            // Uranus's faint ring stands almost upright.
            p.setPen(QPen(QColor(200, 240, 250, 110), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, pl.r * 0.45, pl.r * 1.7);
        }
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(120, 140, 210, 140), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

// ---- a bowl of fruit on a table, with a carrot and a strawberry ----

void DrawOrange(QPainter& p, QPointF c, qreal r) {
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, r, QPointF(-0.5, -0.6), QColor(255, 214, 130), QColor(250, 146, 30), QColor(190, 84, 10)));
    p.drawEllipse(c, r, r);
    Scatter dimples(uint32_t(c.x() * 31 + c.y()));
    p.setBrush(QColor(200, 100, 10, 60));
    for (int i = 0; i < 26; ++i) {
        const qreal a = dimples.Between(0, 2 * kPi);
        const qreal d = r * std::sqrt(dimples.Next()) * 0.9;
        p.drawEllipse(c + QPointF(std::cos(a) * d, std::sin(a) * d), 0.9, 0.9);
    }
    p.setBrush(QColor(90, 120, 40));
    p.drawEllipse(c + QPointF(r * 0.15, -r * 0.85), 2.2, 1.6);
}

void DrawLeaf(QPainter& p, QPointF base, qreal length, qreal angleDegrees, const QColor& colour) {
    p.save();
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

void DrawApple(QPainter& p, QPointF c, qreal r) {
    QPainterPath apple;
    apple.moveTo(c + QPointF(0, -r * 0.7));
    apple.cubicTo(c + QPointF(r * 0.5, -r * 1.15), c + QPointF(r * 1.25, -r * 0.6), c + QPointF(r * 0.95, r * 0.35));
    apple.cubicTo(c + QPointF(r * 0.75, r * 1.0), c + QPointF(r * 0.25, r * 1.05), c + QPointF(0, r * 0.85));
    apple.cubicTo(c + QPointF(-r * 0.25, r * 1.05), c + QPointF(-r * 0.75, r * 1.0), c + QPointF(-r * 0.95, r * 0.35));
    apple.cubicTo(c + QPointF(-r * 1.25, -r * 0.6), c + QPointF(-r * 0.5, -r * 1.15), c + QPointF(0, -r * 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, r, QPointF(-0.5, -0.5), QColor(255, 150, 140), QColor(214, 30, 36), QColor(120, 10, 20)));
    p.drawPath(apple);
    p.setPen(QPen(QColor(100, 60, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -r * 0.65), c + QPointF(r * 0.12, -r * 1.05));
    DrawLeaf(p, c + QPointF(r * 0.1, -r * 0.95), r * 0.6, -25, QColor(70, 150, 50));
}

void DrawPear(QPainter& p, QPointF c, qreal r) {
    QPainterPath pear;
    pear.moveTo(c + QPointF(0, -r * 1.3));
    pear.cubicTo(c + QPointF(r * 0.45, -r * 1.3), c + QPointF(r * 0.4, -r * 0.5), c + QPointF(r * 0.8, r * 0.1));
    pear.cubicTo(c + QPointF(r * 1.2, r * 0.7), c + QPointF(r * 0.6, r * 1.05), c + QPointF(0, r * 1.05));
    pear.cubicTo(c + QPointF(-r * 0.6, r * 1.05), c + QPointF(-r * 1.2, r * 0.7), c + QPointF(-r * 0.8, r * 0.1));
    pear.cubicTo(c + QPointF(-r * 0.4, -r * 0.5), c + QPointF(-r * 0.45, -r * 1.3), c + QPointF(0, -r * 1.3));
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c + QPointF(0, r * 0.3), r * 1.1, QPointF(-0.5, -0.5), QColor(236, 250, 150),
                      QColor(170, 200, 60), QColor(90, 110, 20)));
    p.drawPath(pear);
    p.setPen(QPen(QColor(100, 70, 30), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -r * 1.25), c + QPointF(-r * 0.15, -r * 1.6));
}

void DrawBanana(QPainter& p, QPointF from, QPointF to, qreal thickness) {
    // Both edges bow downward, the lower one more: thick in the middle, pointed at the ends.
    const QPointF mid = (from + to) / 2;
    QPainterPath banana;
    banana.moveTo(from);
    banana.quadTo(mid + QPointF(0, thickness * 4.2), to);
    banana.quadTo(mid + QPointF(0, thickness * 1.4), from);
    QLinearGradient g(mid + QPointF(0, thickness * 0.7), mid + QPointF(0, thickness * 2.1));
    g.setColorAt(0.0, QColor(255, 240, 130));
    g.setColorAt(0.6, QColor(246, 206, 50));
    g.setColorAt(1.0, QColor(196, 150, 20));
    p.setPen(QPen(QColor(170, 130, 30), 1.0));
    p.setBrush(g);
    p.drawPath(banana);
    p.setPen(QPen(QColor(90, 60, 20), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(from);
    p.drawPoint(to);
}

void DrawGrapes(QPainter& p, QPointF top, qreal r) {
    const struct { qreal x, y; } berries[] = {{-1.6, 0.0}, {0.0, -0.1}, {1.6, 0.0}, {-0.8, 1.4}, {0.8, 1.4},
                                               {-1.9, 1.6}, {1.9, 1.5}, {0.0, 2.8}, {-1.1, 3.0}, {1.1, 2.9},
                                               {0.0, 4.2}};
    p.setPen(QPen(QColor(90, 120, 40), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top + QPointF(0, -r * 1.2), top + QPointF(r * 0.4, -r * 2.6));
    p.setPen(Qt::NoPen);
    for (const auto& b : berries) {
        const QPointF c = top + QPointF(b.x * r, b.y * r);
        p.setBrush(Sphere(c, r, QPointF(-0.5, -0.6), QColor(210, 170, 230), QColor(120, 50, 140), QColor(50, 16, 60)));
        p.drawEllipse(c, r, r);
    }
}

// A narrow pointed leaf, as on a pineapple's crown.
void DrawSpike(QPainter& p, QPointF base, qreal length, qreal angleDegrees, const QColor& colour) {
    p.save();
    p.translate(base);
    p.rotate(angleDegrees);
    QPainterPath spike;
    spike.moveTo(0, -length * 0.09);
    spike.quadTo(length * 0.6, -length * 0.07, length, 0);
    spike.quadTo(length * 0.6, length * 0.07, 0, length * 0.09);
    spike.closeSubpath();
    QLinearGradient g(QPointF(0, 0), QPointF(length, 0));
    g.setColorAt(0.0, colour.darker(130));
    g.setColorAt(1.0, colour.lighter(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(spike);
    p.restore();
}

void DrawPineapple(QPainter& p, QPointF c, qreal rx, qreal ry) {
    const QColor leaves(60, 140, 60);
    const QPointF crown = c - QPointF(0, ry * 0.9);
    const qreal angles[] = {-150, -30, -128, -52, -110, -70, -90};
    for (qreal a : angles) DrawSpike(p, crown, ry * (a == -90 ? 1.05 : 0.8 + 0.002 * std::abs(a + 90)), a, leaves);
    QPainterPath body;
    body.addEllipse(c, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, std::max(rx, ry), QPointF(-0.5, -0.4), QColor(255, 226, 120), QColor(222, 160, 40),
                      QColor(130, 80, 20)));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(QPen(QColor(150, 96, 24, 170), 1.4));
    const qreal step = rx * 0.42;
    for (qreal k = -4; k <= 4; k += 1) {
        p.drawLine(c + QPointF(k * step - ry, -ry), c + QPointF(k * step + ry, ry));
        p.drawLine(c + QPointF(k * step + ry, -ry), c + QPointF(k * step - ry, ry));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 20, 170));
    for (qreal i = -4; i <= 4; i += 1)
        for (qreal j = -6; j <= 6; j += 1)
            p.drawEllipse(c + QPointF(i * step + (int(j) % 2 != 0 ? step / 2 : 0), j * step / 2), 1.1, 1.1);
    p.restore();
}

void DrawCarrot(QPainter& p, QPointF tip, QPointF top, qreal width) {
    const QLineF axis(top, tip);
    p.save();
    p.translate(top);
    p.rotate(-axis.angle());
    const qreal l = axis.length();
    for (int i = 0; i < 3; ++i) DrawLeaf(p, QPointF(0, 0), width * 1.7, 160 + 22 * i, QColor(60, 150, 50));
    QPainterPath carrot;
    carrot.moveTo(0, -width / 2);
    carrot.cubicTo(l * 0.4, -width / 2, l * 0.8, -width * 0.15, l, 0);
    carrot.cubicTo(l * 0.8, width * 0.15, l * 0.4, width / 2, 0, width / 2);
    carrot.quadTo(-width * 0.2, 0, 0, -width / 2);
    QLinearGradient g(QPointF(0, -width / 2), QPointF(0, width / 2));
    g.setColorAt(0.0, QColor(255, 170, 70));
    g.setColorAt(0.5, QColor(244, 122, 24));
    g.setColorAt(1.0, QColor(190, 80, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(carrot);
    p.setPen(QPen(QColor(170, 80, 10, 150), 1.0));
    for (int i = 1; i < 5; ++i) {
        const qreal x = l * i / 6.0;
        const qreal half = width / 2 * (1 - x / l) * 0.8;
        p.drawLine(QPointF(x, -half), QPointF(x + 3, -half * 0.3));
    }
    p.restore();
}

void DrawStrawberry(QPainter& p, QPointF c, qreal r) {
    QPainterPath berry;
    berry.moveTo(c + QPointF(0, r * 1.2));
    berry.cubicTo(c + QPointF(-r * 1.3, r * 0.2), c + QPointF(-r * 1.1, -r * 0.9), c + QPointF(0, -r * 0.75));
    berry.cubicTo(c + QPointF(r * 1.1, -r * 0.9), c + QPointF(r * 1.3, r * 0.2), c + QPointF(0, r * 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, r * 1.1, QPointF(-0.5, -0.5), QColor(255, 140, 130), QColor(226, 30, 40), QColor(130, 10, 20)));
    p.drawPath(berry);
    p.setBrush(QColor(255, 230, 140));
    for (int row = 0; row < 4; ++row) {
        for (int k = -2; k <= 2; ++k) {
            const QPointF s = c + QPointF(k * r * 0.32 + (row % 2) * r * 0.16, -r * 0.35 + row * r * 0.38);
            if (berry.contains(s) && std::abs(k) < 3 - row / 2) p.drawEllipse(s, 1.0, 1.5);
        }
    }
    for (int i = 0; i < 5; ++i) DrawLeaf(p, c + QPointF(0, -r * 0.72), r * 0.7, -90 - 60 + 30 * i, QColor(60, 150, 50));
}

void DrawFruitBowl(QPainter& p, int w, int h) {
    const QPainterPath panel = Panel(w, h, 14);
    QLinearGradient wall(QPointF(0, 0), QPointF(0, h));
    wall.setColorAt(0.0, QColor(252, 236, 204));
    wall.setColorAt(0.68, QColor(246, 222, 184));
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawPath(panel);
    p.setClipPath(panel);

    // The table top and its grain.
    const qreal tableY = h * 0.72;
    QLinearGradient wood(QPointF(0, tableY), QPointF(0, h));
    wood.setColorAt(0.0, QColor(190, 132, 80));
    wood.setColorAt(1.0, QColor(140, 90, 52));
    p.setBrush(wood);
    p.drawRect(QRectF(0, tableY, w, h - tableY));
    p.setPen(QPen(QColor(120, 76, 42, 90), 1.2));
    Scatter grain(404);
    for (int i = 0; i < 7; ++i) {
        const qreal y = tableY + 8 + i * (h - tableY) / 7.5;
        QPainterPath line;
        line.moveTo(0, y);
        line.cubicTo(w * 0.3, y + grain.Between(-3, 3), w * 0.6, y + grain.Between(-3, 3), w, y + grain.Between(-2, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
    p.setPen(QPen(QColor(230, 190, 140), 1.5));
    p.drawLine(QPointF(0, tableY), QPointF(w, tableY));

    const qreal cx = w / 2.0;
    const qreal rimY = h * 0.6;
    const qreal rimW = w * 0.42;

    // Shadow of the bowl on the table.
    QPainterPath foot;
    foot.addEllipse(QPointF(cx, tableY + 6), rimW * 0.75, 8);
    SoftShadow(p, foot, QPointF(4, 2), 5, 90);

    // The inside of the bowl, then the fruit, then the bowl's front over their lower halves.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 62, 120));
    p.drawEllipse(QPointF(cx, rimY), rimW, rimW * 0.16);
    DrawPineapple(p, QPointF(cx - rimW * 0.05, rimY - h * 0.2), w * 0.15, h * 0.14);
    DrawGrapes(p, QPointF(cx - rimW * 0.62, rimY - h * 0.17), w * 0.032);
    DrawPear(p, QPointF(cx + rimW * 0.58, rimY - h * 0.12), w * 0.12);
    DrawBanana(p, QPointF(cx - rimW * 0.95, rimY - h * 0.17), QPointF(cx + rimW * 0.6, rimY - h * 0.2), w * 0.045);
    DrawOrange(p, QPointF(cx - rimW * 0.5, rimY - h * 0.04), w * 0.13);
    DrawApple(p, QPointF(cx + rimW * 0.15, rimY - h * 0.06), w * 0.13);
    DrawOrange(p, QPointF(cx + rimW * 0.7, rimY - h * 0.01), w * 0.1);

    QPainterPath bowl;
    bowl.moveTo(cx - rimW, rimY);
    bowl.cubicTo(cx - rimW, rimY + h * 0.16, cx - rimW * 0.4, tableY - 2, cx, tableY - 2);
    bowl.cubicTo(cx + rimW * 0.4, tableY - 2, cx + rimW, rimY + h * 0.16, cx + rimW, rimY);
    bowl.cubicTo(cx + rimW * 0.6, rimY + rimW * 0.2, cx - rimW * 0.6, rimY + rimW * 0.2, cx - rimW, rimY);
    QLinearGradient glaze(QPointF(cx - rimW, 0), QPointF(cx + rimW, 0));
    glaze.setColorAt(0.0, QColor(110, 160, 230));
    glaze.setColorAt(0.35, QColor(60, 110, 200));
    glaze.setColorAt(1.0, QColor(24, 48, 110));
    p.setBrush(glaze);
    p.drawPath(bowl);
    // A white band and a glint on the glaze.
    p.save();
    p.setClipPath(bowl, Qt::IntersectClip);
    p.setPen(QPen(QColor(250, 250, 255, 200), 3.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath band;
    band.moveTo(cx - rimW * 0.93, rimY + h * 0.05);
    band.cubicTo(cx - rimW * 0.5, rimY + h * 0.11, cx + rimW * 0.5, rimY + h * 0.11, cx + rimW * 0.93, rimY + h * 0.05);
    p.drawPath(band);
    p.setPen(QPen(QColor(255, 255, 255, 140), 4.0, Qt::SolidLine, Qt::RoundCap));
    QPainterPath glint;
    glint.moveTo(cx - rimW * 0.75, rimY + h * 0.08);
    glint.quadTo(cx - rimW * 0.6, rimY + h * 0.14, cx - rimW * 0.35, rimY + h * 0.16);
    p.drawPath(glint);
    p.restore();

    DrawCarrot(p, QPointF(w * 0.62, h * 0.935), QPointF(w * 0.2, h * 0.82), h * 0.05);
    DrawStrawberry(p, QPointF(w * 0.8, h * 0.86), w * 0.07);

    p.setClipping(false);
    p.setPen(QPen(QColor(200, 160, 110, 160), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

// ---- under the sea ----

void DrawFish(QPainter& p, QPointF c, qreal length, bool facingLeft, const QColor& body, const QColor& fin,
              bool stripes) {
    p.save();
    p.translate(c);
    if (facingLeft) p.scale(-1, 1);
    const qreal l = length;
    QPainterPath tail;
    tail.moveTo(-l * 0.38, 0);
    tail.lineTo(-l * 0.62, -l * 0.22);
    tail.quadTo(-l * 0.55, 0, -l * 0.62, l * 0.22);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fin);
    p.drawPath(tail);
    QPainterPath dorsal;
    dorsal.moveTo(-l * 0.15, -l * 0.2);
    dorsal.quadTo(0, -l * 0.42, l * 0.15, -l * 0.2);
    dorsal.closeSubpath();
    p.drawPath(dorsal);
    QPainterPath fish;
    fish.addEllipse(QPointF(0, 0), l * 0.45, l * 0.24);
    QLinearGradient g(QPointF(0, -l * 0.24), QPointF(0, l * 0.24));
    g.setColorAt(0.0, body.lighter(135));
    g.setColorAt(0.6, body);
    g.setColorAt(1.0, body.darker(140));
    p.setBrush(g);
    p.drawPath(fish);
    if (stripes) {
        p.save();
        p.setClipPath(fish);
        p.setPen(QPen(QColor(255, 255, 255), l * 0.07));
        p.setBrush(Qt::NoBrush);
        for (qreal x : {l * 0.16, -l * 0.12}) {
            QPainterPath s;
            s.moveTo(x, -l * 0.3);
            s.quadTo(x + l * 0.06, 0, x, l * 0.3);
            p.drawPath(s);
        }
        p.restore();
    }
    p.setBrush(fin);
    QPainterPath pectoral;
    pectoral.moveTo(l * 0.05, l * 0.06);
    pectoral.quadTo(-l * 0.1, l * 0.18, -l * 0.06, l * 0.02);
    p.drawPath(pectoral);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(l * 0.27, -l * 0.05), l * 0.065, l * 0.065);
    p.setBrush(QColor(20, 20, 30));
    p.drawEllipse(QPointF(l * 0.29, -l * 0.05), l * 0.035, l * 0.035);
    p.setPen(QPen(body.darker(170), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(l * 0.3, l * 0.0, l * 0.1, l * 0.07), 200 * 16, 120 * 16);
    p.restore();
}

void DrawBubble(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.35), r * 0.25, r * 0.25);
}

void DrawSeaweed(QPainter& p, qreal baseX, qreal baseY, qreal height, qreal width, qreal phase, const QColor& colour) {
    QPainterPath weed;
    const int steps = 24;
    QVector<QPointF> left, right;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const qreal x = baseX + std::sin(phase + t * 3.4 * kPi / 2) * width * 0.9 * t;
        const qreal y = baseY - t * height;
        const qreal half = width * 0.5 * (1 - t * 0.85);
        left.append(QPointF(x - half, y));
        right.append(QPointF(x + half, y));
    }
    weed.moveTo(left.front());
    for (const QPointF& pt : left) weed.lineTo(pt);
    for (qsizetype i = right.size() - 1; i >= 0; --i) weed.lineTo(right[i]);
    weed.closeSubpath();
    QLinearGradient g(QPointF(baseX - width, 0), QPointF(baseX + width, 0));
    g.setColorAt(0.0, colour.lighter(130));
    g.setColorAt(1.0, colour.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(weed);
}

void DrawStarfish(QPainter& p, QPointF c, qreal r, qreal turn) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = turn + kPi * i / 5 - kPi / 2;
        const qreal d = i % 2 == 0 ? r : r * 0.45;
        const QPointF pt = c + QPointF(std::cos(a) * d, std::sin(a) * d);
        if (i == 0) star.moveTo(pt); else star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(200, 70, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Sphere(c, r, QPointF(-0.4, -0.5), QColor(255, 190, 130), QColor(240, 110, 60), QColor(170, 50, 30)));
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 180, 200));
    for (int i = 0; i < 5; ++i) {
        const qreal a = turn + 2 * kPi * i / 5 - kPi / 2;
        for (qreal d : {r * 0.3, r * 0.55}) p.drawEllipse(c + QPointF(std::cos(a) * d, std::sin(a) * d), 1.1, 1.1);
    }
}

void DrawShell(QPainter& p, QPointF c, qreal r) {
    QPainterPath shell;
    shell.moveTo(c + QPointF(0, r * 0.5));
    shell.lineTo(c + QPointF(-r, -r * 0.2));
    shell.arcTo(QRectF(c.x() - r, c.y() - r * 0.9, 2 * r, 1.4 * r), 180, -180);
    shell.closeSubpath();
    p.setPen(QPen(QColor(200, 140, 120), 1.0));
    QLinearGradient g(QPointF(0, c.y() - r), QPointF(0, c.y() + r * 0.5));
    g.setColorAt(0.0, QColor(255, 226, 214));
    g.setColorAt(1.0, QColor(236, 170, 150));
    p.setBrush(g);
    p.drawPath(shell);
    for (int i = 1; i < 5; ++i) {
        const qreal a = kPi * i / 5;
        p.drawLine(c + QPointF(0, r * 0.5), c + QPointF(-std::cos(a) * r * 0.95, -r * 0.2 - std::sin(a) * r * 0.65));
    }
}

void DrawUnderTheSea(QPainter& p, int w, int h) {
    const QPainterPath panel = Panel(w, h, 14);
    QLinearGradient water(QPointF(0, 0), QPointF(0, h));
    water.setColorAt(0.0, QColor(130, 210, 240));
    water.setColorAt(0.5, QColor(50, 140, 200));
    water.setColorAt(1.0, QColor(18, 80, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawPath(panel);
    p.setClipPath(panel);

    // Sunlight slanting down through the water.
    for (int i = 0; i < 4; ++i) {
        QPolygonF ray;
        const qreal x = w * (0.1 + 0.28 * i);
        ray << QPointF(x, 0) << QPointF(x + w * 0.12, 0) << QPointF(x + w * 0.5, h * 0.8) << QPointF(x + w * 0.3, h * 0.8);
        QLinearGradient g(QPointF(0, 0), QPointF(0, h * 0.8));
        g.setColorAt(0.0, QColor(255, 255, 255, 60));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.drawPolygon(ray);
    }
    // Ripples on the surface.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    for (int i = 0; i < 3; ++i) {
        QPainterPath ripple;
        const qreal y = 8 + i * 7;
        ripple.moveTo(0, y);
        for (qreal x = 0; x <= w; x += 12) ripple.quadTo(x + 3, y - 3, x + 6, y), ripple.quadTo(x + 9, y + 3, x + 12, y);
        p.setBrush(Qt::NoBrush);
        p.drawPath(ripple);
    }

    // The sandy floor.
    const qreal sandY = h * 0.87;
    QPainterPath sand;
    sand.moveTo(0, sandY);
    sand.cubicTo(w * 0.3, sandY - 14, w * 0.6, sandY + 10, w, sandY - 8);
    sand.lineTo(w, h);
    sand.lineTo(0, h);
    sand.closeSubpath();
    QLinearGradient sandColour(QPointF(0, sandY - 14), QPointF(0, h));
    sandColour.setColorAt(0.0, QColor(240, 214, 156));
    sandColour.setColorAt(1.0, QColor(206, 170, 108));
    p.setPen(Qt::NoPen);
    DrawSeaweed(p, w * 0.16, sandY + 6, h * 0.42, w * 0.12, 0.0, QColor(40, 140, 80));
    DrawSeaweed(p, w * 0.82, sandY + 2, h * 0.32, w * 0.1, 1.6, QColor(70, 160, 70));
    DrawSeaweed(p, w * 0.62, sandY + 8, h * 0.2, w * 0.08, 0.8, QColor(30, 120, 90));
    p.setBrush(sandColour);
    p.drawPath(sand);
    Scatter grains(31);
    p.setBrush(QColor(170, 130, 80, 90));
    for (int i = 0; i < 60; ++i)
        p.drawEllipse(QPointF(grains.Between(0, w), grains.Between(sandY + 6, h)), 0.9, 0.9);

    DrawStarfish(p, QPointF(w * 0.3, h * 0.935), w * 0.11, 0.25);
    DrawShell(p, QPointF(w * 0.75, h * 0.95), w * 0.07);

    DrawFish(p, QPointF(w * 0.55, h * 0.17), w * 0.5, true, QColor(250, 130, 30), QColor(230, 90, 20), true);
    DrawFish(p, QPointF(w * 0.45, h * 0.42), w * 0.56, false, QColor(40, 90, 220), QColor(250, 210, 40), false);
    DrawFish(p, QPointF(w * 0.6, h * 0.64), w * 0.34, true, QColor(250, 220, 50), QColor(230, 170, 20), false);
    DrawFish(p, QPointF(w * 0.3, h * 0.74), w * 0.26, false, QColor(240, 90, 140), QColor(200, 60, 110), false);

    Scatter bubbles(555);
    for (int i = 0; i < 14; ++i) {
        const qreal y = bubbles.Between(h * 0.05, h * 0.8);
        const qreal x = w * 0.2 + std::sin(y * 0.05 + i) * w * 0.08 + (i % 2) * w * 0.55;
        DrawBubble(p, QPointF(x, y), 1.6 + bubbles.Next() * 3.6);
    }

    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

// ---- a meadow with a sheep, for the animals ----

void DrawSheep(QPainter& p, QPointF c, qreal s) {
    p.setPen(QPen(QColor(40, 36, 40), s * 0.09, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {-0.35, -0.15, 0.2, 0.38}) p.drawLine(c + QPointF(x * s, 0.2 * s), c + QPointF(x * s, 0.62 * s));
    QPainterPath wool;
    wool.setFillRule(Qt::WindingFill);
    Scatter puffs(12);
    for (int i = 0; i < 11; ++i) {
        const qreal a = 2 * kPi * i / 11;
        wool.addEllipse(c + QPointF(std::cos(a) * s * 0.45, std::sin(a) * s * 0.25), s * 0.2, s * 0.2);
    }
    wool.addEllipse(c, s * 0.48, s * 0.3);
    wool = wool.simplified();
    p.setPen(QPen(QColor(190, 190, 180), 1.0));
    QRadialGradient g(c + QPointF(-s * 0.15, -s * 0.2), s * 0.7);
    g.setColorAt(0.0, QColor(255, 255, 252));
    g.setColorAt(1.0, QColor(214, 212, 200));
    p.setBrush(g);
    p.drawPath(wool);
    const QPointF head = c + QPointF(s * 0.58, -s * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 44, 48));
    p.drawEllipse(head, s * 0.17, s * 0.13);
    p.drawEllipse(head + QPointF(-s * 0.08, -s * 0.12), s * 0.09, s * 0.04);
    p.setBrush(Qt::white);
    p.drawEllipse(head + QPointF(s * 0.05, -s * 0.03), s * 0.035, s * 0.035);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(head + QPointF(-s * 0.05, -s * 0.14), s * 0.09, s * 0.06);
}

void DrawFlower(QPainter& p, QPointF c, qreal r, const QColor& petals) {
    p.setPen(Qt::NoPen);
    p.setBrush(petals);
    for (int i = 0; i < 5; ++i) {
        const qreal a = 2 * kPi * i / 5;
        p.drawEllipse(c + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.6), r * 0.45, r * 0.45);
    }
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(c, r * 0.35, r * 0.35);
}

void DrawMeadow(QPainter& p, int w, int h) {
    const QPainterPath panel = Panel(w, h, 12);
    QLinearGradient sky(QPointF(0, 0), QPointF(0, h * 0.6));
    sky.setColorAt(0.0, QColor(120, 190, 240));
    sky.setColorAt(1.0, QColor(210, 236, 252));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(panel);
    p.setClipPath(panel);

    const QPointF sun(w * 0.85, h * 0.22);
    QRadialGradient glow(sun, h * 0.3);
    glow.setColorAt(0.0, QColor(255, 240, 160, 220));
    glow.setColorAt(1.0, QColor(255, 240, 160, 0));
    p.setBrush(glow);
    p.drawEllipse(sun, h * 0.3, h * 0.3);
    p.setBrush(QColor(255, 214, 70));
    p.drawEllipse(sun, h * 0.1, h * 0.1);
    DrawCloud(p, QPointF(w * 0.28, h * 0.2), h * 0.12, QColor(255, 255, 255), QColor(226, 236, 248));

    QPainterPath far;
    far.moveTo(0, h * 0.55);
    far.cubicTo(w * 0.3, h * 0.38, w * 0.55, h * 0.5, w, h * 0.42);
    far.lineTo(w, h);
    far.lineTo(0, h);
    far.closeSubpath();
    p.setBrush(QColor(130, 196, 100));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, h * 0.7);
    near.cubicTo(w * 0.35, h * 0.55, w * 0.7, h * 0.72, w, h * 0.6);
    near.lineTo(w, h);
    near.lineTo(0, h);
    near.closeSubpath();
    QLinearGradient grass(QPointF(0, h * 0.55), QPointF(0, h));
    grass.setColorAt(0.0, QColor(110, 190, 80));
    grass.setColorAt(1.0, QColor(60, 140, 50));
    p.setBrush(grass);
    p.drawPath(near);

    // A little tree on the far hill.
    p.setBrush(QColor(110, 76, 40));
    p.drawRect(QRectF(w * 0.12 - 2, h * 0.36, 4, h * 0.16));
    p.setBrush(QColor(60, 140, 60));
    p.drawEllipse(QPointF(w * 0.12, h * 0.33), h * 0.1, h * 0.1);

    DrawSheep(p, QPointF(w * 0.55, h * 0.68), h * 0.36);
    Scatter flowers(77);
    const QColor colours[] = {{255, 255, 255}, {255, 170, 200}, {255, 240, 120}};
    for (int i = 0; i < 9; ++i) {
        const QPointF at(flowers.Between(w * 0.04, w * 0.96), flowers.Between(h * 0.8, h * 0.95));
        if (std::abs(at.x() - w * 0.55) < h * 0.25) continue;  // not under the sheep
        DrawFlower(p, at, 3.2, colours[i % 3]);
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

// ---- a painter's palette, for the colours ----

void DrawPaints(QPainter& p, int w, int h) {
    const QPainterPath panel = Panel(w, h, 14);
    QLinearGradient wall(QPointF(0, 0), QPointF(w, h));
    wall.setColorAt(0.0, QColor(255, 255, 255));
    wall.setColorAt(1.0, QColor(236, 232, 246));
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawPath(panel);
    p.setClipPath(panel);

    // The palette: a rounded board with a thumb hole, turned a little.
    p.save();
    p.translate(w * 0.5, h * 0.47);
    p.rotate(-12);
    const qreal rx = w * 0.44;
    const qreal ry = h * 0.36;
    QPainterPath board;
    board.moveTo(rx * 0.2, -ry);
    board.cubicTo(rx * 0.95, -ry * 1.05, rx * 1.1, ry * 0.3, rx * 0.6, ry * 0.8);
    board.cubicTo(rx * 0.2, ry * 1.15, -rx * 0.8, ry * 1.05, -rx * 1.0, ry * 0.2);
    board.cubicTo(-rx * 1.15, -ry * 0.6, -rx * 0.6, -ry * 0.95, rx * 0.2, -ry);
    // A notch on the lower left, where the thumb holds it.
    QPainterPath hole;
    hole.addEllipse(QPointF(-rx * 0.42, ry * 0.38), rx * 0.13, ry * 0.15);
    board = board.subtracted(hole);
    SoftShadow(p, p.transform().map(board), QPointF(3, 5), 5, 70);
    QLinearGradient wood(QPointF(-rx, -ry), QPointF(rx, ry));
    wood.setColorAt(0.0, QColor(238, 204, 150));
    wood.setColorAt(1.0, QColor(200, 150, 90));
    p.setPen(QPen(QColor(170, 120, 70), 1.2));
    p.setBrush(wood);
    p.drawPath(board);

    const QColor blobs[] = {{226, 36, 40}, {250, 140, 30}, {252, 216, 40}, {60, 170, 70},
                            {40, 110, 220}, {130, 60, 180}, {244, 120, 180}, {140, 90, 50}};
    const QPointF spots[] = {{-0.62, -0.25}, {-0.3, -0.62}, {0.1, -0.7}, {0.48, -0.55},
                             {0.72, -0.15}, {0.62, 0.32}, {0.25, 0.62}, {-0.12, 0.7}};
    Scatter wobble(99);
    for (size_t i = 0; i < std::size(blobs); ++i) {
        const QPointF c(spots[i].x() * rx, spots[i].y() * ry);
        const qreal r = rx * 0.15;
        QPainterPath blob;
        for (int k = 0; k <= 12; ++k) {
            const qreal a = 2 * kPi * k / 12;
            const qreal d = r * (0.88 + 0.2 * wobble.Next());
            const QPointF pt = c + QPointF(std::cos(a) * d, std::sin(a) * d * 0.85);
            if (k == 0) blob.moveTo(pt); else blob.lineTo(pt);
        }
        blob.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Sphere(c, r, QPointF(-0.5, -0.6), blobs[i].lighter(150), blobs[i], blobs[i].darker(150)));
        p.drawPath(blob);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.3), r * 0.22, r * 0.15);
    }
    p.restore();

    // A brush lying across, its tip dipped in blue.
    p.save();
    p.translate(w * 0.2, h * 0.9);
    p.rotate(-34);
    const qreal len = w * 0.95;
    QLinearGradient handle(QPointF(0, -4), QPointF(0, 4));
    handle.setColorAt(0.0, QColor(240, 90, 80));
    handle.setColorAt(1.0, QColor(150, 20, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(handle);
    QPainterPath stick;
    stick.moveTo(0, -2.5);
    stick.lineTo(len * 0.62, -4.5);
    stick.lineTo(len * 0.62, 4.5);
    stick.lineTo(0, 2.5);
    stick.closeSubpath();
    p.drawPath(stick);
    QLinearGradient metal(QPointF(0, -5), QPointF(0, 5));
    metal.setColorAt(0.0, QColor(240, 240, 246));
    metal.setColorAt(0.5, QColor(170, 174, 186));
    metal.setColorAt(1.0, QColor(110, 114, 126));
    p.setBrush(metal);
    p.drawRect(QRectF(len * 0.62, -5, len * 0.14, 10));
    QPainterPath bristles;
    bristles.moveTo(len * 0.76, -5);
    bristles.cubicTo(len * 0.86, -6, len * 0.93, -2, len, 0);
    bristles.cubicTo(len * 0.93, 2, len * 0.86, 6, len * 0.76, 5);
    bristles.closeSubpath();
    QLinearGradient tip(QPointF(len * 0.76, 0), QPointF(len, 0));
    tip.setColorAt(0.0, QColor(120, 80, 40));
    tip.setColorAt(0.45, QColor(40, 110, 220));
    tip.setColorAt(1.0, QColor(30, 80, 180));
    p.setBrush(tip);
    p.drawPath(bristles);
    p.restore();

    p.setClipping(false);
    p.setPen(QPen(QColor(200, 190, 220, 170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

}  // namespace

QImage DrawPicture(PictureKind kind, int width, int height, qm::ColorRef background) {
    QImage image(width, height, QImage::Format_RGB32);
    const QColor around = FromColorRef(background);
    image.fill(around);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
        case PictureKind::Weather: DrawWeather(p, width, height); break;
        case PictureKind::Planets: DrawPlanets(p, width, height, around); break;
        case PictureKind::FruitBowl: DrawFruitBowl(p, width, height); break;
        case PictureKind::UnderTheSea: DrawUnderTheSea(p, width, height); break;
        case PictureKind::Meadow: DrawMeadow(p, width, height); break;
        case PictureKind::Paints: DrawPaints(p, width, height); break;
        case PictureKind::None: break;
    }
    p.end();
    return image;
}

std::vector<uint8_t> PackedDib24(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const size_t stride = size_t(qm::DibRowStride(w, 24));
    std::vector<uint8_t> rows(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // Bottom-up: the picture's last row is stored first.
        uint8_t* out = rows.data() + size_t(h - 1 - y) * stride;
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out[3 * x] = uint8_t(qBlue(in[x]));
            out[3 * x + 1] = uint8_t(qGreen(in[x]));
            out[3 * x + 2] = uint8_t(qRed(in[x]));
        }
    }
    return qm::SerialiseDib(qm::MakeDibHeader(w, h, 24), {}, rows);
}

}  // namespace examples
