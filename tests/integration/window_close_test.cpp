// Closing the main window by the desktop's means (its close button, Alt+F4) takes File > Exit's
// way: the questions about unsaved layouts come first, and what they keep is in the file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "print/PrintLayout.h"
#include "shell/DocumentServices.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/Pump.h"
#include "support/ScriptedMouse.h"

namespace qm {
namespace {

using namespace platform;

// Closes the main window with unsaved layout changes and checks both the question asked and the
// file left behind. A test opens an example, drags a box, queues the answer, closes the window and
// pumps messages until the program ends. The answer has to be queued before closing, because the
// question comes up during it. The file is then read through a separate PuzzleDocument, so the
// result does not rest on what the screen holds in memory.
constexpr int kQuestionText = 1000;

// Posting only queues the command; the pump carries it out, so callers can look at the new state
// at once.
void Command(CommandId id) {
    PostMessage(WM_COMMAND, uint64_t(IdOf(id)), 0);
    test::PumpAll();
}

// The steps are scripted first and played while the pump runs. A failed ASSERT leaves only this
// function, so callers check for themselves that the box moved.
void DragFrom(Point client, int dx, int dy) {
    test::ScriptedMouse mouse;
    mouse.Press(client);
    mouse.MoveTo({client.x + dx, client.y + dy});
    mouse.Release();
    mouse.Start();
    test::PumpAll();
    ASSERT_TRUE(mouse.Done());
}

// The window manager's close button.
void CloseButton() { qt::MainWidget()->close(); }

void AltF4() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &release);
}

// Answers Yes and notes the question asked.
ModalAnswer YesTo(std::vector<std::string>& asked) {
    // The callback runs while the dialog is open, so it reads the text before the click closes it.
    // `asked` is held by reference and must outlive the queued answer.
    return ModalAnswer(IDOK, [&asked](Dialog d) {
        asked.push_back(GetDialogItemText(d, kQuestionText));
        ClickDialogButton(d, IDOK);
    });
}

// The member pointer picks the record to load, and its type fixes Record. If no record is read, a
// default one is returned instead of dereferencing an empty result.
template <class Record>
Record ReadBack(const std::string& path, RecordLoad<Record> (PuzzleDocument::*load)()) {
    RecordingDocumentUi ui;
    BitmapPictureCodec codec{nullptr};
    PuzzleDocument document(Files(), ui, codec);
    document.OpenForReading(path);
    RecordLoad<Record> read = (document.*load)();
    return read.record ? *read.record : Record{};
}

class WindowCloseTest : public test::ProgramFixture {};

TEST_F(WindowCloseTest, ClosingInLayoutModeAfterAMoveAsksAndKeepsTheLayout) {
    struct Case {
        const char* name;
        void (*close)();
    };
    for (const Case& c : {Case{"close button", &CloseButton}, Case{"Alt+F4", &AltF4}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
        PuzzleScreen* screen = OpenExample("Weather.qmz");
        ASSERT_NE(screen, nullptr);
        const std::string path = screen->state.file.path;
        Command(CommandId::LayoutMode);
        // A copy, so it keeps the position from before the drag.
        const Rect list = screen->state.file.puzzleRecord()->listBox;
        // The box is relative to the play area and the mouse takes client coordinates, hence the
        // sum; 4 more pixels put the press inside the box.
        DragFrom({App().playArea.left + list.left + 4, App().playArea.top + list.top + 4}, 8, 5);
        const Rect moved = screen->state.file.puzzleRecord()->listBox;
        // Without a real move there would be no change to ask about.
        ASSERT_NE(moved, list);

        std::vector<std::string> asked;
        ModalHost::QueueAnswer(YesTo(asked));
        c.close();
        EXPECT_TRUE(test::PumpAll()) << "the program ends";
        // Comparing the whole list also catches a question asked twice.
        EXPECT_EQ(asked, std::vector<std::string>{"Save changes to this layout?"});
        EXPECT_EQ(ReadBack(path, &PuzzleDocument::LoadPZO).listBox, moved);
        // The loop would be over; for the next case the start screen comes back.
        ModalHost::ClearAnswers();
        PostSwitchRequest(StartScreenCode);
        test::PumpAll();
    }
}

TEST_F(WindowCloseTest, ClosingThePrintLayoutAfterMovingTheTitleAsksAndKeepsIt) {
    PuzzleScreen* screen = OpenExample("Planets.qmz");
    ASSERT_NE(screen, nullptr);
    const std::string path = screen->state.file.path;
    Command(CommandId::PrintLayout);
    ASSERT_EQ(screen->state.mode, PuzzleMode::PrintLayout);
    const Rect title = screen->state.file.printLayoutRecord()->titleBox;
    // The title box is in layout units, the mouse in pixels of the scaled preview.
    const double scale = PreviewScale(screen->state);
    // Presses 3 units inside the title's corner; adding 0.5 rounds to the nearest pixel. With left
    // 50 and scale 0.35, 53 * 0.35 + 0.5 is 19.05, so 19. The drag distance is in pixels and is
    // not scaled.
    DragFrom({App().playArea.left + int((title.left + 3) * scale + 0.5),
              App().playArea.top + int((title.top + 3) * scale + 0.5)},
             30, 20);
    const Rect moved = screen->state.file.printLayoutRecord()->titleBox;
    ASSERT_NE(moved, title);

    std::vector<std::string> asked;
    ModalHost::QueueAnswer(YesTo(asked));
    CloseButton();
    EXPECT_TRUE(test::PumpAll()) << "the program ends";
    EXPECT_EQ(asked, std::vector<std::string>{"Save Print Layout?"});
    EXPECT_EQ(ReadBack(path, &PuzzleDocument::LoadPLO).titleBox, moved);
}

TEST_F(WindowCloseTest, ClosingTheStartScreenEndsTheProgram) {
    // No puzzle is open and no answer is queued: closing must end the program without a question.
    CloseButton();
    EXPECT_TRUE(test::PumpAll());
}

}  // namespace
}  // namespace qm
