// The zoomed window: the zoom chosen for a screen, the window at zoom x its program size, mouse
// positions divided back, text drawn sharp where zoom 1 puts it, figures and pictures pixel for
// pixel, inversions that undo themselves, and the program's copy of the window the same at every
// zoom. Qt's own ratio (QT_SCALE_FACTOR) multiplies the shown copy's scale; the tests read it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/Zoom.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/GridDrawing.h"
#include "shell/Application.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using namespace platform;

// ---- the arithmetic ----

TEST(ZoomArithmetic, TheLargestWholeZoomThatHoldsThePlayAreaAndTheBar) {
    struct Case {
        int width, height, bar, zoom;
    };
    const Case cases[] = {
        {800, 600, 20, 1},   {1279, 1200, 20, 1},                         // not twice as wide
        {1280, 982, 20, 2},  {1280, 981, 20, 1},                          // 2 x (480 + 10 + 1) = 982
        {1920, 1080, 25, 2}, {2560, 1600, 25, 3}, {2560, 1440, 25, 2},    // 3 x (480 + 9 + 1) = 1470 does not fit
        {3840, 2160, 25, 4}, {7680, 4320, 25, 8}, {20000, 20000, 25, 8},  // no more than 8
        {0, 0, 20, 1},       {-5, 4000, 20, 1},   {1280, 962, 0, 2},
        {1280, 961, 0, 1},  // no bar, its border still: 2 x 481
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomForArea(c.width, c.height, c.bar), c.zoom) << c.width << "x" << c.height << " bar " << c.bar;
    EXPECT_EQ(BarHeightAtZoom(25, 2), 13) << "rounded up";
    EXPECT_EQ(BarHeightAtZoom(24, 2), 12);
    EXPECT_EQ(BarHeightAtZoom(25, 1), 25);
}

TEST(ZoomArithmetic, AZoomAskedForIsOneWholeNumberFromOneToEight) {
    struct Case {
        const char* text;
        int zoom;
    };
    const Case cases[] = {{"1", 1}, {"2", 2},  {" 3 ", 3}, {"8", 8},  {"0", 0},   {"9", 0},
                          {"", 0},  {"2x", 0}, {"-2", 0},  {"22", 0}, {"two", 0}, {"1.5", 0}};
    for (const Case& c : cases) EXPECT_EQ(ParseZoom(c.text), c.zoom) << '"' << c.text << '"';
}

TEST(ZoomArithmetic, TheDeviceScaleIsTheZoomTimesTheRatioRoundedUp) {
    struct Case {
        int zoom;
        double ratio;
        int scale;
    };
    const Case cases[] = {{1, 1.0, 1},       {2, 1.0, 2}, {1, 2.0, 2}, {2, 2.0, 4},  {3, 1.25, 4}, {1, 1.5, 2},
                          {2, 1.0000001, 2}, {1, 0.5, 1}, {0, 1.0, 1}, {2, -1.0, 2}, {2, 0.0, 2}};
    for (const Case& c : cases) EXPECT_EQ(DeviceScaleFor(c.zoom, c.ratio), c.scale) << c.zoom << " x " << c.ratio;
}

// ---- the window ----

QImage ImageOf(Bitmap bitmap) {
    QImage* image = qt::BitmapImage(bitmap);
    QImage copy = image ? image->copy() : QImage();
    DeleteObject(bitmap);
    return copy;
}
QImage Shown() { return ImageOf(CopyShownSurface()); }
QImage Program() { return ImageOf(CopyWindowSurface()); }

bool Dark(QRgb c) { return qGray(c) < 128; }

class ZoomTest : public ::testing::Test {
protected:
    void TearDown() override { ResetPlatformState(); }
    // A window at `zoom`, `width` x `height` program pixels, with or without a bar.
    void Open(int zoom, int width, int height, bool withBar = false) {
        if (HasMainWindow()) DestroyMainWindow();
        SetMenuBar(nullptr);
        OverrideZoom(zoom);
        ASSERT_TRUE(CreateMainWindow("Quillmaze", width, height));
        if (withBar) {
            if (!bar_) {
                bar_ = CreateMenuBar();
                Menu file = CreatePopupMenu();
                AppendMenuItem(file, 121, "E&xit");
                AppendPopup(bar_, file, "&File");
            }
            SetMenuBar(bar_);
        }
        ValidateRect(nullptr);
        ClearMessageQueue();
        scale_ = qt::DeviceScale();
    }
    // Runs `draw` on a window context and presents it.
    static void Draw(const std::function<void(Dc)>& draw) {
        Dc dc = GetWindowDc();
        draw(dc);
        ReleaseDc(dc);
        PresentWindow();
    }
    static void Mouse(QEvent::Type type, QPointF window, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, window, window, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(qt::MainWidget(), &e);
    }

