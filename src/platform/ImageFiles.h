// Pictures written to files for people to look at.
#pragma once

#include <string>

#include "base/Types.h"
#include "platform/Gdi.h"

namespace qm::platform {

// Writes `part` of the bitmap (the whole bitmap when `part` is empty) as a PNG file at `path`.
// The file appears complete or not at all: it is written beside `path` under a unique name,
// flushed and renamed over it. False, with no file left behind, on any failure.
[[nodiscard]] bool SaveBitmapPng(Bitmap bitmap, const Rect& part, const std::string& path);

}  // namespace qm::platform
