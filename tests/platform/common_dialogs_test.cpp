// The common dialogs: their arithmetic, their records and answers in the modal host, and the
// real widgets offscreen (the Open dialog with the program's panel, Save, the font dialog).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Checks the file and font dialogs at three levels: plain functions on paths, sizes and colours,
// then scripted answers through ModalHost, then live Qt widgets. A scripted test queues its
// answers first, makes the dialog calls and reads ModalHost::Shown afterwards. A widget test turns
// scripting off and arms a polling timer with When before the dialog call, because that call
// returns only once the dialog has ended and the timer's action has to run inside the dialog's
// event loop. The tests share ModalHost's state, so the fixture resets it around each one.
LogFont Face(const char* face, int32_t height, int32_t weight = 400) {
    LogFont lf;
    std::strncpy(lf.faceName, face, sizeof(lf.faceName) - 1);
    lf.height = height;
    lf.weight = weight;
    return lf;
}

// ---- arithmetic ----

TEST(CommonDialogNames, TypedNamesLieInTheFolderAndGetTheExtension) {
    struct Case {
        const char* typed;
        const char* folder;
        const char* path;
    };
    // An extension of whatever kind is kept, so birds.txt does not become birds.txt.qmz, and the
    // upper-case .QMZ gets no second one. An absolute name ignores the folder, and a folder that
    // already ends in a slash gets no extra slash.
    const Case cases[] = {
        {"birds", "/home/q", "/home/q/birds.qmz"},
        {"BIRDS.QMZ", "/home/q/", "/home/q/BIRDS.QMZ"},
        {"birds.txt", "/home/q", "/home/q/birds.txt"},
        {"/elsewhere/fish", "/home/q", "/elsewhere/fish.qmz"},
        {"more/fish", "/home/q", "/home/q/more/fish.qmz"},
        {"v1.2/fish", "/home/q", "/home/q/v1.2/fish.qmz"},  // a dot in a folder is no extension
        {"fish", "/", "/fish.qmz"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveTypedName(c.typed, c.folder, "qmz"), c.path) << c.typed;
}

TEST(FontDialogSizes, PointsAndNegativeHeightsAtTheScreensDpi) {
    // The tests pass 96 by hand when they work out what ChooseFont should offer, so the screen
    // they run on has to report the same value.
    EXPECT_EQ(ScreenDpi(), 96);
    struct Case {
        int points;
        int32_t height;
    };
    // The height is points * 96 / 72, rounded to the nearest and negated: 5 points give 6.67, so
    // -7, and 7 points give 9.33, so -9.
    const Case toHeight[] = {{5, -7}, {7, -9}, {8, -11}, {12, -16}, {14, -19}, {24, -32}};
    for (const Case& c : toHeight) EXPECT_EQ(HeightOfPointSize(c.points, 96), c.height) << c.points;
    // The way back is height * 72 / 96 with the sign ignored: 18 gives 13.5, which rounds up to
    // 14, and 21 gives 15.75, so 16. INT32_MIN has no positive counterpart in 32 bits, so simply
    // negating it would overflow; the expected 12288 is what a height of 16384 would give.
    const Case toPoints[] = {{12, -16}, {12, 16}, {5, -7}, {14, 18}, {16, 21}, {0, 0}, {12288, INT32_MIN}};
    for (const Case& c : toPoints) EXPECT_EQ(PointSizeOfHeight(c.height, 96), c.points) << c.height;
}

TEST(FontDialogSizes, TheListKeepsToTheLimits) {
    // The steps are single points up to 12 and then even sizes, with both limits included.
    EXPECT_EQ(FontSizesOffered(5, 24), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24}));
    EXPECT_EQ(FontSizesOffered(7, 24), (std::vector<int>{7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24}));
    // 13 lies between the regular steps 12 and 14, yet limits that admit nothing else still give a
    // list of one entry and not an empty one.
    EXPECT_EQ(FontSizesOffered(13, 13), (std::vector<int>{13}));
    // Two zero limits do not empty the list; it then runs up to 72.
    EXPECT_EQ(FontSizesOffered(0, 0).back(), 72);
}

