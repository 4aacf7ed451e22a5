// Small services the whole program uses: the error box, centring, play-area coordinates, input
// polling and waits.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.h"
#include "platform/Dialogs.h"

namespace qm {

// Shows `message` with the code as caption, OK and Cancel, the stop icon. OK returns IDOK to the
// caller; Cancel ends the program at once with exit status 3 and no clean-up.
int ShowErrorBox(std::string_view message, int32_t code);

// Moves the window so that its outer rectangle is centred on the whole screen.
void CenterOnScreen(platform::Dialog dialog);
void CenterMainWindowOnScreen();
// The origin that centres a window of the given outer size on a screen of the given size.
Point CenteredOrigin(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// Centres `rect` in a box of (right - left) x (bottom - top) whose corner is at (0, 0).
void CenterRectIn(Rect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Play-area coordinates to client coordinates of the main window and back. Rectangles from a
// puzzle file may hold any 32-bit values, so ToClient and ToArea wrap as 32-bit values instead of
// overflowing.
Point ToClient(Point areaPoint);
Rect ToClient(const Rect& areaRect);
Rect ToArea(const Rect& clientRect);
void AreaToClientRect(Rect& rect);
void ClientToAreaRect(Rect& rect);
void AreaToClientPoint(Point& point);
void ClientToAreaPoint(Point& point);

int SamePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int HasMenuBar();

// Waits n milliseconds, sleeping (n = 0 returns at once without reading the clock).
void WaitMilliseconds(uint32_t n);
// Drops every pending keyboard message, then every pending mouse message.
void FlushInput();
// Removes one pending keyboard message, or else one pending left-button press: 1 if it did.
int TakeKeyOrClick();
// 0 once the left button is released (a pending button-up is removed), also when the release
// was seen but its message lost, or the window lost focus; 1 while it is held.
int MouseStillDown();

}  // namespace qm
