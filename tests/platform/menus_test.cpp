// Menus: items by id through the popups, graying, check marks, relabelling, popups detached and
// put back by position, the command a chosen item posts and the hook before a menu opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "support/PlatformEnvironment.h"

using namespace qm;
using namespace qm::platform;

namespace {

// A bar like the puzzle screen's: File, Word Search and Print Layout.
class MenusTest : public ::testing::Test {
protected:
    // Ids are unique across the three popups, because a search from the bar goes through all of
    // them. Positions count separators too: in File, Close is 0, the separator 1, Print Layout 2
    // and Exit 3. The bar is built but not put on the window; tests that need it there call
    // SetMenuBar.
    void SetUp() override {
        ResetPlatformState();
        bar = CreateMenuBar();
        file = CreatePopupMenu();
        AppendMenuItem(file, 116, "&Close\tCtrl+W");
        AppendSeparator(file);
        AppendMenuItem(file, 120, "Print &Layout...");
        AppendMenuItem(file, 121, "E&xit\tCtrl+Q");
        words = CreatePopupMenu();
        AppendMenuItem(words, 101, "Layout &Mode\tCtrl+M");
        AppendMenuItem(words, 108, "Upper C&ase");
        layout = CreatePopupMenu();
        AppendMenuItem(layout, 129, "P&rint List Box");
        AppendPopup(bar, file, "&File");
        AppendPopup(bar, words, "&Word Search");
        AppendPopup(bar, layout, "&Print Layout");
    }
    void TearDown() override {
        ResetPlatformState();  // every menu goes, a detached popup too
    }
    // The Qt action of an item, as the user would pick it: popup `popupPosition` of the bar.
    QAction* ActionAt(int popupPosition, int position) const {
        // value() gives null for a position out of range, and an entry that opens no popup gives
        // null as well, so tests assert on the result before they use it.
        QMenu* popup = QMenu::menuInAction(qt::MenuBarWidget(bar)->actions().value(popupPosition));
        return popup ? popup->actions().value(position) : nullptr;
    }

    Menu bar = nullptr;
    Menu file = nullptr;
    Menu words = nullptr;
    Menu layout = nullptr;
};

TEST_F(MenusTest, ItemsAreFoundByIdThroughThePopups) {
    // Only direct entries count: three popups on the bar, and four entries in File with its
    // separator.
    EXPECT_EQ(MenuItemCount(bar), 3);
    EXPECT_EQ(MenuItemCount(file), 4);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetSubMenu(bar, 2), layout);
    EXPECT_EQ(GetSubMenu(file, 0), nullptr) << "a plain item is no popup";
    EXPECT_EQ(GetSubMenu(bar, 3), nullptr);

    // A search from the bar reaches into the popups, while one from a popup stays in that popup.
    // For an id that is not found, queries give nullopt, which is distinct from a plain false, and
    // setters give false.
    EXPECT_EQ(GetMenuItemText(bar, 121), std::optional<std::string>("E&xit\tCtrl+Q"));
    EXPECT_EQ(GetMenuItemText(words, 108), std::optional<std::string>("Upper C&ase"));
    EXPECT_EQ(GetMenuItemText(words, 121), std::nullopt) << "not in that popup";
    EXPECT_EQ(IsMenuItemGrayed(bar, 999), std::nullopt);
    EXPECT_FALSE(EnableMenuItem(bar, 999, ItemState::Grayed));
    EXPECT_FALSE(CheckMenuItem(bar, 999, true));
    EXPECT_FALSE(SetMenuItemText(bar, 999, "x"));
}

