// Pictures and sounds pasted from the clipboard into the open puzzle, and the four pictures
// copied to it, on the real window offscreen (Qt keeps the clipboard inside the process there).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/PuzzleDocument.h"
#include "features/Copy.h"
#include "features/LayoutMode.h"
#include "features/Paste.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "platform/qt/QtGdi.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "support/ClipboardContents.h"
#include "support/FreshContext.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/SoundRecording.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using namespace platform;
using test::Bytes;
using test::Encoded;
using test::PatternImage;
using test::PngClaiming;
using test::PutOnClipboard;

constexpr ColorRef kBlue = Rgb(0, 0, 255);
// Opaque black as QImage::pixel returns it for a 32-bit RGB image, whose alpha reads as 0xFF. The
// tests compare whole pixels with it.
constexpr QRgb kBlack = 0xFF000000u;

// The sound slot dialog answered by pressing `buttons` in order.
ModalAnswer Press(std::vector<int> buttons) {
    // The buttons are captured by value, since the callback runs only when the dialog opens, after
    // this function has returned. The last button decides the outcome: a list ending in IDCANCEL
    // cancels despite the IDOK given here.
    return ModalAnswer(IDOK, [buttons](Dialog d) {
        for (int id : buttons) ClickDialogButton(d, id);
    });
}
constexpr int kSoundSlotDialog = 111;
// Selects the slot for the solved puzzle. If it is not pressed, OK puts the sound in the slot for
// a found word.
constexpr int kPuzzleSolvedButton = 1008;

// Converted to one fixed format because QImage equality fails for images of different formats,
// even when they show the same colours.
QImage ClipboardImage() { return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32); }

QImage WindowImage() {
    OwnedBitmap shot(CopyWindowSurface());
    // The image is taken by value before `shot` goes out of scope and releases the bitmap.
    return *qt::BitmapImage(shot.get());
}

// A bitmap of our own holding the image, as a picture of the puzzle.
std::unique_ptr<BitmapPicture> PictureOf(const QImage& image) {
    return std::make_unique<BitmapPicture>(qt::BitmapFromImage(image));
}

// An empty slot gives a null image, so a comparison with an expected picture fails normally
// instead of dereferencing null.
QImage ImageOf(Bitmap bitmap) { return bitmap ? *qt::BitmapImage(bitmap) : QImage(); }

class ClipboardFeatureTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    test::TempDir dir;
    RecordingDocumentUi ui;
    BitmapPictureCodec codec{nullptr};
    // Declared last, so it is destroyed before the folder, `ui` and `codec` that its document was
    // set up with.
    std::unique_ptr<test::HandPuzzle> puzzle;

    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 700, 520));
        // Exactly 640 by 480 inside the 700 by 520 window, leaving strips of 30 pixels at the
        // sides and 20 above and below where drawing outside the play area would show.
        App().playArea = Rect{30, 20, 670, 500};
        // The clipboard belongs to the process, so contents from an earlier test would otherwise
        // still be there.
        QGuiApplication::clipboard()->clear();
        PuzzleRecord r = NewPuzzleRecord();
        r.listStyle = 2;
        r.puzzleColour = kBlue;
        puzzle = std::make_unique<test::HandPuzzle>(r);
        PuzzleState& s = puzzle->state;
        // The print picture test dereferences this record without a check, so it has to exist
        // before any test body runs.
        s.file.parts.SetPrintLayoutRecord(std::make_unique<PrintLayoutRecord>());
        s.file.document = std::make_unique<PuzzleDocument>(Files(), ui, codec);
        s.file.parts.Attach(s.file.document.get());
        s.file.document->Open(dir.File("clip.qmz"));
        // Cleared as the last step, so that modified() reports only what the test itself does and
        // not the setup above.
        s.file.document->SetModified(false);
    }
    void TearDown() override {
        // The puzzle goes first, together with the document and pictures it owns, while the
        // platform state they were made under still exists.
        puzzle.reset();
        ResetPlatformState();  // the clipboard closed too
    }

    PuzzleState& state() { return puzzle->state; }
    PuzzleRecord& record() { return puzzle->record(); }
    bool modified() { return state().file.document->modified(); }

    // A paint of the whole window, erased first, as the puzzle screen's.
    void Paint() {
        InvalidateRect(nullptr, true);
        PaintScope paint;
        FillRect(paint.Get(), App().playArea, GetStockBrush(StockBrush::White));
        PaintPuzzle(state().file, state().play, state().list, state().notices, state().program.playArea, paint.Get(),
                    state().mode == PuzzleMode::LayoutMode);
    }
    void PastePicture() {
        WindowDcScope window;
        // The qualification is needed: inside the class the bare name finds this member, which
        // takes no arguments, and hides the function being tested.
        qm::PastePicture(state().file, ShownLayoutMode(state()), App().palette.get(), App().playArea, window.Get());
    }
    // The one message box shown since the last look, as "caption: text".
    std::string OnlyMessage() {
        const auto& shown = ModalHost::Shown();
        // With any count but one, the text becomes for example "0 modals", so a failed comparison
        // tells how many were shown. It is built before the clearing below, because `shown` refers
        // to the host's own list.
        std::string said =
            shown.size() == 1 ? shown[0].caption + ": " + shown[0].text : std::to_string(shown.size()) + " modals";
        ModalHost::ClearShown();
        return said;
    }
};

