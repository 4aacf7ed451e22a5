// The program's resource tables, bitmaps from .bmp files, and resource libraries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "support/PlatformEnvironment.h"
#include "support/TempDir.h"

using namespace qm::platform;

namespace {

// A missing resource becomes an empty string, so comparing the result with non-empty text also
// fails when nothing was loaded.
std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct Item {
    int id;  // 0: separator
    const char* text;
};

// Checks a flat popup: a nested popup among the items counts as a failure. The trace adds the
// popup's title to failure messages, since item indexes alone would not tell which menu went
// wrong.
void ExpectPopup(const MenuItemTemplate& popup, const char* text, const std::vector<Item>& items) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(popup.popup);
    EXPECT_EQ(popup.text, text);
    // Guards the indexing below. A failed ASSERT leaves this helper and not the calling test, so
    // the remaining popups are still checked.
    ASSERT_EQ(popup.items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemTemplate& got = popup.items[i];
        EXPECT_FALSE(got.popup) << i;
        // For a separator just the flag is compared; the empty text in the expected list is a
        // filler.
        if (items[i].id == 0) {
            EXPECT_TRUE(got.separator) << i;
        } else {
            EXPECT_FALSE(got.separator) << i;
            EXPECT_EQ(got.id, items[i].id) << i;
            EXPECT_EQ(got.text, items[i].text) << i;
        }
    }
}

}  // namespace

TEST(MenuTables, StartScreenMenu108) {
    const auto menu = LoadMenuTemplate(108);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->popups.size(), 1u);
    // Texts are compared exactly, with the & that marks the mnemonic and the tab before the
    // shortcut label. This menu writes Ctrl-Q where menu 137 writes Ctrl+Q, so the two spellings
    // are separate expectations.
    ExpectPopup(menu->popups[0], "&File", {{135, "&About Quillmaze..."}, {121, "E&xit\tCtrl-Q"}});
}

TEST(MenuTables, PuzzleScreenMenu137) {
    const auto menu = LoadMenuTemplate(137);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->popups.size(), 3u);
    ExpectPopup(menu->popups[0], "&File",
                {{116, "&Close\tCtrl+W"},
                 {0, ""},
                 {117, "Page &Setup..."},
                 {118, "Print &Puzzle\tCtrl+P"},
                 {119, "Print Sol&ution"},
                 {120, "Print &Layout..."},
                 {0, ""},
                 {121, "E&xit\tCtrl+Q"}});
    ExpectPopup(menu->popups[1], "&Word Search",
                {{101, "Layout &Mode\tCtrl+M"},
                 {0, ""},
                 {102, "Edi&t Word List\tCtrl+T"},
                 {0, ""},
                 {103, "&List Display"},
                 {104, "Word &Directions"},
                 {105, "&Hint Options"},
                 {0, ""},
                 {106, "Puzzle &Font\tCtrl+Y"},
                 {107, "List Fo&nt\tCtrl+L"},
                 {108, "Upper C&ase"},
                 {0, ""},
                 {109, "Paste &Picture"},
                 {110, "Paste &Sound"},
                 {0, ""},
                 {111, "Copy Pu&zzle Pict"},
                 {112, "Copy &Key Pict"},
                 {113, "Copy L&ist Pict"},
                 {114, "Copy F&rame Pict"},
                 {0, ""},
                 {138, "&Background Color..."}});
    // Items 123 and 124 show the same shortcuts as 106 and 107 in the Word Search popup.
    // Accelerator table 107 maps those keys to 106 and 107, so changing a shortcut means keeping
    // three places in step.
    ExpectPopup(menu->popups[2], "&Print Layout",
                {{122, "List &Display..."},
                 {0, ""},
                 {123, "&Puzzle Font...\tCtrl+Y"},
                 {124, "&List Font...\tCtrl+L"},
                 {125, "&Title Font..."},
                 {126, "&Edit Title..."},
                 {127, "&Upper Case"},
                 {128, "&Border Options..."},
                 {0, ""},
                 {129, "P&rint List Box"},
                 {130, "P&aste Picture"},
                 {0, ""},
                 {134, "Grid Lines"}});
}

