// The main window: key and button translation into the queue, the input state, the client area
// under the menu bar, painting into the framebuffer, and the scrolling list box.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "support/PlatformEnvironment.h"

using namespace qm;
using namespace qm::platform;

namespace {

// Gives each test a fresh window whose client area is 400 by 300 without a menu bar, and helpers
// that send Qt events in and take the resulting messages out of the queue.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlatformState();
        // A fatal failure in `SetUp` makes GoogleTest skip the test body, so the tests may use the
        // main widget without checking it.
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
        // Starts with nothing left to paint, so a later invalid region comes from what the test
        // itself did.
        ValidateRect(nullptr);
    }
    void TearDown() override { ResetPlatformState(); }
    // The event carries no text, so the translation has to work from the key, the modifiers and
    // the scan code. `sendEvent` returns after the widget has handled it; no event loop has to run
    // before `Take`.
    static void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool repeat = false, quint32 scanCode = 0) {
        QKeyEvent e(type, key, mods, scanCode, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(qt::MainWidget(), &e);
    }
    // Takes client coordinates and adds the height above the client area, since the widget's own
    // origin lies at the top of the menu bar. `buttons` is the state after the event: a press
    // includes its button, a release does not.
    static void Mouse(QEvent::Type type, int x, int clientY, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QPointF p(x, clientY + qt::ClientTop());
        QMouseEvent e(type, p, p, button, buttons, mods);
        QCoreApplication::sendEvent(qt::MainWidget(), &e);
    }
    // Takes the next message in the input range, so a WM_CLOSE or WM_DESTROY in the queue is
    // passed over. With nothing to take it returns a default message, whose kind the tests compare
    // with WM_NULL.
    static Message Take() {
        Message m;
        if (!PeekMessage(m, WM_KEYFIRST, WM_MOUSELAST, true)) return Message{};
        return m;
    }
    // The caller has to destroy the bar: `SetMenuBar(nullptr)` only detaches it. The popup hangs
    // on the bar and is not destroyed separately by the tests.
    static Menu MakeBar() {
        Menu bar = CreateMenuBar();
        Menu file = CreatePopupMenu();
        AppendMenuItem(file, 121, "E&xit\tCtrl+Q");
        AppendPopup(bar, file, "&File");
        return bar;
    }
};

struct KeyCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of letters and digits.
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers mods;
    uint32_t kind;
    uint16_t vk;
    // The modifier flags expected in wParam. They lie above its low 32 bits, which have to equal
    // the key code and the character alone.
    uint64_t held;
    char16_t character = 0;  // what a VK_PACKET carries in bits 16-31
};

class KeyTranslationTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslationTest, PressBecomesVirtualKeyMessage) {
    const KeyCase& c = GetParam();
    Key(QEvent::KeyPress, c.qtKey, c.mods);
    Message m = Take();
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(KeyCodeOf(m.wParam), c.vk);
    EXPECT_EQ(m.wParam & KEYMOD_MASK, c.held);
    // For CyrillicDe the low half is 0xE7 | 0x0414 << 16 = 0x041400E7. A modifier flag that
    // strayed into these bits would break code that compares the plain key code.
    EXPECT_EQ(uint32_t(m.wParam), uint32_t(c.vk) | uint32_t(c.character) << 16)
        << "screens see the bare key code, and a packet's character";
    EXPECT_EQ(KeyCharacterOf(m.wParam), c.character);
    EXPECT_EQ(m.lParam & 0xFFFF, 1) << "repeat count";
    EXPECT_EQ(m.lParam & KEYDATA_RELEASED, 0);
    // One press posts one message; no separate character message follows it.
    EXPECT_EQ(PendingMessageCount(), 0);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Qt gives a digit the same key value from the pad and from the main row; this modifier is what
// makes Key_0 a VK_NUMPAD0 instead of '0'.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// The rows cover several rules. A shifted sign goes back to its key, so '!' becomes '1' with the
// shift flag. A modifier pressed by itself already counts as held, though the event does not list
// it. Alt makes a system key, but Ctrl with Alt makes a plain one again. A character above 0xFFFF
// does not fit the 16 bits kept for it and arrives as 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslationTest,
    ::testing::Values(KeyCase{"LetterA", Qt::Key_A, kNone, WM_KEYDOWN, 'A', 0},
                      KeyCase{"LetterZ", Qt::Key_Z, kNone, WM_KEYDOWN, 'Z', 0},
                      KeyCase{"Digit7", Qt::Key_7, kNone, WM_KEYDOWN, '7', 0},
                      KeyCase{"ShiftedDigit", Qt::Key_Exclam, Qt::ShiftModifier, WM_KEYDOWN, '1', KEYMOD_SHIFT},
                      KeyCase{"F1", Qt::Key_F1, kNone, WM_KEYDOWN, VK_F1, 0},
                      KeyCase{"F12", Qt::Key_F12, kNone, WM_KEYDOWN, VK_F12, 0},
                      KeyCase{"F24", Qt::Key_F24, kNone, WM_KEYDOWN, VK_F24, 0},
                      KeyCase{"Keypad0", Qt::Key_0, kPad, WM_KEYDOWN, VK_NUMPAD0, 0},
                      KeyCase{"Keypad9", Qt::Key_9, kPad, WM_KEYDOWN, VK_NUMPAD0 + 9, 0},
                      KeyCase{"KeypadPlus", Qt::Key_Plus, kPad, WM_KEYDOWN, VK_ADD, 0},
                      KeyCase{"KeypadHome", Qt::Key_Home, kPad, WM_KEYDOWN, VK_HOME, 0},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, kPad, WM_KEYDOWN, VK_RETURN, 0},
                      KeyCase{"Return", Qt::Key_Return, kNone, WM_KEYDOWN, VK_RETURN, 0},
                      KeyCase{"Escape", Qt::Key_Escape, kNone, WM_KEYDOWN, VK_ESCAPE, 0},
                      KeyCase{"TabNotEatenByFocus", Qt::Key_Tab, kNone, WM_KEYDOWN, VK_TAB, 0},
                      KeyCase{"Backspace", Qt::Key_Backspace, kNone, WM_KEYDOWN, VK_BACK, 0},
                      KeyCase{"PageDown", Qt::Key_PageDown, kNone, WM_KEYDOWN, VK_NEXT, 0},
                      KeyCase{"Delete", Qt::Key_Delete, kNone, WM_KEYDOWN, VK_DELETE, 0},
                      KeyCase{"Left", Qt::Key_Left, kNone, WM_KEYDOWN, VK_LEFT, 0},
                      KeyCase{"Semicolon", Qt::Key_Semicolon, kNone, WM_KEYDOWN, 0xBA, 0},
                      KeyCase{"Question", Qt::Key_Question, Qt::ShiftModifier, WM_KEYDOWN, 0xBF, KEYMOD_SHIFT},
                      KeyCase{"ShiftItself", Qt::Key_Shift, kNone, WM_KEYDOWN, VK_SHIFT, KEYMOD_SHIFT},
                      KeyCase{"ControlItself", Qt::Key_Control, kNone, WM_KEYDOWN, VK_CONTROL, KEYMOD_CONTROL},
                      KeyCase{"CtrlSpace", Qt::Key_Space, Qt::ControlModifier, WM_KEYDOWN, VK_SPACE, KEYMOD_CONTROL},
                      KeyCase{"CtrlQ", Qt::Key_Q, Qt::ControlModifier, WM_KEYDOWN, 'Q', KEYMOD_CONTROL},
                      KeyCase{"AltX", Qt::Key_X, Qt::AltModifier, WM_SYSKEYDOWN, 'X', KEYMOD_ALT},
                      KeyCase{"AltItself", Qt::Key_Alt, kNone, WM_SYSKEYDOWN, VK_MENU, KEYMOD_ALT},
                      KeyCase{"F10", Qt::Key_F10, kNone, WM_SYSKEYDOWN, VK_F10, 0},
                      KeyCase{"CtrlAltX", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, WM_KEYDOWN, 'X',
                              KEYMOD_CONTROL | KEYMOD_ALT},
                      // Keys without a code of their own still arrive: characters of other layouts as
                      // VK_PACKET, other keys as the code of an unmapped key.
                      KeyCase{"EAcute", Qt::Key_Eacute, kNone, WM_KEYDOWN, 0xE7, 0, u'\u00C9'},
                      KeyCase{"OeLigature", Qt::Key(0x0153), kNone, WM_KEYDOWN, 0xE7, 0, u'\u0153'},
                      KeyCase{"CyrillicDe", Qt::Key(0x0414), kNone, WM_KEYDOWN, 0xE7, 0, u'\u0414'},
                      KeyCase{"AltCyrillicDe", Qt::Key(0x0414), Qt::AltModifier, WM_SYSKEYDOWN, 0xE7, KEYMOD_ALT,
                              u'\u0414'},
                      KeyCase{"BeyondTheUnits", Qt::Key(0x1F600), kNone, WM_KEYDOWN, 0xE7, 0, 0},
                      KeyCase{"VolumeUp", Qt::Key_VolumeUp, kNone, WM_KEYDOWN, 0xFF, 0},
                      KeyCase{"Unknown", Qt::Key_unknown, kNone, WM_KEYDOWN, 0xFF, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST_F(WindowTest, KeyDataCarriesScanCodeRepeatAndRelease) {
    Key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, false, 0x2B);
    Message first = Take();
    // Bits 16 to 23 of lParam hold the low byte of the scan code.
    EXPECT_EQ((first.lParam >> 16) & 0xFF, 0x2B);
    EXPECT_EQ(first.lParam & KEYDATA_PREVIOUS_DOWN, 0);

    // Held down: Qt repeats as release-press pairs; only the presses may reach the queue.
    Key(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, true, 0x2B);
    Key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, true, 0x2B);
    Message repeat = Take();
    EXPECT_EQ(repeat.kind, uint32_t(WM_KEYDOWN));
    EXPECT_NE(repeat.lParam & KEYDATA_PREVIOUS_DOWN, 0);
    // The release half of the repeat pair has left nothing behind, neither before nor after the
    // press.
    EXPECT_EQ(PendingMessageCount(), 0);

    Key(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, false, 0x2B);
    Message up = Take();
    EXPECT_EQ(up.kind, uint32_t(WM_KEYUP));
    EXPECT_EQ(KeyCodeOf(up.wParam), 'H');
    EXPECT_NE(up.lParam & KEYDATA_RELEASED, 0);
    // A release says both that the key is going up and that it was down before.
    EXPECT_NE(up.lParam & KEYDATA_PREVIOUS_DOWN, 0);
}

TEST_F(WindowTest, AltReleasesAreSystemKeysToo) {
    Key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    Key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    Key(QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier);
    // Qt reports Alt as still held in the event of its own release, and that release must be a
    // system key like the one of F before it.
    Key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    std::vector<uint32_t> kinds;
    // Drains the queue; the default message `Take` returns at the end stops the loop.
    for (Message m = Take(); m.kind != WM_NULL; m = Take()) kinds.push_back(m.kind);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
}

TEST_F(WindowTest, AReleaseComesOnlyAfterItsPress) {
    // The press went elsewhere (a dialog's Enter, the menu's Escape): its release is no key.
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(Take().kind, uint32_t(WM_NULL));
    // The press allows one release to follow. The second release finds the key already up and is
    // dropped, so the queue ends after two messages.
    Key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(Take().kind, uint32_t(WM_KEYDOWN));
    EXPECT_EQ(Take().kind, uint32_t(WM_KEYUP));
    EXPECT_EQ(Take().kind, uint32_t(WM_NULL)) << "one release per press";
}

