// Drawing: device contexts, pens, brushes, fonts, bitmaps and palettes.
//
// Handles are opaque pointers. Whoever creates an object deletes it with DeleteObject (or
// DeleteDc / ReleaseDc for contexts); stock objects are never deleted (deleting one is a no-op).
// Select* returns the object that was selected before, so callers can put it back. An object
// still selected into a context must not be deleted; DeleteObject refuses it and returns false.
// All coordinates are device pixels unless a context is in the 0.1 mm mapping mode.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Types.h"

namespace qm::platform {

struct DcObject;
struct PenObject;
struct BrushObject;
struct FontObject;
struct BitmapObject;
struct PaletteObject;

using Dc = DcObject*;
using Pen = PenObject*;
using Brush = BrushObject*;
using Font = FontObject*;
using Bitmap = BitmapObject*;
using Palette = PaletteObject*;

// ---- binary raster operations (SetRop2) and block transfer operations (BitBlt) ----
enum Rop2 : int {
    R2_BLACK = 1,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_COPYPEN = 13,
    R2_WHITE = 16,
};

enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCINVERT = 0x00660046,
    SRCAND = 0x008800C6,
    SRCPAINT = 0x00EE0086,
    PATCOPY = 0x00F00021,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// ---- stock objects ----
enum class StockBrush { White, LightGray, Gray, DarkGray, Black, Null };
enum class StockPen { White, Black, Null };
enum class StockFont { System, AnsiVariable };

Brush GetStockBrush(StockBrush which);
Pen GetStockPen(StockPen which);
Font GetStockFont(StockFont which);
Palette GetDefaultPalette();  // the 20 static system colours

// ---- pens and brushes ----
enum class PenStyle { Solid, Dash, Dot, Null };
[[nodiscard]] Pen CreatePen(PenStyle style, int width, ColorRef colour);
[[nodiscard]] Brush CreateSolidBrush(ColorRef colour);
enum class HatchStyle { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };
[[nodiscard]] Brush CreateHatchBrush(HatchStyle style, ColorRef colour);
// An 8 x 8 pattern brush: bit 7 of rows[0] is the top-left pixel; set bits take `fore`, clear `back`.
[[nodiscard]] Brush CreatePatternBrush(const uint8_t rows[8], ColorRef fore, ColorRef back);

// ---- fonts ----
// "Arial" resolves to Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono, "MS Sans Serif"/"Helv"/"System" to Liberation Sans.
[[nodiscard]] Font CreateFontIndirect(const LogFont& lf);
LogFont GetFontLogFont(Font font);

struct TextMetrics {
    int32_t height = 0;  // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
};

// ---- bitmaps ----
// Device bitmaps are 32 bits per pixel, like a true-colour display.
[[nodiscard]] Bitmap CreateBitmap(int width, int height);  // filled black
[[nodiscard]] Bitmap CreateCompatibleBitmap(Dc dc, int width, int height);
struct BitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t planes = 1;
    int32_t bitsPerPixel = 32;
};
bool GetBitmapInfo(Bitmap bitmap, BitmapInfo& out);
ColorRef GetBitmapPixel(Bitmap bitmap, int x, int y);  // for tests and pickers; 0 outside