TEST(MenuTables, LoadMenuResourceBuildsTheBar) {
    Menu bar = LoadMenuResource(137);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MenuItemCount(bar), 3);
    Menu file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    // Separators count as items: six commands and two separators make 8.
    EXPECT_EQ(MenuItemCount(file), 8);
    // The lookup starts at the bar and goes by command id, so it has to search inside the popups:
    // 121 is in the first, 134 in the last.
    EXPECT_EQ(GetMenuItemText(bar, 121).value_or(""), "E&xit\tCtrl+Q");
    EXPECT_EQ(GetMenuItemText(bar, 134).value_or(""), "Grid Lines");
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);  // a command, not a popup
    // The bar goes after the last use of file, which was obtained from it.
    DestroyMenu(bar);
    EXPECT_EQ(LoadMenuResource(4242), nullptr);
}

TEST(AcceleratorTables, Table107) {
    const auto table = LoadAcceleratorResource(107);
    ASSERT_TRUE(table);
    const uint8_t ctrl = ACCEL_VIRTKEY | ACCEL_CONTROL;
    // Entries are compared by position, so the table's order is part of the expectation. Commands
    // 151, 152 and 133 appear in neither menu checked above; these keys are their entry in the
    // tables tested here.
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {'A', 151}, {'B', 152}, {'L', 107},      {'M', 101}, {'P', 118},
        {'Q', 121}, {'T', 102}, {VK_SPACE, 133}, {'W', 116}, {'Y', 106},
    };
    ASSERT_EQ(table->entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table->entries[i].flags, ctrl) << i;
        EXPECT_EQ(table->entries[i].key, expected[i].first) << i;
        EXPECT_EQ(table->entries[i].command, expected[i].second) << i;
    }
}

TEST(DialogTables, AboutBox116) {
    const auto about = LoadDialogResource(116);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->id, 116);
    // An empty caption and an empty control list are valid content: the template still loads,
    // unlike an absent id, which gives nothing.
    EXPECT_TRUE(about->caption.empty());
    EXPECT_TRUE(about->modalFrame);
    EXPECT_TRUE(about->controls.empty());
}

TEST(DialogTables, OpenPanel119InPixels) {
    const auto panel = LoadDialogResource(119);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->child);
    // Templates hold dialog units, and the tests state pixels, so these checks cover the stored
    // numbers and the conversion together. Horizontal and vertical values have their own
    // conversion functions and must not be swapped.
    EXPECT_EQ(DialogUnitsToPixelsX(panel->cx), 465);
    EXPECT_EQ(DialogUnitsToPixelsY(panel->cy), 76);
    // Makes the fixed loop of four below valid for indexing.
    ASSERT_EQ(panel->controls.size(), 4u);
    struct Want {
        ControlKind kind;
        int id;
        const char* text;
        int left, top, width, height;  // pixels
    };
    // The two static texts share the id -1, so controls are matched by position and not by id. The
    // rows sit 31 pixels apart, at 11 and 42, and a button and its text have the same top and
    // height.
    const Want want[] = {
        {ControlKind::DefPushButton, 1000, "Create New Puzzle", 10, 11, 112, 22},
        {ControlKind::PushButton, 1001, "Open Example Puzzle", 10, 42, 112, 22},
        {ControlKind::StaticSunken, -1, "Start a new Quillmaze puzzle.", 132, 11, 322, 22},
        {ControlKind::StaticSunken, -1, "Open one of the example puzzles that come with Quillmaze.", 132, 42, 322, 22},
    };
    for (size_t i = 0; i < 4; ++i) {
        const ControlTemplate& c = panel->controls[i];
        EXPECT_EQ(c.kind, want[i].kind) << i;
        EXPECT_EQ(c.id, want[i].id) << i;
        EXPECT_EQ(c.text, want[i].text) << i;
        EXPECT_EQ(DialogUnitsToPixelsX(c.x), want[i].left) << i;
        EXPECT_EQ(DialogUnitsToPixelsY(c.y), want[i].top) << i;
        EXPECT_EQ(DialogUnitsToPixelsX(c.cx), want[i].width) << i;
        EXPECT_EQ(DialogUnitsToPixelsY(c.cy), want[i].height) << i;
    }
}

