/*
 * Starts the program, feeds window messages to the current screen and swaps one screen for
 * another. StartUp builds the palette and window, installs the hooks and posts a request for the
 * title screen; the first screen is made only when the loop takes that request. RunMessageLoop
 * offers a message to TranslateAccelerators first and then to WindowProc, which hands it to the
 * screen held in App(). Screen changes travel through the queue as WM_USER, so SwitchScreen
 * destroys the old screen after the method that asked has returned. The palette, play area, menus
 * and accelerators also live in App(), and ShutDown releases the screen before what it drew with.
 */
#include "shell/Shell.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "base/Arith.h"
#include "engine/Random.h"
#include "pictures/Bitmaps.h"
#include "platform/Clock.h"
#include "platform/Menus.h"
#include "platform/Resources.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "shell/Screen.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr int kAppBitmap = 128;
constexpr int kAppIcon = 119;
constexpr int kAccelerators = 107;

// Sends the address of `out` in wParam, and WindowProc writes the colours through it. The result
// there is a brush handle, so nonzero means the colours were filled in; 0 means the list has no
// ListColours attached.
bool ListColourHook(ListBox box, ControlColours& out) {
    Message m{WM_CTLCOLORLISTBOX, reinterpret_cast<uint64_t>(&out), reinterpret_cast<int64_t>(box)};
    return WindowProc(m) != 0;
}

void InitMenuHook(Menu bar) { WindowProc(Message{WM_INITMENU, reinterpret_cast<uint64_t>(bar), 0}); }

// The default handling of the few messages the program leaves to the system.
int64_t DefaultWindowProc(const Message& msg) {
    switch (msg.kind) {
        case WM_CLOSE: DestroyMainWindow(); return 0;
        default: return 0;
    }
}

}  // namespace

