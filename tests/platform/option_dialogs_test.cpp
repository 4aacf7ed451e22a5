// The option dialogs through the modal host and once each on the real widgets: Word Directions
// with its picture, Hint Options, Word List Display, the sound slot and the background colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Placement.h"
#include "engine/Random.h"
#include "features/LayoutMode.h"
#include "features/OptionDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/DialogWidget.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "shell/Application.h"
#include "support/FreshContext.h"
#include "support/HandPuzzle.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using namespace platform;

// Template ids as the modal host records them, then control ids. The eight direction boxes run
// from 1001 to 1008, and box 1001 + k stands for bit k of the record's directions, so 1003 is
// 0x04.
constexpr int kWordDirections = 104;
constexpr int kListDisplay = 110;
constexpr int kSoundSlot = 111;
constexpr int kHintOptions = 118;
constexpr int kFirstBox = 1001;
constexpr const char* kNoWordsFit = "No words will fit. Try smaller font size, bigger puzzle box or shorter words.";

// A scripted answer that presses `buttons` in order.
ModalAnswer Press(std::vector<int> buttons) {
    // The list is captured by value because the answer runs later, when the dialog opens. The last
    // id in each list is OK or Cancel, which closes the dialog.
    return ModalAnswer(IDOK, [buttons](Dialog d) {
        for (int id : buttons) ClickDialogButton(d, id);
    });
}

// Everything a dialog could change: the record, the letters and placements, the list, the flag.
struct Snapshot {
    // The record is kept in its encoded form, so one comparison covers whatever is encoded from
    // it.
    PuzzleRecordBytes record;
    std::string letters;
    std::vector<std::tuple<bool, int, int, int, int>> placements;
    ListBox listWindow;
    bool layoutChanged;
    // Whether a repaint is pending, so that a cancelled dialog asking for a needless repaint is
    // noticed as well.
    bool invalid;
    // Compares every member, so a member added later is covered without further code, provided
    // Take fills it.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Sets up a main window, a fixed play area and a small hand-made puzzle in Layout Mode. Tests run
// a dialog with a queued answer, then look at the record, the words and the layout flag.
class OptionDialogsTest : public ::testing::Test {
protected:
    test::FreshContext context_;
    std::unique_ptr<test::HandPuzzle> puzzle;

    void SetUp() override {
        test::ResetScriptedModals();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 700, 520));
        App().playArea = Rect{30, 20, 670, 500};
        // A fixed seed makes each new arrangement repeat from run to run, so comparing letters
        // before and after gives a steady result.
        App().random.Seed(7);
        PuzzleRecord r = NewPuzzleRecord();
        r.listStyle = 2;
        puzzle = std::make_unique<test::HandPuzzle>(r);
        // Four words, none running right, the rest of the grid a fixed run of letters.
        ASSERT_NE(puzzle->Place("OTTER", 1, 1, 1, 0), 0);
        // The numbers are start row, start column, row step and column step: BADGER starts at row
        // 6, column 8 and runs left to column 3. A result of 0 means the word was not placed.
        ASSERT_NE(puzzle->Place("BADGER", 6, 8, 0, -1), 0);
        ASSERT_NE(puzzle->Place("HARE", 2, 3, 1, 1), 0);
        ASSERT_NE(puzzle->Place("MOLE", 8, 12, -1, 0), 0);
        puzzle->FillRest();
        BeginLayoutMode(state());  // the options are set in Layout Mode
    }
    void TearDown() override {
        // The puzzle goes before the scripted modals are reset and before the context it was made
        // in is destroyed.
        puzzle.reset();
        test::ResetScriptedModals();
    }

    PuzzleState& state() { return puzzle->state; }
    LayoutModeSession& session() { return *ShownLayoutMode(state()); }
    PuzzleRecord& record() { return puzzle->record(); }

    Snapshot Take() {
        // The values follow the order of the members. Letters and placements start empty and are
        // filled below.
        Snapshot s{EncodePuzzleRecord(record()),
                   {},
                   {},
                   state().list.listWindow,
                   LayoutChanged(ShownLayoutMode(state())),
                   HasInvalidRegion()};
        // Rows, columns and word entries are all numbered from 1, so the loops include the upper
        // bound.
        for (int row = 1; row <= puzzle->grid().rows; ++row)
            for (int column = 1; column <= puzzle->grid().columns; ++column)
                s.letters += puzzle->grid().At(row, column).letter;
        for (int i = 1; i <= puzzle->table().count; ++i) {
            const WordEntry& e = puzzle->table().Entry(i);
            s.placements.emplace_back(e.placed, e.startRow, e.startColumn, e.endRow, e.endColumn);
        }
        return s;
    }

    // Every placed word runs in an allowed direction and the grid spells it there.
    void ExpectPlacedUnder(uint8_t directions) {
        for (int i = 1; i <= puzzle->table().count; ++i) {
            const WordEntry& e = puzzle->table().Entry(i);
            // Words left out are skipped, so this check passes when nothing was placed; the
            // callers compare placedCount for that.
            if (!e.placed) continue;
            SCOPED_TRACE(e.Text());
            // Directions are numbered from 1 and their bits from 0: right is direction 3, bit 2,
            // and 0x04 allows it.
            const int d = DirectionBetween(e.startRow, e.startColumn, e.endRow, e.endColumn);
            EXPECT_TRUE((directions >> (d - 1)) & 1) << "direction " << d;
            const int n = int(e.Text().size());
            // Dividing the distance by the number of gaps gives the step. BADGER has 6 letters
            // from column 8 to 3, so (3 - 8) / 5 is -1. A word of one letter has no gap, and the
            // test on n avoids dividing by zero.
            const int rowStep = n > 1 ? (e.endRow - e.startRow) / (n - 1) : 0;
            const int columnStep = n > 1 ? (e.endColumn - e.startColumn) / (n - 1) : 0;
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(puzzle->grid().At(e.startRow + k * rowStep, e.startColumn + k * columnStep).letter,
                          e.Text()[size_t(k)]);
            }
        }
    }
};

