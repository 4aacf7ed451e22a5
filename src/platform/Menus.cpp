// Menu bars and popups on QMenuBar and QMenu, addressed by command id or position, and the
// accelerator match. Keys never become Qt shortcuts: they come through the queue.
#include "platform/Menus.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <unordered_set>

#include "platform/qt/WindowInternal.h"

namespace qm::platform {

struct MenuObject {
    bool isBar = false;
    QPointer<QWidget> widget;  // a QMenuBar or a QMenu; owned here
};

namespace {

const char* const kMenuProperty = "qmMenu";
const char* const kTextProperty = "qmText";
const char* const kIdProperty = "qmId";
const char* const kCheckedProperty = "qmChecked";

MenuInitHook g_initHook = nullptr;
const QEvent* g_passedOnByBar = nullptr;  // a key press a bar did not use, on its way to the window

// In menu mode (after a tap of Alt) the bar has the keys; one it does not use goes on to its
// parent, the main window, which must know it was the menu's.
class BarWidget final : public QMenuBar {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        QMenuBar::keyPressEvent(event);
        if (!event->isAccepted()) g_passedOnByBar = event;
    }
};

std::unordered_set<Menu> g_menus;

bool Alive(Menu menu) { return menu && g_menus.count(menu) && menu->widget; }

Menu MenuOf(const QMenu* popup) {
    if (!popup) return nullptr;
    auto* menu = static_cast<Menu>(popup->property(kMenuProperty).value<void*>());
    return g_menus.count(menu) ? menu : nullptr;
}

bool Reaches(QWidget* container, const QMenu* popup, int depth = 0) {
    if (!container || depth > 16) return false;
    for (QAction* a : container->actions()) {
        QMenu* sub = QMenu::menuInAction(a);
        if (!sub) continue;
        if (sub == popup || Reaches(sub, popup, depth + 1)) return true;
    }
    return false;
}

QAction* FindItem(QWidget* container, int id, int depth = 0) {
    if (!container || depth > 16) return nullptr;
    for (QAction* a : container->actions()) {
        if (QMenu* sub = QMenu::menuInAction(a)) {
            if (QAction* found = FindItem(sub, id, depth + 1)) return found;
            continue;
        }
        QVariant v = a->property(kIdProperty);
        if (v.isValid() && v.toInt() == id) return a;
    }
    return nullptr;
}

QAction* Find(Menu menu, int id) { return Alive(menu) ? FindItem(menu->widget, id) : nullptr; }

Menu NewMenu(bool bar) {
    auto* menu = new MenuObject;
    menu->isBar = bar;
    if (bar) {
        auto* w = new BarWidget();
        // A desktop's global menu must never take the bar out of the window.
        w->setNativeMenuBar(false);
        w->hide();
        menu->widget = w;
    } else {
        auto* w = new QMenu();
        w->setProperty(kMenuProperty, QVariant::fromValue<void*>(menu));
        // The program sets up its items before a menu of the attached bar opens.
        QObject::connect(w, &QMenu::aboutToShow, w, [w] {
            Menu attached = GetMenuBar();
            if (g_initHook && Alive(attached) && Reaches(attached->widget, w)) g_initHook(attached);
        });
        menu->widget = w;
    }
    g_menus.insert(menu);
    return menu;
}

void SetItemText(QAction* a, std::string_view text) {
    a->setProperty(kTextProperty, QByteArray(text.data(), qsizetype(text.size())));
    // QMenu shows what follows a tab as the key name on the right.
    a->setText(qt::FromAnsi(text));
}

}  // namespace

namespace qt {

QMenuBar* MenuBarWidget(Menu menu) {
    if (!Alive(menu) || !menu->isBar) return nullptr;
    return static_cast<QMenuBar*>(menu->widget.data());
}

void DetachMenuWidget(Menu menu) {
    if (QMenuBar* bar = MenuBarWidget(menu)) {
        bar->hide();
        bar->setParent(nullptr);
    }
}

bool CameThroughMenuBar(const QEvent* event) {
    // Asked for every key the window gets, so the mark never outlives its event.
    bool passedOn = event && event == g_passedOnByBar;
    g_passedOnByBar = nullptr;
    return passedOn;
}

void DestroyAllMenus() {
    for (Menu menu : g_menus) {
        delete menu->widget.data();
        delete menu;
    }
    g_menus.clear();
}

}  // namespace qt

Menu CreateMenuBar() { return NewMenu(true); }
Menu CreatePopupMenu() { return NewMenu(false); }

void DestroyMenu(Menu menu) {
    if (!Alive(menu)) {
        if (menu && g_menus.erase(menu)) delete menu;
        return;
    }
    if (GetMenuBar() == menu) SetMenuBar(nullptr);
    // Popups still inside go with their menu, as the classic call destroys them too.
    for (QAction* a : menu->widget->actions()) {
        if (Menu sub = MenuOf(QMenu::menuInAction(a)); sub && sub != menu) DestroyMenu(sub);
    }
    g_menus.erase(menu);
    delete menu->widget.data();
    delete menu;
}