TEST_F(MenusTest, GrayCheckAndRelabel) {
    // Each state is set through one handle and read through another, bar or popup, to show that
    // both reach the same item.
    ASSERT_TRUE(EnableMenuItem(bar, 116, ItemState::Grayed));
    EXPECT_EQ(IsMenuItemGrayed(file, 116), true);
    EXPECT_EQ(IsMenuItemGrayed(file, 121), false);
    ASSERT_TRUE(EnableMenuItem(file, 116, ItemState::Enabled));
    EXPECT_EQ(IsMenuItemGrayed(bar, 116), false);

    ASSERT_TRUE(CheckMenuItem(bar, 101, true));
    EXPECT_EQ(IsMenuItemChecked(words, 101), true);
    ASSERT_TRUE(CheckMenuItem(words, 101, false));
    EXPECT_EQ(IsMenuItemChecked(words, 101), false);

    ASSERT_TRUE(SetMenuItemText(bar, 108, "Lower &Case"));
    EXPECT_EQ(GetMenuItemText(bar, 108), std::optional<std::string>("Lower &Case"));
}

TEST_F(MenusTest, TheKeyNameShowsOnTheRightWithoutBecomingAShortcut) {
    SetMenuBar(bar);
    QAction* close = ActionAt(0, 0);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QString("&Close\tCtrl+W"));  // QMenu draws what follows the tab on the right
    EXPECT_TRUE(close->shortcut().isEmpty()) << "keys come through the queue and the accelerators";
}

TEST_F(MenusTest, RemovingAPopupByPositionDetachesItAndAppendingPutsItBack) {
    ASSERT_TRUE(RemoveMenuItem(bar, 2));
    EXPECT_EQ(MenuItemCount(bar), 2);
    EXPECT_EQ(MenuItemCount(layout), 1) << "the popup lives on with its items";
    EXPECT_EQ(IsMenuItemChecked(bar, 129), std::nullopt) << "no longer reachable from the bar";
    // The mark is set while the popup hangs from no bar. It has to show again once the popup is
    // back, which proves that the same popup returned and not a rebuilt one.
    ASSERT_TRUE(CheckMenuItem(layout, 129, true));

    ASSERT_TRUE(AppendPopup(bar, layout, "&Print Layout"));
    EXPECT_EQ(MenuItemCount(bar), 3);
    EXPECT_EQ(GetSubMenu(bar, 2), layout);
    EXPECT_EQ(IsMenuItemChecked(bar, 129), true);

    ASSERT_TRUE(RemoveMenuItem(file, 1));  // the separator goes for good
    EXPECT_EQ(MenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemText(file, 120), std::optional<std::string>("Print &Layout..."));
    // File now has three entries at positions 0 to 2, so 3 is one past the end; that and a
    // negative position are refused.
    EXPECT_FALSE(RemoveMenuItem(file, 3));
    EXPECT_FALSE(RemoveMenuItem(file, -1));
}

TEST_F(MenusTest, ChoosingAnItemPostsItsCommandAndLeavesTheCheckMarkToTheProgram) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
    SetMenuBar(bar);
    CheckMenuItem(bar, 121, false);
    QAction* exit = ActionAt(0, 3);
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    Message m;
    // The filter lets only WM_COMMAND through, and the last argument takes the message off the
    // queue. Otherwise the second peek below would find this command again.
    ASSERT_TRUE(PeekMessage(m, WM_COMMAND, WM_COMMAND, true));
    EXPECT_EQ(m.wParam & 0xFFFF, 121u);
    EXPECT_EQ(m.lParam, 0);

    // Qt flips a checkable action whenever it is triggered, so the menu layer has to undo that for
    // the mark to remain the program's to set.
    CheckMenuItem(bar, 116, true);
    ActionAt(0, 0)->trigger();
    EXPECT_EQ(IsMenuItemChecked(bar, 116), true) << "choosing a checked item does not uncheck it";
    ASSERT_TRUE(PeekMessage(m, WM_COMMAND, WM_COMMAND, true));
    EXPECT_EQ(m.wParam, 116u);
}

// The hook is a plain function and cannot capture anything, so it reports through these globals.
// The test resets the call count before using it.
Menu g_hookBar = nullptr;
int g_hookCalls = 0;
void InitHook(Menu menu) {
    g_hookBar = menu;
    ++g_hookCalls;
    // The program relabels before the popup shows.
    SetMenuItemText(menu, 121, "E&xit now");
}