// ---- through the modal host ----

TEST_F(OptionDialogsTest, WordDirectionsStoresTheBoxesAndArrangesTheWordsAnew) {
    struct Case {
        const char* name;
        uint8_t before;
        std::vector<int> clicks;  // boxes toggled, then OK
        uint8_t after;
    };
    // A click toggles its box. From 0xFF, clicking all but 1003 leaves only 0x04; from 0x04,
    // clicking 1001 and 1008 adds 0x01 and 0x80, which makes 0x85. An empty list is OK alone.
    const Case cases[] = {
        {"no box checked", 0xFF, {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}, 0x00},
        {"only right", 0xFF, {1001, 1002, 1004, 1005, 1006, 1007, 1008}, 0x04},
        {"nothing changed", 0x14, {}, 0x14},
        {"up and left added", 0x04, {1001, 1008}, 0x85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().directions = c.before;
        session().layoutChanged = false;
        puzzle->notices.notices.clear();
        // Taken anew for each case, because each one starts from the arrangement the case before
        // it left behind.
        const Snapshot before = Take();
        std::vector<bool> checkedAtStart;
        std::vector<int> clicks = c.clicks;
        clicks.push_back(IDOK);
        // The answer refers to locals of this round, which works because the dialog runs it before
        // WordDirectionsDialog returns. The boxes are read before the first click, so they show
        // what the record held.
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
            for (int k = 0; k < 8; ++k) checkedAtStart.push_back(IsDialogButtonChecked(d, kFirstBox + k));
            for (int id : clicks) ClickDialogButton(d, id);
        }));
        ModalHost::ClearShown();
        WordDirectionsDialog(state());

        ASSERT_EQ(ModalHost::Shown().size(), 1u);
        EXPECT_EQ(ModalHost::Shown()[0].templateId, kWordDirections);
        EXPECT_EQ(ModalHost::Shown()[0].caption, "Word Directions");
        for (int k = 0; k < 8; ++k) EXPECT_EQ(checkedAtStart[size_t(k)], bool((c.before >> k) & 1)) << "box " << k;
        EXPECT_EQ(record().directions, c.after);
        // Holds for the unchanged case too: OK by itself counts as a change and arranges the words
        // again.
        EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
        EXPECT_FALSE(HasInvalidRegion()) << "repainted at once";
        // A new arrangement under the new directions: the words first placed by hand ran up, left,
        // diagonally and down, never right.
        EXPECT_NE(Take().letters, before.letters);
        ExpectPlacedUnder(c.after);
        // With no direction allowed no word can be placed, and the user is told so exactly once.
        // With at least one direction all four words find a place.
        if (c.after == 0) {
            EXPECT_EQ(puzzle->table().placedCount, 0);
            ASSERT_EQ(puzzle->notices.notices.size(), 1u);
            EXPECT_EQ(puzzle->notices.notices[0].text, kNoWordsFit);
        } else {
            EXPECT_EQ(puzzle->table().placedCount, 4);
        }
    }
}

