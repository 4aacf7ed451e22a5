// The Print Layout on a real window and mouse: an example puzzle opened from its file, the page
// preview and its menus, the commands, the drags on the page, leaving with and without saving,
// the end of the screen without leaving, and the title, title font and Border Options dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "base/Notices.h"
#include "document/DocumentUi.h"
#include "features/Borders.h"
#include "pages/PreviewGeometry.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "platform/qt/DialogWidget.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "print/LayoutDialogs.h"
#include "print/LayoutMouse.h"
#include "print/LayoutPage.h"
#include "print/PrintLayout.h"
#include "puzzle/Building.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"
#include "support/FreshContext.h"
#include "support/LocaleScope.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Finds the folder from the running program's own path, not from the working directory, so the
// tests can be started from anywhere. The /proc link ties this to Linux.
fs::path ExamplesFolder() {
    // The test lives in <build>/tests/platform/, the examples in <build>/src/Puzzles/.
    return fs::read_symlink("/proc/self/exe").parent_path() / ".." / ".." / "src" / "Puzzles";
}

// Delivers one left-button event to the main widget at once, without passing through Qt's queue.
// `held` is the state of the buttons after the event: the left one for a press or a move, none for
// a release.
void Mouse(QEvent::Type type, Point client, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QPointF p(qt::ToWindowPoint(QPoint(client.x, client.y)));
    QMouseEvent e(type, p, p, Qt::LeftButton, held, mods);
    QCoreApplication::sendEvent(qt::MainWidget(), &e);
}

// Presses at `from` (client coordinates), moves through `path` while the drag polls and releases
// at its last point, with PrintLayoutMouseDown run on the press as the screen runs it.
void DragOnPage(PuzzleState& state, Point from, std::vector<Point> path, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    // The timers fire while PrintLayoutMouseDown below is polling. With two points in the path the
    // moves come at 20 and 40 milliseconds and the release at 60, so the drag sees them in that
    // order and then ends.
    int delay = 20;
    for (Point p : path) {
        // The point is captured by value, because the timer fires long after this turn of the loop
        // is over.
        QTimer::singleShot(delay, [p, mods] { Mouse(QEvent::MouseMove, p, Qt::LeftButton, mods); });
        delay += 20;
    }
    const Point end = path.empty() ? from : path.back();
    if (!path.empty())
        QTimer::singleShot(delay, [end, mods] { Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton, mods); });
    // The handler takes points measured from the play area, while the mouse events above are in
    // client coordinates. With the play area's left at 217, client x 300 is passed as 83.
    PrintLayoutMouseDown(state, Point{from.x - App().playArea.left, from.y - App().playArea.top});
    // Without a path the release is sent after the handler has returned. An empty path therefore
    // suits only a press that is dealt with at once, such as a Shift click; a press that starts a
    // drag would wait for a release that has not been sent.
    if (path.empty()) Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton, mods);
    // Drops whatever the drag left in the queue, so that the next one does not read it as its own.
    ClearMessageQueue();
}

// The client pixel that shows page point p.
Point PixelOf(const PuzzleState& state, Point p) {
    // The page is scaled, rounded to the nearest pixel and moved to the play area. At 768/777 with
    // the play area at (217, 0), page point (100, 40) becomes 98.84 and 39.54, rounded to 99 and
    // 40, so the client pixel is (316, 40).
    const double s = PreviewScale(state);
    return Point{App().playArea.left + int(p.x * s + 0.5), App().playArea.top + int(p.y * s + 0.5)};
}

// Gives the page bitmap as raw rows at 24 bits a pixel, so two states of the whole page can be
// compared with one EXPECT_EQ.
std::vector<uint8_t> PageRows(const PuzzleState& state) {
    DibFormat format;
    format.height = -1;
    format.bitsPerPixel = 24;
    std::vector<uint8_t> rows;
    GetDibRows(LayoutPageBitmap(state), nullptr, format, rows);
    return rows;
}

// Scripts the title dialog: each text is put in the edit and OK clicked, then `lastButton`. The
// last click is there to end a dialog that is still asking; where an OK has been accepted it no
// longer decides the result.
ModalAnswer TypeTitle(std::vector<std::string> typed, int lastButton) {
    return ModalAnswer(IDOK, [typed, lastButton](Dialog d) {
        for (const std::string& t : typed) {
            SetDialogItemText(d, kTitleEdit, t);
            ClickDialogButton(d, IDOK);
        }
        ClickDialogButton(d, lastButton);
    });
}

class PrintLayoutTest : public ::testing::Test {
protected:
    static constexpr int kClientWidth = 1024;
    static constexpr int kClientHeight = 768;

    test::FreshContext context;  // first: the state made below holds it
    test::TempDir dir;
    RecordingNotices notices;
    RecordingDocumentUi ui;
    BitmapPictureCodec codec{nullptr};
    // Declared after the notices, the document's user interface and the codec it is built with, so
    // that it is destroyed before them.
    std::unique_ptr<PuzzleState> state;
    std::string file;

