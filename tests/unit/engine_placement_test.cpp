// Hiding the words and filling the grid: the scan order and the draws decide every letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Letters.h"
#include "engine/Placement.h"

namespace qm {
namespace {

// The strings count from 0 and the grid from 1, hence the -1 on both indices. The first string
// sets the number of columns and each later one is read to that width, so no row may be shorter
// than the first. An empty list gives a 0 x 0 grid.
LetterGrid GridOf(const std::vector<std::string>& rows) {
    LetterGrid grid;
    ResetGrid(grid, int(rows.size()), rows.empty() ? 0 : int(rows[0].size()));
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) grid.At(r, c).letter = rows[size_t(r - 1)][size_t(c - 1)];
    }
    return grid;
}

// Reads the cells back into the form GridOf takes, one string per row from the top, so a whole
// grid can be compared in one expectation and a failure prints readable rows. Empty cells come out
// as '.'.
std::vector<std::string> Rows(const LetterGrid& grid) {
    std::vector<std::string> rows;
    for (int r = 1; r <= grid.rows; ++r) {
        std::string row;
        for (int c = 1; c <= grid.columns; ++c) row += grid.At(r, c).letter;
        rows.push_back(row);
    }
    return rows;
}

// Entries are numbered from 1 in the order of the list. That order matters to the placement, since
// a word meets the letters of those before it. The notices of AddWord go to a local recorder and
// are dropped.
WordTable TableOf(const std::vector<std::string>& words) {
    WordTable table;
    RecordingNotices notices;
    for (const std::string& w : words) AddWord(table, w, notices);
    return table;
}

// A WordRun has the column before the row, the reverse of grid.At(row, column). The runs written
// out in the tests below follow this order: {5, 1, 3, 1} goes from column 5 to column 3 in row 1.
WordRun RunOf(const WordEntry& e) { return {e.startColumn, e.startRow, e.endColumn, e.endRow}; }

// The draws a generator has made since `seed`.
int DrawsSince(uint32_t seed, const RandomGenerator& now) {
    // Replays a second generator from the seed until its state equals the given one, so the count
    // needs no counter in the generator itself. It compares before it draws, which makes 0 the
    // answer for an untouched generator. The limit ends the search when the states never meet, and
    // -1 then fails whatever count was expected.
    RandomGenerator g(seed);
    for (int n = 0; n < 100000; ++n) {
        if (g.State() == now.State()) return n;
        g.Draw();
    }
    return -1;
}

// Whether every placed word reads along its run in the grid.
bool RunsSpellTheirWords(const WordTable& table, const LetterGrid& grid) {
    for (int i = 1; i <= table.count; ++i) {
        const WordEntry& e = table.Entry(i);
        if (!e.placed) continue;
        // Only the signs of the differences decide this direction, so a crooked run would get one
        // too. The next check therefore asks that the end lies exactly size - 1 steps along it:
        // CAT from column 5 leftwards must end at 5 - 2 = 3.
        const int d = DirectionBetween(e.startRow, e.startColumn, e.endRow, e.endColumn);
        const std::string_view w = e.Text();
        // The size is tested first because size() - 1 would wrap around for an empty word. A word
        // of one letter has no direction to check, and below its step is multiplied by 0.
        if (w.size() > 1 && (e.endColumn != e.startColumn + kColumnStep[d] * int(w.size() - 1) ||
                             e.endRow != e.startRow + kRowStep[d] * int(w.size() - 1))) {
            return false;
        }
        for (size_t k = 0; k < w.size(); ++k) {
            if (grid.At(e.startRow + int(k) * kRowStep[d], e.startColumn + int(k) * kColumnStep[d]).letter != w[k]) {
                return false;
            }
        }
    }
    return true;
}

// ---- the placement as written down, cell by cell: the oracle for the indexed one ----