TEST(FontDialogSizes, OkAtOnceGivesTheShownSizeInTheNegativeForm) {
    struct Case {
        int32_t height;  // as the program passes it: the character height, positive
        int minSize, maxSize;
        int32_t result;
    };
    // The limits apply to points, not to the height. 40 is 30 points, held to 24, and 24 * 96 / 72
    // gives -32. 2 is 1.5 points, raised to 7, and 9.33 gives -9.
    const Case cases[] = {
        {16, 5, 24, -16},  // 12 points
        {18, 5, 24, -19},  // 13.5 rounds to 14 points: a change even for OK at once
        {40, 7, 24, -32},  // held to 24 points
        {2, 7, 24, -9},    // held to 7 points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        LogFont given = Face("Arial", c.height, 700);
        given.italic = 1;
        // Italic, width and character set get values other than zero so that a field lost or
        // cleared on the way shows up in the comparison of the whole record. Only the height and
        // the width may differ from what was given.
        given.width = 9;
        given.charSet = 2;
        const FontChoice offered = OfferedFontChoice(FontRequest{given, Rgb(0, 0, 128), c.minSize, c.maxSize}, 96);
        LogFont expected = given;
        expected.height = c.result;
        expected.width = 0;
        EXPECT_EQ(offered.logFont, expected);
        EXPECT_EQ(offered.colour, Rgb(0, 0, 128));
    }
}

TEST(FontDialogColours, TheClassicSixteen) {
    const auto& colours = FontDialogColours();
    std::set<ColorRef> distinct;
    // The set drops repeats, so the count below is of different colours and not of table entries.
    // The checks after it pin the order at a few positions.
    for (const NamedColour& c : colours) distinct.insert(c.colour);
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_STREQ(colours[0].name, "Black");
    EXPECT_EQ(colours[1].colour, Rgb(128, 0, 0));
    EXPECT_STREQ(colours[8].name, "Silver");
    EXPECT_EQ(colours[8].colour, Rgb(192, 192, 192));
    EXPECT_STREQ(colours[13].name, "Fuchsia");
    EXPECT_EQ(colours[15].colour, Rgb(255, 255, 255));
}

// ---- through the modal host ----

class CommonDialogs : public ::testing::Test {
protected:
    // Tests count the entries of ModalHost::Shown from zero, and some switch scripting off, so the
    // state is reset on both sides of each test.
    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { test::ResetScriptedModals(); }
};

// A hook that records what it sees and does what the test says.
class RecordingHook : public DialogProc {
public:
    std::vector<std::string> events;
    // When this is left empty, commands are still recorded but reported as not handled, which lets
    // the dialog go on.
    std::function<bool(Dialog, int)> onCommand;
    // These are filled in OnInit, while the dialog exists, and checked after the dialog call has
    // returned.
    Rect rectAtInit;
    Rect createRect;
    std::string createText;

    bool OnInit(Dialog d) override {
        events.push_back("init");
        rectAtInit = GetDialogRect(d);
        // The item's rectangle is relative to the dialog's own corner, which is why the test can
        // compare its top with the dialog's height.
        createRect = GetDialogItemRect(d, 1000);
        createText = GetDialogItemText(d, 1000);
        return true;
    }
    bool OnCommand(Dialog d, int id, int) override {
        events.push_back("command " + std::to_string(id));
        return onCommand ? onCommand(d, id) : false;
    }
    void OnDestroy(Dialog) override { events.push_back("destroy"); }
};

// The hook is passed as a plain pointer, so the caller's object has to live until the dialog call
// returns; null means no hook. The Save test reuses this request and sets panelTemplate to 0 to go
// without the panel.
FileDialogRequest OpenRequest(DialogProc* hook, std::string folder) {
    FileDialogRequest r;
    r.filterName = "Puzzles";
    r.extension = "qmz";
    r.firstFolder = std::move(folder);
    r.panelTemplate = 119;
    r.hook = hook;
    return r;
}

