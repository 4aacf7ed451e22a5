// The shell: start-up, the message loop, the window procedure and screen switching, the play
// area and the few bitmap helpers the start screen needs first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Types.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "shell/Application.h"

namespace qm {

class Screen;

// Everything before the loop: seeds the generator, builds the palette, creates and shows the
// main window and posts the request for the title screen. False when the window cannot be made.
bool StartUp();
// Runs the loop until WM_QUIT, then destroys the current screen, the menus and the palette.
// Returns the exit code.
int RunMessageLoop();
// One pass of the loop without waiting: handles one message, or calls the screen's idle work.
// False once WM_QUIT was taken (the loop is over).
bool PumpOnce();
// Destroys the current screen, then the menus and the palette (also used by tests between cases).
void ShutDown();

// Routes one message to the current screen; the result is what the classic procedure returns.
int64_t WindowProc(const platform::Message& msg);
// Offers a key message to accelerator table 107; true when it was taken (sent or swallowed).
bool TranslateAccelerators(const platform::Message& msg);

// The screens live above the shell, so the program registers their factory (ScreenFactory, in
// the context) before start-up.
void SetScreenFactory(ScreenFactory factory);

// Destroys the current screen, then makes and activates the one for `code` (none for a code
// without a screen).
void SwitchScreen(int code);

// What the classic update does for the main window: paints what is invalid now, not when the
// queue runs dry.
void UpdateMainWindow();
void PostSwitchRequest(int code);

// Modes: 0 the menu bar was put back, 1 it was taken away, 2 centre for a window with a bar,
// 3 centre for a window without one. Other values do nothing.
void PositionPlayArea(int mode);
// Ctrl+Space: the context's bar taken off the window, and put back.
void HideMenuBar();
void RestoreMenuBar();

platform::OwnedPalette CreateAppPalette(int bitmapId);
platform::OwnedPalette CreateAppPaletteFromDib(const std::vector<uint8_t>& dib);
platform::Bitmap LoadDisplayBitmap(int bitmapId);
Rect BitmapRect(platform::Bitmap bitmap);
void DrawBitmapAt(platform::Dc dc, platform::Bitmap bitmap, int x, int y);

// List box colouring data attached to the scrolling list as its user data.
struct ListColours {
    platform::OwnedBrush brush;
    ColorRef textColour = 0;
    ColorRef background = 0xFFFFFF;  // the brush's colour, behind the text
};

}  // namespace qm
