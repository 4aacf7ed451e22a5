// Pens, brushes, bitmaps and palettes: the plain objects behind the Gdi.h handles.
#include <algorithm>
#include <cstring>

#include "platform/qt/GdiInternal.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {

// Pixels divided by dots per inch give inches, and 25.4 turns those into millimetres, each axis
// with its own resolution. Adding 0.5 before the cut to int rounds to the nearest: 600 pixels at
// 96 dpi are 158.75 mm and come out as 159.
QSize PaintTarget::SizeMm() const {
    QSize px = PixelSize();
    return QSize(int(px.width() * 25.4 / DpiX() + 0.5), int(px.height() * 25.4 / DpiY() + 0.5));
}

namespace {

// Bitmaps larger than this are refused rather than allocated (a quarter of a gigabyte).
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;
// Both limits are needed: a 32767 x 32767 bitmap passes the side test yet has over a thousand
// million pixels, far beyond the 67,108,864 allowed above.
constexpr int kMaxBitmapSide = 32767;

// Sets the flag that makes DeleteGdiObject leave an object alone, and hands the same pointer back
// so that it can end a static initialiser.
template <typename T>
T* MakeStock(T* object) {
    object->stock = true;
    return object;
}

BrushObject* StockSolid(ColorRef colour) {
    auto* b = new BrushObject;
    b->kind = BrushKind::Solid;
    b->colour = colour;
    return MakeStock(b);
}

PenObject* StockPenOf(PenStyle style, ColorRef colour) {
    auto* p = new PenObject;
    p->style = style;
    p->colour = colour;
    return MakeStock(p);
}

// Classic 8 x 8 hatches, bit 7 leftmost.
std::array<uint8_t, 8> HatchRows(HatchStyle style) {
    std::array<uint8_t, 8> rows{};
    for (int i = 0; i < 8; ++i) {
        // For row 2 forward is 0x20 and backward is 0x04, so a diagonal cross holds 0x24 there.
        uint8_t forward = uint8_t(0x80 >> i);   // top-left to bottom-right
        uint8_t backward = uint8_t(0x01 << i);  // bottom-left to top-right
        switch (style) {
            // The straight lines lie in the last row and the last column of the cell. AddHatch in
            // GdiPaper.cpp draws them 7.5 bits into each cell, the centre of that row or column,
            // so a line moved here must move there too.
            case HatchStyle::Horizontal: rows[i] = i == 7 ? 0xFF : 0x00; break;
            case HatchStyle::Vertical: rows[i] = 0x01; break;
            case HatchStyle::ForwardDiagonal: rows[i] = forward; break;
            case HatchStyle::BackwardDiagonal: rows[i] = backward; break;
            case HatchStyle::Cross: rows[i] = i == 7 ? 0xFF : 0x01; break;
            case HatchStyle::DiagonalCross: rows[i] = uint8_t(forward | backward); break;
        }
    }
    return rows;
}

// The order of the tests matters. A stock object reports success but stays alive, because its
// static pointer is handed out again; an object still selected is refused and remains the caller's
// to delete later.
template <typename T>
bool DeleteGdiObject(T* object) {
    if (!object) return false;
    if (object->stock) return true;
    if (object->selections > 0) return false;
    delete object;
    return true;
}

PaletteEntry Entry(uint8_t r, uint8_t g, uint8_t b) { return PaletteEntry{r, g, b, 0}; }

}  // namespace

