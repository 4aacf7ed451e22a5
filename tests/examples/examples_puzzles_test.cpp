// The example puzzles the build writes beside the program. Each must open without a single box,
// and a teacher must get what the file promises: words that fit their grid, a list that shows
// every word, pictures the size of their box, short chimes that start and end in silence, and a
// print layout with a title that stays on the page. Sizes are estimated conservatively from the
// fonts' heights (the program measures the real fonts when it opens the puzzle).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "dib/PackedDib.h"
#include "document/ChunkDirectory.h"
#include "document/Records.h"
#include "engine/WordTable.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr Rect kPlayArea{0, 0, 640, 480};
constexpr Rect kPage{0, 0, 612, 792};

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> Puzzles(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::is_directory(folder)) return found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".qmz") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

struct CommandRun {
    int status = -1;
    std::string output;
};

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A puzzle file taken apart: its directory and the bytes of each chunk, checked to lie inside it.
struct PuzzleFile {
    std::string name;
    Bytes bytes;
    ChunkDirectory directory;

    std::span<const uint8_t> Chunk(int chunk) const {
        const ChunkEntry e = directory[chunk];
        if (uint64_t(e.offset) + e.length > bytes.size()) return {};
        return std::span<const uint8_t>(bytes).subspan(e.offset, e.length);
    }
    PuzzleRecord Record() const {
        auto c = Chunk(PuzzleRecordChunk);
        return c.size() == kPuzzleRecordSize ? DecodePuzzleRecord(c.first<kPuzzleRecordSize>()) : PuzzleRecord{};
    }
    PrintLayoutRecord Layout() const {
        auto c = Chunk(PrintLayoutRecordChunk);
        return c.size() == kPrintLayoutRecordSize ? DecodePrintLayoutRecord(c.first<kPrintLayoutRecordSize>())
                                                  : PrintLayoutRecord{};
    }
    std::string WordList() const {
        auto c = Chunk(WordListChunk);
        return std::string(c.begin(), std::find(c.begin(), c.end(), uint8_t(0)));
    }
};

bool Inside(const Rect& r, const Rect& area) {
    return !r.IsEmpty() && r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A font's height in pixels, on the large side: a positive height is the cell; a negative one is
// the character height, which the cell exceeds by the internal leading.
int PixelHeight(const LogFont& f) { return f.height > 0 ? f.height : (-f.height * 5 + 3) / 4; }
// The grid's cells are 1.2 times the larger of the widest letter and the text height; for these
// faces the height is the larger. Rounded up, so the estimate never gives more cells than the
// program will.
int CellEstimate(const LogFont& f) { return (PixelHeight(f) * 12 + 9) / 10; }

// The words of `table` that no allowed direction of a grid of the puzzle font's cells in `box`
// can hold.
std::vector<std::string> WordsThatDoNotFit(const WordTable& table, uint8_t directions, const LogFont& font,
                                           const Rect& box) {
    const int cell = CellEstimate(font);
    const int columns = box.Width() / cell;
    const int rows = box.Height() / cell;
    const bool across = (directions & 0x44) != 0;  // right or left
    const bool upDown = (directions & 0x11) != 0;  // up or down
    const bool diagonal = (directions & 0xAA) != 0;
    std::vector<std::string> misfits;
    for (int i = 1; i <= table.Count(); ++i) {
        const int n = int(table.Entry(i).Text().size());
        const bool fits =
            (across && n <= columns) || (upDown && n <= rows) || (diagonal && n <= std::min(rows, columns));
        if (!fits) misfits.emplace_back(table.Entry(i).Text());
    }
    return misfits;
}

class ExamplePuzzles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const fs::path& path : Puzzles(QM_EXAMPLES_DIR)) {
            PuzzleFile file;
            file.name = path.filename().string();
            file.bytes = ReadAll(path);
            file.directory = DecodeChunkDirectory(file.bytes);
            files_.push_back(std::move(file));
        }
    }
    static std::vector<PuzzleFile> files_;
};
std::vector<PuzzleFile> ExamplePuzzles::files_;

