#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/DefaultPrintLayout.h"

namespace qm {
namespace {

PuzzleRecord Screen(Rect puzzleBox, uint16_t listStyle, int32_t listHeight) {
    PuzzleRecord p = NewPuzzleRecord();
    p.puzzleBox = puzzleBox;
    p.listStyle = listStyle;
    p.listFont.height = listHeight;
    p.puzzleColour = 0x123456;
    p.listColour = 0x654321;
    p.backgroundColour = 0x00FF00;
    p.directions = 0x15;
    p.lowerCase = 1;
    p.pictureBox = {1, 2, 3, 4};
    return p;
}

struct BoxCase {
    const char* name;
    Rect puzzleBox;
    uint16_t listStyle;
    int32_t listHeight;
    Rect wantPuzzle;
    Rect wantList;
    uint16_t wantStyle;
};

TEST(DefaultPrintLayout, BoxesAreCentredInTheirBandsAndClampedToThePage) {
    const BoxCase cases[] = {
        // 302 x 213 at the screen's (14, 14): centred across and in the band 132..528.
        {"three columns", {14, 14, 316, 227}, 3, 16, {155, 223, 457, 436}, {66, 553, 546, 766}, 3},
        // A scrolling list prints in three columns.
        {"scrolling becomes three", {14, 14, 316, 227}, 0, 16, {155, 223, 457, 436}, {66, 553, 546, 766}, 3},
        // The list is never narrower than the puzzle box.
        {"narrow font", {0, 0, 302, 213}, 1, 8, {155, 223, 457, 436}, {155, 553, 457, 766}, 1},
        // Wider than the page: the left edge goes negative and is set to 5, the right to 607.
        {"wider than the page", {0, 0, 700, 100}, 2, 10, {5, 280, 607, 380}, {5, 610, 607, 710}, 2},
        // A damaged file's box, its edges further apart than 32 bits hold: the width taken as 16
        // bits is 10240, so the left edge goes to -4814 (set to 5) and the right one wraps past
        // the 32-bit range instead of overflowing; the list then takes its minimum width, 480.
        {"edges 4e9 apart",
         {-2000000000, 0, 2000000000, 100},
         3,
         16,
         {5, 280, -294972110, 380},
         {66, 610, 546, 710},
         3},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayoutRecord r = BuildDefaultPrintLayout(Screen(c.puzzleBox, c.listStyle, c.listHeight), "t", {10, 20});
        EXPECT_EQ(r.puzzleBox, c.wantPuzzle);
        EXPECT_EQ(r.listBox, c.wantList);
        EXPECT_EQ(r.listStyle, c.wantStyle);
    }
}

TEST(DefaultPrintLayout, CopiesTheScreensChoicesAndSetsThePagesOwn) {
    PuzzleRecord p = Screen({14, 14, 316, 227}, 2, 16);
    p.puzzleFont.italic = 1;  // only height, weight and face travel
    p.puzzleFont.weight = 700;
    PrintLayoutRecord r = BuildDefaultPrintLayout(p, "Animals", {80, 21});
    EXPECT_EQ(r.version, 206);
    EXPECT_EQ(r.puzzleFont.height, 18);
    EXPECT_EQ(r.puzzleFont.weight, 700);
    EXPECT_EQ(r.puzzleFont.italic, 0);
    EXPECT_STREQ(r.puzzleFont.faceName, "Arial");
    EXPECT_EQ(r.directions, 0x15);
    EXPECT_EQ(r.lowerCase, 1);
    EXPECT_EQ(r.pictureBox, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(r.puzzleColour, 0u);
    EXPECT_EQ(r.listColour, 0u);
    EXPECT_EQ(r.backgroundColour, 0xFFFFFFu);
    EXPECT_STREQ(r.title, "Animals");
    EXPECT_EQ(r.titleFont.height, 18);
    EXPECT_EQ(r.titleFont.weight, 0);
    EXPECT_STREQ(r.titleFont.faceName, "Arial");
    // 80 x 21 centred across the page and in the band 0..132.
    EXPECT_EQ(r.titleBox, (Rect{266, 55, 346, 76}));
    EXPECT_EQ(r.borderStyle, 0);
    EXPECT_EQ(r.borderPattern, 1);
    for (const Rect& b : r.pictureBoxes) EXPECT_EQ(b, Rect{});
}

TEST(DefaultPrintLayout, TitleIsTheFileNameUpToItsFirstDot) {
    EXPECT_EQ(FileTitleBeforeDot("/home/t/Puzzles/my.word.list.qmz"), "my");
    EXPECT_EQ(FileTitleBeforeDot("PUZZLE.QMZ"), "PUZZLE");
    EXPECT_EQ(FileTitleBeforeDot("/a.b/noext"), "noext");
    EXPECT_EQ(FileTitleBeforeDot("/x/.hidden.qmz"), "");
    // A title longer than the field keeps its first 255 characters.
    std::string longTitle(400, 'T');
    PrintLayoutRecord r = BuildDefaultPrintLayout(NewPuzzleRecord(), longTitle, {0, 0});
    EXPECT_EQ(std::strlen(r.title), 255u);
}

}  // namespace
}  // namespace qm
