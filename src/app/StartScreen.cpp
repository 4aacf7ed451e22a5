/*
 * Shows a picture centred in the play area and turns a click or a key into a request for the
 * puzzle screen. Activate puts up the menu and places the area, Command serves the menu, and Paint
 * loads the picture anew each time, so the screen keeps no state of its own. The About box draws
 * the same bitmap with the version text below it.
 */
#include "app/StartScreen.h"

#include <cstdio>

#include "app/CommandTable.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

const char* const kVersionText = "Version " QM_VERSION;

namespace {

constexpr int kStartMenu = 108;
constexpr int kAboutDialog = 116;
constexpr int kPicture = 128;
// A strip under the 640 x 480 picture for the version.
constexpr int kVersionStrip = 26;

class AboutBox final : public DialogProc {
public:
    bool OnInit(Dialog dialog) override {
        ScreenMetrics m = GetScreenMetrics();
        const int height = 480 + kVersionStrip;
        // The box is 480 + 26 = 506 high, so a 1920 x 1080 screen puts its corner at (640, 287).
        MoveDialog(dialog, (m.screenWidth - 640) / 2, (m.screenHeight - height) / 2, 640, height);
        SetDialogFocus(dialog, -1);
        return false;
    }
    bool OnPaint(Dialog dialog, Dc dc) override {
        if (const OwnedBitmap picture{LoadDisplayBitmap(kPicture)}) DrawBitmapAt(dc, picture.get(), 2, 2);
        const Rect client = GetDialogClientRect(dialog);
        LogFont font;
        font.height = -12;
        std::snprintf(font.faceName, sizeof font.faceName, "%s", "MS Sans Serif");
        FontScope selected(dc, font, Rgb(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        const uint32_t align = SetTextAlign(dc, TA_CENTER | TA_TOP);
        // With the picture drawn from y = 2, a height of 480 ends at 482; the text starts 6 below,
        // at 488, inside the strip.
        TextOut(dc, (client.left + client.right) / 2, 2 + 480 + 6, kVersionText);
        // The context belongs to the caller, so its former alignment is put back.
        SetTextAlign(dc, align);
        return false;
    }
    bool OnKeyDown(Dialog dialog, int) override {
        EndDialog(dialog, 0);
        return false;
    }
    bool OnLButtonDown(Dialog dialog, int, int) override {
        EndDialog(dialog, 0);
        return false;
    }
};

}  // namespace

void ShowAboutBox() {
    AboutBox proc;
    RunDialog(kAboutDialog, proc);
}

void StartScreen::Activate() {
    Application& app = App();
    Rect area = app.playArea;
    InvalidateRect(&area, false);
    app.menus.ShowStartBar(OwnedMenu(LoadMenuResource(kStartMenu)));
    PositionPlayArea(2);
}

void StartScreen::KeyDown(uint32_t key, uint32_t) {
    // Ctrl alone must not switch, or the first key of a Ctrl combination would already leave the
    // screen.
    if (key != VK_CONTROL) PostSwitchRequest(PuzzleScreenCode);
}

void StartScreen::LButtonDown(uint64_t, int16_t, int16_t) { PostSwitchRequest(PuzzleScreenCode); }

void StartScreen::Command(uint64_t wParam, uint16_t, uint16_t) {
    switch (CommandId(wParam & 0xFFFF)) {
        case CommandId::Exit: PostQuitMessage(0); break;
        case CommandId::About: ShowAboutBox(); break;
        default: break;
    }
}

bool StartScreen::CloseRequest() {
    Command(uint64_t(IdOf(CommandId::Exit)), 0, 0);
    return true;
}

void StartScreen::Paint(Dc dc) {
    const OwnedBitmap picture(LoadDisplayBitmap(kPicture));
    if (!picture) return;
    Rect r = BitmapRect(picture.get());
    const Rect& area = App().playArea;
    // Centres in coordinates of the play area first; only after AreaToClientRect does `r` fit the
    // client coordinates used for drawing.
    CenterRectIn(r, 0, 0, area.Width(), area.Height());
    AreaToClientRect(r);
    DrawBitmapAt(dc, picture.get(), r.left, r.top);
}

}  // namespace qm
