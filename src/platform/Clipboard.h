// The clipboard, shared with other programs: opened by one user at a time, emptied and written
// while open, read while open. What is read is copied into objects of the program's own before it
// is handed out, so nothing of the clipboard's is kept after it is closed.
//
// Pictures travel as images (PNG, BMP and whatever else the other program offers and the platform
// decodes); there is no palette format, so a picture's colours come with it. Sounds travel as
// RIFF WAVE files (audio/x-wav, audio/wav or audio/vnd.wave), handed out as they came: the caller
// checks them before use.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Gdi.h"

namespace qm::platform {

// False when the clipboard is open already (another operation holds it) or there is none.
[[nodiscard]] bool OpenClipboard();
// Closes it; false when it was not open.
bool CloseClipboard();
bool IsClipboardOpen();
// Takes the clipboard from whoever put something on it, leaving it empty. Only while open.
bool EmptyClipboard();

// The picture on the clipboard as a new device bitmap (the caller deletes it), or null: when
// the clipboard is not open, holds no image that decodes, or holds one wider or taller than
// `maxSide` or of more than `maxPixels` pixels. The size is read from the image's header before
// anything is decoded where its format tells, and the decoder is held to the same limit where
// it does not.
[[nodiscard]] Bitmap GetClipboardBitmap(int maxSide, int64_t maxPixels);
// Never a palette here: the display is true colour and pictures carry their colours.
[[nodiscard]] Palette GetClipboardPalette();

// The bytes of the WAVE file on the clipboard, or nothing: when it is not open, holds none, or
// the file is empty or longer than `maxBytes`.
[[nodiscard]] std::optional<std::vector<uint8_t>> GetClipboardWave(uint64_t maxBytes);

// Puts a copy of the bitmap on the clipboard as an image other programs paste (offered at least
// as image/png and image/bmp), in place of what it held. Only while open; the bitmap and the
// palette stay the caller's (the palette adds nothing on a true-colour display).
bool SetClipboardBitmap(Bitmap bitmap, Palette palette);

}  // namespace qm::platform
