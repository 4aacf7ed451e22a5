// Drawing on raster targets: lines, arcs, rectangles, round rectangles and ellipses with pens,
// brushes and binary raster operations; fills, pattern and block transfers.
//
// Figures are rasterised here rather than by QPainter's composition modes, because the program
// draws and erases outlines by inverting pixels: every figure must cover the same pixels each time,
// exactly once, so that drawing it twice with R2_NOT restores the screen. One-pixel outlines come
// from our own scan conversion; wide pens are stroked by QPainter, without antialiasing, into a
// mask whose pixels then go through the raster operation like any other.
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/qt/GdiInternal.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;

QRgb ToRgb(ColorRef c) { return kOpaque | (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | BlueOf(c); }

// The pattern a brush lays on device pixels, aligned to the device origin.
struct BrushSource {
    const BrushObject* brush = nullptr;
    QRgb fore = kOpaque;
    QRgb back = kOpaque | 0xFFFFFF;
    bool transparentGaps = false;
    double scale = 1.0;  // a scaled context's: the cells span units, not pixels

    BrushSource(const BrushObject* b, const DcObject& dc) : brush(b), scale(gdi::TextScale(dc)) {
        if (!b) return;
        fore = ToRgb(b->colour);
        if (b->kind == BrushKind::Pattern)
            back = ToRgb(b->back);
        else
            back = ToRgb(dc.bkColour);
        transparentGaps = b->kind == BrushKind::Hatch && dc.bkMode == TRANSPARENT;
    }
    bool IsNull() const { return !brush || brush->kind == BrushKind::Null; }
    // False where the brush leaves the pixel alone.
    bool At(int x, int y, QRgb& out) const {
        if (IsNull()) return false;
        if (brush->kind == BrushKind::Solid) {
            out = fore;
            return true;
        }
        if (scale != 1.0) {
            x = int(std::floor(x / scale));
            y = int(std::floor(y / scale));
        }
        bool set = (brush->rows[size_t(y & 7)] >> (7 - (x & 7))) & 1;
        if (set) {
            out = fore;
            return true;
        }
        if (transparentGaps) return false;
        out = back;
        return true;
    }
};

// Floor division for device coordinates, which may lie left of or above the surface.
int FloorDiv(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// One drawing call on a raster target: the clip, the pixels, and the rectangle it touched. On a
// context with a shown copy every pixel the call changes is changed in the copy's block of it too,
// by the same operation, so inverting twice restores the copy as it restores the target.
class RasterCall {
public:
    explicit RasterCall(DcObject& dc)
        : dc_(dc), image_(dc.target ? dc.target->Raster() : nullptr), clip_(gdi::EffectiveClip(dc)) {
        if (image_ && image_->format() != QImage::Format_RGB32 && image_->format() != QImage::Format_ARGB32 &&
            image_->format() != QImage::Format_ARGB32_Premultiplied)
            image_ = nullptr;
        if (image_) shown_ = gdi::ShownCopy(dc, image_, scale_);
        for (const QRect& r : clip_) rects_.push_back(r);
        bounds_ = clip_.boundingRect();
    }
    ~RasterCall() {
        if (maxX_ >= minX_) gdi::NotifyDrawn(dc_, QRect(QPoint(minX_, minY_), QPoint(maxX_, maxY_)));
    }
    RasterCall(const RasterCall&) = delete;
    RasterCall& operator=(const RasterCall&) = delete;

    bool Ok() const { return image_ && !rects_.empty(); }
    const QRect& Bounds() const { return bounds_; }
    const QRegion& Clip() const { return clip_; }
    QImage* Image() const { return image_; }
    // The shown copy drawn along with the target (null when there is none) and its pixels a side
    // for each target pixel.
    QImage* Shown() const { return shown_; }
    int Scale() const { return scale_; }

    bool Inside(int x, int y) const {
        if (!bounds_.contains(x, y)) return false;
        if (rects_.size() == 1) return true;
        for (const QRect& r : rects_)
            if (r.contains(x, y)) return true;
        return false;
    }
    QRgb* Pixel(int x, int y) const { return reinterpret_cast<QRgb*>(image_->scanLine(y)) + x; }

    void Plot(int x, int y, QRgb src, int rop2) {
        if (!Inside(x, y)) return;
        QRgb* p = Pixel(x, y);
        *p = kOpaque | gdi::Rop2(rop2, src, *p);
        if (shown_) {
            for (int j = 0; j < scale_; ++j) {
                QRgb* q = ShownRow(y * scale_ + j) + x * scale_;
                for (int i = 0; i < scale_; ++i) q[i] = kOpaque | gdi::Rop2(rop2, src, q[i]);
            }
        }
        Touch(x, y, x, y);
    }
    // Calls f(x, y, pixel) for the pixels of [x0, x1) on row y that the clip lets through, and for
    // every pixel of their blocks in the shown copy (with the target pixel's x and y).
    template <typename F>
    void ForSpan(int y, int x0, int x1, F&& f) {
        Span(y, x0, x1, f, true);
    }
    // The same on the target alone.
    template <typename F>
    void ForTargetSpan(int y, int x0, int x1, F&& f) {
        Span(y, x0, x1, f, false);
    }
    // For operations whose result does not depend on the destination, and f writes every pixel
    // it is given (no transparent gaps): f on the target alone,
    // then each pixel's block in the shown copy takes its colour (much less work than the
    // operation on every pixel of the copy). Also when the pixel kept its colour: the copy's
    // block may hold finer text than the pixel.
    template <typename F>
    void ForSpanCopied(int y, int x0, int x1, F&& f) {
        if (!shown_) {
            Span(y, x0, x1, f, false);
            return;
        }
        auto copy = [&](int x, int yy, QRgb& p) {
            f(x, yy, p);
            for (int j = 0; j < scale_; ++j) {
                QRgb* q = ShownRow(yy * scale_ + j) + x * scale_;
                std::fill(q, q + scale_, p);
            }
        };
        Span(y, x0, x1, copy, false);
    }
    // Calls f(X, Y, pixel) for the shown copy's pixels of [X0, X1) on its row Y that the clip
    // lets through (copy coordinates).
    template <typename F>
    void ForShownSpan(int Y, int X0, int X1, F&& f) {
        if (!shown_) return;
        const int y = FloorDiv(Y, scale_);
        if (y < bounds_.top() || y > bounds_.bottom()) return;
        for (const QRect& r : rects_) {
            if (y < r.top() || y > r.bottom()) continue;
            int a = std::max(X0, r.left() * scale_), b = std::min(X1, (r.right() + 1) * scale_);
            if (a >= b) continue;
            QRgb* row = ShownRow(Y);
            for (int x = a; x < b; ++x) f(x, Y, row[x]);
            Touch(a / scale_, y, (b - 1) / scale_, y);
        }
    }
    void BrushSpan(int y, int x0, int x1, const BrushSource& brush, int rop2) {
        if (brush.IsNull()) return;
        if (brush.brush->kind == BrushKind::Solid) {
            // One colour: no pattern to look up per pixel, and a plain copy is a row of stores.
            const QRgb src = brush.fore;
            if (rop2 == R2_COPYPEN) {
                ForSpanCopied(y, x0, x1, [src](int, int, QRgb& p) { p = src; });
                return;
            }
            auto solid = [&](int, int, QRgb& p) { p = kOpaque | gdi::Rop2(rop2, src, p); };
            if (Rop2UsesDest(rop2))
                ForSpan(y, x0, x1, solid);
            else
                ForSpanCopied(y, x0, x1, solid);
            return;
        }
        auto apply = [&](int x, int yy, QRgb& p) {
            QRgb src;
            if (!brush.At(x, yy, src)) return;
            p = kOpaque | gdi::Rop2(rop2, src, p);
        };
        if (Rop2UsesDest(rop2) || brush.transparentGaps)
            ForSpan(y, x0, x1, apply);
        else
            ForSpanCopied(y, x0, x1, apply);
    }
    static bool Rop2UsesDest(int rop2) {
        const int t = (rop2 - 1) & 0x0F;
        return (t & 1) != ((t >> 1) & 1) || ((t >> 2) & 1) != ((t >> 3) & 1);
    }
    void Touch(int x0, int y0, int x1, int y1) {
        minX_ = std::min(minX_, x0);
        minY_ = std::min(minY_, y0);
        maxX_ = std::max(maxX_, x1);
        maxY_ = std::max(maxY_, y1);
    }

private:
    QRgb* ShownRow(int y) const { return reinterpret_cast<QRgb*>(shown_->scanLine(y)); }

    template <typename F>
    void Span(int y, int x0, int x1, F& f, bool withShown) {
        if (y < bounds_.top() || y > bounds_.bottom()) return;
        for (const QRect& r : rects_) {
            if (y < r.top() || y > r.bottom()) continue;
            int a = std::max(x0, r.left()), b = std::min(x1, r.right() + 1);
            if (a >= b) continue;
            QRgb* row = Pixel(0, y);
            for (int x = a; x < b; ++x) f(x, y, row[x]);
            if (withShown && shown_) {
                for (int j = 0; j < scale_; ++j) {
                    QRgb* shownRow = ShownRow(y * scale_ + j);
                    for (int x = a; x < b; ++x)
                        for (int i = 0; i < scale_; ++i) f(x, y, shownRow[x * scale_ + i]);
                }
            }
            Touch(a, y, b - 1, y);
        }
    }

    DcObject& dc_;
    QImage* image_;
    QImage* shown_ = nullptr;
    int scale_ = 1;
    QRegion clip_;
    std::vector<QRect> rects_;
    QRect bounds_;
    int minX_ = INT32_MAX, minY_ = INT32_MAX, maxX_ = INT32_MIN, maxY_ = INT32_MIN;
};

// ---- pens ----

int PenDeviceWidth(const DcObject& dc, const PenObject* pen) {
    // On a scaled context a styled pen stays one pixel wide, its dots and dashes in units.
    if (gdi::TextScale(dc) != 1.0 && pen->style != PenStyle::Solid) return 1;
    return std::max(1, gdi::ToDeviceLength(dc, pen->width));
}

// Whether step `i` of a styled one-pixel pen is drawn in the pen colour.
bool PenOn(PenStyle style, int64_t i) {
    switch (style) {
        case PenStyle::Dash: return i % 24 < 18;
        case PenStyle::Dot: return i % 6 < 3;
        default: return true;
    }
}

// A one-pixel pen step: the pen colour, or the background colour in the gaps of a styled pen
// when the background mode is opaque.
void PenPlot(RasterCall& call, const DcObject& dc, const PenObject* pen, int x, int y, int64_t step) {
    if (const double s = gdi::TextScale(dc); s != 1.0) step = int64_t(std::floor(double(step) / s));
    if (PenOn(pen->style, step))
        call.Plot(x, y, ToRgb(pen->colour), dc.rop2);
    else if (dc.bkMode == OPAQUE)
        call.Plot(x, y, ToRgb(dc.bkColour), dc.rop2);
}

// The pixels from a to b, one per step along the major axis; b itself is left out. Only the steps
// whose pixels can fall inside `within` are visited (the steps keep their numbers, so a styled
// pen's dashes stay where they are), so a line far longer than the surface costs what it shows.
template <typename F>
int64_t StepLine(QPoint a, QPoint b, int64_t firstStep, const QRect& within, F&& f) {
    const int64_t dx = int64_t(b.x()) - a.x(), dy = int64_t(b.y()) - a.y();
    const int64_t n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return firstStep;
    // The steps whose coordinate along one axis lies within [lo, hi], widened by two steps for
    // the rounding; everything when the line does not move along that axis but lies there.
    auto steps = [n](int64_t from, int64_t d, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
        if (d == 0) {
            if (from < lo || from > hi) last = -1;
            return;
        }
        double t0 = double(lo - from) * double(n) / double(d), t1 = double(hi - from) * double(n) / double(d);
        if (t0 > t1) std::swap(t0, t1);
        first = std::max(first, int64_t(std::max(-1.0, std::floor(t0) - 2)));
        last = std::min(last, int64_t(std::min(double(n), std::ceil(t1) + 2)));
    };
    int64_t first = 0, last = n - 1;
    steps(a.x(), dx, within.left(), within.right(), first, last);
    steps(a.y(), dy, within.top(), within.bottom(), first, last);
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < n; ++i) {
        int x = a.x() + int(std::floor(double(i) * double(dx) / double(n) + 0.5));
        int y = a.y() + int(std::floor(double(i) * double(dy) / double(n) + 0.5));
        f(x, y, firstStep + i);
    }
    return firstStep + n;
}

// Strokes a path with a wide pen into a mask (no antialiasing) and hands back its pixels.
std::vector<QPoint> StrokeMask(const RasterCall& call, const QPainterPath& path, int width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(path);
    QRect box = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & call.Bounds();
    std::vector<QPoint> points;
    if (box.isEmpty()) return points;
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull()) return points;
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box.topLeft());
        p.fillPath(outline.united(outline), Qt::white);
    }
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            if (qAlpha(row[x]) > 127) points.emplace_back(box.left() + x, box.top() + y);
    }
    return points;
}

