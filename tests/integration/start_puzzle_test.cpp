// A puzzle named on the command line (`quillmaze PUZZLE.qmz`, as the file manager starts it):
// reading the arguments, and the first visit of the puzzle screen opening the puzzle instead of
// showing the Open dialog, or telling the user and showing it when the puzzle cannot be opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/PuzzleScreen.h"
#include "app/StartArguments.h"
#include "app/StartScreen.h"
#include "document/Records.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "shell/Application.h"
#include "support/HandScreen.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/Pump.h"
#include "support/PuzzleFileBuilder.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Follows a puzzle name from the command-line words to an open puzzle, in two layers. The first
// tests hand plain strings to ParseStartArguments and PathFrom and compare the results. The
// fixture tests write real files, put a path in App().startPuzzle and go to the puzzle screen.
// Dialogs are modal, so their answers are queued in ModalHost before the visit, and the record of
// what was shown is checked after it.
constexpr int kOpenPanel = 119;  // the Open dialog's panel
constexpr const char* kCannotOpen = "The file could not be opened.";

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be read gives an
// empty string, the same as an empty file.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- the arguments ----

TEST(StartArgumentsTest, APathOrALocalFileUriIsThePuzzleAndAnythingElseIsAUsageError) {
    // Each row has one of three outcomes: a puzzle, no puzzle without an error (`none`), or a
    // usage error when both are absent. The percent rows expect decoding to bytes, so %C3%A9
    // becomes the two bytes of one UTF-8 letter and %2F a slash, while a cut-off escape, a non-hex
    // one and %00 are errors.
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> puzzle;  // nothing: a usage error, unless `none`
        bool none = false;                  // no puzzle and no error
    } cases[] = {
        {{}, std::nullopt, true},
        {{"farm.qmz"}, "farm.qmz"},
        {{"/home/me/farm.qmz"}, "/home/me/farm.qmz"},
        // Named like a command: only an exact command name is one (the caller looked first).
        {{"new.qmz"}, "new.qmz"},
        {{"./new"}, "./new"},
        {{"--", "new"}, "new"},
        {{"--", "-odd.qmz"}, "-odd.qmz"},
        {{"--", "--"}, "--"},
        {{"--"}, std::nullopt, true},
        // A colon alone makes no URI.
        {{"notes:1.qmz"}, "notes:1.qmz"},
        {{"file:farm.qmz"}, "file:farm.qmz"},
        {{"file:///home/me/Farm%20Animals.qmz"}, "/home/me/Farm Animals.qmz"},
        {{"FILE://LocalHost/tmp/farm.qmz"}, "/tmp/farm.qmz"},
        {{"file:/tmp/farm.qmz"}, "/tmp/farm.qmz"},
        {{"file:///tmp/caf%C3%a9%2Fx.qmz"}, "/tmp/caf\xC3\xA9/x.qmz"},
        {{"--", "file:///tmp/farm.qmz"}, "/tmp/farm.qmz"},
        // Errors.
        {{"a.qmz", "b.qmz"}, std::nullopt},
        {{"--", "a.qmz", "b.qmz"}, std::nullopt},
        {{"-x"}, std::nullopt},
        {{"farm.qmz", "--bogus"}, std::nullopt},
        {{"-"}, std::nullopt},
        {{""}, std::nullopt},
        {{"http://example.org/farm.qmz"}, std::nullopt},
        {{"smb://server/share/farm.qmz"}, std::nullopt},
        {{"file://server/farm.qmz"}, std::nullopt},
        {{"file://"}, std::nullopt},
        {{"file://localhost"}, std::nullopt},
        {{"file:///farm%2"}, std::nullopt},
        {{"file:///farm%zz.qmz"}, std::nullopt},
        {{"file:///farm%00.qmz"}, std::nullopt},
        {{"file:///farm.qmz?x=1"}, std::nullopt},
        {{"file:///farm.qmz#top"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The brackets keep an empty argument visible in a failure: {""} prints as [], no
        // arguments as nothing.
        for (const std::string& a : c.args) shown += "[" + a + "]";
        const StartArguments got = ParseStartArguments(c.args);
        // For {"-x"} both are absent, so an error is expected; for {"--"} `none` is true, so it is
        // not.
        EXPECT_EQ(got.usageError, !c.puzzle && !c.none) << shown;
        // Checked for error rows too: {"farm.qmz", "--bogus"} must not hand back farm.qmz along
        // with the error.
        EXPECT_EQ(got.puzzle, c.puzzle) << shown;
    }
}

TEST(StartArgumentsTest, RelativePathsAreTakenFromTheStartingFolder) {
    EXPECT_EQ(PathFrom("/home/me", "farm.qmz"), "/home/me/farm.qmz");
    // The root already ends in a slash, so a second one must not be added.
    EXPECT_EQ(PathFrom("/", "farm.qmz"), "/farm.qmz");
    // The parts are joined as they stand; "./" is not folded away.
    EXPECT_EQ(PathFrom("/home/me", "./new"), "/home/me/./new");
    EXPECT_EQ(PathFrom("/home/me", "/tmp/farm.qmz"), "/tmp/farm.qmz");
    // A folder that cannot be had (removed meanwhile) leaves the path as it was.
    EXPECT_EQ(PathFrom("", "farm.qmz"), "farm.qmz");
}

// ---- the first visit of the puzzle screen ----

class StartPuzzleTest : public test::ProgramFixture {
protected:
    // Runs even when an ASSERT has left the test body early, so the path is cleared before the
    // base class tears down, however far the test got.
    void TearDown() override {
        App().startPuzzle.reset();
        ProgramFixture::TearDown();
    }

    // A puzzle of four words and no pictures: a letter in every cell, on the record's colour.
    std::string WritePuzzle(const std::string& name, uint16_t version = 206) {
        // The block has a fixed size; the zeros left after the text end the list.
        std::vector<uint8_t> list(kWordListBlockSize, 0);
        const char words[] = "Hen\r\nGoose\r\nCow\r\nPig";
        // Leaves out the literal's own terminating zero: 20 of its 21 bytes are copied.
        std::memcpy(list.data(), words, sizeof words - 1);
        PuzzleRecord record = NewPuzzleRecord();
        // Must be set before the record is encoded. The default opens; the 999 used below is
        // refused as a later version.
        record.version = version;
        const PuzzleRecordBytes bytes = EncodePuzzleRecord(record);
        const auto file = test::BuildPuzzleFile({{0, list}, {4, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        const std::string path = files.File(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is complete before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        return path;
    }

    // Looks through everything recorded since the last ClearShown, so a test must clear the record
    // first if earlier dialogs are not to count.
    static bool OpenDialogShown() {
        for (const ModalRecord& r : ModalHost::Shown())
            if (r.kind == ModalKind::CommonDialog && r.templateId == kOpenPanel) return true;
        return false;
    }

    test::TempDir files;
};

TEST_F(StartPuzzleTest, TheFirstVisitOpensTheGivenPuzzleAndTheNextOneShowsTheOpenDialog) {
    const std::string given = WritePuzzle("farm.qmz");
    App().startPuzzle = given;
    // Without this, dialogs from before the visit would spoil the check that nothing was shown.
    ModalHost::ClearShown();
    PuzzleScreen* screen = GoToPuzzleScreen();
    ASSERT_NE(screen, nullptr);
    // Stops here if nothing opened, because the word table and the grid are dereferenced below.
    ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
    EXPECT_EQ(screen->state.file.path, given);
    EXPECT_EQ(screen->state.file.wordTable->placedCount, 4);
    EXPECT_TRUE(ModalHost::Shown().empty()) << "neither the Open dialog nor a message";
    // The visit uses the path up, which is why the second visit below gets the dialog.
    EXPECT_FALSE(App().startPuzzle);

    // The grid as drawn: every cell holds a letter, so more than one colour.
    test::PumpAll();
    const test::Shot shot;
    const LetterGrid& grid = *screen->state.file.grid;
    // Rows and columns count from 1, with the last one included.
    for (int r = 1; r <= grid.rows; ++r)
        for (int c = 1; c <= grid.columns; ++c) {
            const Rect& cell = grid.At(r, c).innerRect;
            std::set<ColorRef> colours;
            // Bottom and right lie just outside the cell. A cell without a letter would give a
            // single colour, and the set would hold 1.
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x) colours.insert(shot.At(x, y));
            EXPECT_GE(colours.size(), 2u) << "cell " << r << "," << c;
        }
    EXPECT_TRUE(SaveWindowSurfacePng((test::OutputFolder() / "start-puzzle-opened.png").string()));

    PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    test::PumpAll();
    ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
    // Queued first, because the dialog is answered while GoToPuzzleScreen is still running.
    ModalHost::QueueAnswer(IDCANCEL);
    GoToPuzzleScreen();
    // The record was empty after the first visit and has not been cleared since, so the dialog
    // found here came later.
    EXPECT_TRUE(OpenDialogShown());
    EXPECT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
}

TEST_F(StartPuzzleTest, APuzzleThatCannotBeOpenedIsReportedAndTheOpenDialogFollows) {
    const std::string chosen = WritePuzzle("chosen.qmz");
    struct Message {
        std::string caption, text;
    };
    const struct {
        const char* what;
        // Called inside the loop, so each file is made just before its own case.
        std::function<std::string()> make;  // the path given
        std::vector<Message> messages;
        bool opens;  // else the Open dialog follows, and the file chosen there opens
    } cases[] = {
        {"a name where nothing is", [&] { return files.File("missing.qmz"); }, {{"0", kCannotOpen}}, false},
        {"a folder", [&] { return files.Path().string(); }, {{"0", kCannotOpen}}, false},
        {"a puzzle of a later version",
         [&] { return WritePuzzle("later.qmz", 999); },
         {{"Sorry", "This puzzle cannot be opened. It was created with a later version of Quillmaze."}},
         false},
        {"a puzzle without write permission",
         [&] {
             // Written first, since the permission is taken away afterwards.
             const std::string path = WritePuzzle("locked.qmz");
             ::chmod(path.c_str(), 0444);
             return path;
         },
         {{"Notice", "The puzzle is open for reading only. Changes will not be saved."}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string given = c.make();
        const bool existed = fs::exists(given);
        // Stays empty for a folder or a missing name, which turns off the comparison of contents
        // at the end.
        const std::string before = existed && fs::is_regular_file(given) ? Bytes(given) : "";
        App().startPuzzle = given;
        ModalHost::ClearShown();
        // Answers are queued in the order the boxes appear: the messages first, then the file
        // chosen in the Open dialog.
        for (size_t i = 0; i < c.messages.size(); ++i) ModalHost::QueueAnswer(IDOK);
        if (!c.opens) ModalHost::QueueAnswer(ModalAnswer::ChosenFile(chosen));
        PuzzleScreen* screen = GoToPuzzleScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->state.mode, PuzzleMode::NoPuzzle);
        EXPECT_EQ(screen->state.file.path, c.opens ? given : chosen);

        const std::vector<ModalRecord>& shown = ModalHost::Shown();
        // The missing name expects 1 message and 1 dialog, so 2; the locked puzzle expects its
        // message alone, so 1. A wrong count must stop the test, as the loop below indexes this
        // list.
        ASSERT_EQ(shown.size(), c.messages.size() + (c.opens ? 0 : 1));
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(shown[i].kind, ModalKind::MessageBox);
            EXPECT_EQ(shown[i].caption, c.messages[i].caption);
            EXPECT_EQ(shown[i].text, c.messages[i].text);
        }
        EXPECT_EQ(OpenDialogShown(), !c.opens);

        // Closed again: nothing was made of a missing name, and nothing written to the others.
        PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        test::PumpAll();
        // The next case also begins from the start screen.
        ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
        EXPECT_EQ(fs::exists(given), existed);
        if (!before.empty()) {
            EXPECT_EQ(Bytes(given), before);
        }
    }
}

}  // namespace
}  // namespace qm
