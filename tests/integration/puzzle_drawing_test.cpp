// The puzzle's drawing on the real platform, offscreen: letters in their cells, word outlines,
// the screen picture, the column display and the scrolling list, and screenshots of both list
// styles for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Screen.h"
#include "shell/Shell.h"
#include "support/FreshContext.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

namespace qm {
namespace {

using namespace platform;
using test::HandPuzzle;

constexpr ColorRef kWhite = 0xFFFFFF;

// What the puzzle screen's Paint does while a puzzle is loaded; with Layout Mode's frames for
// `layoutFrames`.
class PaintingScreen final : public Screen {
public:
    // The screen keeps a reference to the state and owns nothing of the puzzle, so the puzzle has
    // to outlive it. TearDown drops the screen first for this reason.
    explicit PaintingScreen(PuzzleState& state) : state_(state) {}
    void Paint(Dc dc) override {
        // The white fill comes first and covers the whole play area, so nothing of an earlier
        // paint, such as a picture or an outline, shows through in the next shot.
        FillRect(dc, App().playArea, GetStockBrush(StockBrush::White));
        PaintPuzzle(state_.file, state_.play, state_.list, state_.notices, state_.program.playArea, dc, layoutFrames);
    }

    bool layoutFrames = false;

private:
    PuzzleState& state_;
};

// A copy of the window's surface, read in play-area coordinates.
class Shot {
public:
    // The surface is copied when the object is declared, so a Shot must stand after the Paint it
    // is meant to show, and later drawing does not change it. It owns the copy, and copying the
    // object is forbidden because two destructors would delete the same bitmap.
    Shot() : bitmap_(CopyWindowSurface()) {}
    ~Shot() { DeleteObject(bitmap_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    ColorRef At(int x, int y) const {
        // Tests give coordinates within the play area, and the offset turns them into positions on
        // the window's surface. The mask drops the top byte, which is no part of a colour, so the
        // result can be compared directly with an Rgb value.
        return GetBitmapPixel(bitmap_, x + App().playArea.left, y + App().playArea.top) & 0xFFFFFF;
    }
    ColorRef At(Point p) const { return At(p.x, p.y); }

private:
    Bitmap bitmap_;
};

// Pixels of `r` (play-area coordinates) that differ between two shots.
int Differences(const Shot& a, const Shot& b, const Rect& r) {
    // Right and bottom are exclusive, as in the drawing calls, so a rectangle from 0,0 to 640,480
    // covers exactly the play area. Each comparison adds 0 or 1.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

// The bounding box of the pixels in `r` that are not `background`; empty when there are none.
Rect Ink(const Shot& shot, const Rect& r, ColorRef background = kWhite) {
    // The box starts inside out, with its left at the right edge and so on, so the first pixel
    // found sets all four sides. One is added on the right and bottom to make them exclusive: a
    // single pixel at 5,7 gives 5,7,6,8. With no pixel found it stays inside out and is returned
    // as an empty rectangle.
    Rect ink{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (shot.At(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink.IsEmpty() ? Rect{} : ink;
}

std::string OutputPath(const char* name) {
    // Screenshots go to the folder the environment names, or to the current one when it names
    // none.
    const char* folder = std::getenv("QM_TEST_OUTPUT");
    return std::string(folder ? folder : ".") + "/" + name;
}

constexpr ColorRef kRed = Rgb(220, 0, 0);

Bitmap SolidPicture(int width, int height, ColorRef colour) {
    Bitmap bitmap = CreateBitmap(width, height);
    Dc dc = CreateMemoryDc();
    // The bitmap that was selected before is remembered so that it can be put back before the
    // context is deleted. The new bitmap must not be selected into a context any more when it is
    // handed to the caller.
    Bitmap old = SelectBitmap(dc, bitmap);
    Brush brush = CreateSolidBrush(colour);
    FillRect(dc, Rect{0, 0, width, height}, brush);
    DeleteObject(brush);
    SelectBitmap(dc, old);
    DeleteDc(dc);
    return bitmap;
}

// A picture for the screen: a sky with a sun and a hill, drawn with the program's own calls.
Bitmap DrawPicture(int width, int height) {
    Bitmap bitmap = CreateBitmap(width, height);
    Dc dc = CreateMemoryDc();
    Bitmap old = SelectBitmap(dc, bitmap);
    Brush sky = CreateSolidBrush(Rgb(150, 200, 255));
    Brush sun = CreateSolidBrush(Rgb(255, 210, 0));
    Brush hill = CreateSolidBrush(Rgb(60, 160, 60));
    FillRect(dc, Rect{0, 0, width, height}, sky);
    // The null pen keeps the ellipses free of a black outline. It is a stock object and so is not
    // deleted with the brushes below.
    Pen none = GetStockPen(StockPen::Null);
    Pen oldPen = SelectPen(dc, none);
    Brush oldBrush = SelectBrush(dc, sun);
    Ellipse(dc, width - 70, 15, width - 20, 65);
    SelectBrush(dc, hill);
    // Most of this ellipse lies outside the bitmap, and just its upper part shows as a hill. For
    // 296 by 213 it spans -148 to 444 across and 142 to 426 down, so its top is at 142, two thirds
    // of the way down.
    Ellipse(dc, -width / 2, height * 2 / 3, width * 3 / 2, height * 2);
    SelectBrush(dc, oldBrush);
    SelectPen(dc, oldPen);
    // The brushes are deleted after the old one has been selected again, since a brush still in
    // use by a context must not be deleted.
    DeleteObject(sky);
    DeleteObject(sun);
    DeleteObject(hill);
    SelectBitmap(dc, old);
    DeleteDc(dc);
    return bitmap;
}

// Starts the program's own context and window offscreen for each test. A test makes a puzzle by
// hand with Make, changes its state, calls Paint and reads the result through a Shot.
class PuzzleDrawingTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(StartUp());
        ClearMessageQueue();  // the title screen is not wanted here
    }
    void TearDown() override {
        // The order matters. The screen refers to the puzzle's state and goes first, the list
        // window is destroyed while the state that holds its handles still exists, then the puzzle
        // goes, and the program and platform are shut down last.
        App().currentScreen.reset();
        if (puzzle_) DestroyScrollingList(puzzle_->state.list);
        puzzle_.reset();
        ShutDown();
        ResetPlatformState();
    }

    HandPuzzle& Make(const PuzzleRecord& record = NewPuzzleRecord()) {
        // Tests call Make again inside loops, which destroys the earlier puzzle, so a reference
        // from an earlier call must not be used afterwards. Nothing may paint between this line
        // and the change of screen below, as the old screen still refers to the old state.
        puzzle_ = std::make_unique<HandPuzzle>(record);
        auto screen = std::make_unique<PaintingScreen>(puzzle_->state);
        // The plain pointer is taken before the move, while the unique_ptr still has the object.
        // It lets a test switch on layoutFrames later.
        screen_ = screen.get();
        App().currentScreen = std::move(screen);
        return *puzzle_;
    }

    // A whole paint, as the window procedure runs it.
    static void Paint() {
        // Marks the whole window as needing paint and then hands WM_PAINT to the window procedure
        // directly, so the drawing is finished on return and no message loop has to run.
        InvalidateRect(nullptr, true);
        WindowProc(Message{WM_PAINT, 0, 0});
    }

    static void DrawOutline(const OpenedPuzzle& file, int r1, int c1, int r2, int c2, int rop) {
        // Draws straight onto the window outside a paint, as a transient outline is drawn, so the
        // result stays until the next Paint.
        Dc dc = GetWindowDc();
        DrawWordOutline(file, dc, r1, c1, r2, c2, rop);
        ReleaseDc(dc);
    }

    std::unique_ptr<HandPuzzle> puzzle_;
    PaintingScreen* screen_ = nullptr;  // the current screen, owned by the program's context
};

// ---- the grid ----

TEST_F(PuzzleDrawingTest, LettersAreCentredInTheirCells) {
    HandPuzzle& p = Make();
    // Rows and columns count from 1. The words take columns 1 to 6 and 1 to 7 of the first two
    // rows, so the cells looked at below hold known letters, among them the wide W and the narrow
    // I.
    ASSERT_GT(p.grid().columns, 10);
    p.Place("WILLOW", 1, 1, 0, 1);
    p.Place("IMAGINE", 2, 1, 0, 1);
    p.FillRest();
    Paint();
    Shot shot;
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 6; ++column) {
            const GridCell& cell = p.grid().At(row, column);
            Rect ink = Ink(shot, cell.cellRect);
            ASSERT_FALSE(ink.IsEmpty()) << "cell " << row << "," << column;
            // Dividing by 2.0 keeps the half pixel: ink from 20 to 27 has its centre at 23.5. The
            // tolerance of 1.5 pixels leaves room for rounding the letter's position and for
            // letters whose ink is not centred in their own width.
            double inkCentre = (ink.left + ink.right) / 2.0;
            double cellCentre = (cell.cellRect.left + cell.cellRect.right) / 2.0;
            EXPECT_LE(std::abs(inkCentre - cellCentre), 1.5)
                << cell.letter << " at " << row << "," << column << ": ink " << ink.left << ".." << ink.right;
            // Capitals stand inside the cell with room above and below.
            EXPECT_GT(ink.top, cell.cellRect.top) << cell.letter;
            EXPECT_LT(ink.bottom, cell.cellRect.bottom) << cell.letter;
        }
    }
}

TEST_F(PuzzleDrawingTest, LowerCaseShowsLowerCaseLettersAndKeepsTheStoredOnes) {
    HandPuzzle& p = Make();
    p.Place("HILL", 1, 1, 0, 1);
    p.FillRest();
    Paint();
    Shot upper;
    const Rect cell = p.grid().At(1, 1).cellRect;
    const Rect capital = Ink(upper, cell);
    // Only the way of showing changes, and the same cell is measured in both shots. The last check
    // of the test confirms that the grid still stores the capital.
    p.state.play.lowerCase = true;
    Paint();
    Shot lower;
    const Rect small = Ink(lower, cell);
    // 'h' stands on the same base line as 'H' and is narrower.
    EXPECT_LT(small.Width(), capital.Width());
    EXPECT_EQ(small.bottom, capital.bottom) << "the same base line";
    EXPECT_EQ(p.grid().At(1, 1).letter, 'H');
}

TEST_F(PuzzleDrawingTest, PuzzleBoxIsFramedAndTheBackgroundBordered) {
    PuzzleRecord record = NewPuzzleRecord();
    record.backgroundColour = Rgb(255, 240, 200);
    HandPuzzle& p = Make(record);
    p.FillRest();
    Paint();
    Shot shot;
    const Rect box = record.puzzleBox;
    EXPECT_EQ(shot.At(0, 0), 0u) << "the play area's black border";
    EXPECT_EQ(shot.At(639, 479), 0u);
    EXPECT_EQ(shot.At(5, 300), Rgb(255, 240, 200)) << "the background colour";
    // The frame is looked for on the box's own edge pixels. As right and bottom are exclusive, its
    // last column and row are right - 1 and bottom - 1.
    EXPECT_EQ(shot.At(box.left, box.top + 50), 0u) << "the puzzle box frame";
    EXPECT_EQ(shot.At(box.right - 1, box.bottom - 1), 0u);
    // The handle square's top and left edges: drawn in full only in Layout Mode.
    auto handleDrawn = [&](const Shot& s) {
        for (int k = 0; k < kHandleSize; ++k)
            if (s.At(box.right - kHandleSize + k, box.bottom - kHandleSize) != 0 ||
                s.At(box.right - kHandleSize, box.bottom - kHandleSize + k) != 0)
                return false;
        return true;
    };
    EXPECT_FALSE(handleDrawn(shot));
    screen_->layoutFrames = true;
    Paint();
    Shot layout;
    EXPECT_TRUE(handleDrawn(layout));
}

// ---- outlines ----

TEST_F(PuzzleDrawingTest, FoundWordsAreOutlinedRoundTheirCells) {
    PuzzleRecord record = NewPuzzleRecord();
    record.puzzleColour = Rgb(0, 0, 160);
    HandPuzzle& p = Make(record);
    // Place returns the word's index in the table, which is used to mark it found before the
    // paint. OAK starts in the same column but is left unfound, for comparison.
    int found = p.Place("MAPLE", 2, 2, 0, 1);
    p.Place("OAK", 5, 2, 0, 1);
    p.FillRest();
    p.table().Entry(found).found = true;
    Paint();
    Shot shot;

    // MAPLE has five letters and runs across from column 2, so it ends in column 6.
    const Rect first = p.grid().At(2, 2).cellRect, last = p.grid().At(2, 6).cellRect;
    OutlineQuad q = *OutlinePoints(first, last);
    const ColorRef ink = Rgb(0, 0, 160);
    // The two sides, the outer ends of both half-ellipses, and nothing round the unfound word.
    EXPECT_EQ(shot.At((q.b.x + q.c.x) / 2, q.b.y), ink);
    EXPECT_EQ(shot.At((q.a.x + q.d.x) / 2, q.a.y), ink);
    EXPECT_EQ(shot.At(first.left, (first.top + first.bottom) / 2), ink);
    EXPECT_EQ(shot.At(last.right - 1, (last.top + last.bottom) / 2), ink);
    const Rect oak = p.grid().At(5, 2).cellRect;
    // This is the place where the left end of an outline round OAK would be, the same spot that is
    // coloured for MAPLE.
    EXPECT_EQ(shot.At(oak.left, (oak.top + oak.bottom) / 2), kWhite);
}

TEST_F(PuzzleDrawingTest, InvertedOutlineDrawnTwiceRestoresThePixels) {
    HandPuzzle& p = Make();
    p.Place("CEDAR", 1, 1, 1, 1);
    p.FillRest();
    Paint();
    const Rect box = p.record().puzzleBox;
    Shot before;
    struct Run {
        int r1, c1, r2, c2;
    };
    // The runs are a true diagonal, a straight row, and one that goes backwards, three rows up and
    // four columns left, which is neither. An outline that follows the mouse can take such a
    // slant.
    for (Run run : {Run{1, 1, 3, 3}, Run{1, 1, 1, 5}, Run{4, 6, 1, 2}}) {
        // R2_NOT inverts what is on the surface, whatever its colour, so drawing the same line
        // again brings the old pixels back. This allows an outline to be removed without a
        // repaint.
        DrawOutline(p.state.file, run.r1, run.c1, run.r2, run.c2, R2_NOT);
        Shot once;
        const int changed = Differences(before, once, box);
        // Without this the comparison after the second drawing would also pass if nothing had been
        // drawn at all.
        EXPECT_GT(changed, 20) << run.r1 << "," << run.c1;
        // Everything changed lies within the two cells' bounding box, give or take the pixel
        // that the sides' truncation may add.
        const Rect a = p.grid().At(run.r1, run.c1).cellRect, b = p.grid().At(run.r2, run.c2).cellRect;
        // The smaller and larger edge of both cells are taken because the third run ends above and
        // to the left of its start. When the count of changes within this span equals the count in
        // the whole puzzle box, none lies between the two.
        const Rect span{std::min(a.left, b.left) - 1, std::min(a.top, b.top) - 1, std::max(a.right, b.right) + 1,
                        std::max(a.bottom, b.bottom) + 1};
        EXPECT_EQ(Differences(before, once, span), changed)
            << run.r1 << "," << run.c1 << " to " << run.r2 << "," << run.c2;
        DrawOutline(p.state.file, run.r1, run.c1, run.r2, run.c2, R2_NOT);
        Shot twice;
        EXPECT_EQ(Differences(before, twice, box), 0);
    }
}

TEST_F(PuzzleDrawingTest, OneCellOrACellOutsideTheGridDrawsNothing) {
    HandPuzzle& p = Make();
    p.FillRest();
    Paint();
    Shot before;
    const int rows = p.grid().rows, columns = p.grid().columns;
    struct Run {
        int r1, c1, r2, c2;
    };
    // The first run starts and ends in one cell. The others step just outside, at row 0, one row
    // and one column past the last, or far outside with negative numbers. None may draw, and none
    // may read a cell that does not exist.
    for (Run run :
         {Run{2, 2, 2, 2}, Run{0, 1, 3, 3}, Run{1, 1, rows + 1, 1}, Run{1, 1, 1, columns + 1}, Run{-5, -5, 2, 2}}) {
        // R2_BLACK paints black whatever is underneath, so a stray outline would show on the white
        // background. One shot taken before the loop serves for each round, because the surface
        // must not change.
        DrawOutline(p.state.file, run.r1, run.c1, run.r2, run.c2, R2_BLACK);
        Shot after;
        EXPECT_EQ(Differences(before, after, Rect{0, 0, 640, 480}), 0)
            << run.r1 << "," << run.c1 << " to " << run.r2 << "," << run.c2;
    }
}

// ---- the screen picture ----

TEST_F(PuzzleDrawingTest, ScreenPictureIsCutOffAtItsBoxAndThePlayArea) {
    struct Case {
        Rect pictureBox;
        Point inside;
        Point outside;
    };
    // The picture is 100 by 100. In the first case its box is 60 by 30, so 459,49 is the last
    // pixel shown, and 461,30 would be red if the picture were not cut off. In the second the play
    // area ends before the box does: 639,479 is its last pixel and 600,481 lies below it.
    const Case cases[] = {
        {{400, 20, 460, 50}, {459, 49}, {461, 30}},      // a box smaller than the picture
        {{600, 440, 700, 540}, {639, 479}, {600, 481}},  // past the play area's corner
    };
    for (const Case& c : cases) {
        PuzzleRecord record = NewPuzzleRecord();
        record.pictureBox = c.pictureBox;
        HandPuzzle& p = Make(record);
        p.FillRest();
        // The picture is set after Make, since it belongs to the opened file that Make creates,
        // and is replaced along with it in the next round.
        p.state.file.parts.SetScreenPicture(std::make_unique<BitmapPicture>(SolidPicture(100, 100, kRed)));
        Paint();
        Shot shot;
        EXPECT_EQ(shot.At(c.pictureBox.left, c.pictureBox.top), kRed);
        EXPECT_EQ(shot.At(c.inside), kRed);
        EXPECT_NE(shot.At(c.outside), kRed) << c.outside.x << "," << c.outside.y;
    }
}

// ---- the column display ----

PuzzleRecord ColumnRecord(int style, Rect listBox) {
    PuzzleRecord record = NewPuzzleRecord();
    record.listStyle = uint16_t(style);
    record.listBox = listBox;
    return record;
}

TEST_F(PuzzleDrawingTest, ColumnSlotsAreAsHighAsTheListFont) {
    // The box is 200 wide and style 2 makes two columns of 100. Each slot is 4 in from both sides
    // of its column, which gives 334 to 426 and 434 to 526. Three words fill the first column with
    // two and leave one for the second.
    HandPuzzle& p = Make(ColumnRecord(2, Rect{330, 240, 530, 400}));
    p.Place("FIR", 1, 1, 0, 1);
    p.Place("ELM", 2, 1, 0, 1);
    p.Place("ASH", 3, 1, 0, 1);
    const int h = MeasureFont(p.state.file, p.state.notices, kListFont)->textHeight;
    ASSERT_GT(h, 10);
    // Clears what start-up left to be repainted, so that the check below sees just what the layout
    // call itself asks for. The same is done before the call for a page.
    ValidateRect(nullptr);
    LayoutListColumns(p.state.file, p.state.notices, p.record(), p.table(), kListFont);
    EXPECT_EQ(p.table().Entry(1).listRect, (Rect{334, 240, 426, 240 + h}));
    EXPECT_EQ(p.table().Entry(2).listRect, (Rect{334, 240 + h, 426, 240 + 2 * h}));
    EXPECT_EQ(p.table().Entry(3).listRect, (Rect{434, 240, 526, 240 + h}));
    EXPECT_TRUE(HasInvalidRegion()) << "the list box is repainted";

    ValidateRect(nullptr);
    LayoutListColumns(p.state.file, p.state.notices, p.record(), p.table(), kListFont, ListSlotsFor::Page);
    EXPECT_FALSE(HasInvalidRegion()) << "nothing to repaint for a page";
}

TEST_F(PuzzleDrawingTest, WarnsWhenTheLastRowDoesNotFitTheListBox) {
    struct Case {
        int style;
        int extraHeight;
        bool layoutMode;
        bool warns;
    };
    // With three words in one column the last slot ends at 240 + 3 * h. A box that ends there
    // counts as too small, and one more pixel is enough.
    const Case cases[] = {
        {1, 0, false, true},  // the last row ends exactly on the bottom edge
        {1, 1, false, false},
        {0, 0, false, false},  // a scrolling list shows everything
        {1, 0, true, false},   // not while the layout is being arranged
    };
    for (const Case& c : cases) {
        // The list box is left empty at first because its height depends on the font, which can be
        // measured only once the puzzle exists. The real box is set after the measurement.
        HandPuzzle& p = Make(ColumnRecord(c.style, Rect{}));
        p.Place("BIRCH", 1, 1, 0, 1);
        p.Place("ROWAN", 2, 1, 0, 1);
        p.Place("YEW", 3, 1, 0, 1);
        const int h = MeasureFont(p.state.file, p.state.notices, kListFont)->textHeight;
        p.record().listBox = Rect{330, 240, 530, 240 + 3 * h + c.extraHeight};
        LayoutListColumns(p.state.file, p.state.notices, p.record(), p.table(), kListFont);
        p.state.mode = c.layoutMode ? PuzzleMode::LayoutMode : PuzzleMode::Playing;
        p.state.CheckListDisplay(p.record(), p.table());
        std::vector<RecordedNotice> expected;
        if (c.warns) expected.push_back({"WARNING", std::string(kListNotShowingAllText)});
        // The whole list of notices is compared, so a warning given twice fails as well as a
        // missing one. Each round has a new puzzle and starts without notices.
        EXPECT_EQ(p.notices.notices, expected) << "style " << c.style << " +" << c.extraHeight;
    }
}

TEST_F(PuzzleDrawingTest, ColumnsMarkFoundWordsAndLineUpTheirFirstLetters) {
    HandPuzzle& p = Make(ColumnRecord(1, Rect{330, 240, 530, 400}));
    p.Place("PINE", 1, 1, 0, 1);
    int found = p.Place("LARCH", 2, 1, 0, 1);
    int unplaced = p.AddUnplaced("SEQUOIA");
    p.FillRest();
    LayoutListColumns(p.state.file, p.state.notices, p.record(), p.table(), kListFont);
    // A stale slot on the unplaced word must not make it appear.
    p.table().Entry(unplaced).listRect = Rect{334, 350, 526, 370};
    Paint();
    Shot before;
    const Rect pine = p.table().Entry(1).listRect, larch = p.table().Entry(found).listRect;
    // Where a word's capitals lie: above its base line, which stands a line height (as the
    // display measures it) below the slot's top.
    Dc dc = GetWindowDc();
    const int lineHeight = MeasureFontInPoints(p.state.file, p.state.notices, dc, kListFont)->textHeight;
    ReleaseDc(dc);
    const int h = pine.Height();
    // Gives the strip that holds a word's capitals, as high as the slot but moved down to end one
    // pixel past the base line. `left` chooses where it starts: 4 left of the slot takes in the
    // mark, and the left edge of the word's ink leaves it out.
    auto capitals = [&](const Rect& slot, int left) {
        return Rect{left, slot.top + lineHeight - h + 1, slot.right + 4, slot.top + lineHeight + 1};
    };
    const Rect pineInk = Ink(before, capitals(pine, pine.left - 4));
    const Rect larchBefore = Ink(before, capitals(larch, larch.left - 4));
    ASSERT_FALSE(pineInk.IsEmpty());
    ASSERT_FALSE(larchBefore.IsEmpty());
    // P and L need not begin on exactly the same pixel of their own width, hence the tolerance of
    // one.
    EXPECT_LE(std::abs(pineInk.left - larchBefore.left), 1) << "unfound words start together";
    EXPECT_TRUE(Ink(before, Rect{330, 340, 530, 390}).IsEmpty()) << "the unplaced word is not listed";

    // The table is changed first, because marking in the list repaints it from what the table
    // says. No call to Paint follows, so the shot shows what the marking did by itself.
    p.table().Entry(found).found = true;
    MarkFoundInList(p.state.list, p.state.file, p.state.play.lowerCase, found);  // repaints the list at once
    Shot after;
    const Rect larchAfter = Ink(after, capitals(larch, larch.left - 4));
    // The mark stands before the word; the word's letters stay where they were.
    EXPECT_LT(larchAfter.left, larchBefore.left);
    // Starting at the old left edge skips the mark, and equal ink boxes show that the letters did
    // not move. The room for the mark is kept for unfound words too.
    EXPECT_EQ(Ink(after, capitals(larch, larchBefore.left)), larchBefore);
    EXPECT_EQ(Ink(after, capitals(pine, pine.left - 4)), pineInk) << "the other words stay as they were";
    // The mark is an asterisk between two blanks, so its room is two blanks and one asterisk in
    // the list font.
    const int markWidth = 2 * LetterWidth(p.state.file, p.state.notices, kListFont, ' ') +
                          LetterWidth(p.state.file, p.state.notices, kListFont, '*');
    EXPECT_GE(pineInk.left, pine.left + markWidth) << "an unfound word starts after the mark's room";
}

// ---- the scrolling list ----

std::vector<std::string> Items(ListBox box) {
    std::vector<std::string> items;
    for (int i = 0; i < ListBoxCount(box); ++i) items.push_back(ListBoxText(box, i));
    return items;
}

TEST_F(PuzzleDrawingTest, ScrollingListHoldsThePlacedWordsAndMarksTheOneFound) {
    for (bool lowerCase : {false, true}) {
        PuzzleRecord record = NewPuzzleRecord();
        record.listColour = Rgb(0, 90, 0);
        record.lowerCase = lowerCase ? 1 : 0;
        HandPuzzle& p = Make(record);
        // CATALOG stands before CAT on purpose: a search for an item by the beginning of its text
        // would hit the wrong one. The unplaced word between CAT and DOG makes table and list
        // numbers differ, as DOG is the fourth word but the third item.
        p.Place("CATALOG", 1, 1, 0, 1);
        int cat = p.Place("CAT", 2, 1, 0, 1);
        p.AddUnplaced("ENCYCLOPAEDIA");
        int dog = p.Place("DOG", 3, 1, 0, 1);
        // DOG is found before the list is created, so the list must show its mark from the start.
        // CAT is marked later, through MarkFoundInList.
        p.table().Entry(dog).found = true;
        CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, true);
        ListBox box = p.state.list.listWindow;
        ASSERT_NE(box, nullptr);
        // The list box carries its colours as user data. They belong to the window created here,
        // so the pointer must not be used after the list is destroyed.
        auto* colours = static_cast<ListColours*>(GetListBoxUserData(box));
        ASSERT_NE(colours, nullptr);
        EXPECT_NE(colours->brush, nullptr);
        EXPECT_EQ(colours->textColour, Rgb(0, 90, 0));
        EXPECT_NE(p.state.list.listFont, nullptr);
        if (!lowerCase)
            EXPECT_EQ(Items(box), (std::vector<std::string>{"   CATALOG", "   CAT", " * DOG"}));
        else
            EXPECT_EQ(Items(box), (std::vector<std::string>{"   catalog", "   cat", " * dog"}));

        p.table().Entry(cat).found = true;
        MarkFoundInList(p.state.list, p.state.file, p.state.play.lowerCase, cat);
        MarkFoundInList(p.state.list, p.state.file, p.state.play.lowerCase,
                        cat);  // marked already: nothing more happens
        if (!lowerCase)
            EXPECT_EQ(Items(box), (std::vector<std::string>{"   CATALOG", " * CAT", " * DOG"}));
        else
            EXPECT_EQ(Items(box), (std::vector<std::string>{"   catalog", " * cat", " * dog"}));
        // Destroyed here because the next round replaces the puzzle and its state with it.
        // TearDown calls this again after the last round, so it has to accept a list that is
        // already gone.
        DestroyScrollingList(p.state.list);
        EXPECT_EQ(p.state.list.listWindow, nullptr);
        EXPECT_EQ(p.state.list.listFont, nullptr);
    }
}

TEST_F(PuzzleDrawingTest, MarkingInAScrolledListKeepsItsScrollPosition) {
    PuzzleRecord record = NewPuzzleRecord();
    record.listBox = Rect{330, 240, 470, 300};  // room for three or four items
    HandPuzzle& p = Make(record);
    std::vector<int> words;
    // Three words of four letters fit in each of ten rows, at columns 1, 5 and 9. The second
    // letter tells the row and the third the slot, so the 30 words all differ. Word 20 is row 7,
    // slot 2, which gives R, H, C, S.
    for (int row = 1; row <= 10; ++row)
        for (int slot = 0; slot < 3; ++slot)
            words.push_back(p.Place(std::string{'R', char('A' + row), char('A' + slot), 'S'}, row, 1 + slot * 4, 0, 1));
    ASSERT_EQ(p.table().placedCount, 30);
    p.FillRest();
    CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, true);
    Paint();
    ListBox box = p.state.list.listWindow;
    // With three or four items in view from 12 on, item 20 is out of sight. Marking it must change
    // its text without scrolling the list to it.
    ListBoxSetTopIndex(box, 12);
    ASSERT_EQ(ListBoxGetTopIndex(box), 12);
    p.table().Entry(words[20]).found = true;
    MarkFoundInList(p.state.list, p.state.file, p.state.play.lowerCase, words[20]);
    EXPECT_EQ(ListBoxText(box, 20), " * RHCS");
    EXPECT_EQ(ListBoxGetTopIndex(box), 12);
    Paint();  // a paint gives the list its font again
    EXPECT_EQ(ListBoxGetTopIndex(box), 12);
}

TEST_F(PuzzleDrawingTest, ColumnStylesHaveNoScrollingList) {
    HandPuzzle& p = Make(ColumnRecord(3, Rect{330, 240, 630, 400}));
    p.Place("OAK", 1, 1, 0, 1);
    // The same call that makes a list window for a scrolling list must leave the handle null for a
    // column style, where the words are painted by the screen itself.
    CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, true);
    EXPECT_EQ(p.state.list.listWindow, nullptr);
}

// ---- screenshots for people ----

// A teacher's puzzle of trees: words in several directions, one found.
void PlaceTrees(HandPuzzle& p) {
    // The order fixes the numbers the screenshot tests use, counted from 1: WILLOW is 1, MAPLE 2,
    // BIRCH 4, HOLLY 6. New words belong at the end. The grid must reach row 10, where ASPEN and
    // YEW start, and column 14, where HOLLY does. No two words share a cell.
    p.Place("WILLOW", 1, 1, 0, 1);
    p.Place("MAPLE", 3, 2, 1, 1);
    p.Place("CEDAR", 9, 3, -1, 0);
    p.Place("BIRCH", 2, 13, 1, 0);
    p.Place("ASPEN", 10, 8, 0, 1);
    p.Place("HOLLY", 8, 14, -1, -1);
    p.Place("ELM", 6, 10, 0, -1);
    p.Place("OAK", 1, 10, 1, 1);
    p.Place("PINE", 9, 13, 0, -1);
    p.Place("YEW", 10, 5, -1, 1);
    // Added after the placed words so that it does not shift their numbers. FillRest comes last,
    // when the words have taken their cells.
    p.AddUnplaced("EUCALYPTUS");
    p.FillRest();
}

TEST_F(PuzzleDrawingTest, ScreenshotWithAScrollingList) {
    PuzzleRecord record = NewPuzzleRecord();
    record.puzzleColour = Rgb(0, 0, 128);
    record.backgroundColour = Rgb(255, 250, 235);
    record.listColour = Rgb(128, 0, 0);
    // The box measures 296 by 213, the size of the picture drawn below, so the picture shows
    // whole.
    record.pictureBox = Rect{330, 14, 626, 227};
    HandPuzzle& p = Make(record);
    PlaceTrees(p);
    ASSERT_EQ(p.table().placedCount, 10) << "every word but one fits the hand-made grid";
    p.state.file.parts.SetScreenPicture(std::make_unique<BitmapPicture>(DrawPicture(296, 213)));
    p.table().Entry(2).found = true;  // MAPLE, a diagonal
    p.table().Entry(4).found = true;  // BIRCH, downward
    CreateScrollingList(p.state.list, p.state.file, p.state.play.lowerCase, true);
    MarkFoundInList(p.state.list, p.state.file, p.state.play.lowerCase, 2);
    MarkFoundInList(p.state.list, p.state.file, p.state.play.lowerCase, 4);
    Paint();
    // Checked after the paint, so a complaint about fonts, the list or the picture during the
    // drawing would fail the test.
    EXPECT_TRUE(p.notices.notices.empty());
    const std::string path = OutputPath("puzzle_scrolling_list.png");
    ASSERT_TRUE(SaveWindowSurfacePng(path)) << path;
}

TEST_F(PuzzleDrawingTest, ScreenshotWithThreeColumns) {
    // Three columns share a width of 612, so each gets 204, and ten words need at most four rows
    // in a height of 90.
    PuzzleRecord record = ColumnRecord(3, Rect{14, 240, 626, 330});
    // The puzzle is moved to the middle, 170 from either side of the 640 wide play area, but must
    // still hold the rows and columns PlaceTrees uses. The placed count below confirms it.
    record.puzzleBox = Rect{170, 10, 470, 232};
    record.puzzleColour = Rgb(0, 70, 0);
    record.listColour = Rgb(0, 0, 128);
    record.lowerCase = 1;
    HandPuzzle& p = Make(record);
    PlaceTrees(p);
    ASSERT_EQ(p.table().placedCount, 10);
    // Column styles have no list window to arrange the words, so their slots must be laid out
    // before the check and the paint.
    LayoutListColumns(p.state.file, p.state.notices, p.record(), p.table(), kListFont);
    p.table().Entry(1).found = true;  // WILLOW, across
    p.table().Entry(6).found = true;  // HOLLY, up and to the left
    p.state.CheckListDisplay(p.record(), p.table());
    EXPECT_TRUE(p.notices.notices.empty()) << "every word shows";
    Paint();
    const std::string path = OutputPath("puzzle_three_columns.png");
    ASSERT_TRUE(SaveWindowSurfacePng(path)) << path;
}

}  // namespace
}  // namespace qm