bool AppendMenuItem(Menu menu, int id, std::string_view text) {
    if (!Alive(menu)) return false;
    auto* a = new QAction(menu->widget);
    a->setProperty(kIdProperty, id);
    SetItemText(a, text);
    QObject::connect(a, &QAction::triggered, a, [a, id] {
        // Qt flips a checkable item by itself; the check mark is the program's to set.
        if (a->isCheckable()) a->setChecked(a->property(kCheckedProperty).toBool());
        PostMessage(WM_COMMAND, uint64_t(uint16_t(id)), 0);
    });
    menu->widget->addAction(a);
    return true;
}

bool AppendSeparator(Menu menu) {
    if (!Alive(menu)) return false;
    auto* a = new QAction(menu->widget);
    a->setSeparator(true);
    menu->widget->addAction(a);
    return true;
}

bool AppendPopup(Menu menu, Menu popup, std::string_view text) {
    if (!Alive(menu) || !Alive(popup) || popup->isBar || popup == menu) return false;
    auto* w = static_cast<QMenu*>(popup->widget.data());
    w->setTitle(qt::FromAnsi(text));
    w->menuAction()->setProperty(kTextProperty, QByteArray(text.data(), qsizetype(text.size())));
    menu->widget->addAction(w->menuAction());
    return true;
}

int MenuItemCount(Menu menu) { return Alive(menu) ? int(menu->widget->actions().size()) : -1; }

Menu GetSubMenu(Menu menu, int position) {
    if (!Alive(menu)) return nullptr;
    QList<QAction*> actions = menu->widget->actions();
    if (position < 0 || position >= actions.size()) return nullptr;
    return MenuOf(QMenu::menuInAction(actions[position]));
}

bool RemoveMenuItem(Menu menu, int position) {
    if (!Alive(menu)) return false;
    QList<QAction*> actions = menu->widget->actions();
    if (position < 0 || position >= actions.size()) return false;
    QAction* a = actions[position];
    menu->widget->removeAction(a);
    // A popup's action belongs to the popup, which lives on detached; plain items go.
    if (!QMenu::menuInAction(a) && a->parent() == menu->widget) delete a;
    return true;
}

bool EnableMenuItem(Menu menu, int id, ItemState state) {
    QAction* a = Find(menu, id);
    if (!a) return false;
    a->setEnabled(state == ItemState::Enabled);
    return true;
}

bool CheckMenuItem(Menu menu, int id, bool checked) {
    QAction* a = Find(menu, id);
    if (!a) return false;
    a->setProperty(kCheckedProperty, checked);
    // An unchecked item shows no box at all, as in the classic menus.
    if (checked) {
        a->setCheckable(true);
        a->setChecked(true);
    } else {
        a->setChecked(false);
        a->setCheckable(false);
    }
    return true;
}

bool SetMenuItemText(Menu menu, int id, std::string_view text) {
    QAction* a = Find(menu, id);
    if (!a) return false;
    SetItemText(a, text);
    return true;
}

std::optional<bool> IsMenuItemGrayed(Menu menu, int id) {
    QAction* a = Find(menu, id);
    if (!a) return std::nullopt;
    return !a->isEnabled();
}

std::optional<bool> IsMenuItemChecked(Menu menu, int id) {
    QAction* a = Find(menu, id);
    if (!a) return std::nullopt;
    return a->property(kCheckedProperty).toBool();
}

std::optional<std::string> GetMenuItemText(Menu menu, int id) {
    QAction* a = Find(menu, id);
    if (!a) return std::nullopt;
    QByteArray bytes = a->property(kTextProperty).toByteArray();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

void SetMenuInitHook(MenuInitHook hook) { g_initHook = hook; }

std::optional<uint16_t> MatchAccelerator(const AccelTable& table, const Message& msg) {
    if (msg.kind != WM_KEYDOWN && msg.kind != WM_SYSKEYDOWN) return std::nullopt;
    uint16_t key = KeyCodeOf(msg.wParam);
    uint8_t held = 0;
    if (msg.wParam & KEYMOD_SHIFT) held |= ACCEL_SHIFT;
    if (msg.wParam & KEYMOD_CONTROL) held |= ACCEL_CONTROL;
    if (msg.wParam & KEYMOD_ALT) held |= ACCEL_ALT;
    for (const AccelEntry& e : table.entries) {
        // Character entries would need character messages, which this queue does not make.
        if (!(e.flags & ACCEL_VIRTKEY)) continue;
        if (e.key == key && (e.flags & (ACCEL_SHIFT | ACCEL_CONTROL | ACCEL_ALT)) == held)
            return e.command;
    }
    return std::nullopt;
}

}  // namespace qm::platform
