// The program's file dialogs through the modal host: the folders they start in, the Open
// dialog's panel, the Save dialog's folders and Replace question, and the two questions.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Questions.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Ids of two buttons in the Open dialog's panel, handed to Press. The questions' dialogs use 1000
// too, but there it is the item that holds the question's text.
constexpr int kCreateNew = 1000;
constexpr int kOpenExample = 1001;

// The stream is a temporary, so the file is written and closed by the end of the statement. The
// folder must already exist, because a stream does not make one.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

// The dialogs are modal, so a test queues its answers first, in the order the modals will appear,
// then calls the dialog function and reads the host's records of what was shown. The first-time
// flags and the last folder outlive a call, which is how one test can follow a first dialog and a
// later one. Some tests call SetUp again for each case to start from a fresh state.
class FileDialogsTest : public ::testing::Test {
protected:
    test::TempDir home;

    void SetUp() override {
        const char* old = std::getenv("QUILLMAZE_HOME");
        // Copied into a string before setenv runs, since setting the variable may invalidate the
        // pointer that getenv returned.
        oldHome_ = old != nullptr ? old : "";
        ::setenv("QUILLMAZE_HOME", home.Path().c_str(), 1);
        // Drops the records of earlier modals too; tests that loop through SetUp count the records
        // from zero in each pass.
        test::ResetScriptedModals();
        ResetFileDialogs();
        // With these flags set, the next Open and Save dialogs choose their first-time folders; a
        // test clears one by hand to get the later behaviour.
        App().openFolderFirstTime = true;
        App().saveFolderFirstTime = true;
        App().createNewRequested = 0;
    }
    void TearDown() override {
        ResetPlatformState();
        ResetFileDialogs();
        ::setenv("QUILLMAZE_HOME", oldHome_.c_str(), 1);
    }

    // Builds the path only. Tests that need the folder on disk create it, and others check that
    // the program does.
    std::string Puzzles() const { return (home.Path() / "Quillmaze" / "Puzzles").string(); }

    // The records of the modals of one kind, in the order they were asked for.
    static std::vector<ModalRecord> Shown(ModalKind kind) {
        // Filtering by kind keeps the indexes steady when other modals come between: with Save,
        // question, Save, question, the second Save is entry 1 here though it was the third modal
        // shown.
        std::vector<ModalRecord> out;
        for (const ModalRecord& r : ModalHost::Shown()) {
            if (r.kind == kind) out.push_back(r);
        }
        return out;
    }
    // An empty string in the result means that the dialog was given no starting folder.
    static std::vector<std::string> FoldersAsked() {
        std::vector<std::string> folders;
        for (const ModalRecord& r : Shown(ModalKind::CommonDialog)) folders.push_back(r.folder);
        return folders;
    }

private:
    std::string oldHome_;
};

// The click made by the script ends the dialog, not the IDOK given here: the records of the
// panel's buttons show IDCANCEL.
ModalAnswer Press(int button) {
    return ModalAnswer(IDOK, [button](Dialog d) { ClickDialogButton(d, button); });
}