TEST_F(CommonDialogs, ScriptedOpenRunsThePanelAndItsHook) {
    test::TempDir dir;
    RecordingHook hook;
    hook.onCommand = [](Dialog d, int id) {
        if (id == 1001) EndDialog(d, IDCANCEL);
        return id == 1001;
    };
    // The action runs after the hook's OnInit and before the queued answer takes effect. An
    // EndDialog from inside it therefore wins over IDOK, and both the return value and the
    // recorded result come out as cancelled.
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [](Dialog d) {
        ClickDialogButton(d, 1000);  // not handled: the dialog goes on
        ClickDialogButton(d, 1001);  // ends it as if cancelled, though the answer says OK
    }));
    EXPECT_EQ(GetOpenFileName(OpenRequest(&hook, dir.Path().string())), std::nullopt);
    EXPECT_EQ(hook.events, (std::vector<std::string>{"init", "command 1000", "command 1001", "destroy"}));
    EXPECT_EQ(hook.createText, "Create New Puzzle");
    // The handle is the whole dialog: the panel (310 x 47 units) lies along its bottom.
    EXPECT_GE(hook.rectAtInit.Width(), DialogUnitsToPixelsX(310));
    // The panel's top edge is 47 units above the dialog's bottom, and the button starts 7 units
    // below that edge. Each distance is converted to pixels separately, so rounding them as one
    // sum of 40 units could differ by a pixel.
    EXPECT_EQ(hook.createRect.top, hook.rectAtInit.Height() - DialogUnitsToPixelsY(47) + DialogUnitsToPixelsY(7));
    EXPECT_EQ(FileDialogFolder(), dir.Path().string());  // where the user was, though nothing was chosen

    // Answers: a bare name lies in the first folder; nothing queued cancels.
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile("whales"));
    EXPECT_EQ(GetOpenFileName(OpenRequest(nullptr, dir.Path().string())), dir.File("whales.qmz"));
    EXPECT_EQ(GetSaveFileName(OpenRequest(nullptr, "")), std::nullopt);
    const auto& shown = ModalHost::Shown();
    // This is an ASSERT because the lines after it index into the record and need all three
    // entries to be there.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, ModalKind::CommonDialog);
    EXPECT_EQ(shown[0].result, IDCANCEL);
    EXPECT_EQ(shown[1].result, IDOK);
    EXPECT_EQ(shown[1].folder, dir.Path().string());
    EXPECT_EQ(shown[2].caption, "Save As");
    EXPECT_EQ(shown[2].folder, "");
}

TEST_F(CommonDialogs, ScriptedFontDialogRecordsWhatWasOfferedAndAnswers) {
    const FontRequest request{Face("Arial", 16, 700), Rgb(128, 0, 0), 7, 24};
    LogFont picked = Face("Liberation Serif", -24);
    ModalHost::QueueAnswer(IDOK);
    ModalHost::QueueAnswer(ModalAnswer::ChosenFont(picked, Rgb(0, 128, 0)));
    ModalHost::QueueAnswer(IDCANCEL);
    // A bare IDOK answers with what the dialog would have shown, so the height comes back as -16
    // and not as the 16 in the request.
    EXPECT_EQ(ChooseFont(request), OfferedFontChoice(request, 96));
    EXPECT_EQ(ChooseFont(request), (FontChoice{picked, Rgb(0, 128, 0)}));
    EXPECT_EQ(ChooseFont(request), std::nullopt);
    EXPECT_EQ(ChooseFont(request), std::nullopt);  // nothing queued: cancelled
    const auto& shown = ModalHost::Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, ModalKind::CommonDialog);
    EXPECT_EQ(shown[0].caption, "Font");
    // The record keeps the font as the program passed it, with the positive height, before it is
    // turned into the offered form.
    EXPECT_EQ(shown[0].logFont, request.logFont);
    EXPECT_EQ(shown[0].colour, Rgb(128, 0, 0));
    EXPECT_EQ(shown[0].minSize, 7);
    EXPECT_EQ(shown[0].maxSize, 24);
    EXPECT_EQ(shown[0].result, IDOK);
    EXPECT_EQ(shown[2].result, IDCANCEL);
}

// ---- the real widgets ----

// Polls (a timer in the event loop, so nothing spins) until `ready`, then acts once; after five
// seconds it acts anyway, so a test fails instead of hanging. The timer goes once it acted; a
// test deletes one that never needed to.
QPointer<QTimer> When(std::function<bool()> ready, std::function<void()> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The two functions are copied into the connection because When returns long before they run.
    // Anything a caller's lambda captures by reference must stay alive until the dialog call is
    // over.
    QObject::connect(timer, &QTimer::timeout, [timer, ready, act, deadline] {
        if (ready() || std::chrono::steady_clock::now() > deadline) {
            // The timer stops before the action runs, since the action may open a message box with
            // an event loop of its own, in which a live timer would fire again. It is deleted
            // later and not at once because it is still emitting the signal and its connection
            // holds the lambda being run.
            timer->stop();
            timer->deleteLater();
            act();
        }
    });
    timer->start();
    return timer;
}

