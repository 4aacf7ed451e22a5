// Dialogs from templates, message boxes and the modal host, on the real Qt widgets (offscreen).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/DialogWidget.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtWindow.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

using namespace qm::platform;
using namespace qm;

namespace {

// The tests spell this notification out as "768" in their expected event strings; ControlsReadBack
// compares the two, so the decimal text and this value stay in step.
constexpr int kEditChange = 0x0300;

// A form with one control of most kinds (dialog units).
DialogTemplate Form() {
    DialogTemplate t;
    t.id = 900;
    t.caption = "Form";
    t.cx = 200;
    t.cy = 120;
    // The last field opens a new group. 102 and 106 set it and 103 does not, so 102 and 103 share
    // their check while 106 stands by itself. Several tests rely on these exact positions for
    // their click and pixel coordinates, so moving a control means reworking those numbers.
    t.controls = {
        {ControlKind::DefPushButton, 1, "OK", 10, 90, 40, 14, false},
        {ControlKind::PushButton, 2, "Cancel", 60, 90, 40, 14, false},
        {ControlKind::Static, 104, "&Name:", 10, 8, 30, 10, false},
        {ControlKind::Edit, 100, "start", 45, 7, 60, 12, false},
        {ControlKind::CheckBox, 101, "Check", 10, 25, 50, 10, false},
        {ControlKind::AutoRadioButton, 102, "One", 10, 40, 50, 10, true},
        {ControlKind::AutoRadioButton, 103, "Two", 10, 52, 50, 10, false},
        {ControlKind::AutoRadioButton, 106, "Alone", 10, 64, 50, 10, true},
        {ControlKind::MultiLineEdit, 105, "", 110, 7, 80, 60, true},
        {ControlKind::PushButton, 50, "Other", 140, 90, 40, 14, false},
    };
    return t;
}

// Records what the dialog was told; optional hooks decide what it does.
class RecordingProc : public DialogProc {
public:
    // One string per call in order of arrival, such as "command 100 768" for id 100 with
    // notification 768. Tests compare the whole list, so an extra or missing call fails them.
    std::vector<std::string> events;
    std::function<bool(Dialog)> onInit;
    std::function<bool(Dialog, int, int)> onCommand;
    std::function<bool(Dialog, Dc)> onPaint;
    std::function<bool(Dialog, int)> onKey;

    // The event is recorded before the hook runs, so whatever the hook sets off is listed after
    // it. Without a hook the answer is false, which leaves the dialog to its default handling.
    bool OnInit(Dialog d) override {
        events.push_back("init");
        return onInit ? onInit(d) : false;
    }
    bool OnCommand(Dialog d, int id, int notify) override {
        events.push_back("command " + std::to_string(id) + " " + std::to_string(notify));
        return onCommand ? onCommand(d, id, notify) : false;
    }
    // Paints add no event, so the expected lists do not depend on how often the dialog happens to
    // be painted.
    bool OnPaint(Dialog d, Dc dc) override { return onPaint ? onPaint(d, dc) : false; }
    bool OnLButtonDown(Dialog, int x, int y) override {
        events.push_back("click " + std::to_string(x) + " " + std::to_string(y));
        return false;
    }
    bool OnKeyDown(Dialog d, int key) override {
        events.push_back("key " + std::to_string(key));
        return onKey ? onKey(d, key) : false;
    }
    void OnDestroy(Dialog) override { events.push_back("destroy"); }
};

// Queued answers and the record of shown modals are reached through static calls on ModalHost and
// so are shared between tests. Resetting on both sides keeps one test's leftovers from the next;
// tests that call SetScripted(false) do not switch it back themselves.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { test::ResetScriptedModals(); }
    // Runs the form scripted with `script` as the answer.
    int RunForm(RecordingProc& proc, std::function<void(Dialog)> script, int result = IDCANCEL) {
        // The answer has to be queued first, because RunDialog takes it while running and returns
        // when the dialog is over. `result` is what comes back if the script ends nothing itself.
        ModalHost::QueueAnswer(ModalAnswer{result, std::move(script)});
        return RunDialog(Form(), proc);
    }
};

