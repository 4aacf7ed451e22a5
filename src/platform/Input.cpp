// Input translated into the queue: keys as virtual-key codes with their key data, button presses
// with client coordinates; the cursor position, the cursor itself and the key and button state;
// and input kept back while a sound plays synchronously, handed over afterwards.
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {
namespace {

constexpr uint16_t kVkF4 = VK_F1 + 3;

InputPart& Input() { return State().input; }

// Punctuation as the classic US-layout codes; shifted symbols map to their unshifted key.
uint16_t PunctuationKey(int key) {
    switch (key) {
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return 0xBA;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return 0xBB;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 0xBC;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 0xBD;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 0xBE;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 0xBF;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return 0xC0;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 0xDB;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return 0xDC;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 0xDD;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return 0xDE;
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        case Qt::Key_Percent: return '5';
        case Qt::Key_AsciiCircum: return '6';
        case Qt::Key_Ampersand: return '7';
        case Qt::Key_Asterisk: return '8';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_ParenRight: return '0';
        default: return 0;
    }
}

uint16_t KeypadKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: return 0;  // navigation keys of the keypad (Num Lock off) are the plain ones
    }
}

bool IsExtendedKey(int key, Qt::KeyboardModifiers modifiers) {
    bool keypad = modifiers & Qt::KeypadModifier;
    switch (key) {
        case Qt::Key_Enter:
        case Qt::Key_Slash: return keypad;
        case Qt::Key_Insert:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: return !keypad;
        default: return false;
    }
}

// The modifiers held once this key event has happened: Qt reports a modifier key's own press and
// release inconsistently across platforms, so the key itself decides.
Qt::KeyboardModifiers ModifiersAfter(int key, Qt::KeyboardModifiers reported, bool press) {
    Qt::KeyboardModifiers m = reported & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Qt::KeyboardModifier own = Qt::NoModifier;
    if (key == Qt::Key_Shift)
        own = Qt::ShiftModifier;
    else if (key == Qt::Key_Control)
        own = Qt::ControlModifier;
    else if (key == Qt::Key_Alt)
        own = Qt::AltModifier;
    if (own != Qt::NoModifier) m.setFlag(own, press);
    return m;
}

uint64_t KeyModBits(Qt::KeyboardModifiers m) {
    uint64_t bits = 0;
    if (m & Qt::ShiftModifier) bits |= KEYMOD_SHIFT;
    if (m & Qt::ControlModifier) bits |= KEYMOD_CONTROL;
    if (m & Qt::AltModifier) bits |= KEYMOD_ALT;
    return bits;
}