// ---- shapes by rows ----

// A row-convex shape: row y of [top, top + rows) covers [left[i], right[i]] (empty when left > right).
struct RowShape {
    int top = 0;
    std::vector<int> left, right;
    int Rows() const { return int(left.size()); }
    bool Empty(int i) const { return i < 0 || i >= Rows() || left[size_t(i)] > right[size_t(i)]; }
};

// The rounded rectangle in the device box (right/bottom exclusive) with corner ellipses of cw x ch;
// a corner as large as the box gives the ellipse, corners below 2 the plain rectangle. Only the rows
// of `within` and one beyond each side are made, and each run is cut to one pixel beyond its sides
// (a run wholly beyond stays one pixel there): the pixels inside `within` are told apart, outline
// or inside, exactly as in the whole shape, at the cost of what can show.
RowShape RoundShape(const QRect& box, int cw, int ch, const QRect& within) {
    RowShape s;
    int64_t l = box.left(), t = box.top(), r = int64_t(box.right()) + 1, b = int64_t(box.bottom()) + 1;
    int64_t w = r - l, h = b - t;
    if (w <= 0 || h <= 0 || within.isEmpty()) return s;
    const int64_t firstRow = std::max<int64_t>(t, int64_t(within.top()) - 1);
    const int64_t endRow = std::min<int64_t>(b, int64_t(within.bottom()) + 2);
    s.top = int(firstRow);
    if (endRow <= firstRow) return s;
    const int64_t minX = int64_t(within.left()) - 1, maxX = int64_t(within.right()) + 1;
    int64_t ew = std::min<int64_t>(cw, w), eh = std::min<int64_t>(ch, h);
    bool round = ew >= 2 && eh >= 2;
    double a = double(ew - 1) / 2.0, bb = double(eh - 1) / 2.0;
    double cxL = double(l) + a, cxR = double(r - 1) - a, cyT = double(t) + bb, cyB = double(b - 1) - bb;
    s.left.resize(size_t(endRow - firstRow));
    s.right.resize(size_t(endRow - firstRow));
    for (int64_t y = firstRow; y < endRow; ++y) {
        int64_t xl = l, xr = r - 1;
        double dy = double(y) < cyT ? cyT - double(y) : (double(y) > cyB ? double(y) - cyB : 0.0);
        if (round && dy > 0) {
            // Half a pixel beyond the axes, so the ends are flat runs, not single points.
            double ratio = 1.0 - (dy * dy) / ((bb + 0.5) * (bb + 0.5));
            double dx = ratio > 0 ? (a + 0.5) * std::sqrt(ratio) : 0.0;
            xl = std::max(l, int64_t(std::ceil(cxL - dx - 1e-9)));
            xr = std::min(r - 1, int64_t(std::floor(cxR + dx + 1e-9)));
        }
        if (xl <= xr) {
            xl = std::clamp(xl, minX, maxX);
            xr = std::clamp(xr, minX, maxX);
        }
        s.left[size_t(y - firstRow)] = int(xl);
        s.right[size_t(y - firstRow)] = int(xr);
    }
    return s;
}

