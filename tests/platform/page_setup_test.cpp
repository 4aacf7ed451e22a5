// Page Setup (dialog 14) on the real dialog, answered through the modal host: the template, the
// margins shown with one decimal and read back as typed, and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/PageSetup.h"
#include "pages/PageMargins.h"
#include "platform/Dialogs.h"
#include "platform/ImageFiles.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "support/FreshContext.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using namespace platform;

// Control ids in dialog 14. They run left, right, top, bottom, while PageMargins lists left, top,
// right, bottom, so an id's position here must not be used as a field's position there.
constexpr int kLeft = 32, kRight = 33, kTop = 34, kBottom = 35;

// The modal host is reset before each test because the queued answers and the list of shown
// dialogs belong to it, not to the fixture. A test that expects exactly one shown dialog depends
// on that.
class PageSetupTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { ResetPlatformState(); }
};

TEST_F(PageSetupTest, TheTemplateHoldsTheFourMarginEdits) {
    const std::optional<DialogTemplate> t = LoadDialogResource(14);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->caption, "Page Setup");
    // Rect serves only to compare four numbers at once here: its last two fields receive the width
    // and height, not the right and bottom edges.
    EXPECT_EQ((Rect{t->x, t->y, t->cx, t->cy}), (Rect{10, 10, 210, 63}));
    EXPECT_TRUE(t->modalFrame);
    const struct {
        ControlKind kind;
        int id;
        const char* text;
        int x, y, cx, cy;
        bool group;
    } want[] = {
        {ControlKind::GroupBox, -1, "Margins", 5, 7, 150, 49, false},
        {ControlKind::Static, -1, "&Left:", 12, 21, 25, 10, false},
        {ControlKind::Edit, 32, "", 36, 19, 35, 12, true},
        {ControlKind::Static, -1, "&Right:", 80, 21, 25, 10, false},
        {ControlKind::Edit, 33, "", 110, 20, 35, 12, true},
        {ControlKind::Static, -1, "&Top:", 12, 38, 25, 10, false},
        {ControlKind::Edit, 34, "", 35, 38, 35, 12, true},
        {ControlKind::Static, -1, "&Bottom:", 80, 39, 30, 10, false},
        {ControlKind::Edit, 35, "", 110, 38, 35, 12, true},
        {ControlKind::DefPushButton, 1, "OK", 164, 14, 40, 16, false},
        {ControlKind::PushButton, 2, "Cancel", 164, 33, 40, 16, false},
    };
    // Fatal on a mismatch, because the loop below indexes the template's controls by the length of
    // `want` and would run past a shorter list.
    ASSERT_EQ(t->controls.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const ControlTemplate& c = t->controls[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.kind, want[i].kind);
        EXPECT_EQ(c.id, want[i].id);
        EXPECT_EQ(c.text, want[i].text);
        EXPECT_EQ((Rect{c.x, c.y, c.cx, c.cy}), (Rect{want[i].x, want[i].y, want[i].cx, want[i].cy}));
        EXPECT_EQ(c.group, want[i].group);
        EXPECT_TRUE(c.visible);
        EXPECT_FALSE(c.disabled);
    }
}

