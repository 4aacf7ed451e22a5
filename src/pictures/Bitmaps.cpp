#include "pictures/Bitmaps.h"

#include "base/Arith.h"
#include "platform/Window.h"

namespace qm {

namespace pf = platform;

namespace {

// The platform's description of a checked block's rows.
pf::DibFormat FormatOf(std::span<const uint8_t> dib, const DibLayout& layout) {
    pf::DibFormat format;
    format.width = layout.header.width;
    format.height = layout.header.height;
    format.bitsPerPixel = layout.header.bitCount;
    if (layout.header.bitCount <= 8)
        for (const DibColour& c : DibColours(dib.data(), dib.size(), layout))
            format.colours.push_back(pf::RgbQuad{c.blue, c.green, c.red, 0});
    return format;
}

int RoundUpDepth(int bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

std::optional<PackedDib> ReadResource(pf::ResourceLibrary module, int id) {
    auto bytes = module ? pf::LoadResource(module, pf::ResourceType::Bitmap, id)
                        : pf::LoadResource(pf::ResourceType::Bitmap, id);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// The rows of `bitmap` as a packed DIB at `bits`, read through the context's palette. `allLines`:
// the read is good only when every line came back (otherwise any line will do).
std::optional<PackedDib> DibThrough(pf::Dc dc, pf::Palette palette, pf::Bitmap bitmap, int bits, bool allLines) {
    pf::BitmapInfo info;
    if (!dc || !pf::GetBitmapInfo(bitmap, info)) return std::nullopt;
    int depth = RoundUpDepth(bits == 0 ? info.planes * info.bitsPerPixel : bits);
    pf::Palette previous = palette ? pf::SelectPalette(dc, palette, false) : nullptr;
    pf::RealizePalette(dc);
    pf::DibFormat format;
    format.bitsPerPixel = depth;
    // The rows are read straight into the DIB behind room for the header and the largest table
    // the depth allows; a shorter table closes the gap afterwards.
    const uint32_t standard = depth <= 8 ? (1u << depth) : 0u;
    const size_t prefix = kDibHeaderSize + size_t(standard) * 4;
    PackedDib dib;
    int lines = pf::GetDibRows(bitmap, pf::GetCurrentPalette(dc), format, dib, prefix);
    if (previous) pf::SelectPalette(dc, previous, false);
    if (lines == 0 || (allLines && lines != info.height)) return std::nullopt;
    if (format.colours.size() > standard) return std::nullopt;
    uint32_t used = uint32_t(format.colours.size()) == standard ? 0u : uint32_t(format.colours.size());
    DibHeader header = MakeDibHeader(format.width, format.height, uint16_t(depth), used);
    header.size = kDibHeaderSize;
    WriteDibHeader(header, dib.data());
    uint8_t* table = dib.data() + kDibHeaderSize;
    for (const pf::RgbQuad& q : format.colours) {
        table[0] = q.blue;
        table[1] = q.green;
        table[2] = q.red;
        table[3] = 0;
        table += 4;
    }
    const size_t gap = (size_t(standard) - format.colours.size()) * 4;
    if (gap) dib.erase(dib.begin() + std::ptrdiff_t(prefix - gap), dib.begin() + std::ptrdiff_t(prefix));
    return dib;
}

}  // namespace

pf::Bitmap BitmapFromDibBytes(std::span<const uint8_t> dib, pf::Palette) {
    // The header is checked before anything is made of the block. On a true-colour display the
    // rows' own colours are shown as they are, so the palette maps nothing here.
    auto layout = ValidateDib(dib.data(), dib.size());
    if (!layout) return nullptr;
    pf::DibFormat format = FormatOf(dib, *layout);
    int height = layout->header.height < 0 ? -layout->header.height : layout->header.height;
    pf::Bitmap bitmap = pf::CreateBitmap(layout->header.width, height);
    if (!bitmap) return nullptr;
    if (pf::SetDibRows(bitmap, 0, height, format, dib.data() + layout->bitsOffset, layout->bitsSize) != height) {
        pf::DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

pf::Bitmap LoadResourceBitmap(pf::ResourceLibrary module, int id, pf::Palette palette) {
    auto dib = ReadResource(module, id);
    if (!dib) return nullptr;
    return BitmapFromDibBytes(*dib, palette);
}

std::optional<PackedDib> DibFromBitmap(pf::Dc dc, pf::Palette palette, pf::Bitmap bitmap, int bits) {
    return DibThrough(dc, palette, bitmap, bits, true);
}

std::optional<PackedDib> ScreenDibFromBitmap(pf::Bitmap bitmap, int bits, pf::Palette appPalette) {
    if (!bitmap) return std::nullopt;
    pf::Dc dc = pf::GetWindowDc();
    if (!dc) return std::nullopt;
    auto dib = DibThrough(dc, appPalette, bitmap, bits, false);
    pf::ReleaseDc(dc);
    return dib;
}

pf::Bitmap CopyForeignBitmap(pf::Bitmap bitmap, pf::Palette palette, pf::Palette appPalette) {
    pf::BitmapInfo info;
    if (!pf::GetBitmapInfo(bitmap, info)) return nullptr;
    pf::Dc window = pf::GetWindowDc();
    pf::Bitmap copy = pf::CreateCompatibleBitmap(window, info.width, info.height);
    if (window) pf::ReleaseDc(window);
    if (!copy) return nullptr;
    pf::Dc a = pf::CreateMemoryDc(nullptr);
    pf::Dc b = pf::CreateMemoryDc(a);
    pf::Palette previous = appPalette ? pf::SelectPalette(b, appPalette, false) : nullptr;
    if (auto dib = DibFromBitmap(a, palette, bitmap, 0)) {
        if (auto layout = ValidateDib(*dib)) {
            pf::DibFormat format = FormatOf(*dib, *layout);
            int height = layout->header.height < 0 ? -layout->header.height : layout->header.height;
            pf::SetDibRows(copy, 0, height, format, dib->data() + layout->bitsOffset, layout->bitsSize);
        }
    }
    if (previous) pf::SelectPalette(b, previous, false);
    pf::DeleteDc(b);
    pf::DeleteDc(a);
    return copy;
}

pf::Palette CopyDCPalette(pf::Dc dc, pf::Palette appPalette) {
    if (!dc) return nullptr;
    // Selecting the application palette hands back the one the context held; without an
    // application palette the context's own is read where it is.
    pf::Palette earlier = appPalette ? pf::SelectPalette(dc, appPalette, false) : pf::GetCurrentPalette(dc);
    pf::Palette copy = pf::CreatePalette(pf::GetPaletteEntries(earlier));
    if (appPalette && earlier) pf::SelectPalette(dc, earlier, false);
    return copy;
}

void ResetSystemPalette() {
    // On a true-colour display there is no system palette to clear; the calls are kept so the
    // window context sees the same selections as on a palette display.
    std::vector<pf::PaletteEntry> black(256, pf::PaletteEntry{0, 0, 0, pf::PC_NOCOLLAPSE});
    pf::Palette clear = pf::CreatePalette(black);
    if (!clear) return;
    if (pf::Dc dc = pf::GetWindowDc()) {
        pf::Palette previous = pf::SelectPalette(dc, clear, false);
        pf::RealizePalette(dc);
        if (previous) pf::SelectPalette(dc, previous, false);
        pf::ReleaseDc(dc);
    }
    pf::DeleteObject(clear);
}

pf::Palette PaletteWithSystemColorsFromDib(const PackedDib& dib) {
    auto layout = ValidateDib(dib);
    if (!layout) return nullptr;
    std::vector<pf::PaletteEntry> entries(256, pf::PaletteEntry{0, 0, 0, pf::PC_NOCOLLAPSE});
    std::vector<DibColour> colours = DibColours(dib, *layout);
    for (size_t i = 0; i < colours.size() && i < entries.size(); ++i)
        entries[i] = pf::PaletteEntry{colours[i].red, colours[i].green, colours[i].blue, pf::PC_NOCOLLAPSE};
    // The twenty static colours keep their places at both ends.
    std::vector<pf::PaletteEntry> low = pf::GetSystemPaletteEntries(0, 10);
    std::vector<pf::PaletteEntry> high = pf::GetSystemPaletteEntries(246, 10);
    for (size_t i = 0; i < low.size(); ++i) entries[i] = low[i];
    for (size_t i = 0; i < high.size(); ++i) entries[246 + i] = high[i];
    return pf::CreatePalette(entries);
}

pf::Palette PaletteWithSystemColors(pf::ResourceLibrary module, int id) {
    auto dib = ReadResource(module, id);
    if (!dib) return nullptr;
    return PaletteWithSystemColorsFromDib(*dib);
}

void SizedBitmapDeleter::operator()(SizedBitmap* sized) const {
    if (!sized) return;
    if (sized->bitmap) pf::DeleteObject(sized->bitmap);
    delete sized;
}

SizedBitmapPtr LoadSizedBitmapFromDib(const PackedDib& dib, pf::Palette palette) {
    auto layout = ValidateDib(dib);
    if (!layout) return nullptr;
    const DibHeader& h = layout->header;
    if (!(h.clrUsed == 256 || (h.clrUsed == 0 && h.bitCount == 8))) return nullptr;
    ResetSystemPalette();
    pf::Bitmap bitmap = nullptr;
    pf::Dc dc = pf::GetWindowDc();
    pf::Palette previous = dc && palette ? pf::SelectPalette(dc, palette, false) : nullptr;
    if (dc) pf::RealizePalette(dc);
    bitmap = BitmapFromDibBytes(dib, palette);
    if (previous) pf::SelectPalette(dc, previous, false);
    if (dc) pf::ReleaseDc(dc);
    if (!bitmap) return nullptr;
    SizedBitmapPtr sized(new SizedBitmap);
    sized->bitmap = bitmap;
    sized->width = Low16(h.width);
    sized->height = Low16(h.height);
    return sized;
}

SizedBitmapPtr LoadSizedBitmap(pf::ResourceLibrary module, int id, pf::Palette palette) {
    auto dib = ReadResource(module, id);
    if (!dib) return nullptr;
    return LoadSizedBitmapFromDib(*dib, palette);
}

void FreeSizedBitmap(SizedBitmapPtr sized) { sized.reset(); }

}  // namespace qm