TEST_F(ExamplePuzzles, AtLeastEightAreBesideTheProgram) {
    EXPECT_GE(files_.size(), 8u) << "in " << QM_EXAMPLES_DIR;
    EXPECT_EQ(fs::path(QM_EXAMPLES_DIR), fs::path(QM_QUILLMAZE).parent_path() / "Puzzles");
}

TEST_F(ExamplePuzzles, OpenWithoutAnyMessage) {
    for (const PuzzleFile& file : files_) {
        const CommandRun run =
            RunCommand(Quoted(QM_QUILLMAZE) + " info " + Quoted(std::string(QM_EXAMPLES_DIR) + "/" + file.name));
        EXPECT_EQ(run.status, 0) << file.name << "\n" << run.output;
        EXPECT_NE(run.output.find("\"messages\":[]"), std::string::npos) << file.name << "\n" << run.output;
        EXPECT_NE(run.output.find("\"refused\":false"), std::string::npos) << file.name;
        EXPECT_EQ(run.output.find("\"puzzleRecord\":null"), std::string::npos) << file.name;
        EXPECT_EQ(run.output.find("\"printLayoutRecord\":null"), std::string::npos) << file.name;
    }
}

// The program itself, with its fonts and its placement: every word placed, no box raised (none
// for words that do not fit, none for a list that hides words), whatever the seed. The play area
// of each is saved as PNG for people to look at.
TEST_F(ExamplePuzzles, TheProgramPlacesEveryWordAndShowsNoBox) {
    const fs::path shots = test::OutputFolder() / "examples";
    fs::create_directories(shots);
    for (const PuzzleFile& file : files_) {
        SCOPED_TRACE(file.name);
        const std::string path = Quoted(std::string(QM_EXAMPLES_DIR) + "/" + file.name);
        auto table = std::make_unique<WordTable>();
        RecordingNotices notices;
        ParseWordList(file.WordList(), *table, notices);
        for (int seed : {1, 2, 3, 1000}) {
            const CommandRun run =
                RunCommand(Quoted(QM_QUILLMAZE) + " grid " + path + " --seed " + std::to_string(seed));
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find("\"messages\": []"), std::string::npos) << "seed " << seed << "\n" << run.output;
            EXPECT_NE(run.output.find("\"placedCount\": " + std::to_string(table->Count()) + ","), std::string::npos)
                << "seed " << seed;
        }
        const std::string stem = fs::path(file.name).stem().string();
        for (const char* key : {"", " --key"}) {
            const fs::path png = shots / (stem + (key[0] ? "-key.png" : "-render.png"));
            const CommandRun run = RunCommand(Quoted(QM_QUILLMAZE) + " render " + path + " -o " + Quoted(png.string()) +
                                              " --seed 7" + key);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_TRUE(fs::exists(png));
        }
    }
}

TEST_F(ExamplePuzzles, WordsNormaliseAndFitTheirGrid) {
    for (const PuzzleFile& file : files_) {
        SCOPED_TRACE(file.name);
        const PuzzleRecord r = file.Record();
        ASSERT_EQ(r.version, kCurrentRecordVersion);
        const std::string text = file.WordList();
        ASSERT_LE(text.size(), kMaxWordListText);
        auto table = std::make_unique<WordTable>();
        RecordingNotices notices;
        ParseWordList(text, *table, notices);
        EXPECT_TRUE(notices.notices.empty()) << notices.notices.front().text;
        EXPECT_GE(table->Count(), 12);
        EXPECT_LE(table->Count(), 30);
        // Every typed line is a word: none is dropped as too short or as a duplicate.
        EXPECT_EQ(table->Count(), int(std::count(text.begin(), text.end(), '\n')) + 1);

        EXPECT_EQ(WordsThatDoNotFit(*table, r.directions, r.puzzleFont, r.puzzleBox), std::vector<std::string>{});
    }
}