// Gives null both when no modal window is up and when it is of another type. Subclasses match too,
// so a QMessageBox also counts as a QDialog.
template <typename T>
T* ModalOfType() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// The file dialog is searched for among the children of the modal window, because it sits inside a
// larger window that can also hold the panel.
QFileDialog* OpenFileDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal->findChild<QFileDialog*>() : nullptr;
}

// The names the file list shows.
std::set<std::string> ListedNames(QFileDialog* chooser) {
    std::set<std::string> names;
    auto* view = chooser->findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr || view->model() == nullptr) return names;
    // The model is a tree in which the folder shown is just one node, so rows are counted and read
    // under the view's root index.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names.insert(view->model()->index(row, 0, root).data().toString().toStdString());
    }
    return names;
}

void SavePng(QWidget* window, const char* name) {
    const fs::path file = test::OutputFolder() / name;
    EXPECT_TRUE(window->grab().save(QString::fromStdString(file.string()), "PNG")) << file;
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a dialog lists the folder.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

TEST_F(CommonDialogs, RealOpenDialogShowsThePuzzlesWithThePanelBelow) {
    ModalHost::SetScripted(false);
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 800, 600));
    ShowMainWindow();
    test::TempDir dir;
    // A.QMZ and a.qmz differ only in case, which needs a case-sensitive file system. Both must
    // pass the filter, while notes.txt and b.qmz.txt must not, the latter because only its last
    // extension counts.
    for (const char* name : {"A.QMZ", "a.qmz", "Planets.qmz", "Under the Sea.qmz", "notes.txt", "b.qmz.txt"})
        Touch(dir.Path() / name);
    fs::create_directory(dir.Path() / "Animals");

    RecordingHook hook;
    std::set<std::string> listed;
    QWidget* owner = nullptr;
    QRect frame, filePart, panelButton;
    int panelTexts = 0;
    // The list fills in the background, so the action waits for all five expected names: four
    // puzzles and the folder Animals. Acting as soon as the dialog appears could catch a
    // half-filled list.
    When([] { return OpenFileDialog() != nullptr && ListedNames(OpenFileDialog()).size() >= 5; },
         [&] {
             QFileDialog* chooser = OpenFileDialog();
             ASSERT_NE(chooser, nullptr);
             QWidget* window = chooser->window();
             owner = window->parentWidget();
             frame = window->frameGeometry();
             filePart = chooser->geometry();
             for (auto* button : window->findChildren<QPushButton*>()) {
                 if (button->text() == QStringLiteral("Create New Puzzle")) panelButton = button->geometry();
             }
             // The panel's texts show whole.
             for (auto* label : window->findChildren<QLabel*>()) {
                 if (!label->text().endsWith(QStringLiteral("Quillmaze.")) &&
                     !label->text().endsWith(QStringLiteral("puzzle.")))
                     continue;
                 // Counting the labels keeps the width check from passing merely because no text
                 // matched; two are expected below.
                 ++panelTexts;
                 EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
             }
             listed = ListedNames(chooser);
             SavePng(window, "open-dialog.png");
             chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("a"));
             // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
             // Queuing it lets this action return before the dialog closes.
             QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
         });
    const auto chosen = GetOpenFileName(OpenRequest(&hook, dir.Path().string()));
    EXPECT_EQ(chosen, dir.File("a.qmz"));  // the extension added to what was typed
    EXPECT_EQ(listed, (std::set<std::string>{"A.QMZ", "a.qmz", "Animals", "Planets.qmz", "Under the Sea.qmz"}));
    EXPECT_EQ(owner, qt::MainWidget());
    // Centred on the screen.
    EXPECT_EQ(frame.left(), (GetScreenMetrics().screenWidth - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (GetScreenMetrics().screenHeight - frame.height()) / 2);
    EXPECT_GE(panelButton.top(), filePart.bottom());
    EXPECT_EQ(panelTexts, 2);
    // Accepting the file part does not reach the hook as a command; it sees only the start and the
    // end.
    EXPECT_EQ(hook.events, (std::vector<std::string>{"init", "destroy"}));
    EXPECT_EQ(FileDialogFolder(), dir.Path().string());
}

