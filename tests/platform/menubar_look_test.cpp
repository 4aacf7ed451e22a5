// The menu bar is drawn with the desktop's colours over the black window: its text must show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/Menus.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"

namespace qm::platform {
namespace {

TEST(MenuBarLook, BarShowsLightWithDarkTextOnTheBlackWindow) {
    static int argc = 1;
    static char name[] = "menubar_look_test";
    static char* argv[] = {name, nullptr};
    InitPlatform(argc, argv);
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 400, 300));
    Menu bar = CreateMenuBar();
    Menu file = CreatePopupMenu();
    AppendMenuItem(file, 121, "E&xit\tCtrl-Q");
    AppendPopup(bar, file, "&File");
    SetMenuBar(bar);
    ShowMainWindow();
    qt::PumpNativeEvents();

    QImage shot = qt::MainWidget()->grab().toImage();
    const int barHeight = GetScreenMetrics().menuHeight;
    int light = 0, dark = 0;
    for (int y = 0; y < barHeight; ++y)
        for (int x = 0; x < 60; ++x) {
            int v = qGray(shot.pixel(x, y));
            if (v > 160) ++light;
            if (v < 90) ++dark;
        }
    EXPECT_GT(light, barHeight * 30);  // mostly a light background
    EXPECT_GT(dark, 5);                // with the dark letters of "File"
    // Below the bar the window stays black.
    EXPECT_EQ(qGray(shot.pixel(200, 200)), 0);

    SetMenuBar(nullptr);
    DestroyMenu(bar);
    DestroyMainWindow();
}

}  // namespace
}  // namespace qm::platform
