// Menu bars and popups on QMenuBar and QMenu, addressed by command id or position, and the
// accelerator match. Keys never become Qt shortcuts: they come through the queue.
#include "platform/Menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <cstdint>

#include "platform/qt/PlatformState.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {

namespace {

// A Menu handle is a number, never an address: handles are not reused, so one kept after its
// menu was destroyed (a popup of a destroyed bar) stays invalid and every call on it does nothing.
using qt::MenuEntry;

qt::MenusPart& Menus() { return qt::State().menus; }

MenuEntry* Data(Menu menu) {
    auto& menus = Menus().menus;
    auto it = menus.find(reinterpret_cast<uintptr_t>(menu));
    return it == menus.end() ? nullptr : &it->second;
}

const char* const kMenuProperty = "qmMenu";
const char* const kTextProperty = "qmText";
const char* const kIdProperty = "qmId";
const char* const kCheckedProperty = "qmChecked";

// In menu mode (after a tap of Alt) the bar has the keys; one it does not use goes on to its
// parent, the main window, which must know it was the menu's.
class BarWidget final : public QMenuBar {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        QMenuBar::keyPressEvent(event);
        if (!event->isAccepted()) Menus().passedOnByBar = event;
    }
};

// The widget of a live menu, or null.
QWidget* WidgetOf(Menu menu) {
    MenuEntry* data = Data(menu);
    return data ? data->widget.data() : nullptr;
}
bool Alive(Menu menu) { return WidgetOf(menu) != nullptr; }
bool IsBar(Menu menu) {
    MenuEntry* data = Data(menu);
    return data && data->isBar;
}

Menu MenuOf(const QMenu* popup) {
    if (!popup) return nullptr;
    auto menu = Menu(popup->property(kMenuProperty).value<void*>());
    return Data(menu) ? menu : nullptr;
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

QAction* Find(Menu menu, int id) { return FindItem(WidgetOf(menu), id); }

void GiveKeysBackToWindow() {
    if (QApplication::activePopupWidget()) return;
    QWidget* window = qt::MainWidget();
    if (!window) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != window && qobject_cast<QMenuBar*>(focus) && window->isAncestorOf(focus)) {
        window->setFocus(Qt::PopupFocusReason);
    }
}

Menu NewMenu(bool bar) {
    qt::MenusPart& part = Menus();
    part.lastHandle += 0x10;
    auto menu = reinterpret_cast<Menu>(part.lastHandle);
    MenuEntry& data = part.menus[part.lastHandle];
    data.isBar = bar;
    if (bar) {
        auto* w = new BarWidget();
        // A desktop's global menu must never take the bar out of the window.
        w->setNativeMenuBar(false);
        w->hide();
        data.widget = w;
    } else {
        auto* w = new QMenu();
        w->setProperty(kMenuProperty, QVariant::fromValue<void*>(menu));
        // The program sets up its items before a menu of the attached bar opens.
        QObject::connect(w, &QMenu::aboutToShow, w, [w] {
            Menu attached = GetMenuBar();
            MenuInitHook hook = Menus().initHook;
            if (hook && Alive(attached) && Reaches(WidgetOf(attached), w)) hook(attached);
        });
        // Closed with Escape, a menu leaves the bar in keyboard mode with the focus, where it
        // would take every key until the next click: once no menu is open any more, the keys
        // are the window's again.
        QObject::connect(w, &QMenu::aboutToHide, w, [] { QTimer::singleShot(0, [] { GiveKeysBackToWindow(); }); });
        data.widget = w;
    }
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
    if (!IsBar(menu)) return nullptr;
    return static_cast<QMenuBar*>(WidgetOf(menu));
}

void DetachMenuWidget(Menu menu) {
    if (QMenuBar* bar = MenuBarWidget(menu)) {
        bar->hide();
        bar->setParent(nullptr);
    }
}

bool CameThroughMenuBar(const QEvent* event) {
    // Asked for every key the window gets, so the mark never outlives its event.
    const QEvent*& mark = Menus().passedOnByBar;
    bool passedOn = event && event == mark;
    mark = nullptr;
    return passedOn;
}

void DestroyAllMenus() {
    auto& menus = Menus().menus;
    for (auto& [handle, data] : menus) delete data.widget.data();
    menus.clear();
}

}  // namespace qt

Menu CreateMenuBar() { return NewMenu(true); }
Menu CreatePopupMenu() { return NewMenu(false); }

void DestroyMenu(Menu menu) {
    QWidget* widget = WidgetOf(menu);
    if (!widget) {
        Menus().menus.erase(reinterpret_cast<uintptr_t>(menu));
        return;
    }
    if (GetMenuBar() == menu) SetMenuBar(nullptr);
    // Popups still inside go with their menu, as the classic call destroys them too.
    for (QAction* a : widget->actions()) {
        if (Menu sub = MenuOf(QMenu::menuInAction(a)); sub && sub != menu) DestroyMenu(sub);
    }
    Menus().menus.erase(reinterpret_cast<uintptr_t>(menu));
    delete widget;
}

bool AppendMenuItem(Menu menu, int id, std::string_view text) {
    QWidget* widget = WidgetOf(menu);
    if (!widget) return false;
    auto* a = new QAction(widget);
    a->setProperty(kIdProperty, id);
    SetItemText(a, text);
    QObject::connect(a, &QAction::triggered, a, [a, id] {
        // Qt flips a checkable item by itself; the check mark is the program's to set.
        if (a->isCheckable()) a->setChecked(a->property(kCheckedProperty).toBool());
        PostMessage(WM_COMMAND, uint64_t(uint16_t(id)), 0);
    });
    widget->addAction(a);
    return true;
}

bool AppendSeparator(Menu menu) {
    QWidget* widget = WidgetOf(menu);
    if (!widget) return false;
    auto* a = new QAction(widget);
    a->setSeparator(true);
    widget->addAction(a);
    return true;
}

bool AppendPopup(Menu menu, Menu popup, std::string_view text) {
    QWidget* widget = WidgetOf(menu);
    QWidget* popupWidget = WidgetOf(popup);
    if (!widget || !popupWidget || IsBar(popup) || popup == menu) return false;
    auto* w = static_cast<QMenu*>(popupWidget);
    w->setTitle(qt::FromAnsi(text));
    w->menuAction()->setProperty(kTextProperty, QByteArray(text.data(), qsizetype(text.size())));
    widget->addAction(w->menuAction());
    return true;
}

int MenuItemCount(Menu menu) {
    QWidget* widget = WidgetOf(menu);
    return widget ? int(widget->actions().size()) : -1;
}

Menu GetSubMenu(Menu menu, int position) {
    QWidget* widget = WidgetOf(menu);
    if (!widget) return nullptr;
    QList<QAction*> actions = widget->actions();
    if (position < 0 || position >= actions.size()) return nullptr;
    return MenuOf(QMenu::menuInAction(actions[position]));
}

bool RemoveMenuItem(Menu menu, int position) {
    QWidget* widget = WidgetOf(menu);
    if (!widget) return false;
    QList<QAction*> actions = widget->actions();
    if (position < 0 || position >= actions.size()) return false;
    QAction* a = actions[position];
    widget->removeAction(a);
    // A popup's action belongs to the popup, which lives on detached; plain items go.
    if (!QMenu::menuInAction(a) && a->parent() == widget) delete a;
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

void SetMenuInitHook(MenuInitHook hook) { Menus().initHook = hook; }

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
        if (e.key == key && (e.flags & (ACCEL_SHIFT | ACCEL_CONTROL | ACCEL_ALT)) == held) return e.command;
    }
    return std::nullopt;
}

}  // namespace qm::platform
