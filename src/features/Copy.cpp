#include "features/Copy.h"

#include <algorithm>
#include <functional>

#include "pictures/Bitmaps.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "shell/Application.h"

namespace qm {

using namespace platform;

namespace {

constexpr const char* kUnavailable = "The clipboard is unavailable.";

void Unavailable() { MessageBox(kUnavailable, "Problem", MB_OK); }

struct Composed {
    OwnedBitmap bitmap;
    OwnedPalette palette;
};

// The palette of the context the picture was composed in: a fresh memory context's default one.
OwnedPalette PaletteOf(Bitmap bitmap, Palette own) {
    OwnedDc memory(CreateMemoryDc(nullptr));
    ScopedSelect<Bitmap> keep(memory.get(), bitmap);
    return OwnedPalette(CopyDCPalette(memory.get(), own));
}

// What the window shows in the client rectangle, black where it reaches past the window, with
// `decorate` first drawn over a copy of the window in client coordinates. Nothing for a
// rectangle without width or height, or when no bitmap of its size can be had.
Composed CopyOfWindow(const Rect& r, Palette own, const std::function<void(Dc)>& decorate) {
    const int64_t width = std::min<int64_t>(int64_t(r.right) - r.left, kMaxCopiedSide);
    const int64_t height = std::min<int64_t>(int64_t(r.bottom) - r.top, kMaxCopiedSide);
    if (width <= 0 || height <= 0) return {};
    Composed result;
    {
        WindowDcScope window;
        result.bitmap.reset(CreateCompatibleBitmap(window.Get(), int(width), int(height)));  // black
    }
    if (!result.bitmap) return {};
    OwnedBitmap surface(CopyWindowSurface());
    BitmapInfo shown;
    if (surface && GetBitmapInfo(surface.get(), shown)) {
        OwnedDc from(CreateMemoryDc(nullptr));
        OwnedDc to(CreateMemoryDc(from.get()));
        ScopedSelect<Bitmap> keepFrom(from.get(), surface.get());
        ScopedSelect<Bitmap> keepTo(to.get(), result.bitmap.get());
        if (decorate) decorate(from.get());
        // The part of the rectangle that lies on the window.
        const int64_t left = std::max<int64_t>(r.left, 0), top = std::max<int64_t>(r.top, 0);
        const int64_t right = std::min<int64_t>(int64_t(r.left) + width, shown.width);
        const int64_t bottom = std::min<int64_t>(int64_t(r.top) + height, shown.height);
        if (right > left && bottom > top)
            BitBlt(to.get(), int(left - r.left), int(top - r.top), int(right - left), int(bottom - top), from.get(),
                   int(left), int(top), SRCCOPY);
    }
    result.palette = PaletteOf(result.bitmap.get(), own);
    return result;
}

// Empties the clipboard and puts the picture on it; the clipboard is open.
void Publish(const Composed& picture) {
    EmptyClipboard();
    SetClipboardBitmap(picture.bitmap.get(), picture.palette.get());
}

void CopyRect(const Rect& areaRect, Palette own, const std::function<void(Dc)>& decorate) {
    if (!OpenClipboard()) {
        Unavailable();
        return;
    }
    Composed picture = CopyOfWindow(ToClient(areaRect), own, decorate);
    if (picture.bitmap) Publish(picture);
    CloseClipboard();
}

}  // namespace

void CopyPuzzlePict(const PuzzleRecord& record, Palette palette) { CopyRect(record.puzzleBox, palette, {}); }

void CopyListPict(const PuzzleRecord& record, Palette palette) { CopyRect(record.listBox, palette, {}); }

void CopyKeyPict(const OpenedPuzzle& file, Palette palette) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record) return;
    CopyRect(record->puzzleBox, palette, [&file, record](Dc dc) {
        if (!file.wordTable) return;
        const WordTable& table = *file.wordTable;
        for (int i = 1; i <= table.Count(); ++i) {
            const WordEntry& e = table.Entry(i);
            if (e.placed)
                DrawWordOutline(file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, KeyOutlineRop(*record));
        }
    });
}

void CopyFramePict(Palette palette) {
    Composed picture;
    {
        WindowDcScope window;
        picture.bitmap.reset(CreateCompatibleBitmap(window.Get(), kFramePictWidth, kFramePictHeight));
    }
    if (!picture.bitmap) return;
    {
        OwnedDc memory(CreateMemoryDc(nullptr));
        ScopedSelect<Bitmap> keep(memory.get(), picture.bitmap.get());
        const Rect all{0, 0, kFramePictWidth, kFramePictHeight};
        FillRect(memory.get(), all, GetStockBrush(StockBrush::White));
        FrameRect(memory.get(), all, GetStockBrush(StockBrush::Black));
    }
    picture.palette = PaletteOf(picture.bitmap.get(), palette);
    if (!OpenClipboard()) {
        Unavailable();
        return;
    }
    Publish(picture);
    CloseClipboard();
}

}  // namespace qm
