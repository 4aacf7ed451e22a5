#include "features/Paste.h"
#include "features/LayoutMode.h"

#include <memory>
#include <optional>
#include <vector>

#include "document/PuzzleDocument.h"
#include "features/OptionDialogs.h"
#include "pictures/Bitmaps.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Owners.h"
#include "platform/WaveImage.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/Sounds.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"

namespace qm {

using namespace platform;

namespace {

constexpr const char* kCannotOpen = "The clipboard cannot be opened.";
constexpr const char* kNoPicture = "There is no picture on the Clipboard.";
constexpr const char* kNoSound = "There is no sound on the Clipboard.";
constexpr const char* kSlotsFull = "All four picture slots are full. Shift-click to erase one.";

void Sorry(const char* text) { MessageBox(text, "Sorry", MB_OK); }

// The clipboard is closed on every way out.
class OpenedClipboard {
public:
    OpenedClipboard() : open_(OpenClipboard()) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// The clipboard's picture as it came, within the limits; null when there is none.
OwnedBitmap ClipboardPicture() { return OwnedBitmap(GetClipboardBitmap(kMaxPastedPictureSide, kMaxPicturePixels)); }

// A display bitmap of the program's own, drawn through the application palette.
OwnedBitmap OwnCopy(Bitmap picture, Palette own) {
    OwnedPalette palette(GetClipboardPalette());
    return OwnedBitmap(CopyForeignBitmap(picture, palette.get(), own));
}

void InvalidateArea(const Rect& areaRect) {
    const Rect client = ToClient(areaRect);
    InvalidateRect(&client, true);
}

}  // namespace

void PastePicture(PuzzleState& state, Dc dc) {
    PuzzleRecord* record = state.puzzleRecord();
    if (!record) return;
    OpenedClipboard clipboard;
    if (!clipboard) {
        Sorry(kCannotOpen);
        return;
    }
    OwnedBitmap pasted = ClipboardPicture();
    OwnedBitmap picture = pasted ? OwnCopy(pasted.get(), state.program.palette.get()) : nullptr;
    if (!picture) {
        Sorry(kNoPicture);
        return;
    }
    const Rect& area = state.program.playArea;
    DrawBitmapAt(dc, picture.get(), area.left, area.top);
    InvalidateArea(record->pictureBox);
    record->pictureBox = BitmapRect(picture.get());
    InvalidateArea(record->pictureBox);
    state.parts.SetScreenPicture(std::make_unique<BitmapPicture>(picture.release()));
    if (state.document) state.document->SetModified(true);
    MarkLayoutChanged(state);
}

bool PastePrintPicture(PuzzleState& state) {
    PrintLayoutRecord* record = state.printLayoutRecord();
    if (!record) return false;
    OpenedClipboard clipboard;
    if (!clipboard) {
        Sorry(kCannotOpen);
        return false;
    }
    OwnedBitmap pasted = ClipboardPicture();
    if (!pasted) {
        Sorry(kNoPicture);
        return false;
    }
    int slot = 0;
    while (slot < 4 && state.parts.layoutPicture(slot)) ++slot;
    if (slot == 4) {
        MessageBox(kSlotsFull, "Attention", MB_OK);
        return false;
    }
    OwnedBitmap picture = OwnCopy(pasted.get(), state.program.palette.get());
    if (!picture) {
        Sorry(kNoPicture);
        return false;
    }
    record->pictureBoxes[slot] = BitmapRect(picture.get());
    state.parts.SetLayoutPicture(slot, std::make_unique<BitmapPicture>(picture.release()));
    if (state.document) state.document->SetModified(true);
    return true;
}

void PasteSound(PuzzleState& state) {
    OpenedClipboard clipboard;
    if (!clipboard) {
        Sorry(kCannotOpen);
        return;
    }
    // Checked before anything plays or is kept: the clipboard's bytes are another program's.
    std::optional<std::vector<uint8_t>> wave = GetClipboardWave(kMaxSoundBytes);
    if (!wave || !ParseWaveImage(*wave)) {
        Sorry(kNoSound);
        return;
    }
    const SoundBlock pasted(std::move(*wave));
    PlaySoundImage(&pasted);
    const int16_t slot = SoundSlotDialog();
    if (slot == 1) {
        state.parts.SetFoundSound(std::make_unique<SoundBlock>(pasted));
        PlaySoundImage(state.parts.foundSound());
    } else if (slot == 2) {
        state.parts.SetSolvedSound(std::make_unique<SoundBlock>(pasted));
        PlaySoundImage(state.parts.solvedSound());
    } else {
        return;
    }
    if (state.document) state.document->SetModified(true);
}

}  // namespace qm