std::optional<WordRun> PlainFind(const LetterGrid& g, std::string_view w) {
    // The word must not be empty, as w[0] is read for each cell. The order of the loops is part of
    // the result: rows from the top, columns from the left, then directions 1 to 8 clockwise from
    // up, and the first run that spells the word wins.
    const int len = int(w.size());
    for (int r = 1; r <= g.rows; ++r) {
        for (int c = 1; c <= g.columns; ++c) {
            if (g.At(r, c).letter != w[0]) continue;
            for (int d = 1; d <= 8; ++d) {
                // This has to come before the letters are read: once the last letter is known to
                // lie in the grid, the ones between it and the start do too, and At is not asked
                // for a cell outside.
                if (!WordFits(g, c, r, d, len)) continue;
                bool spells = true;
                for (int k = 1; k < len && spells; ++k) {
                    spells = g.At(r + k * kRowStep[d], c + k * kColumnStep[d]).letter == w[size_t(k)];
                }
                if (spells) {
                    // The end is len - 1 steps from the start, so a single letter starts and ends
                    // in the same cell. The casts are needed because braces do not allow an int to
                    // be narrowed to int16_t.
                    return WordRun{int16_t(c), int16_t(r), int16_t(c + (len - 1) * kColumnStep[d]),
                                   int16_t(r + (len - 1) * kRowStep[d])};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<WordRun> PlainPlace(LetterGrid& g, uint8_t directions, std::string_view w, RandomGenerator& random) {
    // A run that already stands in the grid is taken without a draw and without a look at the
    // allowed directions. Drawing first would shift the letters of all that follows.
    if (auto run = PlainFind(g, w)) return run;
    // Column, row and direction are drawn in this order, before a direction bit is tested, so a
    // word that finds no room still uses up its three draws. Swapping two of these lines would
    // give other grids from the same seed.
    const int colOffset = random.Range(0, g.columns - 1);
    const int rowOffset = random.Range(0, g.rows - 1);
    const int dirOffset = random.Range(0, 7);
    for (int k = 0; k < 8; ++k) {
        // Here d counts from 0 as the bits of the mask do, while the step tables count directions
        // from 1, hence d + 1 below. With an offset of 1 the scan begins at bit 1, direction 2,
        // and ends at bit 0, direction 1.
        const int d = (k + dirOffset) % 8;
        if (!(directions & (1 << d))) continue;
        for (int c = 1; c <= g.columns; ++c) {
            // As c starts at 1, an offset of 0 begins at column 2, not 1: in three columns the
            // order is 2, 3, 1. The remainder is taken only inside the loop, so a grid without
            // columns never divides by zero.
            const int column = (c + colOffset) % g.columns + 1;
            // Columns are the outer loop and rows the inner one, the other way round from
            // PlainFind. With several places free, this order decides which one the word gets.
            for (int r = 1; r <= g.rows; ++r) {
                const int row = (r + rowOffset) % g.rows + 1;
                if (WordFits(g, column, row, d + 1, int(w.size())) &&
                    LettersAgree(g, column, row, kColumnStep[d + 1], kRowStep[d + 1], w)) {
                    return WriteWord(g, column, row, kColumnStep[d + 1], kRowStep[d + 1], w);
                }
            }
        }
    }
    return std::nullopt;
}

void PlainPlaceAll(WordTable& table, LetterGrid& g, uint8_t directions, RandomGenerator& random, Notices& notices) {
    // Words are placed in table order and each sees the letters written by the earlier ones, so
    // crossings depend on that order. The count starts from zero, which lets a table be placed a
    // second time.
    table.placedCount = 0;
    for (int i = 1; i <= table.count; ++i) {
        WordEntry& e = table.Entry(i);
        const auto run = PlainPlace(g, directions, e.Text(), random);
        // A word without a place gets a run of zeros, which no real run can be since cells count
        // from 1. This also wipes what an earlier placement left in the entry.
        const WordRun at = run.value_or(WordRun{});
        e.startColumn = at.startColumn, e.startRow = at.startRow, e.endColumn = at.endColumn, e.endRow = at.endRow;
        e.placed = run.has_value();
        e.found = false;
        table.placedCount = int16_t(table.placedCount + e.placed);
    }
    // At most one notice is given for the whole table, after the last word. An empty table gives
    // none, because 0 < 0 is false, although nothing was placed.
    if (table.placedCount < table.count) {
        notices.Notice(table.placedCount == 0 ? kNoWordsFitText : kSomeWordsDoNotFitText, "Sorry");
    }
}

TEST(PlaceWord, StartsTheScanWhereTheDrawsSay) {
    // Seed 1 draws 41, 18467, 6334: in a 3 x 3 grid column offset 0, row offset 1, direction
    // offset 1. Columns are visited 2, 3, 1; rows 3, 1, 2; directions 2, 3, ..., 8, 1.
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        // Bit d - 1 allows direction d: 0x01 is up, 0x04 right, 0x20 down-left, 0x40 left, and
        // 0xFF all eight.
        uint8_t directions;
        std::string word;
        WordRun run;
    };
    // For ABC to the right in a 3 x 3 grid, columns 2 and 3 leave no room, so the scan wraps to
    // column 1 and tries row 3 first. An X in that row sends it on to row 1, while a B where the
    // word has its own B lets it stay.
    const Case cases[] = {
        {"up-right comes first", {"...", "...", "..."}, 0xFF, "AB", {2, 3, 3, 2}},
        {"up comes last", {"...", "...", "..."}, 0x01, "AB", {2, 3, 2, 2}},
        {"right: columns wrap to the only one that fits", {"...", "...", "..."}, 0x04, "ABC", {1, 3, 3, 3}},
        {"right: a letter in the way, rows wrap", {"...", "...", ".X."}, 0x04, "ABC", {1, 1, 3, 1}},
        {"right: a letter that agrees", {"...", "...", ".B."}, 0x04, "ABC", {1, 3, 3, 3}},
        {"left: only column 3 fits", {"...", "...", "..."}, 0x40, "ABC", {3, 3, 1, 3}},
        {"down-left from the top right", {"...", "...", "..."}, 0x20, "ABC", {3, 1, 1, 3}},
    };
    for (const Case& c : cases) {
        LetterGrid grid = GridOf(c.grid);
        RandomGenerator random(1);
        const auto run = PlaceWord(grid, c.directions, c.word, random);
        ASSERT_TRUE(run) << c.name;
        EXPECT_EQ(*run, c.run) << c.name;
        // The draws are counted even though the run is right, because a fourth one would leave
        // this word alone and change the words after it.
        EXPECT_EQ(DrawsSince(1, random), 3) << c.name;
        // The steps are worked out again from the run that came back, so the loop below shows that
        // the letters were written where the run says and not only that the run is right.
        const int dc = kColumnStep[DirectionBetween(run->startRow, run->startColumn, run->endRow, run->endColumn)];
        const int dr = kRowStep[DirectionBetween(run->startRow, run->startColumn, run->endRow, run->endColumn)];
        for (int k = 0; k < int(c.word.size()); ++k) {
            EXPECT_EQ(grid.At(run->startRow + k * dr, run->startColumn + k * dc).letter, c.word[size_t(k)]) << c.name;
        }
    }
}

// Pins the letters of one seed, so a change in the scan order, in the number of draws or in their
// order shows here. The agreement with the plain scan alone would miss a change made to both.
TEST(PlaceAllWords, AFixedSeedGivesThisGrid) {
    WordTable table = TableOf({"HORSE", "MOUSE", "TIGER", "SNAKE", "BIRD", "FISH", "CAT", "DOG", "EMU", "OWL"});
    LetterGrid grid;
    ResetGrid(grid, 7, 8);
    RandomGenerator random(20240601);
    RecordingNotices notices;
    PlaceAndFill(table, grid, 0xFF, random, notices);
    // The words cross: the G in row 3 belongs to TIGER, running down column 6, and to DOG, running
    // up to the right from row 5. The E of MOUSE in the same row also ends SNAKE, which starts at
    // the bottom left.
    const std::vector<std::string> expected = {
        "YQISETDT", "NVIMHIRA", "MOUSEGIC", "KIIKOEBL", "MFADWROW", "BNHORSEO", "SZQCQTTH",
    };
    EXPECT_EQ(Rows(grid), expected);
    EXPECT_EQ(table.placedCount, 10);
    EXPECT_TRUE(RunsSpellTheirWords(table, grid));
    EXPECT_TRUE(notices.notices.empty());

    // The same run through the cell-by-cell scan gives every letter and placement alike.
    WordTable plainTable = TableOf({"HORSE", "MOUSE", "TIGER", "SNAKE", "BIRD", "FISH", "CAT", "DOG", "EMU", "OWL"});
    LetterGrid plain;
    ResetGrid(plain, 7, 8);
    RandomGenerator plainRandom(20240601);
    PlainPlaceAll(plainTable, plain, 0xFF, plainRandom, notices);
    // The fill goes on with the generator the placement used, as the letters depend on its state
    // after the last word. No alphabet is given, which means A..Z, and these words have no other
    // letters.
    FillEmptyCells(plain, plainRandom);
    EXPECT_EQ(Rows(plain), expected);
    for (int i = 1; i <= table.count; ++i) EXPECT_EQ(RunOf(table.Entry(i)), RunOf(plainTable.Entry(i))) << i;
}

// Random tables on random grids, placed by the indexed placement and by the plain scan: the
// letters of the words are `firstLetter` (a LetterNumber) and those after it.
void ExpectTheCellByCellScan(uint32_t pickSeed, int firstLetter) {
    // The trials are chosen by a generator of their own, apart from the ones under test. The
    // standard leaves the algorithm of uniform_int_distribution open, so the trials may differ
    // between libraries. That does no harm here, since both placements are compared on the same
    // trial and not with stored letters.
    std::mt19937 pick(pickSeed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
    for (int trial = 0; trial < 600; ++trial) {
        // Grids of every shape the placement treats apart: small, middling, tall and narrow,
        // wide and flat, and large (more than 64 rows).
        const int shape = trial % 20;
        const bool large = shape == 0;
        // Zero is in the range on purpose: grids without rows or columns must come out alike too.
        int rows = uniform(0, 14);
        int columns = uniform(0, 14);
        if (large) rows = uniform(60, 80), columns = uniform(60, 80);
        if (shape == 1 || shape == 2) rows = uniform(15, 45), columns = uniform(15, 45);
        if (shape == 3) rows = uniform(30, 80), columns = uniform(1, 14);
        if (shape == 4) rows = uniform(1, 14), columns = uniform(30, 80);
        // The highest letter number used is firstLetter + 25, so firstLetter can be at most
        // kLetterCount - 26 if it is not to pass kLetterCount - 1.
        const int alphabet = uniform(2, 26);  // few letters: many crossings and runs already there
        auto letter = [&] { return LetterOfNumber(firstLetter + uniform(0, alphabet - 1)); };
        std::vector<std::string> words;
        const int count = large ? uniform(100, 200) : uniform(0, 40);
        for (int i = 0; i < count; ++i) {
            // The conditions are read from the left: up to 40 letters for the two stretched
            // shapes, 14 for the large and middling ones, 9 for the rest. Many small grids are
            // thus shorter than some of their words, which brings in the ones that cannot be
            // placed.
            const int longest = shape == 3 || shape == 4 ? 40 : large || shape < 5 ? 14 : 9;
            std::string w(size_t(uniform(1, longest)), ' ');
            for (char& ch : w) ch = letter();
            words.push_back(w);
        }
        const int directionChoice = uniform(0, 9);
        // Of the ten choices, one allows no direction, three allow all eight, and the other six
        // take a random mask with at least one bit set.
        const uint8_t directions = directionChoice == 0 ? 0 : directionChoice < 4 ? 0xFF : uint8_t(uniform(1, 255));
        LetterGrid grid;
        ResetGrid(grid, rows, columns);
        // Values 0 to 5 leave the grid empty, 6 to 8 fill about a quarter of the cells, and 9
        // fills them all, so that only runs already there can be found.
        const int prefill = uniform(0, 9);  // mostly empty; sometimes partly or wholly filled
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= columns; ++c) {
                if (prefill == 9 || (prefill >= 6 && uniform(0, 3) == 0)) grid.At(r, c).letter = letter();
            }
        }
        const uint32_t seed = uint32_t(pick());

        WordTable fastTable = TableOf(words);
        // Both sides start from copies of the same grid and from generators with the same seed,
        // since a placement changes both.
        LetterGrid fast = grid;
        RandomGenerator fastRandom(seed);
        RecordingNotices fastNotices;
        PlaceAllWords(fastTable, fast, directions, fastRandom, fastNotices);

        WordTable plainTable = TableOf(words);
        LetterGrid plain = grid;
        RandomGenerator plainRandom(seed);
        RecordingNotices plainNotices;
        PlainPlaceAll(plainTable, plain, directions, plainRandom, plainNotices);

        const std::string what = "trial " + std::to_string(trial) + ": " + std::to_string(rows) + " x " +
                                 std::to_string(columns) + ", directions " + std::to_string(directions);
        // ASSERT leaves this function at the first trial that differs. Later words build on
        // earlier letters, so one difference would bring a flood of others, and the text names the
        // trial to look at.
        ASSERT_EQ(Rows(fast), Rows(plain)) << what;
        ASSERT_TRUE(RunsSpellTheirWords(fastTable, fast)) << what;
        ASSERT_EQ(fastTable.placedCount, plainTable.placedCount) << what;
        for (int i = 1; i <= fastTable.count; ++i) {
            ASSERT_EQ(RunOf(fastTable.Entry(i)), RunOf(plainTable.Entry(i))) << what << ", word " << i;
            ASSERT_EQ(fastTable.Entry(i).placed, plainTable.Entry(i).placed) << what << ", word " << i;
        }
        ASSERT_EQ(fastNotices.notices, plainNotices.notices) << what;
        // Equal states mean equally many draws. Without this a wrong count after the last word
        // would go unseen, though it would change the fill.
        ASSERT_EQ(fastRandom.State(), plainRandom.State()) << what;
    }
}

// Letter number 0 is A, so these words use A..Z only.
TEST(PlaceAllWords, MatchesTheCellByCellScan) { ExpectTheCellByCellScan(7, 0); }

TEST(PlaceAllWords, MatchesTheCellByCellScanWithOtherLetters) {
    // From U on: A..Z and the Western European letters in one table.
    ExpectTheCellByCellScan(11, 20);
    // None of A..Z at all.
    ExpectTheCellByCellScan(13, kLetterCount - 26);
}

// CAT is spelled by the first three letters of CATALOG, and no fill has been made that could spell
// it elsewhere. It must therefore get the same start and direction, ending two steps on.
TEST(PlaceAllWords, AWordInsideAnEarlierOneIsNotWrittenAgain) {
    WordTable table = TableOf({"CATALOG", "CAT"});
    LetterGrid grid;
    ResetGrid(grid, 9, 9);
    RandomGenerator random(99);
    RecordingNotices notices;
    PlaceAllWords(table, grid, 0xFF, random, notices);
    EXPECT_EQ(DrawsSince(99, random), 3);  // none for CAT
    const WordEntry& catalog = table.Entry(1);
    const WordEntry& cat = table.Entry(2);
    ASSERT_TRUE(catalog.placed);
    ASSERT_TRUE(cat.placed);
    EXPECT_EQ(cat.startColumn, catalog.startColumn);
    EXPECT_EQ(cat.startRow, catalog.startRow);
    EXPECT_EQ(DirectionBetween(cat.startRow, cat.startColumn, cat.endRow, cat.endColumn),
              DirectionBetween(catalog.startRow, catalog.startColumn, catalog.endRow, catalog.endColumn));
    EXPECT_EQ(std::max(std::abs(cat.endColumn - cat.startColumn), std::abs(cat.endRow - cat.startRow)), 2);
    EXPECT_EQ(table.placedCount, 2);

    // Even along a direction that is not allowed: CATALOG stands downwards, only right is allowed.
    LetterGrid down;
    ResetGrid(down, 9, 9);
    // The arguments are column 4, row 2, then the steps across and down, so CATALOG fills rows 2
    // to 8 and CAT is expected to end in row 4.
    WriteWord(down, 4, 2, 0, 1, "CATALOG");
    WordTable onlyCat = TableOf({"CAT"});
    RandomGenerator none(5);
    PlaceAllWords(onlyCat, down, 0x04, none, notices);
    EXPECT_EQ(RunOf(onlyCat.Entry(1)), (WordRun{4, 2, 4, 4}));
    EXPECT_EQ(DrawsSince(5, none), 0);
    EXPECT_TRUE(notices.notices.empty());
}

// For TAC, the T at the top left reads the word both down-right and straight down, and the lower
// direction number wins. For AT, the A in row 1 is met before those in row 2, although its T only
// comes with direction 7. Case counts as well: "ta" finds nothing.
TEST(FindExistingRun, FirstCellInRowOrderThenFirstDirection) {
    const LetterGrid grid = GridOf({
        "T.TAC",
        "AA...",
        "C.C..",
    });
    EXPECT_EQ(FindExistingRun(grid, "CAT"), (WordRun{5, 1, 3, 1}));  // leftwards along row 1
    EXPECT_EQ(FindExistingRun(grid, "AT"), (WordRun{4, 1, 3, 1}));   // row 1 before (1, 2) upwards
    EXPECT_EQ(FindExistingRun(grid, "TAC"), (WordRun{1, 1, 3, 3}));  // down-right (4) before down (5)
    EXPECT_EQ(FindExistingRun(grid, "A"), (WordRun{4, 1, 4, 1}));
    EXPECT_EQ(FindExistingRun(grid, "ACT"), std::nullopt);  // C T would run off the grid
    EXPECT_EQ(FindExistingRun(grid, "CATS"), std::nullopt);
    EXPECT_EQ(FindExistingRun(grid, ""), std::nullopt);
    EXPECT_EQ(FindExistingRun(grid, "ta"), std::nullopt);
}

TEST(PlaceAllWords, WordsThatDoNotFitAreTold) {
    struct Case {
        const char* name;
        int rows;
        int columns;
        uint8_t directions;
        std::vector<std::string> words;
        int placed;
        std::vector<RecordedNotice> notices;
    };
    // The texts are written out and not taken from the constants, so a changed wording fails here.
    const RecordedNotice none{"Sorry", "No words will fit. Try smaller font size, bigger puzzle box or shorter words."};
    const RecordedNotice some{"Sorry", "Some words would not fit using current font size and puzzle box size."};
    // The count of draws below holds only while no word of a case is spelled by the words placed
    // before it, as such a word draws nothing. Keep to that when adding a case.
    const Case cases[] = {
        {"right only, one word too long", 5, 5, 0x04, {"ABCDEFG", "XY"}, 1, {some}},
        {"right only, all too long", 9, 5, 0x04, {"ABCDEFG", "ABCDEF"}, 0, {none}},
        {"no direction allowed", 9, 9, 0x00, {"OWL", "EMU"}, 0, {none}},
        {"a 2-letter word in a 1 x 1 grid", 1, 1, 0xFF, {"AB"}, 0, {none}},
        {"a grid of no cells", 0, 0, 0xFF, {"AB", "CD"}, 0, {none}},
        {"no rows", 0, 7, 0xFF, {"AB"}, 0, {none}},
        {"longer than the grid", 60, 60, 0xFF, {std::string(61, 'Q'), "XY"}, 1, {some}},
        {"as long as an entry holds", 80, 80, 0x10, {std::string(61, 'Q')}, 1, {}},
        {"an empty table", 4, 4, 0x00, {}, 0, {}},
    };
    for (const Case& c : cases) {
        WordTable table = TableOf(c.words);
        LetterGrid grid;
        ResetGrid(grid, c.rows, c.columns);
        RandomGenerator random(3);
        RecordingNotices notices;
        PlaceAllWords(table, grid, c.directions, random, notices);
        EXPECT_EQ(table.placedCount, c.placed) << c.name;
        EXPECT_EQ(notices.notices, c.notices) << c.name;
        for (int i = 1; i <= table.count; ++i) {
            if (!table.Entry(i).placed) {
                EXPECT_EQ(RunOf(table.Entry(i)), WordRun{}) << c.name;
            }
        }
        // Three draws per word the grid did not spell already, then one per empty cell.
        EXPECT_EQ(DrawsSince(3, random), 3 * int(c.words.size())) << c.name;
        // The empty cells are counted after the placement and before the fill, since crossings
        // make the number of letters written smaller than the sum of the word lengths.
        int empty = 0;
        for (const std::string& row : Rows(grid)) empty += int(std::count(row.begin(), row.end(), '.'));
        FillEmptyCells(grid, random);
        EXPECT_EQ(DrawsSince(3, random), 3 * int(c.words.size()) + empty) << c.name;
        for (const std::string& row : Rows(grid)) EXPECT_EQ(row.find('.'), std::string::npos) << c.name;
    }
}

// With no cell empty, neither the placement nor the fill may change a letter. OWL reads right, SES
// and COD down, GOD left. ZEBRA has five letters and the grid four cells each way, so it alone
// draws, and it alone causes the notice.
TEST(PlaceAllWords, AFullGridOnlyTakesRunsItSpells) {
    const std::vector<std::string> rows = {"CATS", "OWLE", "DOGS", "EMUX"};
    LetterGrid grid = GridOf(rows);
    WordTable table = TableOf({"OWL", "SES", "ZEBRA", "COD", "GOD"});
    RandomGenerator random(11);
    RecordingNotices notices;
    PlaceAndFill(table, grid, 0xFF, random, notices);
    EXPECT_EQ(Rows(grid), rows);
    EXPECT_EQ(RunOf(table.Entry(1)), (WordRun{1, 2, 3, 2}));
    EXPECT_EQ(RunOf(table.Entry(2)), (WordRun{4, 1, 4, 3}));
    EXPECT_FALSE(table.Entry(3).placed);
    EXPECT_EQ(RunOf(table.Entry(4)), (WordRun{1, 1, 1, 3}));
    EXPECT_EQ(RunOf(table.Entry(5)), (WordRun{3, 3, 1, 3}));
    EXPECT_EQ(DrawsSince(11, random), 3);  // ZEBRA's scan found no room
    EXPECT_EQ(notices.notices.size(), 1u);
}

// A refused word still uses its three draws: the four calls of PlaceWord make the 12 at the end,
// while FindExistingRun draws nothing. The '.' in "O.L" must not pass as a letter, because it is
// the mark of an empty cell.
TEST(PlaceWord, OnlyCapitalsArePlaced) {
    LetterGrid grid;
    ResetGrid(grid, 4, 4);
    RandomGenerator random(1);
    EXPECT_EQ(PlaceWord(grid, 0xFF, "owl", random), std::nullopt);
    EXPECT_EQ(PlaceWord(grid, 0xFF, "", random), std::nullopt);
    EXPECT_EQ(PlaceWord(grid, 0xFF, "O.L", random), std::nullopt);
    LetterGrid large;
    ResetGrid(large, 80, 80);
    EXPECT_EQ(PlaceWord(large, 0xFF, std::string(81, 'Q'), random), std::nullopt);  // no line holds it
    EXPECT_EQ(FindExistingRun(large, std::string(81, 'Q')), std::nullopt);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{"....", "....", "....", "...."}));
    EXPECT_EQ(DrawsSince(1, random), 12);
}

// The cells are filled in the order (1, 1), (2, 1), (2, 2). The Q is kept and costs no draw,
// otherwise the row below would get other letters.
TEST(FillEmptyCells, OneDrawPerEmptyCellRowByRow) {
    LetterGrid grid = GridOf({".Q", ".."});
    RandomGenerator random(1);  // draws 41, 18467, 6334: A, O, F
    FillEmptyCells(grid, random);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{"AQ", "OF"}));
    EXPECT_EQ(DrawsSince(1, random), 3);
}

