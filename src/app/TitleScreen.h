// The title screen shown at start-up: the title picture of the resource library beside the
// program, centred on black, four inserts animated on it, the title sound, the cursor hidden.
// A key, a click or a command ends it at once; otherwise it ends after its last insert has held
// for a while. Either way it asks for the start screen. Without the library or its picture it
// shows black and asks for the start screen at once.
//
// The sequence runs from the shell's loop: Idle does one step, and between frames the loop
// sleeps until the next one is due (NextIdleDeadline) or input comes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictures/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Resources.h"
#include "shell/Screen.h"
#include "title/TitleSchedule.h"

namespace qm {

// The title library: "fallow.rcc" in the program's folder, else in ../share/quillmaze beside it
// (installed); the path beside the program when neither exists.
std::string TitleLibraryPath(const std::string& programFolder);
std::string TitleLibraryPath();

class TitleScreen final : public Screen {
public:
    // The library file to load; tests give another.
    explicit TitleScreen(std::string libraryFile = TitleLibraryPath());
    ~TitleScreen() override;
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    void Activate() override;
    void KeyDown(uint32_t key, uint32_t keyData) override;
    void Command(uint64_t wParam, uint16_t lParamLow, uint16_t lParamHigh) override;
    void LButtonDown(uint64_t keyFlags, int16_t x, int16_t y) override;
    // The loop dispatches paints while the sequence runs: what was erased gets the picture back.
    void Paint(platform::Dc dc) override;
    void Idle() override;
    bool HasIdleWork() const override;
    uint64_t NextIdleDeadline() const override;

private:
    void DrawFrame(int element, int frame);
    // The sequence is over: the cursor back, the start screen asked for (once).
    void EndSequence();

    platform::ResourceLibrary library = nullptr;
    platform::OwnedWindowDc windowDC;
    platform::OwnedDc composeDC;
    platform::OwnedDc stripDC;
    platform::Bitmap savedBitmap = nullptr;
    platform::OwnedPalette titlePalette;
    Rect titleArea{};
    SizedBitmapPtr titlePicture;
    std::array<platform::Palette, 3> savedPalettes{};
    int32_t startTick = 0;
    int16_t finished = 0;
    int32_t done = 0;
    std::array<SizedBitmapPtr, kTitleElementCount> strips;

    // The frame counters, next-frame ticks and end tick, fresh for every title screen.
    TitleTimers timers;
    std::optional<std::vector<uint8_t>> titleSound;
    std::string libraryPath;
    bool cursorHidden = false;
};

}  // namespace qm