TEST_F(OptionDialogsTest, HintOptionsOkAlwaysMarksTheLayoutChanged) {
    struct Case {
        const char* name;
        uint16_t before;
        std::vector<int> clicks;
        uint16_t after;
    };
    // Button 1002 + n stands for hint mode n, so 1005 is mode 3. The last click is OK in each
    // case.
    const Case cases[] = {
        {"the same option", 1, {IDOK}, 1},
        {"sticky hints", 0, {1005, IDOK}, 3},
        {"two buttons in turn: the last counts", 3, {1003, 1004, IDOK}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().hintMode = c.before;
        session().layoutChanged = false;
        std::vector<bool> checkedAtStart, checkedAtEnd;
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
            for (int id = 1002; id <= 1005; ++id) checkedAtStart.push_back(IsDialogButtonChecked(d, id));
            // Presses everything but the final OK, so the buttons can be read while the dialog is
            // still open. Writing i + 1 on the left keeps the unsigned size from being reduced
            // below zero.
            for (size_t i = 0; i + 1 < c.clicks.size(); ++i) ClickDialogButton(d, c.clicks[i]);
            for (int id = 1002; id <= 1005; ++id) checkedAtEnd.push_back(IsDialogButtonChecked(d, id));
            ClickDialogButton(d, c.clicks.back());
        }));
        HintOptionsDialog(record(), ShownLayoutMode(state()));
        EXPECT_EQ(record().hintMode, c.after);
        EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
        // Compares all four buttons, which also shows that exactly one is checked at the start and
        // before OK.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(checkedAtStart[size_t(i)], i == c.before) << "at start, button " << 1002 + i;
            EXPECT_EQ(checkedAtEnd[size_t(i)], i == c.after) << "before OK, button " << 1002 + i;
        }
    }
    EXPECT_EQ(ModalHost::Shown().back().templateId, kHintOptions);
}

TEST_F(OptionDialogsTest, ListDisplayMarksTheLayoutOnlyForAnotherStyle) {
    struct Case {
        const char* name;
        uint16_t before;
        bool allowScrolling;
        bool changedBefore;
        std::vector<int> clicks;
        uint16_t after;
        bool changedAfter;
    };
    // Button 1002 + n stands for list style n. Going from 1 to 3 and back to 1 counts as
    // unchanged, since only the style at OK is compared. A flag that was already set stays set:
    // the dialog may raise it but not lower it.
    const Case cases[] = {
        {"unchanged, layout not changed", 2, true, false, {IDOK}, 2, false},
        {"unchanged, layout changed before", 2, true, true, {IDOK}, 2, true},
        {"back and forth to the same", 1, true, false, {1005, 1003, IDOK}, 1, false},
        {"to the scrolling list", 3, true, false, {1002, IDOK}, 0, true},
        {"four columns", 0, true, false, {1006, IDOK}, 4, true},
        {"for print: three columns untouched", 3, false, false, {IDOK}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().listStyle = c.before;
        session().layoutChanged = c.changedBefore;
        bool scrollingEnabled = false;
        std::vector<bool> checkedAtStart;
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
            // Read from the widget itself: without scrolling allowed, the first button has to be
            // disabled.
            scrollingEnabled = d->items.at(1002)->isEnabled();
            for (int id = 1002; id <= 1006; ++id) checkedAtStart.push_back(IsDialogButtonChecked(d, id));
            for (int id : c.clicks) ClickDialogButton(d, id);
        }));
        EXPECT_TRUE(ListDisplayDialog(record(), c.allowScrolling, ShownLayoutMode(state())));
        EXPECT_EQ(record().listStyle, c.after);
        EXPECT_EQ(LayoutChanged(ShownLayoutMode(state())), c.changedAfter);
        EXPECT_EQ(scrollingEnabled, c.allowScrolling);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(checkedAtStart[size_t(i)], i == c.before) << "button " << 1002 + i;
    }
    EXPECT_EQ(ModalHost::Shown().back().templateId, kListDisplay);
}