TEST(FillEmptyCells, DrawsFromTheAlphabetGiven) {
    // Seed 23 draws 113, 25556, 6130, 31605.
    struct Case {
        const char* name;
        std::string alphabet;
        std::vector<std::string> rows;
    };
    const std::string az = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The letters agree with draw * size / 32768 rounded down: 25556 gives 20, U, from 26 letters
    // and 21, V, from 28. The last draw, 31605, gives 27 of 28, the end of the longer alphabet. An
    // alphabet of one letter still takes a draw for each cell.
    const Case cases[] = {
        {"A..Z: as RandomRange('A', 'Z')", az, {"AU", "EZ"}},
        {"none given is A..Z", "", {"AU", "EZ"}},
        {"A..Z, \x8C and \xC9: the last draw is the last letter", az + "\x8C\xC9", {"AV", "F\xC9"}},
        {"one letter", "\xDF", {"\xDF\xDF", "\xDF\xDF"}},
    };
    for (const Case& c : cases) {
        LetterGrid grid = GridOf({"..", ".."});
        RandomGenerator random(23);
        FillEmptyCells(grid, random, c.alphabet);
        EXPECT_EQ(Rows(grid), c.rows) << c.name;
        EXPECT_EQ(DrawsSince(23, random), 4) << c.name;
    }
}

