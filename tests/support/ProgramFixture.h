// The whole program started offscreen with a home folder of its own and every modal scripted,
// on the start screen; for tests that go to the puzzle screen through the queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/PuzzleScreen.h"
#include "app/Screens.h"
#include "app/StartScreen.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "support/FreshContext.h"
#include "support/Pump.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm::test {

class ProgramFixture : public ::testing::Test {
protected:
    FreshContext context;
    TempDir home;

    void SetUp() override {
        const char* old = std::getenv("QUILLMAZE_HOME");
        oldHome_ = old ? old : "";
        ::setenv("QUILLMAZE_HOME", home.Path().c_str(), 1);
        ResetScriptedModals();
        ResetFileDialogs();
        RegisterScreens();
        ASSERT_TRUE(StartUp());
        PumpAll();  // the title screen hands over to the start screen
        ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    }
    void TearDown() override {
        ShutDown();
        platform::ResetPlatformState();
        ResetFileDialogs();
        ::setenv("QUILLMAZE_HOME", oldHome_.c_str(), 1);
    }

    // A key on the start screen opens the puzzle screen, which takes the queued answers.
    PuzzleScreen* GoToPuzzleScreen() {
        platform::PostMessage(platform::WM_KEYDOWN, 'A', 1);
        PumpAll();
        return dynamic_cast<PuzzleScreen*>(App().currentScreen.get());
    }
    std::string Puzzles() const { return (home.Path() / "Quillmaze" / "Puzzles").string(); }

    // The example puzzle `name` copied into the home's puzzle folder and opened there.
    PuzzleScreen* OpenExample(const char* name) {
        const std::filesystem::path folder = Puzzles();
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(BuiltExamples() / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
        platform::ModalHost::QueueAnswer(platform::ModalAnswer::ChosenFile((folder / name).string()));
        return GoToPuzzleScreen();
    }
    // The test lives in <build>/tests/<group>/, the examples in <build>/src/Puzzles/.
    static std::filesystem::path BuiltExamples() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / ".." / "src" / "Puzzles";
    }

private:
    std::string oldHome_;
};

}  // namespace qm::test