TEST_F(ClipboardFeatureTest, APastedPictureReplacesTheOldOneAtItsNaturalSizeAtTheCorner) {
    BeginLayoutMode(state());  // where pasting happens: the picture framed with its handle
    state().file.parts.SetScreenPicture(PictureOf(QImage(200, 100, QImage::Format_RGB32)));
    // Away from the corner and of another size than the pasted picture, so both the new position
    // and the new size are visible in the box afterwards.
    record().pictureBox = {300, 200, 500, 300};
    const QImage pasted = PatternImage(37, 23);
    PutOnClipboard({{"image/png", Encoded(pasted, "PNG")}});
    // Clears what the setup left to be repainted, so that the invalid region found after the paste
    // was caused by the paste.
    ValidateRect(nullptr);

    PastePicture();
    EXPECT_TRUE(ModalHost::Shown().empty());
    EXPECT_FALSE(IsClipboardOpen());
    EXPECT_EQ(record().pictureBox, (Rect{0, 0, 37, 23}));
    EXPECT_EQ(ImageOf(state().file.ScreenBitmap()), pasted);
    // Taken before any Paint(), so these pixels were drawn by the paste itself. Box corner (0, 0)
    // is window point (30, 20), the origin of the play area.
    EXPECT_EQ(WindowImage().copy(30, 20, 37, 23), pasted) << "drawn at once at the play area's corner";
    EXPECT_TRUE(HasInvalidRegion());
    EXPECT_TRUE(modified());
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
    Paint();
    EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / "pasted-picture.png").string()));

    // The picture is the document's to write: it comes back from the file.
    state().file.document->Write();
    // A second document on the same file, so the picture has to come from what was written and not
    // from the first document's memory.
    PuzzleDocument reread(Files(), ui, codec);
    reread.Open(dir.File("clip.qmz"));
    std::unique_ptr<Picture> back = reread.LoadPicture(ScreenPictureChunk);
    auto* bitmap = dynamic_cast<BitmapPicture*>(back.get());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(ImageOf(bitmap->Handle()), pasted);
}

TEST_F(ClipboardFeatureTest, APictureLargerThanThePlayAreaIsCutOffAtItsEdges) {
    PutOnClipboard({{"image/bmp", Encoded(PatternImage(900, 600), "BMP")}});
    PastePicture();
    // The box keeps the full size of the picture; only the drawing is cut to the play area.
    EXPECT_EQ(record().pictureBox, (Rect{0, 0, 900, 600}));
    Paint();
    const QImage shown = WindowImage();
    // Right of the grid and the list nothing is drawn over the picture.
    EXPECT_EQ(shown.copy(30 + 320, 20, 320, 480), PatternImage(640, 480).copy(320, 0, 320, 480));
    // The play area ends at x 670 and y 500, while the uncut picture would reach x 930 and y 620,
    // so both points would be covered if the clipping failed.
    EXPECT_EQ(shown.pixel(675, 100), kBlack) << "nothing right of the play area";
    EXPECT_EQ(shown.pixel(100, 505), kBlack) << "nothing below it";
}

