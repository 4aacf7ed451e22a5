#include "Art.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>

namespace artgen {
namespace {

// Where the Word Directions dialog's eight check boxes stand, seen from the middle of the ring
// they make, in the dialog's pixels (its template at 6 x 13 base units): the ring is taller than
// wide, so the diagonal boxes lie a little steeper than 45 degrees. Clockwise from straight up,
// the order of the directions.
constexpr std::array<std::array<double, 2>, 8> kBoxOffsets = {{
    {0, -84},
    {75.5, -84},
    {75.5, 0},
    {75.5, 87},
    {0, 87},
    {-75.5, 87},
    {-75.5, 0},
    {-75.5, -84},
}};

// How far each letter stands from the one before it along its arm.
constexpr double kStep = 15.0;
// The diagonal arms reach a little less far, so their last letters stay inside the corners.
constexpr double kDiagonalStep = 14.2;

}  // namespace

MonoImage DrawDirectionsPicture(const Fonts& fonts) {
    QImage image(kDirectionsSize, kDirectionsSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = PixelFont(fonts.sans, 14, true);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetricsF metrics(font);
    const double middle = kDirectionsSize / 2.0;

    // One letter centred on a point: half its advance to the left, half the capital height below.
    auto letterAt = [&](QChar letter, double x, double y) {
        const double width = metrics.horizontalAdvance(letter);
        p.drawText(QPointF(x - width / 2, y + metrics.capHeight() / 2), QString(letter));
    };

    // The W in the middle begins all eight words; the other letters run outward towards the boxes.
    static const char* const kWord = "WORD";
    letterAt(QLatin1Char(kWord[0]), middle, middle);
    for (std::size_t arm = 0; arm < kBoxOffsets.size(); ++arm) {
        const auto [dx, dy] = kBoxOffsets[arm];
        const double length = std::hypot(dx, dy);
        const bool diagonal = dx != 0 && dy != 0;
        // The letters of a diagonal keep to the box's line, spaced by the larger of the steps.
        const double step = diagonal ? kDiagonalStep * std::sqrt(2.0) : kStep;
        for (int i = 1; i < 4; ++i) {
            letterAt(QLatin1Char(kWord[i]), middle + dx / length * step * i, middle + dy / length * step * i);
        }
    }
    p.end();

    // Ink where the drawing is darker than middle gray.
    MonoImage mono;
    mono.width = image.width();
    mono.height = image.height();
    mono.ink.resize(static_cast<std::size_t>(mono.width) * static_cast<std::size_t>(mono.height));
    for (int y = 0; y < mono.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < mono.width; ++x) {
            mono.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(mono.width) + static_cast<std::size_t>(x)] =
                qGray(line[x]) < 128;
        }
    }
    return mono;
}

}  // namespace artgen
