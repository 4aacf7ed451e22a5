// The Print Layout through the puzzle screen and its message queue: an example puzzle opened with
// the Open dialog, Print Layout showing the page preview in place of the puzzle with the Print
// Layout menu in the bar, each of that menu's commands reaching its operation, and Close going
// back to the puzzle.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/WindowInternal.h"
#include "print/LayoutDialogs.h"
#include "print/PrintLayout.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"
#include "support/WindowPixels.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

void PumpAll(int limit = 50) {
    for (int i = 0; i < limit; ++i) {
        Message peeked;
        if (!PeekMessage(peeked, 0, 0, false) || !PumpOnce()) return;
    }
}

void Command(CommandId id) {
    PostMessage(WM_COMMAND, uint64_t(IdOf(id)), 0);
    PumpAll();
}

class PrintLayoutScreenTest : public test::ProgramFixture {
protected:
};

TEST_F(PrintLayoutScreenTest, CommandShowsThePagePreviewAndCloseGoesBackToThePuzzle) {
    PuzzleScreen* screen = OpenExample("Planets.qmz");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    const Rect playArea = App().playArea;
    ModalHost::ClearShown();

    Command(CommandId::PrintLayout);
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    const Application& app = App();
    EXPECT_EQ(GetSubMenu(app.menus.Bar(), 1), app.menus.PrintLayout());
    EXPECT_EQ(App().playArea.bottom - App().playArea.top, ClientRect().bottom) << "the page fills the height";
    PumpAll();
    EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / "print-layout-screen-planets.png").string()));
    // Paper in the preview, black beside it.
    Bitmap window = CopyWindowSurface();
    EXPECT_EQ(GetBitmapPixel(window, App().playArea.left + 3, 3), 0xFFFFFFu);
    EXPECT_EQ(GetBitmapPixel(window, App().playArea.left - 3, 3), 0u);
    DeleteObject(window);

    Command(CommandId::Close);  // back to the puzzle, nothing changed so nothing asked
    EXPECT_TRUE(ModalHost::Shown().empty());
    ASSERT_EQ(App().currentScreen.get(), screen);
    EXPECT_NE(screen->state.mode, PuzzleMode::PrintLayout);
    EXPECT_EQ(GetSubMenu(app.menus.Bar(), 1), app.menus.WordSearch());
    // Back under the title it had, so Alt+W opens it again.
    QMenuBar* bar = qt::MenuBarWidget(app.menus.Bar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "&Word Search");
    EXPECT_EQ(App().playArea, playArea);
    EXPECT_EQ(screen->state.session, nullptr) << "the layout's own puzzle gone with it";
}

// Each command of the Print Layout menu, sent to the screen, reaches its own operation: the
// dialogs it asks (cancelled here) or the setting it flips.
TEST_F(PrintLayoutScreenTest, EachPrintLayoutCommandReachesItsOperation) {
    PuzzleScreen* screen = OpenExample("Planets.qmz");
    ASSERT_NE(screen, nullptr);
    Command(CommandId::PrintLayout);
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    struct DialogCase {
        CommandId id;
        ModalKind kind;
        int templateId;  // dialogs
    };
    using enum CommandId;
    const DialogCase dialogs[] = {
        {LayoutListDisplay, ModalKind::Dialog, 110},    {LayoutPuzzleFont, ModalKind::CommonDialog, 0},
        {LayoutListFont, ModalKind::CommonDialog, 0},   {TitleFont, ModalKind::CommonDialog, 0},
        {EditTitle, ModalKind::Dialog, kTitleDialog},   {BorderOptions, ModalKind::Dialog, kBorderOptionsDialog},
        {LayoutPastePicture, ModalKind::MessageBox, 0},  // with no picture on the Clipboard
    };
    ASSERT_TRUE(OpenClipboard());
    EmptyClipboard();
    CloseClipboard();
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(IdOf(c.id));
        ModalHost::ClearShown();
        ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [](Dialog d) {
            if (d) ClickDialogButton(d, IDCANCEL);
        }));
        Command(c.id);
        ModalHost::ClearAnswers();
        ASSERT_EQ(ModalHost::Shown().size(), 1u);
        EXPECT_EQ(ModalHost::Shown()[0].kind, c.kind);
        if (c.kind == ModalKind::Dialog) {
            EXPECT_EQ(ModalHost::Shown()[0].templateId, c.templateId);
        }
    }
    struct FlagCase {
        CommandId id;
        bool& (*flag)(PuzzleState&);
    };
    const FlagCase flags[] = {
        {PrintListBox, [](PuzzleState& s) -> bool& { return ShownPrintLayout(s)->puzzle.printListBox; }},
        {GridLines, [](PuzzleState& s) -> bool& { return ShownPrintLayout(s)->puzzle.gridLines; }},
        {LayoutCase, [](PuzzleState& s) -> bool& { return s.play.lowerCase; }},
    };
    PrintLayoutSession* view = ShownPrintLayout(screen->state);
    ASSERT_NE(view, nullptr);
    for (const FlagCase& c : flags) {
        SCOPED_TRACE(IdOf(c.id));
        const bool before = c.flag(screen->state);
        view->printLayoutChanged = false;
        ModalHost::ClearShown();
        Command(c.id);
        EXPECT_EQ(c.flag(screen->state), !before);
        EXPECT_TRUE(view->printLayoutChanged);
        EXPECT_TRUE(ModalHost::Shown().empty());
    }
}

