// Still lifes: a bowl of fruit on a table, a painter's palette.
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

// ---- a bowl of fruit on a table, with a carrot and a strawberry ----

void DrawOrange(QPainter& p, QPointF c, qreal r) {
    // The body scales with r, but the dimples and the stem end keep fixed pixel sizes, so a
    // smaller orange shows them just as large.
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, r, QPointF(-0.5, -0.6), QColor(255, 214, 130), QColor(250, 146, 30), QColor(190, 84, 10)));
    p.drawEllipse(c, r, r);
    // Seeding from the centre gives two oranges in one picture different dimples while each keeps
    // its own from run to run. The sum must not be negative, since it is converted to an unsigned
    // integer.
    Scatter dimples(uint32_t(c.x() * 31 + c.y()));
    p.setBrush(QColor(200, 100, 10, 60));
    for (int i = 0; i < 26; ++i) {
        const qreal a = dimples.Between(0, 2 * kPi);
        // The square root spreads the dimples evenly over the disc instead of crowding them at the
        // centre: a draw of 0.25 lands at half the reach, 0.45 r. The factor 0.9 keeps them off
        // the rim.
        const qreal d = r * std::sqrt(dimples.Next()) * 0.9;
        p.drawEllipse(c + QPointF(std::cos(a) * d, std::sin(a) * d), 0.9, 0.9);
    }
    p.setBrush(QColor(90, 120, 40));
    p.drawEllipse(c + QPointF(r * 0.15, -r * 0.85), 2.2, 1.6);
}