TEST_F(FileDialogsTest, ExamplesLieBesideTheProgramNeverWhereTheCommandLineSays) {
    test::TempDir tree;
    const fs::path t = tree.Path();
    fs::create_directories(t / "build" / "Puzzles");
    fs::create_directories(t / "usr" / "bin");
    fs::create_directories(t / "usr" / "share" / "quillmaze" / "Puzzles");
    // Both candidate folders exist in this tree, so the case shows which one wins: Puzzles beside
    // the program comes before the shared one.
    fs::create_directories(t / "both" / "bin" / "Puzzles");
    fs::create_directories(t / "both" / "share" / "quillmaze" / "Puzzles");
    struct Case {
        std::string program;
        std::optional<std::string> expected;
    };
    // For usr/bin/quillmaze there is no usr/bin/Puzzles, so the answer is
    // usr/share/quillmaze/Puzzles. When neither exists, the folder beside the program is still
    // named. A bare name, a relative path, a program directly in the root and an empty string give
    // no folder.
    const Case cases[] = {
        {(t / "build" / "quillmaze").string(), (t / "build" / "Puzzles").string()},
        {(t / "usr" / "bin" / "quillmaze").string(), (t / "usr" / "share" / "quillmaze" / "Puzzles").string()},
        {(t / "both" / "bin" / "quillmaze").string(), (t / "both" / "bin" / "Puzzles").string()},
        {(t / "none" / "quillmaze").string(), (t / "none" / "Puzzles").string()},  // named, if absent
        {"quillmaze", std::nullopt},
        {"bin/quillmaze", std::nullopt},
        {"/quillmaze", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(ExamplesFolder(c.program), c.expected);
    }
    // The test was started as "quillmaze-test" (no folder at all): the program's own file counts.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramExamplesFolder(), (self.parent_path() / "Puzzles").string());
}

TEST_F(FileDialogsTest, FirstOpenStartsInThePuzzleFolderElseTheExamplesAndLaterOnesWhereTheUserWas) {
    for (const bool puzzlesExist : {true, false}) {
        SCOPED_TRACE(puzzlesExist);
        // The framework has already run this once; running it again gives the second pass unset
        // flags' starting values, an empty answer queue and no old records.
        SetUp();
        // Both passes share one home, so the folder made in the first pass must go before the
        // second can test its absence.
        fs::remove_all(home.Path() / "Quillmaze");
        if (puzzlesExist) fs::create_directories(Puzzles());
        // The optional holds a value because the test binary lies in a folder below the root.
        const std::string first = puzzlesExist ? Puzzles() : *ProgramExamplesFolder();
        const std::string lions = home.File("lions.qmz");
        ModalHost::QueueAnswer(ModalAnswer::ChosenFile(lions));
        ModalHost::QueueAnswer(IDCANCEL);
        std::string path;
        EXPECT_TRUE(ShowOpenDialog(path));
        EXPECT_EQ(path, lions);
        EXPECT_FALSE(App().openFolderFirstTime);
        EXPECT_EQ(App().createNewRequested, 0);
        // The next one starts where the user last was, showing the last choice.
        EXPECT_FALSE(ShowOpenDialog(path));
        const auto shown = Shown(ModalKind::CommonDialog);
        // An assertion that stops the test, because the lines below index both records.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].caption, "Open");
        EXPECT_EQ(shown[0].text, "Puzzles (*.qmz)");
        EXPECT_EQ(shown[0].templateId, 119);
        EXPECT_EQ(shown[0].folder, first);
        EXPECT_EQ(shown[0].name, "");
        EXPECT_EQ(shown[0].result, IDOK);
        // No folder is asked for the second time; the dialog goes on from the remembered one,
        // which the last check of this loop reads.
        EXPECT_EQ(shown[1].folder, "");
        EXPECT_EQ(shown[1].name, "lions.qmz");
        EXPECT_EQ(shown[1].result, IDCANCEL);
        EXPECT_EQ(FileDialogFolder(), home.Path().string());
    }
}

TEST_F(FileDialogsTest, OpenExamplePuzzleReopensInTheExamplesAndStaysThere) {
    fs::create_directories(Puzzles());
    // All three answers serve a single ShowOpenDialog call: each press of the example button
    // closes the dialog and opens it again, and the chosen file ends the run.
    ModalHost::QueueAnswer(Press(kOpenExample));
    ModalHost::QueueAnswer(Press(kOpenExample));
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile("/somewhere/planets.qmz"));
    std::string path;
    EXPECT_TRUE(ShowOpenDialog(path));
    EXPECT_EQ(path, "/somewhere/planets.qmz");
    const std::string examples = *ProgramExamplesFolder();
    // The first entry is the first-time folder. The second press asks for the examples again and
    // does not fall back to it.
    EXPECT_EQ(FoldersAsked(), (std::vector<std::string>{Puzzles(), examples, examples}));
    // The panel's button ends the dialog as if it was cancelled.
    const auto shown = Shown(ModalKind::CommonDialog);
    EXPECT_EQ(shown[0].result, IDCANCEL);
    EXPECT_EQ(shown[2].result, IDOK);
    EXPECT_EQ(App().createNewRequested, 0);
}