TEST_F(ClipboardFeatureTest, PrintPicturesFillTheEmptySlotsInOrderUntilAllFourAreFull) {
    state().file.parts.SetLayoutPicture(0, PictureOf(PatternImage(3, 3)));
    state().file.parts.SetLayoutPicture(2, PictureOf(PatternImage(4, 4)));
    PrintLayoutRecord& layout = *state().file.printLayoutRecord();
    // A recognisable box in each slot, so that it shows which ones a paste rewrites: slots 1 and 3
    // get boxes from the corner, and slot 0 keeps this one.
    for (Rect& r : layout.pictureBoxes) r = Rect{50, 60, 70, 80};

    PutOnClipboard({{"image/png", Encoded(PatternImage(10, 8), "PNG")}});
    EXPECT_TRUE(PastePrintPicture(state().file, App().palette.get()));
    PutOnClipboard({{"image/png", Encoded(PatternImage(20, 5), "PNG")}});
    EXPECT_TRUE(PastePrintPicture(state().file, App().palette.get()));
    EXPECT_TRUE(ModalHost::Shown().empty());
    EXPECT_EQ(ImageOf(state().file.LayoutBitmap(1)), PatternImage(10, 8));
    EXPECT_EQ(ImageOf(state().file.LayoutBitmap(3)), PatternImage(20, 5));
    EXPECT_EQ(ImageOf(state().file.LayoutBitmap(0)), PatternImage(3, 3)) << "slots in use are kept";
    EXPECT_EQ(layout.pictureBoxes[1], (Rect{0, 0, 10, 8}));
    EXPECT_EQ(layout.pictureBoxes[3], (Rect{0, 0, 20, 5}));
    EXPECT_EQ(layout.pictureBoxes[0], (Rect{50, 60, 70, 80}));
    EXPECT_TRUE(modified());

    // Cleared after the two successful pastes, so the check below shows that a refused paste does
    // not mark the document.
    state().file.document->SetModified(false);
    PutOnClipboard({{"image/png", Encoded(PatternImage(6, 6), "PNG")}});
    EXPECT_FALSE(PastePrintPicture(state().file, App().palette.get()));
    EXPECT_EQ(OnlyMessage(), "Attention: All four picture slots are full. Shift-click to erase one.");
    EXPECT_EQ(ModalHost::Shown().size(), 0u);
    EXPECT_FALSE(modified());
    EXPECT_FALSE(IsClipboardOpen());
}

