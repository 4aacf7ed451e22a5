// The one platform state: made, reset and freed here.
#include "platform/qt/PlatformState.h"

#include <utility>

#include "platform/Window.h"
#include "platform/qt/SoundInternal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {
namespace {

// A plain pointer, not a static object: nothing is destroyed behind the program's back at exit,
// and a call that reaches the platform after ShutdownPlatform (a destructor at exit) still finds
// a state.
PlatformState* g_state = nullptr;

}  // namespace

PlatformState& State() {
    if (!g_state) g_state = new PlatformState;
    return *g_state;
}

void FreeState() {
    delete g_state;
    g_state = nullptr;
}

}  // namespace qt

void ResetPlatformState() {
    qt::PlatformState& s = qt::State();
    // The program's side has ended first: nothing of the program hears of what goes here.
    s.window.procedure = nullptr;
    qt::ReleaseSoundOutput();
    DestroyMainWindow();
    qt::DestroyAllListBoxes();
    qt::DestroyAllMenus();

    // Kept: handles are never given twice, a modal still open never fills in a new record, the
    // wait timer belongs to the application object, and a sound recorder or a stand-in audio
    // output is installed for the life of the test's object that installed it, which takes it away
    // itself.
    const uintptr_t lastHandle = s.menus.lastHandle;
    const uint64_t generation = s.modals.generation;
    QPointer<QTimer> waitTimer = s.queue.waitTimer;
    SoundRecorder* recorder = s.sound.recorder;
    qt::AudioOutput* output = s.sound.output;
    s.window = {};
    s.surface = {};
    s.input = {};
    s.queue = {};
    s.queue.waitTimer = waitTimer;
    s.menus = {};
    s.menus.lastHandle = lastHandle;
    s.listBoxes = {};
    s.modals = {};
    s.modals.generation = generation + 1;
    s.sound = {};
    s.sound.recorder = recorder;
    s.sound.output = output;
    s.clock = {};
    s.clipboard = {};
    s.printing = {};
}

}  // namespace qm::platform
