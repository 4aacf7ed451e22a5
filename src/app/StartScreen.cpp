#include "app/StartScreen.h"

#include "app/CommandTable.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"

namespace qm {

using namespace platform;

namespace {

constexpr int kStartMenu = 108;
constexpr int kAboutDialog = 116;
constexpr int kPicture = 128;

class AboutBox final : public DialogProc {
public:
    bool OnInit(Dialog dialog) override {
        ScreenMetrics m = GetScreenMetrics();
        MoveDialog(dialog, (m.screenWidth - 640) / 2, (m.screenHeight - 480) / 2, 640, 480);
        SetDialogFocus(dialog, -1);
        return false;
    }
    bool OnPaint(Dialog, Dc dc) override {
        if (const OwnedBitmap picture{LoadDisplayBitmap(kPicture)}) DrawBitmapAt(dc, picture.get(), 2, 2);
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
    app.startMenu = LoadMenuResource(kStartMenu);
    if (app.startMenu) {
        Menu previous = GetMenuBar();
        SetMenuBar(app.startMenu);
        app.fileMenu = GetSubMenu(app.startMenu, 0);
        if (previous && previous != app.startMenu) {
            ForgetMenuHandles(previous);
            OwnedMenu(previous).reset();  // nobody's bar now
        }
    }
    PositionPlayArea(2);
}

void StartScreen::KeyDown(uint32_t key, uint32_t) {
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

void StartScreen::Paint(Dc dc) {
    const OwnedBitmap picture(LoadDisplayBitmap(kPicture));
    if (!picture) return;
    Rect r = BitmapRect(picture.get());
    const Rect& area = App().playArea;
    CenterRectIn(r, 0, 0, area.Width(), area.Height());
    AreaToClientRect(r);
    DrawBitmapAt(dc, picture.get(), r.left, r.top);
}

}  // namespace qm