TEST_F(ClipboardFeatureTest, ASoundGoesWhereTheSlotDialogSaysAndCancelStoresNothing) {
    BeginLayoutMode(state());
    const std::vector<uint8_t> wave = test::ToneWave(8000, 20, 440.0);
    struct Case {
        const char* name;
        ModalAnswer answer;
        bool found, solved;
        size_t plays;
    };
    const Case cases[] = {
        {"Cancel", Press({kPuzzleSolvedButton, IDCANCEL}), false, false, 1},
        {"OK untouched: a word is found", Press({IDOK}), true, false, 2},
        {"the puzzle is solved", Press({kPuzzleSolvedButton, IDOK}), false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, so both slots are emptied first. The modified flag is
        // cleared after that, so that a change made by the emptying is not counted as the paste's.
        state().file.parts.SetFoundSound(nullptr);
        state().file.parts.SetSolvedSound(nullptr);
        state().file.document->SetModified(false);
        ModalHost::ClearShown();
        // New for each case, so the plays are counted from zero: one when the user cancels, two
        // when the sound is stored.
        test::SoundRecording sounds;
        PutOnClipboard({{"audio/x-wav", Bytes(wave)}});
        // Queued before the paste, because the dialog opens and is answered inside that call.
        ModalHost::QueueAnswer(c.answer);
        PasteSound(state().file);
        ASSERT_EQ(ModalHost::Shown().size(), 1u);
        EXPECT_EQ(ModalHost::Shown()[0].templateId, kSoundSlotDialog);
        size_t plays = 0;
        for (const auto& e : sounds.events) plays += e.kind == test::SoundEvent::Play;
        EXPECT_EQ(plays, c.plays) << "heard before the question, and again once stored";
        EXPECT_EQ(state().file.parts.foundSound() != nullptr, c.found);
        EXPECT_EQ(state().file.parts.solvedSound() != nullptr, c.solved);
        // After Cancel this looks at the solved slot, but the pointer is then left unused; the
        // check that both slots are empty has been made above.
        const SoundBlock* stored = c.found ? state().file.document->foundSound() : state().file.document->solvedSound();
        if (c.found || c.solved) {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(*stored, wave);
        }
        EXPECT_EQ(modified(), c.found || c.solved);
        EXPECT_FALSE(LayoutChanged(ShownLayoutMode(state())));
        EXPECT_FALSE(IsClipboardOpen());
    }
}

TEST_F(ClipboardFeatureTest, NothingToPasteIsSaidAndChangesNothing) {
    BeginLayoutMode(state());
    const Rect box = record().pictureBox;
    const std::vector<uint8_t> wave = test::ToneWave(8000, 10, 440.0);
    std::vector<uint8_t> tooLong = wave;
    // The valid beginning is kept and only the length grows, to one byte over the limit, so the
    // size alone is the reason for the refusal.
    tooLong.resize(size_t(kMaxSoundBytes) + 1);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> typed;
    };
    // 4097 by 4096 keeps both sides far below 16,385 but makes 16,781,312 pixels, so there the
    // total is what refuses it. The last sound is a bare 12-byte header with no chunks; its length
    // is given because the zero bytes would otherwise end the array early.
    const Case cases[] = {
        {"an empty clipboard", {}},
        {"text", {{"text/plain", QByteArray("WORD")}}},
        {"16,385 pixels wide", {{"image/png", PngClaiming(16385, 1)}}},
        {"16,385 pixels tall", {{"image/png", PngClaiming(1, 16385)}}},
        {"more pixels than a puzzle file shows", {{"image/png", PngClaiming(4097, 4096)}}},
        {"a sound one byte over 64 MiB", {{"audio/wav", Bytes(tooLong)}}},
        {"a sound that is no WAVE image", {{"audio/x-wav", QByteArray("RIFF\x04\0\0\0WAVE", 12)}}},
    };
    // Each content goes through all three pastes, so a refused picture is also reported as no
    // sound, and a refused sound as no picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.typed);
        PastePicture();
        EXPECT_EQ(OnlyMessage(), "Sorry: There is no picture on the Clipboard.");
        PastePrintPicture(state().file, App().palette.get());
        EXPECT_EQ(OnlyMessage(), "Sorry: There is no picture on the Clipboard.");
        PasteSound(state().file);
        EXPECT_EQ(OnlyMessage(), "Sorry: There is no sound on the Clipboard.");
    }
    // Held by another operation: nothing can be pasted.
    PutOnClipboard({{"image/png", Encoded(PatternImage(4, 4), "PNG")}, {"audio/x-wav", Bytes(wave)}});
    // The test takes the part of the other holder. The clipboard now has a good picture and a good
    // sound, so being held is the only reason left to refuse them.
    ASSERT_TRUE(OpenClipboard());
    PastePicture();
    EXPECT_EQ(OnlyMessage(), "Sorry: The clipboard cannot be opened.");
    PastePrintPicture(state().file, App().palette.get());
    EXPECT_EQ(OnlyMessage(), "Sorry: The clipboard cannot be opened.");
    PasteSound(state().file);
    EXPECT_EQ(OnlyMessage(), "Sorry: The clipboard cannot be opened.");
    // A paste that could not open the clipboard must not close it either, or it would end the
    // holder's access.
    EXPECT_TRUE(IsClipboardOpen()) << "still the other's";
    CloseClipboard();

    // Checked once after all the refusals, so a change made by any of them would show here.
    EXPECT_EQ(state().file.ScreenBitmap(), nullptr);
    EXPECT_EQ(record().pictureBox, box);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(state().file.LayoutBitmap(i), nullptr);
    EXPECT_EQ(state().file.parts.foundSound(), nullptr);
    EXPECT_FALSE(modified());
    EXPECT_FALSE(LayoutChanged(ShownLayoutMode(state())));

    // The largest side there is still comes in.
    PutOnClipboard({{"image/png", Encoded(PatternImage(kMaxPastedPictureSide, 1), "PNG")}});
    // Comes after the checks for unchanged state, since this paste succeeds and replaces the
    // screen picture and its box.
    PastePicture();
    EXPECT_TRUE(ModalHost::Shown().empty());
    EXPECT_EQ(record().pictureBox, (Rect{0, 0, kMaxPastedPictureSide, 1}));
}

