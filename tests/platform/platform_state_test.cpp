// One call puts the whole platform back as it started: every part a test can change is fresh
// again afterwards, nothing of the program is told, and what must never repeat does not.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/Sound.h"
#include "platform/ToolkitMessages.h"
#include "platform/Window.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtWindow.h"
#include "support/ManualClock.h"
#include "support/PlatformEnvironment.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

using namespace qm;
using namespace qm::platform;

namespace {

// Takes the place of a sound device. Play just counts and answers 0, so plays tells whether a
// sound started after the reset still came to this object.
class CountingRecorder final : public SoundRecorder {
public:
    uint32_t Play(const WaveFormat&, std::span<const uint8_t>, bool) override {
        ++plays;
        return 0;
    }
    void Stop() override {}
    int plays = 0;
};

// What the rows change, kept by the fixture so a row can look at it again after the reset.
struct Held {
    Menu menu = nullptr;
    ListBox box = nullptr;
    // Set at 7 so the clock row can tell this source from the platform's own by the reading alone.
    ManualClock clock{7};
    int colourAsks = 0;
    int procedureCalls = 0;
    test::TempDir folder;
};

Held* held = nullptr;  // the running row's, for the plain-function hooks

int64_t CountingProcedure(const Message&) {
    ++held->procedureCalls;
    return 0;
}

bool CountingColours(ListBox, ControlColours&) {
    ++held->colourAsks;
    return false;
}

// A shown list with an item, painted: the colour hook is asked when one is installed.
void PaintAList() {
    // In the colour hook row a reset comes before each call, so the window is gone and has to be
    // made here. A window that is already there is used as it stands.
    if (!HasMainWindow()) {
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200));
    }
    ListBox box = CreateListBox(Rect{10, 10, 200, 150}, 1);
    ShowListBox(box, true);
    ListBoxAddString(box, "OTTER");
    PresentWindow();
    DestroyListBox(box);
}

// One row of the table. `fresh` runs three times in a test: before the change, right after it and
// after the last reset. It must therefore cope with handles in Held that are still null as well as
// with handles the reset has killed.
struct PartCase {
    const char* part;
    std::function<void(Held&)> change;
    // True when the part is as the platform started; false right after `change`.
    std::function<bool(Held&)> fresh;
};

// Google Test finds this by argument lookup and prints the part's name in place of the struct's
// bytes.
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.part; }

