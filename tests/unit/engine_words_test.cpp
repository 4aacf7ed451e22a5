// The word list: lines of the stored text into a table of distinct capitals, with its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WordTable.h"

namespace qm {
namespace {

using namespace std::string_literals;

// Entries are numbered from 1, so the walk runs from 1 to count inclusive. Each text is copied
// into a std::string, which lets a whole table be compared with a plain list, order included.
std::vector<std::string> Words(const WordTable& table) {
    std::vector<std::string> words;
    for (int i = 1; i <= table.count; ++i) words.emplace_back(table.Entry(i).Text());
    return words;
}

// Compared whole, caption and text, so a change to either in the parser must be made here too.
const RecordedNotice kDuplicate{"FYI", "Duplicate instances of the word will not be hidden."};

TEST(NormaliseWord, KeepsOnlyTheCapitalsOfALine) {
    struct Case {
        std::string line;
        std::string word;
    };
    // A hex escape takes in every hex digit that follows it, so literals are split where the next
    // letter is one of A to F: "\xDFe" would be read as a single escape, not as two characters.
    const Case cases[] = {
        {"Cat's-eye", "CATSEYE"},
        {"New York", "NEWYORK"},
        {"R2-D2", "RD"},
        {"x", "X"},
        {"123", ""},
        {"\t zebra \x7F", "ZEBRA"},
        // Windows-1252's letters, in capitals by its own pairs; ß has none and stays
        {"caf\xE9 cr\xE8me",
         "CAF\xC9"
         "CR\xC8ME"},
        {"\xC9T\xC9", "\xC9T\xC9"},
        {"\xFF\x9F\xDF", "\x9F\x9F\xDF"},
        {"Stra\xDF"
         "e",
         "STRA\xDF"
         "E"},
        {"\x9C"
         "uvre",
         "\x8C"
         "UVRE"},
        {"M\xFCller", "M\xDCLLER"},
        {"na\xEFve", "NA\xCFVE"},
        {"\x9A"
         "koda \x9E"
         "ena",
         "\x8AKODA\x8E"
         "ENA"},
        {"\xF8re\xFE", "\xD8RE\xDE"},
        // signs and marks of the upper half are not letters
        {"a\xD7"
         "b\xF7"
         "c\xAA\xBA\xB5\x83\x80\xA9\xBF\xA1",
         "ABC"},
    };
    for (const Case& c : cases) {
        WordLine line{};
        // std::string::copy writes no terminator. The zeros from `line{}` end the text, so the
        // line must be zeroed afresh for each case.
        c.line.copy(line.data(), kMaxLineLength);
        NormaliseWord(line);
        // NormaliseWord works in place, and the result is read up to its first NUL. A line without
        // letters, such as "123", must therefore have a NUL in its first byte.
        EXPECT_EQ(std::string(line.data()), c.word) << c.line;
    }
}

TEST(ParseWordList, LinesGiveWordsInTheirOrder) {
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> words;
        // How many times the duplicate notice is expected. Four spellings of owl give 3, since the
        // first is kept and each later one is told.
        size_t duplicates;
    };
    // The NUL case needs the `s` suffix: it keeps the bytes after the NUL in the string, so it is
    // the parser that has to stop there. In the single letter case both "a" lines are dropped
    // before they can count as words, so the second raises no notice.
    const Case cases[] = {
        {"line ends CR, LF, CR LF and none at the end", "one\rtwo\nthree\r\nfour", {"ONE", "TWO", "THREE", "FOUR"}, 0},
        {"blank lines and runs of breaks", "\r\n\r\nbee\n\n\n\rwasp\r\n\r\n", {"BEE", "WASP"}, 0},
        {"x and 123 give nothing, silently", "x\n123\nok\n", {"OK"}, 0},
        {"normalised words", "Cat's-eye\nNew York\nR2-D2\n", {"CATSEYE", "NEWYORK", "RD"}, 0},
        {"cat then CAT", "cat\nCAT\n", {"CAT"}, 1},
        {"cat then c a t", "cat\r\nc a t", {"CAT"}, 1},
        {"caf\xE9 then CAF\xC9", "caf\xE9\nCAF\xC9\n", {"CAF\xC9"}, 1},
        {"accents are letters of their own", "cafe\ncaf\xE9\n", {"CAFE", "CAF\xC9"}, 0},
        {"every repeat is told", "owl\nOWL\nOwl\nemu\nowl", {"OWL", "EMU"}, 3},
        {"a single letter is no duplicate", "a\na\nant", {"ANT"}, 0},
        {"the text ends at a NUL", "ant\0bee\n"s, {"ANT"}, 0},
        {"a zero-filled block", "ant\r\nbee"s + std::string(2040, '\0'), {"ANT", "BEE"}, 0},
        {"empty", "", {}, 0},
        {"only line breaks", "\r\n\n\r", {}, 0},
    };
    for (const Case& c : cases) {
        WordTable table;
        RecordingNotices notices;
        // The result is true only when a word had to be left out because the table was full, so
        // duplicates and dropped lines still give false.
        EXPECT_FALSE(ParseWordList(c.text, table, notices)) << c.name;
        EXPECT_EQ(Words(table), c.words) << c.name;
        // The parentheses choose the constructor that takes a count and a value. A count of 0
        // makes an empty list, so those cases also check that nothing was said.
        EXPECT_EQ(notices.notices, std::vector<RecordedNotice>(c.duplicates, kDuplicate)) << c.name;
    }
}

TEST(ParseWordList, ALongLineGivesItsFirstSixtyCharacters) {
    const std::string sixty = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh";
    ASSERT_EQ(sixty.size(), 60u);
    WordTable table;
    RecordingNotices notices;
    // The ten characters beyond the sixtieth are skipped with their line, not taken as a word.
    ParseWordList(sixty + "ijklmnopqr\ncat\n" + sixty + "!!!!!!!!!!zebra", table, notices);
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH";
    EXPECT_EQ(Words(table), (std::vector<std::string>{upper, "CAT"}));
    // The third line's first sixty characters equal the first line's, so it ends as a duplicate.
    // Its exclamation marks and "zebra" lie past the cut and give neither a letter nor a word.
    EXPECT_EQ(notices.notices, std::vector<RecordedNotice>{kDuplicate});
}

TEST(ParseWordList, ReadsTheWholeStoredTextUpToItsNul) {
    // An older file's list may be longer than the dialog keeps: 200 nine-letter words in 2,198
    // characters are all read, and a NUL or the end of what was read ends the text.
    std::string nineLetters;
    std::vector<std::string> expected;
    for (int i = 0; i < kMaxWords; ++i) {
        // The last two letters count in base 26, which keeps the words distinct: 0 gives "aa", 27
        // gives "bb" and 199 gives "hr". A repeat would raise a notice and shorten the list.
        const std::string word = "abcdefg"s + char('a' + i / 26) + char('a' + i % 26);
        nineLetters += word + "\r\n";
        expected.push_back("ABCDEFG"s + char('A' + i / 26) + char('A' + i % 26));
    }
    // 200 words of nine letters, each with CR and LF, make 200 * 11 = 2,200. This also fails if
    // kMaxWords changes, as the lengths below rest on it.
    ASSERT_EQ(nineLetters.size(), 2200u);
    // Dropping the last CR and LF leaves the final word to be ended by the end of the text alone.
    nineLetters.pop_back();
    nineLetters.pop_back();
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"longer than the dialog keeps", nineLetters, expected},
        {"a NUL ends it", std::string(2044, '\n') + "cats\0dogs", {"CATS"}},
        {"the end of the span ends it", std::string(3000, '\n') + "cats", {"CATS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordTable table;
        RecordingNotices notices;
        // A list of exactly kMaxWords words still fits: the limit is reported only when a further
        // new word turns up.
        EXPECT_FALSE(ParseWordList(c.text, table, notices));
        EXPECT_EQ(Words(table), c.words);
        EXPECT_TRUE(notices.notices.empty());
    }
}

TEST(WholeLinesLength, CutsAfterTheLastLineThatFits) {
    struct Case {
        std::string text;
        size_t limit;
        // Length of the prefix to keep, with any line break that fits inside the limit. In
        // "cat\r\ndog\r\nemu" the word dog takes bytes 5 to 7, its CR is 8 and its LF 9, so a
        // limit of 7 falls back to 5 while 8 and 9 are kept as they are.
        size_t kept;
    };
    const Case cases[] = {
        {"cat\ndog\n", 8, 8},           // fits
        {"cat\ndog\nelephant", 11, 8},  // ELEPHAN would be a word of its own
        {"cat\r\ndog\r\nemu", 7, 5},    // inside DOG: the line before it
        {"cat\r\ndog\r\nemu", 9, 9},    // between CR and LF: DOG is whole
        {"cat\r\ndog\r\nemu", 8, 8},    // just before the CR
        {"cat\ndog", 7, 7},             // all of it
        {"cat\ndog\n", 7, 7},           // the byte after the limit ends the line
        {"elephant", 5, 0},             // no whole line fits
        {"cat\rdog", 5, 4},             // CR alone ends a line
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeLinesLength(c.text, c.limit), c.kept) << c.text << " " << c.limit;
    }
}