TEST_F(Dialogs, ControlsStandAtTemplatePixels) {
    RecordingProc proc;
    std::vector<Rect> rects;
    Rect client;
    // Measured during initialisation, while the dialog exists; the rectangles are copied out and
    // checked after it has gone.
    proc.onInit = [&](Dialog d) {
        for (int id : {1, 100, 101, 105}) rects.push_back(GetDialogItemRect(d, id));
        client = GetDialogClientRect(d);
        return true;
    };
    RunForm(proc, {});
    // x * 6 / 4 and y * 13 / 8, truncated.
    ASSERT_EQ(rects.size(), 4u);
    // Position and size are truncated separately: 90 * 13 / 8 gives 146 and 14 * 13 / 8 gives 22,
    // so the bottom is 168. Converting the bottom edge in one go, 104 * 13 / 8, would give 169.
    EXPECT_EQ(rects[0], (Rect{15, 146, 15 + 60, 146 + 22}));
    EXPECT_EQ(rects[1], (Rect{67, 11, 67 + 90, 11 + 19}));
    EXPECT_EQ(rects[2], (Rect{15, 40, 15 + 75, 40 + 16}));
    EXPECT_EQ(rects[3], (Rect{165, 11, 165 + 120, 11 + 97}));
    EXPECT_EQ(client, (Rect{0, 0, 300, 195}));
}

