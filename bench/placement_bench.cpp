// Placing and filling puzzles for the benchmark cases in ../shared/bench-cases (the word lists and
// grid sizes of its README, all eight directions), one seed per puzzle. Prints one JSON line per
// case: the share of words placed (mean over the puzzles) and the median time per puzzle of
// placement, fill and centring, the word table already parsed.
//
//   placement_bench [FOLDER] [--puzzles N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Placement.h"

namespace {

using namespace qm;

struct Case {
    const char* name;
    const char* file;
    int rows;
    int columns;
};

const Case kCases[] = {
    {"a", "words-a-20.txt", 15, 15},
    {"b", "words-b-60.txt", 20, 20},
    {"c", "words-c-200.txt", 80, 80},
    {"d", "words-d-40.txt", 12, 12},
};

// Keeps notices off the output; inside the timed call each costs just an increment.
class CountedNotices : public Notices {
public:
    void Notice(std::string_view, std::string_view) override { ++count; }
    int count = 0;
};

// Binary mode leaves the line ends for the parser as they are in the file. On failure `text` is
// untouched.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: placement_bench [FOLDER] [--puzzles N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = QM_PROJECT_ROOT "/../shared/bench-cases";
    long puzzles = 2000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--puzzles") {
            if (++i >= argc) return Usage();
            char* end = nullptr;
            puzzles = std::strtol(argv[i], &end, 10);
            // Rejects trailing characters ("12x"), an empty value (read as 0) and overflow, which
            // strtol clamps above the limit. The limit also keeps every seed within 32 bits.
            if (*end != '\0' || puzzles < 1 || puzzles > 10000000) return Usage();
        } else if (!arg.empty() && arg[0] != '-') {
            folder = arg;
        } else {
            return Usage();
        }
    }

    for (const Case& c : kCases) {
        std::string text;
        if (!ReadFile(folder + "/" + c.file, text)) {
            std::fprintf(stderr, "placement_bench: cannot read %s/%s\n", folder.c_str(), c.file);
            return 1;
        }
        WordTable table;
        CountedNotices parseNotices;
        ParseWordList(text, table, parseNotices);
        LetterGrid grid;
        ResetGrid(grid, c.rows, c.columns);

        std::vector<double> micros;
        micros.reserve(size_t(puzzles));
        double placedShare = 0;
        const long warmUp = std::min(puzzles, 50L);
        // Negative p marks warm-up runs, whose times are dropped below.
        for (long p = -warmUp; p < puzzles; ++p) {
            // The grid is reused, so the last puzzle's letters are cleared first, outside the
            // timed part.
            for (GridCell& cell : grid.cells) cell.letter = kEmptyCell;
            // Seeds start at 1 with the warm-up. With 2000 puzzles the warm-up takes 1 to 50 and
            // the measured runs 51 to 2050, so a rerun with the same count repeats the same
            // puzzles. With 10 puzzles the measured seeds are 11 to 20.
            RandomGenerator random(uint32_t(p + warmUp + 1));
            CountedNotices notices;
            const auto start = std::chrono::steady_clock::now();
            PlaceAndFill(table, grid, 0xFF, random, notices);
            const auto stop = std::chrono::steady_clock::now();
            if (p < 0) continue;
            micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
            // Sums one share per puzzle, divided by the puzzle count when printed; an empty word
            // table adds nothing instead of dividing by zero.
            if (table.count > 0) placedShare += double(table.placedCount) / table.count;
        }
        // A full sort isn't needed, only the middle element in its place. For 2000 times that is
        // index 1000, the upper of the two middle values. The list is never empty, as at least one
        // puzzle is required.
        std::nth_element(micros.begin(), micros.begin() + long(micros.size() / 2), micros.end());
        const double median = micros[micros.size() / 2];
        std::printf(
            "{\"case\": \"%s\", \"words\": %d, \"rows\": %d, \"columns\": %d, \"puzzles\": %ld, "
            "\"placedShare\": %.4f, \"medianMicroseconds\": %.2f}\n",
            c.name, int(table.count), c.rows, c.columns, puzzles, placedShare / double(puzzles), median);
    }
    return 0;
}
