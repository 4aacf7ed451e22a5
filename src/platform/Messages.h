// The program's message queue: a FIFO of {kind, wParam, lParam} fed by posts and by the main
// window's input. Qt never calls program code through it; the shell's loop takes messages out
// and routes them itself.
//
// The queue belongs to the main window: when the window is destroyed, what is queued for it is
// dropped and later posts are dropped too, until a main window exists again. The quit request is
// the thread's, not the window's, and always gets through.
#pragma once

#include <cstdint>
#include <optional>

namespace qm::platform {

enum MessageKind : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYFIRST = 0x0100,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_KEYLAST = 0x0108,
    WM_COMMAND = 0x0111,
    WM_INITMENU = 0x0116,
    WM_CTLCOLORLISTBOX = 0x0134,
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MOUSELAST = 0x0209,
    WM_USER = 0x0400,
};

// Key data (lParam of key messages): bits 0-15 repeat count, 16-23 scan code, 24 extended key,
// 29 Alt held, 30 the key was down before (automatic repeat), 31 being released.
constexpr int64_t KEYDATA_PREVIOUS_DOWN = int64_t(1) << 30;
constexpr int64_t KEYDATA_RELEASED = int64_t(1) << 31;
constexpr int64_t KEYDATA_ALT_HELD = int64_t(1) << 29;
constexpr int64_t KEYDATA_EXTENDED = int64_t(1) << 24;

// Key messages (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP): wParam holds the virtual-key
// code in its low 16 bits and the modifiers held when the key went down in bits 32-34, so that
// accelerators can tell Ctrl+Q from Q. Screens take the key as uint32_t(wParam), which drops them.
constexpr uint64_t KEYMOD_SHIFT = uint64_t(1) << 32;
constexpr uint64_t KEYMOD_CONTROL = uint64_t(1) << 33;
constexpr uint64_t KEYMOD_ALT = uint64_t(1) << 34;
constexpr uint64_t KEYMOD_MASK = KEYMOD_SHIFT | KEYMOD_CONTROL | KEYMOD_ALT;
constexpr uint16_t KeyCodeOf(uint64_t wParam) { return uint16_t(wParam & 0xFFFF); }
// A key of another layout without a code of its own arrives as VK_PACKET (0xE7) with the
// character it names in bits 16-31 (a UTF-16 unit; 0 when the character lies beyond them), so the
// key the screens take still tells é from Ж. Other keys have nothing there.
constexpr char16_t KeyCharacterOf(uint64_t wParam) {
    return (wParam & 0xFFFF) == 0xE7 ? char16_t((wParam >> 16) & 0xFFFF) : u'\0';
}
constexpr uint64_t MakeKeyWParam(uint16_t virtualKey, uint64_t modifiers) {
    return uint64_t(virtualKey) | (modifiers & KEYMOD_MASK);
}

// Mouse messages: wParam holds MK_* flags, lParam x in the low 16 bits and y in the high 16 bits
// (signed client coordinates).
constexpr uint64_t MK_LBUTTON = 0x0001;
constexpr uint64_t MK_RBUTTON = 0x0002;
constexpr uint64_t MK_SHIFT = 0x0004;
constexpr uint64_t MK_CONTROL = 0x0008;

constexpr int64_t MakeLParam(int x, int y) {
    return int64_t((uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)));
}

struct Message {
    uint32_t kind = WM_NULL;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// Appends a message to the queue (dropped once the main window has been destroyed).
void PostMessage(uint32_t kind, uint64_t wParam, int64_t lParam);
// Asks the loop to end: once no posted message is left, PeekMessage returns WM_QUIT.
void PostQuitMessage(int exitCode);

// Takes in new native events without waiting, then looks for the oldest message whose kind lies
// in [first, last] (first = last = 0: any kind). With remove, the message is taken out.
// When no posted message matches: WM_QUIT, for a range that covers it (wParam: the exit code;
// taking it out clears the request); else, when the window has an invalid region and the range
// covers WM_PAINT, a WM_PAINT (it stays until the region is validated). So a loop that ends on
// WM_QUIT never paints a screen that is going away.
bool PeekMessage(Message& out, uint32_t first, uint32_t last, bool remove);

// The waits present what has been drawn (PresentWindow) before they block, and never spin.
// WaitMessage sleeps until a native event arrives, and returns at once when a message, a quit
// request or an invalid region is waiting: it is the main loop's wait.
void WaitMessage();
// As WaitMessage, but returns after at most `milliseconds` too.
void WaitMessageTimeout(uint32_t milliseconds);
// The pause of polling loops (drags, animations): sleeps until native input arrives (it is
// translated into the queue) or `milliseconds` pass. Unlike WaitMessageTimeout it does not return
// at once for what is already waiting, so a loop that leaves a paint or a key in the queue still
// sleeps.
void WaitForInputOrTimeout(uint32_t milliseconds);

// Whole-queue helpers for tests: ClearMessageQueue also forgets that a main window was destroyed,
// so posts are taken again.
void ClearMessageQueue();
int PendingMessageCount();

}  // namespace qm::platform