TEST_F(Dialogs, ProcedureSeesInitCommandDestroyInOrder) {
    RecordingProc proc;
    // RunForm would return IDCANCEL by default, so an IDOK result can come only from the click.
    // The procedure answers false to the command, and that lets OK end the dialog.
    const int result = RunForm(proc, [](Dialog d) { ClickDialogButton(d, IDOK); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(proc.events, (std::vector<std::string>{"init", "command 1 0", "destroy"}));
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    const ModalRecord& record = ModalHost::Shown()[0];
    EXPECT_EQ(record.kind, ModalKind::Dialog);
    EXPECT_EQ(record.caption, "Form");
    EXPECT_EQ(record.templateId, 900);
    EXPECT_EQ(record.result, IDOK);
    EXPECT_EQ(ModalHost::OpenDepth(), 0);
}

TEST_F(Dialogs, HandledOkDoesNotEndTheDialog) {
    RecordingProc proc;
    // A true answer keeps OK from ending the dialog. Button 50 has no such default, so its branch
    // calls EndDialog itself, and the 7 given there outlasts the false returned after it.
    proc.onCommand = [](Dialog d, int id, int) {
        if (id == IDOK) return true;  // e.g. refuses a bad entry
        if (id == 50) EndDialog(d, 7);
        return false;
    };
    bool stillOpen = false;
    const int result = RunForm(proc, [&](Dialog d) {
        ClickDialogButton(d, IDOK);
        // Has to be asked inside the script, between the two clicks: once RunForm is back there is
        // no active dialog either way.
        stillOpen = ActiveDialog() == d;
        ClickDialogButton(d, 50);
        ClickDialogButton(d, IDCANCEL);  // ended already: nothing more reaches the procedure
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(proc.events, (std::vector<std::string>{"init", "command 1 0", "command 50 0", "destroy"}));
    EXPECT_EQ(ActiveDialog(), nullptr);
}

TEST_F(Dialogs, ControlsReadBack) {
    RecordingProc proc;
    std::string edit, multi, label;
    // Each starts as the opposite of what is expected below, so a value that was not read back
    // fails its check.
    bool check = false, one = true, two = false, alone = false;
    // The controls are read while OK is being handled, since the dialog still exists then.
    // Returning false afterwards lets the same click end it.
    proc.onCommand = [&](Dialog d, int id, int) {
        if (id == IDOK) {
            edit = GetDialogItemText(d, 100);
            multi = GetDialogItemText(d, 105);
            label = GetDialogItemText(d, 104);
            check = IsDialogButtonChecked(d, 101);
            one = IsDialogButtonChecked(d, 102);
            two = IsDialogButtonChecked(d, 103);
            alone = IsDialogButtonChecked(d, 106);
        }
        return false;
    };
    const int result = RunForm(proc, [&](Dialog d) {
        EXPECT_EQ(GetDialogItemText(d, 100), "start");
        // The last character is a single byte above ASCII; it has to come back as that same byte
        // and not as a longer encoding.
        SetDialogItemText(d, 100, "HELLO\xe9");
        SetDialogItemText(d, 105, "FIRST\r\nSECOND");
        ClickDialogButton(d, 101);  // an auto check box toggles itself
        // Setting a check from code sends no command, which is why 102 is missing from the
        // expected events and 106 appears once, for its click.
        CheckDialogButton(d, 102, true);
        CheckDialogButton(d, 106, true);
        ClickDialogButton(d, 103);  // same group as 102: takes its check
        ClickDialogButton(d, 106);  // alone in its group: a click keeps it checked
        ClickDialogButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(edit, "HELLO\xe9");
    EXPECT_EQ(multi, "FIRST\r\nSECOND");
    EXPECT_EQ(label, "&Name:");
    EXPECT_TRUE(check);
    EXPECT_FALSE(one);
    EXPECT_TRUE(two);
    EXPECT_TRUE(alone);
    // Edits report their changes; clicks report the control.
    const std::vector<std::string> want = {"init",          "command 100 768", "command 105 768", "command 101 0",
                                           "command 103 0", "command 106 0",   "command 1 0",     "destroy"};
    EXPECT_EQ(proc.events, want);
    EXPECT_EQ(kEditChange, 768);
}

TEST_F(Dialogs, CheckAndEnableFromTheProcedure) {
    RecordingProc proc;
    // The checks set here must still hold when the script starts, which shows that the dialog does
    // not reset its buttons after initialisation.
    proc.onInit = [](Dialog d) {
        CheckDialogButton(d, 106, true);
        CheckDialogButton(d, 106, false);  // even the checked button of its group can be cleared
        CheckDialogButton(d, 101, true);
        EnableDialogItem(d, 50, false);
        return false;
    };
    const int result = RunForm(
        proc,
        [](Dialog d) {
            EXPECT_FALSE(IsDialogButtonChecked(d, 106));
            EXPECT_TRUE(IsDialogButtonChecked(d, 101));
            ClickDialogButton(d, 50);  // disabled: no command
            // 101 was checked during initialisation, so this click clears it. It is also the
            // single command in the list, the click on the disabled 50 having left no trace.
            ClickDialogButton(d, 101);
            EXPECT_FALSE(IsDialogButtonChecked(d, 101));
        },
        33);
    EXPECT_EQ(result, 33);  // the answer's result when the script ends nothing
    EXPECT_EQ(proc.events, (std::vector<std::string>{"init", "command 101 0", "destroy"}));
}

TEST_F(Dialogs, KeysAndClicks) {
    struct Case {
        const char* what;
        std::function<void(Dialog)> script;
        int result;
        std::vector<std::string> events;
    };
    // The cases run with 44 as the fallback result. IDOK or IDCANCEL therefore proves that the
    // input ended the dialog, and 44 that it did not. Where a key also presses a button, the
    // procedure hears the key first and the command second.
    const std::vector<Case> cases = {
        {"Escape is Cancel",
         [](Dialog d) { SendDialogKey(d, VK_ESCAPE); },
         IDCANCEL,
         {"init", "key 27", "command 2 0", "destroy"}},
        {"the close box is Cancel", [](Dialog d) { SendDialogClose(d); }, IDCANCEL, {"init", "command 2 0", "destroy"}},
        {"Enter is the default button",
         [](Dialog d) { SendDialogKey(d, VK_RETURN); },
         IDOK,
         {"init", "key 13", "command 1 0", "destroy"}},
        {"Enter presses the focused push button",
         [](Dialog d) {
             // Focus takes Enter away from the default button: 50 is pressed and OK is not. Button
             // 50 does not end the dialog, so the script finishes with Cancel.
             SetDialogFocus(d, 50);
             SendDialogKey(d, VK_RETURN);
             ClickDialogButton(d, 2);
         },
         IDCANCEL,
         {"init", "key 13", "command 50 0", "command 2 0", "destroy"}},
        {"a letter only reaches the procedure",
         [](Dialog d) { SendDialogKey(d, 'A'); },
         44,
         {"init", "key 65", "destroy"}},
        {"a click on a button presses it",
         [](Dialog d) { SendDialogClick(d, 20, 150); },
         IDOK,
         {"init", "command 1 0", "destroy"}},
        {"a click on a text or nothing reaches the procedure",
         [](Dialog d) {
             // In pixels the label "&Name:" covers x 15 to 60 and y 13 to 29, so 16, 14 falls on
             // it. The second point, 250, 180, lies below button 50, which ends at y 168. Both
             // reach the procedure in client coordinates.
             SendDialogClick(d, 16, 14);
             SendDialogClick(d, 250, 180);
         },
         44,
         {"init", "click 16 14", "click 250 180", "destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingProc proc;
        EXPECT_EQ(RunForm(proc, c.script, 44), c.result);
        EXPECT_EQ(proc.events, c.events);
    }
}

TEST_F(Dialogs, ALimitedEditKeepsWholeLinesOfAPaste) {
    // 20 bytes as the program reads the text, each line break CR LF.
    struct Case {
        const char* what;
        std::string before;
        std::string pasted;
        std::string after;
        bool told;
    };
    // The limit counts what is already there. Ten bytes plus "emu" make 13 and fit. Adding two
    // five-byte lines to ten gives exactly 20, so "elephant" is dropped. With bare line feeds the
    // third paste would make 19 bytes, but counted as CR LF it makes 21 and loses "ox". In the
    // last case 15 plus 10 is too much and the paste has no shorter whole line to keep.
    const Case cases[] = {
        {"fits", "cat\r\ndog\r\n", "emu", "cat\r\ndog\r\nemu", false},
        {"cut after its last whole line", "cat\r\ndog\r\n", "emu\r\nyak\r\nelephant", "cat\r\ndog\r\nemu\r\nyak\r\n",
         true},
        {"LF alone counts as CR LF", "cat\r\ndog\r\n", "emu\nyak\nox", "cat\r\ndog\r\nemu\r\nyak\r\n", true},
        {"no whole line fits", "cat\r\ndog\r\nemu\r\n", "elephant\r\n", "cat\r\ndog\r\nemu\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingProc proc;
        std::string text;
        RunForm(proc, [&](Dialog d) {
            // The limit is in force before the text is set, and the paste then meets a partly
            // filled edit. The result is read inside the script, while the control still exists.
            LimitDialogItemText(d, 105, 20);
            SetDialogItemText(d, 105, c.before);
            PasteIntoDialogItem(d, 105, c.pasted);
            text = GetDialogItemText(d, 105);
        });
        EXPECT_EQ(text, c.after);
        // Searches the list instead of comparing all of it, because setting and pasting text
        // report changes as well and those are not the point here.
        const bool told = std::find(proc.events.begin(), proc.events.end(),
                                    "command 105 " + std::to_string(EN_MAXTEXT)) != proc.events.end();
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(Dialogs, ALimitedEditRefusesTypingPastItsLimit) {
    RecordingProc proc;
    std::string full, afterDelete;
    RunForm(proc, [&](Dialog d) {
        // The text set next is 7 bytes long, its line break counting as two. That leaves room for
        // the "u" alone: "yak" and the Return are refused. Backspace brings it down to 7 again, so
        // "x" is accepted.
        LimitDialogItemText(d, 105, 8);
        SetDialogItemText(d, 105, "cat\r\nem");
        // Real key events need the widget itself, which the dialog keeps by control id; at()
        // throws if the form has no such control.
        QWidget* edit = d->items.at(105);
        edit->setFocus();
        // Moves the caret to the end of the whole text, so that the typed letters follow "em" on
        // the second line.
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, "uyak");
        QTest::keyClick(edit, Qt::Key_Return);
        full = GetDialogItemText(d, 105);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "x");
        afterDelete = GetDialogItemText(d, 105);
    });
    EXPECT_EQ(full, "cat\r\nemu");
    EXPECT_EQ(afterDelete, "cat\r\nemx");
}

TEST_F(Dialogs, AKeyTheProcedureTakesEndsAsItSays) {
    // As the About box does: any key ends it with 0, Escape included.
    RecordingProc proc;
    // The hook returns false after ending the dialog, which would normally let Escape go on to
    // press Cancel. Since the dialog has already ended, no "command 2 0" follows and the 0 stands.
    proc.onKey = [](Dialog d, int) {
        EndDialog(d, 0);
        return false;
    };
    EXPECT_EQ(RunForm(proc, [](Dialog d) { SendDialogKey(d, VK_ESCAPE); }), 0);
    EXPECT_EQ(proc.events, (std::vector<std::string>{"init", "key 27", "destroy"}));
}

TEST_F(Dialogs, DefaultAnswersAndMissingTemplates) {
    RecordingProc proc;
    // With an empty queue a scripted dialog is cancelled, but the procedure still sees its start
    // and its end.
    EXPECT_EQ(RunDialog(Form(), proc), IDCANCEL);  // nothing queued
    EXPECT_EQ(proc.events, (std::vector<std::string>{"init", "destroy"}));
    proc.events.clear();
    proc.onInit = [](Dialog d) {
        EndDialog(d, 9);
        return false;
    };
    bool scriptRan = false;
    // One answer for each of the next two runs. Both runs end during initialisation with 9, so
    // neither IDOK nor 55 is returned and the script is not called.
    ModalHost::QueueAnswer(ModalAnswer{IDOK, [&](Dialog) { scriptRan = true; }});
    ModalHost::QueueAnswer(55);
    EXPECT_EQ(RunDialog(Form(), proc), 9);  // ended while initialising: the answer is used up unrun
    EXPECT_FALSE(scriptRan);
    EXPECT_EQ(RunDialog(Form(), proc), 9);
    RecordingProc unused;
    // An unknown template id gives -1 before the procedure is told anything, so its event list
    // stays empty.
    EXPECT_EQ(RunDialog(4242, unused), -1);
    EXPECT_TRUE(unused.events.empty());
    // The About box's template builds, and sizes itself in its procedure.
    RecordingProc about;
    about.onInit = [](Dialog d) {
        // The arguments are left, top, width and height: 100 + 640 gives the right edge 740, and
        // 50 + 480 the bottom edge 530.
        MoveDialog(d, 100, 50, 640, 480);
        EXPECT_EQ(GetDialogRect(d), (Rect{100, 50, 740, 530}));  // frameless: the client is the frame
        EXPECT_EQ(GetDialogClientRect(d), (Rect{0, 0, 640, 480}));
        return true;
    };
    // Depends on the queue being empty again: an answer left over from the runs above would
    // replace IDCANCEL here.
    EXPECT_EQ(RunDialog(116, about), IDCANCEL);
    EXPECT_EQ(ModalHost::Shown().back().templateId, 116);
}

TEST_F(Dialogs, PaintingLiesUnderTheControls) {
    RecordingProc proc;
    // Fills the full client area, 300 by 195 pixels, so a pixel that is not red afterwards must
    // have been covered by a control.
    proc.onPaint = [](Dialog, Dc dc) {
        Brush red = CreateSolidBrush(Rgb(255, 0, 0));
        FillRect(dc, Rect{0, 0, 300, 195}, red);
        DeleteObject(red);
        return true;
    };
    ColorRef open = 0, underButton = 0;
    RunForm(proc, [&](Dialog d) {
        Bitmap shot = GrabDialogSurface(d);
        // A failing ASSERT leaves just the lambda. `open` then keeps its 0, which is not red, so
        // the test fails on the colour below as well.
        ASSERT_NE(shot, nullptr);
        BitmapInfo info;
        ASSERT_TRUE(GetBitmapInfo(shot, info));
        EXPECT_EQ(info.width, 300);
        EXPECT_EQ(info.height, 195);
        // This point is below the row of buttons, which ends at y 168, so no control covers it.
        open = GetBitmapPixel(shot, 250, 180);
        underButton = GetBitmapPixel(shot, 45, 157);  // the middle of OK
        // The grabbed bitmap belongs to the caller, who has to delete it after reading the pixels.
        DeleteObject(shot);
    });
    EXPECT_EQ(open, Rgb(255, 0, 0));
    EXPECT_NE(underButton, Rgb(255, 0, 0));
}

TEST_F(Dialogs, DrawingOutsideAPaintShowsUntilThePaintAfter) {
    RecordingProc proc;
    proc.onPaint = [](Dialog, Dc dc) {
        Brush red = CreateSolidBrush(Rgb(255, 0, 0));
        FillRect(dc, Rect{0, 0, 300, 195}, red);
        DeleteObject(red);
        return true;
    };
    std::vector<ColorRef> seen;
    RunForm(proc, [&](Dialog d) {
        Dc dc = GetDialogDc(d);
        ASSERT_NE(dc, nullptr);
        Brush blue = CreateSolidBrush(Rgb(0, 0, 255));
        // A 20 by 20 square centred on 250, 180, the pixel sampled below, and clear of the
        // controls.
        FillRect(dc, Rect{240, 170, 260, 190}, blue);
        DeleteObject(blue);
        ReleaseDialogDc(d, dc);
        // The first grab must still show the blue square. The invalidation at the end of that pass
        // calls for a new paint, which the second grab shows in red.
        for (int i = 0; i < 2; ++i) {
            Bitmap shot = GrabDialogSurface(d);
            seen.push_back(GetBitmapPixel(shot, 250, 180));
            DeleteObject(shot);
            InvalidateDialog(d);
        }
    });
    // Shown as drawn, then painted over once the dialog is painted again.
    EXPECT_EQ(seen, (std::vector<ColorRef>{Rgb(0, 0, 255), Rgb(255, 0, 0)}));
}

TEST_F(Dialogs, ScriptedMessageBoxes) {
    // Answers are used in the order they were queued. The third box below finds none and returns
    // IDOK, unlike a dialog, which is cancelled when nothing is queued.
    ModalHost::QueueAnswer(IDCANCEL);
    ModalHost::QueueAnswer(IDOK);
    EXPECT_EQ(MessageBox("Read failed.", "1", MB_OKCANCEL | MB_ICONHAND), IDCANCEL);
    EXPECT_EQ(MessageBox("Second", "Sorry", MB_OK), IDOK);
    EXPECT_EQ(MessageBox("Nothing queued", "FYI", MB_OK | MB_ICONINFORMATION), IDOK);
    const auto& shown = ModalHost::Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, ModalKind::MessageBox);
    EXPECT_EQ(shown[0].text, "Read failed.");
    EXPECT_EQ(shown[0].caption, "1");
    EXPECT_EQ(shown[0].flags, uint32_t(MB_OKCANCEL | MB_ICONHAND));
    EXPECT_EQ(shown[0].result, IDCANCEL);
    EXPECT_EQ(shown[1].caption, "Sorry");
    EXPECT_EQ(shown[1].result, IDOK);
    // MB_OK is zero, so the recorded flags hold nothing but the icon.
    EXPECT_EQ(shown[2].flags, uint32_t(MB_ICONINFORMATION));
}

TEST_F(Dialogs, ModalsInsideADialogNestAndRecordInOrder) {
    RecordingProc proc;
    int depthInside = 0;
    proc.onCommand = [&](Dialog d, int id, int) {
        if (id == 50) {
            // Read before the message box is opened, so the dialog alone is counted.
            depthInside = ModalHost::OpenDepth();
            if (MessageBox("Sure?", "Notice", MB_OKCANCEL) == IDOK) EndDialog(d, 3);
            return true;
        }
        return false;
    };
    // The dialog takes the first answer as it opens, and its script presses 50. The message box
    // asked for by that command then takes the second. In the other order the dialog would get the
    // plain IDOK and the box would not be asked for.
    ModalHost::QueueAnswer(ModalAnswer{IDCANCEL, [](Dialog d) { ClickDialogButton(d, 50); }});
    ModalHost::QueueAnswer(IDOK);
    EXPECT_EQ(RunDialog(Form(), proc), 3);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(ModalHost::OpenDepth(), 0);
    const auto& shown = ModalHost::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, ModalKind::Dialog);  // asked first, answered last
    EXPECT_EQ(shown[0].result, 3);
    EXPECT_EQ(shown[1].kind, ModalKind::MessageBox);
    EXPECT_EQ(shown[1].result, IDOK);
}

// ---- the real modal loops ----
namespace {

// Polls until a modal widget is up, then does `act` on it once.
void WhenModalOpens(std::function<void(QWidget*)> act) {
    // Call this before the function that opens the modal: that call blocks, and the timer fires
    // from the event loop running inside it. The lambda holds its own copy of `act`.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before `act` runs, so that events handled inside it cannot start it a second
            // time. The timer is in the middle of its own signal, so its deletion is put off with
            // deleteLater.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

}  // namespace

TEST_F(Dialogs, RealMessageBoxShowsAndReturns) {
    ModalHost::SetScripted(false);
    // Builds an action for one button. The button is captured by value because the action runs
    // later, after this call has returned.
    const auto press = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox* box) { box->button(button)->click(); };
    };
    const auto escape = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
    const auto closeBox = [](QMessageBox* box) { box->close(); };
    struct Case {
        const char* what;
        uint32_t flags;
        std::function<void(QMessageBox*)> act;
        int result;
        QMessageBox::Icon icon;
    };
    // Only the Cancel button is Cancel: a box dismissed with Escape or its close box is OK, since
    // Cancel on the reader's boxes ends the program.
    const Case cases[] = {
        {"OK", MB_OK | MB_ICONINFORMATION, press(QMessageBox::Ok), IDOK, QMessageBox::Information},
        {"Cancel", MB_OKCANCEL | MB_ICONHAND, press(QMessageBox::Cancel), IDCANCEL, QMessageBox::Critical},
        {"OK of two", MB_OKCANCEL | MB_ICONHAND, press(QMessageBox::Ok), IDOK, QMessageBox::Critical},
        {"Escape", MB_OKCANCEL | MB_ICONHAND, escape, IDOK, QMessageBox::Critical},
        {"close box", MB_OKCANCEL | MB_ICONHAND, closeBox, IDOK, QMessageBox::Critical},
        {"Escape on OK alone", MB_OK, escape, IDOK, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        bool visible = false;
        // Capturing the locals by reference works because MessageBox does not return until the box
        // has closed, so they outlive the callback.
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            visible = box->isVisible();
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            // Comes last because it closes the box; text, title, icon and visibility have to be
            // read before that.
            c.act(box);
        });
        EXPECT_EQ(MessageBox("Cannot write the file.", "WARNING", c.flags), c.result);
        EXPECT_TRUE(visible);
        EXPECT_EQ(seenText.toStdString(), "Cannot write the file.");
        EXPECT_EQ(seenTitle.toStdString(), "WARNING");
        EXPECT_EQ(seenIcon, c.icon);
        EXPECT_EQ(ModalHost::Shown().back().result, c.result);
    }
}

TEST_F(Dialogs, RealKeysGoToTheFocusedControlFirst) {
    // The word list: Enter in the multi-line edit is a new line, and nothing ends the dialog
    // until Escape, which the edit passes on.
    ModalHost::SetScripted(false);
    RecordingProc proc;
    // The focus set here is what focusWidget() finds in the callback, and so decides where the
    // keys go.
    proc.onInit = [](Dialog d) {
        SetDialogFocus(d, 1000);
        return false;
    };
    std::string text;
    // Starts at -1 so that the expected 0 also proves that the callback ran and counted.
    int keysToProc = -1;
    WhenModalOpens([&](QWidget* modal) {
        QWidget* edit = modal->focusWidget();
        ASSERT_NE(edit, nullptr);
        const auto press = [&](QWidget* target, int key, const QString& chars) {
            // The event goes straight to the widget, so the test does not depend on the window
            // being the active one on the desktop.
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, chars);
            QApplication::sendEvent(target, &down);
        };
        press(edit, Qt::Key_C, QStringLiteral("C"));
        press(edit, Qt::Key_Return, QStringLiteral("\r"));
        press(edit, Qt::Key_D, QStringLiteral("D"));
        text = GetDialogItemText(ActiveDialog(), 1000);
        // Counts entries that begin with "key". It has to happen before Escape is sent, since that
        // key does reach the procedure and would be counted too.
        keysToProc = int(std::count_if(proc.events.begin(), proc.events.end(),
                                       [](const std::string& e) { return e.rfind("key", 0) == 0; }));
        press(edit, Qt::Key_Escape, QString());
    });
    EXPECT_EQ(RunDialog(101, proc), IDCANCEL);
    EXPECT_EQ(text, "C\r\nD");
    EXPECT_EQ(keysToProc, 0);
    EXPECT_EQ(proc.events.back(), "destroy");
    // Searched for anywhere in the list, because the entry is not the last one: "destroy" comes
    // after it.
    EXPECT_NE(std::find(proc.events.begin(), proc.events.end(), "key 27"), proc.events.end());
}

TEST_F(Dialogs, RealModalsBelongToTheMainWindow) {
    ModalHost::SetScripted(false);
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 800, 600));
    ShowMainWindow();
    QWidget* boxOwner = nullptr;
    QWidget* dialogOwner = nullptr;
    // Kept from before the window is destroyed. The comparisons at the end look at the pointer
    // values alone and do not use the widgets.
    QWidget* mainWindow = qt::MainWidget();
    ASSERT_NE(mainWindow, nullptr);
    WhenModalOpens([&](QWidget* modal) {
        boxOwner = modal->parentWidget();
        static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    // No owner is passed to either call; both modals are expected to take the main window as
    // parent on their own.
    EXPECT_EQ(MessageBox("No owner asked for", "Problem", MB_OK), IDOK);
    RecordingProc proc;
    WhenModalOpens([&](QWidget* modal) {
        dialogOwner = modal->parentWidget();
        ClickDialogButton(ActiveDialog(), IDCANCEL);
    });
    EXPECT_EQ(RunDialog(Form(), proc), IDCANCEL);
    DestroyMainWindow();
    EXPECT_EQ(boxOwner, mainWindow);
    EXPECT_EQ(dialogOwner, mainWindow);
}

TEST_F(Dialogs, ModalsSurviveTheirOwnerGoing) {
    ModalHost::SetScripted(false);
    // The first round runs a dialog and the second a message box, each on a fresh main window that
    // is destroyed while the modal is up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 800, 600));
        ShowMainWindow();
        WhenModalOpens([](QWidget*) { DestroyMainWindow(); });
        RecordingProc proc;
        const int result = round == 0 ? RunDialog(Form(), proc) : MessageBox("Going", "FYI", MB_OKCANCEL);
        // Losing the owner counts as Cancel for the box as well, although Escape and the close box
        // give IDOK there.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_FALSE(HasMainWindow());
        EXPECT_EQ(ModalHost::OpenDepth(), 0);
    }
}

TEST_F(Dialogs, RealDialogRunsInQtsModalLoop) {
    ModalHost::SetScripted(false);
    RecordingProc proc;
    bool visible = false;
    WhenModalOpens([&](QWidget* modal) {
        visible = modal->isVisible();
        // Qt hands over a QWidget, while the dialog functions want the Dialog handle, so the
        // callback asks for the active one.
        Dialog d = ActiveDialog();
        ASSERT_NE(d, nullptr);
        SetDialogItemText(d, 100, "typed");
        ClickDialogButton(d, IDOK);
    });
    std::string text;
    // Setting the hook after the timer is in order: the timer cannot fire until RunDialog starts
    // its event loop.
    proc.onCommand = [&](Dialog d, int id, int) {
        if (id == IDOK) text = GetDialogItemText(d, 100);
        return false;
    };
    EXPECT_EQ(RunDialog(Form(), proc), IDOK);
    EXPECT_TRUE(visible);
    EXPECT_EQ(text, "typed");
    EXPECT_EQ(proc.events.front(), "init");
    EXPECT_EQ(proc.events.back(), "destroy");
    EXPECT_EQ(ModalHost::Shown().back().result, IDOK);
}

// ---- the screens paint while a modal runs ----
namespace {

// A window procedure that paints the whole invalid region in one colour, and notes how deep in
// modals each paint happened.
ColorRef g_paintColour = 0;
std::vector<int> g_paintDepths;
int64_t PaintingProcedure(const Message& msg) {
    if (msg.kind == WM_PAINT) {
        // Packs two numbers into one: tens for the open modals, units for the modals recorded so
        // far. 0 means painted with none open and none recorded, and 11 means inside the first
        // dialog. Dividing by ten gives the depth back as long as fewer than ten are recorded.
        g_paintDepths.push_back(ModalHost::OpenDepth() * 10 + int(ModalHost::Shown().size()));
        Rect area;
        Dc dc = BeginPaint(&area);
        Brush brush = CreateSolidBrush(g_paintColour);
        FillRect(dc, area, brush);
        EndPaint(dc);
        DeleteObject(brush);
    }
    return 0;
}

class ModalPaints : public Dialogs {
protected:
    void SetUp() override {
        // The base set-up runs first, so the shared modal state is clean before the window
        // appears.
        Dialogs::SetUp();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
        ShowMainWindow();
        // Waits until the window is really on the screen; the colours are read from there. The
        // procedure is installed and the list cleared afterwards, so that paints from opening the
        // window are not counted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qt::MainWidget()->windowHandle()));
        SetWindowProcedure(&PaintingProcedure);
        g_paintDepths.clear();
    }
    void TearDown() override {
        Dialogs::TearDown();  // the window goes without its procedure hearing of it
    }
    // The colour the window shows at a client point (its backing store, as on the screen).
    static ColorRef ShownAt(int x, int y) {
        QWidget* w = qt::MainWidget();
        QImage shot = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
        return qt::FromQColor(QColor(shot.pixel(x, y)));
    }
};

TEST_F(ModalPaints, PendingPaintsAreDoneBeforeABoxOpens) {
    g_paintColour = Rgb(0, 160, 0);
    // Leaves a paint pending without doing it. The box that follows has to see to it before it
    // asks for its answer.
    InvalidateRect(nullptr, true);
    ColorRef shownWhenAsked = 0;
    // The scripted box stands for the real one: what the screen shows when it is asked.
    ModalHost::QueueAnswer(ModalAnswer{IDOK, {}});
    ModalHost::QueueAnswer(ModalAnswer{IDCANCEL, [&](Dialog) { shownWhenAsked = ShownAt(50, 50); }});
    EXPECT_EQ(MessageBox("Change the list display before playing.", "WARNING", MB_OK), IDOK);
    // Exactly one paint, with no modal open and none recorded yet.
    EXPECT_EQ(g_paintDepths, (std::vector<int>{0})) << "painted before the box was asked for";
    EXPECT_FALSE(HasInvalidRegion());
    EXPECT_EQ(ShownAt(50, 50), Rgb(0, 160, 0)) << "and presented";

    // A second colour, so the dialog's check cannot pass on what the box left on the screen.
    g_paintColour = Rgb(0, 0, 160);
    InvalidateRect(nullptr, false);
    RecordingProc proc;
    RunDialog(Form(), proc);
    EXPECT_EQ(shownWhenAsked, Rgb(0, 0, 160)) << "a dialog too";
}

TEST_F(ModalPaints, TheScreenPaintsAndShowsWhileADialogIsUp) {
    ModalHost::SetScripted(false);
    g_paintColour = Rgb(160, 0, 0);
    ColorRef shownDuring = 0;
    int step = 0;
    int ticks = 0;
    // While the dialog is up, something invalidates the screen (a procedure changing a setting).
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Works in steps from inside the dialog's loop: wait for the modal, invalidate once, then wait
    // on later ticks until the paint is done.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (!QApplication::activeModalWidget()) return;
        if (step == 0) {
            InvalidateRect(nullptr, true);
            step = 1;
        } else if (step == 1 && (!HasInvalidRegion() || ++ticks > 100)) {
            if (!HasInvalidRegion()) shownDuring = ShownAt(100, 100);
            timer->stop();
            timer->deleteLater();
            ClickDialogButton(ActiveDialog(), IDCANCEL);
        }
    });
    timer->start();
    RecordingProc proc;
    EXPECT_EQ(RunDialog(Form(), proc), IDCANCEL);
    ASSERT_FALSE(g_paintDepths.empty());
    EXPECT_EQ(g_paintDepths.back() / 10, 1) << "painted inside the dialog's loop";
    EXPECT_EQ(shownDuring, Rgb(160, 0, 0));
}

}  // namespace

}  // namespace
