// Internal to the platform layer (Qt visible): everything the platform keeps between calls, in one
// object with a part per service. InitPlatform creates it (State() does at first use when
// something reaches the platform before that, as the build tools and the drawing tests, which
// start only Qt's application object, do), ShutdownPlatform frees it, and ResetPlatformState
// (Window.h) gives tests fresh parts in place; the parts' addresses never change while it lives.
// Program code never includes this.
//
// What stays outside: constants of the process that no run changes (the stock drawing objects,
// the real clock's start, the program's resource bundle registered once), counters that make
// names never used twice (resource library roots, probe files).
#pragma once

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"

class QApplication;
class QEvent;

namespace qm::platform::qt {

// The Qt application object the platform made (null when the caller made its own), and the
// message handler QuietToolkitNotices passes on to (null while it is not installed). A reset
// keeps both: Qt has one of each per process.
struct ToolkitPart {
    QApplication* application = nullptr;
    QtMessageHandler previousHandler = nullptr;
};

// The main window (Window.cpp).
struct WindowPart {
    QPointer<QWidget> widget;
    WindowProcedure procedure = nullptr;
    int paintingPending = 0;  // PaintPendingNow running: a modal the paint opens must not paint again
    Menu bar = nullptr;       // the attached bar, also remembered while there is no window
    std::optional<ScreenMetrics> metricsOverride;  // tests
    int measuredMenuHeight = 0;
    int zoom = 1;          // of the window while there is one
    int zoomOverride = 0;  // tests
};

// The client area's framebuffer and what is invalid or drawn on it (WindowSurface.cpp).
struct SurfacePart {
    QImage framebuffer;
    QImage shown;  // null while the window is not scaled
    int scale = 1;
    bool hasFramebuffer = false;
    QRegion invalid;
    bool erase = false;
    QRegion dirty;   // drawn but not yet shown, program pixels
    QImage scratch;  // drawn into while there is no main window
};

// An input event kept back while a sound plays synchronously: a copy of Qt's event and what the
// window had worked out of it when it arrived (Input.cpp).
struct HeldInput {
    enum class Kind { Key, Mouse, Wheel, Deactivation } kind = Kind::Deactivation;
    std::unique_ptr<QEvent> event;  // null for a deactivation
    QPoint client;                  // mouse and wheel: the client point
    bool flag = false;              // key: a press; mouse: a double click
};

// The cursor, the keys and the buttons as input last left them (Input.cpp).
struct InputPart {
    Point cursor;
    Qt::KeyboardModifiers modifiers;
    bool leftHeld = false;
    bool listHasPress = false;  // the buttons went down on a list box: their releases are its too
    // Keys whose press was queued: a release is queued only after its press, so the release of a
    // key that went down in the menu bar or a dialog never reaches a screen.
    std::bitset<256> keysDown;
    int cursorCount = 0;
    CursorShape shape = CursorShape::Arrow;
    // While a sound plays synchronously, input is kept here instead of reaching the state above and
    // the queue; afterwards the queue's pump hands it over, oldest first, and what arrives meanwhile
    // queues up behind it.
    int holding = 0;
    std::deque<HeldInput> held;
    bool handedOverUnseen = false;  // the program has not looked since the last hand-over
};

// The program's message queue (Messages.cpp).
struct QueuePart {
    std::deque<Message> messages;
    bool quitPosted = false;
    int exitCode = 0;
    bool ownerGone = false;  // the main window was destroyed: its messages go nowhere
    // One timer serves every wait (a child of the application object, which frees it); a reset
    // keeps it.
    QPointer<QTimer> waitTimer;
};

// Menus by handle (Menus.cpp). A handle is a number, never an address, and never given twice in
// a process (a reset keeps the count): one kept after its menu was destroyed stays invalid.
struct MenuEntry {
    bool isBar = false;
    QPointer<QWidget> widget;  // a QMenuBar or a QMenu; owned here
};
struct MenusPart {
    std::unordered_map<uintptr_t, MenuEntry> menus;
    uintptr_t lastHandle = 0x1000;
    MenuInitHook initHook = nullptr;
    const QEvent* passedOnByBar = nullptr;  // a key press a bar did not use, on its way to the window
};

// The scrolling lists, oldest first (ListBox.cpp).
struct ListBoxesPart {
    std::vector<ListBox> boxes;
    ControlColourHook colourHook = nullptr;
};

// The modal host's scripts and records (ModalHost.cpp), the dialogs open now (Dialogs.cpp) and
// the folder the file dialogs remember (CommonDialogs.cpp).
struct ModalsPart {
    bool scripted = false;
    std::deque<ModalAnswer> answers;
    std::vector<ModalRecord> shown;
    uint64_t generation = 0;
    int depth = 0;
    std::vector<DialogObject*> openDialogs;
    std::string fileDialogFolder;
};

// The sound that plays or last played, and a test's recorder or stand-in output (Sound.cpp),
// which a reset keeps: each is installed for the life of its owner.
class AudioOutput;
struct Playback;
struct PlaybackDeleter {
    void operator()(Playback* playback) const;
};
struct SoundPart {
    std::unique_ptr<Playback, PlaybackDeleter> playback;
    SoundRecorder* recorder = nullptr;
    AudioOutput* output = nullptr;  // null: the default audio device
};

struct ClockPart {
    ClockSource* source = nullptr;  // null: the real clock
};

struct ClipboardPart {
    bool open = false;
};

struct PrintingPart {
    int lastError = 0;  // of the last failed job bracket
};

struct PlatformState {
    ToolkitPart toolkit;
    WindowPart window;
    SurfacePart surface;
    InputPart input;
    QueuePart queue;
    MenusPart menus;
    ListBoxesPart listBoxes;
    ModalsPart modals;
    SoundPart sound;
    ClockPart clock;
    ClipboardPart clipboard;
    PrintingPart printing;
};

// The platform's state, made at first use if InitPlatform has not made it yet.
PlatformState& State();
// Frees the state (ShutdownPlatform, once everything it holds of Qt is gone).
void FreeState();
// Gives the toolkit's messages back to the handler QuietToolkitNotices found (ToolkitMessages.cpp;
// ShutdownPlatform, before the state goes).
void RestoreToolkitMessages();

}  // namespace qm::platform::qt
