// Scenes under the sky: the weather, the solar system, a meadow.
#include "Scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "Painting.h"

namespace examples::scenes {

using namespace paint;

// ---- weather: sun, clouds, a shower and a rainbow ----

void DrawWeather(QPainter& p, int w, int h) {
    // Painted from back to front: sky, rainbow, sun, shower and its cloud, then the white cloud.
    // Moving a step changes what covers what.
    const QPainterPath panel = Panel(w, h, 16);
    QLinearGradient sky(QPointF(0, 0), QPointF(0, h));
    sky.setColorAt(0.0, QColor(92, 158, 224));
    sky.setColorAt(1.0, QColor(196, 226, 248));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(panel);
    p.setClipPath(panel);

    // A rainbow behind everything, faint so the sky stays calm.
    const QColor bands[] = {{232, 64, 60}, {246, 146, 48}, {250, 220, 70},
                            {90, 186, 90}, {70, 130, 220}, {130, 90, 190}};
    // The centre lies below the picture, so only the upper arcs show; the outermost peaks at 1.12
    // h - 0.95 h = 0.17 h.
    const QPointF rainbowCentre(w * 0.72, h * 1.12);
    qreal radius = h * 0.95;
    for (const QColor& c : bands) {
        QColor band = c;
        band.setAlpha(120);
        p.setPen(QPen(band, 8.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(rainbowCentre, radius, radius);
        // The step equals the pen width, so the bands touch without overlapping: at h = 200 the
        // first covers radii 186 to 194 and the second 178 to 186. Change both numbers together,
        // or the translucent bands will show gaps or double strips.
        radius -= 8.0;
    }

    // The sun with a glow and rounded rays.
    const QPointF sun(w * 0.27, h * 0.32);
    const qreal sunR = h * 0.15;
    QRadialGradient glow(sun, sunR * 2.6);
    glow.setColorAt(0.0, QColor(255, 246, 190, 200));
    glow.setColorAt(0.5, QColor(255, 236, 150, 70));
    // The same colour with no opacity at the rim lets the glow fade out without a visible edge.
    glow.setColorAt(1.0, QColor(255, 236, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, sunR * 2.6, sunR * 2.6);
    p.setPen(QPen(QColor(255, 204, 60), sunR * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        // Twelve rays stand 30 degrees apart. The extra 0.13 radians, about 7 degrees, keeps any
        // of them from being exactly level or upright.
        const qreal a = 2 * kPi * i / 12 + 0.13;
        const QPointF dir(std::cos(a), std::sin(a));
        // Rays span 1.3 to 1.75 radii. The round caps add 0.11 at each end, which still leaves a
        // gap around the disc.
        p.drawLine(sun + dir * sunR * 1.3, sun + dir * sunR * 1.75);
    }
    // Without this the ray pen would also outline the disc.
    p.setPen(Qt::NoPen);
    p.setBrush(
        Sphere(sun, sunR, QPointF(-0.5, -0.6), QColor(255, 252, 214), QColor(255, 214, 64), QColor(250, 160, 30)));
    p.drawEllipse(sun, sunR, sunR);

    // A shower falling from a grey cloud on the right.
    const QPointF rainCloud(w * 0.76, h * 0.25);
    p.setPen(QPen(QColor(60, 120, 210), 3.0, Qt::SolidLine, Qt::RoundCap));
    Scatter drops(7);
    for (int i = 0; i < 9; ++i) {
        // The nine drops spread from 0.17 h left of the cloud's centre to 0.19 h right of it, each
        // nudged by up to 2 pixels. They are drawn before the cloud, which therefore covers any
        // drop it overlaps.
        const qreal x = rainCloud.x() - h * 0.17 + i * h * 0.045 + drops.Between(-2, 2);
        const qreal y = rainCloud.y() + h * 0.14 + drops.Between(0, h * 0.12);
        p.drawLine(QPointF(x, y), QPointF(x - 3, y + 9));
    }
    DrawCloud(p, rainCloud, h * 0.2, QColor(214, 222, 234), QColor(150, 164, 186));

    // The big white cloud in front of the sun.
    DrawCloud(p, QPointF(w * 0.44, h * 0.58), h * 0.27, QColor(255, 255, 255), QColor(214, 228, 244));
    // The clip goes first so that the border keeps its full width along the outline.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

namespace {

// ---- the solar system ----

struct Planet {
    // Centre and radius are already in pixels. There is no vertical position because the planets
    // share one line.
    qreal x, r;
    QColor lit, body, shade;
};

void DrawRing(QPainter& p, QPointF c, qreal rx, qreal ry, qreal tilt, bool front) {
    // Draws one half of a tilted ring, so that a globe can be painted between two calls, first the
    // back and then the front. Moving before rotating makes the ring turn about the planet's own
    // centre.
    p.save();
    p.translate(c);
    p.rotate(tilt);
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), rx, ry);
    // A path fills by the odd-even rule unless told otherwise, so the inner ellipse becomes a
    // hole.
    ring.addEllipse(QPointF(0, 0), rx * 0.72, ry * 0.62);
    QPainterPath half;
    // The cut is made in the ring's rotated coordinates, where the front is the lower half. The 2
    // pixel margin keeps the rectangle from shaving the outer edge.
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

}  // namespace

void DrawPlanets(QPainter& p, int w, int h, const QColor& background) {
    const QPainterPath panel = Panel(w, h, 12);
    QLinearGradient space(QPointF(0, 0), QPointF(w, 0));
    // The sky is made from the background colour and is brightest on the left, where the sun
    // stands.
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
        // One draw sets both opacity and size: 0.5 gives an alpha of 172 and a radius of 0.95. A
        // draw of 1 reaches 255, the highest alpha allowed.
        const int a = int(90 + 165 * bright);
        p.setBrush(QColor(235, 240, 255, a));
        p.drawEllipse(at, 0.5 + 0.9 * bright, 0.5 + 0.9 * bright);
        if (bright > 0.93) {
            p.setPen(QPen(QColor(235, 240, 255, 120), 0.8));
            p.drawLine(at - QPointF(3.5, 0), at + QPointF(3.5, 0));
            p.drawLine(at - QPointF(0, 3.5), at + QPointF(0, 3.5));
            // Puts the empty pen back, or the next stars would get an outline.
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
    p.setBrush(
        Sphere(sun, h * 0.95, QPointF(0.3, -0.2), QColor(255, 252, 226), QColor(255, 208, 80), QColor(244, 130, 30)));
    p.drawEllipse(sun, h * 0.95, h * 0.95);

    const qreal cy = h * 0.5;
    // Points from a planet towards the sun, left and slightly up. It is shared by the globes and
    // the shadows laid over them, so their lit sides agree.
    const QPointF light(-1.0, -0.25);
    // Positions scale with the width and radii with the height. The loop below picks out entries
    // 2, 4, 5 and 6 by index for their extras, so adding or moving a row means changing those
    // tests.
    const Planet planets[] = {
        {w * 0.135, h * 0.05, {230, 226, 220}, {160, 152, 146}, {60, 56, 58}},  // Mercury
        {w * 0.19, h * 0.085, {255, 240, 200}, {224, 184, 120}, {96, 70, 44}},  // Venus
        {w * 0.255, h * 0.09, {200, 236, 255}, {60, 130, 210}, {14, 34, 80}},   // Earth
        {w * 0.318, h * 0.068, {255, 190, 150}, {200, 90, 50}, {70, 26, 16}},   // Mars
        {w * 0.44, h * 0.3, {255, 238, 210}, {214, 170, 124}, {74, 50, 36}},    // Jupiter
        {w * 0.625, h * 0.22, {255, 240, 200}, {226, 196, 134}, {86, 66, 40}},  // Saturn
        {w * 0.775, h * 0.14, {220, 252, 255}, {130, 214, 226}, {30, 70, 90}},  // Uranus
        {w * 0.885, h * 0.135, {170, 200, 255}, {60, 96, 220}, {16, 24, 80}},   // Neptune
        {w * 0.96, h * 0.035, {236, 222, 210}, {170, 150, 136}, {70, 60, 56}},  // Pluto
    };
    for (size_t i = 0; i < std::size(planets); ++i) {
        const Planet& pl = planets[i];
        const QPointF c(pl.x, cy);
        if (i == 5) DrawRing(p, c, pl.r * 2.25, pl.r * 0.62, -14, false);
        // Needed on each pass, because the ring drawn for entry 6 leaves its pen in place.
        p.setPen(Qt::NoPen);
        p.setBrush(Sphere(c, pl.r, light, pl.lit, pl.body, pl.shade));
        p.drawEllipse(c, pl.r, pl.r);
        if (i == 2) {
            // Land on the Earth, shaded with the globe.
            p.save();
            // Keeps the land on the globe. It replaces the panel's clip, which the restore below
            // brings back.
            p.setClipPath(Circle(c, pl.r));
            p.setBrush(QColor(70, 160, 80, 200));
            p.drawEllipse(c + QPointF(-pl.r * 0.3, -pl.r * 0.2), pl.r * 0.45, pl.r * 0.3);
            p.drawEllipse(c + QPointF(pl.r * 0.35, pl.r * 0.4), pl.r * 0.35, pl.r * 0.25);
            // The land was painted flat over the shaded globe, so the shadow is laid on again. It
            // is centred 0.45 r towards the light, stays clear out to half of 1.55 r, and darkens
            // towards the far rim.
            QRadialGradient night(c + light * pl.r * 0.45, pl.r * 1.55);
            night.setColorAt(0.5, QColor(0, 0, 0, 0));
            night.setColorAt(1.0, QColor(0, 0, 20, 200));
            p.setBrush(night);
            p.drawEllipse(c, pl.r, pl.r);
            p.restore();
            // Its moon.
            const QPointF moon = c + QPointF(pl.r * 1.7, -pl.r * 1.3);
            p.setBrush(
                Sphere(moon, pl.r * 0.3, light, QColor(250, 250, 250), QColor(190, 190, 196), QColor(70, 70, 80)));
            p.drawEllipse(moon, pl.r * 0.3, pl.r * 0.3);
        }
        if (i == 4) {
            // Jupiter's cloud bands and its great red spot.
            p.save();
            p.setClipPath(Circle(c, pl.r));
            const QColor bandColours[] = {{176, 124, 84, 150},
                                          {236, 214, 180, 120},
                                          {160, 104, 70, 150},
                                          {230, 200, 160, 110},
                                          {150, 100, 70, 140}};
            for (int b = 0; b < 5; ++b) {
                // Band tops run from -0.75 r to 0.61 r in steps of 0.34 r. The bands are at most
                // 0.16 r high, so the body colour shows between them, and the clip rounds their
                // ends.
                const qreal y = c.y() - pl.r * 0.75 + b * pl.r * 0.34;
                p.setBrush(bandColours[b]);
                p.drawRect(QRectF(c.x() - pl.r, y, 2 * pl.r, pl.r * (b % 2 == 0 ? 0.16 : 0.12)));
            }
            p.setBrush(QColor(196, 90, 60, 210));
            // At 0.32 r below the centre the spot sits over the fourth band, which spans 0.27 r to
            // 0.39 r.
            p.drawEllipse(c + QPointF(pl.r * 0.25, pl.r * 0.32), pl.r * 0.22, pl.r * 0.12);
            QRadialGradient shade(c + light * pl.r * 0.45, pl.r * 1.55);
            shade.setColorAt(0.45, QColor(0, 0, 0, 0));
            shade.setColorAt(1.0, QColor(20, 10, 0, 190));
            p.setBrush(shade);
            p.drawEllipse(c, pl.r, pl.r);
            p.restore();
        }
        // The front half goes over the finished globe, while the back half was drawn before it.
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

namespace {

// ---- a meadow with a sheep, for the animals ----

void DrawSheep(QPainter& p, QPointF c, qreal s) {
    p.setPen(QPen(QColor(40, 36, 40), s * 0.09, Qt::SolidLine, Qt::RoundCap));
    // The legs start at 0.2 s, inside the wool, which is painted afterwards and hides their tops.
    for (qreal x : {-0.35, -0.15, 0.2, 0.38}) p.drawLine(c + QPointF(x * s, 0.2 * s), c + QPointF(x * s, 0.62 * s));
    QPainterPath wool;
    // The puffs overlap one another and the central oval; odd-even filling would leave holes
    // there.
    wool.setFillRule(Qt::WindingFill);
    Scatter puffs(12);
    for (int i = 0; i < 11; ++i) {
        const qreal a = 2 * kPi * i / 11;
        wool.addEllipse(c + QPointF(std::cos(a) * s * 0.45, std::sin(a) * s * 0.25), s * 0.2, s * 0.2);
    }
    wool.addEllipse(c, s * 0.48, s * 0.3);
    // Merges the ovals into one shape, so the pen traces only the outer edge and not every puff.
    wool = wool.simplified();
    p.setPen(QPen(QColor(190, 190, 180), 1.0));
    QRadialGradient g(c + QPointF(-s * 0.15, -s * 0.2), s * 0.7);
    g.setColorAt(0.0, QColor(255, 255, 252));
    g.setColorAt(1.0, QColor(214, 212, 200));
    p.setBrush(g);
    p.drawPath(wool);
    // The head spans 0.41 s to 0.75 s right of the centre and the wool reaches about 0.65 s, so
    // the two overlap and the head must come later.
    const QPointF head = c + QPointF(s * 0.58, -s * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 44, 48));
    p.drawEllipse(head, s * 0.17, s * 0.13);
    p.drawEllipse(head + QPointF(-s * 0.08, -s * 0.12), s * 0.09, s * 0.04);
    p.setBrush(Qt::white);
    p.drawEllipse(head + QPointF(s * 0.05, -s * 0.03), s * 0.035, s * 0.035);
    // The pale tuft goes on last, over the top of the dark head.
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(head + QPointF(-s * 0.05, -s * 0.14), s * 0.09, s * 0.06);
}

void DrawFlower(QPainter& p, QPointF c, qreal r, const QColor& petals) {
    p.setPen(Qt::NoPen);
    p.setBrush(petals);
    for (int i = 0; i < 5; ++i) {
        const qreal a = 2 * kPi * i / 5;
        // Petals reach 1.05 r from the centre and start at 0.15 r, so the yellow disc of 0.35 r
        // painted afterwards covers their inner ends.
        p.drawEllipse(c + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.6), r * 0.45, r * 0.45);
    }
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(c, r * 0.35, r * 0.35);
}

}  // namespace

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
    // Both hills are closed along the bottom edge, so no sky can show beneath them. The near one
    // is painted second and overlaps the far one.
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
    // The trunk runs from 0.36 h to 0.52 h, with its foot just below the far hill's crest. The
    // crown reaches down to 0.43 h and covers the top of the trunk.
    p.drawRect(QRectF(w * 0.12 - 2, h * 0.36, 4, h * 0.16));
    p.setBrush(QColor(60, 140, 60));
    p.drawEllipse(QPointF(w * 0.12, h * 0.33), h * 0.1, h * 0.1);

    DrawSheep(p, QPointF(w * 0.55, h * 0.68), h * 0.36);
    Scatter flowers(77);
    const QColor colours[] = {{255, 255, 255}, {255, 170, 200}, {255, 240, 120}};
    for (int i = 0; i < 9; ++i) {
        const QPointF at(flowers.Between(w * 0.04, w * 0.96), flowers.Between(h * 0.8, h * 0.95));
        // At 300 x 200 the sheep stands at x = 165 and flowers between 115 and 215 are dropped. A
        // dropped flower has already used its draws and its turn in the colours, so the others
        // keep their places and fewer than nine may appear.
        if (std::abs(at.x() - w * 0.55) < h * 0.25) continue;  // not under the sheep
        DrawFlower(p, at, 3.2, colours[i % 3]);
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

}  // namespace examples::scenes