TEST_F(OptionDialogsTest, AnotherListStyleRebuildsTheListDisplay) {
    record().listStyle = 2;
    // Brings the display in line with style 2 first, so the test is known to start without a list
    // window.
    Regenerate(state(), record(), puzzle->grid(), puzzle->table());
    ASSERT_EQ(state().list.listWindow, nullptr);

    // To the scrolling list: made, disabled in Layout Mode, one item per placed word.
    ModalHost::QueueAnswer(Press({1002, IDOK}));
    ListDisplayCommand(state());
    ASSERT_NE(state().list.listWindow, nullptr);
    // The record keeps the box in play area coordinates, while the mouse test wants client
    // coordinates. The point probed is the middle of the list.
    const Rect list = ToClient(record().listBox);
    EXPECT_FALSE(qt::ListBoxTakesMouse(QPoint((list.left + list.right) / 2, (list.top + list.bottom) / 2)))
        << "disabled";
    EXPECT_EQ(ListBoxCount(state().list.listWindow), puzzle->table().placedCount);

    // To three columns: the list goes, the words stand in three columns.
    ModalHost::QueueAnswer(Press({1005, IDOK}));
    ListDisplayCommand(state());
    EXPECT_EQ(state().list.listWindow, nullptr);
    // Four words go into three columns as two, one and one, so the spare word lands in the first
    // column. Columns are a third of the box wide, and the text begins 4 pixels inside its left
    // edge.
    std::vector<int32_t> lefts;
    for (int i = 1; i <= puzzle->table().count; ++i) lefts.push_back(puzzle->table().Entry(i).listRect.left);
    const int32_t column = record().listBox.Width() / 3;
    const int32_t left = record().listBox.left + 4;
    EXPECT_EQ(lefts, (std::vector<int32_t>{left, left, left + column, left + 2 * column}));
}

TEST_F(OptionDialogsTest, SoundSlotOkUntouchedIsAWordFound) {
    struct Case {
        const char* name;
        std::optional<ModalAnswer> answer;
        int16_t slot;
    };
    // Button 1007 gives slot 1 and 1008 gives slot 2, with 1007 checked when the dialog opens.
    // Slot 0 means no choice, as after Cancel, whatever was checked by then.
    const Case cases[] = {
        {"OK untouched", Press({IDOK}), 1},         {"the puzzle is solved", Press({1008, IDOK}), 2},
        {"and back", Press({1008, 1007, IDOK}), 1}, {"Cancel after a choice", Press({1008, IDCANCEL}), 0},
        {"nothing queued", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With nothing queued the host still records the dialog as shown, and the result is the
        // same 0 as for Cancel.
        if (c.answer) ModalHost::QueueAnswer(*c.answer);
        EXPECT_EQ(SoundSlotDialog(), c.slot);
        EXPECT_EQ(ModalHost::Shown().back().templateId, kSoundSlot);
    }
}

TEST_F(OptionDialogsTest, TheColourDialogStartsFromTheRecordWithWhiteCustomColours) {
    record().backgroundColour = Rgb(12, 34, 56);
    ModalHost::QueueAnswer(ModalAnswer::ChosenColour(Rgb(255, 255, 128)));
    ChooseBackgroundColor(record(), ShownLayoutMode(state()), App().playArea);
    // A reference into the host's list of shown dialogs, so it is read completely before the next
    // dialog adds to that list.
    const ModalRecord& asked = ModalHost::Shown().back();
    EXPECT_EQ(asked.kind, ModalKind::CommonDialog);
    EXPECT_EQ(asked.colour, Rgb(12, 34, 56));
    for (ColorRef custom : asked.customColours) EXPECT_EQ(custom, Rgb(255, 255, 255));
    EXPECT_EQ(record().backgroundColour, Rgb(255, 255, 128));
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
    EXPECT_FALSE(HasInvalidRegion()) << "repainted at once";

    // OK at once keeps the colour and still counts as a change.
    session().layoutChanged = false;
    // A plain OK carries no colour, so the dialog returns the one it was opened with.
    ModalHost::QueueAnswer(IDOK);
    ChooseBackgroundColor(record(), ShownLayoutMode(state()), App().playArea);
    EXPECT_EQ(record().backgroundColour, Rgb(255, 255, 128));
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
}

TEST_F(OptionDialogsTest, CancelChangesNothingAnywhere) {
    struct Case {
        const char* name;
        std::function<void()> run;
        ModalAnswer cancel;  // choices made, then Cancel
    };
    // Starts at a value the dialog does not give here, so the 0 checked at the end must come from
    // the cancelled dialog.
    int16_t slot = -1;
    const Case cases[] = {
        {"Word Directions", [&] { WordDirectionsDialog(state()); }, Press({1001, 1003, 1006, IDCANCEL})},
        {"Hint Options", [&] { HintOptionsDialog(record(), ShownLayoutMode(state())); }, Press({1005, IDCANCEL})},
        {"List Display", [&] { ListDisplayCommand(state()); }, Press({1006, IDCANCEL})},
        {"Sound slot", [&] { slot = SoundSlotDialog(); }, Press({1008, IDCANCEL})},
        {"Background Color", [&] { ChooseBackgroundColor(record(), ShownLayoutMode(state()), App().playArea); },
         ModalAnswer(IDCANCEL)},
    };
    for (const Case& c : cases) {
        // Run with the flag down and with it up, because Cancel must neither set nor clear it.
        for (bool changedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (changedBefore ? ", layout changed before" : ""));
            session().layoutChanged = changedBefore;
            // Clears any repaint still pending, so that an invalid region in the second snapshot
            // can only come from the dialog.
            ValidateRect(nullptr);
            const Snapshot before = Take();
            ModalHost::QueueAnswer(c.cancel);
            c.run();
            EXPECT_EQ(Take(), before);
        }
    }
    EXPECT_EQ(slot, 0);
}