    int scale_ = 1;
    Menu bar_ = nullptr;
};

TEST_F(ZoomTest, TheWindowIsTheZoomTimesTheProgramsSizeAndTheClientStaysInProgramPixels) {
    for (int zoom : {1, 2, 3}) {
        SCOPED_TRACE(zoom);
        Open(zoom, 320, 240, true);
        EXPECT_EQ(WindowZoom(), zoom);
        const ScreenMetrics m = GetScreenMetrics();
        const int top = m.menuHeight + m.borderHeight;
        EXPECT_EQ(qt::ClientTop(), top * zoom);
        QWidget* w = qt::MainWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->size(), QSize(320 * zoom, 240 * zoom));
        EXPECT_EQ(ClientRect(), (Rect{0, 0, 320, 240 - top}));
        EXPECT_EQ(Program().size(), QSize(320, 240 - top));
        EXPECT_EQ(Shown().size(), QSize(320, 240 - top) * scale_);
        EXPECT_EQ(scale_, DeviceScaleFor(zoom, w->devicePixelRatioF()));
    }
}

TEST_F(ZoomTest, MousePositionsAreDividedBackWithTheFloor) {
    for (int zoom : {2, 3}) {
        SCOPED_TRACE(zoom);
        Open(zoom, 320, 240, true);
        const double top = qt::ClientTop();
        struct Case {
            QPointF window;  // relative to the client's top-left window pixel
            Point client;
        };
        const double last = zoom - 1;
        const Case cases[] = {
            {{0, 0}, {0, 0}},
            {{last, last}, {0, 0}},
            {{zoom * 10.0, zoom * 7.0}, {10, 7}},
            {{zoom * 10.0 + last, zoom * 7.0 + last}, {10, 7}},  // device pixel 2x + 1 at zoom 2 is x
            {{zoom * 10.0 + 0.5, zoom * 7.0 + 0.25}, {10, 7}},
            {{-1, -1}, {-1, -1}},  // left of and above the client
            {{-zoom - 1.0, 5}, {-2, 5 / zoom}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.window.x() << "," << c.window.y());
            QPointF at = c.window + QPointF(0, top);
            Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            Message down;
            ASSERT_TRUE(PeekMessage(down, WM_MOUSEFIRST, WM_MOUSELAST, true));
            EXPECT_EQ(down.kind, uint32_t(WM_LBUTTONDOWN));
            EXPECT_EQ(int16_t(down.lParam & 0xFFFF), c.client.x);
            EXPECT_EQ(int16_t((down.lParam >> 16) & 0xFFFF), c.client.y);
            Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
            ClearMessageQueue();
            Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            EXPECT_EQ(GetCursorPos(), c.client) << "moves too";
        }
    }
}

// The puzzle screen's grid and outlines, drawn on the window at `zoom`.
struct PuzzleRender {
    QImage program;
    QImage shown;
    int scale = 1;
};

class ZoomedPuzzleTest : public ZoomTest {
protected:
    PuzzleRender Render(int zoom) {
        Open(zoom, 640, 480);
        App().playArea = Rect{0, 0, 640, 480};
        PuzzleRecord record = NewPuzzleRecord();
        record.puzzleBox = Rect{10, 10, 470, 330};
        record.puzzleColour = Rgb(0, 0, 140);
        test::HandPuzzle p(record);
        p.Place("MAPLE", 1, 1, 1, 1);
        p.Place("BIRCH", 2, 8, 1, 0);
        p.Place("WILLOW", 9, 2, 0, 1);
        p.table().Entry(1).found = true;
        p.table().Entry(3).found = true;
        Draw([&](Dc dc) {
            FillRect(dc, Rect{0, 0, 640, 480}, GetStockBrush(StockBrush::White));
            PaintPuzzle(p.state.file, p.state.play, p.state.list, p.state.notices, p.state.program.playArea, dc, false);
            // A line of text in the list's place, left aligned like the word list.
            SetBkMode(dc, TRANSPARENT);
            TextOut(dc, 20, 350, "Maple, Birch, Willow & Holly");
        });
        return PuzzleRender{Program(), Shown(), scale_};
    }
};

