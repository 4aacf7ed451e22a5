// The system keys through the real key path (the window system's events, shortcut overrides and
// focus as Qt delivers them): Alt and F10 stay system keys in the main window and in dialogs, a
// tap of Alt hands the next letter to the menu bar, Alt+F4 closes, and keys of other layouts
// still arrive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

using namespace qm;
using namespace qm::platform;

namespace {

// Each test starts with a shown, active window and a queue emptied after start-up, so what it
// reads later comes from its own input. `bar` and `file` stay null until AttachBar runs, so a test
// that looks up the bar's widget has to call it first.
class SystemKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
        ShowMainWindow();
        // The native window exists only once the widget is shown, so Window() has to come after
        // ShowMainWindow. Qt reports a focus widget only while the application has an active
        // window, hence the wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
        // An invalid area keeps producing a paint message, so emptying the queue is not enough.
        // The Alt+F4 test reads messages of any kind and would find the paint in its list.
        ValidateRect(nullptr);
        ClearMessageQueue();
    }
    void TearDown() override { ResetPlatformState(); }
    // Keys go to the QWindow, not the widget: QTest then feeds them in as window system events,
    // and shortcuts and focus have their say before a widget sees them.
    static QWindow* Window() { return qt::MainWidget()->windowHandle(); }
    // Every key message queued, as (kind, virtual key).
    static std::vector<std::pair<uint32_t, uint16_t>> Keys() {
        std::vector<std::pair<uint32_t, uint16_t>> keys;
        Message m;
        // Messages are removed as they are read, so a second call returns only what came later.
        // The limit of 20 ends the loop should key messages keep coming.
        while (keys.size() < 20 && PeekMessage(m, WM_KEYFIRST, WM_KEYLAST, true))
            keys.emplace_back(m.kind, KeyCodeOf(m.wParam));
        return keys;
    }
    void AttachBar() {
        bar = CreateMenuBar();
        file = CreatePopupMenu();
        AppendMenuItem(file, 121, "E&xit\tCtrl+Q");
        AppendPopup(bar, file, "&File");
        SetMenuBar(bar);
        // Lets Qt lay out the new bar, since a test clicks at the geometry of its File entry. What
        // this queues or invalidates is dropped right after.
        QCoreApplication::processEvents();
        ValidateRect(nullptr);
        ClearMessageQueue();
    }
    Menu bar = nullptr;
    Menu file = nullptr;
};

using KeyList = std::vector<std::pair<uint32_t, uint16_t>>;

TEST_F(SystemKeysTest, AltAndF10AreSystemKeysInTheMainWindow) {
    QTest::keyClick(Window(), Qt::Key_Alt, Qt::NoModifier);
    QTest::keyClick(Window(), Qt::Key_F10, Qt::NoModifier);
    // One read after both clicks checks the order as well: two clicks give four messages, and a
    // plain WM_KEYDOWN for F10 would fail the comparison.
    EXPECT_EQ(
        Keys(),
        (KeyList{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}, {WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}}));
}

