// The main window, its surface, screen metrics and the input state.
//
// There is one main window: frameless, covering the primary screen's available area, with a menu
// bar that can be set, removed, hidden and restored. Client coordinates start below the menu bar.
// Its client area is a framebuffer: every window context draws into it; what is drawn outside a
// paint shows at the next pump of native events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Gdi.h"
#include "base/Types.h"
#include "platform/Messages.h"

namespace qm::platform {

struct MenuObject;
using Menu = MenuObject*;

// ---- start and end ----
// Creates the platform's application object (call once, before anything else of the platform).
// argv is kept for the program path.
void InitPlatform(int& argc, char** argv);
void ShutdownPlatform();

// Creates the main window hidden, sized width x height; the screen centring is the caller's.
bool CreateMainWindow(std::string_view title, int width, int height);
void ShowMainWindow();
// As a window system does: what is queued for the window is dropped, later posts are dropped,
// and WM_DESTROY is sent to the window procedure at once (without one it is put in front of
// the emptied queue, so it is still the next message the loop sees).
void DestroyMainWindow();
bool HasMainWindow();
void MoveMainWindow(int x, int y);
Rect MainWindowRect();     // outer rectangle, screen coordinates
Rect ClientRect();         // (0, 0, width, height below the menu bar)
// Sets the main window's icon from an image resource (the icon is decoration, failures ignored).
void SetMainWindowIcon(int iconResourceId);

// ---- screen metrics ----
struct ScreenMetrics {
    int screenWidth = 0;   // the whole primary screen
    int screenHeight = 0;
    int fullWidth = 0;     // client area of a full-screen window (the available area)
    int fullHeight = 0;
    int menuHeight = 0;    // height of a one-line menu bar
    int borderHeight = 1;  // a thin window border
};
ScreenMetrics GetScreenMetrics();
// Tests simulate other screens; null restores the real ones.
void OverrideScreenMetrics(const ScreenMetrics* metrics);

// ---- menu bar ----
Menu GetMenuBar();            // null when the window has none
void SetMenuBar(Menu menu);   // null removes it; the menu itself is not destroyed
void DrawMenuBar();
bool HasMenuBar();

// ---- surface and painting ----
// rect null: the whole client area. Erase fills the region with the background (black) when it is
// next painted.
void InvalidateRect(const Rect* rect, bool erase);
void ValidateRect(const Rect* rect);
bool HasInvalidRegion();
// BeginPaint gives a context clipped to the invalid region (erased first when asked) and
// validates it; EndPaint releases the context. Without an invalid region it returns a context
// with an empty clip.
Dc BeginPaint(Rect* paintRect = nullptr);
void EndPaint(Dc dc);
// A context for drawing on the window at any time, clipped to the client area.
Dc GetWindowDc();
void ReleaseDc(Dc dc);
// Present now: pushes what has been drawn to the screen at once. Drawing outside a paint shows by
// itself at the next pump; every blocking wait (the sleeps, the message waits, the opening of a
// modal, a sound played to its end) calls this first, so nothing drawn waits behind the block.
void PresentWindow();
// A copy of the framebuffer, for screenshots and tests.
Bitmap CopyWindowSurface();
bool SaveWindowSurfacePng(std::string_view path);

// ---- input state ----
Point GetCursorPos();           // client coordinates, from the last mouse event
void SetCursorPos(int x, int y);  // for tests: as if the mouse had moved there
int ShowCursor(bool show);      // display counter; the cursor shows while it is >= 0
enum class CursorShape { Arrow, Wait };
void SetCursorShape(CursorShape shape);
bool IsShiftDown();
bool IsControlDown();
// False once a left-button release was seen or the window lost focus after the last press.
bool IsLeftButtonHeld();
bool MainWindowHasFocus();

// ---- list boxes (the scrolling word list) ----
struct ListBoxObject;
using ListBox = ListBoxObject*;
ListBox CreateListBox(const Rect& clientRect, int controlId);
void DestroyListBox(ListBox box);
void MoveListBox(ListBox box, const Rect& clientRect);
void ShowListBox(ListBox box, bool show);
void EnableListBox(ListBox box, bool enable);
void SetListBoxFont(ListBox box, Font font);
// The program's own data attached to the box (the classic window user data).
void SetListBoxUserData(ListBox box, void* data);
void* GetListBoxUserData(ListBox box);
int ListBoxAddString(ListBox box, std::string_view text);
int ListBoxInsertString(ListBox box, int index, std::string_view text);
int ListBoxDeleteString(ListBox box, int index);
int ListBoxFindStringExact(ListBox box, std::string_view text);  // ignoring case; -1 when absent
int ListBoxGetTopIndex(ListBox box);
void ListBoxSetTopIndex(ListBox box, int index);
int ListBoxCount(ListBox box);
std::string ListBoxText(ListBox box, int index);

// ---- hooks: the only places where native event handling calls into the program ----
// The main window's procedure, for what a window system sends rather than posts: WM_DESTROY while
// the window is destroyed, and WM_PAINT for what is invalid when a modal opens and whenever its
// loop runs out of events (so screens paint while a dialog or message box is up). Null: none.
using WindowProcedure = int64_t (*)(const Message& msg);
void SetWindowProcedure(WindowProcedure procedure);
// A list box about to paint asks for its colours, as the classic control-colour request does.
struct ControlColours {
    ColorRef text = 0;
    ColorRef background = 0xFFFFFF;
};
using ControlColourHook = bool (*)(ListBox box, ControlColours& out);
void SetControlColourHook(ControlColourHook hook);
// A menu of the bar is about to open: the program enables, grays, checks and relabels its items
// before it shows (the classic menu-initialisation message, sent rather than posted).
using MenuInitHook = void (*)(Menu bar);
void SetMenuInitHook(MenuInitHook hook);

}  // namespace qm::platform