TEST(PlaceAndFill, WordsOfOtherLettersAndTheirFill) {
    // Some literals are split because a hex escape goes on as long as hex digits follow: in
    // "\xDCBER" the B and E would be taken into the escape. Before an L or a U no split is needed.
    const std::vector<std::string> words = {"CAF\xC9",
                                            "\xDC"
                                            "BER",
                                            "M\xDCLLER",
                                            "STRA\xDF"
                                            "E",
                                            "\x8CUVRE"};
    WordTable table = TableOf(words);
    LetterGrid grid;
    ResetGrid(grid, 7, 7);
    RandomGenerator random(20240601);
    RecordingNotices notices;
    PlaceAndFill(table, grid, 0xFF, random, notices);
    EXPECT_EQ(table.placedCount, 5);
    EXPECT_TRUE(RunsSpellTheirWords(table, grid));
    EXPECT_TRUE(notices.notices.empty());
    // The other letters follow A..Z in the order of their codes, not of the words, and \xDC is
    // there once though two words have it. The order matters, since a draw picks a letter by its
    // position.
    const std::string alphabet = FillAlphabet(table);
    EXPECT_EQ(alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8C\xC9\xDC\xDF");
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            EXPECT_NE(alphabet.find(grid.At(r, c).letter), std::string::npos) << r << ", " << c;
        }
    }

    // The plain scan and the plain fill from the same alphabet give every letter alike; the fill
    // draws from A..Z and the words' other letters, so those letters also stand outside words.
    WordTable plainTable = TableOf(words);
    LetterGrid plain;
    ResetGrid(plain, 7, 7);
    RandomGenerator plainRandom(20240601);
    PlainPlaceAll(plainTable, plain, 0xFF, plainRandom, notices);
    // The alphabet has to be passed here: the default of A..Z would turn the same draws into other
    // letters.
    FillEmptyCells(plain, plainRandom, alphabet);
    EXPECT_EQ(Rows(plain), Rows(grid));
    EXPECT_EQ(plainRandom.State(), random.State());
    LetterGrid wordsOnly;
    ResetGrid(wordsOnly, 7, 7);
    RandomGenerator again(20240601);
    // The same seed without a fill shows which cells the words left empty. The table can be used
    // again because PlainPlaceAll writes the run and both flags of each entry anew.
    PlainPlaceAll(plainTable, wordsOnly, 0xFF, again, notices);
    int extraInFill = 0;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            // Counts the cells that no word covers and that the fill gave a letter beyond Z, which
            // has number 25.
            extraInFill += wordsOnly.At(r, c).letter == kEmptyCell && LetterNumber(grid.At(r, c).letter) >= 26;
        }
    }
    EXPECT_GT(extraInFill, 0);
}

