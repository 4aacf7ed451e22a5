// The letters a word keeps and their case pairs; Windows-1252 to and from Unicode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Cp1252.h"
#include "base/Letters.h"

namespace qm {
namespace {

// The numbers run A to Z as 0 to 25, the four capitals below 0xC0 as 26 to 29, then the accented
// run from 0xC0 as 30. É is 0xC9, nine further on, hence 39; × at 0xD7 is skipped, so 0xDE gets 59
// and not 60.
TEST(Letters, CapitalsSmallLettersAndSigns) {
    struct Case {
        unsigned char byte;
        bool letter;
        bool capital;
        unsigned char upper;
        unsigned char lower;
        // -1 for small letters and for signs alike: only capitals carry a number.
        int number;
    };
    const Case cases[] = {
        {'A', true, true, 'A', 'a', 0},       {'z', true, false, 'Z', 'z', -1},
        {'Z', true, true, 'Z', 'z', 25},      {0xC9, true, true, 0xC9, 0xE9, 39},   // É é
        {0xE9, true, false, 0xC9, 0xE9, -1},  {0xFF, true, false, 0x9F, 0xFF, -1},  // ÿ Ÿ
        {0x9F, true, true, 0x9F, 0xFF, 29},   {0x9C, true, false, 0x8C, 0x9C, -1},  // œ Œ
        {0x8C, true, true, 0x8C, 0x9C, 27},   {0x9A, true, false, 0x8A, 0x9A, -1},  // š Š
        {0x8A, true, true, 0x8A, 0x9A, 26},   {0x9E, true, false, 0x8E, 0x9E, -1},  // ž Ž
        {0x8E, true, true, 0x8E, 0x9E, 28},   {0xDF, true, true, 0xDF, 0xDF, 60},   // ß has no capital: kept as it is
        {0xC0, true, true, 0xC0, 0xE0, 30},                                         // À, the first of the run
        {0xDE, true, true, 0xDE, 0xFE, 59},                                         // Þ þ
        {0xD7, false, false, 0xD7, 0xD7, -1},                                       // ×
        {0xF7, false, false, 0xF7, 0xF7, -1},                                       // ÷
        {0xAA, false, false, 0xAA, 0xAA, -1},                                       // ª
        {0xB5, false, false, 0xB5, 0xB5, -1},                                       // µ
        {0x83, false, false, 0x83, 0x83, -1},                                       // ƒ
        {'\'', false, false, '\'', '\'', -1}, {'-', false, false, '-', '-', -1},
        {'7', false, false, '7', '7', -1},    {0, false, false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        const char ch = char(c.byte);
        EXPECT_EQ(IsLetter(ch), c.letter) << int(c.byte);
        EXPECT_EQ(IsCapitalLetter(ch), c.capital) << int(c.byte);
        // A char above 0x7F may be negative, so the result goes through uint8_t before it is
        // compared with the table's unsigned byte.
        EXPECT_EQ(uint8_t(UpperLetter(ch)), c.upper) << int(c.byte);
        EXPECT_EQ(uint8_t(LowerLetter(ch)), c.lower) << int(c.byte);
        EXPECT_EQ(LetterNumber(ch), c.number) << int(c.byte);
    }
}

TEST(Letters, EveryByteFoldsWithinItsPair) {
    std::set<int> numbers;
    for (int b = 0; b < 256; ++b) {
        const char ch = char(b);
        // Folding up must land on a capital for each letter and for nothing else. ß passes because
        // it counts as a capital and folds to itself.
        EXPECT_EQ(IsCapitalLetter(UpperLetter(ch)), IsLetter(ch)) << b;
        if (IsCapitalLetter(ch)) {
            EXPECT_EQ(UpperLetter(LowerLetter(ch)), ch) << b;
            EXPECT_EQ(LetterOfNumber(LetterNumber(ch)), ch) << b;
            numbers.insert(LetterNumber(ch));
        }
        if (IsLetter(ch) && !IsCapitalLetter(ch)) {
            EXPECT_EQ(LowerLetter(UpperLetter(ch)), ch) << b;
        }
        // A..Z fold by ASCII, as they always did; nothing else reaches them.
        if (b < 0x80) {
            EXPECT_EQ(UpperLetter(ch), b >= 'a' && b <= 'z' ? char(b - 32) : ch) << b;
        } else {
            EXPECT_GE(uint8_t(UpperLetter(ch)), 0x80) << b;
        }
    }
    // As many different numbers as kLetterCount, with the largest one less, mean that the numbers
    // counted from 0 leave no gap. No two capitals share one, since each number gave its own byte
    // back above.
    EXPECT_EQ(numbers.size(), size_t(kLetterCount));
    EXPECT_EQ(*numbers.rbegin(), kLetterCount - 1);
    // One past the last number and -1 both give a zero byte, so the -1 of a sign or small letter
    // can be passed on.
    EXPECT_EQ(LetterOfNumber(kLetterCount), '\0');
    EXPECT_EQ(LetterOfNumber(-1), '\0');
}

TEST(Cp1252, EveryByteRoundTripsThroughUnicode) {
    for (int b = 0; b < 256; ++b) {
        char back = 0;
        // Stops here on a refusal, because `back` would then hold nothing worth comparing.
        ASSERT_TRUE(UnicodeToCp1252(Cp1252ToUnicode(char(b)), back)) << b;
        EXPECT_EQ(uint8_t(back), b);
        const std::string one(1, char(b));
        const Cp1252Text again = Utf8ToCp1252(Cp1252ToUtf8(one));
        EXPECT_FALSE(again.Refused()) << b;
        EXPECT_EQ(again.text, one) << b;
    }
    // Round trips alone would also pass if both directions shared the same wrong table, so a few
    // code points are pinned by value.
    EXPECT_EQ(Cp1252ToUnicode('\x80'), U'\u20AC');
    EXPECT_EQ(Cp1252ToUnicode('\x9F'), U'\u0178');
    EXPECT_EQ(Cp1252ToUnicode('\x8D'), U'\u008D');  // unassigned: the control of its value
}

// Conversion stops at the first character that Windows-1252 lacks: `text` is what came before it
// and `refused` is that character in UTF-8. Malformed bytes are named as U+FFFD instead.
TEST(Cp1252, TypedTextIsKeptOrItsFirstStrangerNamed) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string text;  // what was converted (all of it when nothing was refused)
        std::string refused;
    };
    const Case cases[] = {
        {"Western letters", "Caf\u00E9 \u00DCber Stra\u00DFe \u0152uvre",
         "Caf\xE9 \xDC"
         "ber Stra\xDF"
         "e \x8Cuvre",
         ""},
        {"euro and quotes", "\u20AC \u201Cok\u201D", "\x80 \x93ok\x94", ""},
        {"line breaks kept", "a\r\nb", "a\r\nb", ""},
        {"Cyrillic", "cat\r\n\u0416\u0443\u043A", "cat\r\n", "\u0416"},
        {"a Greek letter after accents", "\u00E9t\u00E9 \u03C0", "\xE9t\xE9 ", "\u03C0"},
        {"beyond the plane", "ok \U0001F600", "ok ", "\U0001F600"},
        {"a lone continuation byte", "ab\x80", "ab", "\uFFFD"},
        {"an overlong slash", "\xC0\xAF", "", "\uFFFD"},
        {"a cut sequence", "x\xE2\x82", "x", "\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "", "\uFFFD"},
        {"nothing", "", "", ""},
    };
    for (const Case& c : cases) {
        const Cp1252Text got = Utf8ToCp1252(c.utf8);
        EXPECT_EQ(got.text, c.text) << c.name;
        EXPECT_EQ(got.refused, c.refused) << c.name;
        // Refused is not the same as malformed: the Cyrillic row is good UTF-8 and only the U+FFFD
        // rows are not.
        EXPECT_EQ(IsUtf8(c.utf8), c.refused != "\uFFFD") << c.name;
    }
    // The literal is split because a hex escape swallows all hex digits after it: \xDF followed
    // directly by E would be read as 0xDFE.
    EXPECT_EQ(Cp1252ToUtf8("\x8C"
                           "UVRE STRA\xDF"
                           "E"),
              "\u0152UVRE STRA\u00DFE");
}

}  // namespace
}  // namespace qm
