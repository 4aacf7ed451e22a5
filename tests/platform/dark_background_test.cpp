// A puzzle on a dark background, the example of the planets on the night sky, reads everywhere:
// the frames and handles of Layout Mode, the scrolling list and the copied answer key stand out
// from what they are drawn on. The pictures go to test-output/ to be looked at.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/Contrast.h"
#include "document/PuzzleDocument.h"
#include "features/Copy.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/qt/QtGdi.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"
#include "support/FreshContext.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// What the guidelines ask of large text and of the parts of a picture one has to see.
constexpr double kReadable = 3.0;

ColorRef At(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return Rgb(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

QImage WindowImage() {
    OwnedBitmap shot(CopyWindowSurface());
    return qt::BitmapImage(shot.get())->convertToFormat(QImage::Format_RGB32);
}

QImage ClipboardImage() { return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32); }

void Keep(const QImage& image, const std::string& name) {
    image.save(QString::fromStdString((test::OutputFolder() / (name + ".png")).string()));
}

// The example of the planets as the build wrote it, whatever its file is called now.
std::string PlanetsExample() {
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / ".." / ".." / "src" / "Puzzles";
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("lanet") != std::string::npos) return entry.path().string();
    return {};
}

class DarkBackgroundTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    RecordingNotices notices;
    RecordingDocumentUi ui;
    BitmapPictureCodec codec{nullptr};
    std::unique_ptr<PuzzleState> state;

    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(StartUp());  // the window and the colour hook the scrolling list asks
        ClearMessageQueue();
        QGuiApplication::clipboard()->clear();
        const std::string file = PlanetsExample();
        ASSERT_FALSE(file.empty()) << "the example of the planets was not built";
        state = std::make_unique<PuzzleState>(notices, ui, App());
        state->file.document = std::make_unique<PuzzleDocument>(Files(), ui, codec);
        state->file.parts.Attach(state->file.document.get());
        state->file.document->OpenForReading(file);
        state->file.path = file;
        state->program.random.Seed(3);
        ASSERT_TRUE(BuildOpenedPuzzle(*state));
        // The example is what the checks are for: a dark background.
        ASSERT_EQ(InkOn(record().backgroundColour), kWhiteInk);
    }
    void TearDown() override {
        state.reset();
        ShutDown();
        ResetPlatformState();
    }

    PuzzleRecord& record() { return *state->file.puzzleRecord(); }

    // The puzzle painted as the screen paints it; with Layout Mode's frames for `layoutFrames`.
    QImage Painted(const std::string& name, bool layoutFrames = false) {
        InvalidateRect(nullptr, true);
        {
            PaintScope paint;
            PaintPuzzle(state->file, state->play, state->list, state->notices, state->program.playArea, paint.Get(),
                        layoutFrames);
        }
        const QImage shot = WindowImage();
        Keep(shot, name);
        return shot;
    }
};

TEST_F(DarkBackgroundTest, LayoutModeFramesAndHandlesStandOutFromTheNightSky) {
    ASSERT_TRUE(state->file.parts.screenPicture() != nullptr);
    const QImage shot = Painted("dark-layout-mode", true);
    const ColorRef sky = record().backgroundColour;
    // The picture's frame is drawn where the picture shows: its box held to the play area.
    const Rect& area = App().playArea;
    const Rect p = ToClient(record().pictureBox);
    const Rect picture{std::max(p.left, area.left), std::max(p.top, area.top), std::min(p.right, area.right),
                       std::min(p.bottom, area.bottom)};
    struct Box {
        const char* what;
        Rect r;
    };
    for (const Box& box : {Box{"puzzle box", ToClient(record().puzzleBox)}, Box{"list box", ToClient(record().listBox)},
                           Box{"picture box", picture}}) {
        SCOPED_TRACE(box.what);
        const Rect& r = box.r;
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        // The frame's four sides, and the left and top sides of the handle in the corner.
        for (const auto& [x, y] : {std::pair{r.left, midY},
                                   {r.right - 1, midY},
                                   {midX, r.top},
                                   {midX, r.bottom - 1},
                                   {r.right - 15, r.bottom - 8},
                                   {r.right - 8, r.bottom - 15}}) {
            EXPECT_GE(ContrastRatio(At(shot, x, y), sky), kReadable) << x << "," << y;
        }
    }
}

TEST_F(DarkBackgroundTest, TheScrollingListIsReadable) {
    record().listStyle = 0;
    CreateScrollingList(state->list, state->file, state->play.lowerCase, true);
    ASSERT_NE(state->list.listWindow, nullptr);
    const QImage shot = Painted("dark-scrolling-list");
    // The box's own colour is the one most of its inside has; the words are in the list's colour.
    const Rect list = ToClient(record().listBox);
    std::map<ColorRef, int> seen;
    for (int y = list.top + 2; y < list.bottom - 2; ++y)
        for (int x = list.left + 2; x < list.right - 20; ++x) ++seen[At(shot, x, y)];
    ColorRef box = 0;
    int most = 0;
    for (const auto& [colour, count] : seen)
        if (count > most) most = count, box = colour;
    EXPECT_GE(ContrastRatio(record().listColour, box), 4.5) << std::hex << box;
    // And the words are there in that colour: some pixels have it, or nearly.
    int ink = 0;
    for (const auto& [colour, count] : seen)
        if (ContrastRatio(colour, record().listColour) < 1.2) ink += count;
    EXPECT_GT(ink, 200);
}

TEST_F(DarkBackgroundTest, TheCopiedAnswerKeyShowsItsOutlines) {
    Painted("dark-play");
    CopyPuzzlePict(record(), state->program.palette.get());
    const QImage plain = ClipboardImage();
    CopyKeyPict(state->file, state->program.palette.get());
    const QImage key = ClipboardImage();
    ASSERT_FALSE(key.isNull());
    ASSERT_EQ(key.size(), plain.size());
    Keep(key, "dark-copied-key");
    const ColorRef sky = record().backgroundColour;
    int outline = 0;
    for (int y = 0; y < key.height(); ++y)
        for (int x = 0; x < key.width(); ++x) {
            if (key.pixel(x, y) == plain.pixel(x, y)) continue;
            ++outline;
            ASSERT_GE(ContrastRatio(At(key, x, y), sky), 4.5) << x << "," << y;
        }
    EXPECT_GT(outline, 500);
}

}  // namespace
}  // namespace qm