    void SetUp() override {
        test::ResetScriptedModals();
        // A window whose client below the bar is 1024 x 768.
        ASSERT_TRUE(CreateMainWindow("Quillmaze", kClientWidth, kClientHeight));
        // The menu bar takes its height out of the client, so a first window with the same menu
        // measures it. If the client ended at 746, the bar would be 22 high and the second window
        // would be made 790 high to leave 768.
        Menu measuring = LoadMenuResource(137);
        SetMenuBar(measuring);
        const int bar = kClientHeight - ClientRect().bottom;
        // The bar is taken off the window before the menu is destroyed, so the window does not
        // keep a dead handle.
        SetMenuBar(nullptr);
        DestroyMenu(measuring);
        DestroyMainWindow();
        ClearMessageQueue();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", kClientWidth, kClientHeight + bar));
        BuildMenus();
        // The page scale and play area expected in the tests rest on exactly this client size, so
        // a window of another size stops the test here.
        ASSERT_EQ(ClientRect(), (Rect{0, 0, kClientWidth, kClientHeight}));
        PositionPlayArea(2);
        // The window's activation settles before the first press, so no late focus change ends a drag.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            WaitMilliseconds(2);
        }
        ClearMessageQueue();
        Open("Animals.qmz");
    }
    void TearDown() override {
        // SetUp may have stopped before the state was made. When there is one, its mode ends
        // first, while the window and the menus it puts back still exist; the state, the menus and
        // the platform follow in that order.
        if (state) EndMode(*state);
        state.reset();
        App().menus.Free();
        ResetPlatformState();
    }

    void BuildMenus() {
        ScreenMenus& menus = App().menus;
        // The loaded menu is handed over as an OwnedMenu, so the screen's menus hold it until
        // TearDown frees them.
        menus.ShowPuzzleBar(OwnedMenu(LoadMenuResource(137)));
        ASSERT_NE(menus.Bar(), nullptr);
    }

    void Open(const char* example) {
        file = dir.File(example);
        // The tests work on a copy because some of them write the document back; the example
        // itself stays as it was for the next test.
        fs::copy_file(ExamplesFolder() / example, file);
        state = std::make_unique<PuzzleState>(notices, ui, App());
        state->file.document = std::make_unique<PuzzleDocument>(Files(), ui, codec);
        state->file.parts.Attach(state->file.document.get());
        state->file.document->Open(file);
        state->file.path = file;
        // Builds the puzzle from the document opened above, so it has to follow the open.
        ASSERT_TRUE(BuildOpenedPuzzle(*state));
        state->mode = PuzzleMode::Playing;
        // layout() uses this pointer unchecked. A fatal failure during SetUp keeps the test body
        // from running, so an example without a stored layout is stopped here.
        ASSERT_NE(state->file.printLayoutRecord(), nullptr);
    }

    // A reference into the file's own record, so what a test writes here before Enter is what the
    // screen starts from.
    PrintLayoutRecord& layout() { return *state->file.printLayoutRecord(); }
    // Valid only while the Print Layout is on screen. Leaving it or ending the mode frees the
    // session, and a reference kept from before would dangle.
    PrintLayoutSession& view() { return *ShownPrintLayout(*state); }
    PrintLayoutPuzzle& print() { return view().puzzle; }

    void Enter() {
        // A box shown before this point would be an error from opening the file, and would also
        // upset the tests that later look at what was shown. The text after the << is evaluated
        // only on failure, so front() does not meet an empty list.
        ASSERT_TRUE(ModalHost::Shown().empty()) << ModalHost::Shown().front().text;
        EnterPrintLayout(*state);
        ASSERT_EQ(state->mode, PuzzleMode::PrintLayout);
    }

    // Paints straight to the window instead of waiting for a paint message, so the surface is up
    // to date when pixels are read from it.
    void Paint() {
        Dc dc = GetWindowDc();
        PaintPrintLayout(*state, dc);
        ReleaseDc(dc);
    }

    // The picture is there for people to look at and is not compared with anything; what is
    // checked is that it could be written.
    void Shot(const char* name) {
        Paint();
        EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / name).string()));
    }
};