TEST_F(ZoomedPuzzleTest, LettersLieWhereZoomOnePutsThemAndAreDrawnSharp) {
    const PuzzleRender one = Render(1);
    const PuzzleRender two = Render(2);
    const int s = two.scale;
    ASSERT_GE(s, 2);
    ASSERT_EQ(one.program.size(), QSize(640, 480));
    ASSERT_EQ(two.shown.size(), QSize(640, 480) * s);
    const std::string folder = test::OutputFolder().string();
    one.shown.save(QString::fromStdString(folder + "/zoom-1-puzzle.png"));
    two.shown.save(QString::fromStdString(folder + "/zoom-2-puzzle.png"));

    EXPECT_EQ(two.program, one.program) << "the program's pixels do not depend on the zoom";
    const QImage& low = one.shown;  // zoom 1 on an ordinary screen shows the program's pixels
    ASSERT_EQ(low.size(), one.program.size() * one.scale);
    const int k = one.scale;  // 2 or more only where Qt scales the whole screen
    // Device pixels of the zoom-2 render per device pixel of the zoom-1 render.
    ASSERT_EQ(s % k, 0);
    const int r = s / k;
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(two.shown.height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(two.shown.width(), x1); ++x)
                if (Dark(two.shown.pixel(x, y))) return true;
        return false;
    };
    int dark = 0, inBlock = 0, nearBlock = 0;
    for (int y = 0; y < low.height(); ++y) {
        for (int x = 0; x < low.width(); ++x) {
            if (!Dark(low.pixel(x, y))) continue;
            const int bx = x * r, by = y * r;
            ++dark;
            inBlock += darkIn(bx, by, bx + r, by + r);
            // Rasterised finer, an edge may fall one device pixel to either side.
            nearBlock += darkIn(bx - 1, by - 1, bx + r + 1, by + r + 1);
        }
    }
    ASSERT_GT(dark, 2000) << "the grid's letters, outlines and frame";
    EXPECT_EQ(nearBlock, dark) << "every dark pixel of zoom 1 is dark at zoom 2 in its block or beside it";
    EXPECT_GT(inBlock, dark * 9 / 10) << "nearly all of them in the block itself";
    // The program's pixels doubled would have no program pixel that is part dark: sharp text has many.
    int mixed = 0, darkBlocks = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int darkHere = 0;
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i) darkHere += Dark(two.shown.pixel(x * s + i, y * s + j));
            darkBlocks += darkHere > 0;
            mixed += darkHere > 0 && darkHere < s * s;
        }
    EXPECT_GT(mixed, darkBlocks / 5) << mixed << " of " << darkBlocks;

    // Nothing dark at zoom 2 far from where zoom 1 has ink.
    int stray = 0;
    for (int y = 0; y < two.shown.height(); ++y)
        for (int x = 0; x < two.shown.width(); ++x) {
            if (!Dark(two.shown.pixel(x, y))) continue;
            bool near = false;
            const int lx = x / r, ly = y / r;
            for (int j = -1; j <= 1 && !near; ++j)
                for (int i = -1; i <= 1 && !near; ++i) {
                    const int px = lx + i, py = ly + j;
                    near = px >= 0 && py >= 0 && px < low.width() && py < low.height() && Dark(low.pixel(px, py));
                }
            stray += !near;
        }
    EXPECT_EQ(stray, 0);
}

// ---- figures, inversions and pictures ----

// Writes sharp text over the client, so that anything that goes through program pixels and back
// would show (it would come back pixel-doubled).
void TextBackground(Dc dc) {
    FillRect(dc, Rect{0, 0, 320, 200}, GetStockBrush(StockBrush::White));
    SetBkMode(dc, TRANSPARENT);
    for (int y = 10; y < 200; y += 18) TextOut(dc, 4, y, "Quillmaze wordsearch 0123456789");
}

TEST_F(ZoomTest, DrawingWithInversionTwiceRestoresTheShownPixelsExactly) {
    const uint8_t rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0x0F, 0xF0, 0x0F};
    OwnedBrush pattern(CreatePatternBrush(rows, 0x000000, 0xFFFFFF));
    OwnedPen wide(CreatePen(PenStyle::Solid, 3, 0x0000FF));
    struct Case {
        const char* name;
        std::function<void(Dc)> draw;
    };
    const Case cases[] = {
        {"rectangle",
         [](Dc dc) {
             SelectBrush(dc, GetStockBrush(StockBrush::Null));
             Rectangle(dc, 20, 30, 121, 90);
         }},
        {"ellipse", [](Dc dc) { Ellipse(dc, 40, 20, 200, 120); }},
        {"round rectangle", [](Dc dc) { RoundRect(dc, 30, 40, 250, 100, 30, 30); }},
        {"arc", [](Dc dc) { Arc(dc, 60, 20, 160, 120, 160, 70, 60, 70); }},
        {"lines",
         [](Dc dc) {
             MoveTo(dc, 5, 5);
             LineTo(dc, 300, 170);
             LineTo(dc, 10, 150);
         }},
        {"wide pen",
         [&](Dc dc) {
             SelectPen(dc, wide.get());
             MoveTo(dc, 10, 100);
             LineTo(dc, 290, 40);
             SelectPen(dc, GetStockPen(StockPen::Black));
         }},
        {"inverted rectangle",
         [](Dc dc) {
             InvertRect(dc, Rect{15, 15, 180, 60});
         }},
        {"pattern inversion",
         [&](Dc dc) {
             SelectBrush(dc, pattern.get());
             PatBlt(dc, 50, 50, 200, 100, PATINVERT);
         }},
        {"destination inversion", [](Dc dc) { PatBlt(dc, 100, 0, 90, 200, DSTINVERT); }},
    };
    Open(2, 320, 200);
    Draw(TextBackground);
    const QImage shownBefore = Shown(), programBefore = Program();
    const int s = scale_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw([&](Dc dc) {
            SetRop2(dc, R2_NOT);
            c.draw(dc);
        });
        const QImage shownDuring = Shown(), programDuring = Program();
        ASSERT_NE(programDuring, programBefore) << "drew something";
        // Each program pixel that changed changed its whole block of shown pixels, and no other.
        int wrongBlocks = 0;
        for (int y = 0; y < programDuring.height(); ++y)
            for (int x = 0; x < programDuring.width(); ++x) {
                const bool changed = programDuring.pixel(x, y) != programBefore.pixel(x, y);
                for (int j = 0; j < s; ++j)
                    for (int i = 0; i < s; ++i)
                        if ((shownDuring.pixel(x * s + i, y * s + j) != shownBefore.pixel(x * s + i, y * s + j)) !=
                            changed) {
                            ++wrongBlocks;
                            i = j = s;
                        }
            }
        EXPECT_EQ(wrongBlocks, 0);
        Draw([&](Dc dc) {
            SetRop2(dc, R2_NOT);
            c.draw(dc);
        });
        EXPECT_EQ(Shown(), shownBefore) << "the sharp text is back as it was";
        EXPECT_EQ(Program(), programBefore);
    }
}