// The outline of a shape: the pixels with a row neighbour outside it. Calls outline(x, y) for
// those and, when given, interior(y, x0, x1) for the run inside them.
template <typename O, typename I>
void WalkShape(const RowShape& s, O&& outline, I&& interior) {
    for (int i = 0; i < s.Rows(); ++i) {
        if (s.Empty(i)) continue;
        int y = s.top + i;
        int xl = s.left[size_t(i)], xr = s.right[size_t(i)];
        if (s.Empty(i - 1) || s.Empty(i + 1)) {
            for (int x = xl; x <= xr; ++x) outline(x, y);
            continue;
        }
        int leftEnd = std::max(xl, std::max(s.left[size_t(i - 1)], s.left[size_t(i + 1)]) - 1);
        int rightStart = std::min(xr, std::min(s.right[size_t(i - 1)], s.right[size_t(i + 1)]) + 1);
        if (leftEnd >= rightStart) {
            for (int x = xl; x <= xr; ++x) outline(x, y);
            continue;
        }
        for (int x = xl; x <= leftEnd; ++x) outline(x, y);
        for (int x = rightStart; x <= xr; ++x) outline(x, y);
        interior(y, leftEnd + 1, rightStart);
    }
}

enum class Figure { Rectangle, RoundRect, Ellipse };

