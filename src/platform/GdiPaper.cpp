// Drawing on paper: the calls of Gdi.h on a printer's page, as vectors through QPainter.
//
// The context maps logical units to the printer's dots itself (gdi::ToDevice, as for every other
// context), so a figure covers the dots it would cover on a bitmap at the printer's resolution;
// but nothing is rasterised: text goes out as text, figures, lines and brush fills as paths, and
// pictures as images at their own resolution. Pens and fills follow the screen's rules (see
// GdiDraw.cpp): a one-pixel pen is one dot wide and its dashes are counted in dots, wide pens are
// solid with round ends and joins (square corners on rectangles), a figure without a pen is
// filled a dot short on the right and bottom. The raster operations are the screen's; how paper
// stands in for them is told in Printing.h.
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/qt/GdiInternal.h"
#include "platform/qt/PrinterContext.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {
namespace {

// A brush's 8 x 8 cell spans 8 points on paper: a hatch prints at the spacing the page preview
// shows at 72 pixels to the inch, not at a printer dot per bit, which would print grey.
constexpr double kBrushBitsPerInch = 72.0;

// The page's painter, clipped to what the context may draw on; null while no page is open.
QPainter* Page(DcObject& dc) {
    qt::PrinterTarget* target = qt::PrinterTargetOf(&dc);
    return target ? target->PagePainter(gdi::EffectiveClip(dc)) : nullptr;
}

// The colour a pen or figure fill draws in under the binary raster operation.
QColor DrawColour(int rop2, ColorRef colour) {
    if (rop2 == R2_BLACK) return Qt::black;
    if (rop2 == R2_WHITE) return Qt::white;
    return qt::ToQColor(colour);
}

// The dots a device rectangle covers, and the line through the centres of its edge dots (where
// a pen's outline runs).
QRectF Covered(const QRect& box) { return QRectF(box.left(), box.top(), box.width(), box.height()); }
QRectF CentreLine(const QRect& box) {
    return QRectF(box.left() + 0.5, box.top() + 0.5, std::max(0, box.width() - 1), std::max(0, box.height() - 1));
}

void Stroke(QPainter& p, const DcObject& dc, const QPainterPath& path, bool squareCorners) {
    const PenObject& pen = *dc.pen;
    const int width = std::max(1, gdi::ToDeviceLength(dc, pen.width));
    QPen q(DrawColour(dc.rop2, pen.colour), width);
    if (width == 1) {
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        if (pen.style == PenStyle::Dash || pen.style == PenStyle::Dot) {
            if (dc.bkMode == OPAQUE) {  // the gaps show the background colour
                QPen gaps = q;
                gaps.setColor(DrawColour(dc.rop2, dc.bkColour));
                p.strokePath(path, gaps);
            }
            q.setDashPattern(pen.style == PenStyle::Dash ? QList<qreal>{18, 6} : QList<qreal>{3, 3});
        }
    } else {
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(squareCorners ? Qt::MiterJoin : Qt::RoundJoin);
    }
    p.strokePath(path, q);
}

// The lines of a hatch over `bounds`, through the centres of the bits the screen sets (see
// HatchRows in GdiObjects.cpp), each a bit wide; ux and uy are a bit's size in dots.
void AddHatch(QPainterPath& lines, HatchStyle style, const QRectF& bounds, double ux, double uy) {
    const double margin = 8 * std::max(ux, uy);
    const double x0 = bounds.left() - margin, x1 = bounds.right() + margin;
    const double y0 = bounds.top() - margin, y1 = bounds.bottom() + margin;
    auto rows = [&] {
        for (double k = std::floor(y0 / (8 * uy)); k * 8 * uy <= y1; ++k) {
            lines.moveTo(x0, (8 * k + 7.5) * uy);
            lines.lineTo(x1, (8 * k + 7.5) * uy);
        }
    };
    auto columns = [&] {
        for (double k = std::floor(x0 / (8 * ux)); k * 8 * ux <= x1; ++k) {
            lines.moveTo((8 * k + 7.5) * ux, y0);
            lines.lineTo((8 * k + 7.5) * ux, y1);
        }
    };
    // Top-left to bottom-right: x/ux - y/uy = 8k. Bottom-left to top-right: x/ux + y/uy = 8k.
    auto forward = [&] {
        for (double k = std::floor((x0 / ux - y1 / uy) / 8); 8 * k <= x1 / ux - y0 / uy; ++k) {
            lines.moveTo(x0, (x0 / ux - 8 * k) * uy);
            lines.lineTo(x1, (x1 / ux - 8 * k) * uy);
        }
    };
    auto backward = [&] {
        for (double k = std::floor((x0 / ux + y0 / uy) / 8); 8 * k <= x1 / ux + y1 / uy; ++k) {
            lines.moveTo(x0, (8 * k - x0 / ux) * uy);
            lines.lineTo(x1, (8 * k - x1 / ux) * uy);
        }
    };
    switch (style) {
        case HatchStyle::Horizontal: rows(); break;
        case HatchStyle::Vertical: columns(); break;
        case HatchStyle::ForwardDiagonal: forward(); break;
        case HatchStyle::BackwardDiagonal: backward(); break;
        case HatchStyle::Cross:
            rows();
            columns();
            break;
        case HatchStyle::DiagonalCross:
            forward();
            backward();
            break;
    }
}

// The set bits of an 8 x 8 pattern over `bounds` as rectangles, runs along a row merged.
void AddPattern(QPainterPath& dots, const std::array<uint8_t, 8>& rows, const QRectF& bounds, double ux, double uy) {
    const auto i0 = int64_t(std::floor(bounds.left() / ux)), i1 = int64_t(std::ceil(bounds.right() / ux));
    const auto j0 = int64_t(std::floor(bounds.top() / uy)), j1 = int64_t(std::ceil(bounds.bottom() / uy));
    for (int64_t j = j0; j < j1; ++j) {
        const uint8_t bits = rows[size_t(j & 7)];
        if (bits == 0) continue;
        int64_t run = -1;
        for (int64_t i = i0; i <= i1; ++i) {
            const bool set = i < i1 && ((bits >> (7 - (i & 7))) & 1);
            if (set && run < 0) run = i;
            if (!set && run >= 0) {
                dots.addRect(QRectF(double(run) * ux, double(j) * uy, double(i - run) * ux, uy));
                run = -1;
            }
        }
    }
}

// Fills `shape` (device coordinates) with a brush as the screen would: solid, or the hatch or
// pattern over the background (a hatch's gaps stay clear in the transparent background mode).
void Fill(QPainter& p, const DcObject& dc, const BrushObject* brush, const QPainterPath& shape, int rop2) {
    if (!brush || brush->kind == BrushKind::Null || shape.isEmpty()) return;
    const QColor fore = DrawColour(rop2, brush->colour);
    if (brush->kind == BrushKind::Solid) {
        p.fillPath(shape, fore);
        return;
    }
    if (brush->kind == BrushKind::Pattern)
        p.fillPath(shape, DrawColour(rop2, brush->back));
    else if (dc.bkMode == OPAQUE)
        p.fillPath(shape, DrawColour(rop2, dc.bkColour));
    const double ux = dc.dpiX / kBrushBitsPerInch, uy = dc.dpiY / kBrushBitsPerInch;
    // Only what can show: the shape within the clip.
    const QRectF bounds = shape.boundingRect() & QRectF(gdi::EffectiveClip(dc).boundingRect());
    if (bounds.isEmpty()) return;
    QPainterPath marks;
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    if (brush->kind == BrushKind::Hatch) {
        AddHatch(marks, brush->hatch, bounds, ux, uy);
        QPen line(fore, std::min(ux, uy));
        line.setCapStyle(Qt::FlatCap);
        p.strokePath(marks, line);
    } else {
        AddPattern(marks, brush->rows, bounds, ux, uy);
        p.fillPath(marks, fore);
    }
    p.restore();
}

bool HasPen(const DcObject& dc) { return dc.pen && dc.pen->style != PenStyle::Null; }

}  // namespace