TEST(ParseWordList, TwoHundredWordsAtMost) {
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 250; ++i) {
        // Two letters give 676 different pairs, so all 250 words are distinct and only the limit
        // can stop the parse.
        const std::string word{char('a' + i / 26), char('a' + i % 26)};
        text += word + (i % 2 ? "\r\n" : "\n");
        if (i < kMaxWords) expected.push_back({char('A' + i / 26), char('A' + i % 26)});
    }
    WordTable table;
    RecordingNotices notices;
    EXPECT_TRUE(ParseWordList(text, table, notices));
    EXPECT_EQ(Words(table), expected);
    // Fifty words are over the limit but one notice is given, because parsing ends at the first
    // word that does not fit.
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "FYI");
    EXPECT_TRUE(notices.notices[0].text.ends_with("200")) << notices.notices[0].text;

    // A later, short list gives the whole short list again.
    RecordingNotices again;
    // The full table is passed in again on purpose: parsing must start from an empty list, or
    // these words would meet the limit at once.
    EXPECT_FALSE(ParseWordList("fig\nplum\n", table, again));
    EXPECT_EQ(Words(table), (std::vector<std::string>{"FIG", "PLUM"}));
    EXPECT_TRUE(again.notices.empty());
}

// Shows the order of the checks: a word is looked up among those held before the table is tested
// for room. With 200 words stored, "aa" matches the first and parsing goes on, then "zebra" is
// new, finds no room and ends it.
TEST(ParseWordList, ADuplicateAfterTheLimitIsToldAsADuplicate) {
    std::string text;
    for (int i = 0; i < kMaxWords; ++i) text += std::string{char('a' + i / 26), char('a' + i % 26), '\n'};
    text += "aa\nzebra\nyak\n";
    WordTable table;
    RecordingNotices notices;
    EXPECT_TRUE(ParseWordList(text, table, notices));
    EXPECT_EQ(table.count, kMaxWords);
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0], kDuplicate);
    EXPECT_TRUE(notices.notices[1].text.ends_with("200"));  // at ZEBRA; YAK is never read
}