TEST_F(WindowTest, AcceleratorsTellControlCombinationsFromPlainKeys) {
    // Each entry holds its flags, its key and the command it gives. Modifiers must match exactly:
    // Ctrl+Shift+Q is not Ctrl+Q, and a bare Q or space stays an ordinary key.
    AccelTable table;
    table.entries = {{ACCEL_VIRTKEY | ACCEL_CONTROL, 'Q', 121},
                     {ACCEL_VIRTKEY | ACCEL_CONTROL, VK_SPACE, 133},
                     {ACCEL_VIRTKEY | ACCEL_ALT, 'X', 140}};
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<uint16_t> command;
    };
    const Case cases[] = {
        {Qt::Key_Q, Qt::ControlModifier, 121},
        {Qt::Key_Q, Qt::NoModifier, std::nullopt},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Space, Qt::ControlModifier, 133},
        {Qt::Key_Space, Qt::NoModifier, std::nullopt},
        {Qt::Key_X, Qt::AltModifier, 140},
    };
    for (const Case& c : cases) {
        Key(QEvent::KeyPress, c.key, c.mods);
        Message m = Take();
        EXPECT_EQ(MatchAccelerator(table, m), c.command) << "key " << c.key << " mods " << int(c.mods);
        // The release carries the same key code and modifiers as the press, so matching on those
        // alone would run the command twice.
        Key(QEvent::KeyRelease, c.key, c.mods);
        Message up = Take();
        EXPECT_EQ(MatchAccelerator(table, up), std::nullopt) << "a release is never a command";
    }
}