// ---- the real widgets ----

// Polls (a timer in the event loop, so nothing spins) until a modal is up, then acts on it once;
// after five seconds it acts on whatever there is, so a test fails instead of hanging.
void WhenModalOpens(std::function<void(QWidget*)> act) {
    // Call this before opening the dialog, which does not return until it is closed. The timer has
    // no parent and removes itself. Whatever the action captures by reference must live until the
    // dialog returns.
    auto* timer = new QTimer;
    timer->setInterval(10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr || std::chrono::steady_clock::now() > deadline) {
            // Stopped before acting, since the action may itself run events and a second tick
            // would act again. deleteLater is used because the timer is still inside its own
            // signal.
            timer->stop();
            timer->deleteLater();
            if (modal != nullptr) act(modal);
        }
    });
    timer->start();
}

template <typename T>
T* ChildWithText(QWidget* modal, const char* text) {
    // Searches children at every depth and compares the whole text. When none matches, the failure
    // is recorded here and the caller gets null.
    for (T* child : modal->findChildren<T*>()) {
        if (child->text() == QString::fromLatin1(text)) return child;
    }
    ADD_FAILURE() << "no control \"" << text << "\"";
    return nullptr;
}

void Click(QWidget* modal, const char* text) {
    // A missing button has already been reported by ChildWithText, so nothing is added here.
    if (auto* button = ChildWithText<QAbstractButton>(modal, text)) button->click();
}

void SaveShot(const QImage& image, const char* name) {
    const std::string file = (test::OutputFolder() / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(file), "PNG")) << file;
}