uint64_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers m) {
    uint64_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (m & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (m & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// A key the table above has no code for still reaches the screens ("press any key" means any
// key). A character key of another layout (é, a Cyrillic letter; Qt names those by their
// character) becomes VK_PACKET, the code the classic keyboard gives a character that has no key
// of its own; anything else (a media key, a key Qt cannot name) becomes 0xFF, the classic code of
// a key without a mapping. Neither is a letter A-Z or an accelerator key, so nothing mistakes one
// for a hint or a command, and press and release of one key always carry the same code.
constexpr uint16_t kVkPacket = 0xE7;
constexpr uint16_t kVkUnmapped = 0xFF;

uint16_t CodeWithoutOwnKey(int key) {
    if (key > 0 && key < Qt::Key_Escape) return kVkPacket;  // Qt's codes below Escape are characters
    return kVkUnmapped;
}

}  // namespace

uint16_t VirtualKeyFor(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        if (uint16_t k = KeypadKey(key)) return k;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return uint16_t(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Clear: return 0x0C;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt:
        case Qt::Key_AltGr: return VK_MENU;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_CapsLock: return VK_CAPITAL;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Print: return 0x2C;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Meta:
        case Qt::Key_Super_L: return 0x5B;
        case Qt::Key_Super_R: return 0x5C;
        case Qt::Key_Menu: return 0x5D;
        case Qt::Key_NumLock: return VK_NUMLOCK;
        case Qt::Key_ScrollLock: return VK_SCROLL;
        default: break;
    }
    if (uint16_t punctuation = PunctuationKey(key)) return punctuation;
    return CodeWithoutOwnKey(key);
}

bool IsSystemKey(uint16_t vk, Qt::KeyboardModifiers held) {
    bool alt = (held & Qt::AltModifier) || vk == VK_MENU;
    return vk == VK_F10 || (alt && !(held & Qt::ControlModifier));
}

namespace {

void ApplyKeyEvent(QKeyEvent* event, bool press) {
    // Qt reports an automatic repeat as release-press pairs; the classic keyboard only repeats the
    // press, so the releases in between would make a held key look let go.
    if (!press && event->isAutoRepeat()) return;
    InputPart& input = Input();
    input.modifiers = ModifiersAfter(event->key(), event->modifiers(), press);
    uint16_t vk = VirtualKeyFor(event->key(), event->modifiers());
    // The modifiers recorded are those held once the key went down or up (a modifier's own included).
    Qt::KeyboardModifiers held = input.modifiers;
    bool alt = (held & Qt::AltModifier) || vk == VK_MENU;
    bool system = IsSystemKey(vk, held);
    if (system && vk == kVkF4 && (held & Qt::AltModifier)) {
        // Alt+F4 is the window system's, as a desktop's window manager takes it: a close request,
        // queued where the key was, so that input typed after it goes with the window.
        if (press && !event->isAutoRepeat()) PostMessage(WM_CLOSE, 0, 0);
        return;
    }

    int64_t data = 1;
    data |= int64_t(event->nativeScanCode() & 0xFF) << 16;
    if (IsExtendedKey(event->key(), event->modifiers())) data |= KEYDATA_EXTENDED;
    if (alt && system) data |= KEYDATA_ALT_HELD;
    if (press && event->isAutoRepeat()) data |= KEYDATA_PREVIOUS_DOWN;
    if (!press) data |= KEYDATA_PREVIOUS_DOWN | KEYDATA_RELEASED;

    if (!press && !input.keysDown.test(vk & 0xFF)) return;
    input.keysDown.set(vk & 0xFF, press);
    uint32_t kind = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    uint64_t wParam = MakeKeyWParam(vk, KeyModBits(held));
    // Qt names a character key by its character (the capital, for a letter), press and release.
    if (vk == kVkPacket && event->key() < 0x10000) wParam |= uint64_t(event->key()) << 16;
    PostMessage(kind, wParam, data);
}

void ApplyMouseEvent(QMouseEvent* event, QPoint p, bool doubleClick) {
    InputPart& input = Input();
    input.cursor = Point{p.x(), p.y()};
    input.modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    uint32_t kind = 0;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event->button() == Qt::LeftButton) {
                input.leftHeld = true;
                kind = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            } else if (event->button() == Qt::RightButton) {
                kind = doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (event->button() == Qt::LeftButton) {
                input.leftHeld = false;
                kind = WM_LBUTTONUP;
            } else if (event->button() == Qt::RightButton) {
                kind = WM_RBUTTONUP;
            }
            break;
        default: break;  // moves only move the cursor
    }
    if (kind == 0) return;
    // A press on the scrolling list belongs to the list, as clicks on a child window do.
    bool press = kind != WM_LBUTTONUP && kind != WM_RBUTTONUP;
    if (press && !input.listHasPress && event->buttons() == event->button() && ListBoxTakesMouse(p))
        input.listHasPress = true;
    if (input.listHasPress) {
        if (event->buttons() == Qt::NoButton) input.listHasPress = false;
        return;
    }
    PostMessage(kind, MouseFlags(event->buttons(), event->modifiers()), MakeLParam(p.x(), p.y()));
}

void ApplyWheelEvent(QWheelEvent* event, QPoint p) {
    // Not during a drag: what the drag drew over the list must stay as it was drawn.
    if (Input().leftHeld) return;
    ScrollListBoxAt(p, event->angleDelta().y());
}

void ApplyDeactivation() {
    // The release may happen in another window and never reach us; a drag must not wait for it.
    InputPart& input = Input();
    input.leftHeld = false;
    input.listHasPress = false;
    input.modifiers = Qt::NoModifier;
}

// More kept than this, and the oldest is handed over at once: a long sound does not gather input
// without end (moves in a row are kept as one, so this is keys and clicks).
constexpr size_t kMostHeld = 1024;

bool Holding() {
    const InputPart& input = Input();
    return input.holding > 0 || !input.held.empty();
}

bool IsMove(const HeldInput& item) {
    return item.kind == HeldInput::Kind::Mouse && item.event->type() == QEvent::MouseMove;
}

void Apply(const HeldInput& item) {
    switch (item.kind) {
        case HeldInput::Kind::Key: ApplyKeyEvent(static_cast<QKeyEvent*>(item.event.get()), item.flag); break;
        case HeldInput::Kind::Mouse:
            ApplyMouseEvent(static_cast<QMouseEvent*>(item.event.get()), item.client, item.flag);
            break;
        case HeldInput::Kind::Wheel: ApplyWheelEvent(static_cast<QWheelEvent*>(item.event.get()), item.client); break;
        case HeldInput::Kind::Deactivation: ApplyDeactivation(); break;
    }
}

void Hold(HeldInput item) {
    std::deque<HeldInput>& held = Input().held;
    // Only where the cursor ended up matters to the loops that read it.
    if (IsMove(item) && !held.empty() && IsMove(held.back())) {
        held.back() = std::move(item);
        return;
    }
    if (held.size() >= kMostHeld) {
        const HeldInput oldest = std::move(held.front());
        held.pop_front();
        Apply(oldest);
    }
    held.push_back(std::move(item));
}

}  // namespace

void HandleKeyEvent(QKeyEvent* event, bool press) {
    event->accept();
    if (Holding())
        Hold(HeldInput{HeldInput::Kind::Key, std::unique_ptr<QEvent>(event->clone()), {}, press});
    else
        ApplyKeyEvent(event, press);
}

void HandleMouseEvent(QMouseEvent* event, QPoint p, bool doubleClick) {
    event->accept();
    if (Holding())
        Hold(HeldInput{HeldInput::Kind::Mouse, std::unique_ptr<QEvent>(event->clone()), p, doubleClick});
    else
        ApplyMouseEvent(event, p, doubleClick);
}

void HandleWheelEvent(QWheelEvent* event, QPoint p) {
    event->accept();
    if (Holding())
        Hold(HeldInput{HeldInput::Kind::Wheel, std::unique_ptr<QEvent>(event->clone()), p, false});
    else
        ApplyWheelEvent(event, p);
}

void HandleDeactivation() {
    if (Holding())
        Hold(HeldInput{});
    else
        ApplyDeactivation();
}

InputHold::InputHold() { ++Input().holding; }
InputHold::~InputHold() { --Input().holding; }

bool HasHeldInput() { return !Input().held.empty(); }

bool HandOverHeldInput() {
    InputPart& input = Input();
    if (input.holding > 0 || input.held.empty() || input.handedOverUnseen) return false;
    const HeldInput oldest = std::move(input.held.front());
    input.held.pop_front();
    Apply(oldest);
    input.handedOverUnseen = true;
    return true;
}

void HeldInputLookedAt() { Input().handedOverUnseen = false; }

void DropHeldInput() {
    Input().held.clear();
    Input().handedOverUnseen = false;
}

void ApplyCursor() {
    QWidget* w = MainWidget();
    if (!w) return;
    const InputPart& input = Input();
    if (input.cursorCount < 0)
        w->setCursor(Qt::BlankCursor);
    else
        w->setCursor(input.shape == CursorShape::Wait ? Qt::WaitCursor : Qt::ArrowCursor);
}

}  // namespace qt

Point GetCursorPos() { return qt::Input().cursor; }

void SetCursorPos(int x, int y) { qt::Input().cursor = Point{x, y}; }

int ShowCursor(bool show) {
    int& count = qt::Input().cursorCount;
    count += show ? 1 : -1;
    qt::ApplyCursor();
    return count;
}

void SetCursorShape(CursorShape shape) {
    qt::Input().shape = shape;
    qt::ApplyCursor();
}

bool IsShiftDown() { return qt::Input().modifiers & Qt::ShiftModifier; }
bool IsControlDown() { return qt::Input().modifiers & Qt::ControlModifier; }
bool IsLeftButtonHeld() { return qt::Input().leftHeld; }

}  // namespace qm::platform