// A list font too large for the layout's list box: the page would lose words, and the screen
// says so at once; the font it had before shows them all again, without a word.
TEST_F(PrintLayoutScreenTest, AListBoxTooSmallForTheListIsWarnedOf) {
    PuzzleScreen* screen = OpenExample("Planets.qmz");
    ASSERT_NE(screen, nullptr);
    Command(CommandId::PrintLayout);
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    const PrintLayoutRecord* layout = screen->state.file.printLayoutRecord();
    ASSERT_NE(layout, nullptr);
    const LogFont fits = layout->listFont;
    const ColorRef colour = layout->listColour;
    LogFont large = fits;
    large.height = 3 * fits.height;
    const struct {
        const char* what;
        LogFont font;
        bool warned;
    } cases[] = {{"three times the height", large, true}, {"the font it had", fits, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModalHost::ClearShown();
        ModalHost::QueueAnswer(ModalAnswer::ChosenFont(c.font, colour));
        Command(CommandId::LayoutListFont);
        const std::vector<ModalRecord>& shown = ModalHost::Shown();
        ASSERT_EQ(shown.size(), c.warned ? 2u : 1u);
        EXPECT_EQ(shown[0].kind, ModalKind::CommonDialog);
        if (c.warned) {
            EXPECT_EQ(shown[1].kind, ModalKind::MessageBox);
            EXPECT_EQ(shown[1].caption, kListWarningCaption);
            EXPECT_EQ(shown[1].text, kPrintListNotShowingAllText);
        }
    }
}

TEST_F(PrintLayoutScreenTest, EscapeOnThePrintLayoutEndsThePuzzleScreen) {
    PuzzleScreen* screen = OpenExample("Weather.qmz");
    ASSERT_NE(screen, nullptr);
    const Rect playArea = App().playArea;
    Command(CommandId::PrintLayout);
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    const Menu puzzleBar = App().menus.Bar(), wordSearch = App().menus.WordSearch();
    const Menu printLayout = App().menus.PrintLayout();
    ModalHost::ClearShown();
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    PumpAll();
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    EXPECT_TRUE(ModalHost::Shown().empty()) << "no question";
    // The layout went with the screen: the play area is the puzzle's again, and neither popup
    // was left behind or destroyed twice.
    EXPECT_EQ(App().playArea, playArea);
    for (Menu gone : {puzzleBar, wordSearch, printLayout}) EXPECT_EQ(MenuItemCount(gone), -1) << "destroyed";
    EXPECT_EQ(App().menus.PrintLayout(), nullptr);
    EXPECT_EQ(App().menus.Apart(), nullptr);
    // Nothing of the preview is left around the start screen's picture.
    const std::vector<uint8_t> shown = test::WindowPixels();
    EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / "print-layout-escaped.png").string()));
    const Point stale = test::FirstDifference(shown, test::FreshlyPaintedPixels(), ClientRect().right);
    EXPECT_EQ(stale, (Point{-1, -1}));
}

// The window closing on the Print Layout, by Alt+F4 (File > Exit's way) or from outside (the loop
// simply ends): once the program is over, the bar, both popups and the palette are gone, each once.
class PrintLayoutClosingTest : public PrintLayoutScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintLayoutClosingTest, TheWindowClosingOnThePrintLayoutLeavesNoMenuBehind) {
    const bool outside = GetParam();
    PuzzleScreen* screen = OpenExample("Weather.qmz");
    ASSERT_NE(screen, nullptr);
    Command(CommandId::PrintLayout);
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    const Menu held[] = {App().menus.Bar(), App().menus.WordSearch(), App().menus.PrintLayout()};
    ModalHost::ClearShown();
    if (outside)
        qt::MainWindowDestroyedOutside();
    else
        PostMessage(WM_CLOSE, 0, 0);
    bool over = false;
    for (Message next; !over && PeekMessage(next, 0, 0, false);) over = !PumpOnce();
    ASSERT_TRUE(over) << "the loop ends";
    EXPECT_TRUE(ModalHost::Shown().empty()) << "nothing changed: nothing to ask";
    ShutDown();  // what the loop does once it is over
    for (Menu m : held) EXPECT_EQ(MenuItemCount(m), -1);
    EXPECT_EQ(qt::State().menus.menus.size(), 0u) << "nothing left for the platform to sweep up";
    EXPECT_EQ(App().palette, nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByAltF4OrFromOutside, PrintLayoutClosingTest, ::testing::Bool());

}  // namespace
}  // namespace qm
