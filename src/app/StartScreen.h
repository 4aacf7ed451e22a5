// The start screen: the program's picture under the File menu; any key or click opens a puzzle.
#pragma once

#include "shell/Screen.h"

namespace qm {

class StartScreen final : public Screen {
public:
    void Activate() override;
    void KeyDown(uint32_t key, uint32_t keyData) override;
    void Command(uint64_t wParam, uint16_t lParamLow, uint16_t lParamHigh) override;
    // Closing the window is File > Exit.
    bool CloseRequest() override;
    void LButtonDown(uint64_t keyFlags, int16_t x, int16_t y) override;
    void Paint(platform::Dc dc) override;
};

// The About box (dialog 116): the program's picture in a 640 x 480 box; any key or click closes it.
// The About box: the start picture, and the program's version under it.
extern const char* const kVersionText;
void ShowAboutBox();

}  // namespace qm
