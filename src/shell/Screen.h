// A screen receives the main window's input and paint messages and draws in the play area.
// A screen never replaces itself: it posts a switch request, and the shell switches.
#pragma once

#include <cstdint>

#include "platform/Gdi.h"
#include "platform/Menus.h"

namespace qm {

enum ScreenCode : int {
    StartScreenCode = 1,
    PuzzleScreenCode = 4,
    TitleScreenCode = 10,
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual void Activate() {}
    virtual void KeyDown(uint32_t /*key*/, uint32_t /*keyData*/) {}
    virtual void KeyUp(uint32_t /*key*/, uint32_t /*keyData*/) {}
    virtual void Command(uint64_t /*wParam*/, uint16_t /*lParamLow*/, uint16_t /*lParamHigh*/) {}
    virtual void LButtonDown(uint64_t /*keyFlags*/, int16_t /*x*/, int16_t /*y*/) {}
    virtual void Paint(platform::Dc /*dc*/) {}
    virtual void Idle() {}
    // Whether Idle has work to do now; the loop sleeps until the next event when it has none.
    virtual bool HasIdleWork() const { return false; }
    // While there is idle work: the clock time (platform NowMilliseconds) before which Idle has
    // nothing to do, so the loop sleeps until then or the next event. 0: at once.
    virtual uint64_t NextIdleDeadline() const { return 0; }
    virtual void InitMenu(platform::Menu /*menu*/) {}
    // The window is asked to close (its close button, Alt+F4): true when the screen took it its
    // own way, as its Exit command; otherwise the window is destroyed.
    virtual bool CloseRequest() { return false; }
};

}  // namespace qm
