// The scrolling word list as the widget the player sees: its colours and font come from the
// puzzle record, and in Layout Mode it lets presses through to the layout.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

namespace qm {
namespace {

using namespace platform;

class PuzzleListBoxTest : public ::testing::Test {
protected:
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
        p.state.mode = layoutMode ? PuzzleMode::LayoutMode : PuzzleMode::Playing;
        CreateScrollingList(p.state);
        ListBox box = p.state.listWindow;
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
        DestroyScrollingList(p.state);
    }
}

}  // namespace
}  // namespace qm