// The lambdas capture nothing and reach the row's state through the Held they are given, so the
// table can be built when the tests are registered, before a fixture exists.
std::vector<PartCase> Parts() {
    return {
        {"main window", [](Held&) { ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200)); },
         [](Held&) { return !HasMainWindow(); }},
        {"menu bar",
         [](Held& h) {
             // The handle is kept because the check asks for two things: no bar set, and a count
             // of -1, both for the null handle at the start and for this one once the reset has
             // destroyed it.
             h.menu = CreateMenuBar();
             AppendPopup(h.menu, CreatePopupMenu(), "&File");
             SetMenuBar(h.menu);
         },
         [](Held& h) { return GetMenuBar() == nullptr && MenuItemCount(h.menu) == -1; }},
        {"queue",
         [](Held&) {
             // An ordinary message and a quit request are both left waiting. The check peeks
             // without a filter, so either one surviving the reset would fail it.
             PostMessage(WM_USER, 1, 2);
             PostQuitMessage(3);
         },
         [](Held&) {
             Message m;
             return !PeekMessage(m, 0, 0, false);
         }},
        {"posts after the window went",
         [](Held&) {
             ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200));
             DestroyMainWindow();  // later posts go nowhere
         },
         [](Held&) {
             Message m;
             // Drains what the window's end left behind, so the count below measures the one post
             // alone: 1 when posts are taken, 0 when they are dropped.
             while (PeekMessage(m, 0, 0, true)) {
             }
             PostMessage(WM_USER, 0, 0);
             return PendingMessageCount() == 1;
         }},
        {"modal answers",
         [](Held&) {
             ModalHost::SetScripted(true);
             // IDCANCEL differs from the box's default of IDOK, so an answer left over from before
             // the reset would show in the check.
             ModalHost::QueueAnswer(IDCANCEL);
         },
         [](Held&) {
             // Nothing queued: the box takes its default answer.
             ModalHost::SetScripted(true);
             return MessageBox("Go on?", "Quillmaze", MB_OKCANCEL) == IDOK;
         }},
        {"modal records",
         [](Held&) {
             ModalHost::SetScripted(true);
             MessageBox("Done.", "Quillmaze", MB_OK);
         },
         [](Held&) { return ModalHost::Shown().empty(); }},
        {"file dialogs' folder",
         [](Held& h) {
             ModalHost::SetScripted(true);
             // The chosen file lies in the row's own temporary folder, so the remembered folder
             // can equal that path only through this dialog.
             ModalHost::QueueAnswer(ModalAnswer::ChosenFile(h.folder.File("lions.qmz")));
             FileDialogRequest request;
             request.filterName = "Puzzles";
             request.extension = "qmz";
             request.firstFolder = h.folder.Path().string();
             GetSaveFileName(request);
         },
         [](Held& h) { return FileDialogFolder() != h.folder.Path().string(); }},
        {"clock", [](Held& h) { SetClockSource(&h.clock); }, [](Held&) { return NowMilliseconds() != 7; }},
        {"screen metrics",
         [](Held&) {
             ScreenMetrics m;
             m.screenWidth = 123;
             OverrideScreenMetrics(&m);
         },
         [](Held&) { return GetScreenMetrics().screenWidth != 123; }},
        {"zoom", [](Held&) { OverrideZoom(3); }, [](Held&) { return WindowZoom() != 3; }},
        {"clipboard", [](Held&) { ASSERT_TRUE(OpenClipboard()); }, [](Held&) { return !IsClipboardOpen(); }},
        {"print error", [](Held&) { ASSERT_EQ(StartDoc(nullptr, "puzzle"), SP_ERROR); },
         [](Held&) { return LastPrintError() == 0; }},
        {"cursor",
         [](Held&) {
             SetCursorPos(5, 6);
             // Hidden twice on purpose. From 0 the count falls to -2, and the check's single
             // ShowCursor(true) brings it to -1, still hidden. After one hide it would come back
             // to 0 and look fresh.
             ShowCursor(false);
             ShowCursor(false);
         },
         [](Held&) {
             const bool shown = ShowCursor(true) >= 0;  // the count starts at 0
             return shown && GetCursorPos().x == 0 && GetCursorPos().y == 0;
         }},
        {"list boxes",
         [](Held& h) {
             ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200));
             // The check wants a count of 0 for the null handle before the change and for the dead
             // one after the reset; in between the added string makes it 1.
             h.box = CreateListBox(Rect{10, 10, 200, 150}, 1);
             ListBoxAddString(h.box, "OTTER");
         },
         [](Held& h) { return ListBoxCount(h.box) == 0; }},
        {"window procedure", [](Held&) { SetWindowProcedure(&CountingProcedure); },
         [](Held& h) {
             // Compared with the count just before the send, not with 0, because the check made
             // right after the change has already raised it.
             const int before = h.procedureCalls;
             qt::SendToWindow(WM_USER, 0, 0);
             return h.procedureCalls == before;
         }},
        {"colour hook", [](Held&) { SetControlColourHook(&CountingColours); },
         [](Held& h) {
             const int before = h.colourAsks;
             PaintAList();
             return h.colourAsks == before;
         }},
    };
}

class PlatformStateTest : public ::testing::TestWithParam<PartCase> {
protected:
    void SetUp() override {
        ResetPlatformState();
        // Set before the row's change runs, since the plain-function hooks use the pointer without
        // testing it.
        held = &h;
    }
    void TearDown() override {
        ResetPlatformState();
        // Cleared after the reset has taken the hooks out, so that none of them can meet a null
        // pointer.
        held = nullptr;
    }
    Held h;
};

TEST_P(PlatformStateTest, OneResetMakesThePartFreshAgain) {
    const PartCase& c = GetParam();
    ASSERT_TRUE(c.fresh(h)) << "not fresh at the start";
    // Some checks leave traces: the cursor one raises the count to 1, the colour one makes a
    // window. Without this reset the change would start from those; two hides and one show would
    // then end on 0, still shown.
    ResetPlatformState();
    c.change(h);
    // An ASSERT inside `change` returns from that lambda alone, so the test has to look for the
    // failure itself.
    if (HasFatalFailure()) return;
    // Keeps the last check from passing for nothing: a change without effect would leave the part
    // fresh whatever the reset did.
    ASSERT_FALSE(c.fresh(h)) << "the change did not take";
    ResetPlatformState();
    EXPECT_TRUE(c.fresh(h));
}