TEST_F(CommonDialogs, RealPanelButtonEndsTheOpenDialogAsCancelled) {
    ModalHost::SetScripted(false);
    App().openFolderFirstTime = false;
    App().createNewRequested = 0;
    When([] { return OpenFileDialog() != nullptr; },
         [] {
             for (auto* button : QApplication::activeModalWidget()->findChildren<QPushButton*>()) {
                 if (button->text() == QStringLiteral("Create New Puzzle")) button->click();
             }
         });
    std::string path;
    // The panel's button counts as success for the caller, who learns of it from
    // createNewRequested, even though the dialog itself is recorded as IDCANCEL.
    EXPECT_TRUE(ShowOpenDialog(path));
    EXPECT_EQ(App().createNewRequested, 1);
    EXPECT_EQ(ModalHost::Shown().back().result, IDCANCEL);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ResetFileDialogs();
}

TEST_F(CommonDialogs, RealSaveDialogLeavesReplacingToTheProgramAndWantsAFolder) {
    ModalHost::SetScripted(false);
    test::TempDir dir;
    Touch(dir.Path() / "vieux caf\u00e9.qmz");  // UTF-8 on disk
    std::string refusal;
    bool otherBox = false;
    FileDialogRequest request = OpenRequest(nullptr, dir.Path().string());
    request.panelTemplate = 0;
    request.fileName = "PUZZLE.QMZ";
    std::string offered;
    QPointer<QTimer> guard;
    When([] { return OpenFileDialog() != nullptr; },
         [&] {
             QFileDialog* chooser = OpenFileDialog();
             ASSERT_NE(chooser, nullptr);
             auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
             offered = edit->text().toStdString();
             // A folder that is not there: our box, and the dialog stays.
             When([] { return ModalOfType<QMessageBox>() != nullptr; },
                  [&] {
                      if (auto* box = ModalOfType<QMessageBox>()) {
                          refusal = box->text().toStdString();
                          box->button(QMessageBox::Ok)->click();
                      }
                  });
             // The action that answers the box is armed before accept is called, because a box
             // running its own event loop would keep accept from returning.
             edit->setText(QStringLiteral("missing/new"));
             // The cast reaches QDialog's public accept; the call is virtual, so QFileDialog's
             // protected override still runs.
             static_cast<QDialog*>(chooser)->accept();
             // An existing file: no question of Qt's own (one would be clicked away and noted).
             guard = When([] { return ModalOfType<QMessageBox>() != nullptr; },
                          [&] {
                              // The check for null matters here because the action also runs when
                              // its time is up with no box in sight. Rejecting an unexpected box
                              // keeps it from blocking the test.
                              if (auto* box = ModalOfType<QMessageBox>()) {
                                  otherBox = true;
                                  box->reject();
                              }
                          });
             edit->setText(QStringLiteral("vieux caf\u00e9"));
             static_cast<QDialog*>(chooser)->accept();
         });
    EXPECT_EQ(GetSaveFileName(request), dir.File("vieux caf\u00e9.qmz"));
    // In the expected course no box appears and this timer is still waiting, so it is removed by
    // hand. Had it already acted and been deleted, the QPointer would be null, and deleting null
    // does nothing.
    delete guard.data();
    EXPECT_EQ(offered, "PUZZLE.QMZ");
    EXPECT_NE(refusal.find("The folder does not exist."), std::string::npos) << refusal;
    EXPECT_FALSE(otherBox);
}