namespace gdi {

// Counts the selections that hold an object; DeleteGdiObject refuses to free it while the count is
// above zero.
void Retain(GdiObjectBase* object) {
    if (object) ++object->selections;
}

void Release(GdiObjectBase* object) {
    // The count stops at zero: were it to go negative, a later Retain could bring it back to zero
    // while the object is selected, and it could then be deleted. Reaching zero frees nothing; the
    // owner still has to call DeleteObject.
    if (object && object->selections > 0) --object->selections;
}

// The order is part of the contract: DefaultColourTable and GetSystemPaletteEntries split the list
// after index 9 to fill the low and high ends of 256 entries.
const std::vector<PaletteEntry>& DefaultPaletteEntries() {
    // The twenty static colours: the first ten and the last ten of a 256-colour system palette.
    static const std::vector<PaletteEntry> entries = {
        Entry(0, 0, 0),       Entry(128, 0, 0),     Entry(0, 128, 0),     Entry(128, 128, 0),   Entry(0, 0, 128),
        Entry(128, 0, 128),   Entry(0, 128, 128),   Entry(192, 192, 192), Entry(192, 220, 192), Entry(166, 202, 240),
        Entry(255, 251, 240), Entry(160, 160, 164), Entry(128, 128, 128), Entry(255, 0, 0),     Entry(0, 255, 0),
        Entry(255, 255, 0),   Entry(0, 0, 255),     Entry(255, 0, 255),   Entry(0, 255, 255),   Entry(255, 255, 255),
    };
    return entries;
}

// A depth other than 1, 4 or 8 gives an empty table. The helper takes red, green, blue and stores
// them in RgbQuad's blue-first order.
std::vector<RgbQuad> DefaultColourTable(int bitsPerPixel) {
    auto quad = [](int r, int g, int b) { return RgbQuad{uint8_t(b), uint8_t(g), uint8_t(r), 0}; };
    std::vector<RgbQuad> table;
    if (bitsPerPixel == 1) {
        table = {quad(0, 0, 0), quad(255, 255, 255)};
    } else if (bitsPerPixel == 4) {
        table = {quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
                 quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
                 quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
                 quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255)};
    } else if (bitsPerPixel == 8) {
        // The static colours at both ends, a 6 x 6 x 6 colour cube and a gray ramp between.
        const auto& stat = DefaultPaletteEntries();
        for (int i = 0; i < 10; ++i) table.push_back(quad(stat[i].red, stat[i].green, stat[i].blue));
        // Cube colour (r, g, b) lands at index 10 + 36r + 6g + b: steps 1, 2, 3 give index 61 and
        // the colour 51, 102, 153. The step of 51 makes the fifth exactly 255.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) table.push_back(quad(r * 51, g * 51, b * 51));
        // Dividing by 21 keeps the ramp off black and white, which the cube already has: it runs
        // from 12 to 242. These 20 grays bring the table to 246, leaving room for the last ten
        // static colours.
        for (int i = 1; i <= 20; ++i) {
            int v = i * 255 / 21;
            table.push_back(quad(v, v, v));
        }
        for (int i = 10; i < 20; ++i) table.push_back(quad(stat[i].red, stat[i].green, stat[i].blue));
    }
    return table;
}

}  // namespace gdi

// ---- stock objects ----

Brush GetStockBrush(StockBrush which) {
    // Each stock brush is made on the first call and kept for the life of the process, so repeated
    // calls return the same handle.
    static BrushObject* white = StockSolid(0xFFFFFF);
    static BrushObject* light = StockSolid(Rgb(0xC0, 0xC0, 0xC0));
    static BrushObject* gray = StockSolid(Rgb(0x80, 0x80, 0x80));
    static BrushObject* dark = StockSolid(Rgb(0x40, 0x40, 0x40));
    static BrushObject* black = StockSolid(0);
    static BrushObject* null = [] {
        auto* b = new BrushObject;
        b->kind = BrushKind::Null;
        return MakeStock(b);
    }();
    switch (which) {
        case StockBrush::White: return white;
        case StockBrush::LightGray: return light;
        case StockBrush::Gray: return gray;
        case StockBrush::DarkGray: return dark;
        case StockBrush::Black: return black;
        case StockBrush::Null: return null;
    }
    // Reached only by a value outside the enumeration.
    return white;
}

Pen GetStockPen(StockPen which) {
    static PenObject* white = StockPenOf(PenStyle::Solid, 0xFFFFFF);
    static PenObject* black = StockPenOf(PenStyle::Solid, 0);
    // HasPen in GdiPaper.cpp looks for this style; figures are then filled without an outline.
    static PenObject* null = StockPenOf(PenStyle::Null, 0);
    switch (which) {
        case StockPen::White: return white;
        case StockPen::Black: return black;
        case StockPen::Null: return null;
    }
    return black;
}

Palette GetDefaultPalette() {
    static PaletteObject* palette = [] {
        auto* p = new PaletteObject;
        p->entries = gdi::DefaultPaletteEntries();
        return MakeStock(p);
    }();
    return palette;
}

// ---- pens and brushes ----

Pen CreatePen(PenStyle style, int width, ColorRef colour) {
    auto* p = new PenObject;
    p->style = style;
    p->width = std::clamp(width, 1, 4096);  // width 0 is the one-pixel pen, as classically
    // Only the low 24 bits, the colour itself, are kept.
    p->colour = colour & 0xFFFFFF;
    return p;
}

Brush CreateSolidBrush(ColorRef colour) {
    auto* b = new BrushObject;
    b->kind = BrushKind::Solid;
    b->colour = colour & 0xFFFFFF;
    return b;
}