TEST_F(PrintLayoutTest, EnteringShowsThePageAndItsOwnPuzzleLeavingPutsThePuzzleBack) {
    const Rect playArea = App().playArea;
    // The page size expected below is that of Letter paper, so the locale is pinned instead of
    // taken from the machine.
    const test::LocaleScope letter(nullptr, "en_US.UTF-8", nullptr);
    Enter();
    // With a default printer the page would be that printer's, so the fixed figures are checked
    // only where there is none.
    const bool printer = CreateDefaultPrinterDc() != nullptr;
    if (!printer) {
        // Letter less the PDF file's margins: 8.5 x 11 inches less 10 points all round.
        EXPECT_EQ(LayoutPageRect(*state), (Rect{0, 0, 597, 777}));
        // The page is fitted to the client's height. 597 points at 768/777 are 590 pixels, and the
        // 434 left of 1024 are split in two, so the page stands from 217 to 807.
        EXPECT_EQ(App().playArea, (Rect{217, 0, 807, 768}));
        EXPECT_DOUBLE_EQ(PreviewScale(*state), 768.0 / 777.0);
    }
    EXPECT_EQ(print().wordTable->count, state->file.wordTable->count);
    EXPECT_GT(print().wordTable->placedCount, 0);
    ASSERT_NE(print().grid, nullptr);
    EXPECT_GT(print().grid->rows, 0);
    EXPECT_EQ(layout().directions, state->file.puzzleRecord()->directions);

    // The menus: the Print Layout menu second in the bar, Print Layout grayed, Upper/Lower Case
    // naming the other case.
    const Application& app = App();
    EXPECT_EQ(GetSubMenu(app.menus.Bar(), 1), app.menus.PrintLayout());
    EXPECT_EQ(MenuItemCount(app.menus.Bar()), 2);
    // Gray and check marks are worked out afresh from these facts, so this call has to come before
    // the items are looked at; without it they would show an earlier state.
    InitCommandMenus(MenuFactsOf(state->mode, state->play, ShownPrintLayout(*state)));
    EXPECT_EQ(IsMenuItemGrayed(app.menus.File(), IdOf(CommandId::PrintLayout)), true);
    // The settings come from the record; the example's layout shows lower case and grid lines.
    EXPECT_EQ(state->play.lowerCase, layout().lowerCase == 1);  // the record's own case takes over
    EXPECT_EQ(print().gridLines, layout().gridLines != 0);
    EXPECT_EQ(GetMenuItemText(app.menus.PrintLayout(), IdOf(CommandId::LayoutCase)),
              std::string(state->play.lowerCase ? kToUpperCaseText : kToLowerCaseText));
    EXPECT_EQ(IsMenuItemChecked(app.menus.PrintLayout(), IdOf(CommandId::GridLines)), print().gridLines);

    Shot("print-layout-animals.png");
    // The preview is the page composed at the size it is shown: white paper and letters in their
    // own colour without the gray steps of a stretched picture, black beside it.
    Bitmap window = CopyWindowSurface();
    const Rect area = App().playArea;
    EXPECT_EQ(GetBitmapPixel(window, area.left - 5, 300), 0x000000u);
    EXPECT_EQ(GetBitmapPixel(window, area.left + 5, 5), 0xFFFFFFu);
    // As the window shows it: on a zoomed window its program pixels take the means of what shows.
    const OwnedBitmap shown(CopyShownSurface());
    // Device pixels to one program pixel. The shown surface is that many times finer than the
    // window's coordinates, hence the factor on the bounds of both loops.
    const int s = WindowDeviceScale();
    int grays = 0;
    // The box comes out relative to the preview, so the play area's corner is added wherever it is
    // used on the window.
    const Rect box = PixelsOfBox(layout().puzzleBox, PreviewScale(*state));
    // Samples a strip from 20 to 60 pixels below the box's top, 20 in from either side, which
    // keeps the box's frame out of the count.
    for (int y = (area.top + box.top + 20) * s; y < (area.top + box.top + 60) * s; ++y)
        for (int x = (area.left + box.left + 20) * s; x < (area.left + box.right - 20) * s; ++x) {
            const ColorRef c = GetBitmapPixel(shown.get(), x, y);
            // Gray here means equal red, green and blue other than pure black and pure white.
            // Letters in a colour of their own do not count, but a puzzle colour that is itself
            // gray would.
            grays += c != 0xFFFFFFu && c != 0 && RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c);
        }
    EXPECT_EQ(grays, 0);
    // Three times enlarged, to judge the letters' edges.
    qt::BitmapImage(window)
        ->copy(area.left + box.left, area.top + box.top, 200, 120)
        .scaled(600, 360)
        .save(QString::fromStdString((test::OutputFolder() / "print-layout-animals-zoom.png").string()), "PNG");
    // This copy is a bare handle, unlike `shown`, so it has to be deleted by hand.
    DeleteObject(window);

    LeavePrintLayout(*state);
    EXPECT_TRUE(ModalHost::Shown().empty()) << "nothing changed: nothing to ask";
    EXPECT_NE(state->mode, PuzzleMode::PrintLayout);
    EXPECT_EQ(state->session, nullptr) << "the layout's own puzzle gone with it";
    EXPECT_EQ(LayoutPageBitmap(*state), nullptr);
    EXPECT_EQ(GetSubMenu(app.menus.Bar(), 1), app.menus.WordSearch());
    EXPECT_EQ(App().playArea, playArea);
    // Back on the puzzle the menus let the Print Layout be chosen again.
    InitCommandMenus(MenuFactsOf(state->mode, state->play, ShownPrintLayout(*state)));
    EXPECT_EQ(IsMenuItemGrayed(app.menus.File(), IdOf(CommandId::PrintLayout)), false);
}

// The same window at the zoom QUILLMAZE_ZOOM asks for.
class ZoomedPrintLayoutTest : public PrintLayoutTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Copied into a string at once, because a later setenv may overwrite what getenv points
        // to. The optional keeps a variable that was not set apart from one that was set but
        // empty.
        if (const char* old = std::getenv("QUILLMAZE_ZOOM")) oldZoom_ = old;
        ::setenv("QUILLMAZE_ZOOM", std::to_string(GetParam()).c_str(), 1);
        // The window is made in here, so the variable has to be in place first.
        PrintLayoutTest::SetUp();
    }
    void TearDown() override {
        // The fixture is taken down under the zoom it was built with; the old value comes back
        // afterwards, so later tests do not inherit this one.
        PrintLayoutTest::TearDown();
        if (oldZoom_)
            ::setenv("QUILLMAZE_ZOOM", oldZoom_->c_str(), 1);
        else
            ::unsetenv("QUILLMAZE_ZOOM");
    }

private:
    std::optional<std::string> oldZoom_;
};

