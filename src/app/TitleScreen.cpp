/*
 * Plays timed inserts over a picture, composing them in memory before copying them to the window.
 * Activate loads the pictures and sound, sets up the contexts and fixes the start tick; Idle then
 * draws whichever frames are due. Input or the end of the timers leads to EndSequence, which only
 * asks for the next screen, while the destructor releases everything. `done` is shared by these
 * paths and stops further steps once the end is reached.
 */
#include "app/TitleScreen.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/Clock.h"
#include "platform/Owners.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "shell/Shell.h"

namespace qm {

using namespace platform;

// For the folder "/usr/bin" this tries "/usr/bin/fallow.rcc", then
// "/usr/share/quillmaze/fallow.rcc". An empty folder gives an empty path.
std::string TitleLibraryPath(const std::string& folder) {
    if (folder.empty()) return {};
    const std::string beside = folder == "/" ? "/fallow.rcc" : folder + "/fallow.rcc";
    if (std::filesystem::exists(beside)) return beside;
    // Installed: bin/quillmaze finds its data in ../share/quillmaze.
    const std::string installed = (std::filesystem::path(folder).parent_path() / "share" / "quillmaze" / "fallow.rcc")
                                      .lexically_normal()
                                      .string();
    if (std::filesystem::exists(installed)) return installed;
    return beside;
}

std::string TitleLibraryPath() { return TitleLibraryPath(ProgramFolder()); }

TitleScreen::TitleScreen(std::string libraryFile) : libraryPath(std::move(libraryFile)) {}

void TitleScreen::Activate() {
    library = LoadResourceLibrary(libraryPath);
    if (library) {
        // The palette comes first because the picture, and later each strip, is loaded with it.
        titlePalette.reset(PaletteWithSystemColors(library, kTitlePictureId));
        titlePicture = LoadSizedBitmap(library, kTitlePictureId, titlePalette.get());
    }
    const Rect client = ClientRect();
    if (titlePicture) titleArea = CentredTitleArea(client, titlePicture->width, titlePicture->height);

    windowDC.reset(GetWindowDc());
    if (windowDC) FillRect(windowDC.get(), client, GetStockBrush(StockBrush::Black));
    // On a fresh screen the cursor has not been hidden yet and `done` is still 0, so EndSequence
    // posts the switch and leaves the cursor alone. The return keeps `done` at 1, so Idle never
    // runs without a window context.
    if (!titlePicture || !windowDC) {
        // Nothing to show: black, and on to the start screen.
        EndSequence();
        return;
    }

    composeDC.reset(CreateMemoryDc(windowDC.get()));
    stripDC.reset(CreateMemoryDc(windowDC.get()));
    // The context's former bitmap is kept so that the destructor can select it again before the
    // picture is freed.
    if (composeDC) savedBitmap = SelectBitmap(composeDC.get(), titlePicture->bitmap.get());
    // The destructor lists the contexts in this same order; savedPalettes is matched to them by
    // index.
    const std::array<Dc, 3> contexts{windowDC.get(), composeDC.get(), stripDC.get()};
    if (titlePalette) {
        for (size_t i = 0; i < contexts.size(); ++i) {
            if (!contexts[i]) continue;
            savedPalettes[i] = SelectPalette(contexts[i], titlePalette.get(), false);
            RealizePalette(contexts[i]);
        }
    }
    for (int k = 0; k < kTitleElementCount; ++k)
        strips[size_t(k)] = LoadSizedBitmap(library, TitleElements()[size_t(k)].stripId, titlePalette.get());

    finished = 0;
    // Taken after the pictures are loaded, so the time spent on loading them is not lost from the
    // sequence.
    startTick = TitleTick(TickCount()) + kElementFourDelay;

    StopSound();
    titleSound = LoadResource(library, ResourceType::Wave, kTitleSoundId);
    // The wave bytes stay in titleSound until the destructor has stopped the sound.
    if (titleSound) PlayWaveImage(*titleSound, false);

    ShowCursor(false);
    // Remembers the hide so that exactly one show follows it, from EndSequence or the destructor.
    cursorHidden = true;
    if (composeDC)
        BitBlt(windowDC.get(), titleArea.left, titleArea.top, titleArea.Width(), titleArea.Height(), composeDC.get(), 0,
               0, SRCCOPY);
    done = 0;
}

void TitleScreen::KeyDown(uint32_t, uint32_t) { EndSequence(); }
void TitleScreen::Command(uint64_t, uint16_t, uint16_t) { EndSequence(); }
void TitleScreen::LButtonDown(uint64_t, int16_t, int16_t) { EndSequence(); }

void TitleScreen::Paint(Dc dc) {
    if (!composeDC || !titlePicture) return;
    // composeDC holds each insert's latest drawn frame, so a repaint restores the current state
    // and not the bare picture.
    BitBlt(dc, titleArea.left, titleArea.top, titleArea.Width(), titleArea.Height(), composeDC.get(), 0, 0, SRCCOPY);
}

// The caller must have checked the strip and both memory contexts, as Idle does; they are used
// here without a test.
void TitleScreen::DrawFrame(int element, int frame) {
    const TitleElement& insert = TitleElements()[size_t(element)];
    const Rect source = FrameSource(insert, frame);
    // One context serves all strips. The scope ends the selection on return, which leaves it free
    // for the next strip.
    ScopedSelect<Bitmap> strip(stripDC.get(), strips[size_t(element)]->bitmap.get());
    BitBlt(composeDC.get(), insert.destination.x, insert.destination.y, source.Width(), source.Height(), stripDC.get(),
           source.left, source.top, SRCCOPY);
}

void TitleScreen::Idle() {
    if (done) return;
    // One reading serves all inserts and the end test, so a step judges them at the same moment.
    const int32_t now = TitleTick(TickCount());
    std::array<bool, kTitleElementCount> drew{};
    for (int k = 0; k < kTitleElementCount; ++k) {
        const std::optional<int> frame = StepElement(k, timers, startTick, finished, now);
        // A strip the library lacks keeps its time but shows nothing.
        if (!frame || !strips[size_t(k)] || !composeDC || !stripDC) continue;
        DrawFrame(k, *frame);
        drew[size_t(k)] = true;
    }
    // Only the inserts that changed go to the window: the rest of the picture is there already,
    // and a whole-picture copy for every frame would cost far more than the frames themselves.
    for (int k = 0; k < kTitleElementCount; ++k) {
        if (!drew[size_t(k)]) continue;
        const TitleElement& insert = TitleElements()[size_t(k)];
        BitBlt(windowDC.get(), titleArea.left + insert.destination.x, titleArea.top + insert.destination.y,
               insert.frameWidth, insert.frameHeight, composeDC.get(), insert.destination.x, insert.destination.y,
               SRCCOPY);
    }
    if (StepEnd(timers, finished, now)) EndSequence();
}

bool TitleScreen::HasIdleWork() const { return !done; }

uint64_t TitleScreen::NextIdleDeadline() const {
    const uint64_t nowMs = NowMilliseconds();
    const uint32_t tickCount = uint32_t(nowMs & 0xFFFFFFFFu);
    const int32_t due = NextDueTick(timers, startTick, finished);
    // A deadline of 0 has already passed, so there is nothing to wait for.
    if (due <= TitleTick(tickCount)) return 0;
    // The due tick begins at due * 16 milliseconds of the 32-bit counter.
    const int64_t wait = int64_t(due) * 16 - int64_t(tickCount);
    // With the counter at 1000 and tick 64 due, the wait is 64 * 16 - 1000 = 24 milliseconds. The
    // max keeps the deadline from falling before now.
    return nowMs + uint64_t(std::max<int64_t>(wait, 0));
}

void TitleScreen::EndSequence() {
    // Several keys, or a key and the timer, may end the sequence before the switch happens; only
    // the first posts a request.
    if (done) return;
    done = 1;
    if (cursorHidden) {
        ShowCursor(true);
        cursorHidden = false;
    }
    PostSwitchRequest(StartScreenCode);
}

// The order matters: old palettes and the old bitmap go back while their contexts still exist,
// since GDI objects should not be deleted while selected. The contexts go next, then the picture
// and palette.
TitleScreen::~TitleScreen() {
    for (SizedBitmapPtr& strip : strips) FreeSizedBitmap(std::move(strip));
    const std::array<Dc, 3> contexts{windowDC.get(), composeDC.get(), stripDC.get()};
    for (size_t i = 0; i < contexts.size(); ++i)
        if (contexts[i] && savedPalettes[i]) SelectPalette(contexts[i], savedPalettes[i], false);
    if (composeDC) {
        SelectBitmap(composeDC.get(), savedBitmap);
        composeDC.reset();
    }
    stripDC.reset();
    windowDC.reset();
    FreeSizedBitmap(std::move(titlePicture));
    titlePalette.reset();
    if (titleSound) {
        // Playback is stopped before its bytes are freed.
        StopSound();
        titleSound.reset();
    }
    if (library) FreeResourceLibrary(library);
    // Covers a screen destroyed before EndSequence ran.
    if (cursorHidden) ShowCursor(true);
}

}  // namespace qm