// Copies, with a grid of four words: two found, one placed and not found, one listed with a
// placement but left out of the grid.
class CopyTest : public ClipboardFeatureTest {
protected:
    // `index` is the word's entry in the table; the other fields are the grid cells it covers,
    // with `last` included.
    struct Word {
        int index;
        int row, first, last;  // across one row
    };
    std::vector<Word> placed;
    int leftOut = 0;

    void SetUp() override {
        ClipboardFeatureTest::SetUp();
        test::HandPuzzle& p = *puzzle;
        // Row 1, column 1, then a step of no rows and one column per letter: the four letters of
        // FERN cover columns 1 to 4. In the same way MOSS covers 2 to 5 and IVY 3 to 5.
        placed.push_back({p.Place("FERN", 1, 1, 0, 1), 1, 1, 4});
        placed.push_back({p.Place("MOSS", 3, 2, 0, 1), 3, 2, 5});
        placed.push_back({p.Place("IVY", 5, 3, 0, 1), 5, 3, 5});
        leftOut = p.AddUnplaced("OAK");
        WordEntry& stale = p.table().Entry(leftOut);  // a placement from an earlier arrangement
        stale.startRow = stale.endRow = 7;
        stale.startColumn = 1;
        stale.endColumn = 3;
        p.FillRest();
        p.table().Entry(placed[0].index).found = true;
        p.table().Entry(placed[2].index).found = true;
        // The copies show what the window holds, so the puzzle has to be drawn before a test takes
        // one.
        Paint();
        // Something of another program's, to see whether a copy replaced it.
        QGuiApplication::clipboard()->setImage(PatternImage(2, 2));
    }

    // A point on the upper side of a word's outline, halfway along, in client coordinates.
    Point UpperSide(int row, int first, int last) {
        const Rect a = puzzle->grid().At(row, first).cellRect, b = puzzle->grid().At(row, last).cellRect;
        // Half a cell above the middle of the row: a cell from 10 to 30 has its middle at 20 and
        // gives 10. The halves are taken with integer division, so a cell from 10 to 31 gives 9.
        const int y = (b.top + b.bottom) / 2 - (b.bottom - (b.top + b.bottom) / 2);
        // Midway between the centres of the first and last cells, which is well away from the
        // rounded ends of the outline.
        const int x = ((a.left + a.right) / 2 + (b.left + b.right) / 2) / 2;
        return ToClient(Point{x, y});
    }
};

