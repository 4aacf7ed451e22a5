// Bitmaps and palettes: conversions between packed DIBs (files, resources, the printer), display
// bitmaps (pictures while a puzzle is open) and palettes.
//
// Every bitmap and palette returned belongs to the caller, who keeps it in an owner of
// platform/Owners.h (a SizedBitmap owns its bitmap). Failures give none and free whatever was taken; no message.
// The display is true colour: 32-bit bitmaps, palettes kept as data for the conversions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "dib/PackedDib.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Resources.h"

namespace qm {

using PackedDib = std::vector<uint8_t>;

// `module` null means the program's own resources.
platform::Bitmap LoadResourceBitmap(platform::ResourceLibrary module, int id, platform::Palette palette);
// A display bitmap from DIB bytes, through `palette` (only after the header has been checked).
platform::Bitmap BitmapFromDibBytes(std::span<const uint8_t> dib, platform::Palette palette);
// bits 0 = the bitmap's own depth; depths round up to 1, 4, 8 or 24.
std::optional<PackedDib> DibFromBitmap(platform::Dc dc, platform::Palette palette, platform::Bitmap bitmap, int bits);
// Through the window's context with the application palette selected, as pictures are saved.
std::optional<PackedDib> ScreenDibFromBitmap(platform::Bitmap bitmap, int bits, platform::Palette appPalette);
// A display bitmap of the program's own from one that came with `palette`, drawn through the
// application palette.
platform::Bitmap CopyForeignBitmap(platform::Bitmap bitmap, platform::Palette palette, platform::Palette appPalette);
// A copy of the palette the context holds, apart from the application palette.
platform::Palette CopyDCPalette(platform::Dc dc, platform::Palette appPalette);
void ResetSystemPalette();
platform::Palette PaletteWithSystemColors(platform::ResourceLibrary module, int id);
platform::Palette PaletteWithSystemColorsFromDib(const PackedDib& dib);

// The title screen's bitmaps: the handle, a field that is always 0, the DIB's width and height.
struct SizedBitmap {
    platform::OwnedBitmap bitmap;
    int32_t reserved = 0;
    int16_t width = 0;
    int16_t height = 0;
};
struct SizedBitmapDeleter {
    void operator()(SizedBitmap* sized) const;  // and with it the bitmap
};
using SizedBitmapPtr = std::unique_ptr<SizedBitmap, SizedBitmapDeleter>;

// Only 256-colour DIBs: clrUsed 256, or clrUsed 0 at 8 bits per pixel.
SizedBitmapPtr LoadSizedBitmap(platform::ResourceLibrary module, int id, platform::Palette palette);
SizedBitmapPtr LoadSizedBitmapFromDib(const PackedDib& dib, platform::Palette palette);
void FreeSizedBitmap(SizedBitmapPtr sized);

}  // namespace qm