namespace gdi::paper {

bool Figure(DcObject& dc, Shape shape, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const QRect box = ToDeviceRect(dc, left, top, right, bottom);
    if (box.isEmpty()) return true;
    const bool pen = HasPen(dc);
    const QRectF area = pen ? CentreLine(box) : QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1);
    QPainterPath path;
    if (shape == Shape::Ellipse) {
        path.addEllipse(area);
    } else if (shape == Shape::RoundRect) {
        const int cw = std::abs(ToDeviceLength(dc, cornerWidth)), ch = std::abs(ToDeviceLength(dc, cornerHeight));
        if (cw >= 2 && ch >= 2) {
            path.addRoundedRect(area, std::min(cw / 2.0, area.width() / 2), std::min(ch / 2.0, area.height() / 2));
        } else {
            path.addRect(area);
        }
    } else {
        path.addRect(area);
    }
    Fill(*p, dc, dc.brush, path, dc.rop2);
    if (pen) Stroke(*p, dc, path, shape == Shape::Rectangle);
    return true;
}

bool Arc(DcObject& dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const QRect box = ToDeviceRect(dc, left, top, right, bottom);
    if (box.isEmpty()) return true;
    const QRectF r = CentreLine(box);
    const QPointF c = r.center();
    const QPointF s = QPointF(ToDevice(dc, xStart, yStart)) + QPointF(0.5, 0.5);
    const QPointF e = QPointF(ToDevice(dc, xEnd, yEnd)) + QPointF(0.5, 0.5);
    // Counter-clockwise as seen on the page (y runs down on it) from the start radial to the end
    // radial. Qt's arc angles are those of the ellipse's parameter, not of the radial.
    const double a = std::max(0.5, r.width() / 2), b = std::max(0.5, r.height() / 2);
    auto param = [&](QPointF q) {
        return std::atan2(-(q.y() - c.y()) / b, (q.x() - c.x()) / a) * 180 / std::numbers::pi;
    };
    const double t0 = param(s);
    double sweep = std::fmod(param(e) - t0 + 720.0, 360.0);
    if (sweep == 0) sweep = 360;
    QPainterPath path;
    path.arcMoveTo(r, t0);
    path.arcTo(r, t0, sweep);
    Stroke(*p, dc, path, false);
    return true;
}

