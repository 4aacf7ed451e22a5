// Layout Mode on the puzzle screen through the message queue, the real mouse and the modal host:
// what No puts back and what Yes keeps, the screen picture's erase among them, read back from the
// file itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>
#include <string>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "document/ChunkDirectory.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "shell/DocumentServices.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/Pump.h"
#include "support/ScriptedMouse.h"

namespace qm {
namespace {

using namespace platform;

constexpr int kYesNoDialog = 105;

void Command(CommandId id) {
    PostMessage(WM_COMMAND, uint64_t(IdOf(id)), 0);
    test::PumpAll();
}

ModalAnswer Yes() {
    return ModalAnswer(IDOK, [](Dialog d) { ClickDialogButton(d, IDOK); });
}
ModalAnswer No() { return ModalAnswer(IDCANCEL); }

Point Client(Point area) { return Point{area.x + App().playArea.left, area.y + App().playArea.top}; }

void ShiftClick(Point client) {
    QPointF p(qt::ToWindowPoint(QPoint(client.x, client.y)));
    QMouseEvent press(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(qt::MainWidget(), &release);
    test::PumpAll();
}

// Presses inside `box` (play area), moves by (dx, dy) and lets go.
void Drag(const Rect& box, int dx, int dy) {
    const Point from = Client({box.left + 4, box.top + 4});
    test::ScriptedMouse mouse;
    mouse.Press(from);
    mouse.MoveTo({from.x + dx, from.y + dy});
    mouse.Release();
    mouse.Start();
    test::PumpAll();
    ASSERT_TRUE(mouse.Done());
}

// What the file on disk holds, read by a document of its own.
struct FileView {
    RecordingDocumentUi ui;
    BitmapPictureCodec codec{nullptr};
    PuzzleDocument document{Files(), ui, codec};
    explicit FileView(const std::string& path) { document.OpenForReading(path); }
    uint32_t PictureLength() { return document.directory() ? (*document.directory())[ScreenPictureChunk].length : 0; }
    std::unique_ptr<ByteBlock> PictureBytes() { return document.LoadPictureBlock(ScreenPictureChunk); }
    Rect PictureBox() {
        RecordLoad<PuzzleRecord> load = document.LoadPZO();
        return load.record ? load.record->pictureBox : Rect{-1, -1, -1, -1};
    }
};

class LayoutModeScreenTest : public test::ProgramFixture {};

TEST_F(LayoutModeScreenTest, NoBringsAnErasedPictureBackAndOnlyASavedLayoutDropsIt) {
    PuzzleScreen* screen = OpenExample("Animals.qmz");
    ASSERT_NE(screen, nullptr);
    PuzzleState& s = screen->state;
    const std::string path = s.file.path;
    const Rect pictureBox = s.file.puzzleRecord()->pictureBox;
    ASSERT_NE(s.file.ScreenBitmap(), nullptr) << "the example shows a picture";
    const std::unique_ptr<ByteBlock> original = FileView(path).PictureBytes();
    ASSERT_NE(original, nullptr);

    // Erased, then given up.
    Command(CommandId::LayoutMode);
    ShiftClick(Client({pictureBox.left + 5, pictureBox.top + 5}));
    ASSERT_EQ(s.file.ScreenBitmap(), nullptr);
    ASSERT_EQ(s.file.puzzleRecord()->pictureBox, Rect{});
    ModalHost::ClearShown();
    ModalHost::QueueAnswer(No());
    Command(CommandId::LayoutMode);
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].templateId, kYesNoDialog);
    EXPECT_NE(s.file.ScreenBitmap(), nullptr);
    EXPECT_EQ(s.file.document->screenPicture(), s.file.parts.screenPicture()) << "the document writes it again";
    EXPECT_EQ(s.file.puzzleRecord()->pictureBox, pictureBox);

    // Another change kept with Yes: the picture is still in the file, byte for byte.
    Command(CommandId::LayoutMode);
    const Rect listBox = s.file.puzzleRecord()->listBox;
    Drag(listBox, 6, 3);
    ASSERT_NE(s.file.puzzleRecord()->listBox, listBox);
    ModalHost::QueueAnswer(Yes());
    Command(CommandId::LayoutMode);
    {
        FileView file(path);
        EXPECT_EQ(file.PictureBox(), pictureBox);
        const std::unique_ptr<ByteBlock> kept = file.PictureBytes();
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(*kept == *original);
    }

    // Erased and kept with Yes: now it is gone from the file too.
    Command(CommandId::LayoutMode);
    ShiftClick(Client({pictureBox.left + 5, pictureBox.top + 5}));
    ModalHost::QueueAnswer(Yes());
    Command(CommandId::LayoutMode);
    EXPECT_EQ(s.file.ScreenBitmap(), nullptr);
    FileView file(path);
    EXPECT_EQ(file.PictureBox(), Rect{});
    EXPECT_EQ(file.PictureLength(), 0u);
}

// Escape leaves Layout Mode without asking; the erase was the layout in memory, and the close
// writes it (the erase marked the puzzle changed): no picture comes back from the file.
TEST_F(LayoutModeScreenTest, AnErasedPictureIsGoneAfterEscape) {
    PuzzleScreen* screen = OpenExample("Animals.qmz");
    ASSERT_NE(screen, nullptr);
    const std::string path = screen->state.file.path;
    const Rect pictureBox = screen->state.file.puzzleRecord()->pictureBox;
    Command(CommandId::LayoutMode);
    ShiftClick(Client({pictureBox.left + 5, pictureBox.top + 5}));
    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    test::PumpAll();
    FileView file(path);
    EXPECT_EQ(file.PictureBox(), Rect{});
    EXPECT_EQ(file.PictureLength(), 0u);
}

}  // namespace
}  // namespace qm
