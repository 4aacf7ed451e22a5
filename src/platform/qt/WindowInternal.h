// Internal to the window half of the platform layer: the pieces the main window, its surface,
// the input translation, the menus and the list boxes share. Nothing outside src/platform/.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Window.h"
#include "platform/qt/QtGdi.h"

class QKeyEvent;
class QMenuBar;
class QMouseEvent;
class QPainter;
class QWheelEvent;

namespace qm::platform::qt {

// ---- the main window (Window.cpp) ----
// Window y of client row 0 (window pixels): below the bar and its border line when a bar is
// attached.
int ClientTop();
// The window's zoom (window pixels per program pixel) and the shown copy's device pixels per
// program pixel (the zoom times Qt's ratio for the window, rounded up).
int Zoom();
int DeviceScale();
// A point of the main window (window pixels) as a client point in program pixels (floored, so
// every window pixel of a zoomed program pixel gives that pixel).
QPoint ToClientPoint(QPointF windowPoint);
// A client rectangle in program pixels as the window rectangle that shows it.
QRect ToWindowRect(const QRect& clientRect);
// The window point at the top-left of a client pixel (ToClientPoint gives the pixel back).
inline QPoint ToWindowPoint(QPoint client) { return ToWindowRect(QRect(client, QSize(1, 1))).topLeft(); }
// Lays out the bar and the client area again after a size or bar change.
void RelayoutMainWindow();
// The bar widget of a bar menu (null for popups and null menus); Menus.cpp owns it.
QMenuBar* MenuBarWidget(Menu menu);
// The attached bar forgets its window before the window goes (Menus.cpp keeps the widget alive).
void DetachMenuWidget(Menu menu);

// ---- the surface (WindowSurface.cpp) ----
// The framebuffer of the client area in program pixels, or null without a main window.
QImage* Framebuffer();
// The shown copy at DeviceScale() device pixels per program pixel, or null when the window is
// not scaled (the framebuffer itself is shown then).
QImage* ShownFramebuffer();
// A context on the framebuffer (and its shown copy), clipped to `clip` (program pixels), that
// presents what it draws; null without a main window.
Dc CreateFramebufferDc(const QRegion& clip);
// Gives the framebuffer the client size (program pixels) and the shown copy `deviceScale` times
// that; a change invalidates the whole client area with erase.
void ResizeFramebuffer(const QSize& size, int deviceScale);
void DropFramebuffer();

// ---- the window destroyed from outside (Window.cpp) ----
// Whether an xcb event (`size` bytes) tells that `window` was destroyed.
bool IsDestroyNotifyFor(const uint8_t* event, size_t size, uint32_t window);
// What a destroyed window leads to: as DestroyMainWindow, so WM_DESTROY reaches the program and
// modals open on the window end.
void MainWindowDestroyedOutside();
// Once per application; notices the X server destroying the main window.
void InstallDestroyedWindowFilter();
// Something was drawn into the framebuffer at `clientRect`: show it at the next pump.
void NoteDrawn(const QRect& clientRect);
// Blits the framebuffer into the window's paint event region (window coordinates).
void PaintClient(QPainter& painter, const QRegion& windowRegion);
// The invalid region and its erase flag, for BeginPaint.
QRegion InvalidRegion();
bool InvalidNeedsErase();
// A small image to draw into while there is no main window.
QImage* ScratchImage();

// ---- input (Input.cpp) ----
void HandleKeyEvent(QKeyEvent* event, bool press);
// kind: WM_LBUTTONDOWN and the like, or WM_MOUSEMOVE for moves (which only move the cursor).
// `client` is the event's position as a client point (ToClientPoint).
void HandleMouseEvent(QMouseEvent* event, QPoint client, bool doubleClick);
void HandleWheelEvent(QWheelEvent* event, QPoint client);
void HandleDeactivation();
// Maps a Qt key with its modifiers to a virtual-key code; every key gets one (see Input.cpp).
uint16_t VirtualKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);
// Alt, F10 and keys pressed with Alt but without Ctrl: they belong to the window system (the menu
// bar, a dialog's mnemonics), never to a screen's or a dialog procedure's key handling.
bool IsSystemKey(uint16_t virtualKey, Qt::KeyboardModifiers held);
// The cursor shape after ShowCursor or SetCursorShape changes.
void ApplyCursor();
// Input kept back, as while a sound plays synchronously (Sound.cpp): while a hold lasts, the main
// window's input (keys, buttons, moves, the wheel, losing the focus) is kept instead of reaching
// the input state and the queue. Afterwards the queue's pump hands it over in the order it came,
// one event at a time, each once the program has looked at what the one before brought: a drag
// loop reads the cursor after every move and before the release. What arrives before the last
// is handed over waits behind it. Holds nest.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};
bool HasHeldInput();
// Outside a hold: hands the oldest kept event over, as if it arrived now, unless what the one
// before brought has not been looked at yet. False when nothing was handed over.
bool HandOverHeldInput();
// The program has looked: it took a message out, found none it asked for, or waited.
void HeldInputLookedAt();
// The window went away: what was kept for it goes too.
void DropHeldInput();

// ---- menus (Menus.cpp) ----
void DestroyAllMenus();
// The key event was delivered to a menu bar first (in menu mode, after a tap of Alt) and came on
// to the window because the bar did not use it: it is still not the screen's.
bool CameThroughMenuBar(const QEvent* event);

// ---- list boxes (ListBox.cpp): painted into the framebuffer, Qt only for the scroll bar ----
void RepositionListBoxes();
void DestroyAllListBoxes();
// The box's scroll bar widget (its input half; it paints nothing itself), or null.
QWidget* ListBoxWidget(ListBox box);
// The box's own copy of the font it was given (null: the system font), for tests.
Font ListBoxFont(ListBox box);
// Paints the boxes that changed since they were last painted (before the window is looked at,
// drawn on or presented).
void PaintChangedListBoxes();
// After a paint of the main window: the boxes paint themselves again where it painted, as
// children do after their parent.
void PaintListBoxesIn(const QRegion& clientRegion);
// A shown, enabled box covers the point: presses there are the box's, not the program's.
bool ListBoxTakesMouse(QPoint client);
// Scrolls the enabled box under the point by a wheel turn; false when there is none.
bool ScrollListBoxAt(QPoint client, int wheelDelta);

// ---- text: program strings are 8-bit Windows-1252 (one table, in the drawing code) ----
inline QString FromAnsi(std::string_view text) { return AnsiToQString(text); }
inline std::string ToAnsi(const QString& text) { return QStringToAnsi(text); }

}  // namespace qm::platform::qt
