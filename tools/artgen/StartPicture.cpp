/*
 * Paints the start picture back to front into one image: a night-blue background, the title, a
 * tilted word-search sheet, a quill with its shadow and the prompt line. The sheet is laid out
 * flat in its own coordinates and a perspective transform places it, so the grid code never deals
 * with slanted cells. One word table feeds both the letters written into the grid and the capsules
 * drawn round them, which keeps the two in step. Later steps paint over earlier ones, so the order
 * of the calls matters.
 */
#include "Art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <array>
#include <cstdint>
#include <string_view>

namespace artgen {
namespace {

// Sheet units, not picture pixels: 14 cells of 40 plus two margins of 24 make the sheet 608 wide,
// and 7 cells plus two margins of 20 make it 320 high.
constexpr int kCols = 14;
constexpr int kRows = 7;
constexpr qreal kCell = 40.0;
constexpr qreal kMarginX = 24.0;
constexpr qreal kMarginY = 20.0;
constexpr qreal kSheetW = kCols * kCell + 2 * kMarginX;
constexpr qreal kSheetH = kRows * kCell + 2 * kMarginY;

// The last letter lies (length - 1) steps of dRow, dCol from the start. MakeGrid indexes the grid
// straight from these values, so the whole word must fit: WORDS starts in row 2 and ends in row 6,
// the last one.
struct Word {
    std::string_view text;
    int row;
    int col;
    int dRow;
    int dCol;
    QColor colour;
};

// The words ringed on the sheet, as a solver would have found them.
const std::array<Word, 5>& Words() {
    static const std::array<Word, 5> words = {{
        {"QUILL", 1, 1, 0, 1, QColor(214, 64, 40)},
        {"MAZE", 0, 12, 1, 0, QColor(36, 112, 196)},
        {"SEARCH", 5, 6, 0, 1, QColor(30, 140, 90)},
        {"FIND", 1, 7, 1, 1, QColor(150, 70, 170)},
        {"WORDS", 2, 3, 1, 0, QColor(220, 140, 20)},
    }};
    return words;
}

using Grid = std::array<std::array<char, kCols>, kRows>;

Grid MakeGrid() {
    Grid grid{};
    // A fixed seed: the same filler letters on every build.
    std::uint32_t state = 20240611u;
    const char* common = "EEEAAOOIITTNNSSRRHLDCUMPGBYWFKVXJQZ";
    for (auto& row : grid) {
        for (char& c : row) {
            // The unsigned state wraps modulo 2^32, as the generator needs. The 35 must equal the
            // length of common, and E, listed three times, comes up most often. The first step
            // yields 4301, and 4301 % 35 = 31, so the top-left letter is X.
            state = state * 214013u + 2531011u;
            c = common[((state >> 16) & 0x7FFFu) % 35u];
        }
    }
    // The words go in after the filler, which they overwrite. If two words were made to cross, the
    // later entry would win, so they would have to agree on the shared letter.
    for (const Word& w : Words()) {
        for (std::size_t i = 0; i < w.text.size(); ++i) {
            const int r = w.row + w.dRow * static_cast<int>(i);
            const int c = w.col + w.dCol * static_cast<int>(i);
            grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = w.text[i];
        }
    }
    return grid;
}

// The result is in sheet units: cell (0, 0) has its centre at (44, 40).
QPointF CellCentre(int row, int col) { return {kMarginX + (col + 0.5) * kCell, kMarginY + (row + 0.5) * kCell}; }

// The first fill is opaque and covers the whole picture, which a new QImage needs because its
// pixels start uninitialised. The glow and the vignette are translucent layers over it.
void DrawBackground(QPainter& p) {
    QLinearGradient sky(QPointF(0, 0), QPointF(0, kPictureHeight));
    sky.setColorAt(0.0, QColor(14, 28, 66));
    sky.setColorAt(0.55, QColor(22, 44, 96));
    sky.setColorAt(1.0, QColor(10, 20, 46));
    p.fillRect(QRect(0, 0, kPictureWidth, kPictureHeight), sky);

    QRadialGradient glow(QPointF(320, 96), 330);
    glow.setColorAt(0.0, QColor(70, 110, 180, 150));
    glow.setColorAt(0.5, QColor(50, 86, 156, 60));
    glow.setColorAt(1.0, QColor(40, 70, 140, 0));
    p.fillRect(QRect(0, 0, kPictureWidth, kPictureHeight), glow);

    QRadialGradient vignette(QPointF(320, 250), 470);
    vignette.setColorAt(0.0, QColor(0, 0, 0, 0));
    // Still clear at 0.7 of the radius, so the darkening starts 329 pixels from the centre.
    vignette.setColorAt(0.7, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 10, 120));
    p.fillRect(QRect(0, 0, kPictureWidth, kPictureHeight), vignette);
}

void DrawTitle(QPainter& p, const Fonts& fonts) {
    const QFont font = PixelFont(fonts.serif, 106, true);
    const QString name = QStringLiteral("Quillmaze");
    QPainterPath text;
    text.addText(0, 0, font, name);
    const QRectF bounds = text.boundingRect();
    const qreal baseline = 124;
    // Centred by the outline's real bounds, while the height depends on the baseline alone.
    text.translate(kPictureWidth / 2.0 - bounds.center().x(), baseline);

    DrawSoftShadow(p, text, QColor(0, 0, 12, 190), 10, QPointF(3, 6));
    QLinearGradient gold(QPointF(0, baseline - 80), QPointF(0, baseline + 22));
    gold.setColorAt(0.0, QColor(255, 246, 214));
    gold.setColorAt(0.45, QColor(246, 214, 140));
    gold.setColorAt(1.0, QColor(206, 146, 60));
    p.setPen(QPen(QColor(90, 56, 20, 220), 1.6));
    p.setBrush(gold);
    p.drawPath(text);

    // A fine rule with a diamond under the name.
    const qreal y = 150;
    const qreal cx = kPictureWidth / 2.0;
    QLinearGradient left(QPointF(cx - 170, y), QPointF(cx - 14, y));
    left.setColorAt(0.0, QColor(236, 200, 130, 0));
    left.setColorAt(1.0, QColor(236, 200, 130, 230));
    QLinearGradient right(QPointF(cx + 14, y), QPointF(cx + 170, y));
    right.setColorAt(0.0, QColor(236, 200, 130, 230));
    right.setColorAt(1.0, QColor(236, 200, 130, 0));
    // The title's brown outline pen is still set here and would otherwise edge the diamond.
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(cx - 170, y - 1, 156, 2), left);
    p.fillRect(QRectF(cx + 14, y - 1, 156, 2), right);
    QPolygonF diamond;
    diamond << QPointF(cx, y - 6) << QPointF(cx + 6, y) << QPointF(cx, y + 6) << QPointF(cx - 6, y);
    p.setBrush(QColor(240, 206, 136));
    p.drawPolygon(diamond);
}