TEST_F(MenusTest, OpeningAMenuOfTheAttachedBarCallsTheInitHookFirst) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
    ShowMainWindow();
    // Installed before the bar is attached, so the first popup below shows that attachment, and
    // not just the hook, decides whether it is called.
    SetMenuInitHook(&InitHook);
    g_hookCalls = 0;
    auto* popup = QMenu::menuInAction(qt::MenuBarWidget(bar)->actions().value(0));
    ASSERT_NE(popup, nullptr);

    popup->popup(QPoint(0, 0));  // not attached yet: nobody is asked
    popup->close();
    EXPECT_EQ(g_hookCalls, 0);

    SetMenuBar(bar);
    popup->popup(QPoint(0, 0));
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(g_hookBar, bar);
    // Position 3 is Exit. Its new text shows that the hook had already run when popup() returned,
    // and that the bar it was given leads to the item.
    EXPECT_EQ(popup->actions().value(3)->text(), QString("E&xit now"));
    popup->close();
    // Cleared so that the hook does not stay installed after this test.
    SetMenuInitHook(nullptr);
}

TEST_F(MenusTest, DestroyingTheAttachedBarDetachesItFirst) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
    SetMenuBar(bar);
    // Measured with the bar on the window; once the bar goes, the client area must reach further
    // down.
    int withBar = ClientRect().bottom;
    DestroyMenu(bar);
    bar = nullptr;
    EXPECT_FALSE(HasMenuBar());
    EXPECT_GT(ClientRect().bottom, withBar);
}

TEST_F(MenusTest, HandlesOfADestroyedBarAndItsPopupsStayInvalid) {
    // The program keeps views of the bar's popups (the File menu, ...); once the bar is destroyed
    // they must never name a menu made later, and every call on them does nothing.
    const Menu staleBar = bar, staleFile = file, staleLayout = layout;
    SetMenuBar(bar);
    DestroyMenu(bar);
    bar = nullptr;
    std::vector<Menu> later;
    // Many new menus, bars and popups in turn, give a freed handle every chance to come back. They
    // all hold id 116, so a stale call that hit one of them would show there.
    for (int i = 0; i < 200; ++i) {
        later.push_back(i % 2 ? CreatePopupMenu() : CreateMenuBar());
        AppendMenuItem(later.back(), 116, "&Close");
    }
    for (Menu m : later) ASSERT_TRUE(m != staleBar && m != staleFile && m != staleLayout) << "a handle came back";

    EXPECT_EQ(MenuItemCount(staleFile), -1);
    EXPECT_EQ(MenuItemCount(staleBar), -1);
    EXPECT_FALSE(EnableMenuItem(staleFile, 116, ItemState::Grayed));
    EXPECT_FALSE(CheckMenuItem(staleFile, 116, true));
    EXPECT_FALSE(SetMenuItemText(staleFile, 116, "x"));
    EXPECT_FALSE(AppendMenuItem(staleBar, 1, "x"));
    // The target, later[0], is a live bar; here it is the popup argument that is stale.
    EXPECT_FALSE(AppendPopup(later[0], staleLayout, "&Print Layout"));
    EXPECT_FALSE(RemoveMenuItem(staleBar, 0));
    EXPECT_EQ(GetSubMenu(staleBar, 0), nullptr);
    EXPECT_EQ(IsMenuItemGrayed(staleFile, 116), std::nullopt);
    SetMenuBar(staleBar);
    EXPECT_FALSE(HasMenuBar()) << "a destroyed bar cannot go on the window";
    // File went together with its bar, so both of these destroy a menu for the second time and
    // must do nothing.
    DestroyMenu(staleFile);
    DestroyMenu(staleBar);
    // The stale call above tried to gray id 116. Had it reached one of these menus, this would
    // read true.
    for (Menu m : later) EXPECT_EQ(IsMenuItemGrayed(m, 116), false) << "the new menus were left alone";
    for (Menu m : later) DestroyMenu(m);
}

}  // namespace