TEST_F(ExamplePuzzles, ListShowsEveryWordAndBoxesStayApart) {
    for (const PuzzleFile& file : files_) {
        SCOPED_TRACE(file.name);
        const PuzzleRecord r = file.Record();
        auto table = std::make_unique<WordTable>();
        RecordingNotices notices;
        ParseWordList(file.WordList(), *table, notices);
        ASSERT_LE(r.listStyle, 4);
        if (r.listStyle > 0) {
            // The fullest column's last slot must end inside the box, as the program checks.
            const int perColumn = (table->Count() + r.listStyle - 1) / r.listStyle;
            const int h = PixelHeight(r.listFont);
            EXPECT_LT(r.listBox.top + perColumn * h, r.listBox.bottom);
            // Each word stands on a base line the font's height read as points (at the screen's
            // 96 pixels per inch) below its slot's top; the last row's letters, descenders too,
            // must not be cut off by the box.
            const int baseline = PixelHeight(LogFont{.height = -(h * 96 + 71) / 72});
            EXPECT_LE(r.listBox.top + (perColumn - 1) * h + baseline + (h + 3) / 4, r.listBox.bottom);
        }
        EXPECT_TRUE(Inside(r.puzzleBox, kPlayArea));
        EXPECT_TRUE(Inside(r.listBox, kPlayArea));
        EXPECT_FALSE(Overlap(r.puzzleBox, r.listBox));
        if (!r.pictureBox.IsEmpty()) {
            EXPECT_TRUE(Inside(r.pictureBox, kPlayArea));
            EXPECT_FALSE(Overlap(r.pictureBox, r.puzzleBox));
            EXPECT_FALSE(Overlap(r.pictureBox, r.listBox));
        }
        EXPECT_NE(r.puzzleColour, r.backgroundColour);
        EXPECT_NE(r.listColour, r.backgroundColour);
    }
}

TEST_F(ExamplePuzzles, PicturesAreTrueColourAndFillTheirBox) {
    int withPicture = 0;
    for (const PuzzleFile& file : files_) {
        SCOPED_TRACE(file.name);
        const PuzzleRecord r = file.Record();
        const auto dib = file.Chunk(ScreenPictureChunk);
        EXPECT_EQ(dib.empty(), r.pictureBox.IsEmpty());
        if (dib.empty()) continue;
        ++withPicture;
        const std::optional<DibLayout> layout = ValidateDib(dib.data(), dib.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->header.bitCount, 24);
        EXPECT_EQ(layout->colourCount, 0u);
        EXPECT_EQ(layout->header.width, r.pictureBox.Width());
        EXPECT_EQ(layout->header.height, r.pictureBox.Height());  // bottom-up
        EXPECT_EQ(layout->bitsOffset + layout->bitsSize, dib.size());
        // Drawn, not blank: many colours.
        std::vector<uint32_t> colours;
        for (size_t i = layout->bitsOffset; i + 2 < dib.size(); i += 3 * 7)
            colours.push_back(uint32_t(dib[i]) | uint32_t(dib[i + 1]) << 8 | uint32_t(dib[i + 2]) << 16);
        std::sort(colours.begin(), colours.end());
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 200);
    }
    EXPECT_GE(withPicture, 3);
}

// 22,050 Hz, 16-bit mono PCM in a plain RIFF WAVE image.
struct Wave {
    bool ok = false;
    std::vector<int16_t> samples;
};