TEST_F(CopyTest, ThePuzzlePictureIsWhatTheScreenShowsInThePuzzleBox) {
    CopyPuzzlePict(record(), App().palette.get());
    EXPECT_TRUE(ModalHost::Shown().empty());
    EXPECT_FALSE(IsClipboardOpen());
    // The record keeps its boxes in play-area coordinates, while the window image is in client
    // coordinates.
    const Rect box = ToClient(record().puzzleBox);
    const QImage copied = ClipboardImage();
    EXPECT_EQ(copied, WindowImage().copy(box.left, box.top, box.Width(), box.Height()));
    const Point found = UpperSide(placed[0].row, placed[0].first, placed[0].last);
    // Subtracting the box corner turns the client point into a pixel of the copy. FERN is found,
    // so its outline must be there in the puzzle's colour.
    EXPECT_EQ(copied.pixel(found.x - box.left, found.y - box.top), qt::ToQColor(kBlue).rgb()) << "outlines included";
}

TEST_F(CopyTest, TheKeyRingsEveryPlacedWordInBlackAndNoOther) {
    CopyPuzzlePict(record(), App().palette.get());
    // Fetched before the next copy, which replaces the clipboard's contents.
    const QImage screen = ClipboardImage();
    CopyKeyPict(state().file, App().palette.get());
    const QImage key = ClipboardImage();
    ASSERT_EQ(key.size(), screen.size());
    const Rect box = ToClient(record().puzzleBox);
    for (const Word& w : placed) {
        SCOPED_TRACE(w.index);
        const Point p = UpperSide(w.row, w.first, w.last);
        EXPECT_EQ(key.pixel(p.x - box.left, p.y - box.top), kBlack);
        // Shows that the point was not black already, for instance from a letter or a grid line;
        // otherwise the check above would prove nothing.
        EXPECT_NE(screen.pixel(p.x - box.left, p.y - box.top), kBlack);
    }
    // The cells of OAK's old placement. The entry still has coordinates, so a key drawn from
    // coordinates alone would put a ring here.
    const Point stale = UpperSide(7, 1, 3);
    EXPECT_EQ(key.pixel(stale.x - box.left, stale.y - box.top), screen.pixel(stale.x - box.left, stale.y - box.top));
    // Only black is added, and the window itself is left as it was.
    int added = 0;
    for (int y = 0; y < key.height(); ++y)
        for (int x = 0; x < key.width(); ++x)
            if (key.pixel(x, y) != screen.pixel(x, y)) {
                ASSERT_EQ(key.pixel(x, y), kBlack) << x << "," << y;
                ++added;
            }
    // Without a minimum, a key identical to the screen picture would pass the loop above, since no
    // pixel would differ.
    EXPECT_GT(added, 100);
    // The rings must appear only in the copy: the same part of the window still equals the picture
    // taken before the key was made.
    EXPECT_EQ(WindowImage().copy(box.left, box.top, box.Width(), box.Height()), screen);
    key.save(QString::fromStdString((test::OutputFolder() / "copied-key.png").string()));
}

TEST_F(CopyTest, TheListPictureHoldsTheScrollingList) {
    record().listStyle = 0;
    // The fixture starts with another list style, so the list is created here and then painted, to
    // be in the window before the copy is made.
    CreateScrollingList(state().list, state().file, state().play.lowerCase, true);
    Paint();
    CopyListPict(record(), App().palette.get());
    const Rect list = ToClient(record().listBox);
    const QImage copied = ClipboardImage();
    EXPECT_EQ(copied, WindowImage().copy(list.left, list.top, list.Width(), list.Height()));
    copied.save(QString::fromStdString((test::OutputFolder() / "copied-list.png").string()));
    // The first item, "   FERN": the list's black text on its white.
    int text = 0, white = 0;
    // A sample of 58 by 16 pixels, 928 in all, inside the edge of the list. The limits are far
    // below that so that differences in font drawing do not matter.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 60; ++x) {
            text += copied.pixel(x, y) == kBlack;
            white += copied.pixel(x, y) == 0xFFFFFFFFu;
        }
    EXPECT_GT(text, 20);
    EXPECT_GT(white, 300);
    // Done while the puzzle state the list was created from still exists; TearDown frees that
    // state.
    DestroyScrollingList(state().list);
}