// At every zoom the preview's letters are drawn at the resolution they are shown at: each pixel
// in the puzzle box is paper or letter, none the blend a stretched page would give, and each
// letter stands where the page has it.
TEST_P(ZoomedPrintLayoutTest, ThePreviewIsComposedAtTheResolutionItIsShownAt) {
    // Set in the record before Enter, which takes the session's settings from it. Grid lines would
    // add pixels of their own to the counts below.
    layout().gridLines = 0;
    Enter();
    Paint();
    const int s = WindowDeviceScale();
    // The scale may be larger than the zoom asked for, so the arithmetic from here on goes by s
    // and not by the parameter.
    ASSERT_GE(s, GetParam());
    EXPECT_TRUE(SaveWindowSurfacePng(
        (test::OutputFolder() / ("print-layout-zoom-" + std::to_string(GetParam()) + ".png")).string()));
    OwnedBitmap shown(CopyShownSurface());
    BitmapInfo info;
    ASSERT_TRUE(GetBitmapInfo(shown.get(), info));
    ASSERT_EQ(info.width, ClientRect().right * s);
    const Rect area = App().playArea;
    const double scale = PreviewScale(*state);
    // The top byte is masked off here and in the comparisons, so that just the three colour parts
    // count.
    const ColorRef ink = layout().puzzleColour & 0xFFFFFF;
    // White letters could not be told from paper, and the counts below would mean nothing.
    ASSERT_NE(ink, 0xFFFFFFu);
    auto inked = [ink](Bitmap bitmap, int x, int y) { return (GetBitmapPixel(bitmap, x, y) & 0xFFFFFF) == ink; };

    // Paper or letter, nothing between, inside the box's frame and above its handle.
    Rect box = PixelsOfBox(layout().puzzleBox, scale);
    box.Offset(area.left, area.top);
    int letters = 0, blends = 0;
    for (int y = (box.top + 2) * s; y < (box.bottom - kHandleSize - 2) * s; ++y)
        for (int x = (box.left + 2) * s; x < (box.right - 2) * s; ++x) {
            const ColorRef c = GetBitmapPixel(shown.get(), x, y) & 0xFFFFFF;
            letters += c == ink;
            blends += c != ink && c != 0xFFFFFFu;
        }
    // The area grows with the square of the scale, so the least number expected does too: 1000 at
    // scale 1, 4000 at 2 and 9000 at 3.
    EXPECT_GT(letters, 1000 * s * s) << "the letters are there";
    EXPECT_EQ(blends, 0) << "of " << letters << " letter pixels";

    // Each letter's ink centred near where the page, one pixel a point, has its ink (the cells
    // away from the box's frame; outlines are hinted differently at each size, so a few points).
    Bitmap page = LayoutPageBitmap(*state);
    const LetterGrid& grid = *print().grid;
    int compared = 0;
    // The grid counts from 1, so running from 2 to one short of the last leaves out the outermost
    // cells on all four sides.
    for (int r = 2; r < grid.rows; ++r)
        for (int c = 2; c < grid.columns; ++c) {
            const Rect& cell = grid.At(r, c).cellRect;
            // Sums of the ink's coordinates, once on the page and once on the window. Divided by
            // the number of inked pixels they give the middle of the letter's ink in each.
            double pageX = 0, pageY = 0, shownX = 0, shownY = 0;
            int onPage = 0, onScreen = 0;
            for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
                for (int x = cell.left + 1; x < cell.right - 1; ++x)
                    if (inked(page, x, y)) pageX += x, pageY += y, ++onPage;
            // The same inner part of the cell, one point in from its edges, carried over to the
            // preview, so that both sums cover the same ground.
            const Rect seen = PixelsOfBox(Rect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, scale);
            for (int y = (area.top + seen.top) * s; y < (area.top + seen.bottom) * s; ++y)
                for (int x = (area.left + seen.left) * s; x < (area.left + seen.right) * s; ++x)
                    if (inked(shown.get(), x, y)) shownX += x, shownY += y, ++onScreen;
            // Both counts are divisors below, so a cell without ink has to stop the test here.
            ASSERT_GT(onPage, 0) << r << "," << c;
            ASSERT_GT(onScreen, 0) << r << "," << c;
            // Back to page points.
            const double x = (shownX / onScreen / s - area.left) / scale,
                         y = (shownY / onScreen / s - area.top) / scale;
            EXPECT_NEAR(x, pageX / onPage, 3.5) << r << "," << c;
            EXPECT_NEAR(y, pageY / onPage, 3.5) << r << "," << c;
            ++compared;
        }
    // Makes sure the loops did run over a real number of letters; on a tiny grid they would
    // compare nothing and pass.
    EXPECT_GT(compared, 50);

    // Pixel for pixel the page composed at that resolution.
    const int fineWidth = area.Width() * s, fineHeight = area.Height() * s;
    OwnedBitmap direct(CreateBitmap(fineWidth, fineHeight));
    {
        // The block ends the selection and the memory context before the bitmap's pixels are read.
        OwnedDc memory(CreateMemoryDc());
        ScopedSelect<Bitmap> select(memory.get(), direct.get());
        // The bitmap is made paper white first, so the comparison does not depend on what a new
        // bitmap holds.
        FillRect(memory.get(), Rect{0, 0, fineWidth, fineHeight}, GetStockBrush(StockBrush::White));
        // The drawing is scaled, not a finished picture: at a preview scale of 0.988 and s of 2
        // the page is composed at about 1.98 pixels a point, the way the preview is expected to be
        // made.
        EXPECT_EQ(SetContextScale(memory.get(), scale * s), 1.0);
        ComposeLayoutPage(state->file, print(), state->notices, App().margins, state->play.lowerCase, memory.get(),
                          LayoutPageRect(*state));
    }
    int differ = 0;
    // One row in three, at full width, keeps the pixel reads down and still crosses all the
    // letters.
    for (int y = 0; y < fineHeight; y += 3)
        for (int x = 0; x < fineWidth; ++x)
            differ +=
                GetBitmapPixel(direct.get(), x, y) != GetBitmapPixel(shown.get(), area.left * s + x, area.top * s + y);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedPrintLayoutTest, ::testing::Values(1, 2, 3));

