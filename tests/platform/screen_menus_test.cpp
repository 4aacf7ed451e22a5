// The context's menus: however the screens left them (bars swapped, the Print Layout's popup in
// the bar, the bar hidden, the window gone), the context ending frees every menu it was given, and
// no view names a menu that went.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Menus.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "shell/ScreenMenus.h"
#include "support/PlatformEnvironment.h"

namespace qm {
namespace {

using namespace platform;

constexpr int kStartMenu = 108;
constexpr int kPuzzleMenu = 137;

size_t LiveMenus() { return qt::State().menus.menus.size(); }

// Every menu the views name, so the test can see them go.
std::vector<Menu> Named(const ScreenMenus& menus) {
    std::vector<Menu> named;
    for (Menu m : {menus.Bar(), menus.File(), menus.WordSearch(), menus.PrintLayout(), menus.Apart()})
        if (m) named.push_back(m);
    return named;
}

class ScreenMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlatformState();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 640, 480));
        ASSERT_EQ(LiveMenus(), 0u);
    }
    void TearDown() override { ResetPlatformState(); }
};

TEST_F(ScreenMenusTest, ThePuzzleBarKeepsThePrintLayoutApartAndSwapsTheSecondPopup) {
    ScreenMenus menus;
    menus.ShowPuzzleBar(OwnedMenu(LoadMenuResource(kPuzzleMenu)));
    const Menu bar = menus.Bar();
    ASSERT_EQ(GetMenuBar(), bar);
    ASSERT_EQ(MenuItemCount(bar), 2);
    EXPECT_EQ(GetSubMenu(bar, 0), menus.File());
    EXPECT_EQ(GetSubMenu(bar, 1), menus.WordSearch());
    ASSERT_NE(menus.PrintLayout(), nullptr);
    EXPECT_EQ(menus.Apart(), menus.PrintLayout());

    // Only the popup kept apart can go in; asking for the one shown changes nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        menus.ShowSecondPopup(menus.PrintLayout(), "&Print Layout");
        menus.ShowSecondPopup(menus.PrintLayout(), "&Print Layout");
        EXPECT_EQ(MenuItemCount(bar), 2);
        EXPECT_EQ(GetSubMenu(bar, 1), menus.PrintLayout());
        EXPECT_EQ(menus.Apart(), menus.WordSearch());
        menus.ShowSecondPopup(menus.WordSearch(), "&Word Search");
        menus.ShowSecondPopup(menus.File(), "&File");
        EXPECT_EQ(MenuItemCount(bar), 2);
        EXPECT_EQ(GetSubMenu(bar, 0), menus.File());
        EXPECT_EQ(GetSubMenu(bar, 1), menus.WordSearch());
        EXPECT_EQ(menus.Apart(), menus.PrintLayout());
    }
    EXPECT_EQ(LiveMenus(), 4u) << "the bar, its two popups and the one kept apart";
}

// How the screens can leave the menus when the context ends.
struct EndCase {
    const char* name;
    bool startFirst;   // the start screen's bar came before the puzzle screen's
    bool puzzle;       // the puzzle screen's bar is the last one shown (else the start screen's)
    bool printLayout;  // the Print Layout's popup is in the bar
    bool hidden;       // Ctrl+Space took the bar away
    bool windowGone;   // the window went first
    bool startAfter;   // the start screen's bar replaced it all
};

TEST_F(ScreenMenusTest, TheContextEndingFreesEveryMenuOnceHoweverTheScreensLeftThem) {
    const EndCase cases[] = {
        {"the start screen's bar", false, false, false, false, false, false},
        {"the start bar swapped for the puzzle's", true, true, false, false, false, false},
        {"the Print Layout shown", true, true, true, false, false, false},
        {"the bar hidden", false, true, false, true, false, false},
        {"the bar hidden on the Print Layout", false, true, true, true, false, false},
        {"the window closed on the Print Layout", false, true, true, false, true, false},
        {"the start bar after the Print Layout", false, true, true, false, false, true},
        {"the start bar after a hidden bar", false, true, false, true, false, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!HasMainWindow()) {
            ASSERT_TRUE(CreateMainWindow("Quillmaze", 640, 480));
        }
        std::vector<Menu> made;
        {
            ScreenMenus menus;
            if (c.startFirst || !c.puzzle) {
                menus.ShowStartBar(OwnedMenu(LoadMenuResource(kStartMenu)));
                ASSERT_NE(menus.Bar(), nullptr);
                EXPECT_EQ(menus.File(), GetSubMenu(menus.Bar(), 0));
                EXPECT_EQ(menus.WordSearch(), nullptr);
                EXPECT_EQ(menus.PrintLayout(), nullptr);
            }
            if (c.puzzle) {
                const std::vector<Menu> start = Named(menus);
                menus.ShowPuzzleBar(OwnedMenu(LoadMenuResource(kPuzzleMenu)));
                for (Menu m : start) EXPECT_EQ(MenuItemCount(m), -1) << "the bar before went at once";
                if (c.printLayout) menus.ShowSecondPopup(menus.PrintLayout(), "&Print Layout");
            }
            if (c.hidden) {
                menus.HideBar();
                EXPECT_EQ(GetMenuBar(), nullptr);
                EXPECT_GE(MenuItemCount(menus.Bar()), 1) << "still held";
            }
            if (c.windowGone) {
                DestroyMainWindow();
                EXPECT_GE(MenuItemCount(menus.Bar()), 1) << "a bar outlives its window";
            }
            made = Named(menus);
            if (c.startAfter) {
                menus.ShowStartBar(OwnedMenu(LoadMenuResource(kStartMenu)));
                for (Menu m : made) EXPECT_EQ(MenuItemCount(m), -1) << "the puzzle's menus went with its bar";
                EXPECT_EQ(menus.WordSearch(), nullptr);
                EXPECT_EQ(menus.PrintLayout(), nullptr);
                EXPECT_EQ(menus.Apart(), nullptr);
                made = Named(menus);
            }
            for (Menu m : made) EXPECT_GE(MenuItemCount(m), 0) << "alive while held";
        }
        for (Menu m : made) EXPECT_EQ(MenuItemCount(m), -1);
        EXPECT_EQ(LiveMenus(), 0u) << "nothing left for the platform to sweep up";
        EXPECT_EQ(GetMenuBar(), nullptr);
    }
}

TEST_F(ScreenMenusTest, FreeLeavesNoViewAndABarThatCannotBeMadeChangesNothing) {
    ScreenMenus menus;
    menus.ShowPuzzleBar(OwnedMenu(LoadMenuResource(kPuzzleMenu)));
    const Menu bar = menus.Bar();
    menus.ShowStartBar(nullptr);
    menus.ShowPuzzleBar(nullptr);
    EXPECT_EQ(menus.Bar(), bar);
    EXPECT_EQ(GetMenuBar(), bar);
    EXPECT_NE(menus.WordSearch(), nullptr);

    menus.Free();
    EXPECT_TRUE(Named(menus).empty());
    EXPECT_EQ(GetMenuBar(), nullptr);
    EXPECT_EQ(LiveMenus(), 0u);
    // Nothing to swap or put back once it is all gone.
    menus.ShowSecondPopup(menus.PrintLayout(), "&Print Layout");
    menus.RestoreBar();
    EXPECT_EQ(GetMenuBar(), nullptr);
}

}  // namespace
}  // namespace qm
