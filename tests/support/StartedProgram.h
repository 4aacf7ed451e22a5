// The program started offscreen with the case's own context and every modal scripted, its title
// screen dropped from the queue so no screen is shown; for tests that put a screen or a puzzle
// together by hand. A fixture that owns what a screen points into tears that down first.
#pragma once

#include <gtest/gtest.h>

#include "app/Screens.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "support/FreshContext.h"
#include "support/ScriptedModals.h"

namespace qm::test {

class StartedProgram : public ::testing::Test {
protected:
    FreshContext context_;

    void SetUp() override {
        ResetScriptedModals();
        RegisterScreens();
        ASSERT_TRUE(StartUp());
        platform::ClearMessageQueue();  // no title screen here
    }
    void TearDown() override {
        App().currentScreen.reset();
        ShutDown();
        platform::ResetPlatformState();
    }
};

}  // namespace qm::test