TEST(PlaceAndFill, LeavesEveryLetterCentredAndNothingFound) {
    WordTable table = TableOf({"OWL", "EMU"});
    table.Entry(1).found = true;
    LetterGrid grid;
    RecordingNotices notices;
    // The grid must be sized before the placement, as this sets both the number of cells and their
    // rectangles. CentreLetters is not called in this test, so the origin checked below comes from
    // PlaceAndFill: the first cell runs from x = 18 to 39, and 18 + 21 / 2 is 28.
    SizeGrid(grid, false, {14, 14, 316, 227}, 0, {17, 18}, notices);
    RandomGenerator random(4);
    PlaceAndFill(table, grid, 0xFF, random, notices);
    EXPECT_FALSE(table.Entry(1).found);
    EXPECT_TRUE(table.Entry(1).placed);
    EXPECT_EQ(grid.At(1, 1).textOrigin, (Point{28, 33}));
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            ASSERT_GE(grid.At(r, c).letter, 'A');
            ASSERT_LE(grid.At(r, c).letter, 'Z');
        }
    }
}

TEST(ClearPlacements, ForgetsEveryPlacement) {
    WordTable table = TableOf({"OWL", "EMU"});
    for (int i = 1; i <= 2; ++i) {
        WordEntry& e = table.Entry(i);
        // Any value but 0 would do, as long as it differs from the cleared state.
        e.startColumn = e.startRow = e.endColumn = e.endRow = 3;
        e.found = e.placed = true;
        e.listRect = {1, 2, 3, 4};
    }
    table.placedCount = 2;
    ClearPlacements(table);
    EXPECT_EQ(table.placedCount, 0);
    for (int i = 1; i <= 2; ++i) {
        const WordEntry& e = table.Entry(i);
        EXPECT_EQ(RunOf(e), WordRun{});
        EXPECT_FALSE(e.found || e.placed);
        EXPECT_EQ(e.listRect, Rect{});
        // Only the placement is forgotten; the words themselves stay in the table.
        EXPECT_EQ(e.Text().size(), 3u);
    }
}

