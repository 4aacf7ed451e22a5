// Menu bars built from the program's menu tables, through the public menu operations only.
#include "platform/Menus.h"
#include "platform/Resources.h"

namespace qm::platform {
namespace {

bool AppendItems(Menu menu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& item : items) {
        if (item.separator) {
            if (!AppendSeparator(menu)) return false;
        } else if (item.popup) {
            Menu popup = CreatePopupMenu();
            if (popup == nullptr) return false;
            if (!AppendItems(popup, item.items) || !AppendPopup(menu, popup, item.text)) {
                DestroyMenu(popup);
                return false;
            }
        } else if (!AppendMenuItem(menu, item.id, item.text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

Menu LoadMenuResource(int id) {
    const auto table = LoadMenuTemplate(id);
    if (!table) {
        return nullptr;
    }
    Menu bar = CreateMenuBar();
    if (bar == nullptr) {
        return nullptr;
    }
    if (!AppendItems(bar, table->popups)) {
        DestroyMenu(bar);  // takes the popups already appended with it
        return nullptr;
    }
    return bar;
}

}  // namespace qm::platform