TEST_F(PrintLayoutTest, PrintListBoxOnlyFlipsItsFlagGridLinesDrawTheGrid) {
    // Both settings start at 0 in the record before Enter, so it is known which way each switch
    // below goes.
    layout().gridLines = 0;
    layout().printListBox = 0;
    Enter();
    const std::vector<uint8_t> before = PageRows(*state);
    PrintLayoutPrintListBox(*state);
    EXPECT_TRUE(print().printListBox);
    EXPECT_TRUE(view().printLayoutChanged);
    EXPECT_EQ(PageRows(*state), before) << "the preview frames the list box anyway";
    PrintLayoutPrintListBox(*state);
    EXPECT_FALSE(print().printListBox);

    // A line between the first two rows of cells, drawn only with Grid Lines on.
    view().printLayoutChanged = false;
    // Cells count from 1. The point lies on the bottom edge of the first cell, one in from its
    // left, where a grid line runs but no letter's ink is expected.
    const GridCell& cell = print().grid->At(1, 1);
    const int x = cell.cellRect.left + 1, y = cell.cellRect.bottom;
    // Fetches the page bitmap at each call instead of keeping the handle, since a command may have
    // put another in its place.
    auto pixel = [this](int px, int py) { return GetBitmapPixel(LayoutPageBitmap(*state), px, py); };
    EXPECT_EQ(pixel(x, y), 0xFFFFFFu);
    PrintLayoutGridLines(*state);
    EXPECT_TRUE(print().gridLines);
    EXPECT_TRUE(view().printLayoutChanged);
    EXPECT_EQ(pixel(x, y), 0u);
    Shot("print-layout-grid-lines.png");
    InitCommandMenus(MenuFactsOf(state->mode, state->play, ShownPrintLayout(*state)));
    EXPECT_EQ(IsMenuItemChecked(App().menus.PrintLayout(), IdOf(CommandId::GridLines)), true);
    PrintLayoutGridLines(*state);
    EXPECT_EQ(pixel(x, y), 0xFFFFFFu);

    // Both reach the record when the layout is left.
    PrintLayoutGridLines(*state);
    // The layout has changed, so leaving will ask. The answer has to be queued before the call
    // that shows the question.
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [](Dialog d) { ClickDialogButton(d, IDOK); }));
    LeavePrintLayout(*state);
    EXPECT_EQ(layout().gridLines, 1);
    EXPECT_EQ(layout().printListBox, 0);
}