// A picture with a different colour in every pixel of a small tile.
OwnedBitmap TestPicture(int width, int height) {
    OwnedBitmap picture(CreateBitmap(width, height));
    OwnedDc memory(CreateMemoryDc());
    ScopedSelect keep(memory.get(), picture.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(memory.get(), x, y, Rgb(uint8_t(x * 37), uint8_t(y * 23), uint8_t((x ^ y) * 11)));
    return picture;
}

TEST_F(ZoomTest, PicturesAreDrawnPixelForPixelAndTheScreenCopiesBackToProgramPixels) {
    Open(2, 320, 200);
    const int s = scale_;
    OwnedBitmap picture = TestPicture(40, 30);
    Draw([&](Dc dc) {
        TextBackground(dc);
        OwnedDc memory(CreateMemoryDc(dc));
        ScopedSelect keep(memory.get(), picture.get());
        BitBlt(dc, 100, 50, 40, 30, memory.get(), 0, 0, SRCCOPY);
    });
    const QImage shown = Shown();
    const QImage* source = qt::BitmapImage(picture.get());
    ASSERT_NE(source, nullptr);
    int wrong = 0;
    for (int y = 0; y < 30 * s; ++y)
        for (int x = 0; x < 40 * s; ++x) wrong += shown.pixel(100 * s + x, 50 * s + y) != source->pixel(x / s, y / s);
    EXPECT_EQ(wrong, 0) << "every picture pixel a block of the same colour";

    // A fill covers the sharp text wholly, also where the program's own pixel was already white.
    Draw([](Dc dc) { FillRect(dc, Rect{0, 0, 90, 60}, GetStockBrush(StockBrush::White)); });
    const QImage filled = Shown().copy(0, 0, 90 * s, 60 * s);
    QImage white(filled.size(), filled.format());
    white.fill(Qt::white);
    EXPECT_EQ(filled, white);

    // From the window to a bitmap of the program's: the program's pixels, as at zoom 1.
    OwnedBitmap back(CreateBitmap(60, 40));
    Draw([&](Dc dc) {
        OwnedDc memory(CreateMemoryDc(dc));
        ScopedSelect keep(memory.get(), back.get());
        BitBlt(memory.get(), 0, 0, 60, 40, dc, 90, 45, SRCCOPY);
    });
    const QImage program = Program();
    EXPECT_EQ(qt::BitmapImage(back.get())->copy(), program.copy(90, 45, 60, 40));
}

TEST_F(ZoomTest, CopiesWithinTheWindowMoveTheShownPixelsThemselves) {
    Open(2, 320, 200);
    const int s = scale_;
    Draw(TextBackground);
    const QImage before = Shown(), programBefore = Program();
    // A scroll: the top half copied 90 pixels down.
    Draw([](Dc dc) { BitBlt(dc, 0, 90, 320, 100, dc, 0, 0, SRCCOPY); });
    const QImage after = Shown();
    EXPECT_EQ(after.copy(0, 90 * s, 320 * s, 100 * s), before.copy(0, 0, 320 * s, 100 * s))
        << "text as sharp as it was";
    EXPECT_EQ(Program().copy(0, 90, 320, 100), programBefore.copy(0, 0, 320, 100));
}

}  // namespace
}  // namespace qm