TEST_F(WindowTest, ButtonsArriveInClientCoordinatesBelowTheBar) {
    Menu bar = MakeBar();
    SetMenuBar(bar);
    // Drops whatever setting the bar has posted, so the first message taken is the mouse's.
    ClearMessageQueue();
    // With a height of zero above the client area the test would pass even if the offset were
    // ignored.
    ASSERT_GT(qt::ClientTop(), 0);
    Mouse(QEvent::MouseButtonPress, 10, 20, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Message down = Take();
    EXPECT_EQ(down.kind, uint32_t(WM_LBUTTONDOWN));
    EXPECT_EQ(down.wParam, MK_LBUTTON | MK_SHIFT);
    // x lies in the low half and y in the high half: 20 << 16 | 10 = 0x0014000A.
    EXPECT_EQ(down.lParam, MakeLParam(10, 20));
    EXPECT_EQ(GetCursorPos(), (Point{10, 20}));
    EXPECT_TRUE(IsLeftButtonHeld());
    EXPECT_TRUE(IsShiftDown());

    // Dragged out of the window to the left: coordinates go negative, moves post nothing.
    Mouse(QEvent::MouseMove, -7, 5, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(PendingMessageCount(), 0);
    EXPECT_EQ(GetCursorPos(), (Point{-7, 5}));
    Mouse(QEvent::MouseButtonRelease, -7, 5, Qt::LeftButton, Qt::NoButton);
    Message up = Take();
    EXPECT_EQ(up.kind, uint32_t(WM_LBUTTONUP));
    EXPECT_EQ(up.wParam, 0u);
    // -7 is stored in 16 bits as 0xFFF9. Without the signed cast it would read as 65529, far to
    // the right of the window instead of just left of it.
    EXPECT_EQ(int16_t(up.lParam & 0xFFFF), -7);
    EXPECT_EQ(int16_t((up.lParam >> 16) & 0xFFFF), 5);
    EXPECT_FALSE(IsLeftButtonHeld());

    Mouse(QEvent::MouseButtonPress, 1, 2, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, 1, 2, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Take().kind, uint32_t(WM_RBUTTONDOWN));
    EXPECT_EQ(Take().kind, uint32_t(WM_RBUTTONUP));
    // The bar is detached before it is destroyed, so the window does not keep a menu that is gone.
    SetMenuBar(nullptr);
    DestroyMenu(bar);
}

TEST_F(WindowTest, SecondPressOfADoubleClickIsNoButtonDown) {
    Mouse(QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton, Qt::NoButton);
    // Qt sends this event in place of the second press. It has to become a message of its own
    // between the two releases, not another WM_LBUTTONDOWN.
    Mouse(QEvent::MouseButtonDblClick, 5, 5, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton, Qt::NoButton);
    std::vector<uint32_t> kinds;
    for (Message m = Take(); m.kind != WM_NULL; m = Take()) kinds.push_back(m.kind);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(WindowTest, LosingTheWindowEndsAHeldButton) {
    Mouse(QEvent::MouseButtonPress, 30, 40, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(IsLeftButtonHeld());
    EXPECT_TRUE(IsControlDown());
    // `sendEvent` does not take ownership, so the event can live on the stack.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(qt::MainWidget(), &deactivate);
    EXPECT_FALSE(IsLeftButtonHeld()) << "a release lost elsewhere must not hang a drag";
    // Modifiers are forgotten too, because their releases go to whichever window is active now.
    EXPECT_FALSE(IsControlDown());
}

TEST_F(WindowTest, ClosingFromTheDesktopAsksThroughTheQueue) {
    QCloseEvent close;
    // The close event is turned into a WM_CLOSE in the queue and destroys nothing itself. The
    // window goes only with `DestroyMainWindow`, which posts WM_DESTROY.
    QCoreApplication::sendEvent(qt::MainWidget(), &close);
    EXPECT_TRUE(HasMainWindow()) << "the program decides, through its default handling";
    Message m;
    ASSERT_TRUE(PeekMessage(m, WM_CLOSE, WM_CLOSE, true));
    DestroyMainWindow();
    EXPECT_FALSE(HasMainWindow());
    ASSERT_TRUE(PeekMessage(m, WM_DESTROY, WM_DESTROY, true));
}

// An xcb DestroyNotify as the X server sends it for `window`.
std::array<uint8_t, 32> DestroyNotify(uint32_t window, uint8_t type = 17) {
    // A core X event is 32 bytes long. The window ids are copied in the machine's own byte order,
    // as xcb hands them to a client.
    std::array<uint8_t, 32> event{};
    event[0] = type;
    std::memcpy(event.data() + 4, &window, 4);  // the window told (the same one here)
    std::memcpy(event.data() + 8, &window, 4);  // the window destroyed
    return event;
}

// Hands the bytes to the installed native event filters without the X server, so the real window
// still exists there. True means that a filter kept the event from going further.
bool DeliverNative(std::array<uint8_t, 32>& event) {
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result);
}

TEST_F(WindowTest, AWindowDestroyedFromOutsideEndsAsADestroyedOneDoes) {
    ShowMainWindow();
    const auto window = uint32_t(qt::MainWidget()->winId());
    // Another window's, or another event, changes nothing.
    for (auto other : {DestroyNotify(window + 1), DestroyNotify(window, 18)}) {
        // False lets Qt go on handling the event, which it needs for its other windows.
        EXPECT_FALSE(DeliverNative(other));
        // Lets anything that was put off to the event loop run before the window is looked for.
        QCoreApplication::processEvents();
        EXPECT_TRUE(HasMainWindow());
    }
    struct Case {
        const char* what;
        bool withBox;
    };
    for (const Case c : {Case{"on a screen", false}, Case{"with a message box up", true}}) {
        SCOPED_TRACE(c.what);
        // The first case has taken the window away, so the second needs a new one.
        if (!HasMainWindow()) {
            ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
        }
        ShowMainWindow();
        ClearMessageQueue();
        // X sets the top bit of the type when a client sent the event: 17 | 0x80 is 145. A filter
        // that compared the whole byte with 17 would miss it.
        auto event = DestroyNotify(uint32_t(qt::MainWidget()->winId()), 17 | 0x80);  // also when sent
        if (c.withBox) {
            // The box must run its real event loop here; a scripted answer would return before the
            // window could go.
            ModalHost::SetScripted(false);
            // Fires inside the loop of the box opened on the next line. `event` is captured by
            // reference, which holds because `MessageBox` returns before it goes out of scope.
            QTimer::singleShot(20, [&event] { DeliverNative(event); });
            EXPECT_EQ(MessageBox("Open", "FYI", MB_OKCANCEL), IDCANCEL) << "the box went with its owner";
        } else {
            DeliverNative(event);
            // Without a box no loop is running, so it is turned by hand to finish the teardown.
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(HasMainWindow());
        Message m;
        EXPECT_TRUE(PeekMessage(m, WM_DESTROY, WM_DESTROY, true));
    }
}

TEST_F(WindowTest, TheIconIsSetInSizesOneXRequestHolds) {
    SetMainWindowIcon(119);
    const QIcon icon = qt::MainWidget()->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(48, 48)));
    // _NET_WM_ICON holds width, height and the pixels of each size in 32-bit units; a server
    // without big requests takes at most 65,535 units in one request, its header included.
    qint64 units = 0;
    // Each size costs two units for width and height and one for each pixel: 32x32 takes 1026 and
    // 48x48 takes 2306. A 256x256 picture alone would take 65538 and overrun the limit.
    for (const QSize& size : sizes) units += 2 + qint64(size.width()) * size.height();
    EXPECT_LT(units, 65535 - 6);
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "quillmaze");
}

TEST_F(WindowTest, CursorHidesWhileTheCounterIsNegative) {
    // Each call moves a counter by one and returns its new value; the cursor shows while the
    // counter is zero or more.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(qt::MainWidget()->cursor().shape(), Qt::BlankCursor);
    // A shape set while the cursor is hidden is remembered and must not bring it back. It appears
    // two lines further on, once the counter is at zero again.
    SetCursorShape(CursorShape::Wait);
    EXPECT_EQ(qt::MainWidget()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_EQ(qt::MainWidget()->cursor().shape(), Qt::WaitCursor);
    SetCursorShape(CursorShape::Arrow);
    EXPECT_EQ(qt::MainWidget()->cursor().shape(), Qt::ArrowCursor);
    // Positions outside the client area are kept as given, not moved to its edge.
    SetCursorPos(-3, 700);
    EXPECT_EQ(GetCursorPos(), (Point{-3, 700}));
}

TEST_F(WindowTest, ShiftStateFollowsTheKey) {
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(IsShiftDown());
    // Qt still lists Shift among the modifiers of its own release, and leaves it out of its own
    // press. Copying the event's modifiers would therefore get both wrong; the key itself has to
    // decide.
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(IsShiftDown());
}

TEST_F(WindowTest, RemovingTheBarGrowsTheClientAreaAndRedrawsIt) {
    ScreenMetrics metrics = GetScreenMetrics();
    ASSERT_GT(metrics.menuHeight, 0);
    // The bar takes its own height and a border line off the client area. With a menu height of 19
    // and a border of 1, a 300-pixel client area would become 280 high.
    const int step = metrics.menuHeight + metrics.borderHeight;
    EXPECT_EQ(ClientRect(), (Rect{0, 0, 400, 300}));

    Menu bar = MakeBar();
    SetMenuBar(bar);
    EXPECT_TRUE(HasMenuBar());
    EXPECT_EQ(GetMenuBar(), bar);
    EXPECT_EQ(ClientRect(), (Rect{0, 0, 400, 300 - step}));
    EXPECT_TRUE(HasInvalidRegion());
    // Clears the redraw the first bar caused, so the next check sees only what the second bar
    // does.
    ValidateRect(nullptr);

    // Another bar of the same height changes nothing below it.
    Menu other = MakeBar();
    SetMenuBar(other);
    EXPECT_FALSE(HasInvalidRegion());

    SetMenuBar(nullptr);
    EXPECT_FALSE(HasMenuBar());
    EXPECT_EQ(ClientRect(), (Rect{0, 0, 400, 300}));
    EXPECT_TRUE(HasInvalidRegion());
    // The strip the bar covered holds no drawing of the program's, so the background must be
    // erased and not merely painted over.
    EXPECT_TRUE(qt::InvalidNeedsErase());
    EXPECT_EQ(qt::InvalidRegion().boundingRect(), QRect(0, 0, 400, 300));
    // Detached, not destroyed: it can be put back.
    EXPECT_EQ(MenuItemCount(other), 1);
    SetMenuBar(other);
    EXPECT_EQ(ClientRect().bottom, 300 - step);
    SetMenuBar(nullptr);
    DestroyMenu(other);
    // The first bar was replaced, not destroyed, so both bars have to be destroyed here.
    DestroyMenu(bar);
}

TEST_F(WindowTest, ScreenMetricsComeFromThePrimaryScreenOrTheOverride) {
    ScreenMetrics real = GetScreenMetrics();
    EXPECT_GT(real.screenWidth, 0);
    EXPECT_GT(real.screenHeight, 0);
    EXPECT_GT(real.fullWidth, 0);
    EXPECT_LE(real.fullHeight, real.screenHeight);
    EXPECT_EQ(real.borderHeight, 1);
    // The fields are the screen's width and height, the full width and height, the menu height and
    // the border height, as the checks below read them.
    ScreenMetrics small{640, 480, 640, 452, 19, 1};
    OverrideScreenMetrics(&small);
    EXPECT_EQ(GetScreenMetrics().fullHeight, 452);
    EXPECT_EQ(GetScreenMetrics().menuHeight, 19);
    // Null ends the override and puts the real metrics back; otherwise later tests would lay out
    // against the small screen.
    OverrideScreenMetrics(nullptr);
    EXPECT_EQ(GetScreenMetrics().fullHeight, real.fullHeight);
}

TEST_F(WindowTest, PaintsAreClippedToTheInvalidRegionAndErased) {
    Dc dc = GetWindowDc();
    ASSERT_NE(dc, nullptr);
    Brush white = CreateSolidBrush(Rgb(255, 255, 255));
    // The whole area is made white first, so that pixels erased to black, filled with red and left
    // alone can be told apart.
    FillRect(dc, Rect{0, 0, 400, 300}, white);
    ReleaseDc(dc);
    QImage* fb = qt::Framebuffer();
    ASSERT_NE(fb, nullptr);
    // The mask drops the top byte of the pixel, which is not part of the colour.
    EXPECT_EQ(fb->pixel(200, 150) & 0xFFFFFF, 0xFFFFFFu) << "drawing outside a paint lands in the framebuffer";

    Rect invalid{10, 10, 50, 40};
    InvalidateRect(&invalid, true);
    Rect paintRect;
    Dc paint = BeginPaint(&paintRect);
    EXPECT_EQ(paintRect, invalid);
    EXPECT_FALSE(HasInvalidRegion()) << "beginning a paint validates";
    EXPECT_EQ(fb->pixel(20, 20) & 0xFFFFFF, 0u) << "erased to the black background";
    Brush red = CreateSolidBrush(Rgb(255, 0, 0));
    // Asks for the whole client area on purpose. The clip must cut it down to x 10 to 50 and y 10
    // to 40, so (20, 20) turns red and (60, 20) stays white.
    FillRect(paint, Rect{0, 0, 400, 300}, red);
    EndPaint(paint);
    EXPECT_EQ(fb->pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(fb->pixel(60, 20) & 0xFFFFFF, 0xFFFFFFu) << "outside the invalid region nothing changed";
    DeleteObject(red);
    DeleteObject(white);

    // With nothing invalid, a paint still gives a context that has to be ended, and an empty
    // rectangle to tell the caller that there is nothing to draw.
    Dc empty = BeginPaint(&paintRect);
    EXPECT_TRUE(paintRect.IsEmpty());
    EndPaint(empty);
    PresentWindow();
}

// Uses no fixture, since `WindowTest` would create the window this test has to do without. Drawing
// then still succeeds, so callers need not ask first whether a window exists.
TEST(NoWindowTest, ContextsDrawIntoAScratchImage) {
    ASSERT_FALSE(HasMainWindow());
    Dc dc = GetWindowDc();
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(FillRect(dc, Rect{0, 0, 10, 10}, GetStockBrush(StockBrush::White)));
    ReleaseDc(dc);
    // Not empty to begin with, so the check below proves that `BeginPaint` wrote to it.
    Rect r{1, 1, 2, 2};
    Dc paint = BeginPaint(&r);
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(r.IsEmpty());
    EndPaint(paint);
    InvalidateRect(nullptr, true);
    EXPECT_FALSE(HasInvalidRegion()) << "no window, nothing to paint";
    EXPECT_EQ(ClientRect(), Rect{});
}

// ---- presenting ----

// What the window shows on the screen now (its backing store, children included), in client
// coordinates.
QImage Shown() {
    // Reads the screen instead of the framebuffer, so a drawing that was never presented does not
    // appear. The part above the client area is cut off and the format fixed, so images can be
    // indexed by client coordinates and compared whole.
    QWidget* w = qt::MainWidget();
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
    return shot.copy(0, qt::ClientTop(), w->width(), w->height() - qt::ClientTop())
        .convertToFormat(QImage::Format_RGB32);
}

void ShowAndSettle() {
    ShowMainWindow();
    // In a helper this assertion returns from the helper only; the calling test records the
    // failure and runs on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt::MainWidget()->windowHandle()));
    QCoreApplication::processEvents();
    // The scope begins and ends a paint without drawing, which erases the area to black and leaves
    // nothing invalid.
    if (HasInvalidRegion()) {
        PaintScope paint;  // the window's black background
    }
    QCoreApplication::processEvents();
}

// A clock that looks at the screen while it is slept on.
class WatchingClock final : public ClockSource {
public:
    explicit WatchingClock(QPoint at) : at_(at) {}
    uint64_t NowMilliseconds() override { return now_; }
    // Looks at the screen before the time moves on, at the moment a real sleep would begin. Time
    // passes only here, so a sleep of 500 from 1000 ends at 1500 without any waiting; a deadline
    // already past does not turn the clock back.
    void SleepUntil(uint64_t deadline) override {
        seen = Shown().pixel(at_) & 0xFFFFFF;
        now_ = std::max(now_, deadline);
    }
    // Neither colour of the test, so a clock that was never slept on cannot pass by chance.
    QRgb seen = 0x123456;

private:
    QPoint at_;
    uint64_t now_ = 1000;
};

TEST_F(WindowTest, WhatWasDrawnShowsDuringASleep) {
    ShowAndSettle();
    // Both ways to sleep are tried, for a length and up to a time. The second reads the current
    // time when it is called, after the watching clock has been installed.
    const std::function<void()> sleeps[] = {[] { SleepMilliseconds(500); },
                                            [] { SleepUntil(NowMilliseconds() + 500); }};
    ColorRef colours[] = {Rgb(255, 0, 0), Rgb(0, 0, 255)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        {
            // The scope gives the window context back before the sleep, and nothing presents the
            // drawing explicitly. The sleep itself has to bring it to the screen.
            WindowDcScope window;
            OwnedBrush brush(CreateSolidBrush(colours[i]));
            FillRect(window.Get(), Rect{20, 20, 60, 60}, brush.get());
        }
        // No pump between the drawing and the sleep, as in an animation's flash and wait.
        WatchingClock clock(QPoint(40, 40));
        SetClockSource(&clock);
        sleeps[i]();
        // Uninstalled before `clock` goes out of scope, as the program would otherwise keep asking
        // a dead object for the time.
        SetClockSource(nullptr);
        EXPECT_EQ(clock.seen, qt::ToQColor(colours[i]).rgb() & 0xFFFFFF);
    }
}

// ---- the list box ----

// A shown list of 30 words at (100, 60)-(260, 200): more than fit, so its scroll bar works.
ListBox MakeList(Rect where = Rect{100, 60, 260, 200}) {
    ListBox box = CreateListBox(where, 1018);
    // The leading spaces leave room for the mark that replaces them when a word is found, as in "
    // * WORD25".
    for (int i = 0; i < 30; ++i) ListBoxAddString(box, "   WORD" + std::to_string(i));
    ShowListBox(box, true);
    return box;
}

// The scroll bar's place in client coordinates.
QRect ScrollBarArea(ListBox box) { return qt::ListBoxWidget(box)->geometry().translated(0, -qt::ClientTop()); }

// Pixels in the band of rows [top, bottom) and columns [left, right) that are not `background`.
int Ink(Bitmap bitmap, int left, int top, int right, int bottom, ColorRef background = 0xFFFFFF) {
    // Counts every pixel that differs from the background, whatever its colour, so a band without
    // text gives zero.
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += GetBitmapPixel(bitmap, x, y) != background;
    return n;
}

void DrawDragFrame(const Rect& r) {
    WindowDcScope window;
    // Declared after the window context, so it is undone first and the old brush is back before
    // the context is released.
    ScopedSelect gray(window.Get(), GetStockBrush(StockBrush::Gray));
    Dc dc = window.Get();
    // PATINVERT combines brush and destination by exclusive or, so the same call again restores
    // the picture. With gray, white becomes 0x7F7F7F and black 0x808080, which shows on both.
    // Where two bands overlap at a corner the pixels are inverted twice and keep their colour.
    PatBlt(dc, r.left, r.top, r.Width(), 2, PATINVERT);
    // Starts one pixel inside the right edge and is two wide, so it also covers the column at
    // `right` itself. The bottom band reaches past its edge in the same way.
    PatBlt(dc, r.right - 1, r.top, 2, r.Height(), PATINVERT);
    PatBlt(dc, r.left, r.bottom - 1, r.Width(), 2, PATINVERT);
    PatBlt(dc, r.left, r.top, 2, r.Height(), PATINVERT);
}

TEST_F(WindowTest, ACopyOfTheWindowHoldsTheListsText) {
    ShowAndSettle();
    ListBox box = MakeList();
    // Text is counted only up to here, so the scroll bar's own pixels are not taken for letters.
    const int right = ScrollBarArea(box).left();
    // Pictures go to the folder this variable names, or to the current directory if it is not set.
    const char* folder = std::getenv("QM_TEST_OUTPUT");
    ASSERT_TRUE(SaveWindowSurfacePng(std::string(folder ? folder : ".") + "/window_listbox.png"));
    OwnedBitmap copy(CopyWindowSurface());
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(Ink(copy.get(), 102, 62, right, 74), 20) << "the first word's letters";
    EXPECT_EQ(GetBitmapPixel(copy.get(), 100, 100), 0u) << "the list's border";
    EXPECT_EQ(GetBitmapPixel(copy.get(), 230, 195), 0xFFFFFFu) << "the list's background";

    // So does a copy through a window context, as copying the screen to the clipboard does.
    OwnedDc memory(CreateMemoryDc());
    OwnedBitmap target(CreateBitmap(400, 300));
    {
        // The inner scope ends the selection and releases the window context before the target's
        // pixels are read.
        ScopedSelect into(memory.get(), target.get());
        WindowDcScope window;
        ASSERT_TRUE(BitBlt(memory.get(), 0, 0, 400, 300, window.Get(), 0, 0, SRCCOPY));
    }
    // Equal counts show that copying through a context includes the list, not just the window's
    // own drawing under it.
    EXPECT_EQ(Ink(target.get(), 102, 62, right, 74), Ink(copy.get(), 102, 62, right, 74));
    DestroyListBox(box);
}

TEST_F(WindowTest, ADragFrameShowsOverTheListAndDrawnTwiceIsGone) {
    ShowAndSettle();
    ListBox box = MakeList();
    const QRect bar = ScrollBarArea(box);
    // Leaves room for the frame's edge in the middle of the bar and for a probe two pixels from
    // its left.
    ASSERT_GT(bar.width(), 4);
    PresentWindow();
    const QImage before = Shown();
    // Across the list: the top band over words and scroll bar, the right band down the bar.
    const Rect frame{80, 100, bar.left() + bar.width() / 2, 180};
    DrawDragFrame(frame);
    PresentWindow();
    const QImage once = Shown();
    const char* folder = std::getenv("QM_TEST_OUTPUT");
    once.save(QString::fromStdString(std::string(folder ? folder : ".") + "/window_listbox_frame.png"));
    // Two points on the top band, over the words and over the scroll bar, and one in each of the
    // two columns of the right band.
    const QPoint onFrame[] = {{150, 100}, {bar.left() + 2, 101}, {frame.right - 1, 140}, {frame.right, 150}};
    for (QPoint p : onFrame) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        // Exclusive or with 0x808080 on what was there before, so the check holds whatever colour
        // lies under the point.
        EXPECT_EQ(once.pixel(p) & 0xFFFFFF, (before.pixel(p) ^ 0x808080) & 0xFFFFFF) << "inverted with gray";
    }
    EXPECT_EQ(once.pixel(150, 150), before.pixel(150, 150)) << "inside the frame nothing changed";
    DrawDragFrame(frame);
    PresentWindow();
    // Compares the whole client area, so a leftover pixel anywhere, the list and its scroll bar
    // included, fails the test.
    EXPECT_TRUE(Shown() == before) << "drawn twice, the frame is gone";
    DestroyListBox(box);
}

TEST_F(WindowTest, TheListPaintsAgainWhereTheWindowPainted) {
    ShowAndSettle();
    ListBox box = MakeList();
    PresentWindow();
    InvalidateRect(nullptr, true);
    {
        PaintScope paint;  // paints nothing: the background is erased to black
    }
    OwnedBitmap copy(CopyWindowSurface());
    EXPECT_EQ(GetBitmapPixel(copy.get(), 230, 195), 0xFFFFFFu) << "the list painted itself again";
    EXPECT_GT(Ink(copy.get(), 102, 62, ScrollBarArea(box).left(), 74), 20);
    // Outside the list the erased background stays black, as the window drew nothing there.
    EXPECT_EQ(GetBitmapPixel(copy.get(), 50, 50), 0u);

    // Hidden, its area is the window's to paint again.
    ValidateRect(nullptr);
    ShowListBox(box, false);
    // `QRect` takes a width and a height where the list's `Rect` holds edges: 260 - 100 = 160 and
    // 200 - 60 = 140.
    EXPECT_TRUE(qt::InvalidRegion().contains(QRect(100, 60, 160, 140)));
    EXPECT_TRUE(qt::InvalidNeedsErase());
    EXPECT_TRUE(qt::ListBoxWidget(box)->isHidden());
    DestroyListBox(box);
}

TEST_F(WindowTest, PressesOnTheListAreTheListsUnlessItIsDisabled) {
    ShowAndSettle();
    ListBox box = MakeList();
    ClearMessageQueue();
    Mouse(QEvent::MouseButtonPress, 150, 100, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 150, 100, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(PendingMessageCount(), 0) << "a child window's clicks";
    EXPECT_EQ(GetCursorPos(), (Point{150, 100})) << "the cursor is followed over it";
    // A disabled list lets the mouse through, so the same press at the same place now reaches the
    // window's queue.
    EnableListBox(box, false);
    Mouse(QEvent::MouseButtonPress, 150, 100, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 150, 100, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Take().kind, uint32_t(WM_LBUTTONDOWN)) << "Layout Mode works on the list's place";
    EXPECT_EQ(Take().kind, uint32_t(WM_LBUTTONUP));
    EXPECT_TRUE(qt::ListBoxWidget(box)->testAttribute(Qt::WA_TransparentForMouseEvents));
    DestroyListBox(box);
}

TEST_F(WindowTest, TheScrollBarAndTheWheelScrollTheList) {
    ShowAndSettle();
    ListBox box = MakeList();
    OwnedBitmap before(CopyWindowSurface());
    QWidget* bar = qt::ListBoxWidget(box);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isEnabled()) << "more words than fit";
    // The arrow at the bottom of the bar scrolls by one line.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 3));
    // Also proves that the bar drives the list, since the click went to the bar widget and the
    // index is asked of the box.
    EXPECT_EQ(ListBoxGetTopIndex(box), 1);
    OwnedBitmap after(CopyWindowSurface());
    // Compares the first row before and after, because the index could change without the list
    // being drawn again.
    int changed = 0;
    for (int y = 62; y < 74; ++y)
        for (int x = 102; x < ScrollBarArea(box).left(); ++x)
            changed += GetBitmapPixel(before.get(), x, y) != GetBitmapPixel(after.get(), x, y);
    EXPECT_GT(changed, 0) << "the first row shows another word";

    QPointF at(150, 100 + qt::ClientTop());
    // An angle delta of 120 is one notch, and a negative one turns towards the user, which moves
    // down the list. The event goes to the main widget, which has to find the list under the
    // position.
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(qt::MainWidget(), &wheel);
    // The list stood at 1 after the arrow click, and 1 + 3 = 4.
    EXPECT_EQ(ListBoxGetTopIndex(box), 4) << "three lines a notch";
    DestroyListBox(box);
}

int g_hookCalls = 0;
bool RedText(ListBox box, ControlColours& out) {
    ++g_hookCalls;
    // Declines a box without user data, so the red text also shows that the hook was handed the
    // right box. Only the text colour is set; the background is left alone.
    if (GetListBoxUserData(box) == nullptr) return false;
    out.text = Rgb(200, 0, 0);
    return true;
}

TEST_F(WindowTest, ListBoxKeepsItemsInOrderAndFindsWholeTextsIgnoringCase) {
    ListBox box = CreateListBox(Rect{20, 30, 140, 90}, 1018);
    ASSERT_NE(box, nullptr);
    // Adding returns the index of the new item, and the order is that of adding: CAT stays behind
    // CATALOG, unsorted.
    EXPECT_EQ(ListBoxAddString(box, "   CATALOG"), 0);
    EXPECT_EQ(ListBoxAddString(box, "   CAT"), 1);
    EXPECT_EQ(ListBoxAddString(box, "   DOG"), 2);
    EXPECT_EQ(ListBoxFindStringExact(box, "   cat"), 1) << "the whole text, not a prefix";
    EXPECT_EQ(ListBoxFindStringExact(box, "   CA"), -1);
    // Returns the number of items left, not an index.
    EXPECT_EQ(ListBoxDeleteString(box, 1), 2);
    EXPECT_EQ(ListBoxInsertString(box, 1, " * cat"), 1);
    EXPECT_EQ(ListBoxText(box, 1), " * cat");
    EXPECT_EQ(ListBoxText(box, 2), "   DOG");
    EXPECT_EQ(ListBoxCount(box), 3);
    // After the insertion there are three items, so index 3 is the first one out of range. A bad
    // index gives -1 or an empty text and changes nothing.
    EXPECT_EQ(ListBoxDeleteString(box, 3), -1);
    EXPECT_EQ(ListBoxInsertString(box, 9, "x"), -1);
    EXPECT_EQ(ListBoxText(box, 7), "");
    DestroyListBox(box);
    EXPECT_EQ(ListBoxCount(box), 0) << "a destroyed box is no box";
    EXPECT_EQ(ListBoxAddString(box, "x"), -1);
}

TEST_F(WindowTest, ListBoxKeepsItsScrollPositionAcrossAMarkedWord) {
    ShowAndSettle();
    ListBox box = CreateListBox(Rect{0, 0, 120, 60}, 1018);
    for (int i = 0; i < 40; ++i) ListBoxAddString(box, "   WORD" + std::to_string(i));
    ShowListBox(box, true);
    ListBoxSetTopIndex(box, 20);
    int top = ListBoxGetTopIndex(box);
    EXPECT_EQ(top, 20);
    int index = ListBoxFindStringExact(box, "   word25");
    ASSERT_EQ(index, 25);
    // A word is marked by deleting it and inserting the new text at the same index. Either step
    // may move the list, so the top index is read beforehand and set again afterwards.
    ListBoxDeleteString(box, index);
    ListBoxInsertString(box, index, " * WORD25");
    ListBoxSetTopIndex(box, top);
    EXPECT_EQ(ListBoxGetTopIndex(box), 20);
    EXPECT_EQ(ListBoxText(box, 25), " * WORD25");
    // Never past the last page: the last word ends at the bottom.
    ListBoxSetTopIndex(box, 39);
    EXPECT_LT(ListBoxGetTopIndex(box), 39);
    // Forty words in a box 60 pixels high show only a few at a time, so the last page still begins
    // close to the end.
    EXPECT_GT(ListBoxGetTopIndex(box), 30);
    DestroyListBox(box);
}

TEST_F(WindowTest, ListBoxTakesItsColoursFromTheHookAndFollowsTheBar) {
    ShowAndSettle();
    SetControlColourHook(&RedText);
    // The counter is a global, so it is set to zero before the box can paint.
    g_hookCalls = 0;
    // Only its address matters: it makes the user data non-null and is never read through.
    int data = 0;
    ListBox box = CreateListBox(Rect{10, 10, 130, 110}, 1018);
    SetListBoxUserData(box, &data);
    EXPECT_EQ(GetListBoxUserData(box), &data);
    ListBoxAddString(box, "   MMMM");
    SetListBoxFont(box, GetStockFont(StockFont::System));
    ShowListBox(box, true);
    OwnedBitmap copy(CopyWindowSurface());
    EXPECT_GE(g_hookCalls, 1) << "asked when it paints";
    EXPECT_GT(Ink(copy.get(), 12, 12, 60, 28), 10);
    int red = 0;
    for (int y = 12; y < 28; ++y)
        for (int x = 12; x < 60; ++x) red += GetBitmapPixel(copy.get(), x, y) == Rgb(200, 0, 0);
    // Equal counts mean that each pixel which is not white has exactly the hook's colour, so no
    // blended shades lie at the letters' edges.
    EXPECT_EQ(red, Ink(copy.get(), 12, 12, 60, 28)) << "its text in the hook's colour on white";

    QWidget* bar = qt::ListBoxWidget(box);
    ASSERT_NE(bar, nullptr);
    Menu menu = MakeBar();
    SetMenuBar(menu);
    // The list's top is 10, and its border takes one pixel more.
    EXPECT_EQ(bar->y(), 11 + qt::ClientTop()) << "client coordinates start below the bar";
    // The list's right edge, 130, is exclusive and column 129 is the border, which leaves 128.
    // `QRect::right()` names the last column inside.
    EXPECT_EQ(bar->geometry().right(), 128) << "inside the border, on the right";
    MoveListBox(box, Rect{0, 5, 50, 25});
    EXPECT_EQ(bar->geometry().top(), 6 + qt::ClientTop());
    // The new list is 25 - 5 = 20 high, less one pixel of border above and one below.
    EXPECT_EQ(bar->height(), 18);
    // The hook is set for the whole program, not for this box, so it is removed before the test
    // ends.
    SetControlColourHook(nullptr);
    DestroyListBox(box);
    SetMenuBar(nullptr);
    DestroyMenu(menu);
}

}  // namespace
