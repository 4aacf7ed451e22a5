// Device contexts: creation, the objects selected into them, their drawing state, clipping, the
// 0.1 mm mapping mode and the device capabilities.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Arith.h"
#include "platform/qt/GdiInternal.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {

namespace {

// A memory context draws on whatever bitmap is selected into it at the time.
class MemoryTarget : public PaintTarget {
public:
    // Holds the context rather than an image, so selecting another bitmap needs no change here.
    // The context owns this target, so the back pointer cannot outlive it.
    explicit MemoryTarget(const DcObject* dc) : dc_(dc) {}
    QImage* Raster() override { return dc_->bitmap ? &dc_->bitmap->image : nullptr; }
    QSize PixelSize() const override { return dc_->bitmap ? dc_->bitmap->image.size() : QSize(); }
    int DpiX() const override { return dc_->dpiX; }
    int DpiY() const override { return dc_->dpiY; }

private:
    const DcObject* dc_;
};

// Draws on an image it does not own, so the image must outlive the context. A null image has an
// empty size.
class ImageTarget : public PaintTarget {
public:
    explicit ImageTarget(QImage* image) : image_(image) {}
    QImage* Raster() override { return image_; }
    QSize PixelSize() const override { return image_ ? image_->size() : QSize(); }

private:
    QImage* image_;
};

// Each default is retained just as a selected object is, so that the release in Swap or DeleteDc
// balances it. The bitmap is left alone, because only memory contexts have one.
void SelectDefaults(DcObject& dc) {
    dc.pen = GetStockPen(StockPen::Black);
    dc.brush = GetStockBrush(StockBrush::White);
    dc.font = GetStockFont(StockFont::System);
    dc.palette = GetDefaultPalette();
    gdi::Retain(dc.pen);
    gdi::Retain(dc.brush);
    gdi::Retain(dc.font);
    gdi::Retain(dc.palette);
}

// Moves the selection count from the old object to the new one and hands the old one back, no
// longer held by this context. Callers check for null first.
template <typename T>
T* Swap(T*& slot, T* next) {
    T* previous = slot;
    gdi::Release(previous);
    gdi::Retain(next);
    slot = next;
    return previous;
}

// v * by / over in 64 bits, rounded half away from zero as MulDiv rounds; `over` is positive.
int64_t ScaleRounded(int64_t v, int64_t by, int64_t over) {
    // Division truncates toward zero, so negative values are rounded by magnitude and negated
    // again. At 300 dpi, 100 units of 0.1 mm give (30000 + 127) / 254 = 118 pixels, and -100 gives
    // -118.
    if (over <= 0) return 0;
    const int64_t n = v * by;
    return n >= 0 ? (n + over / 2) / over : -((-n + over / 2) / over);
}

int32_t Saturate32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// v x scale in device pixels, floored (a coordinate) or rounded (a length), held to the device's
// range; computed in double, which holds every 32-bit value times any scale allowed exactly
// enough.
int ScaledCoordinate(int64_t v, double scale, bool rounded = false) {
    // With v = 3 and scale = 1.5 the product 4.5 becomes 4 as a coordinate and 5 as a length. The
    // clamp comes before the cast, since converting an out-of-range double to int is undefined.
    const double d = double(v) * scale;
    const double r = rounded ? std::round(d) : std::floor(d);
    constexpr double kLimit = gdi::kDeviceLimit;
    return int(std::clamp(r, -kLimit, kLimit));
}

// An empty region has no rectangles, so it must be caught before the count is compared with 1.
int RegionKind(const QRegion& region) {
    if (region.isEmpty()) return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

namespace gdi {

// A scale other than 1 is applied first and bypasses the mapping mode. Otherwise 0.1 mm units are
// converted at 254 to the inch with y negated: at 300 dpi, (254, -508) becomes (300, 600).
QPoint ToDevice(const DcObject& dc, int64_t x, int64_t y) {
    if (const double s = TextScale(dc); s != 1.0) return QPoint(ScaledCoordinate(x, s), ScaledCoordinate(y, s));
    if (dc.mapMode != MM_LOMETRIC) return QPoint(DeviceCoordinate(x), DeviceCoordinate(y));
    return QPoint(DeviceCoordinate(ScaleRounded(x, dc.dpiX, 254)),
                  DeviceCoordinate(ScaleRounded(-int64_t(y), dc.dpiY, 254)));
}

QPoint ToLogical(const DcObject& dc, int x, int y) {
    if (const double s = TextScale(dc); s != 1.0)
        return QPoint(Saturate32(int64_t(std::floor(x / s))), Saturate32(int64_t(std::floor(y / s))));
    if (dc.mapMode != MM_LOMETRIC) return QPoint(x, y);
    return QPoint(Saturate32(ScaleRounded(x, 254, dc.dpiX)), Saturate32(-ScaleRounded(y, 254, dc.dpiY)));
}

// Lengths have no direction, so nothing is negated, and the 0.1 mm mode uses the vertical
// resolution even for widths. Short lengths can round to 0, for example 1 unit at scale 0.25.
int ToDeviceLength(const DcObject& dc, int length) {
    if (const double s = TextScale(dc); s != 1.0) return ScaledCoordinate(length, s, true);
    if (dc.mapMode != MM_LOMETRIC) return DeviceCoordinate(length);
    return DeviceCoordinate(ScaleRounded(length, dc.dpiY, 254));
}

// The corners are sorted after conversion, because the 0.1 mm mode turns y over and callers may
// pass mirrored edges. Edges 10 and 20 cover pixels 10 to 19; equal edges give an empty rectangle.
QRect ToDeviceRect(const DcObject& dc, int left, int top, int right, int bottom) {
    QPoint a = ToDevice(dc, left, top);
    QPoint b = ToDevice(dc, right, bottom);
    int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
    return QRect(QPoint(l, t), QPoint(r - 1, btm - 1));  // exclusive right/bottom -> QRect's inclusive
}

// Starts with the whole surface and only ever narrows it, so the program's clip cannot reach
// outside the base clip. A programClip that is set but empty clips everything, while an unset one
// changes nothing.
QRegion EffectiveClip(const DcObject& dc) {
    QRegion clip(QRect(QPoint(0, 0), dc.target ? dc.target->PixelSize() : QSize()));
    if (dc.baseClip) clip &= *dc.baseClip;
    if (dc.programClip) clip &= QRegion(*dc.programClip);
    return clip;
}

void NotifyDrawn(const DcObject& dc, const QRect& deviceRect) {
    if (dc.onDrawn && !deviceRect.isEmpty()) dc.onDrawn(deviceRect);
}

// The size is compared on every call, so a copy that no longer matches the target is not used. On
// failure `scale` is still set, to 1.
QImage* ShownCopy(const DcObject& dc, const QImage* target, int& scale) {
    scale = 1;
    if (!dc.shown || !target || dc.shownScale < 2 || dc.shown->size() != target->size() * dc.shownScale) return nullptr;
    scale = dc.shownScale;
    return dc.shown;
}

// The resolution is read before the move, which leaves `target` null. The caller must pass a
// target.
Dc NewDc(DcKind kind, std::unique_ptr<PaintTarget> target) {
    auto* dc = new DcObject;
    dc->kind = kind;
    dc->dpiX = target->DpiX();
    dc->dpiY = target->DpiY();
    dc->target = std::move(target);
    SelectDefaults(*dc);
    return dc;
}

}  // namespace gdi

// ---- creating and deleting ----

Dc CreateMemoryDc(Dc compatible) {
    auto* dc = new DcObject;
    dc->kind = DcKind::Memory;
    // Only the resolution is taken over; the bitmap, selected objects and drawing state start
    // afresh.
    if (compatible) {
        dc->dpiX = compatible->dpiX;
        dc->dpiY = compatible->dpiY;
    }
    dc->target = std::make_unique<MemoryTarget>(dc);
    dc->ownBitmap = CreateBitmap(1, 1);
    dc->ownBitmap->stock = true;  // handed out by SelectBitmap, but only DeleteDc frees it
    dc->bitmap = dc->ownBitmap;
    // Counted like any selected bitmap, so the release on the first SelectBitmap balances, and
    // another context cannot select it meanwhile.
    gdi::Retain(dc->bitmap);
    SelectDefaults(*dc);
    return dc;
}

// Selected objects are released, not deleted; they still belong to whoever created them. The
// context's own bitmap is freed after the release, since it may be the one selected, and handles
// to it from SelectBitmap die here.
bool DeleteDc(Dc dc) {
    if (!dc) return false;
    gdi::Release(dc->pen);
    gdi::Release(dc->brush);
    gdi::Release(dc->font);
    gdi::Release(dc->palette);
    gdi::Release(dc->bitmap);
    delete dc->ownBitmap;
    delete dc;
    return true;
}

namespace qt {

// The image is borrowed and must stay alive as long as the context. `clip` becomes the base clip,
// which ClearClip does not remove.
Dc CreateImageDc(QImage* target, const QRegion& clip, std::function<void(const QRect&)> onDrawn) {
    if (!target) return nullptr;
    auto* dc = new DcObject;
    dc->kind = DcKind::Image;
    dc->target = std::make_unique<ImageTarget>(target);
    dc->baseClip = clip;
    dc->onDrawn = std::move(onDrawn);
    SelectDefaults(*dc);
    return dc;
}

// Accepts a copy only if it is exactly `scale` times the target, so 640 x 480 at scale 2 needs
// 1280 x 960. A rejected call, a null copy included, leaves the earlier one in place. The copy is
// borrowed too.
void SetShownCopy(Dc dc, QImage* shown, int scale) {
    if (!dc || dc->kind != DcKind::Image || !dc->target) return;
    QImage* target = dc->target->Raster();
    if (!shown || !target || scale < 2 || shown->format() != QImage::Format_RGB32 ||
        shown->size() != target->size() * scale)
        return;
    dc->shown = shown;
    dc->shownScale = scale;
}

}  // namespace qt

// ---- selecting objects ----

Pen SelectPen(Dc dc, Pen pen) { return dc && pen ? Swap(dc->pen, pen) : nullptr; }
Brush SelectBrush(Dc dc, Brush brush) { return dc && brush ? Swap(dc->brush, brush) : nullptr; }
Font SelectFont(Dc dc, Font font) { return dc && font ? Swap(dc->font, font) : nullptr; }

// Null means nothing was changed. Reselecting the current bitmap is allowed even though its count
// is above zero, because that count is this context's own.
Bitmap SelectBitmap(Dc dc, Bitmap bitmap) {
    if (!dc || !bitmap || dc->kind != DcKind::Memory) return nullptr;
    // A bitmap can be in one memory context at a time.
    if (bitmap != dc->bitmap && bitmap->selections > 0) return nullptr;
    return Swap(dc->bitmap, bitmap);
}

// The background flag is ignored, as no palette is ever mapped to the display.
Palette SelectPalette(Dc dc, Palette palette, bool) { return dc && palette ? Swap(dc->palette, palette) : nullptr; }

// True colour: there is nothing to map, so realising only reports the size of the palette.
int RealizePalette(Dc dc) {
    if (!dc || !dc->palette) return 0;
    return int(dc->palette->entries.size());
}

Palette GetCurrentPalette(Dc dc) { return dc ? dc->palette : nullptr; }

// ---- drawing state ----

ColorRef SetTextColor(Dc dc, ColorRef colour) {
    // No colour stored here can equal this error value, because the top byte is masked off below.
    if (!dc) return 0xFFFFFFFF;
    return std::exchange(dc->textColour, colour & 0xFFFFFF);
}
ColorRef GetTextColor(Dc dc) { return dc ? dc->textColour : 0; }
ColorRef SetBkColor(Dc dc, ColorRef colour) {
    if (!dc) return 0xFFFFFFFF;
    return std::exchange(dc->bkColour, colour & 0xFFFFFF);
}
// 0 can signal failure because the valid modes are 1 and 2.
int SetBkMode(Dc dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, mode);
}
uint32_t SetTextAlign(Dc dc, uint32_t align) { return dc ? std::exchange(dc->textAlign, align) : 0; }
// Accepts the full range 1 to 16, including codes that Rop2 does not name.
int SetRop2(Dc dc, int rop2) {
    if (!dc || rop2 < 1 || rop2 > 16) return 0;
    return std::exchange(dc->rop2, rop2);
}

// ---- clipping ----

int SelectClipRect(Dc dc, const Rect& r) {
    // The clip is stored in device pixels, so a later change of mapping mode or scale does not
    // move it. It replaces the previous one, and the result describes what is left after the
    // surface and base clip are applied.
    if (!dc) return CLIP_ERROR;
    // Rectangles are normalised (in the 0.1 mm mode the top has the larger y); a zero width or
    // height clips everything.
    if (r.left == r.right || r.top == r.bottom)
        dc->programClip = QRect();
    else
        dc->programClip = gdi::ToDeviceRect(*dc, r.left, r.top, r.right, r.bottom);
    return RegionKind(gdi::EffectiveClip(*dc));
}

int ClearClip(Dc dc) {
    if (!dc) return CLIP_ERROR;
    dc->programClip.reset();
    return RegionKind(gdi::EffectiveClip(*dc));
}

int GetClipBox(Dc dc, Rect& out) {
    if (!dc) return CLIP_ERROR;
    QRegion clip = gdi::EffectiveClip(*dc);
    if (clip.isEmpty()) {
        out = Rect{};
        return NULLREGION;
    }
    QRect box = clip.boundingRect();
    QPoint a = gdi::ToLogical(*dc, box.left(), box.top());
    // QRect's right and bottom are inclusive, so one is added before converting to get exclusive
    // edges. On a 300 x 600 pixel page at 300 dpi in the 0.1 mm mode the box ends as top 0, bottom
    // -508.
    QPoint b = gdi::ToLogical(*dc, box.right() + 1, box.bottom() + 1);
    out = Rect{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    if (dc->mapMode == MM_LOMETRIC) std::swap(out.top, out.bottom);  // y runs upward: top is the larger
    return RegionKind(clip);
}

// ---- mapping and capabilities ----

int SetMapMode(Dc dc, int mode) {
    if (!dc || (mode != MM_TEXT && mode != MM_LOMETRIC)) return 0;
    return std::exchange(dc->mapMode, mode);
}

double SetContextScale(Dc dc, double scale) {
    // The range test is negated so that NaN, which fails every comparison, is rejected as well.
    if (!dc || dc->kind != DcKind::Memory || !(scale >= 1.0 / 64 && scale <= 64)) return 0;
    return std::exchange(dc->scale, scale);
}

// Pixel sizes are asked of the target at each call, so a memory context reports the bitmap
// selected now; the resolution was fixed when the context was created.
int GetDeviceCaps(Dc dc, int cap) {
    if (!dc || !dc->target) return 0;
    QSize px = dc->target->PixelSize();
    switch (cap) {
        case HORZRES: return px.width();
        case VERTRES: return px.height();
        case HORZSIZE: return dc->target->SizeMm().width();
        case VERTSIZE: return dc->target->SizeMm().height();
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case LOGPIXELSX: return dc->dpiX;
        case LOGPIXELSY: return dc->dpiY;
        default: return 0;
    }
}

}  // namespace qm::platform