TEST_F(PageSetupTest, OkUneditedStoresWhatTheEditsShow) {
    // Four different values, so each margin is seen in its own edit.
    PageMargins margins{0.25, 0.35, 1.75, -0.45};
    std::vector<std::string> shown;
    // The code handed to ModalAnswer is the opposite of the button the callback presses, so the
    // true result below has to come from the click on OK.
    ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&](Dialog d) {
        // Read in the field order of PageMargins, not in id order, so that the texts line up with
        // the four values of `margins`.
        for (int id : {kLeft, kTop, kRight, kBottom}) shown.push_back(GetDialogItemText(d, id));
        OwnedBitmap look(GrabDialogSurface(d));
        EXPECT_TRUE(SaveBitmapPng(look.get(), Rect{}, (test::OutputFolder() / "page_setup.png").string()));
        ClickDialogButton(d, IDOK);
    }));
    EXPECT_TRUE(PageSetupDialog(margins));
    // The rounding works on the stored binary value. 0.25 and 1.75 are exact ties and go to the
    // even digit, 0.2 and 1.8; 0.35 is stored slightly below itself and gives 0.3; -0.45 lies
    // slightly beyond itself and gives -0.5.
    EXPECT_EQ(shown, (std::vector<std::string>{"0.2", "0.3", "1.8", "-0.5"}));
    // OK reads the texts back even when nobody typed, so opening and accepting the dialog reduces
    // a margin of 0.25 to 0.2.
    EXPECT_EQ(margins, (PageMargins{0.2, 0.3, 1.8, -0.5}));
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].templateId, 14);
}

TEST_F(PageSetupTest, TypedTextIsReadAsADecimalNumber) {
    // The leading part that forms a number counts and the rest is dropped; with no such part the
    // margin becomes 0. In the last case "0." and 253 zeros make 255 characters, so the 1 is
    // character 256.
    const struct {
        std::string typed;
        double inches;
    } cases[] = {
        {"1.5abc", 1.5},
        {"abc", 0.0},
        {"", 0.0},
        {" -2", -2.0},  // not checked: a negative margin is kept
        {"12", 12.0},   // nor one wider than the paper
        {"1,75", 1.0},  // a point, never a comma, whatever the user's locale
        // Only the first 255 characters are read: the 1 is past them.
        {"0." + std::string(253, '0') + "1", 0.0},
    };
    for (const auto& c : cases) {
        PageMargins margins;
        ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&](Dialog d) {
            SetDialogItemText(d, kLeft, c.typed);
            // Left and bottom are the first and last fields. The two edits between them stay
            // untouched and must come back as the default 0.5.
            SetDialogItemText(d, kBottom, c.typed);
            ClickDialogButton(d, IDOK);
        }));
        EXPECT_TRUE(PageSetupDialog(margins));
        EXPECT_EQ(margins, (PageMargins{c.inches, 0.5, 0.5, c.inches})) << '"' << c.typed << '"';
    }
}

TEST_F(PageSetupTest, CancelKeepsTheMargins) {
    PageMargins margins{0.25, 1.0, 2.0, 3.0};
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
        // Typed before cancelling, so that there is a changed value to throw away.
        SetDialogItemText(d, kLeft, "4");
        ClickDialogButton(d, IDCANCEL);
    }));
    EXPECT_FALSE(PageSetupDialog(margins));
    // Each run of the dialog uses up an answer, so the second way out, by key, queues its own. The
    // margins are compared once, after both.
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
        SetDialogItemText(d, kTop, "4");
        SendDialogKey(d, 0x1B);  // Escape
    }));
    EXPECT_FALSE(PageSetupDialog(margins));
    EXPECT_EQ(margins, (PageMargins{0.25, 1.0, 2.0, 3.0}));
}

// Every context starts its run with half an inch all round; what Page Setup stores in one stays
// there and never reaches the next.
TEST_F(PageSetupTest, TheMarginsOfARunLiveInItsContext) {
    {
        test::FreshContext run;
        EXPECT_EQ(App().margins, PageMargins{});
        ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&](Dialog d) {
            SetDialogItemText(d, kRight, "0.75");
            ClickDialogButton(d, IDOK);
        }));
        EXPECT_TRUE(PageSetupDialog(App().margins));
        // Read through `run` rather than App(), which shows that the reference given to the dialog
        // belonged to this context.
        EXPECT_EQ(run.Get().margins, (PageMargins{0.5, 0.5, 0.75, 0.5}));
    }
    test::FreshContext next;
    EXPECT_EQ(App().margins, PageMargins{});
}

}  // namespace
}  // namespace qm
