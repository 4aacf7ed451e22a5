// The menus the screens show, held by the program's context: the bar of the current screen and
// the one popup of the puzzle screen's bar that is kept out of it.
//
// The bar is the context's whether the window shows it or Ctrl+Space took it away; the platform
// never frees a bar with its window. The popups inside the bar are the bar's and go with it; the
// popup kept apart (the Print Layout menu while the puzzle is played, the Word Search menu while
// the Print Layout shows) is the context's until it goes back into the bar. The popups are named
// here by views that are forgotten with what holds them, so no handle of a destroyed menu stays.
#pragma once

#include <string_view>

#include "platform/Menus.h"
#include "platform/Owners.h"

namespace qm {

class ScreenMenus {
public:
    ScreenMenus() = default;
    ~ScreenMenus();  // the bar with its popups, and the popup kept apart
    ScreenMenus(const ScreenMenus&) = delete;
    ScreenMenus& operator=(const ScreenMenus&) = delete;

    // `bar` goes on the window in place of the bar before, which is destroyed with its popups and
    // the popup kept apart. Nothing changes for a null bar (a menu that could not be made).
    // The start screen's bar has its File menu first.
    void ShowStartBar(platform::OwnedMenu bar);
    // The puzzle screen's: File, Word Search and Print Layout, the last taken out of the bar and
    // kept apart until the Print Layout shows it.
    void ShowPuzzleBar(platform::OwnedMenu bar);

    // Puts `popup`, which must be the one kept apart, second in the bar under `title`, and keeps
    // the bar's second popup apart in its place. Nothing otherwise, or with no bar.
    void ShowSecondPopup(platform::Menu popup, std::string_view title);

    // Ctrl+Space: the bar taken off the window and put back; still held meanwhile.
    void HideBar();
    void RestoreBar();

    // Everything destroyed now (the program ending, a test's case over).
    void Free();

    // Views, valid while the bar (or, for the popup kept apart, the context) holds them; null for
    // what the current bar has not.
    platform::Menu Bar() const { return bar_.get(); }
    platform::Menu File() const { return file_; }
    platform::Menu WordSearch() const { return wordSearch_; }
    platform::Menu PrintLayout() const { return printLayout_; }
    // The popup kept apart, or null.
    platform::Menu Apart() const { return apart_.get(); }

private:
    // `bar` in place of the one before; false (nothing changed) for a null bar.
    bool Replace(platform::OwnedMenu bar);
    // The view of `menu` forgotten, when it is one.
    void Forget(platform::Menu menu);

    // Declared before the bar so the bar goes first: nothing kept apart is inside it.
    platform::OwnedMenu apart_;
    platform::OwnedMenu bar_;
    platform::Menu file_ = nullptr;
    platform::Menu wordSearch_ = nullptr;  // the Word Search popup ("DovoZezuzi" is its inner name)
    platform::Menu printLayout_ = nullptr;
};

}  // namespace qm
