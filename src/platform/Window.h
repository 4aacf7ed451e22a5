// The main window, its surface, screen metrics and the input state.
//
// There is one main window: frameless, covering the primary screen's available area, with a menu
// bar that can be set, removed, hidden and restored. Client coordinates start below the menu bar.
// Its client area is a framebuffer: every window context draws into it; what is drawn outside a
// paint shows at the next pump of native events.
//
// On a screen that holds the play area two or more times over the window is zoomed: each program
// pixel shows as zoom x zoom window pixels (text drawn at that resolution, pictures and figures
// pixel for pixel), and the framebuffer keeps a shown copy at the zoom times the window system's
// own pixel ratio. The program never sees the zoom: client coordinates, the client rectangle,
// the framebuffer, its copies and the mouse are all in program pixels. Screen sizes, the outer
// window rectangle and window moves are in window-system pixels, where dialogs live too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Types.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"

namespace qm::platform {

struct MenuObject;
using Menu = MenuObject*;

// ---- start and end ----
// Everything the platform keeps between calls (the window and its surface, the queue, the menus,
// the list boxes, the input state, the modal host, the sound, the clock, the clipboard, the last
// print error) is one state. InitPlatform creates it with the platform's application object
// (call once, before anything else of the platform; argv is kept for the program path);
// ShutdownPlatform destroys the window, the menus and the list boxes, frees the application
// object and then the state. The program itself holds none of it. With SOURCE_DATE_EPOCH set the
// toolkit's hashing is seeded the same in every run, so what it writes comes out the same.
void InitPlatform(int& argc, char** argv);
void ShutdownPlatform();
// For tests, between tests: the state as InitPlatform made it, in one call. The main window, its
// menus and list boxes are destroyed (no window procedure hears of it: the program's side must
// have ended first), the queue is emptied, the hooks, the overrides of screen metrics and zoom,
// the clock source, the modal host's script and records and the file dialogs' folder are
// forgotten, the clipboard is closed. The application object stays, a sound recorder stays
// installed (for as long as its owner lives, Sound.h), and menu handles are never given twice.
void ResetPlatformState();

// Creates the main window hidden, sized width x height program pixels (bar included); the screen
// centring is the caller's. The zoom is chosen here and kept for the window's life.
[[nodiscard]] bool CreateMainWindow(std::string_view title, int width, int height);
void ShowMainWindow();
// As a window system does: what is queued for the window is dropped, later posts are dropped,
// and WM_DESTROY is sent to the window procedure at once (without one it is put in front of
// the emptied queue, so it is still the next message the loop sees).
void DestroyMainWindow();
bool HasMainWindow();
void MoveMainWindow(int x, int y);
Rect MainWindowRect();  // outer rectangle, screen coordinates (window-system pixels)
Rect ClientRect();      // (0, 0, width, height below the menu bar), program pixels
// Sets the main window's icon from an image resource (the icon is decoration, failures ignored).
void SetMainWindowIcon(int iconResourceId);

// ---- screen metrics ----
struct ScreenMetrics {
    int screenWidth = 0;  // the whole primary screen, window-system pixels
    int screenHeight = 0;
    int fullWidth = 0;  // client area of a full-screen window (the available area), program pixels
    int fullHeight = 0;
    int menuHeight = 0;    // height of a one-line menu bar, program pixels (rounded up at a zoom)
    int borderHeight = 1;  // a thin window border, program pixels
};
ScreenMetrics GetScreenMetrics();
// Tests simulate other screens; null restores the real ones.
void OverrideScreenMetrics(const ScreenMetrics* metrics);

// Window pixels per program pixel: the main window's zoom, or the zoom a window created now would
// get. QUILLMAZE_ZOOM=1..8 in the environment forces it; otherwise it is the largest whole zoom at
// which the play area fits the available area of the window's (or the primary) screen.
int WindowZoom();
// Tests force a zoom for the windows created after it; 0 restores the choice above.
void OverrideZoom(int zoom);
// Device pixels a program pixel of the window is shown with: the zoom times the screen's ratio,
// rounded up, while the window keeps its shown copy; 1 when it keeps none. A picture made this
// many times the size of its place is shown pixel for pixel (StretchBlt onto the window).
int WindowDeviceScale();

// ---- menu bar ----
Menu GetMenuBar();           // null when the window has none
void SetMenuBar(Menu menu);  // null removes it; the menu itself is not destroyed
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
[[nodiscard]] Dc GetWindowDc();
void ReleaseDc(Dc dc);
// Present now: pushes what has been drawn to the screen at once. Drawing outside a paint shows by
// itself at the next pump; every blocking wait (the sleeps, the message waits, the opening of a
// modal, a sound played to its end) calls this first, so nothing drawn waits behind the block.
void PresentWindow();
// A copy of the framebuffer in program pixels: what a window at zoom 1 would show (the clipboard
// copy and the rendered play area are made from it).
[[nodiscard]] Bitmap CopyWindowSurface();
// A copy of the pixels the window shows: zoom times the window system's ratio per program pixel
// (the same as CopyWindowSurface on an ordinary screen). For screenshots and tests.
[[nodiscard]] Bitmap CopyShownSurface();
// Saves what the window shows (CopyShownSurface's pixels), for people to look at.
[[nodiscard]] bool SaveWindowSurfacePng(std::string_view path);

// ---- input state ----
Point GetCursorPos();             // client coordinates, from the last mouse event
void SetCursorPos(int x, int y);  // for tests: as if the mouse had moved there
int ShowCursor(bool show);        // display counter; the cursor shows while it is >= 0
enum class CursorShape { Arrow, Wait };
void SetCursorShape(CursorShape shape);
bool IsShiftDown();
bool IsControlDown();
// False once a left-button release was seen or the window lost focus after the last press.
bool IsLeftButtonHeld();

// ---- list boxes (the scrolling word list) ----
struct ListBoxObject;
using ListBox = ListBoxObject*;
[[nodiscard]] ListBox CreateListBox(const Rect& clientRect, int controlId);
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
// Ignoring case (Windows-1252's pairs); -1 when absent.
int ListBoxFindStringExact(ListBox box, std::string_view text);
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
