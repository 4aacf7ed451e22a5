// Layout Mode with the real window and mouse: moving and resizing the three boxes, erasing the
// picture, the drag frame, and the question whether to keep the layout.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "features/LayoutMode.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "support/FreshContext.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using namespace platform;

void Mouse(QEvent::Type type, Point client, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QPointF p(qt::ToWindowPoint(QPoint(client.x, client.y)));
    QMouseEvent e(type, p, p, Qt::LeftButton, held, mods);
    QCoreApplication::sendEvent(qt::MainWidget(), &e);
}

// Presses at `from` (client coordinates), moves through `path` while the drag's loop polls, and
// releases at the last point; then runs LayoutClick as the screen would on the press.
void DragInLayout(PuzzleState& state, Point from, std::vector<Point> path) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    int delay = 20;
    for (Point p : path) {
        QTimer::singleShot(delay, [p] { Mouse(QEvent::MouseMove, p, Qt::LeftButton); });
        delay += 20;
    }
    Point end = path.empty() ? from : path.back();
    QTimer::singleShot(delay, [end] { Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton); });
    Point area{from.x - App().playArea.left, from.y - App().playArea.top};
    LayoutClick(state, area);
    ClearMessageQueue();
}

Point Client(Point area) { return Point{area.x + App().playArea.left, area.y + App().playArea.top}; }

class LayoutModeTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    std::unique_ptr<test::HandPuzzle> puzzle;

    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 700, 520));
        App().playArea = Rect{30, 20, 670, 500};
        PuzzleRecord r = NewPuzzleRecord();
        r.listStyle = 2;
        r.pictureBox = {400, 10, 600, 110};
        puzzle = std::make_unique<test::HandPuzzle>(r);
        BeginLayoutMode(puzzle->state);
    }
    void TearDown() override {
        puzzle.reset();
        ResetPlatformState();
    }
    PuzzleRecord& record() { return puzzle->record(); }
    LayoutModeSession& session() { return *ShownLayoutMode(puzzle->state); }
};

TEST_F(LayoutModeTest, TheHandleResizesAndAPixelBesideItMoves) {
    struct Case {
        const char* name;
        Point press;  // play area, relative to the picture box's bottom-right corner
        Rect want;
    };
    const Rect box = record().pictureBox;
    const Case cases[] = {
        {"in the handle", {-1, -1}, {400, 10, 630, 140}},
        {"the handle's top-left pixel", {-15, -15}, {400, 10, 630, 140}},
        {"one pixel left of it", {-16, -1}, {430, 40, 630, 140}},
        {"one pixel above it", {-1, -16}, {430, 40, 630, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().pictureBox = box;
        session().layoutChanged = false;
        Point from = Client({box.right + c.press.x, box.bottom + c.press.y});
        DragInLayout(puzzle->state, from, {{from.x + 10, from.y + 10}, {from.x + 30, from.y + 30}});
        EXPECT_EQ(record().pictureBox, c.want);
        EXPECT_TRUE(LayoutChanged(ShownLayoutMode(puzzle->state)));
    }
}

TEST_F(LayoutModeTest, AResizePastTheLeftOrTopEdgeKeepsTheRectangle) {
    const Rect box = record().pictureBox;
    Point from = Client({box.right - 2, box.bottom - 2});
    DragInLayout(puzzle->state, from, {{from.x - 300, from.y - 10}});
    EXPECT_EQ(record().pictureBox, box);
    DragInLayout(puzzle->state, from, {{from.x - 10, from.y - 200}});
    EXPECT_EQ(record().pictureBox, box);
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(puzzle->state)));  // the picture's flags are set all the same
}

TEST_F(LayoutModeTest, OverlapsGoToTheListThenTheBoxThenThePicture) {
    record().listBox = {100, 100, 200, 200};
    record().puzzleBox = {150, 150, 350, 350};
    record().pictureBox = {180, 180, 400, 400};
    const Rect list = record().listBox, box = record().puzzleBox;
    // In all three: the list moves.
    DragInLayout(puzzle->state, Client({182, 182}), {{Client({187, 182})}});
    EXPECT_EQ(record().listBox, (Rect{list.left + 5, list.top, list.right + 5, list.bottom}));
    EXPECT_EQ(record().puzzleBox, box);
    // In the box and the picture: the box moves, the grid with it.
    DragInLayout(puzzle->state, Client({300, 300}), {{Client({300, 310})}});
    EXPECT_EQ(record().puzzleBox, (Rect{box.left, box.top + 10, box.right, box.bottom + 10}));
    // Only in the picture.
    DragInLayout(puzzle->state, Client({370, 370}), {{Client({372, 370})}});
    EXPECT_EQ(record().pictureBox.left, 182);
}

TEST_F(LayoutModeTest, ShiftClickEmptiesThePictureBoxEvenWithoutAPicture) {
    ASSERT_EQ(puzzle->state.file.ScreenBitmap(), nullptr);
    Point at = Client({450, 50});
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::ShiftModifier);
    LayoutClick(puzzle->state, Point{450, 50});
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::ShiftModifier);
    ClearMessageQueue();
    EXPECT_EQ(record().pictureBox, Rect{});
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(puzzle->state)));
}

