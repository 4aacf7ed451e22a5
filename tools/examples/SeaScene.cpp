// Under the sea: fish, bubbles, seaweed and the sandy floor.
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

namespace {

// ---- under the sea ----

void DrawFish(QPainter& p, QPointF c, qreal length, bool facingLeft, const QColor& body, const QColor& fin,
              bool stripes) {
    // The fish is laid out around the origin with its nose to the right, every size a fraction of
    // its length, and mirrored when it faces left. The outer save and restore keep the move and
    // the flip away from the caller.
    p.save();
    p.translate(c);
    if (facingLeft) p.scale(-1, 1);
    const qreal l = length;
    QPainterPath tail;
    // The tail starts at -0.38 of the length, inside the body that ends at -0.45, and the dorsal
    // fin's foot is sunk in the same way. The body is painted later and hides both joints.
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
        // The stripes run to 0.3 of the length, past the body's 0.24, and the clip trims them to
        // its outline. This clip replaces the panel's, so the inner restore is needed to bring
        // that back, along with the empty pen the pectoral fin relies on.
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
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Going from
    // 200 to 320 degrees passes the bottom, which turns the mouth up into a smile.
    p.drawArc(QRectF(l * 0.3, l * 0.0, l * 0.1, l * 0.07), 200 * 16, 120 * 16);
    p.restore();
}

void DrawBubble(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // The highlight sits up and to the left: for a radius of 4 it is 1.4 off centre each way and 1
    // in radius.
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.35), r * 0.25, r * 0.25);
}

void DrawSeaweed(QPainter& p, qreal baseX, qreal baseY, qreal height, qreal width, qreal phase, const QColor& colour) {
    QPainterPath weed;
    const int steps = 24;
    // The two edges are sampled from foot to tip and later joined into one outline.
    QVector<QPointF> left, right;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        // The sway is multiplied by t, so the foot stays at baseX and the tip swings furthest.
        const qreal x = baseX + std::sin(phase + t * 3.4 * kPi / 2) * width * 0.9 * t;
        const qreal y = baseY - t * height;
        // Tapers from half the width at the foot to 0.075 of it at the tip.
        const qreal half = width * 0.5 * (1 - t * 0.85);
        left.append(QPointF(x - half, y));
        right.append(QPointF(x + half, y));
    }
    weed.moveTo(left.front());
    for (const QPointF& pt : left) weed.lineTo(pt);
    // The right edge is walked back from tip to foot, otherwise the outline would cross itself.
    // The index is signed so that the loop can end below zero.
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
        // Ten corners 36 degrees apart alternate between the tips and the notches. Taking off a
        // quarter turn puts the first tip at the top when turn is 0, and a positive turn goes
        // clockwise because y grows downwards.
        const qreal a = turn + kPi * i / 5 - kPi / 2;
        const qreal d = i % 2 == 0 ? r : r * 0.45;
        const QPointF pt = c + QPointF(std::cos(a) * d, std::sin(a) * d);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(200, 70, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Sphere(c, r, QPointF(-0.4, -0.5), QColor(255, 190, 130), QColor(240, 110, 60), QColor(170, 50, 30)));
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 180, 200));
    // Two dots on each arm, at the same angles as the five tips.
    for (int i = 0; i < 5; ++i) {
        const qreal a = turn + 2 * kPi * i / 5 - kPi / 2;
        for (qreal d : {r * 0.3, r * 0.55}) p.drawEllipse(c + QPointF(std::cos(a) * d, std::sin(a) * d), 1.1, 1.1);
    }
}

void DrawShell(QPainter& p, QPointF c, qreal r) {
    QPainterPath shell;
    shell.moveTo(c + QPointF(0, r * 0.5));
    shell.lineTo(c + QPointF(-r, -r * 0.2));
    // The arc's box is centred at -0.2 r, so it begins exactly where the line above ended, at the
    // left edge. The negative sweep takes it over the top to the right edge, and closing the path
    // returns to the hinge at the bottom.
    shell.arcTo(QRectF(c.x() - r, c.y() - r * 0.9, 2 * r, 1.4 * r), 180, -180);
    shell.closeSubpath();
    p.setPen(QPen(QColor(200, 140, 120), 1.0));
    QLinearGradient g(QPointF(0, c.y() - r), QPointF(0, c.y() + r * 0.5));
    g.setColorAt(0.0, QColor(255, 226, 214));
    g.setColorAt(1.0, QColor(236, 170, 150));
    p.setBrush(g);
    p.drawPath(shell);
    // Four ribs fan out from the hinge and stop just short of the rim, at 0.65 r of the arc's 0.7
    // r height.
    for (int i = 1; i < 5; ++i) {
        const qreal a = kPi * i / 5;
        p.drawLine(c + QPointF(0, r * 0.5), c + QPointF(-std::cos(a) * r * 0.95, -r * 0.2 - std::sin(a) * r * 0.65));
    }
}

}  // namespace

