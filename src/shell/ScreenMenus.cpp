#include "shell/ScreenMenus.h"

#include <utility>

#include "platform/Window.h"

namespace qm {

using namespace platform;

ScreenMenus::~ScreenMenus() { Free(); }

bool ScreenMenus::Replace(OwnedMenu bar) {
    if (!bar) return false;
    // On the window first, so the old bar is destroyed off it.
    SetMenuBar(bar.get());
    Free();
    bar_ = std::move(bar);
    return true;
}

void ScreenMenus::ShowStartBar(OwnedMenu bar) {
    if (!Replace(std::move(bar))) return;
    file_ = GetSubMenu(bar_.get(), 0);
}

void ScreenMenus::ShowPuzzleBar(OwnedMenu bar) {
    if (!Replace(std::move(bar))) return;
    file_ = GetSubMenu(bar_.get(), 0);
    wordSearch_ = GetSubMenu(bar_.get(), 1);
    const Menu printLayout = GetSubMenu(bar_.get(), 2);
    if (printLayout && RemoveMenuItem(bar_.get(), 2)) {
        apart_.reset(printLayout);
        printLayout_ = printLayout;
    }
}

void ScreenMenus::ShowSecondPopup(Menu popup, std::string_view title) {
    const Menu bar = bar_.get();
    if (!bar || !popup || popup != apart_.get()) return;
    OwnedMenu out;
    if (MenuItemCount(bar) >= 2) {
        const Menu second = GetSubMenu(bar, 1);
        // A plain item there goes with the removal; a popup is only taken out.
        if (RemoveMenuItem(bar, 1)) out.reset(second);
    }
    if (AppendPopup(bar, popup, title))
        (void)apart_.release();  // the bar's now
    else
        Forget(popup);  // a menu already gone: nothing to keep
    apart_ = std::move(out);
    DrawMenuBar();
}

void ScreenMenus::HideBar() {
    if (bar_ && GetMenuBar() == bar_.get()) SetMenuBar(nullptr);
}

void ScreenMenus::RestoreBar() {
    if (bar_) SetMenuBar(bar_.get());
}

void ScreenMenus::Free() {
    file_ = wordSearch_ = printLayout_ = nullptr;
    bar_.reset();
    apart_.reset();
}

void ScreenMenus::Forget(Menu menu) {
    for (Menu* view : {&file_, &wordSearch_, &printLayout_})
        if (*view == menu) *view = nullptr;
}

}  // namespace qm