TEST(DialogTables, QuestionDialogsDefaultButtons) {
    // Replace/Cancel defaults to Cancel; YES/NO to YES.
    const auto replace = LoadDialogResource(103);
    const auto yesNo = LoadDialogResource(105);
    ASSERT_TRUE(replace && yesNo);
    EXPECT_TRUE(replace->caption.empty());
    EXPECT_EQ(yesNo->caption, "Quillmaze");
    auto kindOf = [](const DialogTemplate& t, int id) {
        for (const auto& c : t.controls) {
            if (c.id == id) return c.kind;
        }
        // Frame stands for "no such control". None of the expectations below asks for it, so a
        // missing id fails the comparison.
        return ControlKind::Frame;
    };
    EXPECT_EQ(kindOf(*replace, 2), ControlKind::DefPushButton);
    EXPECT_EQ(kindOf(*replace, 1), ControlKind::PushButton);
    EXPECT_EQ(kindOf(*yesNo, 1), ControlKind::DefPushButton);
    EXPECT_EQ(kindOf(*yesNo, 2), ControlKind::PushButton);
    EXPECT_EQ(kindOf(*yesNo, 1000), ControlKind::Static);
}

TEST(DialogTables, EveryTemplateLoads) {
    struct Want {
        int id;
        const char* caption;
        int width, height;  // pixels
        size_t controls;
    };
    // One row for each template: the size in pixels after conversion, then the number of controls.
    // Template 116 has zero size and no controls and must still load.
    const Want want[] = {
        {14, "Page Setup", 315, 102, 11},
        {101, "", 267, 429, 4},
        {103, "", 277, 149, 3},
        {104, "Word Directions", 223, 292, 11},
        {105, "Quillmaze", 277, 149, 3},
        {109, "Quillmaze", 277, 149, 4},
        {110, "Word List Display", 226, 219, 7},
        {111, "", 189, 156, 5},
        {116, "", 0, 0, 0},
        {117, "Border Options", 267, 326, 8},
        {118, "Hint Options", 226, 201, 6},
        {119, "", 465, 76, 4},
    };
    for (const Want& w : want) {
        SCOPED_TRACE(w.id);
        const auto t = LoadDialogResource(w.id);
        // Ends the whole test at the first template that does not load, since the checks below
        // dereference it; the trace names its id.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->caption, w.caption);
        EXPECT_EQ(DialogUnitsToPixelsX(t->cx), w.width);
        EXPECT_EQ(DialogUnitsToPixelsY(t->cy), w.height);
        EXPECT_EQ(t->controls.size(), w.controls);
    }
    // The details the procedures lean on.
    const auto words = LoadDialogResource(101);
    ASSERT_TRUE(words);
    // These checks address controls by index, so inserting or moving a control in a template
    // shifts what they look at.
    EXPECT_EQ(words->controls[0].kind, ControlKind::PushButton);  // not default: Enter is a new line
    EXPECT_EQ(words->controls[2].kind, ControlKind::MultiLineEdit);
    const auto border = LoadDialogResource(117);
    ASSERT_TRUE(border);
    EXPECT_TRUE(border->controls.back().disabled);
    const auto directions = LoadDialogResource(104);
    ASSERT_TRUE(directions);
    EXPECT_FALSE(directions->controls[2].visible);
    const auto sound = LoadDialogResource(111);
    ASSERT_TRUE(sound);
    // A control with the group flag starts a group, and those after it without the flag belong to
    // it. Index 4 is the last of this template's five controls, so the group is made up of 3 and
    // 4.
    EXPECT_TRUE(sound->controls[3].group);
    EXPECT_FALSE(sound->controls[4].group);  // the two radio buttons are one group
}