INSTANTIATE_TEST_SUITE_P(Parts, PlatformStateTest, ::testing::ValuesIn(Parts()),
                         [](const ::testing::TestParamInfo<PartCase>& row) {
                             std::string name;
                             // Test names may not hold spaces or punctuation, so these are
                             // dropped: "file dialogs' folder" becomes filedialogsfolder. Two
                             // parts must not shrink to the same name.
                             for (const char* p = row.param.part; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

class PlatformResetTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPlatformState(); }
    void TearDown() override { ResetPlatformState(); }
};

std::vector<uint32_t> heard;

int64_t RecordingProcedure(const Message& m) {
    heard.push_back(m.kind);
    return 0;
}

TEST_F(PlatformResetTest, TheWindowGoesWithoutTheProgramHearingOfIt) {
    heard.clear();
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200));
    // Installed after the window is made, so that messages from its making do not reach the
    // record.
    SetWindowProcedure(&RecordingProcedure);
    ResetPlatformState();
    EXPECT_EQ(heard, std::vector<uint32_t>{});
    Message m;
    EXPECT_FALSE(PeekMessage(m, 0, 0, false));  // no WM_DESTROY left in front either
}

TEST_F(PlatformResetTest, ASoundRecorderStaysForTheLifeItsOwnerGivesIt) {
    const std::vector<uint8_t> tone = test::ToneWave(8000, 1, 440.0);
    CountingRecorder recorder;
    SetSoundRecorder(&recorder);
    ResetPlatformState();
    EXPECT_TRUE(PlayWaveImage(tone, false));
    EXPECT_EQ(recorder.plays, 1);
    // The reset in TearDown leaves a recorder in place, so the pointer is taken out here before
    // the local object dies.
    SetSoundRecorder(nullptr);
}

std::vector<std::string> logged;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message) { logged.push_back(message.toStdString()); }

TEST_F(PlatformResetTest, TheToolkitFilterPassesOnAcrossAResetAndIsTakenAwayAtTheEnd) {
    logged.clear();
    // Installed first, so that the filter set up next finds Capture as the handler before it and
    // passes on to it what it does not swallow.
    const QtMessageHandler before = qInstallMessageHandler(&Capture);
    QuietToolkitNotices();
    ResetPlatformState();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qWarning("something worth reading");
    EXPECT_EQ(logged, std::vector<std::string>{"something worth reading"});
    qt::RestoreToolkitMessages();  // as ShutdownPlatform does
    // qInstallMessageHandler returns the handler it replaces. Getting Capture back shows that the
    // filter is gone, and the same call restores the handler from before the test.
    EXPECT_EQ(qInstallMessageHandler(before), &Capture);
}

TEST_F(PlatformResetTest, MenuHandlesAreNeverGivenTwice) {
    const Menu before = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuItem(before, 116, "&Close"));
    ResetPlatformState();
    const Menu after = CreatePopupMenu();
    EXPECT_NE(after, before);
    // Were the handle's value given out again, this item would land in the new menu, and its count
    // below would be 1 instead of 0.
    EXPECT_FALSE(AppendMenuItem(before, 121, "E&xit"));  // the old handle stays dead
    EXPECT_EQ(MenuItemCount(after), 0);
}

TEST_F(PlatformResetTest, TheWindowAndTheQueueWorkAgainAfterIt) {
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200));
    // Left unread on purpose. If it outlived the reset, the peek at the end would meet it first
    // and read 9 instead of 4.
    PostMessage(WM_USER, 9, 0);
    ResetPlatformState();
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 300, 200));
    EXPECT_FALSE(ClientRect().IsEmpty());
    PostMessage(WM_USER, 4, 0);
    Message m;
    ASSERT_TRUE(PeekMessage(m, WM_USER, WM_USER, true));
    EXPECT_EQ(m.wParam, 4u);
}

}  // namespace