// The same cell twice gives 9, no direction at all. An end one row down and 75 columns across
// still counts as down-right, 4, which is why RunsSpellTheirWords checks the length of a run
// separately.
TEST(DirectionBetween, OnlyTheSignsCount) {
    struct Case {
        int endRow;
        int endColumn;
        int direction;
    };
    // From row 5, column 5.
    const Case cases[] = {
        {4, 4, 8}, {5, 4, 7}, {6, 4, 6}, {1, 5, 1}, {5, 5, 9},  {9, 5, 5}, {4, 6, 2},
        {5, 9, 3}, {6, 6, 4}, {1, 6, 2}, {9, 1, 6}, {6, 80, 4},  // off the eight lines: the octant of the signs
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionBetween(5, 5, c.endRow, c.endColumn), c.direction) << c.endRow << ", " << c.endColumn;
    }
}

// From column 5, row 3, three letters up-left end at column 3, row 1, and a fourth would be in row
// 0. The start must be inside as well: from column 6 two letters leftwards end in column 5 but do
// not fit. A length of 0 never fits here, nor does a direction outside 1 to 8, even for one
// letter.
TEST(WordFits, TheLastLetterMustBeInside) {
    LetterGrid grid;
    ResetGrid(grid, 3, 5);
    struct Case {
        int column;
        int row;
        int direction;
        int length;
        bool fits;
    };
    const Case cases[] = {
        {1, 1, DirectionRight, 5, true},   {1, 1, DirectionRight, 6, false}, {5, 3, DirectionUpLeft, 3, true},
        {5, 3, DirectionUpLeft, 4, false}, {3, 2, DirectionNone, 1, false},  {3, 2, 0, 1, false},
        {3, 2, DirectionDown, 1, true},    {6, 1, DirectionLeft, 2, false},  {3, 2, DirectionUp, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordFits(grid, c.column, c.row, c.direction, c.length), c.fits)
            << c.column << ", " << c.row << " direction " << c.direction << " length " << c.length;
    }
}

}  // namespace
}  // namespace qm
