// The Puzzle Font and List Font dialogs on a record, through the modal host.
#include <gtest/gtest.h>

#include <cstring>

#include "document/DocumentUi.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Window.h"
#include "puzzle/FontChoice.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Shell.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

namespace qm {
namespace {

using namespace platform;

class FontChoiceTest : public ::testing::Test {
protected:
    RecordingNotices notices;
    RecordingDocumentUi ui;
    PuzzleState state{notices, ui, App()};
    PuzzleRecord record = NewPuzzleRecord();

    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { ResetPlatformState(); }
};

TEST_F(FontChoiceTest, CancelChangesNothingAndOkAlwaysCounts) {
    const PuzzleRecord before = record;
    ModalHost::QueueAnswer(IDCANCEL);
    EXPECT_FALSE(ChoosePuzzleFont(record));
    EXPECT_EQ(record, before);
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    const ModalRecord& asked = ModalHost::Shown()[0];
    EXPECT_EQ(asked.minSize, 5);
    EXPECT_EQ(asked.maxSize, 24);
    // The font is offered at its character height, a positive number below the cell height 18.
    EXPECT_GT(asked.logFont.height, 0);
    EXPECT_LT(asked.logFont.height, 18);

    // OK on what was offered: the dialog's height is negative, so it counts as a change.
    ModalHost::QueueAnswer(IDOK);
    EXPECT_TRUE(ChoosePuzzleFont(record));
    EXPECT_LT(record.puzzleFont.height, 0);
    EXPECT_STREQ(record.puzzleFont.faceName, "Arial");
}

TEST_F(FontChoiceTest, TheListFontsColourReachesTheScrollingList) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 640, 480));
    state.file.parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(record));
    CreateScrollingList(state.list, state.file, state.play.lowerCase, true);
    ASSERT_NE(state.list.listWindow, nullptr);

    LogFont bold = record.listFont;
    bold.height = -16;
    bold.weight = 700;
    ModalHost::QueueAnswer(ModalAnswer::ChosenFont(bold, Rgb(128, 0, 0)));
    PuzzleRecord& shown = *state.file.puzzleRecord();
    EXPECT_TRUE(ChooseListFont(state.list, shown));
    EXPECT_EQ(ModalHost::Shown().back().minSize, 7);
    EXPECT_EQ(shown.listFont.weight, 700);
    EXPECT_EQ(shown.listColour, Rgb(128, 0, 0));
    auto* colours = static_cast<ListColours*>(GetListBoxUserData(state.list.listWindow));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->textColour, Rgb(128, 0, 0));
    DestroyScrollingList(state.list);
    DestroyMainWindow();
}

}  // namespace
}  // namespace qm