QPainterPath FigurePath(Figure figure, const QRect& box, int cw, int ch) {
    // Through the pixel centres of the one-pixel outline.
    QRectF r(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1);
    QPainterPath path;
    if (figure == Figure::Ellipse)
        path.addEllipse(r);
    else if (figure == Figure::RoundRect)
        path.addRoundedRect(r, (cw - 1) / 2.0, (ch - 1) / 2.0);
    else
        path.addRect(r);
    return path;
}

bool DrawFigure(Dc dc, Figure figure, int left, int top, int right, int bottom, int cw, int ch) {
    if (!dc) return false;
    if (IsPaper(dc)) {
        const auto shape = figure == Figure::Ellipse     ? gdi::paper::Shape::Ellipse
                           : figure == Figure::RoundRect ? gdi::paper::Shape::RoundRect
                                                         : gdi::paper::Shape::Rectangle;
        return gdi::paper::Figure(*dc, shape, left, top, right, bottom, cw, ch);
    }
    RasterCall call(*dc);
    if (!call.Ok()) return dc->target && dc->target->Raster();
    QRect box = gdi::ToDeviceRect(*dc, left, top, right, bottom);
    int dcw = std::abs(gdi::ToDeviceLength(*dc, cw)), dch = std::abs(gdi::ToDeviceLength(*dc, ch));
    if (figure == Figure::Ellipse) {
        dcw = box.width();
        dch = box.height();
    } else if (figure == Figure::Rectangle) {
        dcw = dch = 0;
    }
    const PenObject* pen = dc->pen;
    BrushSource brush(dc->brush, *dc);
    int rop = dc->rop2;
    if (!pen || pen->style == PenStyle::Null) {
        // Without a pen the fill stops one pixel short on the right and bottom.
        QRect inner(box.topLeft(), QSize(box.width() - 1, box.height() - 1));
        RowShape s = RoundShape(inner, dcw, dch, call.Bounds());
        for (int i = 0; i < s.Rows(); ++i)
            if (!s.Empty(i)) call.BrushSpan(s.top + i, s.left[size_t(i)], s.right[size_t(i)] + 1, brush, rop);
        return true;
    }
    int width = PenDeviceWidth(*dc, pen);
    RowShape s = RoundShape(box, dcw, dch, call.Bounds());
    if (width == 1) {
        if (figure == Figure::Rectangle && pen->style != PenStyle::Solid && box.width() > 1 && box.height() > 1) {
            WalkShape(
                s, [](int, int) {}, [&](int y, int x0, int x1) { call.BrushSpan(y, x0, x1, brush, rop); });
            QPoint c[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
            int64_t step = 0;
            for (int k = 0; k < 4; ++k)
                step = StepLine(c[k], c[(k + 1) % 4], step, call.Bounds(),
                                [&](int x, int y, int64_t i) { PenPlot(call, *dc, pen, x, y, i); });
            return true;
        }
        QRgb colour = ToRgb(pen->colour);
        WalkShape(
            s, [&](int x, int y) { call.Plot(x, y, colour, rop); },
            [&](int y, int x0, int x1) { call.BrushSpan(y, x0, x1, brush, rop); });
        return true;
    }
    // A wide pen: stroke the outline, fill what it leaves inside, then lay the stroke on top.
    std::vector<QPoint> stroke;
    if (figure == Figure::Rectangle) {
        // In 64 bits and only over what can show: the pen's band may reach far past the surface.
        const int64_t lo = (width - 1) / 2, hi = width / 2;
        const int64_t l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
        const QRect& seen = call.Bounds();
        const int64_t minX = seen.left(), maxX = seen.right();
        auto run = [&](int64_t y, int64_t x0, int64_t x1) {
            for (int64_t x = std::max(x0, minX); x <= std::min(x1, maxX); ++x) stroke.emplace_back(int(x), int(y));
        };
        for (int64_t y = std::max<int64_t>(t - lo, seen.top()); y <= std::min<int64_t>(b + lo, seen.bottom()); ++y) {
            if (y <= t + hi || y >= b - hi) {
                run(y, l - lo, r + lo);
            } else {
                int64_t a1 = l + hi, b0 = r - hi;
                if (a1 >= b0) {
                    run(y, l - lo, r + lo);
                } else {
                    run(y, l - lo, a1);
                    run(y, b0, r + lo);
                }
            }
        }
    } else {
        stroke = StrokeMask(call, FigurePath(figure, box, dcw, dch), width);
    }
    if (!brush.IsNull()) {
        int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        for (const QPoint& p : stroke) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        int64_t cols = stroke.empty() ? 0 : int64_t(maxX) - minX + 1;
        std::vector<uint8_t> covered(stroke.empty() ? 0 : size_t(cols * (int64_t(maxY) - minY + 1)), 0);
        for (const QPoint& p : stroke) covered[size_t((p.y() - minY) * cols + (p.x() - minX))] = 1;
        auto isCovered = [&](int x, int y) {
            return !stroke.empty() && x >= minX && x <= maxX && y >= minY && y <= maxY &&
                   covered[size_t((y - minY) * cols + (x - minX))];
        };
        WalkShape(
            s, [](int, int) {},
            [&](int y, int x0, int x1) {
                for (int x = x0; x < x1; ++x) {
                    QRgb src;
                    if (!isCovered(x, y) && brush.At(x, y, src)) call.Plot(x, y, src, rop);
                }
            });
    }
    QRgb colour = ToRgb(pen->colour);
    for (const QPoint& p : stroke) call.Plot(p.x(), p.y(), colour, rop);
    return true;
}

// ---- block transfers ----

uint8_t RopByte(uint32_t rop) { return uint8_t((rop >> 16) & 0xFF); }
bool RopUsesPattern(uint32_t rop) { return (RopByte(rop) >> 4) != (RopByte(rop) & 0x0F); }
bool RopUsesSource(uint32_t rop) { return ((RopByte(rop) >> 2) & 0x33) != (RopByte(rop) & 0x33); }
bool RopUsesDest(uint32_t rop) { return ((RopByte(rop) >> 1) & 0x55) != (RopByte(rop) & 0x55); }

// Copies `source` (already cut to the source rectangle) onto the destination device rectangle
// through the raster operation, stretched by nearest pixel and mirrored when asked. The shown
// copy gets each target pixel's result in its block, or, when `shownSource` is given (the same
// rectangle at the copy's resolution, from the same window), its own pixels from that.
bool Transfer(DcObject& dst, const QRect& dest, const QImage* source, bool flipX, bool flipY, uint32_t rop,
              const QImage* shownSource = nullptr) {
    if (IsPaper(&dst)) return gdi::paper::Transfer(dst, dest, source, flipX, flipY, rop);
    RasterCall call(dst);
    if (!call.Ok()) return dst.target && dst.target->Raster();
    if (dest.isEmpty()) return true;
    if (RopUsesSource(rop) && (!source || source->isNull())) return false;
    BrushSource brush(dst.brush, dst);
    bool usesPattern = RopUsesPattern(rop);
    // Nearest pixel: the source index of destination step i of n over a source of m.
    auto nearest = [](int i, int n, int m, bool flip) {
        int k = int((int64_t(i) * 2 + 1) * m / (int64_t(n) * 2));
        return flip ? m - 1 - k : k;
    };
    const int scale = call.Scale();
    const bool shownOwn =
        shownSource && call.Shown() && !shownSource->isNull() && shownSource->size() == source->size() * scale;
    int dw = dest.width(), dh = dest.height();
    int sw = source ? source->width() : 0, sh = source ? source->height() : 0;
    // Only the rows that can show: a destination may reach far beyond the surface.
    const QRect seen = dest & call.Bounds();
    for (int j = seen.top() - dest.top(); !seen.isEmpty() && j <= seen.bottom() - dest.top(); ++j) {
        int y = dest.top() + j;
        const QRgb* srow = source && sh > 0
                               ? reinterpret_cast<const QRgb*>(source->constScanLine(nearest(j, dh, sh, flipY)))
                               : nullptr;
        auto apply = [&](int x, int yy, QRgb& d) {
            QRgb p = 0;
            if (usesPattern && !brush.At(x, yy, p)) return;
            QRgb s = srow ? srow[nearest(x - dest.left(), dw, sw, flipX)] : 0;
            d = kOpaque | gdi::Rop3(rop, p, s, d);
        };
        if (shownOwn)
            call.ForTargetSpan(y, dest.left(), dest.left() + dw, apply);
        else if (!RopUsesDest(rop) && !(usesPattern && brush.transparentGaps))
            call.ForSpanCopied(y, dest.left(), dest.left() + dw, apply);
        else
            call.ForSpan(y, dest.left(), dest.left() + dw, apply);
    }
    if (!shownOwn) return true;
    // The destination at the copy's scale, in 64 bits, and of it the rows of the copy that can show.
    const int64_t toLeft = int64_t(dest.left()) * scale, toTop = int64_t(dest.top()) * scale;
    const int64_t toWidth = int64_t(dest.width()) * scale, toHeight = int64_t(dest.height()) * scale;
    if (seen.isEmpty()) return true;
    const int64_t firstRow = std::max(toTop, int64_t(seen.top()) * scale);
    const int64_t endRow = std::min(toTop + toHeight, (int64_t(seen.bottom()) + 1) * scale);
    const int spanLeft = int(std::max(toLeft, int64_t(seen.left()) * scale));
    const int spanRight = int(std::min(toLeft + toWidth, (int64_t(seen.right()) + 1) * scale));
    const int ssw = shownSource->width(), ssh = shownSource->height();
    auto nearest64 = [](int64_t i, int64_t n, int64_t m, bool flip) {
        int64_t k = (i * 2 + 1) * m / (n * 2);
        return int(flip ? m - 1 - k : k);
    };
    for (int64_t y64 = firstRow; y64 < endRow; ++y64) {
        const int y = int(y64);
        const auto* srow =
            reinterpret_cast<const QRgb*>(shownSource->constScanLine(nearest64(y64 - toTop, toHeight, ssh, flipY)));
        call.ForShownSpan(y, spanLeft, spanRight, [&](int x, int yy, QRgb& d) {
            QRgb p = 0;
            if (usesPattern && !brush.At(FloorDiv(x, scale), FloorDiv(yy, scale), p)) return;
            QRgb s = srow[nearest64(int64_t(x) - toLeft, toWidth, ssw, flipX)];
            d = kOpaque | gdi::Rop3(rop, p, s, d);
        });
    }
    return true;
}

// A logical rectangle as a device rectangle and whether it runs backwards on each axis.
QRect DeviceExtent(const DcObject& dc, int x, int y, int w, int h, bool& backX, bool& backY) {
    QPoint a = gdi::ToDevice(dc, x, y);
    QPoint b = gdi::ToDevice(dc, int64_t(x) + w, int64_t(y) + h);
    backX = b.x() < a.x();
    backY = b.y() < a.y();
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

}  // namespace

namespace gdi {

uint32_t Rop2(int code, uint32_t pen, uint32_t dest) {
    uint32_t p = pen & 0xFFFFFF, d = dest & 0xFFFFFF, t = uint32_t(code - 1) & 0x0F;
    uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & 0xFFFFFF;
}

uint32_t Rop3(uint32_t code, uint32_t pattern, uint32_t source, uint32_t dest) {
    uint32_t table = (code >> 16) & 0xFF;
    uint32_t p = pattern & 0xFFFFFF, s = source & 0xFFFFFF, d = dest & 0xFFFFFF, r = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if (!((table >> i) & 1)) continue;
        uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r & 0xFFFFFF;
}

}  // namespace gdi

// ---- lines, arcs and figures ----

Point MoveTo(Dc dc, int x, int y) {
    if (!dc) return {};
    return std::exchange(dc->position, Point{x, y});
}

bool LineTo(Dc dc, int x, int y) {
    if (!dc) return false;
    Point from = std::exchange(dc->position, Point{x, y});
    const PenObject* pen = dc->pen;
    if (!pen || pen->style == PenStyle::Null) return true;
    if (IsPaper(dc)) return gdi::paper::Line(*dc, from, Point{x, y});
    RasterCall call(*dc);
    if (!call.Ok()) return dc->target && dc->target->Raster();
    QPoint a = gdi::ToDevice(*dc, from.x, from.y), b = gdi::ToDevice(*dc, x, y);
    int width = PenDeviceWidth(*dc, pen);
    if (width == 1) {
        StepLine(a, b, 0, call.Bounds(), [&](int px, int py, int64_t i) { PenPlot(call, *dc, pen, px, py, i); });
        return true;
    }
    QPainterPath path(QPointF(a) + QPointF(0.5, 0.5));
    path.lineTo(QPointF(b) + QPointF(0.5, 0.5));
    QRgb colour = ToRgb(pen->colour);
    for (const QPoint& p : StrokeMask(call, path, width)) call.Plot(p.x(), p.y(), colour, dc->rop2);
    return true;
}

bool Arc(Dc dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (!dc) return false;
    const PenObject* pen = dc->pen;
    if (!pen || pen->style == PenStyle::Null) return true;
    if (IsPaper(dc)) return gdi::paper::Arc(*dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    RasterCall call(*dc);
    if (!call.Ok()) return dc->target && dc->target->Raster();
    QRect box = gdi::ToDeviceRect(*dc, left, top, right, bottom);
    if (box.isEmpty()) return true;
    double cx = box.left() + (box.width() - 1) / 2.0, cy = box.top() + (box.height() - 1) / 2.0;
    QPoint s = gdi::ToDevice(*dc, xStart, yStart), e = gdi::ToDevice(*dc, xEnd, yEnd);
    // Angles as seen on the device (y down), counter-clockwise from the start radial.
    constexpr double kTurn = 2 * std::numbers::pi;
    auto angle = [&](double x, double y) { return std::atan2(-(y - cy), x - cx); };
    double start = angle(s.x(), s.y());
    double span = std::fmod(angle(e.x(), e.y()) - start + 2 * kTurn, kTurn);
    if (span == 0) span = kTurn;
    auto onArc = [&](int x, int y) { return std::fmod(angle(x, y) - start + 2 * kTurn, kTurn) <= span + 1e-9; };
    QRgb colour = ToRgb(pen->colour);
    int width = PenDeviceWidth(*dc, pen);
    if (width == 1) {
        RowShape shape = RoundShape(box, box.width(), box.height(), call.Bounds());
        WalkShape(
            shape,
            [&](int x, int y) {
                if (onArc(x, y)) call.Plot(x, y, colour, dc->rop2);
            },
            [](int, int, int) {});
        return true;
    }
    // Qt's arc angles are those of the ellipse's parameter, not of the radial.
    double a = std::max(0.5, (box.width() - 1) / 2.0), b = std::max(0.5, (box.height() - 1) / 2.0);
    auto param = [&](QPoint p) { return std::atan2(-(p.y() - cy) / b, (p.x() - cx) / a) * 180 / std::numbers::pi; };
    double t0 = param(s);
    double sweep = std::fmod(param(e) - t0 + 720.0, 360.0);
    if (sweep == 0) sweep = 360;
    QRectF r(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1);
    QPainterPath path;
    path.arcMoveTo(r, t0);
    path.arcTo(r, t0, sweep);
    for (const QPoint& p : StrokeMask(call, path, width)) call.Plot(p.x(), p.y(), colour, dc->rop2);
    return true;
}

bool Rectangle(Dc dc, int left, int top, int right, int bottom) {
    return DrawFigure(dc, Figure::Rectangle, left, top, right, bottom, 0, 0);
}

bool RoundRect(Dc dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    return DrawFigure(dc, Figure::RoundRect, left, top, right, bottom, cornerWidth, cornerHeight);
}

bool Ellipse(Dc dc, int left, int top, int right, int bottom) {
    return DrawFigure(dc, Figure::Ellipse, left, top, right, bottom, 0, 0);
}

bool SetPixel(Dc dc, int x, int y, ColorRef colour) {
    if (!dc) return false;
    if (IsPaper(dc)) return gdi::paper::SetPixel(*dc, x, y, colour);
    RasterCall call(*dc);
    if (!call.Ok()) return false;
    QPoint p = gdi::ToDevice(*dc, x, y);
    if (!call.Inside(p.x(), p.y())) return false;
    call.Plot(p.x(), p.y(), ToRgb(colour), R2_COPYPEN);
    return true;
}

ColorRef GetPixel(Dc dc, int x, int y) {
    if (!dc || IsPaper(dc)) return 0xFFFFFFFF;  // paper cannot be read back
    RasterCall call(*dc);
    QPoint p = gdi::ToDevice(*dc, x, y);
    if (!call.Ok() || !call.Inside(p.x(), p.y())) return 0xFFFFFFFF;
    QRgb v = *call.Pixel(p.x(), p.y());
    return Rgb(uint8_t(qRed(v)), uint8_t(qGreen(v)), uint8_t(qBlue(v)));
}

// ---- fills ----

bool FillRect(Dc dc, const Rect& r, Brush brush) {
    if (!dc || !brush) return false;
    if (IsPaper(dc)) return gdi::paper::FillRect(*dc, r, brush);
    RasterCall call(*dc);
    if (!call.Ok()) return dc->target && dc->target->Raster();
    QRect box = gdi::ToDeviceRect(*dc, r.left, r.top, r.right, r.bottom);
    BrushSource source(brush, *dc);
    // The rows that can show, not every row of the rectangle.
    const QRect seen = box & call.Bounds();
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        call.BrushSpan(y, box.left(), box.right() + 1, source, R2_COPYPEN);
    return true;
}

bool FrameRect(Dc dc, const Rect& r, Brush brush) {
    if (!dc || !brush) return false;
    if (IsPaper(dc)) return gdi::paper::FrameRect(*dc, r, brush);
    RasterCall call(*dc);
    if (!call.Ok()) return dc->target && dc->target->Raster();
    QRect box = gdi::ToDeviceRect(*dc, r.left, r.top, r.right, r.bottom);
    if (box.isEmpty()) return true;
    BrushSource source(brush, *dc);
    // One unit wide: one pixel, or on a scaled context the unit's pixels.
    const int t = std::max(1, gdi::ToDeviceLength(*dc, 1));
    const QRect seen = box & call.Bounds();
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        if (y < box.top() + t || y > box.bottom() - t) {
            call.BrushSpan(y, box.left(), box.right() + 1, source, R2_COPYPEN);
        } else {
            const int leftEnd = std::min(box.left() + t, box.right() + 1);
            call.BrushSpan(y, box.left(), leftEnd, source, R2_COPYPEN);
            const int rightStart = std::max(box.right() + 1 - t, leftEnd);
            if (rightStart <= box.right()) call.BrushSpan(y, rightStart, box.right() + 1, source, R2_COPYPEN);
        }
    }
    return true;
}

bool InvertRect(Dc dc, const Rect& r) {
    if (!dc) return false;
    if (IsPaper(dc)) return gdi::paper::InvertRect(*dc);
    RasterCall call(*dc);
    if (!call.Ok()) return dc->target && dc->target->Raster();
    QRect box = gdi::ToDeviceRect(*dc, r.left, r.top, r.right, r.bottom);
    const QRect seen = box & call.Bounds();
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        call.ForSpan(y, box.left(), box.right() + 1, [](int, int, QRgb& p) { p ^= 0xFFFFFF; });
    return true;
}

bool PatBlt(Dc dc, int x, int y, int width, int height, uint32_t rop) {
    if (!dc || RopUsesSource(rop)) return false;
    bool backX = false, backY = false;
    QRect dest = DeviceExtent(*dc, x, y, width, height, backX, backY);
    return Transfer(*dc, dest, nullptr, false, false, rop);
}

bool StretchBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy, int sw, int sh, uint32_t rop) {
    if (!dst) return false;
    bool dBackX = false, dBackY = false;
    QRect dest = DeviceExtent(*dst, x, y, width, height, dBackX, dBackY);
    if (!RopUsesSource(rop)) return Transfer(*dst, dest, nullptr, false, false, rop);
    if (!src || !src->target || !src->target->Raster()) return false;
    bool sBackX = false, sBackY = false;
    QRect from = DeviceExtent(*src, sx, sy, sw, sh, sBackX, sBackY);
    const QImage* image = src->target->Raster();
    // Source pixels outside the source surface are not there to copy: the rectangle must fit.
    if (from.isEmpty() || !QRect(QPoint(0, 0), image->size()).contains(from)) return false;
    QImage cut = image->copy(from).convertToFormat(QImage::Format_RGB32);  // a copy: source and destination may overlap
    // From the zoomed window onto it (a scroll): the shown copy moves its own pixels, so text
    // stays sharp. Anything else goes through program pixels.
    int srcScale = 1, dstScale = 1;
    const QImage* srcShown = gdi::ShownCopy(*src, image, srcScale);
    const QImage* dstShown = dst->target ? gdi::ShownCopy(*dst, dst->target->Raster(), dstScale) : nullptr;
    QImage shownCut;
    if (srcShown && dstShown == srcShown) {
        shownCut = srcShown->copy(QRect(from.topLeft() * srcScale, from.size() * srcScale));
    } else if (dstShown && !srcShown && rop == SRCCOPY && dBackX == sBackX && dBackY == sBackY &&
               from.size() == dest.size() * dstScale) {
        // A picture made at the resolution the window shows: the shown copy takes its own
        // pixels, each program pixel the mean of its block.
        shownCut = std::move(cut);
        cut = shownCut.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
    }
    return Transfer(*dst, dest, &cut, dBackX != sBackX, dBackY != sBackY, rop, shownCut.isNull() ? nullptr : &shownCut);
}

