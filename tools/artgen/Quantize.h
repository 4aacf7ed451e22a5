// Reduces a true-colour drawing to a 256-entry palette: a variance-driven median cut,
// refined by a few k-means rounds, then Floyd-Steinberg error diffusion so gradients
// stay smooth instead of banding.
#pragma once

#include "Bmp.h"

#include <cstdint>
#include <vector>

namespace artgen {

// The twenty colours a 256-colour display keeps for itself: entries 0..9 and 246..255.
// Keeping them in place means the program's own plain colours (black, white, the greys
// and the primaries it draws outlines and text with) are exact in its palette.
const std::array<Rgb, 20>& StaticColours();

struct QuantizeOptions {
    int kmeansRounds = 10;
    float diffusion = 0.85f;   // share of the error passed on; below 1 keeps flat areas quiet
    float errorClamp = 40.0f;  // per channel, so a hard edge does not smear noise across it
};

// The table Quantize gives these pixels (0xAARRGGBB, alpha ignored, any order): the twenty
// static colours in place, the rest chosen for the pixels. Pictures shown through one palette
// choose it from all their pixels together.
Palette ChoosePalette(const std::vector<std::uint32_t>& pixels, const QuantizeOptions& options = {});

// Maps a picture onto a given table with the error diffusion.
IndexedImage Dither(int width, int height, const std::vector<std::uint32_t>& pixels, const Palette& palette,
                    const QuantizeOptions& options = {});

// ChoosePalette, then Dither. pixels: width * height values 0xAARRGGBB (alpha ignored), rows top-down.
IndexedImage Quantize(int width, int height, const std::vector<std::uint32_t>& pixels,
                      const QuantizeOptions& options = {});

}  // namespace artgen