TEST(AddWord, FillsAFreshEntry) {
    WordTable table;
    table.Entry(1).placed = true;  // left from an earlier table
    table.Entry(1).listRect = {1, 2, 3, 4};
    RecordingNotices notices;
    // AddWord takes the entry after the current count and must reset all of it, since stale
    // placement would otherwise pass to the new word.
    ASSERT_TRUE(AddWord(table, "OWL", notices));
    const std::string longWord(70, 'Q');
    ASSERT_TRUE(AddWord(table, longWord, notices));
    EXPECT_EQ(table.count, 2);
    const WordEntry& owl = table.Entry(1);
    EXPECT_EQ(owl.Text(), "OWL");
    EXPECT_FALSE(owl.placed);
    EXPECT_FALSE(owl.found);
    EXPECT_EQ(owl.listRect, Rect{});
    EXPECT_EQ(owl.startColumn + owl.startRow + owl.endColumn + owl.endRow, 0);
    // A word of 70 letters is cut to kMaxWordLetters, and AddWord still succeeds without a notice.
    EXPECT_EQ(table.Entry(2).Text(), std::string(kMaxWordLetters, 'Q'));
    EXPECT_TRUE(notices.notices.empty());
}

TEST(NextWordLine, StepsOverEveryLineBreak) {
    const std::string text = "ab\r\n\r\ncd\n";
    size_t position = 0;
    WordLine line{};
    ASSERT_TRUE(NextWordLine(text, position, line));
    EXPECT_EQ(std::string(line.data()), "ab");
    // "ab" takes bytes 0 and 1 and the two CR LF pairs bytes 2 to 5, so the position rests on the
    // "c" at 6. The whole run of breaks goes with the line before it, so no empty line comes
    // between.
    EXPECT_EQ(position, 6u);
    ASSERT_TRUE(NextWordLine(text, position, line));
    EXPECT_EQ(std::string(line.data()), "cd");
    EXPECT_EQ(position, text.size());
    EXPECT_FALSE(NextWordLine(text, position, line));
    // A text that starts with a break gives one empty line first.
    position = 0;
    ASSERT_TRUE(NextWordLine("\nab", position, line));
    EXPECT_EQ(std::string(line.data()), "");
}

TEST(DisplayCase, LowerCaseOfTheCapitalsOnly) {
    EXPECT_EQ(DisplayText("CATSEYE", true), "catseye");
    EXPECT_EQ(DisplayText("CATSEYE", false), "CATSEYE");
    EXPECT_EQ(DisplayText("A-\xC9Z", true), "a-\xE9z");  // Windows-1252's pairs, not the locale's
    EXPECT_EQ(DisplayText("STRA\xDF"
                          "E",
                          true),
              "stra\xDF"
              "e");
    // The pairs do not share one offset: 8C goes to 9C, 9F to FF and DE to FE, so adding 0x20 as
    // for A to Z would give wrong letters.
    EXPECT_EQ(DisplayText("\x8CUVRE \x9F\x8A\x8E\xDE", true), "\x9Cuvre \xFF\x9A\x9E\xFE");
    EXPECT_EQ(DisplayText("\xC9T\xC9", false), "\xC9T\xC9");
    EXPECT_EQ(DisplayLetter('\xC9', true), '\xE9');
    // DF has no capital in Windows-1252, so it stays the same in either case.
    EXPECT_EQ(DisplayLetter('\xDF', true), '\xDF');
    EXPECT_EQ(DisplayLetter('\xC9', false), '\xC9');
    EXPECT_EQ(DisplayLetter('Q', true), 'q');
    EXPECT_EQ(DisplayLetter('Q', false), 'Q');
    EXPECT_EQ(DisplayLetter('.', true), '.');
}