bool BitBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy, uint32_t rop) {
    return StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

bool StretchDibits(Dc dst, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const DibFormat& format,
                   const uint8_t* bits, size_t bitsSize, uint32_t rop) {
    if (!dst) return false;
    QImage image = gdi::DibToImage(format, bits, bitsSize);
    if (image.isNull() || sw <= 0 || sh <= 0 || sx < 0 || sy < 0) return false;
    // Source coordinates of a bottom-up DIB count from its bottom row.
    int top = format.height > 0 ? image.height() - sy - sh : sy;
    QRect from(sx, top, sw, sh);
    if (!image.rect().contains(from)) return false;
    bool backX = false, backY = false;
    QRect dest = DeviceExtent(*dst, x, y, width, height, backX, backY);
    QImage cut = image.copy(from);
    return Transfer(*dst, dest, &cut, backX, backY, rop);
}

// ---- text ----

bool TextOut(Dc dc, int x, int y, std::string_view text) {
    if (!dc || !QGuiApplication::instance()) return false;
    if (IsPaper(dc)) return gdi::paper::TextOut(*dc, x, y, text);
    QImage* image = dc->target ? dc->target->Raster() : nullptr;
    if (!image) return false;
    ResolvedFont resolved = gdi::DeviceFont(*dc);
    const QFont& font = resolved.font;
    QFontMetrics metrics(font);
    QString s = qt::AnsiToQString(text);
    QPoint at = gdi::ToDevice(*dc, x, y);
    int width = metrics.horizontalAdvance(s);
    int ascent = resolved.ascent, descent = resolved.descent;
    uint32_t horizontal = dc->textAlign & 6u, vertical = dc->textAlign & 24u;
    int left = horizontal == TA_CENTER ? at.x() - width / 2 : (horizontal == 2u ? at.x() - width : at.x());
    int baseline = vertical == TA_BASELINE ? at.y() : (vertical == 8u ? at.y() - descent : at.y() + ascent);
    QRect cell(left, baseline - ascent, width, ascent + descent);
    QRegion clip = gdi::EffectiveClip(*dc);
    if (clip.isEmpty() || s.isEmpty()) return true;
    {
        QPainter p(image);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setClipRegion(clip);
        if (dc->bkMode == OPAQUE) p.fillRect(cell, qt::ToQColor(dc->bkColour));
        p.setPen(qt::ToQColor(dc->textColour));
        p.setFont(font);
        p.drawText(QPoint(left, baseline), s);
    }
    int scale = 1;
    if (QImage* shown = gdi::ShownCopy(*dc, image, scale)) {
        // The same text at the copy's resolution: laid out in the target's pixels, so every letter
        // stands where the target has it, its outline rasterised `scale` times finer.
        QPainter p(shown);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setClipRegion(qt::ScaledRegion(clip, scale));
        p.scale(scale, scale);
        if (dc->bkMode == OPAQUE) p.fillRect(cell, qt::ToQColor(dc->bkColour));
        p.setPen(qt::ToQColor(dc->textColour));
        p.setFont(font);
        p.drawText(QPoint(left, baseline), s);
    }
    // Glyphs may overhang their advance a little (italics): report a slightly larger rectangle.
    QRect touched = cell.adjusted(-ascent / 2, 0, ascent / 2, 0) & clip.boundingRect();
    gdi::NotifyDrawn(*dc, touched);
    return true;
}

}  // namespace qm::platform