TEST_F(CopyTest, TheFramePictureIsAlways640By480WithAOnePixelBlackBorder) {
    CopyFramePict(App().palette.get());
    const QImage frame = ClipboardImage();
    ASSERT_EQ(frame.size(), QSize(640, 480));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool border = x == 0 || y == 0 || x == 639 || y == 479;
            // Fatal, so that a wrong frame stops at the first bad pixel instead of reporting up to
            // 307,200 of them.
            ASSERT_EQ(frame.pixel(x, y), border ? kBlack : 0xFFFFFFFFu) << x << "," << y;
        }
}

TEST_F(CopyTest, EmptyRectanglesCopyNothingAndHugeOnesAreCutAndBlackOffTheWindow) {
    struct Case {
        const char* name;
        Rect box;         // play-area coordinates (the play area is at (30, 20) in a 700 x 520 window)
        QSize size;       // of the copy; empty: the clipboard keeps what it had
        Point onWindow;   // a pixel of the copy that shows the window's (30, 20) ...
        Point offWindow;  // ... and one that lies off the window
    };
    // The wide box spans 100,100 pixels and is cut to 32,767. Its pixel 100 lies at play-area x 0,
    // window x 30; its pixel 5 falls at window x -65, off the left side. In the last case pixel
    // (99, 69) falls at (729, 539), beyond the 700 by 520 window.
    const Case cases[] = {
        {"no width", {100, 100, 100, 300}, {}, {}, {}},
        {"no height", {100, 100, 300, 100}, {}, {}, {}},
        {"right of left", {100, 100, 50, 300}, {}, {}, {}},
        {"wide", {-100, 0, 100000, 20}, {32767, 20}, {100, 0}, {5, 10}},
        {"tall", {0, -50, 20, 100000}, {20, 32767}, {0, 50}, {10, 600}},
        {"past the right and bottom", {600, 450, 700, 520}, {100, 70}, {0, 0}, {99, 69}},
    };
    const QImage window = WindowImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, because a successful copy in the case before has replaced it.
        QGuiApplication::clipboard()->setImage(PatternImage(2, 2));
        record().puzzleBox = c.box;
        CopyPuzzlePict(record(), App().palette.get());
        EXPECT_TRUE(ModalHost::Shown().empty());
        const QImage copied = ClipboardImage();
        // A default QSize counts as empty, which marks the cases where the clipboard must still
        // hold the small pattern.
        if (c.size.isEmpty()) {
            EXPECT_EQ(copied, PatternImage(2, 2));
            continue;
        }
        ASSERT_EQ(copied.size(), c.size);
        const Point client = ToClient(Point{c.box.left + c.onWindow.x, c.box.top + c.onWindow.y});
        EXPECT_EQ(copied.pixel(c.onWindow.x, c.onWindow.y), window.pixel(client.x, client.y));
        EXPECT_EQ(copied.pixel(c.offWindow.x, c.offWindow.y), kBlack);
    }
}

TEST_F(CopyTest, AClipboardHeldElsewhereIsSaidAndKeepsWhatItHad) {
    // Held by the test itself until the end of the loop, so each of the four copies meets a
    // clipboard it cannot open.
    ASSERT_TRUE(OpenClipboard());
    const Palette palette = App().palette.get();
    const std::pair<const char*, std::function<void()>> copies[] = {
        {"puzzle", [&] { CopyPuzzlePict(record(), palette); }},
        {"key", [&] { CopyKeyPict(state().file, palette); }},
        {"list", [&] { CopyListPict(record(), palette); }},
        {"frame", [&] { CopyFramePict(palette); }},
    };
    for (const auto& [name, copy] : copies) {
        SCOPED_TRACE(name);
        copy();
        EXPECT_EQ(OnlyMessage(), "Problem: The clipboard is unavailable.");
    }
    EXPECT_TRUE(IsClipboardOpen());
    CloseClipboard();
    // Still the small pattern from SetUp: a refused copy must not empty the clipboard on its way
    // out.
    EXPECT_EQ(ClipboardImage(), PatternImage(2, 2));
}

}  // namespace
}  // namespace qm