Brush CreateHatchBrush(HatchStyle style, ColorRef colour) {
    auto* b = new BrushObject;
    b->kind = BrushKind::Hatch;
    b->hatch = style;
    b->colour = colour & 0xFFFFFF;
    // The bit rows are stored beside the style: paper output draws a hatch as lines from the style
    // alone, while pattern brushes are drawn from their rows.
    b->rows = HatchRows(style);
    return b;
}

// The eight bytes are copied, so the caller's array need not outlive the call. Set bits show the
// fore colour, clear bits the back colour.
Brush CreatePatternBrush(const uint8_t rows[8], ColorRef fore, ColorRef back) {
    if (!rows) return nullptr;
    auto* b = new BrushObject;
    b->kind = BrushKind::Pattern;
    std::memcpy(b->rows.data(), rows, 8);
    b->colour = fore & 0xFFFFFF;
    b->back = back & 0xFFFFFF;
    return b;
}

// ---- bitmaps ----

Bitmap CreateBitmap(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
    // 8192 x 8192 is exactly the limit and is accepted; one more column is refused.
    if (int64_t(width) * height > kMaxBitmapPixels) return nullptr;
    // A zero size gives a 1 x 1 bitmap, as the classic call does.
    if (width == 0 || height == 0) width = height = 1;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    // A new QImage has undefined contents, so it is set to opaque black.
    image.fill(0xFF000000u);
    auto* b = new BitmapObject;
    b->image = std::move(image);
    return b;
}

// The context plays no part, since every bitmap is 32 bits deep.
Bitmap CreateCompatibleBitmap(Dc, int width, int height) { return CreateBitmap(width, height); }

bool GetBitmapInfo(Bitmap bitmap, BitmapInfo& out) {
    if (!bitmap) return false;
    out.width = bitmap->image.width();
    out.height = bitmap->image.height();
    out.planes = 1;
    out.bitsPerPixel = 32;
    return true;
}

ColorRef GetBitmapPixel(Bitmap bitmap, int x, int y) {
    // A null bitmap or a point outside it gives 0, which is also the value of a black pixel.
    if (!bitmap || !bitmap->image.valid(x, y)) return 0;
    return qt::FromQColor(QColor(bitmap->image.pixel(x, y)));
}

// ---- palettes ----

Palette CreatePalette(const std::vector<PaletteEntry>& entries) {
    if (entries.empty() || entries.size() > 1024) return nullptr;
    auto* p = new PaletteObject;
    p->entries = entries;
    return p;
}

std::vector<PaletteEntry> GetPaletteEntries(Palette palette) {
    if (!palette) return {};
    return palette->entries;
}

// The range is cut at the end of the palette: first 250 with count 20 returns six entries. A range
// starting outside it gives an empty list.
std::vector<PaletteEntry> GetSystemPaletteEntries(int first, int count) {
    // A 256-entry system palette with the static colours at both ends and black between.
    std::vector<PaletteEntry> out;
    if (first < 0 || count <= 0 || first >= 256) return out;
    const auto& stat = gdi::DefaultPaletteEntries();
    // Entries 246 to 255 take static colours 10 to 19, hence the offset of 236.
    for (int i = first; i < 256 && i < first + count; ++i) {
        if (i < 10)
            out.push_back(stat[i]);
        else if (i >= 246)
            out.push_back(stat[i - 236]);
        else
            out.push_back(PaletteEntry{});
    }
    return out;
}

// ---- deleting ----

bool DeleteObject(Pen pen) { return DeleteGdiObject(pen); }
bool DeleteObject(Brush brush) { return DeleteGdiObject(brush); }
bool DeleteObject(Font font) { return DeleteGdiObject(font); }
bool DeleteObject(Bitmap bitmap) { return DeleteGdiObject(bitmap); }
bool DeleteObject(Palette palette) { return DeleteGdiObject(palette); }

namespace qt {

// Points at the bitmap's own image, not a copy: writes change the bitmap, and the pointer dies
// with it.
QImage* BitmapImage(Bitmap bitmap) { return bitmap ? &bitmap->image : nullptr; }

Bitmap BitmapFromImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    if (int64_t(image.width()) * image.height() > kMaxBitmapPixels) return nullptr;
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    if (copy.isNull()) return nullptr;
    auto* b = new BitmapObject;
    b->image = std::move(copy);
    // convertToFormat returns an image sharing its pixels when the format is already RGB32;
    // detaching gives the bitmap its own memory at once.
    b->image.detach();
    return b;
}

}  // namespace qt
}  // namespace qm::platform