TEST_F(FileDialogsTest, CreateNewPuzzleEndsTheOpenDialogAndCounts) {
    ModalHost::QueueAnswer(Press(kCreateNew));
    std::string path = "unchanged";
    // True does not mean that a file was chosen: here the path comes back empty and the request
    // count tells the caller what happened.
    EXPECT_TRUE(ShowOpenDialog(path));
    EXPECT_EQ(App().createNewRequested, 1);
    EXPECT_EQ(path, "");  // no file was chosen in this run
    EXPECT_EQ(Shown(ModalKind::CommonDialog).size(), 1u);
    EXPECT_EQ(Shown(ModalKind::CommonDialog)[0].result, IDCANCEL);
    // Each Open dialog starts with the request cleared: cancelling this one gives false.
    ModalHost::QueueAnswer(IDCANCEL);
    EXPECT_FALSE(ShowOpenDialog(path));
    EXPECT_EQ(App().createNewRequested, 0);
}

TEST_F(FileDialogsTest, SaveCreatesTheFoldersAndOffersTheName) {
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(""));  // OK on the name offered
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile("birds"));
    // The name goes both ways: the suggestion goes in and the full path comes out.
    std::string name = "PUZZLE.QMZ";
    EXPECT_TRUE(ShowSaveDialog(name));
    EXPECT_TRUE(FolderExists(Puzzles()));
    EXPECT_EQ(name, Puzzles() + "/PUZZLE.QMZ");
    EXPECT_FALSE(App().saveFolderFirstTime);
    // Later ones start where the user was; a typed name without an extension gets ".qmz".
    name = "PUZZLE.QMZ";
    // The bare "birds" is joined to the folder of the previous save and gets the extension, which
    // gives Puzzles/birds.qmz.
    EXPECT_TRUE(ShowSaveDialog(name));
    EXPECT_EQ(name, Puzzles() + "/birds.qmz");
    const auto shown = Shown(ModalKind::CommonDialog);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Save As");
    EXPECT_EQ(shown[0].text, "Puzzles (*.qmz)");
    EXPECT_EQ(shown[0].folder, Puzzles());
    EXPECT_EQ(shown[0].name, "PUZZLE.QMZ");
    EXPECT_EQ(shown[1].folder, "");
    EXPECT_TRUE(Shown(ModalKind::MessageBox).empty());
    EXPECT_TRUE(Shown(ModalKind::Dialog).empty());  // no file existed: no question
}