TEST_F(LayoutModeTest, ReleasingWithoutMovingChangesNothing) {
    const PuzzleRecord before = record();
    DragInLayout(puzzle->state, Client({450, 50}), {});
    DragInLayout(puzzle->state, Client({record().listBox.left + 2, record().listBox.top + 2}), {});
    EXPECT_EQ(record(), before);
    EXPECT_FALSE(LayoutChanged(ShownLayoutMode(puzzle->state)));
}

TEST_F(LayoutModeTest, TheDragFrameDrawnTwiceRestoresTheScreen) {
    Dc dc = GetWindowDc();
    ASSERT_NE(dc, nullptr);
    FillRect(dc, Rect{0, 0, 700, 520}, GetStockBrush(StockBrush::White));
    Bitmap before = CopyWindowSurface();
    const Rect frame{50, 60, 250, 160};
    DrawDragFrame(dc, frame);
    Bitmap during = CopyWindowSurface();
    DrawDragFrame(dc, frame);
    Bitmap after = CopyWindowSurface();
    ReleaseDc(dc);
    auto pixel = [](Bitmap b, int x, int y) { return GetBitmapPixel(b, x, y); };
    // Pixels of the 2 x 2 block at (x, y) that the frame changed. (Where two bands cross, at the
    // corners, they invert twice and cancel, as on the classic system.)
    auto inverted = [&](Bitmap b, int x, int y) {
        int n = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) n += pixel(b, x + dx, y + dy) != pixel(before, x + dx, y + dy);
        return n;
    };
    EXPECT_EQ(inverted(during, 100, 60), 4);   // top band
    EXPECT_EQ(inverted(during, 249, 100), 4);  // right band, reaching one past the right edge
    EXPECT_EQ(inverted(during, 100, 159), 4);  // bottom band
    EXPECT_EQ(inverted(during, 50, 100), 4);   // left band
    EXPECT_EQ(inverted(during, 150, 100), 0);  // inside untouched
    for (Point p : {Point{50, 60}, Point{100, 60}, Point{249, 100}, Point{100, 159}, Point{50, 100}})
        EXPECT_EQ(inverted(after, p.x, p.y), 0);
    DeleteObject(before);
    DeleteObject(during);
    DeleteObject(after);
}

// The question on leaving, with a puzzle file behind the state.
class LayoutSaveTest : public LayoutModeTest {
protected:
    test::TempDir dir;
    RecordingDocumentUi ui;
    BitmapPictureCodec codec{nullptr};

    void OpenFile(const std::string& name = "layout.qmz") {
        const std::string path = dir.File(name);
        PuzzleState& s = puzzle->state;
        s.file.document = std::make_unique<PuzzleDocument>(Files(), ui, codec);
        s.file.parts.Attach(s.file.document.get());
        s.file.document->Open(path);
        s.file.path = path;
        s.file.document->SetModified(true);
        s.file.document->Write();  // the file holds the record as it is now
        ASSERT_FALSE(s.file.document->modified());
    }
};

TEST_F(LayoutSaveTest, NoRestoresTheFilesLayoutAndKeepsWhatWasPendingBefore) {
    OpenFile();
    PuzzleState& s = puzzle->state;
    EndMode(s);
    s.file.document->SetModified(true);  // e.g. a sound pasted before Layout Mode
    ToggleLayoutMode(s);
    const PuzzleRecord saved = record();
    record().directions = 0x04;
    record().backgroundColour = 0x123456;
    record().puzzleBox = {20, 20, 200, 200};
    session().layoutChanged = true;
    ModalHost::QueueAnswer(IDCANCEL);  // NO
    ToggleLayoutMode(s);
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].templateId, 105);
    EXPECT_EQ(record(), saved);
    EXPECT_TRUE(s.file.document->modified());
    EXPECT_NE(s.mode, PuzzleMode::LayoutMode);
    EXPECT_EQ(s.session, nullptr);
}

TEST_F(LayoutSaveTest, NothingIsAskedWithoutAChangeOrOnALockedDisk) {
    OpenFile();
    PuzzleState& s = puzzle->state;
    EndMode(s);
    ToggleLayoutMode(s);
    ToggleLayoutMode(s);
    EXPECT_TRUE(ModalHost::Shown().empty());

    s.file.lockedDisk = true;
    ToggleLayoutMode(s);  // the locked-disk notice
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].caption, "Quillmaze");
    const Rect moved{20, 20, 200, 200};
    record().puzzleBox = moved;
    session().layoutChanged = true;
    ToggleLayoutMode(s);
    EXPECT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(record().puzzleBox, moved);  // the changes stay in memory
}

}  // namespace
// A puzzle whose name is as long as the folder takes keeps its Layout Mode changes: the file
// written beside it gets a name that fits.
TEST_F(LayoutSaveTest, YesSavesTheLayoutOfAPuzzleWithAsLongANameAsTheFolderTakes) {
    OpenFile(std::string(246, 'p') + ".qmz");  // 250 bytes
    PuzzleState& s = puzzle->state;
    EndMode(s);
    ToggleLayoutMode(s);
    const Rect moved{20, 20, 200, 200};
    record().puzzleBox = moved;
    session().layoutChanged = true;
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [](Dialog d) { ClickDialogButton(d, IDOK); }));  // YES
    ToggleLayoutMode(s);
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].templateId, 105);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].caption << ": " << ui.messages[0].text;
    EXPECT_FALSE(s.file.document->modified()) << "written";
    const RecordLoad<PuzzleRecord> load = s.file.document->LoadPZO();
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(load.Result()->puzzleBox, moved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace qm
