// Include in exactly one file of a test executable that needs the platform: it starts the
// platform (its state and the Qt application object) before the first test and ends it after
// the last. Between tests, fixtures put the platform back with ResetPlatformState (Window.h).
#pragma once

#include <gtest/gtest.h>

#include "platform/Window.h"

namespace qm::test {

class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillmaze-test";
        static char* argv[] = {name, nullptr};
        platform::InitPlatform(argc, argv);
    }
    void TearDown() override { platform::ShutdownPlatform(); }
};

inline ::testing::Environment* const kPlatformEnvironment =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace qm::test