Wave ParseWave(std::span<const uint8_t> b) {
    Wave w;
    auto tag = [&](size_t at, const char* t) { return at + 4 <= b.size() && std::equal(t, t + 4, b.begin() + at); };
    if (b.size() < 44 || !tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data")) return w;
    if (ReadU32(b, 4) + 8 != b.size() || ReadU32(b, 16) != 16) return w;
    if (ReadU16(b, 20) != 1 || ReadU16(b, 22) != 1 || ReadU32(b, 24) != 22050 || ReadU32(b, 28) != 44100 ||
        ReadU16(b, 32) != 2 || ReadU16(b, 34) != 16)
        return w;
    const uint32_t data = ReadU32(b, 40);
    if (data % 2 != 0 || 44 + uint64_t(data) != b.size()) return w;
    for (size_t at = 44; at < b.size(); at += 2) w.samples.push_back(int16_t(ReadU16(b, at)));
    w.ok = true;
    return w;
}

TEST_F(ExamplePuzzles, SoundsAreShortChimesThatStartAndEndInSilence) {
    int withSounds = 0;
    for (const PuzzleFile& file : files_) {
        SCOPED_TRACE(file.name);
        const auto found = file.Chunk(FoundSoundChunk);
        const auto solved = file.Chunk(SolvedSoundChunk);
        EXPECT_EQ(found.empty(), solved.empty());
        if (found.empty()) continue;
        ++withSounds;
        struct Case {
            std::span<const uint8_t> bytes;
            double shortest, longest;
        };
        for (const Case& k : {Case{found, 0.2, 0.5}, Case{solved, 1.0, 2.0}}) {
            const Wave w = ParseWave(k.bytes);
            ASSERT_TRUE(w.ok);
            const double seconds = double(w.samples.size()) / 22050.0;
            EXPECT_GE(seconds, k.shortest);
            EXPECT_LE(seconds, k.longest);
            int peak = 0;
            for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
            EXPECT_GT(peak, 4000);   // audible
            EXPECT_LT(peak, 30000);  // never clipped
            // A click is a jump from or to silence: the first and last few samples stay near zero.
            for (size_t i = 0; i < 8; ++i) {
                EXPECT_LT(std::abs(int(w.samples[i])), 600) << "sample " << i;
                EXPECT_LT(std::abs(int(w.samples[w.samples.size() - 1 - i])), 600) << "from the end " << i;
            }
        }
    }
    EXPECT_GE(withSounds, 3);
}

TEST_F(ExamplePuzzles, PrintLayoutHasATitleAndStaysOnThePage) {
    for (const PuzzleFile& file : files_) {
        SCOPED_TRACE(file.name);
        const PrintLayoutRecord p = file.Layout();
        EXPECT_EQ(p.version, kCurrentRecordVersion);
        EXPECT_NE(p.title[0], '\0');
        EXPECT_NE(p.titleFont.faceName[0], '\0');
        EXPECT_TRUE(Inside(p.titleBox, kPage));
        EXPECT_TRUE(Inside(p.puzzleBox, kPage));
        EXPECT_TRUE(Inside(p.listBox, kPage));
        EXPECT_FALSE(Overlap(p.titleBox, p.puzzleBox));
        EXPECT_FALSE(Overlap(p.puzzleBox, p.listBox));
        ASSERT_GE(p.listStyle, 1);
        ASSERT_LE(p.listStyle, 4);
        auto table = std::make_unique<WordTable>();
        RecordingNotices notices;
        ParseWordList(file.WordList(), *table, notices);
        // The printed grid takes the cells of the layout's puzzle font in the layout's box, which
        // may be shaped otherwise than the screen's: every word must still fit it in its
        // directions.
        EXPECT_EQ(WordsThatDoNotFit(*table, p.directions, p.puzzleFont, p.puzzleBox), std::vector<std::string>{});
        const int perColumn = (table->Count() + p.listStyle - 1) / p.listStyle;
        EXPECT_LT(p.listBox.top + perColumn * PixelHeight(p.listFont), p.listBox.bottom);
    }
}

TEST_F(ExamplePuzzles, TheGeneratorWritesTheSameBytesEveryTime) {
    test::TempDir again;
    const CommandRun run = RunCommand(Quoted(QM_EXAMPLEGEN) + " " + Quoted(again.Path().string()) + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<fs::path> written = Puzzles(again.Path());
    ASSERT_EQ(written.size(), files_.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].filename().string(), files_[i].name);
        EXPECT_TRUE(ReadAll(written[i]) == files_[i].bytes) << files_[i].name << " differs";
    }
}

}  // namespace
}  // namespace qm
