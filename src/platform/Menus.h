// Menus and popups built from resource tables, and accelerator tables.
//
// A menu is a bar or a popup. Items are addressed by command id (searched through sub-popups) or
// by position. Texts use '&' before the mnemonic and a tab before the key name. Choosing an item
// posts WM_COMMAND with the id in wParam; opening a menu of the bar calls the menu-init hook first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"
#include "platform/Window.h"

namespace qm::platform {

[[nodiscard]] Menu CreateMenuBar();
[[nodiscard]] Menu CreatePopupMenu();
// Destroys the menu and the popups still in it; a menu attached as the window's bar is detached
// first. Handles are never reused: a handle of a destroyed menu (also of a popup that went with
// its bar) stays invalid, and every call given one does nothing and reports failure.
void DestroyMenu(Menu menu);

bool AppendMenuItem(Menu menu, int id, std::string_view text);
bool AppendSeparator(Menu menu);
bool AppendPopup(Menu menu, Menu popup, std::string_view text);
int MenuItemCount(Menu menu);
Menu GetSubMenu(Menu menu, int position);  // null when the item there is not a popup
// Takes the item at the position out of the menu; a popup is detached, not destroyed.
bool RemoveMenuItem(Menu menu, int position);

enum class ItemState { Enabled, Grayed };
// Returns false when no item has the id.
bool EnableMenuItem(Menu menu, int id, ItemState state);
bool CheckMenuItem(Menu menu, int id, bool checked);
bool SetMenuItemText(Menu menu, int id, std::string_view text);
std::optional<bool> IsMenuItemGrayed(Menu menu, int id);
std::optional<bool> IsMenuItemChecked(Menu menu, int id);
std::optional<std::string> GetMenuItemText(Menu menu, int id);

// Menu resources: a bar with popups, built from the resource of that id. Null when absent.
[[nodiscard]] Menu LoadMenuResource(int id);

// ---- accelerators ----
constexpr uint8_t ACCEL_VIRTKEY = 0x01;
constexpr uint8_t ACCEL_SHIFT = 0x04;
constexpr uint8_t ACCEL_CONTROL = 0x08;
constexpr uint8_t ACCEL_ALT = 0x10;
struct AccelEntry {
    uint8_t flags = ACCEL_VIRTKEY;
    uint16_t key = 0;  // a virtual-key code
    uint16_t command = 0;
};
struct AccelTable {
    std::vector<AccelEntry> entries;
};
std::optional<AccelTable> LoadAcceleratorResource(int id);
// The command of the entry that a WM_KEYDOWN (or WM_SYSKEYDOWN) matches, with the modifier state
// recorded when the key was pressed; nothing for other messages. The caller decides what to send:
// a command whose item is grayed in the bar attached at that moment is not sent.
std::optional<uint16_t> MatchAccelerator(const AccelTable& table, const Message& msg);

// Virtual-key codes used by the program.
enum VirtualKey : uint16_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F10 = 0x79,
    VK_F12 = 0x7B,
    VK_F24 = 0x87,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_PACKET = 0xE7,
};

}  // namespace qm::platform