TEST(Tables, MalformedTablesAreRefusedWhole) {
    // Most entries break one rule in an otherwise plausible table: a wrong root or type, an
    // unknown key, a command directly on the bar, an id of 70000 that does not fit 16 bits, a
    // fractional id, a missing text, a separator with an id. The last one nests popups five deep,
    // a to e.
    const char* badMenus[] = {
        "",
        "[]",
        "{\"popups\": 3}",
        "{\"popups\": [{\"text\": \"&File\", \"items\": [{\"id\": 1, \"text\": \"A\"}]}], \"extra\": 1}",
        "{\"popups\": [{\"id\": 5, \"text\": \"A command on the bar\"}]}",
        "{\"popups\": [{\"text\": \"&File\", \"items\": [{\"id\": 70000, \"text\": \"A\"}]}]}",
        "{\"popups\": [{\"text\": \"&File\", \"items\": [{\"id\": 1.5, \"text\": \"A\"}]}]}",
        "{\"popups\": [{\"text\": \"&File\", \"items\": [{\"id\": 1}]}]}",
        "{\"popups\": [{\"text\": \"&File\", \"items\": [{\"separator\": true, \"id\": 3}]}]}",
        "{\"popups\": [{\"text\": \"\\u20ac\", \"items\": []}]}",
        "{\"popups\": [{\"text\": \"a\", \"items\": [{\"text\": \"b\", \"items\": [{\"text\": \"c\", \"items\": "
        "[{\"text\": \"d\", \"items\": [{\"text\": \"e\", \"items\": []}]}]}]}]}]}",
    };
    for (const char* text : badMenus) {
        EXPECT_FALSE(ParseMenuTemplate(text)) << text;
    }
    // The counterpart to the nesting case above: a popup inside a popup is accepted, so depth is
    // limited but not forbidden.
    const char* goodMenu =
        "{\"popups\": [{\"text\": \"&A\", \"items\": [{\"text\": \"Sub\", \"items\": [{\"id\": 9, \"text\": "
        "\"x\"}]}]}]}";
    const auto nested = ParseMenuTemplate(goodMenu);
    ASSERT_TRUE(nested);
    ASSERT_EQ(nested->popups[0].items.size(), 1u);
    EXPECT_TRUE(nested->popups[0].items[0].popup);
    EXPECT_EQ(nested->popups[0].items[0].items[0].id, 9);

    // Key names are strict: a lower-case letter, a number in place of a string, and F0 and F25,
    // the neighbours of the F1 to F24 range, are refused. So are a missing command and a modifier
    // that is repeated or unknown.
    const char* badAccels[] = {
        "{\"entries\": [{\"key\": \"a\", \"command\": 1}]}",
        "{\"entries\": [{\"key\": \"F0\", \"command\": 1}]}",
        "{\"entries\": [{\"key\": \"F25\", \"command\": 1}]}",
        "{\"entries\": [{\"key\": \"A\"}]}",
        "{\"entries\": [{\"key\": \"A\", \"command\": 1, \"modifiers\": [\"Ctrl\", \"Ctrl\"]}]}",
        "{\"entries\": [{\"key\": \"A\", \"command\": 1, \"modifiers\": [\"Super\"]}]}",
        "{\"entries\": [{\"key\": 65, \"command\": 1}]}",
    };
    for (const char* text : badAccels) {
        EXPECT_FALSE(ParseAcceleratorTable(text)) << text;
    }
    const auto f12 = ParseAcceleratorTable(
        "{\"entries\": [{\"key\": \"F12\", \"command\": 7, \"modifiers\": [\"Shift\", \"Alt\"]}]}");
    ASSERT_TRUE(f12);
    EXPECT_EQ(f12->entries[0].key, VK_F12);
    // The input names Shift and Alt alone; the parser adds ACCEL_VIRTKEY itself.
    EXPECT_EQ(f12->entries[0].flags, ACCEL_VIRTKEY | ACCEL_SHIFT | ACCEL_ALT);

    // A misspelt key such as "capton" is refused and not ignored, so a typing error in a table
    // cannot silently lose a caption. The controls array is required even though it may be empty,
    // and 40000 is beyond a signed 16-bit coordinate.
    const char* badDialogs[] = {
        "{\"controls\": [{\"kind\": \"Slider\"}]}",
        "{\"controls\": [{\"kind\": \"Static\", \"cx\": -1}]}",
        "{\"controls\": [{\"kind\": \"Static\", \"x\": 40000}]}",
        "{\"controls\": [{\"kind\": \"Static\", \"visible\": \"no\"}]}",
        "{\"capton\": \"typo\", \"controls\": []}",
        "{\"caption\": \"no controls array\"}",
    };
    for (const char* text : badDialogs) {
        EXPECT_FALSE(ParseDialogTemplate(text, 1)) << text;
    }
}

