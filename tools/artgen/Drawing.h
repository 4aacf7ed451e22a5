// Small drawing pieces shared by the start picture and the icon.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include "Bmp.h"

class QPainter;

namespace artgen {

// The Liberation families, loaded from the Debian font files so the result does not hang
// on whatever fontconfig would pick. Empty family names mean a font file was missing.
// Regular and bold share one family name; PixelFont picks the weight.
struct Fonts {
    QString serif;
    QString sans;
    bool Complete() const { return !serif.isEmpty() && !sans.isEmpty(); }
};
Fonts LoadFonts();

QFont PixelFont(const QString& family, qreal pixelSize, bool bold);

// Three box passes, close to a Gaussian of the given radius; works on premultiplied ARGB.
void BoxBlur(QImage& image, int radius);

// A blurred copy of path, filled with colour, drawn under whatever comes next.
void DrawSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, int blurRadius, QPointF offset);

// The outline of a found word: a capsule from the centre of its first letter to the centre
// of its last, rounded at both ends.
void DrawCapsule(QPainter& painter, QPointF from, QPointF to, qreal halfWidth, const QColor& pen, qreal penWidth,
                 const QColor& fill);

// A goose quill with its nib at nib and the feather's tip at tip; vaneWidth is the widest
// half of the feather, measured from the shaft.
void DrawQuill(QPainter& painter, QPointF nib, QPointF tip, qreal vaneWidth);

// The quill's outline in the same placement, for shadows.
QPainterPath QuillSilhouette(QPointF nib, QPointF tip, qreal vaneWidth);

// A palette picture as true colour again, for previews.
QImage Expand(const IndexedImage& indexed);

}  // namespace artgen