TEST_F(SystemKeysTest, AfterATapOfAltTheNextLetterGoesToTheMenuBar) {
    AttachBar();
    QMenuBar* widget = qt::MenuBarWidget(bar);
    ASSERT_NE(widget, nullptr);
    QTest::keyClick(Window(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget) << "the tap puts the bar in keyboard mode";
    QTest::keyClick(Window(), Qt::Key_F, Qt::NoModifier);
    QMenu* popup =
        QApplication::activePopupWidget() ? qobject_cast<QMenu*>(QApplication::activePopupWidget()) : nullptr;
    EXPECT_NE(popup, nullptr) << "F opened the File menu";
    // Nothing was read since the tap, so the list covers Alt and F together: the Alt pair is there
    // and F has left neither a press nor a release.
    KeyList keys = Keys();
    EXPECT_EQ(keys, (KeyList{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}})) << "the letter never reaches a screen";
    if (popup) popup->close();
    // The popup is gone, but the bar may still be in keyboard mode; Escape takes it out, or the G
    // below would go to the bar.
    QTest::keyClick(Window(), Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::processEvents();
    ClearMessageQueue();
    // Out of the menu again, letters are the screen's.
    QTest::keyClick(Window(), Qt::Key_G, Qt::NoModifier);
    EXPECT_EQ(Keys(), (KeyList{{WM_KEYDOWN, 'G'}, {WM_KEYUP, 'G'}}));
}

TEST_F(SystemKeysTest, KeysAreTheWindowsAgainOnceAMenuClosesWithEscape) {
    AttachBar();
    QMenuBar* widget = qt::MenuBarWidget(bar);
    ASSERT_NE(widget, nullptr);
    ASSERT_FALSE(widget->actions().isEmpty());
    // A click on File opens it; Escape closes it.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->actionGeometry(widget->actions()[0]).center());
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the click opened the File menu";
    QTest::keyClick(popup, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ClearMessageQueue();
    // The first Escape closed the popup. This one has to arrive as an ordinary key; a bar still
    // holding the keyboard would swallow it.
    for (Qt::Key key : {Qt::Key_G, Qt::Key_Escape}) QTest::keyClick(Window(), key, Qt::NoModifier);
    QTest::keyClick(Window(), Qt::Key_M, Qt::ControlModifier);
    // QTest wraps M in a press and a release of Ctrl, so the one click with a modifier accounts
    // for the last four messages.
    EXPECT_EQ(Keys(), (KeyList{{WM_KEYDOWN, 'G'},
                               {WM_KEYUP, 'G'},
                               {WM_KEYDOWN, VK_ESCAPE},
                               {WM_KEYUP, VK_ESCAPE},
                               {WM_KEYDOWN, VK_CONTROL},
                               {WM_KEYDOWN, 'M'},
                               {WM_KEYUP, 'M'},
                               {WM_KEYUP, VK_CONTROL}}));
}

TEST_F(SystemKeysTest, ALetterNoMenuTakesStaysWithTheMenuBar) {
    // The bar has no G: in menu mode the key is still the bar's, never a hint on the screen.
    AttachBar();
    QTest::keyClick(Window(), Qt::Key_Alt, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), qt::MenuBarWidget(bar));
    ClearMessageQueue();
    QTest::keyClick(Window(), Qt::Key_G, Qt::NoModifier);
    EXPECT_EQ(Keys(), KeyList{});
    QTest::keyClick(Window(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(Keys(), KeyList{}) << "Escape leaves the menu";
    EXPECT_NE(QApplication::focusWidget(), qt::MenuBarWidget(bar));
    QTest::keyClick(Window(), Qt::Key_G, Qt::NoModifier);
    EXPECT_EQ(Keys(), (KeyList{{WM_KEYDOWN, 'G'}, {WM_KEYUP, 'G'}}));
}

TEST_F(SystemKeysTest, KeysOfOtherLayoutsReachTheScreenPressedAndReleased) {
    // As a Russian and a French layout give them: Qt names them by their (upper-case) character.
    QTest::sendKeyEvent(QTest::Click, Window(), Qt::Key(0x0414), QString(QChar(0x0434)), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, Window(), Qt::Key_Eacute, QString(QChar(0x00E9)), Qt::NoModifier);
    // Two different letters give the same virtual key 0xE7: the message tells that a key went down
    // or up, not which letter it was.
    EXPECT_EQ(Keys(), (KeyList{{WM_KEYDOWN, 0xE7}, {WM_KEYUP, 0xE7}, {WM_KEYDOWN, 0xE7}, {WM_KEYUP, 0xE7}}));
}

TEST_F(SystemKeysTest, AltF4IsACloseRequestWhereTheKeyWas) {
    QTest::keyClick(Window(), Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(Window(), Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(Window(), Qt::Key_B, Qt::NoModifier);
    // A and B frame the close request. WM_CLOSE between their messages shows that it waits its
    // turn in the queue and does not overtake the A typed before it.
    std::vector<uint32_t> kinds;
    Message m;
    while (kinds.size() < 20 && PeekMessage(m, 0, 0, true))
        if (m.kind != WM_SYSKEYDOWN && m.kind != WM_SYSKEYUP) kinds.push_back(m.kind);  // Alt itself
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP, WM_CLOSE, WM_KEYDOWN, WM_KEYUP}));
}

// ---- in dialogs ----

class KeyRecorder : public DialogProc {
public:
    std::vector<int> keys;
    // Returning false does not stop the dialog from acting on the key: Escape is recorded here and
    // still ends the dialog with IDCANCEL.
    bool OnKeyDown(Dialog, int key) override {
        keys.push_back(key);
        return false;
    }
};

DialogTemplate OneButton() {
    DialogTemplate t;
    t.id = 901;
    t.caption = "Keys";
    t.cx = 120;
    t.cy = 60;
    // OK is the only button, so an IDCANCEL result cannot come from a button press.
    t.controls = {{ControlKind::DefPushButton, 1, "OK", 40, 40, 40, 14, false}};
    return t;
}

// Runs the dialog for real and presses the keys on it once it is up.
int PressInDialog(KeyRecorder& proc, const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys) {
    ModalHost::SetScripted(false);
    // RunDialog returns only when the dialog has ended, so the keys must come from a timer started
    // beforehand. It polls every 10 ms until a modal widget is up.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, keys] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before the first key, so that a further timeout cannot press the keys twice. The
        // timer is inside its own signal here, hence deleteLater and not delete.
        timer->stop();
        timer->deleteLater();
        for (const auto& [key, mods] : keys) QTest::keyClick(modal->windowHandle(), key, mods);
        // Still up after its keys: OK, so that the test ends and says what happened.
        QTimer::singleShot(500, [] {
            // The dialog has usually closed by the time this fires, so there may be none to click.
            // When it does click, the result is IDOK and the callers' IDCANCEL check fails instead
            // of hanging.
            if (Dialog d = ActiveDialog()) ClickDialogButton(d, IDOK);
        });
    });
    timer->start();
    int result = RunDialog(OneButton(), proc);
    ModalHost::SetScripted(true);
    return result;
}

TEST_F(SystemKeysTest, AltAndF10NeverReachADialogProcedure) {
    KeyRecorder proc;
    EXPECT_EQ(PressInDialog(proc, {{Qt::Key_Alt, Qt::NoModifier},
                                   {Qt::Key_F10, Qt::NoModifier},
                                   {Qt::Key_X, Qt::AltModifier},
                                   {Qt::Key_Q, Qt::NoModifier},
                                   {Qt::Key_Escape, Qt::NoModifier}}),
              IDCANCEL);
    // Five clicks go in and two are recorded. X is held back because of its Alt, while Q without a
    // modifier passes.
    EXPECT_EQ(proc.keys, (std::vector<int>{'Q', VK_ESCAPE})) << "only the plain keys";
}

TEST_F(SystemKeysTest, AltF4InADialogIsCancel) {
    KeyRecorder proc;
    EXPECT_EQ(PressInDialog(proc, {{Qt::Key_F4, Qt::AltModifier}}), IDCANCEL);
    EXPECT_TRUE(proc.keys.empty());
}

}  // namespace