TEST(FillAlphabet, AToZAndTheOtherLettersTheWordsUse) {
    struct Case {
        const char* name;
        std::string text;
        std::string alphabet;
    };
    const std::string az = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The extra letters come from the parsed table, not the raw text. In the third case C9 occurs
    // in several words but is listed once, and 8C comes first by its byte value although its word
    // is second. In the last case the lone letter never becomes a word, so it adds nothing.
    const Case cases[] = {
        {"no words", "", az},
        {"A..Z words", "cat\ndog\n", az},
        {"in byte order, each once", "\xE9t\xE9\n\x9Cuvre\nna\xEFve\n\xE9l\xE8ve\n", az + "\x8C\xC8\xC9\xCF"},
        {"\xDF among them",
         "Stra\xDF"
         "e\nM\xFCller\n",
         az + "\xDC\xDF"},
        {"a letter only in a dropped line is not", "\xE9\nok\n", az},
    };
    for (const Case& c : cases) {
        WordTable table;
        RecordingNotices notices;
        ParseWordList(c.text, table, notices);
        EXPECT_EQ(FillAlphabet(table), c.alphabet) << c.name;
    }
}

std::string Times(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

TEST(WordListFromFile, Utf8OrWindows1252CutAtALineWithin2047Characters) {
    struct Case {
        const char* name;
        std::string bytes;
        // Passed in: the bytes are only the beginning of a longer file, so they may stop in the
        // middle of a character.
        bool cutShort;
        std::string text;
        // The character that could not be kept, in UTF-8, or empty when all could. When it is set,
        // the text is expected to be empty, even if earlier lines were fine.
        std::string refused;
        // Expected when the text was shortened to fit, and also when the bytes were already cut
        // short on the way in.
        bool cut;
    };
    // The limit counts characters after conversion, not bytes: 2,047 two-byte letters pass whole.
    // Lines of six characters fit 341 times (2,046) and lines of three 682 times (2,046), and the
    // one character left over is not a whole line. The last case loses only the lone C3 and keeps
    // its unfinished line.
    const Case cases[] = {
        {"UTF-8", "Caf\u00E9\r\n\u0152uvre\n", false, "Caf\xE9\r\n\x8Cuvre\n", "", false},
        {"a byte order mark is skipped", "\xEF\xBB\xBFStra\u00DFe", false,
         "Stra\xDF"
         "e",
         "", false},
        {"Windows-1252 as it is", "Caf\xE9\r\n\x9Cuvre", false, "Caf\xE9\r\n\x9Cuvre", "", false},
        {"Cyrillic is refused", "cat\n\u0416\u0443\u043A\n", false, "", "\u0416", false},
        {"ASCII", "hen\npig", false, "hen\npig", "", false},
        {"2,047 characters of two bytes each", Times("\u00FC", 2047), false, std::string(2047, '\xFC'), "", false},
        // Past 2,047 characters the text ends after its last whole line within them.
        {"more is cut", Times("abcde\n", 500), false, Times("abcde\n", 341), "", true},
        {"accents count as one", Times("\u00E9\u00E9\n", 700), false, Times("\xE9\xE9\n", 682), "", true},
        {"a line longer than all of it", std::string(3000, 'a'), false, "", "", true},
        {"a file cut inside a character", "ok \u00E9\u00E9\xC3", true, "ok \xE9\xE9", "", true},
    };
    for (const Case& c : cases) {
        const WordFileText got = WordListFromFile(c.bytes, c.cutShort);
        EXPECT_EQ(got.text, c.text) << c.name;
        EXPECT_EQ(got.refused, c.refused) << c.name;
        EXPECT_EQ(got.cut, c.cut) << c.name;
    }
}

// The argument has the form WordListFromFile leaves in `refused`, a character in UTF-8, and it is
// put unchanged at the head of the message.
TEST(WordListRefusal, NamesTheCharacter) {
    EXPECT_EQ(WordListRefusal("\u0416"),
              "\u0416 cannot be used in a word list; Quillmaze keeps the letters of Western European languages.");
}

}  // namespace
}  // namespace qm