TEST_F(CommonDialogs, RealFontDialogOffersTheLimitedSizesAndGivesANegativeHeight) {
    ModalHost::SetScripted(false);
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 800, 600));
    // 17 * 72 / 96 is 12.75, so 13 points, and 13 * 96 / 72 is 17.33, so OK at once gives -17. If
    // the dialog slid to a listed neighbour, 12 or 14, the result would be -16 or -19 and the
    // first round would fail.
    const FontRequest request{Face("Arial", 17), Rgb(0, 0, 128), 7, 24};  // 13 points: not listed
    struct Round {
        const char* what;
        std::function<void(QDialog*)> act;
        std::optional<FontChoice> expected;
    };
    LogFont boldRed = request.logFont;
    boldRed.height = -16;
    boldRed.weight = 700;
    boldRed.underline = 1;
    std::vector<std::string> sizes;
    std::string face, refusal;
    QRect frame;
    QWidget* owner = nullptr;
    const Round rounds[] = {
        {"OK at once, after visiting the lists",
         [](QDialog* d) {
             // Focus alone never changes the face or size shown.
             for (const char* list : {"faceList", "sizeList"}) {
                 QWidget* w = d->findChild<QListWidget*>(QString::fromLatin1(list));
                 // A list view without a current item can pick one when it gains focus, and 13
                 // points has no entry to be current. The event is sent directly, so the check
                 // does not depend on which widget really has the focus.
                 QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
                 QApplication::sendEvent(w, &in);
             }
             d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
         },
         OfferedFontChoice(request, 96)},
        {"12 points, bold, underlined, red",
         [&](QDialog* d) {
             auto* list = d->findChild<QListWidget*>(QStringLiteral("sizeList"));
             for (int i = 0; i < list->count(); ++i) sizes.push_back(list->item(i)->text().toStdString());
             face = d->findChild<QLineEdit*>(QStringLiteral("faceEdit"))->text().toStdString();
             list->setCurrentItem(list->findItems(QStringLiteral("12"), Qt::MatchExactly).front());
             d->findChild<QListWidget*>(QStringLiteral("styleList"))->setCurrentRow(2);
             d->findChild<QCheckBox*>(QStringLiteral("underline"))->setChecked(true);
             auto* colour = d->findChild<QComboBox*>(QStringLiteral("colour"));
             colour->setCurrentIndex(colour->findText(QStringLiteral("Red")));
             frame = d->frameGeometry();
             owner = d->parentWidget();
             SavePng(d, "font-dialog.png");
             d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
         },
         FontChoice{boldRed, Rgb(255, 0, 0)}},
        {"a size over the limit is refused",
         [&](QDialog* d) {
             d->findChild<QLineEdit*>(QStringLiteral("sizeEdit"))->setText(QStringLiteral("30"));
             When([] { return ModalOfType<QMessageBox>() != nullptr; },
                  [&refusal, d] {
                      if (auto* box = ModalOfType<QMessageBox>()) {
                          refusal = box->text().toStdString();
                          box->button(QMessageBox::Ok)->click();
                      }
                      // Still open: cancel it.
                      QTimer::singleShot(0, d, &QDialog::reject);
                  });
             d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
         },
         std::nullopt},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.what);
        // The action holds the round by reference, which works because it fires inside the
        // ChooseFont call of the same pass through the loop.
        When([] { return ModalOfType<QDialog>() != nullptr; }, [&] { r.act(ModalOfType<QDialog>()); });
        EXPECT_EQ(ChooseFont(request), r.expected);
        // A dialog left open would be taken for the next round's by the timer armed there.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24"}));
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(refusal, "Size must be between 7 and 24 points.");
    EXPECT_EQ(owner, qt::MainWidget());
    EXPECT_EQ(frame.left(), (GetScreenMetrics().screenWidth - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (GetScreenMetrics().screenHeight - frame.height()) / 2);
}

TEST_F(CommonDialogs, RealFontDialogWithoutEffectsKeepsTheGivenOnes) {
    ModalHost::SetScripted(false);
    ASSERT_TRUE(CreateMainWindow("Quillmaze", 800, 600));
    LogFont given = Face("Arial", -24);
    given.underline = 1;
    FontRequest request{given, Rgb(0, 0, 128), 9, 24};
    request.effects = false;
    // Starts as true so that the test fails if the action never runs.
    bool effectsShown = true;
    When([] { return ModalOfType<QDialog>() != nullptr; },
         [&] {
             QDialog* d = ModalOfType<QDialog>();
             // The group still exists without effects and is only hidden. Changing the style to
             // bold next proves that the answer comes from the dialog, while underline and colour,
             // which have no visible controls, must pass through unchanged.
             effectsShown = !d->findChild<QGroupBox*>(QStringLiteral("effects"))->isHidden();
             d->findChild<QListWidget*>(QStringLiteral("styleList"))->setCurrentRow(2);  // bold
             SavePng(d, "font-dialog-no-effects.png");
             d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
         });
    const std::optional<FontChoice> chosen = ChooseFont(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_FALSE(effectsShown);
    EXPECT_EQ(chosen->logFont.weight, 700);
    EXPECT_EQ(chosen->logFont.underline, 1) << "the given underline stays";
    EXPECT_EQ(chosen->colour, Rgb(0, 0, 128)) << "the given colour stays";
}

}  // namespace
}  // namespace qm
