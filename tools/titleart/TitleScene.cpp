/*
 * Paints the title picture in layers and returns a finished image for a given SceneState. The
 * constructor does the work that no state changes: it paints the ground with the shadows of the
 * sheet and inkwell into one image, and the gilded name into a transparent one. Render copies the
 * first, adds the sheet and the things on it from back to front, then lays the name over them.
 * Letters, capsules, ring and marker are all placed through CellCentre, so they stay aligned. The
 * helpers here keep nothing that changes between calls, so their drawing depends on their
 * arguments alone.
 */
#include "TitleScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace titleart {
namespace {

// The letter grid: 10 x 8 cells of 36 pixels. Its rows and columns are placed so that the
// inserts fall on cells: the marker on row 2, column 0; the written letters on row 3, columns 7
// and 8; the ringed name along row 5.
constexpr int kCols = 10;
constexpr int kRows = 8;
constexpr qreal kCell = 36.0;
constexpr qreal kGridX = 30.0;
constexpr qreal kGridY = 166.0;
// The grid covers x 30 to 390 and y 166 to 454, which leaves 14 to 18 pixels of paper round it.
// Moving the grid or changing its size means moving this rectangle too, as neither is derived from
// the other.
const QRectF kSheet(14, 150, 394, 318);

constexpr qreal kNameCentreX = 325.5;  // the ornament's insert is centred here
constexpr qreal kNameBaseline = 90.0;
constexpr qreal kRuleY = 122.5;

// The nib lies in row 3, column 9, whose cell spans x 354 to 390 and y 274 to 310. That is the
// cell just after the two being written, so these numbers must follow if the writing cells move.
const QPointF kNib(379, 297);
const QPointF kTip(614, 74);
constexpr qreal kVane = 36.0;

// A word laid on the grid: letter i stands at row + i * dRow, col + i * dCol. Nothing checks the
// bounds, so the last letter must still fall inside kRows by kCols. FIND starts at (0, 1) with
// step (1, 1) and ends at (3, 4).
struct Word {
    std::string_view text;
    int row, col, dRow, dCol;
    QColor colour;
};

// Words the solver has found already; the name is found last, by the fourth insert.
const std::array<Word, 3>& FoundWords() {
    static const std::array<Word, 3> words = {{
        {"FIND", 0, 1, 1, 1, QColor(150, 74, 170)},
        {"WORDS", 1, 5, 0, 1, QColor(44, 112, 190)},
        {"SOLVE", 7, 5, 0, 1, QColor(34, 138, 92)},
    }};
    return words;
}
const Word kName{"QUILLMAZE", 5, 0, 0, 1, QColor(214, 150, 36)};

// The two cells the quill is writing, and the cell under its nib, still empty.
constexpr int kWritingRow = 3;
constexpr int kWritingCol = 7;
constexpr char kWritten[2] = {'R', 'E'};
constexpr int kMarkerRow = 2;
constexpr int kMarkerCol = 0;

using Grid = std::array<std::array<char, kCols>, kRows>;

// Fills the grid in three passes whose order matters: random letters first, then the words over
// them, then the blanks for the cells that DrawWriting fills.
Grid MakeGrid() {
    Grid grid{};
    std::uint32_t state = 61221u;  // fixed: the same letters on every build
    // Repeated letters set the odds: E has 3 chances in 35, Z has one. The 35 in the remainder
    // below must equal the length of this string.
    const char* common = "EEEAAOOIITTNNSSRRHLDCUMPGBYWFKVXJQZ";
    for (auto& row : grid) {
        // A letter is drawn even for cells that a word will cover, so moving a word leaves the
        // other filler letters as they were.
        for (char& c : row) {
            // The product wraps at 32 bits, which is well defined for unsigned values. The letter
            // comes from the upper bits because the low bits of such a generator repeat after
            // short cycles. For the first cell the state becomes 219718996, its upper half is
            // 3352, and 3352 % 35 = 27 picks W.
            state = state * 214013u + 2531011u;
            c = common[((state >> 16) & 0x7FFFu) % 35u];
        }
    }
    auto place = [&grid](const Word& w) {
        for (std::size_t i = 0; i < w.text.size(); ++i) {
            grid[static_cast<std::size_t>(w.row + w.dRow * static_cast<int>(i))]
                [static_cast<std::size_t>(w.col + w.dCol * static_cast<int>(i))] = w.text[i];
        }
    };
    for (const Word& w : FoundWords()) place(w);
    place(kName);
    // A space makes DrawLetters pass over the cell. The third blank, column 9, is the last column,
    // so kWritingCol can go no higher than 7.
    grid[kWritingRow][kWritingCol] = ' ';
    grid[kWritingRow][kWritingCol + 1] = ' ';
    grid[kWritingRow][kWritingCol + 2] = ' ';
    return grid;
}

// The half steps to the middle of the cell: row 3, column 7 gives x = 30 + 7.5 * 36 = 300 and y =
// 166 + 3.5 * 36 = 292.
QPointF CellCentre(int row, int col) { return {kGridX + (col + 0.5) * kCell, kGridY + (row + 0.5) * kCell}; }

const QColor kInk(26, 38, 78);

// The first fill is opaque and covers the whole picture, which the constructor relies on because
// it does not clear the new image. The later fills are translucent and tint what lies below, so
// their order shows.
void DrawGround(QPainter& p) {
    QLinearGradient night(QPointF(0, 0), QPointF(0, kHeight));
    night.setColorAt(0.0, QColor(12, 24, 60));
    night.setColorAt(0.5, QColor(20, 40, 90));
    night.setColorAt(1.0, QColor(9, 18, 44));
    p.fillRect(QRect(0, 0, kWidth, kHeight), night);

    // Lamplight from the upper right, where the quill stands, and a glow behind the name.
    QRadialGradient lamp(QPointF(560, 150), 380);
    lamp.setColorAt(0.0, QColor(120, 110, 150, 90));
    lamp.setColorAt(0.6, QColor(60, 80, 140, 40));
    lamp.setColorAt(1.0, QColor(40, 60, 120, 0));
    p.fillRect(QRect(0, 0, kWidth, kHeight), lamp);
    QRadialGradient halo(QPointF(kNameCentreX, 70), 260);
    halo.setColorAt(0.0, QColor(90, 120, 190, 110));
    halo.setColorAt(1.0, QColor(60, 90, 160, 0));
    p.fillRect(QRect(0, 0, kWidth, kHeight), halo);

    QRadialGradient vignette(QPointF(320, 250), 460);
    vignette.setColorAt(0.0, QColor(0, 0, 0, 0));
    // The centre stays clear out to 0.72 * 460, about 331 pixels. The top corners are about 406
    // pixels away, so they get a little over half of the final darkness.
    vignette.setColorAt(0.72, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 12, 130));
    p.fillRect(QRect(0, 0, kWidth, kHeight), vignette);
}

