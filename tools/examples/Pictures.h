// The screen pictures of the example puzzles, drawn by code in true colour and stored as 24-bit
// packed DIBs the size of the puzzle's picture box. Fixed seeds: the same pixels on every build.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

#include "Catalogue.h"

namespace examples {

// A width x height picture; `background` (0x00BBGGRR) is the play area's colour around it, so
// the rounded corners blend in.
QImage DrawPicture(PictureKind kind, int width, int height, qm::ColorRef background);

// The picture as a packed DIB: a 40-byte header, no colour table, 24-bit rows bottom-up.
std::vector<uint8_t> PackedDib24(const QImage& image);

}  // namespace examples