void ExpectCentredOnScreen(QWidget* modal) {
    // The frame geometry includes the title bar and borders, so it is the outer window that must
    // be centred. Odd differences round down: a frame 301 wide on a screen of 1000 belongs at 349.
    const QRect frame = modal->frameGeometry();
    EXPECT_EQ(frame.left(), (GetScreenMetrics().screenWidth - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (GetScreenMetrics().screenHeight - frame.height()) / 2);
}

// The same puzzle with real dialogs. A dialog now waits for input, so each test first arms
// WhenModalOpens with the clicks that will close it.
class OptionDialogsOnScreen : public OptionDialogsTest {
protected:
    void SetUp() override {
        OptionDialogsTest::SetUp();
        // Comes after the base class has reset the scripted modals; from here on, dialogs open as
        // widgets.
        ModalHost::SetScripted(false);
    }
};

TEST_F(OptionDialogsOnScreen, WordDirectionsShowsThePictureWithAnArmAtEveryBox) {
    record().directions = 0xFF;
    QImage shot;
    std::vector<QPoint> boxes;  // centres of boxes 1001..1008
    std::vector<bool> checked;
    QWidget* owner = nullptr;
    WhenModalOpens([&](QWidget* modal) {
        owner = modal->parentWidget();
        // Grabbed before the clicks below, so the picture is seen with all boxes still checked.
        shot = modal->grab().toImage();
        Dialog d = ActiveDialog();
        for (int id = kFirstBox; id < kFirstBox + 8; ++id) {
            auto* box = qobject_cast<QCheckBox*>(d->items.at(id));
            // Centres are relative to the box's parent and are used below as pixel positions in
            // the grabbed dialog.
            boxes.push_back(box->geometry().center());
            checked.push_back(box->isChecked());
            // Every box starts checked, so one click each clears them all and the record ends up
            // with no direction.
            box->click();
        }
        Click(modal, "OK");
    });
    WordDirectionsDialog(state());
    SaveShot(shot, "word-directions-dialog.png");
    EXPECT_EQ(owner, qt::MainWidget());
    EXPECT_EQ(checked, std::vector<bool>(8, true));
    EXPECT_EQ(record().directions, 0);
    EXPECT_EQ(puzzle->table().placedCount, 0) << "arranged anew with no direction allowed";
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
    // The indexing below relies on this. The boxes go clockwise from the top: index 0 is top, 2
    // right, 4 bottom and 6 left, with the diagonals between them.
    ASSERT_EQ(boxes.size(), 8u);

    // The picture's ink, inside the ring of boxes (which draw dark edges of their own).
    const QRect inside(QPoint(boxes[6].x() + 8, boxes[0].y() + 10), QPoint(boxes[2].x() - 8, boxes[4].y() - 10));
    std::vector<QPoint> ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 96) ink.emplace_back(x, y);
    // Also keeps the average below from dividing by zero.
    ASSERT_GT(ink.size(), 300u) << "the picture is missing";
    QPointF middle;
    for (const QPoint& p : ink) middle += QPointF(p);
    middle /= double(ink.size());
    // Its middle is the middle of the ring...
    const QPointF ring((boxes[6].x() + boxes[2].x()) / 2.0, (boxes[0].y() + boxes[4].y()) / 2.0);
    EXPECT_NEAR(middle.x(), ring.x(), 3.0);
    EXPECT_NEAR(middle.y(), ring.y(), 3.0);
    // ...and ink lies far out along the line to every box, none between two boxes.
    auto inkAlong = [&](QPointF towards) {
        // Counts ink in a narrow strip pointing from the middle in the given direction. The dot
        // product with the unit vector gives the distance along it, the cross product the distance
        // to its side. Pointing right, a pixel 40 to the right and 3 down counts, while one 40 to
        // the right and 6 down does not.
        const double length = std::hypot(towards.x(), towards.y());
        const QPointF u = towards / length;
        int n = 0;
        for (const QPoint& p : ink) {
            const QPointF v = QPointF(p) - middle;
            const double along = v.x() * u.x() + v.y() * u.y();
            const double across = std::abs(v.x() * u.y() - v.y() * u.x());
            if (along >= 34 && along <= 52 && across <= 4) ++n;
        }
        return n;
    };
    for (size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE("box " + std::to_string(kFirstBox + int(k)));
        const QPointF to = QPointF(boxes[k]) - middle;
        // The remainder wraps the last box round to the first, so the gap between 1008 and 1001 is
        // checked too.
        const QPointF next = QPointF(boxes[(k + 1) % 8]) - middle;
        EXPECT_GE(inkAlong(to), 15);
        // Adding two unit vectors gives the line halfway between them, however far away each box
        // is. With boxes 45 degrees apart, an arm lies 22.5 degrees off that line, about 13 pixels
        // to the side at distance 34, well outside the 4 pixel strip.
        const QPointF between = to / std::hypot(to.x(), to.y()) + next / std::hypot(next.x(), next.y());
        EXPECT_LE(inkAlong(between), 2);
    }
}

TEST_F(OptionDialogsOnScreen, HintOptionsTakesOneButtonAtATime) {
    record().hintMode = 1;
    std::vector<std::string> checkedAfter;
    WhenModalOpens([&](QWidget* modal) {
        Click(modal, "Two Hints");
        Click(modal, "Sticky Hints");
        // Collects all checked buttons rather than the first, so two checked at once would fail
        // the comparison.
        for (QRadioButton* b : modal->findChildren<QRadioButton*>())
            if (b->isChecked()) checkedAfter.push_back(b->text().toStdString());
        SaveShot(modal->grab().toImage(), "hint-options-dialog.png");
        Click(modal, "OK");
    });
    HintOptionsDialog(record(), ShownLayoutMode(state()));
    EXPECT_EQ(checkedAfter, std::vector<std::string>{"Sticky Hints"});
    EXPECT_EQ(record().hintMode, 3);
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
}

