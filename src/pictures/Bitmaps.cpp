#include "pictures/Bitmaps.h"

#include <utility>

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
    pf::OwnedBitmap bitmap(pf::CreateBitmap(layout->header.width, height));
    if (!bitmap) return nullptr;
    if (pf::SetDibRows(bitmap.get(), 0, height, format, dib.data() + layout->bitsOffset, layout->bitsSize) != height)
        return nullptr;
    return bitmap.release();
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
    pf::WindowDcScope window;
    if (!window.Get()) return std::nullopt;
    return DibThrough(window.Get(), appPalette, bitmap, bits, false);
}

pf::Bitmap CopyForeignBitmap(pf::Bitmap bitmap, pf::Palette palette, pf::Palette appPalette) {
    pf::BitmapInfo info;
    if (!pf::GetBitmapInfo(bitmap, info)) return nullptr;
    pf::Bitmap copy = nullptr;
    {
        pf::WindowDcScope window;
        copy = pf::CreateCompatibleBitmap(window.Get(), info.width, info.height);
    }
    if (!copy) return nullptr;
    pf::OwnedDc a(pf::CreateMemoryDc(nullptr));
    pf::OwnedDc b(pf::CreateMemoryDc(a.get()));
    pf::Palette previous = appPalette ? pf::SelectPalette(b.get(), appPalette, false) : nullptr;
    if (auto dib = DibFromBitmap(a.get(), palette, bitmap, 0)) {
        if (auto layout = ValidateDib(*dib)) {
            pf::DibFormat format = FormatOf(*dib, *layout);
            int height = layout->header.height < 0 ? -layout->header.height : layout->header.height;
            pf::SetDibRows(copy, 0, height, format, dib->data() + layout->bitsOffset, layout->bitsSize);
        }
    }
    if (previous) pf::SelectPalette(b.get(), previous, false);
    b.reset();  // made from a, so gone first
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
    pf::OwnedPalette clear(pf::CreatePalette(black));
    if (!clear) return;
    pf::WindowDcScope window;
    if (pf::Dc dc = window.Get()) {
        pf::ScopedSelect<pf::Palette> selected(dc, clear.get());
        pf::RealizePalette(dc);
    }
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

void SizedBitmapDeleter::operator()(SizedBitmap* sized) const { delete sized; }

SizedBitmapPtr LoadSizedBitmapFromDib(const PackedDib& dib, pf::Palette palette) {
    auto layout = ValidateDib(dib);
    if (!layout) return nullptr;
    const DibHeader& h = layout->header;
    if (!(h.clrUsed == 256 || (h.clrUsed == 0 && h.bitCount == 8))) return nullptr;
    ResetSystemPalette();
    pf::OwnedBitmap bitmap;
    {
        pf::WindowDcScope window;
        pf::Dc dc = window.Get();
        pf::Palette previous = dc && palette ? pf::SelectPalette(dc, palette, false) : nullptr;
        if (dc) pf::RealizePalette(dc);
        bitmap.reset(BitmapFromDibBytes(dib, palette));
        if (previous) pf::SelectPalette(dc, previous, false);
    }
    if (!bitmap) return nullptr;
    SizedBitmapPtr sized(new SizedBitmap);
    sized->bitmap = std::move(bitmap);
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