bool Line(DcObject& dc, Point from, Point to) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const QPointF a = QPointF(ToDevice(dc, from.x, from.y)) + QPointF(0.5, 0.5);
    const QPointF b = QPointF(ToDevice(dc, to.x, to.y)) + QPointF(0.5, 0.5);
    if (a == b) return true;  // the end point is not drawn, so neither is a line of no length
    QPainterPath path(a);
    path.lineTo(b);
    Stroke(*p, dc, path, false);
    return true;
}

bool SetPixel(DcObject& dc, int x, int y, ColorRef colour) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const QPoint at = ToDevice(dc, x, y);
    if (!EffectiveClip(dc).contains(at)) return false;
    p->fillRect(QRectF(at.x(), at.y(), 1, 1), qt::ToQColor(colour));
    return true;
}

bool FillRect(DcObject& dc, const Rect& r, const BrushObject* brush) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const QRect box = ToDeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.isEmpty()) return true;
    QPainterPath path;
    path.addRect(Covered(box));
    Fill(*p, dc, brush, path, R2_COPYPEN);
    return true;
}

bool FrameRect(DcObject& dc, const Rect& r, const BrushObject* brush) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const QRect box = ToDeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.isEmpty()) return true;
    // A ring one dot wide: the box less its inside.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(Covered(box));
    if (box.width() > 2 && box.height() > 2) path.addRect(Covered(box.adjusted(1, 1, -1, -1)));
    Fill(*p, dc, brush, path, R2_COPYPEN);
    return true;
}

bool InvertRect(DcObject& dc) { return Page(dc) != nullptr; }

bool Transfer(DcObject& dc, const QRect& dest, const QImage* source, bool flipX, bool flipY, uint32_t rop) {
    QPainter* p = Page(dc);
    if (!p) return false;
    if (dest.isEmpty()) return true;
    const auto code = uint8_t((rop >> 16) & 0xFF);
    const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
    const bool usesPattern = (code >> 4) != (code & 0x0F);
    if (usesSource) {
        if (!source || source->isNull()) return false;
        p->drawImage(Covered(dest), flipX || flipY ? source->mirrored(flipX, flipY) : *source);
    } else if (code == 0x00 || code == 0xFF) {
        p->fillRect(Covered(dest), code == 0x00 ? Qt::black : Qt::white);
    } else if (usesPattern) {
        QPainterPath path;
        path.addRect(Covered(dest));
        Fill(*p, dc, dc.brush, path, R2_COPYPEN);
    }
    // What works on the destination alone (an inversion) leaves the paper as it is.
    return true;
}

bool TextOut(DcObject& dc, int x, int y, std::string_view text) {
    QPainter* p = Page(dc);
    if (!p) return false;
    const ResolvedFont resolved = DeviceFont(dc);
    const QString s = qt::AnsiToQString(text);
    if (s.isEmpty()) return true;
    // Placed as on the screen (TextOut in GdiDraw.cpp).
    const QPoint at = ToDevice(dc, x, y);
    const int width = QFontMetrics(resolved.font).horizontalAdvance(s);
    const int ascent = resolved.ascent, descent = resolved.descent;
    const uint32_t horizontal = dc.textAlign & 6u, vertical = dc.textAlign & 24u;
    const int left = horizontal == TA_CENTER ? at.x() - width / 2 : (horizontal == 2u ? at.x() - width : at.x());
    const int baseline = vertical == TA_BASELINE ? at.y() : (vertical == 8u ? at.y() - descent : at.y() + ascent);
    if (dc.bkMode == OPAQUE)
        p->fillRect(QRect(left, baseline - ascent, width, ascent + descent), qt::ToQColor(dc.bkColour));
    p->setPen(QPen(qt::ToQColor(dc.textColour)));
    p->setFont(resolved.font);
    p->drawText(QPointF(left, baseline), s);
    return true;
}

}  // namespace gdi::paper
}  // namespace qm::platform