TEST_F(PrintLayoutTest, MovesThatTouchThePageEdgeAreRefusedButCountAsChanges) {
    Enter();
    struct Case {
        const char* what;
        Point to;  // where the title's top-left page point is dragged
        bool accepted;
    };
    // The limits are strict: a left or top edge at 0 is refused, while a box 2 points from both is
    // still taken.
    const Case cases[] = {
        {"inside the page", {100, 40}, true},        {"left edge at 0", {0, 40}, false},
        {"top edge at 0", {100, 0}, false},          {"past the right edge", {600, 40}, false},
        {"one point from the corner", {2, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each row, because the rows share one layout and an accepted move has
        // shifted the box for those that follow.
        const Rect before = layout().titleBox;
        // Cleared each time, so that the check after the drag speaks for this row and not for one
        // before it.
        view().printLayoutChanged = false;
        // The box is taken 2 points inside its corner, and the target below is shifted by the same
        // 2, so the corner itself should land on c.to.
        const Point grip{before.left + 2, before.top + 2};
        const Point from = PixelOf(*state, grip), to = PixelOf(*state, {c.to.x + 2, c.to.y + 2});
        // Goes by way of the halfway point, so that the drag sees a real movement before the
        // pointer reaches its target.
        DragOnPage(*state, from, {{(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
        EXPECT_TRUE(view().printLayoutChanged);
        if (c.accepted) {
            // A pixel is not quite a point and positions are rounded on the way, so the place may
            // be out by 2; the size must stay exact.
            EXPECT_NEAR(layout().titleBox.left, c.to.x, 2);
            EXPECT_NEAR(layout().titleBox.top, c.to.y, 2);
            EXPECT_EQ(layout().titleBox.right - layout().titleBox.left, before.right - before.left);
        } else {
            EXPECT_EQ(layout().titleBox, before);
        }
    }
}

TEST_F(PrintLayoutTest, TheHandleResizesThePuzzleBoxAndPlacesTheWordsAnewAMoveKeepsTheLetters) {
    Enter();
    const Rect box = layout().puzzleBox;
    auto letters = [this] {
        std::string s;
        for (int r = 1; r <= print().grid->rows; ++r)
            for (int c = 1; c <= print().grid->columns; ++c) s += print().grid->At(r, c).letter;
        return s;
    };
    // Below one pixel a point the 15-point handle lies in the 15-pixel one: a press there resizes.
    ASSERT_LT(PreviewScale(*state), 1.0);
    // Gripped 5 points inside the corner, which is well within the handle.
    const Point corner = PixelOf(*state, {box.right - 5, box.bottom - 5});
    DragOnPage(*state, corner, {{corner.x + 40, corner.y + 30}});
    // The corner goes to preview pixels and back: it may lose a point to the truncations.
    EXPECT_NEAR(layout().puzzleBox.left, box.left, 1);
    EXPECT_NEAR(layout().puzzleBox.top, box.top, 1);
    // At about 0.988 pixels a point, 40 pixels to the right are 40.5 points and 30 down are 30.4,
    // so 41 and 31 are expected, give or take the rounding.
    EXPECT_NEAR(layout().puzzleBox.right, box.right + 41, 2);
    EXPECT_NEAR(layout().puzzleBox.bottom, box.bottom + 31, 2);

    const Rect resized = layout().puzzleBox;
    // Taken after the resize, which may place the words anew. The move that follows must leave
    // these very letters where they are in the grid.
    const std::string before = letters();
    const int cellLeft = print().grid->At(1, 1).cellRect.left;
    // The middle of the box lies far from the handle, so this press moves the box and does not
    // resize it.
    const Point middle = PixelOf(*state, {(resized.left + resized.right) / 2, (resized.top + resized.bottom) / 2});
    DragOnPage(*state, middle, {{middle.x - 20, middle.y + 10}});
    EXPECT_NEAR(layout().puzzleBox.left, resized.left - 21, 2);
    EXPECT_EQ(layout().puzzleBox.right - layout().puzzleBox.left, resized.right - resized.left);
    EXPECT_EQ(letters(), before);
    // The cells must travel exactly as far as the box did, measured on the box itself, so rounding
    // in the drag does not matter here.
    EXPECT_EQ(print().grid->At(1, 1).cellRect.left, cellLeft + layout().puzzleBox.left - resized.left);
}

TEST_F(PrintLayoutTest, ShiftClickRemovesAPictureAPlainPressMovesIt) {
    // Above the example's grid and left of its title, where no box lies.
    const Rect& grid = layout().puzzleBox;
    const Rect spot{grid.left, grid.top - 40, grid.left + 60, grid.top - 10};
    // If the spot reached the title, a press there could take hold of the title instead of the
    // picture.
    ASSERT_LT(spot.right, layout().titleBox.left);
    Bitmap picture = CreateBitmap(60, 30);
    // A picture on the page needs both parts under the same number: the bitmap here and the box in
    // the record below. They are in place before Enter.
    state->file.parts.SetLayoutPicture(1, std::make_unique<BitmapPicture>(picture));
    layout().pictureBoxes[1] = spot;
    Enter();
    const int32_t middle = spot.top + 15;
    const Point at = PixelOf(*state, {spot.left + 30, middle});
    DragOnPage(*state, at, {{at.x + 10, at.y}});
    EXPECT_GT(layout().pictureBoxes[1].left, spot.left);
    EXPECT_EQ(layout().pictureBoxes[1].right - layout().pictureBoxes[1].left, 60);
    Shot("print-layout-picture.png");

    view().printLayoutChanged = false;
    // Worked out from where the first drag left the picture, since its old middle may no longer be
    // the place meant.
    const Point again = PixelOf(*state, {layout().pictureBoxes[1].left + 5, middle});
    // No path: the Shift click is finished when the handler returns, so nothing has to be released
    // during it.
    DragOnPage(*state, again, {}, Qt::ShiftModifier);
    EXPECT_EQ(layout().pictureBoxes[1], Rect{});
    EXPECT_EQ(state->file.LayoutBitmap(1), nullptr);
    EXPECT_TRUE(view().printLayoutChanged);

    // A tap: the release is waiting before the press is handled, and the press counts all the
    // same; a plain one moves nothing.
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift tap" : "tap");
        state->file.parts.SetLayoutPicture(2, std::make_unique<BitmapPicture>(CreateBitmap(60, 30)));
        // The spot is free again, as picture 1 has just been removed. The plain tap runs first and
        // must leave picture 2 as it is; the Shift tap then takes it away.
        layout().pictureBoxes[2] = spot;
        view().printLayoutChanged = false;
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const Point tap = PixelOf(*state, {spot.left + 30, middle});
        Mouse(QEvent::MouseButtonPress, tap, Qt::LeftButton, mods);
        Mouse(QEvent::MouseButtonRelease, tap, Qt::NoButton, mods);
        PrintLayoutMouseDown(*state, Point{tap.x - App().playArea.left, tap.y - App().playArea.top});
        ClearMessageQueue();
        EXPECT_EQ(layout().pictureBoxes[2], shift ? Rect{} : spot);
        EXPECT_EQ(state->file.LayoutBitmap(2) == nullptr, shift);
        EXPECT_EQ(view().printLayoutChanged, shift);
    }
}

TEST_F(PrintLayoutTest, AnsweringNoPutsTheLayoutAndTheModifiedFlagBack) {
    struct Case {
        const char* what;
        bool modifiedBefore;
        bool yes;
    };
    const Case cases[] = {
        {"No, nothing pending", false, false},
        {"No, something pending before", true, false},
        {"Yes", false, true},
    };
    // The rows run one after another on the same puzzle, so each writes the layout as it finds it
    // before making its own change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state->file.document->SetModified(true);
        state->file.document->Write();  // the file holds the layout as it is now
        const Rect stored = layout().titleBox;
        // Set by hand after the write, to give the row a puzzle with or without something else
        // still to be saved before the layout is entered.
        state->file.document->SetModified(c.modifiedBefore);
        Enter();
        const Point from = PixelOf(*state, {stored.left + 2, stored.top + 2});
        DragOnPage(*state, from, {{from.x + 30, from.y + 20}});
        // If the drag had moved nothing there would be no question, and putting back could not be
        // told from never having changed.
        ASSERT_NE(layout().titleBox, stored);
        const Rect moved = layout().titleBox;
        ModalHost::ClearShown();
        // The button clicked in the dialog is what decides: OK stands for Yes and Cancel for No.
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [c](Dialog d) { ClickDialogButton(d, c.yes ? IDOK : IDCANCEL); }));
        LeavePrintLayout(*state);
        ASSERT_EQ(ModalHost::Shown().size(), 1u);
        EXPECT_EQ(ModalHost::Shown()[0].templateId, 105) << "the YES / NO question";
        ModalHost::ClearShown();
        if (c.yes) {
            EXPECT_EQ(layout().titleBox, moved);
            EXPECT_FALSE(state->file.document->modified()) << "written";
            // Loads the record from the document again. The one in memory would show the move even
            // if nothing had been written.
            const RecordLoad<PrintLayoutRecord> load = state->file.document->LoadPLO();
            ASSERT_NE(load.Result(), nullptr);
            EXPECT_EQ(load.Result()->titleBox, moved);
        } else {
            EXPECT_EQ(layout().titleBox, stored);
            // The flag goes back to what it was before the layout was entered, so a No neither
            // invents a change nor forgets one that was waiting.
            EXPECT_EQ(state->file.document->modified(), c.modifiedBefore);
        }
    }
}

// Escape and the window closing end the mode without leaving it: no question, nothing written back.
TEST_F(PrintLayoutTest, EndingTheModeWithoutLeavingFreesItAllAndDetachesOnlyThePrintLayoutMenu) {
    const Rect before = App().playArea;
    Enter();
    const Rect area = App().playArea;
    // Makes a change that has not been saved, since without one the absence of a question would
    // prove nothing.
    DragOnPage(*state, PixelOf(*state, {layout().titleBox.left + 2, layout().titleBox.top + 2}),
               {{area.left + 300, 300}});
    ASSERT_TRUE(view().printLayoutChanged);
    const Application& app = App();
    EndMode(*state);
    EXPECT_TRUE(ModalHost::Shown().empty()) << "no question";
    EXPECT_EQ(GetSubMenu(app.menus.Bar(), 1), app.menus.WordSearch());
    EXPECT_EQ(MenuItemCount(app.menus.Bar()), 2);
    ASSERT_NE(app.menus.PrintLayout(), nullptr);
    // Looks through the whole bar, because the Print Layout menu could also have stayed in a place
    // other than the second.
    for (int i = 0; i < MenuItemCount(app.menus.Bar()); ++i)
        EXPECT_NE(GetSubMenu(app.menus.Bar(), i), app.menus.PrintLayout()) << "the Print Layout menu is in no bar";
    EXPECT_EQ(app.menus.Apart(), app.menus.PrintLayout()) << "but kept apart";
    EXPECT_EQ(state->mode, PuzzleMode::Playing);
    EXPECT_EQ(state->session, nullptr) << "the layout's own puzzle and flags gone with it";
    EXPECT_EQ(LayoutPageBitmap(*state), nullptr);
    EXPECT_EQ(App().playArea, before);
    // Once more changes nothing: nothing is put back twice.
    EndMode(*state);
    EXPECT_EQ(GetSubMenu(app.menus.Bar(), 1), app.menus.WordSearch());
    EXPECT_EQ(MenuItemCount(app.menus.Bar()), 2);
    EXPECT_EQ(App().playArea, before);
}

TEST_F(PrintLayoutTest, UpperCaseSwitchesTheCaseOnTheSameLetters) {
    // Both are cleared before Enter, so that the screen is known to start in upper case and the
    // switch goes to lower.
    layout().layoutLowerCase = 0;
    layout().lowerCase = 0;
    Enter();
    ASSERT_FALSE(state->play.lowerCase);
    std::string before;
    // The characters kept in the grid do not depend on the case shown. The first row and the
    // number of placed words therefore must not change, as they would if the words were placed
    // anew.
    for (int c = 1; c <= print().grid->columns; ++c) before += print().grid->At(1, c).letter;
    const int placed = print().wordTable->placedCount;
    PrintLayoutSwitchCase(*state);
    EXPECT_TRUE(state->play.lowerCase);
    EXPECT_EQ(layout().lowerCase, 1);
    std::string after;
    for (int c = 1; c <= print().grid->columns; ++c) after += print().grid->At(1, c).letter;
    EXPECT_EQ(after, before);
    EXPECT_EQ(print().wordTable->placedCount, placed);
    InitCommandMenus(MenuFactsOf(state->mode, state->play, ShownPrintLayout(*state)));
    EXPECT_EQ(GetMenuItemText(App().menus.PrintLayout(), IdOf(CommandId::LayoutCase)), std::string(kToUpperCaseText));
    Shot("print-layout-lower-case.png");
}

TEST_F(PrintLayoutTest, TheTitleDialogKeepsAskingForAnEmptyTitleAndKeeps255Characters) {
    const std::string long300(300, 'T');
    struct Case {
        const char* what;
        ModalAnswer answer;
        bool ok;
        std::string want;
    };
    // Cancel is the last click in all four rows, but it decides only the first, where the empty
    // title was refused and the dialog is still open. In the others the accepted OK has already
    // settled the answer.
    const Case cases[] = {
        {"OK on the empty edit, then Cancel", TypeTitle({""}, IDCANCEL), false, "Before"},
        {"empty, then a title", TypeTitle({"", "Farm Animals"}, IDCANCEL), true, "Farm Animals"},
        {"255 characters", TypeTitle({std::string(255, 'x')}, IDCANCEL), true, std::string(255, 'x')},
        {"300 characters", TypeTitle({long300}, IDCANCEL), true, std::string(255, 'T')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with a text, so that a Cancel can be seen to leave the buffer alone. The buffer
        // has to hold 255 characters and the closing zero.
        char title[kTitleSize] = "Before";
        ModalHost::QueueAnswer(c.answer);
        EXPECT_EQ(TitleDialog(std::span<char, kTitleSize>(title)), c.ok);
        EXPECT_EQ(std::string(title), c.want);
        EXPECT_EQ(ModalHost::Shown().back().templateId, kTitleDialog);
    }
}

TEST_F(PrintLayoutTest, EditTitleSizesTheTitleBoxToTheTextKeepingItsCorner) {
    Enter();
    const Rect before = layout().titleBox;
    ModalHost::QueueAnswer(TypeTitle({"A Much Longer Title Than Before"}, IDCANCEL));
    PrintLayoutEditTitle(*state);
    EXPECT_STREQ(layout().title, "A Much Longer Title Than Before");
    EXPECT_TRUE(view().printLayoutChanged);
    Size extent;
    {
        // Measures the text with the title's own font on the window. The font goes out of scope
        // before the window's context does, so it is released while the context is still there.
        WindowDcScope window;
        FontScope font(window.Get(), layout().titleFont, 0);
        extent = GetTextExtent(window.Get(), layout().title);
    }
    // The left and top stay, and the far corner is the near one plus the text's extent: a box at
    // 100 with a text 250 wide ends at 350.
    EXPECT_EQ(layout().titleBox, (Rect{before.left, before.top, before.left + extent.cx, before.top + extent.cy}));
    EXPECT_GT(extent.cx, before.right - before.left);
}

TEST_F(PrintLayoutTest, TitleFontOffersNoEffectsAndCancelChangesNothing) {
    Enter();
    // A copy, not a reference: layout() is changed below and has to be compared with what it was.
    const PrintLayoutRecord before = layout();
    ModalHost::QueueAnswer(IDCANCEL);
    EXPECT_FALSE(ChooseTitleFont(layout()));
    EXPECT_EQ(layout().titleFont, before.titleFont);
    EXPECT_EQ(layout().titleBox, before.titleBox);
    const ModalRecord& asked = ModalHost::Shown().back();
    EXPECT_EQ(asked.caption, "Font");
    EXPECT_FALSE(asked.effects);
    EXPECT_EQ(asked.minSize, 9);
    EXPECT_EQ(asked.maxSize, 24);

    // Everything but the height stays as it was, so any change in the box comes from the size
    // alone.
    LogFont smaller = before.titleFont;
    // 9 points is the smallest size the dialog offers, turned into a height for the screen's
    // resolution. The box gets lower as long as the example's title font is larger than that.
    smaller.height = HeightOfPointSize(9, ScreenDpi());
    ModalHost::QueueAnswer(ModalAnswer::ChosenFont(smaller, 0));
    EXPECT_TRUE(ChooseTitleFont(layout()));
    EXPECT_EQ(layout().titleFont, smaller);
    EXPECT_EQ(layout().titleBox.left, before.titleBox.left);
    EXPECT_EQ(layout().titleBox.top, before.titleBox.top);
    EXPECT_LT(layout().titleBox.bottom - layout().titleBox.top, before.titleBox.bottom - before.titleBox.top);
}

TEST_F(PrintLayoutTest, BorderOptionsArrowsGoRoundAndOnlyOkStores) {
    Enter();
    // A point well inside each arrow, so the click does not hang on the exact edge of its
    // rectangle.
    const Point up{kUpArrowRect.left + 7, kUpArrowRect.top + 4};
    const Point down{kDownArrowRect.left + 7, kDownArrowRect.top + 4};
    struct Case {
        const char* what;
        int style, pattern;  // in the record before
        std::vector<Point> clicks;
        int radio;  // 0: none
        int button;
        std::vector<std::string> shown;  // the edit after each click
        int wantStyle, wantPattern;
    };
    // The patterns run from 1 to 7 and join at the ends. In the first row 7 goes up to 1 and then
    // to 2, and OK stores the 2; in the third, the 2 shown after the click is dropped by Cancel
    // and the record keeps 3.
    const Case cases[] = {
        {"up at 7 shows 1", 4, 7, {up, up}, 0, IDOK, {"1", "2"}, 4, 2},
        {"down at 1 shows 7", 4, 1, {down}, 0, IDOK, {"7"}, 4, 7},
        {"Triple Round, then Cancel", 1, 3, {down}, kFirstBorderButton + 3, IDCANCEL, {"2"}, 1, 3},
        {"Triple Round, OK", 1, 3, {}, kFirstBorderButton + 3, IDOK, {}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog starts from the record, so the row's style and pattern are written there
        // before it opens.
        layout().borderStyle = uint16_t(c.style);
        layout().borderPattern = uint16_t(c.pattern);
        std::vector<std::string> shown;
        bool focusedStyle = false;
        Rect edit, client;
        // The locals are captured by reference, which works because the dialog runs and closes
        // within this turn of the loop. What the callback sees is noted here and checked after it
        // has closed.
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
            // A style's button number is the first button's plus the style, so style 4 is expected
            // on kFirstBorderButton + 4.
            focusedStyle = IsDialogButtonChecked(d, kFirstBorderButton + c.style);
            edit = GetDialogItemRect(d, kPatternEdit);
            client = GetDialogClientRect(d);
            // Every style's name shows whole on its button.
            for (int id = kFirstBorderButton; id <= kLastBorderButton; ++id) {
                QWidget* button = d->items.at(id);
                EXPECT_LE(button->sizeHint().width(), button->width()) << id;
            }
            for (Point p : c.clicks) {
                SendDialogClick(d, p.x, p.y);
                shown.push_back(GetDialogItemText(d, kPatternEdit));
            }
            if (c.radio) ClickDialogButton(d, c.radio);
            // One picture is enough; this row has the arrows clicked and nothing else touched.
            if (std::string(c.what) == "up at 7 shows 1") {
                Bitmap surface = GrabDialogSurface(d);
                qt::BitmapImage(surface)->save(
                    QString::fromStdString((test::OutputFolder() / "border-options.png").string()), "PNG");
                DeleteObject(surface);
            }
            ClickDialogButton(d, c.button);
        }));
        PrintLayoutBorderOptions(*state);
        EXPECT_TRUE(focusedStyle);
        EXPECT_EQ(edit, (Rect{154, 239, 154 + 33, 239 + 22}));
        EXPECT_GE(client.right - kPatternSample.right, 12) << "the pattern sample stands clear of the edge";
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(layout().borderStyle, c.wantStyle);
        EXPECT_EQ(layout().borderPattern, c.wantPattern);
    }
    // Shows the page with what the last row stored, style 3 and pattern 3.
    Shot("print-layout-border.png");
}

}  // namespace
}  // namespace qm
