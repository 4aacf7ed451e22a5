// The scrolling word list as the widget the player sees: its colours and font come from the
// puzzle record, and in Layout Mode it lets presses through to the layout.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QListWidget>

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"

namespace qm {
namespace {

using namespace platform;

class PuzzleListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModalHost::SetScripted(true);
        ClearMessageQueue();
        ASSERT_TRUE(StartUp());  // installs the colour hook the list asks
        ClearMessageQueue();
    }
    void TearDown() override {
        ShutDown();
        if (HasMainWindow()) DestroyMainWindow();
        ClearMessageQueue();
    }
};

TEST_F(PuzzleListBoxTest, ListTakesTheRecordsColourAndFontAndStepsAsideInLayoutMode) {
    for (bool layoutMode : {false, true}) {
        PuzzleRecord record = NewPuzzleRecord();
        record.listColour = Rgb(0, 0, 150);
        record.listFont.height = -15;
        test::HandPuzzle p(record);
        p.Place("FERN", 1, 1, 0, 1);
        p.state.layoutMode = layoutMode;
        CreateScrollingList(p.state);
        auto* w = static_cast<QListWidget*>(qt::ListBoxWidget(p.state.listWindow));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->isEnabled(), !layoutMode);
        EXPECT_EQ(w->testAttribute(Qt::WA_TransparentForMouseEvents), layoutMode) << "presses reach the layout";
        EXPECT_EQ(w->palette().color(QPalette::Text), QColor(0, 0, 150));
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 255, 255));
        EXPECT_EQ(w->font().pixelSize(), 15) << "a character height of 15 pixels";
        EXPECT_EQ(QFontInfo(w->font()).family(), QString("Liberation Sans"));
        // Inside the list box, one pixel in from its frame.
        Rect r = record.listBox;
        EXPECT_EQ(w->geometry(), QRect(App().playArea.left + r.left + 1, App().playArea.top + r.top + 1 + qt::ClientTop(),
                                       r.Width() - 2, r.Height() - 2));
        DestroyScrollingList(p.state);
    }
}

}  // namespace
}  // namespace qm