TEST_F(FileDialogsTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    fs::create_directories(Puzzles());
    // Names on disk are UTF-8; the question shows them in the program's own 8-bit text.
    Touch(fs::path(Puzzles()) / "Old Caf\u00e9.qmz");
    std::vector<std::string> questions;
    const auto answerReplace = [&](int button) {
        // The button is captured by value because the script runs after answerReplace has
        // returned; the list is captured by reference so that the test sees what was added.
        return ModalAnswer(IDCANCEL, [&questions, button](Dialog d) {
            // Read before the click, which ends the dialog.
            questions.push_back(GetDialogItemText(d, 1000));
            ClickDialogButton(d, button);
        });
    };
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile("Old Caf\u00e9.qmz"));
    ModalHost::QueueAnswer(answerReplace(IDCANCEL));  // Cancel: the Save dialog again
    // An empty choice accepts the name on offer, which is now the one chosen before the question
    // and not PUZZLE.QMZ.
    ModalHost::QueueAnswer(ModalAnswer::ChosenFile(""));
    ModalHost::QueueAnswer(answerReplace(IDOK));  // Replace
    std::string name = "PUZZLE.QMZ";
    EXPECT_TRUE(ShowSaveDialog(name));
    EXPECT_EQ(name, Puzzles() + "/Old Caf\u00e9.qmz");
    // The accented letter is the two bytes C3 A9 in the UTF-8 path but the single byte E9 in the
    // question.
    EXPECT_EQ(questions, (std::vector<std::string>{"Replace existing \"Old Caf\xe9.qmz\"?",
                                                   "Replace existing \"Old Caf\xe9.qmz\"?"}));
    const auto saves = Shown(ModalKind::CommonDialog);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].name, "Old Caf\u00e9.qmz");  // shown again with the name chosen
    // Coming back from the question, the dialog is given the folder explicitly, unlike a separate
    // later save, which is given none.
    EXPECT_EQ(saves[1].folder, Puzzles());
    const auto asked = Shown(ModalKind::Dialog);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].templateId, 103);
    EXPECT_EQ(asked[0].result, IDCANCEL);
    EXPECT_EQ(asked[1].result, IDOK);

    // Cancelling the Save dialog gives false and leaves the name alone.
    ModalHost::QueueAnswer(IDCANCEL);
    name = "PUZZLE.QMZ";
    EXPECT_FALSE(ShowSaveDialog(name));
    EXPECT_EQ(name, "PUZZLE.QMZ");
}

