/*
 * Brings a picture or a sound from the clipboard into the open puzzle, as the screen picture, one
 * of four print pictures or one of two sounds. Each paste holds the clipboard open through a local
 * guard, makes its own copy of the data and checks it before changing the file. Only then does the
 * copy go to the file's parts and the document become modified.
 */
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
        // Closes only what this object opened; after a failed open there is nothing to close.
        if (open_) CloseClipboard();
    }
    // A copy would close the clipboard a second time.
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
    // The picture's colours may depend on the palette that came with it, so that palette is held
    // until the copy has been made.
    OwnedPalette palette(GetClipboardPalette());
    return OwnedBitmap(CopyForeignBitmap(picture, palette.get(), own));
}

void InvalidateArea(const Rect& areaRect) {
    const Rect client = ToClient(areaRect);
    InvalidateRect(&client, true);
}

}  // namespace

void PastePicture(OpenedPuzzle& file, LayoutModeSession* layout, Palette palette, const Rect& playArea, Dc dc) {
    PuzzleRecord* record = file.puzzleRecord();
    if (!record) return;
    OpenedClipboard clipboard;
    if (!clipboard) {
        Sorry(kCannotOpen);
        return;
    }
    OwnedBitmap pasted = ClipboardPicture();
    // A missing picture and a failed copy both end as null here and give the same message.
    OwnedBitmap picture = pasted ? OwnCopy(pasted.get(), palette) : nullptr;
    if (!picture) {
        Sorry(kNoPicture);
        return;
    }
    DrawBitmapAt(dc, picture.get(), playArea.left, playArea.top);
    // Invalidated on both sides of the assignment: first the old box, then the new one, which
    // takes the bitmap's own size.
    InvalidateArea(record->pictureBox);
    record->pictureBox = BitmapRect(picture.get());
    InvalidateArea(record->pictureBox);
    // release() hands the bitmap to the stored picture, so it must follow the last use of
    // picture.get().
    file.parts.SetScreenPicture(std::make_unique<BitmapPicture>(picture.release()));
    if (file.document) file.document->SetModified(true);
    MarkLayoutChanged(layout);
}

// Returns true only when a slot was filled; every false leaves the file as it was.
bool PastePrintPicture(OpenedPuzzle& file, Palette palette) {
    PrintLayoutRecord* record = file.printLayoutRecord();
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
    // Finds the lowest free slot: with 0 and 1 taken and 2 empty it stops at 2. Reaching 4 means
    // that all are taken.
    int slot = 0;
    while (slot < 4 && file.parts.layoutPicture(slot)) ++slot;
    if (slot == 4) {
        MessageBox(kSlotsFull, "Attention", MB_OK);
        return false;
    }
    // Converted only once a slot is known to be free.
    OwnedBitmap picture = OwnCopy(pasted.get(), palette);
    if (!picture) {
        Sorry(kNoPicture);
        return false;
    }
    record->pictureBoxes[slot] = BitmapRect(picture.get());
    file.parts.SetLayoutPicture(slot, std::make_unique<BitmapPicture>(picture.release()));
    if (file.document) file.document->SetModified(true);
    return true;
}

void PasteSound(OpenedPuzzle& file) {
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
    // The bytes are moved out of wave, which must not be read after this.
    const SoundBlock pasted(std::move(*wave));
    PlaySoundImage(&pasted);
    const int16_t slot = SoundSlotDialog();
    if (slot == 1) {
        file.parts.SetFoundSound(std::make_unique<SoundBlock>(pasted));
        // Plays the file's own copy, which outlives this function, while pasted is destroyed on
        // return.
        PlaySoundImage(file.parts.foundSound());
    } else if (slot == 2) {
        file.parts.SetSolvedSound(std::make_unique<SoundBlock>(pasted));
        PlaySoundImage(file.parts.solvedSound());
    } else {
        // A cancelled choice leaves both sounds and the modified flag untouched.
        return;
    }
    if (file.document) file.document->SetModified(true);
}

}  // namespace qm