// Where the flat sheet lands on the picture: the far edge narrower, turned slightly.
QTransform SheetTransform() {
    // Four corners each: a polygon made from a rectangle would repeat the first one.
    QPolygonF flat;
    flat << QPointF(0, 0) << QPointF(kSheetW, 0) << QPointF(kSheetW, kSheetH) << QPointF(0, kSheetH);
    QPolygonF quad;
    // The corners run in the same order as in flat; a different order would twist or mirror the
    // sheet. The far edge spans 358 pixels, the near one 560.
    quad << QPointF(148, 178) << QPointF(506, 170) << QPointF(600, 424) << QPointF(40, 436);
    QTransform t;
    if (!QTransform::quadToQuad(flat, quad, t)) {
        // Identity as a fallback: the sheet is then drawn flat from the picture's top-left corner.
        t.reset();
    }
    return t;
}

void DrawSheet(QPainter& p, const Fonts& fonts) {
    const QTransform sheet = SheetTransform();
    QPainterPath outline;
    outline.addRect(QRectF(0, 0, kSheetW, kSheetH));
    // Drawn before the transform is set, from an outline already mapped, so blur and offset are in
    // picture pixels and are not skewed with the sheet.
    DrawSoftShadow(p, sheet.map(outline), QColor(0, 0, 10, 170), 14, QPointF(6, 12));

    p.save();
    p.setTransform(sheet);
    QLinearGradient paper(QPointF(0, 0), QPointF(kSheetW * 0.3, kSheetH));
    paper.setColorAt(0.0, QColor(252, 244, 222));
    paper.setColorAt(1.0, QColor(234, 216, 176));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRect(QRectF(0, 0, kSheetW, kSheetH));

    // Faint cell rules and a printed frame.
    p.setPen(QPen(QColor(200, 180, 138, 110), 1.0));
    // Inclusive, since 14 columns need 15 lines.
    for (int c = 0; c <= kCols; ++c) {
        const qreal x = kMarginX + c * kCell;
        p.drawLine(QPointF(x, kMarginY), QPointF(x, kMarginY + kRows * kCell));
    }
    for (int r = 0; r <= kRows; ++r) {
        const qreal y = kMarginY + r * kCell;
        p.drawLine(QPointF(kMarginX, y), QPointF(kMarginX + kCols * kCell, y));
    }
    p.setPen(QPen(QColor(170, 140, 92, 200), 2.0));
    // With the paper brush still set, the frame would paint over the cell rules.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 8, kSheetW - 16, kSheetH - 16));

    // Capsules under the letters, so the letters stay crisp on top.
    for (const Word& w : Words()) {
        // Steps from first to last letter: QUILL has five letters, so its capsule ends four cells
        // along.
        const int n = static_cast<int>(w.text.size()) - 1;
        QColor fill = w.colour;
        fill.setAlpha(46);
        // A diagonal passes neighbouring letter centres at about 28 units instead of 40, so its
        // capsule is slightly slimmer.
        const qreal half = (w.dRow != 0 && w.dCol != 0) ? kCell * 0.40 : kCell * 0.42;
        DrawCapsule(p, CellCentre(w.row, w.col), CellCentre(w.row + n * w.dRow, w.col + n * w.dCol), half, w.colour,
                    3.4, fill);
    }

    const Grid grid = MakeGrid();
    p.setFont(PixelFont(fonts.sans, 27, true));
    p.setPen(QColor(28, 40, 78));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const QPointF centre = CellCentre(r, c);
            const QRectF cell(centre.x() - kCell / 2, centre.y() - kCell / 2, kCell, kCell);
            p.drawText(cell, Qt::AlignCenter,
                       QString(QChar::fromLatin1(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
        }
    }
    p.restore();
}

void DrawPrompt(QPainter& p, const Fonts& fonts) {
    const QString prompt = QStringLiteral("Press any key or click to begin");
    const QFont font = PixelFont(fonts.sans, 16, false);
    p.setFont(font);
    p.setPen(QColor(232, 220, 190));
    // The strip begins at 448, below the sheet's lowest corner at 436.
    p.drawText(QRectF(0, 448, kPictureWidth, 24), Qt::AlignCenter, prompt);
}

}  // namespace

QImage DrawStartPicture(const Fonts& fonts) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawBackground(p);
    DrawTitle(p, fonts);
    DrawSheet(p, fonts);

    const QPointF nib(452, 394);
    const QPointF tip(634, 158);
    const qreal vane = 34;
    DrawSoftShadow(p, QuillSilhouette(nib, tip, vane), QColor(40, 30, 10, 120), 8, QPointF(10, 12));
    DrawQuill(p, nib, tip, vane);
    DrawPrompt(p, fonts);
    // Painting ends before the image is returned, while the painter is still in scope.
    p.end();
    return image;
}

}  // namespace artgen