TEST_F(FileDialogsTest, FoldersThatCannotBeMadeAreReportedAndTheDialogStartsAnywhere) {
    struct Case {
        const char* what;
        std::function<std::string()> prepare;  // returns the folder that cannot be made
    };
    const Case cases[] = {
        {"the program folder",
         [&] {
             ::setenv("QUILLMAZE_HOME", "/proc", 1);
             return std::string("/proc/Quillmaze");
         }},
        {"its Puzzles, where a file is in the way",
         [&] {
             fs::create_directories(home.Path() / "Quillmaze");
             Touch(Puzzles());
             return Puzzles();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before prepare: it points QUILLMAZE_HOME back at the temporary home and would
        // undo the /proc setting of the first case.
        SetUp();
        const std::string folder = c.prepare();
        // The test makes the same failing call itself to learn the error number, which the box
        // must show as its caption. For a file in the way that is EEXIST.
        const int error = CreateFolder(folder);
        ASSERT_NE(error, 0);
        ModalHost::QueueAnswer(IDOK);  // the error box (Cancel would end the program)
        ModalHost::QueueAnswer(IDCANCEL);
        std::string name = "PUZZLE.QMZ";
        EXPECT_FALSE(ShowSaveDialog(name));
        const auto boxes = Shown(ModalKind::MessageBox);
        // One box even when the program folder itself fails: there is no second report for the
        // Puzzles folder inside it.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "CreateDirectory Failed");
        EXPECT_EQ(boxes[0].caption, std::to_string(error));
        EXPECT_EQ(boxes[0].flags, uint32_t(MB_OKCANCEL | MB_ICONHAND));
        ASSERT_EQ(Shown(ModalKind::CommonDialog).size(), 1u);
        EXPECT_EQ(Shown(ModalKind::CommonDialog)[0].folder, "");
    }
}

TEST_F(FileDialogsTest, SaveStartsInThePuzzleFolderWhenTheUserWasInALockedFolder) {
    test::TempDir writable, readOnly;
    // The owner can enter and list this folder but has no permission to create files in it.
    fs::permissions(readOnly.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::string lastFolder;
        bool locked;
    };
    const Case cases[] = {{writable.Path().string(), false}, {readOnly.Path().string(), true}, {"/proc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastFolder);
        SetUp();
        // Without this, Save would take its first-time path and the last folder would not decide
        // where it starts.
        App().saveFolderFirstTime = false;
        // The user last opened a puzzle there.
        ModalHost::QueueAnswer(ModalAnswer::ChosenFile(c.lastFolder + "/example.qmz"));
        std::string path;
        ASSERT_TRUE(ShowOpenDialog(path));
        ASSERT_EQ(FileDialogFolder(), c.lastFolder);
        ModalHost::QueueAnswer(IDCANCEL);
        std::string name = "PUZZLE.QMZ";
        EXPECT_FALSE(ShowSaveDialog(name));
        // The Open dialog's folder is in the list too, so the last entry is the Save dialog's.
        // Empty means that the user's last folder was kept.
        EXPECT_EQ(FoldersAsked().back(), c.locked ? Puzzles() : "");
    }
}

TEST_F(FileDialogsTest, QuestionsAnswerWithTheirButtons) {
    struct Case {
        const char* what;
        bool yesNo;  // AskYesNo, else AskReplace
        std::function<void(Dialog)> script;
        int expected;  // AskReplace's value, or 1 / 0 for AskYesNo's true / false
    };
    // Where a key or the close box comes before a click, the expected value shows which of the two
    // counted. After Escape in the Replace question, the click on IDOK comes too late and the
    // answer stays 2; in the yes/no question Escape is ignored and the same click gives 1.
    const Case cases[] = {
        {"YES", true, [](Dialog d) { ClickDialogButton(d, IDOK); }, 1},
        {"NO", true, [](Dialog d) { ClickDialogButton(d, IDCANCEL); }, 0},
        {"Enter is YES", true, [](Dialog d) { SendDialogKey(d, VK_RETURN); }, 1},
        // Escape and the close box answer nothing: the question waits for a button.
        {"Escape, then YES", true,
         [](Dialog d) {
             SendDialogKey(d, VK_ESCAPE);
             ClickDialogButton(d, IDOK);
         },
         1},
        {"close box, then YES", true,
         [](Dialog d) {
             SendDialogClose(d);
             ClickDialogButton(d, IDOK);
         },
         1},
        {"Escape, then NO", true,
         [](Dialog d) {
             SendDialogKey(d, VK_ESCAPE);
             ClickDialogButton(d, IDCANCEL);
         },
         0},
        {"Replace", false, [](Dialog d) { ClickDialogButton(d, IDOK); }, 1},
        {"Cancel", false, [](Dialog d) { ClickDialogButton(d, IDCANCEL); }, 2},
        {"Enter is Cancel", false, [](Dialog d) { SendDialogKey(d, VK_RETURN); }, 2},
        {"Escape is Cancel", false,
         [](Dialog d) {
             SendDialogKey(d, VK_ESCAPE);
             ClickDialogButton(d, IDOK);
         },
         2},
        {"close box is Cancel", false,
         [](Dialog d) {
             SendDialogClose(d);
             ClickDialogButton(d, IDOK);
         },
         2},
    };
    const ScreenMetrics m = GetScreenMetrics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves one record per case, so entry 0 below belongs to this question.
        ModalHost::ClearShown();
        std::string text;
        Rect rect;
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [&](Dialog d) {
            text = GetDialogItemText(d, 1000);
            // Taken while the dialog is open, before the case's script ends it.
            rect = GetDialogRect(d);
            c.script(d);
        }));
        const int got = c.yesNo ? (AskYesNo("Save changes to this layout?") ? 1 : 0) : AskReplace("Replace it?");
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(text, c.yesNo ? "Save changes to this layout?" : "Replace it?");
        ASSERT_EQ(ModalHost::Shown().size(), 1u);
        EXPECT_EQ(ModalHost::Shown()[0].templateId, c.yesNo ? 105 : 103);
        EXPECT_EQ(ModalHost::Shown()[0].caption, c.yesNo ? "Quillmaze" : "");
        // Centred on the screen.
        EXPECT_EQ(rect.left, (m.screenWidth - rect.Width()) / 2);
        EXPECT_EQ(rect.top, (m.screenHeight - rect.Height()) / 2);
    }
}

}  // namespace
}  // namespace qm