// The inkwell is drawn about its own place and moved to where it stands.
const QPointF kInkwellAt(-4, -26);

// The path is in the inkwell's own coordinates. DrawInkwell uses it as it is, because its painter
// is already moved by kInkwellAt; using InkwellBody there would shift the glass twice.
QPainterPath InkwellShape() {
    QPainterPath body;
    body.moveTo(488, 396);
    body.cubicTo(486, 430, 490, 452, 500, 458);
    body.lineTo(592, 458);
    body.cubicTo(602, 452, 606, 430, 604, 396);
    body.cubicTo(600, 382, 578, 376, 546, 376);
    body.cubicTo(514, 376, 492, 382, 488, 396);
    body.closeSubpath();
    return body;
}

// The same outline in picture coordinates, for the shadow, which is painted without a moved
// painter. Both forms take kInkwellAt, so glass and shadow move together.
QPainterPath InkwellBody() { return InkwellShape().translated(kInkwellAt); }

void DrawInkwell(QPainter& p) {
    p.save();
    p.translate(kInkwellAt);
    const QPainterPath body = InkwellShape();
    QLinearGradient glass(QPointF(488, 0), QPointF(604, 0));
    glass.setColorAt(0.0, QColor(10, 14, 34));
    glass.setColorAt(0.35, QColor(34, 46, 92));
    glass.setColorAt(0.6, QColor(18, 26, 60));
    glass.setColorAt(1.0, QColor(6, 8, 24));
    p.setPen(QPen(QColor(70, 90, 150, 200), 1.2));
    p.setBrush(glass);
    p.drawPath(body);
    // A window of light on the glass.
    QPainterPath gleam;
    gleam.moveTo(500, 400);
    gleam.cubicTo(498, 420, 500, 438, 506, 448);
    gleam.lineTo(512, 447);
    gleam.cubicTo(507, 436, 506, 420, 508, 401);
    gleam.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 205, 240, 150));
    p.drawPath(gleam);
    // Gold collar and the ink's surface.
    const QRectF collar(520, 362, 52, 18);
    QLinearGradient gold(collar.topLeft(), collar.bottomLeft());
    gold.setColorAt(0.0, QColor(255, 236, 180));
    gold.setColorAt(0.5, QColor(222, 170, 80));
    gold.setColorAt(1.0, QColor(150, 100, 36));
    p.setPen(QPen(QColor(100, 64, 20), 1.0));
    p.setBrush(gold);
    p.drawRoundedRect(collar, 4, 4);
    p.setBrush(QColor(8, 10, 26));
    p.setPen(QPen(QColor(200, 150, 70), 1.4));
    p.drawEllipse(QRectF(522, 358, 48, 10));
    p.restore();
}