int64_t WindowProc(const Message& msg) {
    Application& app = App();
    // Null before the first switch and while SwitchScreen is between two screens, so the cases
    // below test it.
    Screen* screen = app.currentScreen.get();
    switch (msg.kind) {
        case WM_CREATE: app.accelerators = LoadAcceleratorResource(kAccelerators); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_PAINT: {
            const PaintScope paint;
            if (const Dc dc = paint.Get()) {
                // Declared after the paint scope, so the palette is deselected before painting
                // ends.
                const ScopedSelect<Palette> palette(dc, app.palette.get());
                RealizePalette(dc);
                if (app.currentScreen) app.currentScreen->Paint(dc);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (screen) screen->KeyDown(uint32_t(msg.wParam), uint32_t(msg.lParam));
            return 0;
        case WM_KEYUP:
            if (screen) screen->KeyUp(uint32_t(msg.wParam), uint32_t(msg.lParam));
            return 0;
        case WM_COMMAND:
            if (screen)
                screen->Command(msg.wParam, uint16_t(uint64_t(msg.lParam) & 0xFFFF),
                                uint16_t((uint64_t(msg.lParam) >> 16) & 0xFFFF));
            return 0;
        case WM_LBUTTONDOWN:
            // x is the low word and y the high word, both signed: 0xFFFF0005 is x = 5, y = -1.
            if (screen) screen->LButtonDown(msg.wParam, Low16(msg.lParam), Low16(int64_t(uint64_t(msg.lParam) >> 16)));
            return 0;
        case WM_LBUTTONUP: return 0;  // drag loops poll for releases; no screen receives them
        case WM_INITMENU:
            if (screen) screen->InitMenu(reinterpret_cast<Menu>(msg.wParam));
            return 0;
        case WM_CTLCOLORLISTBOX: {
            auto* out = reinterpret_cast<ControlColours*>(msg.wParam);
            // The cast relies on a list box's user data being either null or a ListColours.
            auto* colours = static_cast<ListColours*>(GetListBoxUserData(reinterpret_cast<ListBox>(msg.lParam)));
            if (!out || !colours) return 0;
            out->text = colours->textColour;
            out->background = colours->background;
            return reinterpret_cast<int64_t>(colours->brush ? colours->brush.get() : GetStockBrush(StockBrush::White));
        }
        case WM_CLOSE:
            if (screen && screen->CloseRequest()) return 0;
            return DefaultWindowProc(msg);
        // Reads back the code that PostSwitchRequest packed.
        case WM_USER: SwitchScreen(int(int32_t(msg.wParam))); return 0;
        case WM_USER + 1: app.createNewRequested = 1; return 0;
        default: return DefaultWindowProc(msg);
    }
}

bool TranslateAccelerators(const Message& msg) {
    const Application& app = App();
    if (!app.accelerators) return false;
    std::optional<uint16_t> command = MatchAccelerator(*app.accelerators, msg);
    if (!command) return false;
    // As when its menu opens, the screen first brings the items up to date; a command whose item
    // is grayed in the bar attached now is then not sent.
    if (Menu bar = GetMenuBar()) {
        // A command that is not in the bar gives no value here and is sent without this check.
        if (IsMenuItemGrayed(bar, *command).has_value()) {
            WindowProc(Message{WM_INITMENU, reinterpret_cast<uint64_t>(bar), 0});
            // Asked again because InitMenu may just have changed the item. Returning true swallows
            // the key, so the screen does not get it as a KeyDown either.
            if (IsMenuItemGrayed(bar, *command).value_or(false)) return true;
        }
    }
    // The 1 in the high word marks an accelerator, as in Windows: command 5 is sent as 0x10005.
    WindowProc(Message{WM_COMMAND, uint64_t(*command) | (uint64_t(1) << 16), 0});
    return true;
}

void SwitchScreen(int code) {
    // Out of currentScreen before it is destroyed: a destructor may show message boxes whose
    // loops must not reach a half-destroyed screen.
    std::unique_ptr<Screen> old = std::move(App().currentScreen);
    // The old screen is gone before the factory runs, so two screens do not exist side by side.
    // When the factory yields nothing, the program is left without a screen.
    old.reset();
    const ScreenFactory factory = App().screenFactory;
    std::unique_ptr<Screen> next = factory ? factory(code) : nullptr;
    if (!next) return;
    // Stored before Activate, so messages handled by a dialog that Activate opens already reach
    // the new screen.
    App().currentScreen = std::move(next);
    App().currentScreen->Activate();
    // Nothing of the old screen stays on the window: the new one paints on a cleared client area.
    // (Not before Activate: the Open dialog that the puzzle screen's shows is meant over the start
    // screen.)
    InvalidateRect(nullptr, true);
}

void SetScreenFactory(ScreenFactory factory) { App().screenFactory = factory; }

void UpdateMainWindow() {
    if (HasInvalidRegion()) WindowProc(Message{WM_PAINT, 0, 0});
}

// Through uint32_t so a negative code is not widened: -1 travels as 0xFFFFFFFF and WindowProc
// turns it back into -1.
void PostSwitchRequest(int code) { PostMessage(WM_USER, uint64_t(uint32_t(code)), 0); }

// Modes 0 and 1 shift the area from where it is, so they must alternate; modes 2 and 3 place it
// afresh. With a full size of 1024 x 768 and m = 20, mode 3 puts the corner at (192, 164) and mode
// 2 at (192, 144), which is also where mode 0 moves it from mode 3.
void PositionPlayArea(int mode) {
    ScreenMetrics metrics = GetScreenMetrics();
    const int m = metrics.menuHeight + metrics.borderHeight;
    Rect& area = App().playArea;
    switch (mode) {
        case 0: area.Offset(0, -m); break;
        case 1: area.Offset(0, m); break;
        case 2:
        case 3: {
            area = Rect{0, 0, 640, 480};
            int16_t dx = Low16((metrics.fullWidth - 640) / 2);
            int16_t dy = Low16((metrics.fullHeight - 480) / 2);
            // On a screen too low for the area, mode 3 adds m back and the area starts at 0, so
            // its top stays visible. A height of 460 gives -10 first, then -m.
            if (dy < 0) dy = Low16(-m);
            if (mode == 3) dy = Low16(dy + m);
            area.Offset(dx, dy);
            break;
        }
        default: break;
    }
}

void HideMenuBar() { App().menus.HideBar(); }

void RestoreMenuBar() { App().menus.RestoreBar(); }

OwnedPalette CreateAppPaletteFromDib(const std::vector<uint8_t>& dib) {
    // The table follows the 40-byte header: 256 entries of blue, green, red, reserved.
    constexpr size_t kHeader = 40;
    constexpr size_t kEntries = 256;
    // Needs 40 + 1024 = 1064 bytes; anything shorter would be read past its end.
    if (dib.size() < kHeader + kEntries * 4) return nullptr;
    std::vector<PaletteEntry> entries(kEntries);
    for (size_t i = 0; i < kEntries; ++i) {
        const uint8_t* q = dib.data() + kHeader + i * 4;
        entries[i] = PaletteEntry{q[2], q[1], q[0], 0};
    }
    return OwnedPalette(CreatePalette(entries));
}

OwnedPalette CreateAppPalette(int bitmapId) {
    std::optional<std::vector<uint8_t>> dib = LoadResource(ResourceType::Bitmap, bitmapId);
    if (!dib) return nullptr;
    return CreateAppPaletteFromDib(*dib);
}

// The bitmap is made with the palette App() holds at the call, so StartUp must have built it
// first.
Bitmap LoadDisplayBitmap(int bitmapId) {
    std::optional<std::vector<uint8_t>> dib = LoadResource(ResourceType::Bitmap, bitmapId);
    if (!dib) return nullptr;
    return BitmapFromDibBytes(*dib, App().palette.get());
}

// A null or unreadable bitmap gives an empty rectangle, which makes DrawBitmapAt copy nothing.
Rect BitmapRect(Bitmap bitmap) {
    BitmapInfo info;
    if (!bitmap || !GetBitmapInfo(bitmap, info)) return Rect{};
    return Rect{0, 0, info.width, info.height};
}

void DrawBitmapAt(Dc dc, Bitmap bitmap, int x, int y) {
    OwnedDc memory(CreateMemoryDc(dc));
    if (!memory) return;
    // Declared after the memory DC, so the bitmap is deselected before that DC is destroyed.
    ScopedSelect<Bitmap> selected(memory.get(), bitmap);
    Rect r = BitmapRect(bitmap);
    BitBlt(dc, x, y, r.Width(), r.Height(), memory.get(), 0, 0, SRCCOPY);
}

bool StartUp() {
    Application& app = App();
    app.random.Seed(uint32_t(std::time(nullptr)));
    app.openFolderFirstTime = true;
    app.saveFolderFirstTime = true;
    PositionPlayArea(3);
    app.palette = CreateAppPalette(kAppBitmap);

    ScreenMetrics metrics = GetScreenMetrics();
    app.fullWidth = Low16(metrics.fullWidth);
    app.fullHeight = Low16(metrics.fullHeight);
    if (!CreateMainWindow("Quillmaze", app.fullWidth, app.fullHeight)) return false;
    SetMainWindowIcon(kAppIcon);
    SetControlColourHook(&ListColourHook);
    SetMenuInitHook(&InitMenuHook);
    SetWindowProcedure(&WindowProc);
    // Sent by hand, because the window already exists when the procedure is installed. It loads
    // the accelerators; until then TranslateAccelerators takes nothing.
    WindowProc(Message{WM_CREATE, 0, 0});

    CenterMainWindowOnScreen();
    ShowMainWindow();
    if (HasInvalidRegion()) WindowProc(Message{WM_PAINT, 0, 0});

    {
        // No screen exists yet to paint, so the play area is blackened directly on the window.
        WindowDcScope window;
        if (Dc dc = window.Get()) {
            Rect area = app.playArea;
            FillRect(dc, area, GetStockBrush(StockBrush::Black));
        }
    }
    PostSwitchRequest(TitleScreenCode);
    return true;
}

// Unlike RunMessageLoop, this ignores NextIdleDeadline, so Idle may be called before it is due,
// and it leaves ShutDown to the caller.
bool PumpOnce() {
    Message msg;
    if (PeekMessage(msg, 0, 0, true)) {
        if (msg.kind == WM_QUIT) return false;
        if (!TranslateAccelerators(msg)) WindowProc(msg);
        return true;
    }
    if (Screen* screen = App().currentScreen.get(); screen && screen->HasIdleWork()) screen->Idle();
    return true;
}

int RunMessageLoop() {
    int exitCode = 0;
    for (;;) {
        Message msg;
        if (PeekMessage(msg, 0, 0, true)) {
            if (msg.kind == WM_QUIT) {
                exitCode = int(int32_t(msg.wParam));
                break;
            }
            if (!TranslateAccelerators(msg)) WindowProc(msg);
            continue;
        }
        // Fetched anew on each pass, since the message just handled may have replaced the screen.
        Screen* screen = App().currentScreen.get();
        if (!screen || !screen->HasIdleWork()) {
            WaitMessage();  // nothing to do: sleep until the next event
            continue;
        }
        // Idle work that is not due yet (an animation between frames): sleep until it is, or
        // until an event comes first.
        const uint64_t deadline = screen->NextIdleDeadline();
        // With a deadline of 5100 and the clock at 5000 the wait lasts at most 100 ms, then the
        // loop starts over and looks for messages first. A wait cut to UINT32_MAX is simply worked
        // out again on the next pass.
        const uint64_t now = NowMilliseconds();
        if (deadline > now)
            WaitMessageTimeout(uint32_t(std::min<uint64_t>(deadline - now, UINT32_MAX)));
        else
            screen->Idle();
    }
    ShutDown();
    return exitCode;
}

void ShutDown() {
    Application& app = App();
    {
        // Moved out first, as in SwitchScreen, so messages handled during its destructor find no
        // screen.
        std::unique_ptr<Screen> last = std::move(app.currentScreen);
        last.reset();
    }
    StopSound();
    // What the screens showed and drew with goes after them: the last one's mode may have put a
    // popup back into the bar as it ended.
    app.menus.Free();
    app.palette.reset();
}

}  // namespace qm