// ---- bitmaps ----
namespace {

// Writes the low byte first whatever the host's byte order, as BMP files need: 0x0102 becomes 02
// 01. Bits above 16 are dropped, and both bytes must already exist in the vector.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A 3 x 2 picture, 8 bits, a 4-colour table, `gap` spare bytes before the rows.
std::vector<uint8_t> SmallBmp(uint32_t gap = 0) {
    const uint32_t rowBytes = 4;  // 3 pixels padded
    // 14 bytes of file header, 40 of info header and 4 colours of 4 bytes: the rows start at 70,
    // or at 76 with a gap of 6. With two rows of 4 bytes the file is 78 or 84 bytes long.
    const uint32_t offBits = 14 + 40 + 16 + gap;
    std::vector<uint8_t> b(offBits + rowBytes * 2, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The fields written from here on, by offset: 2 file size, 10 start of the rows, 14 info
    // header size, 18 width, 22 height, 26 planes, 28 bits per pixel, 46 colours used. The
    // malformed cases further down overwrite the same offsets.
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, offBits);
    Put32(b, 14, 40);
    Put32(b, 18, 3);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 46, 4);  // colours used
    // The table gets 0x10 to 0x1F and the rows 0xA0 to 0xA7, while the gap stays zero. The
    // distinct values let a test tell which part of the file a byte came from.
    for (uint32_t i = 0; i < 16; ++i) b[54 + i] = uint8_t(0x10 + i);
    for (uint32_t i = 0; i < 8; ++i) b[offBits + i] = uint8_t(0xA0 + i);
    return b;
}

}  // namespace

TEST(Bitmaps, PackedDibIsTheFileWithoutItsHeader) {
    for (uint32_t gap : {0u, 6u}) {
        SCOPED_TRACE(gap);
        const auto file = SmallBmp(gap);
        const auto dib = PackedDibFromBmpFile(file.data(), file.size());
        ASSERT_TRUE(dib);
        ASSERT_EQ(dib->size(), 40u + 16u + 8u);  // rows follow the table directly
        // 56 is the info header plus the colour table. In the file they begin 14 bytes later,
        // behind the file header that the packed form leaves out.
        EXPECT_TRUE(std::equal(dib->begin(), dib->begin() + 56, file.begin() + 14));
        // With a gap of 6 the rows move from offset 76 in the file to 56 here; a plain copy of
        // everything after the file header would show a zero from the gap instead.
        EXPECT_EQ((*dib)[56], 0xA0);
        EXPECT_EQ(dib->back(), 0xA7);
    }
}