void DrawSheet(QPainter& p) {
    QLinearGradient paper(kSheet.topLeft(), QPointF(kSheet.right() * 0.5, kSheet.bottom()));
    paper.setColorAt(0.0, QColor(253, 247, 228));
    paper.setColorAt(1.0, QColor(238, 222, 184));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(kSheet, 3, 3);

    p.setPen(QPen(QColor(204, 184, 140, 120), 1.0));
    // The loops run to kCols and kRows inclusive because the closing lines count too: 10 columns
    // need 11 lines, and 8 rows need 9.
    for (int c = 0; c <= kCols; ++c) {
        const qreal x = kGridX + c * kCell;
        p.drawLine(QPointF(x, kGridY), QPointF(x, kGridY + kRows * kCell));
    }
    for (int r = 0; r <= kRows; ++r) {
        const qreal y = kGridY + r * kCell;
        p.drawLine(QPointF(kGridX, y), QPointF(kGridX + kCols * kCell, y));
    }
    p.setPen(QPen(QColor(176, 144, 92, 210), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kSheet.adjusted(7, 7, -7, -7));
}

// The outline of a found word as one closed run of points, starting at the top of its first
// letter and going round clockwise, so that a part of it can be drawn as a pen would.
QPolygonF CapsuleRun(QPointF from, QPointF to, qreal half) {
    QPolygonF run;
    const int arc = 24;
    run << QPointF(from.x(), from.y() - half);
    run << QPointF(to.x(), to.y() - half);
    // Both arcs begin at i = 1, as the point for i = 0 has just been added as the end of the
    // straight edge.
    for (int i = 1; i <= arc; ++i) {
        const qreal a = -std::numbers::pi / 2 + std::numbers::pi * i / arc;
        run << QPointF(to.x() + half * std::cos(a), to.y() + half * std::sin(a));
    }
    run << QPointF(from.x(), from.y() + half);
    for (int i = 1; i <= arc; ++i) {
        const qreal a = std::numbers::pi / 2 + std::numbers::pi * i / arc;
        run << QPointF(from.x() + half * std::cos(a), from.y() + half * std::sin(a));
    }
    return run;
}

// The first `share` of the run's length.
QPolygonF PartOfRun(const QPolygonF& run, qreal share) {
    qreal total = 0;
    for (int i = 1; i < run.size(); ++i) total += QLineF(run[i - 1], run[i]).length();
    qreal left = total * share;
    QPolygonF part;
    part << run.front();
    for (int i = 1; i < run.size() && left > 0; ++i) {
        const QLineF step(run[i - 1], run[i]);
        if (step.length() <= left) {
            part << run[i];
            left -= step.length();
        } else {
            // Reached only when the segment is longer than what is left, and so longer than zero,
            // which keeps the division sound.
            part << step.pointAt(left / step.length());
            left = 0;
        }
    }
    return part;
}

void DrawFoundWord(QPainter& p, const Word& w) {
    // The capsule ends at the centre of the last letter, size - 1 steps from the first. FIND takes
    // 3 steps, from (84, 184) to (192, 292).
    const int n = static_cast<int>(w.text.size()) - 1;
    const QPointF from = CellCentre(w.row, w.col);
    const QPointF to = CellCentre(w.row + n * w.dRow, w.col + n * w.dCol);
    QColor fill = w.colour;
    fill.setAlpha(40);
    QColor pen = w.colour;
    pen.setAlpha(200);
    artgen::DrawCapsule(p, from, to, kCell * 0.42, pen, 3.0, fill);
}

// Insert 4: the ring drawn round the name in six steps, the last closing it with a glow.
void DrawNameRing(QPainter& p, int step) {
    if (step < 0) return;
    const int n = static_cast<int>(kName.text.size()) - 1;
    const QPointF from = CellCentre(kName.row, kName.col);
    const QPointF to = CellCentre(kName.row, kName.col + n);
    const qreal half = kCell * 0.44;
    const QPolygonF run = CapsuleRun(from, to, half);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (step >= 5) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(from.x() - half, from.y() - half, to.x() - from.x() + 2 * half, 2 * half), half,
                               half);
        QLinearGradient wash(QPointF(0, from.y() - half), QPointF(0, from.y() + half));
        wash.setColorAt(0.0, QColor(255, 226, 140, 120));
        wash.setColorAt(1.0, QColor(236, 176, 60, 90));
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawPath(capsule);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 214, 110, 90), 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(capsule);
        p.setPen(QPen(QColor(176, 112, 20), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(capsule);
    } else {
        // Steps 0 to 4 draw 0.2, 0.4, 0.6, 0.8 and all of the run. The whole run is about 675
        // pixels, so step 0 draws 135 of them and ends on the top edge near x = 183, while step 2
        // has rounded the right end and is on its way back along the bottom.
        const qreal share = (step + 1) / 5.0;
        const QPolygonF part = PartOfRun(run, share);
        p.setPen(QPen(QColor(196, 130, 24), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(part);
        // The bright head of the stroke, where the pen is.
        QRadialGradient head(part.back(), 7);
        head.setColorAt(0.0, QColor(255, 246, 200, 240));
        head.setColorAt(1.0, QColor(255, 220, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(head);
        p.drawEllipse(part.back(), 7, 7);
    }
    p.restore();
}

// Insert 3: a gold square that pulses behind one letter, as a hint shows it.
void DrawMarker(QPainter& p, int frame) {
    static constexpr qreal kLevels[5] = {0.0, 0.5, 1.0, 0.8, 0.35};
    // Frame 0 has level 0 and draws nothing, so a default SceneState shows no marker. The frame
    // must not be negative, because % keeps the sign and would index before the table.
    const qreal level = kLevels[frame % 5];
    if (level <= 0) return;
    const QPointF c = CellCentre(kMarkerRow, kMarkerCol);
    p.save();
    QRadialGradient glow(c, 14);
    glow.setColorAt(0.0, QColor(255, 220, 120, static_cast<int>(170 * level)));
    glow.setColorAt(0.8, QColor(250, 196, 80, static_cast<int>(110 * level)));
    glow.setColorAt(1.0, QColor(250, 196, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 14, 14);
    p.setPen(QPen(QColor(196, 126, 24, static_cast<int>(230 * level)), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 11, 22, 22), 5, 5);
    p.restore();
}

// Draws the letters that do not change, using the whole cell as the box to centre in. DrawWriting
// uses the same box and font size, so its letters match their neighbours.
void DrawLetters(QPainter& p, const artgen::Fonts& fonts, const Grid& grid) {
    p.setFont(artgen::PixelFont(fonts.sans, 22, true));
    p.setPen(kInk);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const char letter = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (letter == ' ') continue;
            const QPointF centre = CellCentre(r, c);
            p.drawText(QRectF(centre.x() - kCell / 2, centre.y() - kCell / 2, kCell, kCell), Qt::AlignCenter,
                       QString(QChar::fromLatin1(letter)));
        }
    }
}

// Insert 2: the quill's last two letters, each fading in with wet ink, then the loop begins again.
void DrawWriting(QPainter& p, const artgen::Fonts& fonts, int frame) {
    static constexpr qreal kFirst[5] = {0.0, 0.45, 1.0, 1.0, 1.0};
    static constexpr qreal kSecond[5] = {0.0, 0.0, 0.0, 0.45, 1.0};
    // The second letter starts only once the first is fully dry: frame 2 shows one letter, frame 3
    // the second at 0.45, frame 4 both. Frame 0 shows neither, which restarts the loop.
    const qreal levels[2] = {kFirst[frame % 5], kSecond[frame % 5]};
    p.setFont(artgen::PixelFont(fonts.sans, 22, true));
    for (int i = 0; i < 2; ++i) {
        if (levels[i] <= 0) continue;
        // Fresh ink is bluer and glossier than dry.
        const qreal wet = 1.0 - levels[i];
        // At level 1 the added terms vanish and the colour equals kInk, so a dry letter looks like
        // the rest of the grid. At level 0.45 it is about (37, 60, 144) with alpha 114. A change
        // to kInk must be repeated here.
        QColor ink(static_cast<int>(26 + 20 * wet), static_cast<int>(38 + 40 * wet), static_cast<int>(78 + 120 * wet),
                   static_cast<int>(255 * levels[i]));
        p.setPen(ink);
        const QPointF centre = CellCentre(kWritingRow, kWritingCol + i);
        p.drawText(QRectF(centre.x() - kCell / 2, centre.y() - kCell / 2, kCell, kCell), Qt::AlignCenter,
                   QString(QChar::fromLatin1(kWritten[i])));
    }
}

QPainterPath NamePath(const artgen::Fonts& fonts) {
    QPainterPath text;
    text.addText(0, 0, artgen::PixelFont(fonts.serif, 94, true), QStringLiteral("Quillmaze"));
    const QRectF bounds = text.boundingRect();
    // Centres the name sideways by its real outline, not its text advance. Vertically the baseline
    // is placed, not the box, so a descending stroke does not push the letters up.
    text.translate(kNameCentreX - bounds.center().x(), kNameBaseline);
    return text;
}

QImage DrawNameLayer(const artgen::Fonts& fonts) {
    QImage layer(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath text = NamePath(fonts);
    artgen::DrawSoftShadow(p, text, QColor(0, 0, 14, 200), 10, QPointF(3, 6));
    QLinearGradient gold(QPointF(0, kNameBaseline - 70), QPointF(0, kNameBaseline + 20));
    gold.setColorAt(0.0, QColor(255, 248, 220));
    gold.setColorAt(0.42, QColor(248, 212, 132));
    gold.setColorAt(0.75, QColor(226, 170, 78));
    gold.setColorAt(1.0, QColor(180, 120, 44));
    p.setPen(QPen(QColor(92, 56, 18, 230), 1.6));
    p.setBrush(gold);
    p.drawPath(text);
    // A fine inner highlight along the upper edges of the letters.
    p.setClipPath(text);
    p.setPen(QPen(QColor(255, 255, 240, 110), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text.translated(0, 1.5));
    return layer;
}

// The rule under the name with its diamond; insert 1 makes the diamond glint.
void DrawOrnament(QPainter& p, int twinkle) {
    const qreal cx = kNameCentreX;
    const qreal y = kRuleY;
    QLinearGradient left(QPointF(cx - 190, y), QPointF(cx - 14, y));
    left.setColorAt(0.0, QColor(236, 200, 130, 0));
    left.setColorAt(1.0, QColor(236, 200, 130, 230));
    QLinearGradient right(QPointF(cx + 14, y), QPointF(cx + 190, y));
    right.setColorAt(0.0, QColor(236, 200, 130, 230));
    right.setColorAt(1.0, QColor(236, 200, 130, 0));
    p.setPen(Qt::NoPen);
    // Each half of the rule is 176 pixels long and stops 14 from the centre, which clears the
    // diamond's half width of 7.
    p.fillRect(QRectF(cx - 190, y - 1, 176, 2), left);
    p.fillRect(QRectF(cx + 14, y - 1, 176, 2), right);
    QPolygonF diamond;
    diamond << QPointF(cx, y - 7) << QPointF(cx + 7, y) << QPointF(cx, y + 7) << QPointF(cx - 7, y);
    p.setBrush(QColor(242, 208, 140));
    p.drawPolygon(diamond);

    // The squared sine rises from 0 at twinkle 0 to 1 at 5 and falls back evenly: 1 and 9 both
    // give about 0.095. At 0 the function returns here, before save(), with the plain rule and
    // diamond already drawn.
    const qreal s = std::sin(std::numbers::pi * (twinkle % 10) / 10.0);
    const qreal level = s * s;
    if (level <= 0.01) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(cx, y), 16);
    glow.setColorAt(0.0, QColor(255, 250, 220, static_cast<int>(200 * level)));
    glow.setColorAt(1.0, QColor(255, 230, 160, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(cx, y), 16, 16);
    // A four-pointed star, long across and short up and down, turning a little as it grows.
    p.translate(cx, y);
    // The turn goes on while the size rises and falls: -6.4 degrees at twinkle 1, level at 5, +6.4
    // at 9. Moving the origin to the diamond first makes the star turn about its own centre.
    p.rotate(-8 + 16 * (twinkle % 10) / 10.0);
    const qreal across = 8 + 22 * level;
    const qreal upright = 5 + 10 * level;
    const qreal waist = 1.6 + 1.2 * level;
    QPainterPath star;
    star.moveTo(-across, 0);
    star.quadTo(-waist, -waist, 0, -upright);
    star.quadTo(waist, -waist, across, 0);
    star.quadTo(waist, waist, 0, upright);
    star.quadTo(-waist, waist, -across, 0);
    star.closeSubpath();
    p.setBrush(QColor(255, 252, 236, static_cast<int>(255 * level)));
    p.drawPath(star);
    p.restore();
}

void DrawTagline(QPainter& p, const artgen::Fonts& fonts) {
    QFont font = artgen::PixelFont(fonts.sans, 13, false);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(font);
    p.setPen(QColor(226, 214, 186));
    p.drawText(QRectF(436, 444, 212, 24), Qt::AlignCenter, QStringLiteral("MAKE \u00B7 SOLVE \u00B7 PRINT"));
}

}  // namespace

TitleScene::TitleScene(const artgen::Fonts& fonts) : fonts_(fonts) {
    backdrop_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter p(&backdrop_);
        p.setRenderHint(QPainter::Antialiasing);
        DrawGround(p);
        QPainterPath sheet;
        sheet.addRect(kSheet);
        artgen::DrawSoftShadow(p, sheet, QColor(0, 0, 10, 170), 14, QPointF(6, 10));
        artgen::DrawSoftShadow(p, InkwellBody(), QColor(0, 0, 8, 160), 10, QPointF(8, 8));
    }
    nameLayer_ = DrawNameLayer(fonts_);
}

QImage TitleScene::Render(const SceneState& state) const {
    // A deep copy, so painting leaves the stored backdrop untouched and Render can stay const and
    // be called again for the next state.
    QImage image = backdrop_.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawSheet(p);
    // This shadow falls on the paper, so it has to follow DrawSheet and cannot be part of the
    // backdrop, where the sheet would hide it. It takes the same three values as DrawQuill below,
    // which keeps shadow and quill in step.
    artgen::DrawSoftShadow(p, artgen::QuillSilhouette(kNib, kTip, kVane), QColor(20, 16, 8, 110), 8, QPointF(10, 12));
    // The capsules, ring and marker go under the letters, so their washes tint the paper and not
    // the ink.
    for (const Word& w : FoundWords()) DrawFoundWord(p, w);
    DrawNameRing(p, state.ring);
    DrawMarker(p, state.marker);
    DrawLetters(p, fonts_, MakeGrid());
    DrawWriting(p, fonts_, state.writing);
    DrawInkwell(p);
    artgen::DrawQuill(p, kNib, kTip, kVane);
    p.drawImage(0, 0, nameLayer_);
    DrawOrnament(p, state.twinkle);
    DrawTagline(p, fonts_);
    // Ends painting before the image is handed back, so no active painter still refers to it.
    p.end();
    return image;
}

}  // namespace titleart
