// A puzzle that cannot be written (a damaged file, a read-only file or folder) through the puzzle
// screen: the user is told at every change that it will not be kept, is never asked to save, and
// the file keeps every byte through Layout Mode, Edit Word List, the Print Layout and Close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#include "app/CommandTable.h"
#include "app/PuzzleScreen.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "print/PrintLayout.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"
#include "support/Pump.h"
#include "support/ScriptedMouse.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr int kYesNoDialog = 105;
constexpr int kWordListEdit = 1000;
constexpr const char* kDamaged =
    "This puzzle file is damaged, so it is open for reading only; nothing in it will be changed.";
constexpr const char* kLockedDisk = "This puzzle is on a locked disk. You may edit it, but changes will not be saved.";
constexpr const char* kCannotUpdate = "This file cannot be updated because it is on a locked volume.";

void Command(CommandId id) {
    PostMessage(WM_COMMAND, uint64_t(IdOf(id)), 0);
    test::PumpAll();
}

void DragFrom(Point client, int dx, int dy) {
    test::ScriptedMouse mouse;
    mouse.Press(client);
    mouse.MoveTo({client.x + dx, client.y + dy});
    mouse.Release();
    mouse.Start();
    test::PumpAll();
    ASSERT_TRUE(mouse.Done());
}

size_t Told(const std::string& text) {
    return size_t(std::count_if(ModalHost::Shown().begin(), ModalHost::Shown().end(), [&](const ModalRecord& r) {
        return r.kind == ModalKind::MessageBox && r.text == text;
    }));
}
size_t Asked() {
    return size_t(std::count_if(ModalHost::Shown().begin(), ModalHost::Shown().end(),
                                [](const ModalRecord& r) { return r.templateId == kYesNoDialog; }));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ModalAnswer TypeWords(std::string text) {
    return ModalAnswer(IDOK, [text](Dialog d) {
        SetDialogItemText(d, kWordListEdit, text);
        ClickDialogButton(d, IDOK);
    });
}

class ReadOnlyPuzzleTest : public test::ProgramFixture {
protected:
    void TearDown() override {
        // Writable again, so the home folder can be removed.
        std::error_code ignored;
        fs::permissions(Puzzles(), fs::perms::owner_all, fs::perm_options::add, ignored);
        ProgramFixture::TearDown();
    }

    // Animals copied into the puzzle folder, then made what `make` makes of it.
    fs::path Prepare(const std::function<void(const fs::path&)>& make) {
        const fs::path folder = Puzzles();
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        const fs::path file = folder / "Animals.qmz";
        fs::remove(file);
        fs::copy_file(BuiltExamples() / "Animals.qmz", file);
        make(file);
        return file;
    }

    // Opens the puzzle and changes it every way the screen offers, then closes it.
    void ChangeEverything(const fs::path& file, bool damaged) {
        const std::string before = ReadAll(file.string());
        ModalHost::ClearShown();
        ModalHost::QueueAnswer(ModalAnswer::ChosenFile(file.string()));
        PuzzleScreen* screen = GoToPuzzleScreen();
        ASSERT_NE(screen, nullptr);
        PuzzleState& s = screen->state;
        ASSERT_NE(s.mode, PuzzleMode::NoPuzzle);
        EXPECT_EQ(Told(kDamaged), damaged ? 1u : 0u);

        // Layout Mode: the notice on entry; a move; nothing asked on leaving.
        Command(CommandId::LayoutMode);
        EXPECT_EQ(Told(kLockedDisk), 1u);
        const Rect list = s.file.puzzleRecord()->listBox;
        DragFrom({App().playArea.left + list.left + 4, App().playArea.top + list.top + 4}, 8, 5);
        EXPECT_NE(s.file.puzzleRecord()->listBox, list);
        Command(CommandId::LayoutMode);
        EXPECT_EQ(Asked(), 0u);

        // Edit Word List's OK: the refusal is told, and the words are still the file's.
        Command(CommandId::LayoutMode);
        const std::string first(s.file.wordTable->Entry(1).Text());
        ModalHost::QueueAnswer(TypeWords("ZEBRA\r\nYAK\r\n"));
        Command(CommandId::EditWordList);
        EXPECT_EQ(Told(kCannotUpdate), 1u);
        EXPECT_EQ(s.file.wordTable->Entry(1).Text(), first);
        Command(CommandId::LayoutMode);
        EXPECT_EQ(Asked(), 0u);

        // The Print Layout: a change, and Yes to keeping it is refused aloud.
        Command(CommandId::PrintLayout);
        ASSERT_EQ(s.mode, PuzzleMode::PrintLayout);
        Command(CommandId::GridLines);
        ModalHost::QueueAnswer(ModalAnswer(IDOK, [](Dialog d) { ClickDialogButton(d, IDOK); }));
        Command(CommandId::Close);
        EXPECT_EQ(Told(kCannotUpdate), 2u);

        PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        test::PumpAll();
        ASSERT_NE(dynamic_cast<StartScreen*>(App().currentScreen.get()), nullptr);
        EXPECT_TRUE(ReadAll(file.string()) == before) << "the file was written";
    }
};

TEST_F(ReadOnlyPuzzleTest, ADamagedFileIsOnlyLookedAt) {
    const struct {
        const char* name;
        uintmax_t size;
    } cuts[] = {{"cut in half", 70722}, {"cut inside the puzzle record", 140500}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        ChangeEverything(Prepare([&](const fs::path& p) { fs::resize_file(p, cut.size); }), true);
    }
}

TEST_F(ReadOnlyPuzzleTest, AFileOrFolderWithoutWritePermissionIsOnlyLookedAt) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permission bits say; the damaged files take the same way";
    ChangeEverything(Prepare([](const fs::path& p) { fs::permissions(p, fs::perms::owner_read); }), false);
    ChangeEverything(Prepare([](const fs::path& p) {
                         fs::permissions(p.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                     }),
                     false);
}

}  // namespace
}  // namespace qm