TEST(Bitmaps, MalformedFilesGiveNothing) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*spoil)(std::vector<uint8_t>&);
    };
    // Each entry spoils one property of a valid file. Offset 60 lies inside the colour table,
    // which runs from 54 to 70; 300 colours are more than 8 bits can index; height 0x80000000,
    // read as signed, has no positive counterpart; 30 bytes end inside the info header.
    const Case cases[] = {
        {"magic", [](std::vector<uint8_t>& b) { b[1] = 'X'; }},
        {"file size beyond the data", [](std::vector<uint8_t>& b) { Put32(b, 2, uint32_t(b.size() + 1)); }},
        {"rows beyond the end",
         [](std::vector<uint8_t>& b) {
             b.resize(b.size() - 1);
             // The size field would still say 78 with 77 bytes left and repeat the previous case.
             // Setting it to 0 leaves the missing row byte as the thing to detect.
             Put32(b, 2, 0);
         }},
        {"rows start beyond the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0u); }},
        {"rows start inside the table", [](std::vector<uint8_t>& b) { Put32(b, 10, 60); }},
        {"header size", [](std::vector<uint8_t>& b) { Put32(b, 14, 12); }},
        {"header larger than the file", [](std::vector<uint8_t>& b) { Put32(b, 14, 0x7FFFFFFF); }},
        {"zero width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
        {"zero height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
        {"huge height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x80000000u); }},
        {"planes", [](std::vector<uint8_t>& b) { Put16(b, 26, 2); }},
        {"depth", [](std::vector<uint8_t>& b) { Put16(b, 28, 7); }},
        {"compressed", [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
        {"too many colours", [](std::vector<uint8_t>& b) { Put32(b, 46, 300); }},
        {"truncated header", [](std::vector<uint8_t>& b) { b.resize(30); }},
    };
    for (const Case& c : cases) {
        // A fresh picture for every case, so that the damage does not add up.
        auto file = SmallBmp();
        c.spoil(file);
        EXPECT_FALSE(PackedDibFromBmpFile(file.data(), file.size())) << c.what;
    }
    EXPECT_FALSE(PackedDibFromBmpFile(nullptr, 0));
}

TEST(Bitmaps, StartPicture128AndIcon119) {
    const auto dib = LoadResource(ResourceType::Bitmap, 128);
    // The art may be left out of a build, so its absence skips the test instead of failing it.
    if (!dib) {
        GTEST_SKIP() << "built without the art";
    }
    ASSERT_GE(dib->size(), 40u);
    // Reads a little-endian 32-bit value byte by byte, which needs no alignment. The bytes are
    // widened to unsigned before shifting, so the shift by 24 cannot overflow a signed int.
    auto i32 = [&](size_t at) {
        return int32_t(uint32_t((*dib)[at]) | (uint32_t((*dib)[at + 1]) << 8) | (uint32_t((*dib)[at + 2]) << 16) |
                       (uint32_t((*dib)[at + 3]) << 24));
    };
    EXPECT_EQ(i32(4), 640);
    // A negative height in a DIB means the rows run from top to bottom; either order is accepted
    // here.
    EXPECT_EQ(std::abs(i32(8)), 480);
    EXPECT_EQ((*dib)[14], 8);
    // Header, 256 colours of 4 bytes, then one byte per pixel: 40 + 1024 + 307200 = 308264. A
    // width of 640 is a multiple of 4, so the rows need no padding.
    EXPECT_EQ(dib->size(), 40u + 256u * 4u + 640u * 480u);
    const auto icon = LoadResource(ResourceType::Icon, 119);
    ASSERT_TRUE(icon);
    EXPECT_EQ(std::memcmp(icon->data(), "\x89PNG", 4), 0);
}

TEST(Resources, AbsentIdsGiveNothing) {
    EXPECT_FALSE(LoadResource(ResourceType::Bitmap, 4242));
    // A resource is found by type and id together: 128 names the start picture, but no sound.
    EXPECT_FALSE(LoadResource(ResourceType::Wave, 128));
    EXPECT_FALSE(LoadResource(ResourceType::Menu, 107));  // the accelerator table's id, not a menu
    EXPECT_FALSE(LoadDialogResource(4242));
    EXPECT_FALSE(LoadAcceleratorResource(108));
}

// ---- resource libraries ----
class ResourceLibraries : public ::testing::Test {
protected:
    // Writes the files, bundles them with rcc as "qm/<type>/<id>", returns the bundle's path.
    std::string Bundle(const std::string& name,
                       const std::vector<std::tuple<std::string, std::string, std::vector<uint8_t>>>& entries) {
        // The alias becomes the path inside the bundle, while the element's text names the file on
        // disk. That is how one id can occur under several types.
        std::string qrc = "<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/\">\n";
        for (const auto& [alias, file, bytes] : entries) {
            // The stream is a temporary, closed and flushed at the end of the statement, so the
            // file is complete before rcc reads it. The .qrc file below relies on the same.
            std::ofstream(dir.File(file), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            qrc += "<file alias=\"" + alias + "\">" + dir.File(file) + "</file>\n";
        }
        qrc += "</qresource></RCC>\n";
        std::ofstream(dir.File(name + ".qrc")) << qrc;
        const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
        const std::string out = dir.File(name + ".rcc");
        QProcess process;
        process.start(rcc, {QStringLiteral("--binary"), QStringLiteral("--output"), QString::fromStdString(out),
                            QString::fromStdString(dir.File(name + ".qrc"))});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // string. If rcc fails, the path is returned all the same and the caller's load check
        // stops the test.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return out;
    }

    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

    // A member, so that the written files and bundles last for the whole test, including the
    // second load of the same bundle.
    qm::test::TempDir dir;
};

TEST_F(ResourceLibraries, LoadFindAndFree) {
    // The length is passed because the text contains zero bytes; without it the string would stop
    // after the fifth character.
    const std::vector<uint8_t> wave = Bytes(std::string("RIFF\x04\x00\x00\x00WAVE", 12));
    auto spoiled = SmallBmp();
    spoiled[28] = 7;  // a depth no bitmap has
    // The bitmap and the wave share the id 22128, so the lookup has to tell them apart by type.
    const std::string first = Bundle("first", {{"qm/bitmap/22128", "a.bmp", SmallBmp()},
                                               {"qm/wave/22128", "a.wav", wave},
                                               {"qm/bitmap/5", "bad.bmp", spoiled}});
    const std::string second = Bundle("second", {{"qm/wave/22128", "b.wav", Bytes("RIFF....WAVEsecond")}});

    ResourceLibrary a = LoadResourceLibrary(first);
    ResourceLibrary b = LoadResourceLibrary(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const auto dib = LoadResource(a, ResourceType::Bitmap, 22128);
    ASSERT_TRUE(dib);
    // 64 bytes and not the 78 of the .bmp file: bitmaps from a library come out in packed form
    // too, without the file header.
    EXPECT_EQ(dib->size(), 40u + 16u + 8u);
    EXPECT_EQ(LoadResource(a, ResourceType::Wave, 22128), wave);
    EXPECT_FALSE(LoadResource(a, ResourceType::Bitmap, 5));  // malformed: nothing
    // Two libraries with the same names each keep their own, and neither shows the program's.
    EXPECT_EQ(Text(LoadResource(b, ResourceType::Wave, 22128)), "RIFF....WAVEsecond");
    EXPECT_FALSE(LoadResource(b, ResourceType::Bitmap, 22128));
    // Lookups do not fall back on one another: menu 108 belongs to the program and is not seen
    // through a library, a library's bitmap is not seen without naming it, and a null library
    // gives nothing.
    EXPECT_FALSE(LoadResource(a, ResourceType::Menu, 108));
    EXPECT_FALSE(LoadResource(ResourceType::Bitmap, 22128));
    EXPECT_FALSE(LoadResource(nullptr, ResourceType::Wave, 22128));

    FreeResourceLibrary(a);
    // Freeing one library must leave the other usable, although both hold a wave with the same id.
    EXPECT_EQ(Text(LoadResource(b, ResourceType::Wave, 22128)), "RIFF....WAVEsecond");
    FreeResourceLibrary(b);
    // Freeing null is allowed, so a caller can pass on the result of a failed load.
    FreeResourceLibrary(nullptr);

    // Loaded again after being freed, it works as before.
    ResourceLibrary again = LoadResourceLibrary(first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(LoadResource(again, ResourceType::Wave, 22128), wave);
    FreeResourceLibrary(again);
}

TEST_F(ResourceLibraries, FilesThatAreNotBundlesAreRefused) {
    EXPECT_EQ(LoadResourceLibrary(dir.File("missing.rcc")), nullptr);
    EXPECT_EQ(LoadResourceLibrary(""), nullptr);
    // Three kinds of bad content follow: text without the bundle signature, the signature "qres"
    // with nothing after it, and a full header whose three offsets say 0x1000, or 4096, in a file
    // of 24 bytes.
    std::ofstream(dir.File("text.rcc")) << "this is not a resource bundle at all";
    EXPECT_EQ(LoadResourceLibrary(dir.File("text.rcc")), nullptr);
    std::ofstream(dir.File("short.rcc")) << "qres";
    EXPECT_EQ(LoadResourceLibrary(dir.File("short.rcc")), nullptr);
    // A bundle header whose offsets point past the end.
    std::ofstream(dir.File("lying.rcc"), std::ios::binary)
        << std::string("qres\x00\x00\x00\x03\x00\x00\x10\x00\x00\x00\x10\x00\x00\x00\x10\x00\x00\x00\x00\x00", 24);
    EXPECT_EQ(LoadResourceLibrary(dir.File("lying.rcc")), nullptr);
}

TEST(Resources, ProgramPathIsThisTest) {
    const std::string path = ProgramPath();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    // The expected name is that of this test's executable, so renaming the build target means
    // changing it here.
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_resources_test");
    // The folder is compared as a string, so it has to come without a trailing slash, as
    // parent_path gives it.
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(path).parent_path().string());
    EXPECT_EQ(ProgramPath(), path);
}