// Device-independent rows: bottom-up unless height is negative, each row padded to 4 bytes.
struct RgbQuad {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
struct DibFormat {
    int32_t width = 0;
    int32_t height = 0;            // > 0 bottom-up, < 0 top-down
    int32_t bitsPerPixel = 24;     // 1, 4, 8 or 24 (32 accepted for reading)
    std::vector<RgbQuad> colours;  // the colour table for 1, 4 and 8 bits
};
// Bytes of one padded row.
constexpr int64_t DibStride(int64_t width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }
// Writes `lines` rows starting at scan line `startLine` (counted from the bottom for bottom-up
// formats) into the bitmap. `bits` must hold lines * DibStride bytes; returns lines written, 0 on error.
int SetDibRows(Bitmap bitmap, int startLine, int lines, const DibFormat& format, const uint8_t* bits, size_t bitsSize);
// Reads rows of the bitmap in `format` (its width, height and depth; for 1, 4 and 8 bits the colour
// table is filled from `palette` or, when none is given, the default palette for that depth) into
// `out`. Returns lines read, 0 on error.
// The rows start at out[prefix]; the first `prefix` bytes are zero, for the caller's header, so a
// packed DIB can be built without copying its rows.
int GetDibRows(Bitmap bitmap, Palette palette, DibFormat& format, std::vector<uint8_t>& out, size_t prefix = 0);

// ---- palettes ----
struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
constexpr uint8_t PC_NOCOLLAPSE = 0x04;
[[nodiscard]] Palette CreatePalette(const std::vector<PaletteEntry>& entries);
std::vector<PaletteEntry> GetPaletteEntries(Palette palette);
// The display is true colour: realising maps nothing; the system palette is the default one.
std::vector<PaletteEntry> GetSystemPaletteEntries(int first, int count);

// ---- deleting objects ----
bool DeleteObject(Pen pen);
bool DeleteObject(Brush brush);
bool DeleteObject(Font font);
bool DeleteObject(Bitmap bitmap);
bool DeleteObject(Palette palette);

// ---- device contexts ----
// Window contexts come from the window layer (GetWindowDc, BeginPaint; see Window.h).
[[nodiscard]] Dc CreateMemoryDc(Dc compatible = nullptr);  // holds a 1 x 1 bitmap until one is selected
bool DeleteDc(Dc dc);

Pen SelectPen(Dc dc, Pen pen);
Brush SelectBrush(Dc dc, Brush brush);
Font SelectFont(Dc dc, Font font);
Bitmap SelectBitmap(Dc dc, Bitmap bitmap);  // memory contexts only; null on other contexts
Palette SelectPalette(Dc dc, Palette palette, bool forceBackground);
int RealizePalette(Dc dc);
Palette GetCurrentPalette(Dc dc);

ColorRef SetTextColor(Dc dc, ColorRef colour);
ColorRef GetTextColor(Dc dc);
ColorRef SetBkColor(Dc dc, ColorRef colour);
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
int SetBkMode(Dc dc, int mode);
enum TextAlign : uint32_t { TA_LEFT = 0, TA_TOP = 0, TA_CENTER = 6, TA_BASELINE = 24 };
uint32_t SetTextAlign(Dc dc, uint32_t align);
int SetRop2(Dc dc, int rop2);

// Fill uses the given brush; FrameRect draws a one-pixel border with it. Rectangle, RoundRect
// and Ellipse outline with the current pen and fill with the current brush (right and bottom
// exclusive, as the classic calls are).
bool FillRect(Dc dc, const Rect& r, Brush brush);
bool FrameRect(Dc dc, const Rect& r, Brush brush);
bool InvertRect(Dc dc, const Rect& r);
bool Rectangle(Dc dc, int left, int top, int right, int bottom);
bool RoundRect(Dc dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
bool Ellipse(Dc dc, int left, int top, int right, int bottom);
// Arc of the ellipse inscribed in the box, counter-clockwise as seen on screen from the radial
// through (xStart, yStart) to the radial through (xEnd, yEnd), in the current pen and raster op.
bool Arc(Dc dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
Point MoveTo(Dc dc, int x, int y);  // returns the previous position
bool LineTo(Dc dc, int x, int y);   // the end point itself is not drawn
bool SetPixel(Dc dc, int x, int y, ColorRef colour);
ColorRef GetPixel(Dc dc, int x, int y);
// PatBlt with the current brush: PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS.
bool PatBlt(Dc dc, int x, int y, int width, int height, uint32_t rop);
bool BitBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy, uint32_t rop);
// A SRCCOPY stretch onto a zoomed window from a picture exactly WindowDeviceScale() times the
// size of its place (not mirrored) shows the picture's own pixels; the window's program pixels
// take the mean of their blocks.
bool StretchBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy, int sw, int sh, uint32_t rop);
// Draws DIB rows straight to a context, scaled (printing pictures).
bool StretchDibits(Dc dst, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const DibFormat& format,
                   const uint8_t* bits, size_t bitsSize, uint32_t rop);

// Text in the current font, colour, background mode and alignment. Text is Windows-1252.
bool TextOut(Dc dc, int x, int y, std::string_view text);
Size GetTextExtent(Dc dc, std::string_view text);
bool GetTextMetrics(Dc dc, TextMetrics& out);

// Clipping, in logical coordinates. An empty rectangle given to SelectClipRect clips everything;
// ClearClip removes the clip.
enum ClipResult : int { CLIP_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
int SelectClipRect(Dc dc, const Rect& r);
int ClearClip(Dc dc);
int GetClipBox(Dc dc, Rect& out);

// The 0.1 mm mapping mode: logical units of 0.1 mm, y upward, origin at the top-left of the
// printable area (so points on the page have negative y). Text stays upright.
enum MapMode : int { MM_TEXT = 1, MM_LOMETRIC = 2 };
int SetMapMode(Dc dc, int mode);

// A memory context can draw a picture at a finer (or coarser) resolution than its logical units:
// at `scale` device pixels a unit (MM_TEXT only), coordinates are floor(v x scale), clip
// rectangles follow, and pen widths, font heights and corner sizes are scaled and rounded, so
// what is laid out in units is drawn at its size in pixels instead of being stretched. Pattern
// and hatch cells span 8 units; frames and solid pens are at least one scaled unit wide, styled
// pens one pixel wide with their dots and dashes in units; pictures stretch, nearest pixel.
// Text metrics and extents stay those of the unscaled font, so a scaled picture lays out as the
// unscaled one. Returns the scale it had; 0 (and nothing changes) for a context that is not a
// memory context or a scale outside 1/64 to 64.
double SetContextScale(Dc dc, double scale);

enum DeviceCap : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90
};
int GetDeviceCaps(Dc dc, int cap);

}  // namespace qm::platform
