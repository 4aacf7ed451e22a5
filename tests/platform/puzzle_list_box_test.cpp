// The scrolling word list as the widget the player sees: its colours and font come from the
// puzzle record, and in Layout Mode it lets presses through to the layout.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>

#include "features/LayoutMode.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "support/FreshContext.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

namespace qm {
namespace {

using namespace platform;

class PuzzleListBoxTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(StartUp());  // installs the colour hook the list asks
        ClearMessageQueue();
    }
    void TearDown() override {
        ShutDown();
        ResetPlatformState();
    }
};

TEST_F(PuzzleListBoxTest, ListTakesTheRecordsColourAndFontAndStepsAsideInLayoutMode) {
    for (bool layoutMode : {false, true}) {
        SCOPED_TRACE(layoutMode);
        PuzzleRecord record = NewPuzzleRecord();
        record.listColour = Rgb(0, 0, 150);
        record.listFont.height = -15;
        test::HandPuzzle p(record);
        p.Place("FERN", 1, 1, 0, 1);
        // Made for Layout Mode, the list is disabled.
        CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, !layoutMode);
        ListBox box = p.state.list.listWindow;
        QWidget* bar = qt::ListBoxWidget(box);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->testAttribute(Qt::WA_TransparentForMouseEvents), layoutMode) << "presses reach the layout";
        Font font = qt::ListBoxFont(box);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(qt::FontToQFont(font).pixelSize(), 15) << "a character height of 15 pixels";
        EXPECT_EQ(QFontInfo(qt::FontToQFont(font)).family(), QString("Liberation Sans"));

        // The list box one pixel in from the record's frame: its own border, then white, the
        // word in the record's colour, and the scroll bar inside the border on the right.
        Rect r = record.listBox;
        r.Offset(App().playArea.left, App().playArea.top);
        const int left = r.left + 1, top = r.top + 1, right = r.right - 1, bottom = r.bottom - 1;
        EXPECT_EQ(qt::ListBoxTakesMouse(QPoint(left + 5, top + 5)), !layoutMode);
        EXPECT_EQ(bar->geometry(),
                  QRect(right - 1 - bar->width(), top + 1 + qt::ClientTop(), bar->width(), bottom - top - 2));
        Bitmap copy = CopyWindowSurface();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(GetBitmapPixel(copy, left, top + 20), 0xFFFFFFu) << "the border";
        EXPECT_EQ(GetBitmapPixel(copy, left + 1, top + 20), 0xFFFFFFu);
        int wordPixels = 0;
        for (int y = top + 1; y < top + 20; ++y)
            for (int x = left + 1; x < left + 80; ++x) wordPixels += GetBitmapPixel(copy, x, y) == Rgb(0, 0, 150);
        EXPECT_GT(wordPixels, 20) << "FERN in the list colour";
        DeleteObject(copy);
        DestroyScrollingList(p.state.list);
    }
}

// The list window is the puzzle's own: it goes with the puzzle, whoever forgot it.
TEST_F(PuzzleListBoxTest, TheListWindowGoesWithThePuzzleThatHoldsIt) {
    ListBox box = nullptr;
    {
        test::HandPuzzle p;
        p.Place("FERN", 1, 1, 0, 1);
        CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, true);
        box = p.state.list.listWindow;
        ASSERT_NE(qt::ListBoxWidget(box), nullptr);
    }
    EXPECT_EQ(qt::ListBoxWidget(box), nullptr);
}

// However Layout Mode ends, its session goes and the list takes presses again; entering it
// again starts with no change counted.
TEST_F(PuzzleListBoxTest, LayoutModeEndingAnyWayGivesTheListItsPressesBack) {
    struct Case {
        const char* name;
        void (*end)(PuzzleState&);
    };
    const Case cases[] = {
        {"toggled off", [](PuzzleState& s) { ToggleLayoutMode(s); }},
        {"left for the Print Layout", [](PuzzleState& s) { LeaveLayoutModeForPrintLayout(s); }},
        {"the mode ended (Escape, the window closing)", [](PuzzleState& s) { EndMode(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HandPuzzle p;
        p.Place("FERN", 1, 1, 0, 1);
        p.state.mode = PuzzleMode::Playing;
        CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, true);
        Rect r = p.record().listBox;
        r.Offset(App().playArea.left, App().playArea.top);
        const QPoint inside(r.left + 6, r.top + 6);
        ASSERT_TRUE(qt::ListBoxTakesMouse(inside));

        ToggleLayoutMode(p.state);
        ASSERT_NE(ShownLayoutMode(p.state), nullptr);
        EXPECT_FALSE(qt::ListBoxTakesMouse(inside));
        c.end(p.state);
        EXPECT_EQ(p.state.session, nullptr);
        EXPECT_EQ(p.state.mode, PuzzleMode::Playing);
        EXPECT_TRUE(qt::ListBoxTakesMouse(inside));

        ToggleLayoutMode(p.state);
        EXPECT_FALSE(LayoutChanged(ShownLayoutMode(p.state)));
        MarkLayoutChanged(ShownLayoutMode(p.state));
        EXPECT_TRUE(LayoutChanged(ShownLayoutMode(p.state)));
        EndMode(p.state);
        EXPECT_FALSE(LayoutChanged(ShownLayoutMode(p.state)));
        MarkLayoutChanged(ShownLayoutMode(p.state));  // outside Layout Mode: nothing to count it in
        EXPECT_EQ(p.state.session, nullptr);
        ClearMessageQueue();
    }
}

}  // namespace
}  // namespace qm