void DrawApple(QPainter& p, QPointF c, qreal r) {
    QPainterPath apple;
    // The outline runs clockwise from the dip at the top and ends where it began, so it needs no
    // closing call. The left half repeats the right one with x negated; change both together or
    // the apple turns lopsided.
    apple.moveTo(c + QPointF(0, -r * 0.7));
    apple.cubicTo(c + QPointF(r * 0.5, -r * 1.15), c + QPointF(r * 1.25, -r * 0.6), c + QPointF(r * 0.95, r * 0.35));
    apple.cubicTo(c + QPointF(r * 0.75, r * 1.0), c + QPointF(r * 0.25, r * 1.05), c + QPointF(0, r * 0.85));
    apple.cubicTo(c + QPointF(-r * 0.25, r * 1.05), c + QPointF(-r * 0.75, r * 1.0), c + QPointF(-r * 0.95, r * 0.35));
    apple.cubicTo(c + QPointF(-r * 1.25, -r * 0.6), c + QPointF(-r * 0.5, -r * 1.15), c + QPointF(0, -r * 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, r, QPointF(-0.5, -0.5), QColor(255, 150, 140), QColor(214, 30, 36), QColor(120, 10, 20)));
    p.drawPath(apple);
    p.setPen(QPen(QColor(100, 60, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The stem starts at -0.65 r, just inside the outline's dip at -0.7 r, so no gap shows between
    // stem and fruit.
    p.drawLine(c + QPointF(0, -r * 0.65), c + QPointF(r * 0.12, -r * 1.05));
    DrawLeaf(p, c + QPointF(r * 0.1, -r * 0.95), r * 0.6, -25, QColor(70, 150, 50));
}

void DrawPear(QPainter& p, QPointF c, qreal r) {
    QPainterPath pear;
    // Here c is the middle of the belly, not of the whole fruit: the outline reaches 1.3 r above
    // it but only 1.05 r below, and the stem goes up to 1.6 r. Allow for that when placing a pear.
    pear.moveTo(c + QPointF(0, -r * 1.3));
    pear.cubicTo(c + QPointF(r * 0.45, -r * 1.3), c + QPointF(r * 0.4, -r * 0.5), c + QPointF(r * 0.8, r * 0.1));
    pear.cubicTo(c + QPointF(r * 1.2, r * 0.7), c + QPointF(r * 0.6, r * 1.05), c + QPointF(0, r * 1.05));
    pear.cubicTo(c + QPointF(-r * 0.6, r * 1.05), c + QPointF(-r * 1.2, r * 0.7), c + QPointF(-r * 0.8, r * 0.1));
    pear.cubicTo(c + QPointF(-r * 0.4, -r * 0.5), c + QPointF(-r * 0.45, -r * 1.3), c + QPointF(0, -r * 1.3));
    p.setPen(Qt::NoPen);
    // The shading is centred 0.3 r lower and made a little larger than r, so that it sits on the
    // belly rather than on the neck.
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
    // A quadratic curve gets halfway to its control point. The lower edge therefore sags 2.1 times
    // the thickness below the chord and the upper edge 0.7 times, which makes the fruit 1.4 times
    // the thickness at its middle. The sag is straight down, not square to the chord, so the ends
    // should be roughly level.
    banana.moveTo(from);
    banana.quadTo(mid + QPointF(0, thickness * 4.2), to);
    banana.quadTo(mid + QPointF(0, thickness * 1.4), from);
    // The gradient spans exactly the fruit's middle, from 0.7 to 2.1 times the thickness below the
    // chord. Change it along with the control points above.
    QLinearGradient g(mid + QPointF(0, thickness * 0.7), mid + QPointF(0, thickness * 2.1));
    g.setColorAt(0.0, QColor(255, 240, 130));
    g.setColorAt(0.6, QColor(246, 206, 50));
    g.setColorAt(1.0, QColor(196, 150, 20));
    p.setPen(QPen(QColor(170, 130, 30), 1.0));
    p.setBrush(g);
    p.drawPath(banana);
    p.setPen(QPen(QColor(90, 60, 20), 3.0, Qt::SolidLine, Qt::RoundCap));
    // With a round cap a point is drawn as a dot as wide as the pen, which gives the pointed ends
    // their dark tips.
    p.drawPoint(from);
    p.drawPoint(to);
}

void DrawGrapes(QPainter& p, QPointF top, qreal r) {
    // Centres in units of the berry radius, measured from `top`. Neighbours stand less than two
    // radii apart, so they overlap and leave no holes; the array order is the painting order, with
    // the lowest berry last and in front.
    const struct {
        qreal x, y;
    } berries[] = {{-1.6, 0.0}, {0.0, -0.1}, {1.6, 0.0},  {-0.8, 1.4}, {0.8, 1.4}, {-1.9, 1.6},
                   {1.9, 1.5},  {0.0, 2.8},  {-1.1, 3.0}, {1.1, 2.9},  {0.0, 4.2}};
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
    // The leaf is drawn along the x axis from its base and then turned. Angles grow clockwise on
    // the screen, so -90 points straight up. The gradient turns with the leaf, and restore() also
    // gives back the caller's pen and brush.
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
    // Mirrored pairs about -90, from the outermost inwards, so that the upright middle leaf is
    // painted last and lies in front.
    const qreal angles[] = {-150, -30, -128, -52, -110, -70, -90};
    // Outer leaves are slightly longer than inner ones: at -150 the length is 0.8 + 0.002 * 60 =
    // 0.92 of ry, at -110 it is 0.84. The middle leaf has its own 1.05. The crown starts inside
    // the body, which is painted afterwards and hides the leaf bases.
    for (qreal a : angles) DrawSpike(p, crown, ry * (a == -90 ? 1.05 : 0.8 + 0.002 * std::abs(a + 90)), a, leaves);
    QPainterPath body;
    body.addEllipse(c, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(Sphere(c, std::max(rx, ry), QPointF(-0.5, -0.4), QColor(255, 226, 120), QColor(222, 160, 40),
                      QColor(130, 80, 20)));
    p.drawPath(body);
    p.save();
    // This replaces the caller's clip instead of narrowing it, so the body has to lie within the
    // caller's panel. The restore() at the end brings the old clip back.
    p.setClipPath(body);
    p.setPen(QPen(QColor(150, 96, 24, 170), 1.4));
    const qreal step = rx * 0.42;
    // Each pair of lines crosses at k steps from the centre, at mid height. Both run 2 ry across
    // and 2 ry down, thus at 45 degrees whatever the shape of the body; the dots below depend on
    // that slope.
    for (qreal k = -4; k <= 4; k += 1) {
        p.drawLine(c + QPointF(k * step - ry, -ry), c + QPointF(k * step + ry, ry));
        p.drawLine(c + QPointF(k * step + ry, -ry), c + QPointF(k * step - ry, ry));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 20, 170));
    // Rows lie half a step apart and odd rows shift by half a step, which puts the dots on the
    // crossings of the lines: i = 0, j = 1 gives (step / 2, step / 2), where two of them meet.
    // Testing for != 0 matters because -3 % 2 is -1 in C++.
    for (qreal i = -4; i <= 4; i += 1)
        for (qreal j = -6; j <= 6; j += 1)
            p.drawEllipse(c + QPointF(i * step + (int(j) % 2 != 0 ? step / 2 : 0), j * step / 2), 1.1, 1.1);
    p.restore();
}

void DrawCarrot(QPainter& p, QPointF tip, QPointF top, qreal width) {
    // The line runs from the thick end to the tip, so after the translation and rotation x
    // measures the distance from the top and the tip is at (l, 0).
    const QLineF axis(top, tip);
    p.save();
    p.translate(top);
    // QLineF measures angles anticlockwise while QPainter turns clockwise, hence the minus sign.
    p.rotate(-axis.angle());
    const qreal l = axis.length();
    // The angles come to 160, 182 and 204 degrees, a fan around the direction away from the tip.
    // The leaves go first so that the carrot covers the point where they join.
    for (int i = 0; i < 3; ++i) DrawLeaf(p, QPointF(0, 0), width * 1.7, 160 + 22 * i, QColor(60, 150, 50));
    QPainterPath carrot;
    carrot.moveTo(0, -width / 2);
    carrot.cubicTo(l * 0.4, -width / 2, l * 0.8, -width * 0.15, l, 0);
    carrot.cubicTo(l * 0.8, width * 0.15, l * 0.4, width / 2, 0, width / 2);
    // This closes the outline with a slight bulge of a tenth of the width behind the origin, so
    // the top looks rounded.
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
        // The marks shrink with the taper to stay inside the outline: at i = 3, halfway along,
        // half is 0.2 of the width. Each one stops short of the axis, so they mark one side only.
        const qreal half = width / 2 * (1 - x / l) * 0.8;
        p.drawLine(QPointF(x, -half), QPointF(x + 3, -half * 0.3));
    }
    p.restore();
}

void DrawStrawberry(QPainter& p, QPointF c, qreal r) {
    QPainterPath berry;
    // The outline starts at the bottom point, goes up the left side and comes back down the right,
    // ending where it began.
    berry.moveTo(c + QPointF(0, r * 1.2));
    berry.cubicTo(c + QPointF(-r * 1.3, r * 0.2), c + QPointF(-r * 1.1, -r * 0.9), c + QPointF(0, -r * 0.75));
    berry.cubicTo(c + QPointF(r * 1.1, -r * 0.9), c + QPointF(r * 1.3, r * 0.2), c + QPointF(0, r * 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(
        Sphere(c, r * 1.1, QPointF(-0.5, -0.5), QColor(255, 140, 130), QColor(226, 30, 40), QColor(130, 10, 20)));
    p.drawPath(berry);
    p.setBrush(QColor(255, 230, 140));
    for (int row = 0; row < 4; ++row) {
        for (int k = -2; k <= 2; ++k) {
            // Odd rows shift by 0.16 r, half the seed spacing, so that the seeds alternate from
            // row to row.
            const QPointF s = c + QPointF(k * r * 0.32 + (row % 2) * r * 0.16, -r * 0.35 + row * r * 0.38);
            // The integer division allows up to five seeds in rows 0 and 1 and up to three in rows
            // 2 and 3, where the berry narrows. The contains() test then drops those whose centre
            // still falls outside the outline.
            if (berry.contains(s) && std::abs(k) < 3 - row / 2) p.drawEllipse(s, 1.0, 1.5);
        }
    }
    // Leaves at -150, -120, -90, -60 and -30 degrees form the cap. They come last so that they lie
    // over the berry's top edge and any seeds there.
    for (int i = 0; i < 5; ++i) DrawLeaf(p, c + QPointF(0, -r * 0.72), r * 0.7, -90 - 60 + 30 * i, QColor(60, 150, 50));
}

}  // namespace

void DrawFruitBowl(QPainter& p, int w, int h) {
    // The scene is painted from back to front, mostly in fractions of w and h, and nearly
    // everything is clipped to the rounded panel. Moving a call changes what covers what.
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
        // The lines stay within the table: at h = 200 its depth is 56, so they lie about 7.5 apart
        // and the last is 52.8 below the edge, before its drift of up to 3.
        const qreal y = tableY + 8 + i * (h - tableY) / 7.5;
        QPainterPath line;
        line.moveTo(0, y);
        line.cubicTo(w * 0.3, y + grain.Between(-3, 3), w * 0.6, y + grain.Between(-3, 3), w, y + grain.Between(-2, 2));
        // Without this the wood brush would still be set, and drawPath() would fill the area
        // between each open curve and its chord.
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
    // The fruit stands in positions relative to the rim, so it moves with the bowl. The order sets
    // the depth: the tall fruit at the back, the banana across it, then the oranges and the apple
    // in front.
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
    // The front edge sags three quarters of the way to its controls, 0.15 of rimW, close to the
    // 0.16 half height of the dark ellipse. Keep the two alike, or the opening and the front of
    // the bowl no longer meet.
    bowl.cubicTo(cx + rimW * 0.6, rimY + rimW * 0.2, cx - rimW * 0.6, rimY + rimW * 0.2, cx - rimW, rimY);
    QLinearGradient glaze(QPointF(cx - rimW, 0), QPointF(cx + rimW, 0));
    glaze.setColorAt(0.0, QColor(110, 160, 230));
    glaze.setColorAt(0.35, QColor(60, 110, 200));
    glaze.setColorAt(1.0, QColor(24, 48, 110));
    p.setBrush(glaze);
    p.drawPath(bowl);
    // A white band and a glint on the glaze.
    p.save();
    // Intersecting keeps the panel's clip in force along with the bowl's, and trims the wide
    // strokes at the bowl's edge.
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

    // Carrot and strawberry lie on the table in front of the bowl, so they follow it in the
    // painting order.
    DrawCarrot(p, QPointF(w * 0.62, h * 0.935), QPointF(w * 0.2, h * 0.82), h * 0.05);
    DrawStrawberry(p, QPointF(w * 0.8, h * 0.86), w * 0.07);

    // The border is stroked without the clip, which would cut away the outer half of the line
    // along the panel's edge. The painter goes back to the caller with clipping off and this pen
    // and brush still set.
    p.setClipping(false);
    p.setPen(QPen(QColor(200, 160, 110, 160), 1.5));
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
    // From here to the matching restore() the origin is the middle of the board and the axes turn
    // with it; rx and ry are roughly its half width and half height.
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
    // Cutting the hole out of the path, rather than painting a spot over the board, lets the wall
    // and the shadow show through it.
    board = board.subtracted(hole);
    // Mapping the outline through the painter's transform hands over the board already moved and
    // turned, unlike the bowl's foot, which is drawn without a transform.
    SoftShadow(p, p.transform().map(board), QPointF(3, 5), 5, 70);
    QLinearGradient wood(QPointF(-rx, -ry), QPointF(rx, ry));
    wood.setColorAt(0.0, QColor(238, 204, 150));
    wood.setColorAt(1.0, QColor(200, 150, 90));
    p.setPen(QPen(QColor(170, 120, 70), 1.2));
    p.setBrush(wood);
    p.drawPath(board);

    const QColor blobs[] = {{226, 36, 40},  {250, 140, 30}, {252, 216, 40},  {60, 170, 70},
                            {40, 110, 220}, {130, 60, 180}, {244, 120, 180}, {140, 90, 50}};
    // Each spot belongs to the blob with the same index, so both arrays need the same length. The
    // values are fractions of rx and ry, running clockwise from the left and leaving the thumb
    // hole free.
    const QPointF spots[] = {{-0.62, -0.25}, {-0.3, -0.62}, {0.1, -0.7},  {0.48, -0.55},
                             {0.72, -0.15},  {0.62, 0.32},  {0.25, 0.62}, {-0.12, 0.7}};
    Scatter wobble(99);
    for (size_t i = 0; i < std::size(blobs); ++i) {
        const QPointF c(spots[i].x() * rx, spots[i].y() * ry);
        const qreal r = rx * 0.15;
        QPainterPath blob;
        for (int k = 0; k <= 12; ++k) {
            const qreal a = 2 * kPi * k / 12;
            // For draws from 0 to 1 the distance varies between 0.88 r and 1.08 r, which gives the
            // blob an uneven edge. The points are also squashed to 0.85 of their height.
            const qreal d = r * (0.88 + 0.2 * wobble.Next());
            const QPointF pt = c + QPointF(std::cos(a) * d, std::sin(a) * d * 0.85);
            if (k == 0)
                blob.moveTo(pt);
            else
                blob.lineTo(pt);
        }
        blob.closeSubpath();
        p.setPen(Qt::NoPen);
        // Highlight and shade are derived from the blob's own colour, so a new paint needs just
        // one entry in the table.
        p.setBrush(Sphere(c, r, QPointF(-0.5, -0.6), blobs[i].lighter(150), blobs[i], blobs[i].darker(150)));
        p.drawPath(blob);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.3), r * 0.22, r * 0.15);
    }
    p.restore();

    // A brush lying across, its tip dipped in blue.
    p.save();
    // The origin is the end of the handle and x runs along the brush, up to the right. With a
    // length of 0.95 w the tip ends at about 0.2 w + 0.79 w = 0.99 w, just inside the panel.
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
    // The three parts share their edges along the length: handle to 0.62, metal from there to
    // 0.76, bristles to 1. Moving one boundary means changing both neighbours.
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
    // The same blue as the fifth blob on the palette, reached a little before the middle of the
    // bristles.
    tip.setColorAt(0.45, QColor(40, 110, 220));
    tip.setColorAt(1.0, QColor(30, 80, 180));
    p.setBrush(tip);
    p.drawPath(bristles);
    p.restore();

    // As in the fruit bowl, the clip goes off first so that the border keeps its full width.
    p.setClipping(false);
    p.setPen(QPen(QColor(200, 190, 220, 170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

}  // namespace examples::scenes