TEST_F(OptionDialogsOnScreen, ListDisplayForPrintOffersNoScrollingList) {
    record().listStyle = 3;
    // Starts as the opposite of what is expected, so the check also fails if the callback never
    // ran.
    bool scrollingEnabled = true;
    std::string focused;
    WhenModalOpens([&](QWidget* modal) {
        scrollingEnabled = ChildWithText<QRadioButton>(modal, "Scrolling List")->isEnabled();
        // The focus should be on the button of the current style: 3 is Three Columns. If something
        // other than a button has it, the text stays empty and the comparison fails.
        if (auto* b = qobject_cast<QAbstractButton*>(modal->focusWidget())) focused = b->text().toStdString();
        SaveShot(modal->grab().toImage(), "list-display-dialog.png");
        Click(modal, "OK");
    });
    EXPECT_TRUE(ListDisplayDialog(record(), false, ShownLayoutMode(state())));
    EXPECT_FALSE(scrollingEnabled);
    EXPECT_EQ(focused, "Three Columns");
    EXPECT_EQ(record().listStyle, 3);
    EXPECT_FALSE(LayoutChanged(ShownLayoutMode(state())));
}

TEST_F(OptionDialogsOnScreen, SoundSlotOkUntouchedIsAWordFound) {
    std::string checked;
    // Starts true so that only a dialog really seen without a frame can turn it false.
    bool framed = true;
    WhenModalOpens([&](QWidget* modal) {
        framed = !(modal->windowFlags() & Qt::FramelessWindowHint);
        for (QRadioButton* b : modal->findChildren<QRadioButton*>())
            if (b->isChecked()) checked = b->text().toStdString();
        SaveShot(modal->grab().toImage(), "sound-slot-dialog.png");
        Click(modal, "OK");
    });
    EXPECT_EQ(SoundSlotDialog(), 1);
    EXPECT_EQ(checked, "A word is found");
    EXPECT_FALSE(framed) << "no caption";
}

TEST_F(OptionDialogsOnScreen, TheColourDialogStartsFromTheRecordWithWhiteCustomColours) {
    record().backgroundColour = Rgb(0, 128, 128);
    QColor shown;
    std::vector<QRgb> customs;
    std::vector<std::string> visibleButtons;
    // Stays at -1 unless the fields were really counted, so a callback that never ran is not taken
    // for a dialog without fields.
    int visibleFields = -1;
    QWidget* owner = nullptr;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        owner = dialog->parentWidget();
        ExpectCentredOnScreen(dialog);
        shown = dialog->currentColor();
        // Custom colours are static in QColorDialog, shared by all its dialogs, so they can be
        // read without going through this one. All 16 must be white.
        for (int i = 0; i < QColorDialog::customCount(); ++i) customs.push_back(QColorDialog::customColor(i).rgb());
        // Hidden controls are still children of the dialog, so visibility is tested here and for
        // the fields below.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible()) visibleButtons.push_back(b->text().toStdString());
        visibleFields = 0;
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QSpinBox*>(w) || qobject_cast<QLineEdit*>(w))) ++visibleFields;
        SaveShot(dialog->grab().toImage(), "background-colour-dialog.png");
        // Picks yellow as a user would and then presses the dialog's own OK, so the colour reaches
        // the record by the normal route.
        dialog->setCurrentColor(QColor(255, 255, 0));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ChooseBackgroundColor(record(), ShownLayoutMode(state()), App().playArea);
    EXPECT_EQ(owner, qt::MainWidget());
    EXPECT_EQ(shown, QColor(0, 128, 128));
    EXPECT_EQ(customs, std::vector<QRgb>(16, qRgb(255, 255, 255)));
    EXPECT_EQ(visibleButtons, (std::vector<std::string>{"OK", "Cancel"})) << "nothing to define colours with";
    EXPECT_EQ(visibleFields, 0);
    EXPECT_EQ(record().backgroundColour, Rgb(255, 255, 0));
    EXPECT_TRUE(LayoutChanged(ShownLayoutMode(state())));
}

}  // namespace
}  // namespace qm
