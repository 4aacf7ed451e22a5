// The drawing objects behind the Gdi.h handles, shared by the Gdi*.cpp files of the platform.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Gdi.h"

namespace qm::platform {

// Every object counts the contexts it is selected into, so DeleteObject can refuse it.
struct GdiObjectBase {
    bool stock = false;
    int selections = 0;
};

struct PenObject : GdiObjectBase {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    ColorRef colour = 0;
};

enum class BrushKind { Solid, Hatch, Pattern, Null };

struct BrushObject : GdiObjectBase {
    BrushKind kind = BrushKind::Solid;
    ColorRef colour = 0;  // solid and hatch
    HatchStyle hatch = HatchStyle::Horizontal;
    std::array<uint8_t, 8> rows{};  // hatch and pattern bits, bit 7 leftmost
    ColorRef back = 0xFFFFFF;       // pattern brushes: the colour of clear bits
};

// A Qt font at one device size, with the metrics the context reports for it.
struct ResolvedFont {
    QFont font;
    int ascent = 0;
    int descent = 0;
    int em = 0;
};

struct FontObject : GdiObjectBase {
    LogFont logFont;
    // By device height request (the height rule is worked out once per size).
    std::map<int, ResolvedFont> byDeviceHeight;
};

struct BitmapObject : GdiObjectBase {
    QImage image;  // Format_RGB32
};

struct PaletteObject : GdiObjectBase {
    std::vector<PaletteEntry> entries;
};

// What a context draws on. Raster targets are images the context changes pixel by pixel (the
// raster operations need that); a printer target paints vectors through QPainter on its page
// (qt/PrinterContext.h, GdiPaper.cpp).
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual QImage* Raster() = 0;  // null for targets that are not images
    virtual QSize PixelSize() const = 0;
    virtual int DpiX() const { return 96; }
    virtual int DpiY() const { return 96; }
    // Printable size in millimetres.
    virtual QSize SizeMm() const;
};

enum class DcKind { Memory, Image, Printer };

struct DcObject {
    DcKind kind = DcKind::Memory;
    std::unique_ptr<PaintTarget> target;

    Pen pen = nullptr;
    Brush brush = nullptr;
    Font font = nullptr;
    Palette palette = nullptr;
    Bitmap bitmap = nullptr;     // memory contexts: the selected bitmap
    Bitmap ownBitmap = nullptr;  // memory contexts: the 1 x 1 bitmap held until one is selected

    ColorRef textColour = 0;
    ColorRef bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    uint32_t textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    Point position;  // logical
    int mapMode = MM_TEXT;
    double scale = 1.0;  // memory contexts: device pixels a logical unit in MM_TEXT (SetContextScale)
    int dpiX = 96;
    int dpiY = 96;

    std::optional<QRegion> baseClip;   // image contexts, device pixels
    std::optional<QRect> programClip;  // SelectClipRect, device pixels (may be empty)
    std::function<void(const QRect&)> onDrawn;

    // A zoomed window's shown copy, drawn on as well: shownScale pixels a side for each device
    // pixel of the target (qt::SetShownCopy). Null for every other context.
    QImage* shown = nullptr;
    int shownScale = 1;
};

// Printer contexts draw on paper (GdiPaper.cpp) instead of changing pixels.
inline bool IsPaper(const DcObject* dc) { return dc && dc->kind == DcKind::Printer; }

namespace gdi {

// A new context drawing on `target` at the target's resolution, with the default objects selected.
Dc NewDc(DcKind kind, std::unique_ptr<PaintTarget> target);

// The shown copy of a context whose target is `target` and its scale, or null when it has none
// (or it no longer matches the target's size).
QImage* ShownCopy(const DcObject& dc, const QImage* target, int& scale);

// Device coordinates are held to +-kDeviceLimit, far beyond any surface, so a device rectangle's
// width, height and edges one beyond them always fit an int whatever logical values came in.
constexpr int kDeviceLimit = 1 << 28;
inline int DeviceCoordinate(int64_t v) {
    return int(v < -kDeviceLimit ? -kDeviceLimit : v > kDeviceLimit ? kDeviceLimit : v);
}

// The scale of a context in MM_TEXT other than 1 (SetContextScale), or 1.
inline double TextScale(const DcObject& dc) { return dc.mapMode == MM_LOMETRIC ? 1.0 : dc.scale; }

// Logical to device and back (MM_LOMETRIC: 0.1 mm, y up; a scaled context: times its scale).
QPoint ToDevice(const DcObject& dc, int64_t x, int64_t y);
QPoint ToLogical(const DcObject& dc, int x, int y);
int ToDeviceLength(const DcObject& dc, int length);  // for pen widths and font heights (y scale)
// The device rectangle spanned by two logical corners, normalised; right/bottom exclusive.
QRect ToDeviceRect(const DcObject& dc, int left, int top, int right, int bottom);
// Every limit on drawing: the surface, the base clip and the program's clip, in device pixels.
QRegion EffectiveClip(const DcObject& dc);
void NotifyDrawn(const DcObject& dc, const QRect& deviceRect);

// Object selection bookkeeping.
void Retain(GdiObjectBase* object);
void Release(GdiObjectBase* object);

// The resolved Qt font of a context's current font at its device size.
ResolvedFont DeviceFont(DcObject& dc);
ResolvedFont ResolveFont(FontObject& font, int deviceHeight);

// Palette colours for conversions.
const std::vector<PaletteEntry>& DefaultPaletteEntries();
std::vector<RgbQuad> DefaultColourTable(int bitsPerPixel);

// Decodes DIB rows (already checked) into RGB32 pixels. Row `r` of `bits` is scan line r.
bool CheckDibFormat(const DibFormat& format, int64_t& stride);
QRgb DibPixel(const DibFormat& format, const uint8_t* row, int x);
// A top-down RGB32 image of the whole DIB, or a null image when the sizes do not add up.
QImage DibToImage(const DibFormat& format, const uint8_t* bits, size_t bitsSize);

// Applies the 8-bit ternary raster operation of a block transfer code (bits 16..23).
uint32_t Rop3(uint32_t code, uint32_t pattern, uint32_t source, uint32_t dest);
uint32_t Rop2(int code, uint32_t pen, uint32_t dest);

// The drawing calls on paper (GdiPaper.cpp), in logical coordinates like the calls of Gdi.h;
// `dest` rectangles are already in device pixels. Each returns false when no page is open.
namespace paper {
enum class Shape { Rectangle, RoundRect, Ellipse };
bool Figure(DcObject& dc, Shape shape, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
bool Arc(DcObject& dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Line(DcObject& dc, Point from, Point to);
bool SetPixel(DcObject& dc, int x, int y, ColorRef colour);
bool FillRect(DcObject& dc, const Rect& r, const BrushObject* brush);
bool FrameRect(DcObject& dc, const Rect& r, const BrushObject* brush);
bool InvertRect(DcObject& dc);
// A block transfer onto `dest`: `source` (cut to the source rectangle, or null) is mirrored as
// asked and drawn into it, or the brush fills it, as the raster operation says.
bool Transfer(DcObject& dc, const QRect& dest, const QImage* source, bool flipX, bool flipY, uint32_t rop);
bool TextOut(DcObject& dc, int x, int y, std::string_view text);
}  // namespace paper

}  // namespace gdi
}  // namespace qm::platform