void DrawUnderTheSea(QPainter& p, int w, int h) {
    const QPainterPath panel = Panel(w, h, 14);
    QLinearGradient water(QPointF(0, 0), QPointF(0, h));
    water.setColorAt(0.0, QColor(130, 210, 240));
    water.setColorAt(0.5, QColor(50, 140, 200));
    water.setColorAt(1.0, QColor(18, 80, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawPath(panel);
    // Everything from here on is held inside the panel's outline, so shapes may run past the
    // edges.
    p.setClipPath(panel);

    // Sunlight slanting down through the water.
    for (int i = 0; i < 4; ++i) {
        QPolygonF ray;
        // The shafts start at 0.1, 0.38, 0.66 and 0.94 of the width and widen from 0.12 to 0.2 of
        // it on the way down. The last one leaves the picture and is clipped.
        const qreal x = w * (0.1 + 0.28 * i);
        ray << QPointF(x, 0) << QPointF(x + w * 0.12, 0) << QPointF(x + w * 0.5, h * 0.8)
            << QPointF(x + w * 0.3, h * 0.8);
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
        // Each step draws a crest and a trough of 6 pixels each and ends where the next begins;
        // the last may pass the right edge.
        for (qreal x = 0; x <= w; x += 12)
            ripple.quadTo(x + 3, y - 3, x + 6, y), ripple.quadTo(x + 9, y + 3, x + 12, y);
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
    // The weeds are rooted below the sand's edge and painted first, so the sand buries their feet.
    // The sand's brush is set only afterwards because DrawSeaweed leaves its own gradient in the
    // painter.
    DrawSeaweed(p, w * 0.16, sandY + 6, h * 0.42, w * 0.12, 0.0, QColor(40, 140, 80));
    DrawSeaweed(p, w * 0.82, sandY + 2, h * 0.32, w * 0.1, 1.6, QColor(70, 160, 70));
    DrawSeaweed(p, w * 0.62, sandY + 8, h * 0.2, w * 0.08, 0.8, QColor(30, 120, 90));
    p.setBrush(sandColour);
    p.drawPath(sand);
    Scatter grains(31);
    p.setBrush(QColor(170, 130, 80, 90));
    for (int i = 0; i < 60; ++i) p.drawEllipse(QPointF(grains.Between(0, w), grains.Between(sandY + 6, h)), 0.9, 0.9);

    DrawStarfish(p, QPointF(w * 0.3, h * 0.935), w * 0.11, 0.25);
    DrawShell(p, QPointF(w * 0.75, h * 0.95), w * 0.07);

    // Later fish lie over earlier ones. With its centre at 0.55 w and a length of 0.5 w, this one
    // reaches from 0.325 w at the nose to 0.86 w at the tail.
    DrawFish(p, QPointF(w * 0.55, h * 0.17), w * 0.5, true, QColor(250, 130, 30), QColor(230, 90, 20), true);
    DrawFish(p, QPointF(w * 0.45, h * 0.42), w * 0.56, false, QColor(40, 90, 220), QColor(250, 210, 40), false);
    DrawFish(p, QPointF(w * 0.6, h * 0.64), w * 0.34, true, QColor(250, 220, 50), QColor(230, 170, 20), false);
    DrawFish(p, QPointF(w * 0.3, h * 0.74), w * 0.26, false, QColor(240, 90, 140), QColor(200, 60, 110), false);

    Scatter bubbles(555);
    for (int i = 0; i < 14; ++i) {
        const qreal y = bubbles.Between(h * 0.05, h * 0.8);
        // The bubbles rise in two wavering columns, even ones around 0.2 w and odd ones around
        // 0.75 w. The height is drawn first because the sideways shift depends on it.
        const qreal x = w * 0.2 + std::sin(y * 0.05 + i) * w * 0.08 + (i % 2) * w * 0.55;
        DrawBubble(p, QPointF(x, y), 1.6 + bubbles.Next() * 3.6);
    }

    // The border straddles the panel's outline, and the clip would cut away its outer half.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

}  // namespace examples::scenes
