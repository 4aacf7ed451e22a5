// The example puzzles printed as a teacher prints them, with `quillmaze print` on the default
// printer's paper: the Print Layout's page, puzzle and solution, must keep all its ink inside the
// inner line of its page border, and the border must lie whole on the page; the automatic page
// must keep its ink inside the page margins, under the file's name as its title. The pages are
// left as PNG for people to look at.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "document/ChunkDirectory.h"
#include "document/Records.h"
#include "pages/PageMargins.h"
#include "support/PdfPages.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::Page;
using test::Paper;

// Where the printed page draws its border: 20 points inside the margins.
constexpr int32_t kBorderInset = 20;
// How far inside the border's rectangle its innermost line ends, in points: one thin line, or
// three lines of which the thin one is 10 points in; a point more for the line's own width.
int32_t InnerEdge(int borderStyle) { return borderStyle == 2 || borderStyle == 3 ? 11 : 1; }
// The lines of a border (their offset inside its rectangle and half their width, in points).
struct BorderLine {
    double offset;
    double halfWidth;
};
std::vector<BorderLine> BorderLines(int borderStyle) {
    if (borderStyle == 2 || borderStyle == 3) return {{0, 2}, {6, 1}, {10, 0.5}};
    if (borderStyle == 1) return {{0, 0.5}};
    return {};
}
// The rounded corners of style 3 turn inside this square at each corner of the border.
constexpr int32_t kCornerSquare = 20;

// Every example, or only the one QM_EXAMPLE names (its file's stem): CTest runs one process per
// example side by side. A name with no file gives none, which the test refuses.
std::vector<fs::path> Puzzles() {
    std::vector<fs::path> found;
    if (const char* only = std::getenv("QM_EXAMPLE"); only && *only) {
        const fs::path path = fs::path(QM_EXAMPLES_DIR) / (std::string(only) + ".qmz");
        if (fs::is_regular_file(path)) found.push_back(path);
        return found;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(QM_EXAMPLES_DIR))
        if (e.path().extension() == ".qmz") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

PrintLayoutRecord LayoutOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const ChunkEntry e = DecodeChunkDirectory(bytes)[PrintLayoutRecordChunk];
    if (e.length != kPrintLayoutRecordSize || uint64_t(e.offset) + e.length > bytes.size()) return {};
    return DecodePrintLayoutRecord(
        std::span<const uint8_t, kPrintLayoutRecordSize>(bytes.data() + e.offset, kPrintLayoutRecordSize));
}

bool Print(const fs::path& puzzle, const std::string& pdf, bool layout, bool solution) {
    std::string command = std::string("'") + QM_QUILLMAZE + "' print '" + puzzle.string() + "' -o '" + pdf +
                          "' --seed 3" + (layout ? " --layout" : "") + (solution ? " --solution" : "");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(pdf);
}

// A rectangle of the rendering in pixels: inclusive left and top, exclusive right and bottom.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The pixels a rectangle of page points covers, its right and bottom edges included.
PixelRect ToPixels(const Paper& paper, const Rect& r) {
    return {paper.X(r.left), paper.Y(r.top), paper.X(r.right) + 1, paper.Y(r.bottom) + 1};
}

// A pixel of the rendering back in page points (as near as the rendering tells).
int PointX(const Paper& paper, int x) { return int((x * 72.0 / test::kDpi - paper.originX) * 254.0 / 72.0 / 3.5); }
int PointY(const Paper& paper, int y) { return int((y * 72.0 / test::kDpi - paper.originY) * 254.0 / 72.0 / 3.5); }

// How many inked pixels lie outside `allowed` (and outside what `alsoAllowed` accepts), and the
// rectangle round them in page points.
template <typename Also>
std::pair<int, std::string> InkOutside(const Page& page, const Paper& paper, const PixelRect& allowed,
                                       Also alsoAllowed) {
    int n = 0;
    PixelRect around{page.width, page.height, -1, -1};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            if (!page.Ink(x, y) || allowed.Holds(x, y) || alsoAllowed(x, y)) continue;
            ++n;
            around = {std::min(around.left, x), std::min(around.top, y), std::max(around.right, x),
                      std::max(around.bottom, y)};
        }
    const std::string where =
        "(" + std::to_string(PointX(paper, around.left)) + ", " + std::to_string(PointY(paper, around.top)) + ", " +
        std::to_string(PointX(paper, around.right)) + ", " + std::to_string(PointY(paper, around.bottom)) + ")";
    return {n, where};
}

class ExamplePrintedPages : public ::testing::Test {
protected:
    // The print dialog that measures the paper answers as queued, never waiting for a person.
    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { platform::ResetPlatformState(); }
    test::TempDir pdfs_;
};

TEST_F(ExamplePrintedPages, TheLayoutPageStaysInsideItsBorderAndTheAutomaticPageInsideTheMargins) {
    const std::vector<fs::path> puzzles = Puzzles();
    ASSERT_FALSE(puzzles.empty());
    Paper paper;
    for (const fs::path& puzzle : puzzles) {
        const std::string stem = puzzle.stem().string();
        SCOPED_TRACE(stem);
        const PrintLayoutRecord layout = LayoutOf(puzzle);
        ASSERT_EQ(layout.version, kCurrentRecordVersion);
        for (const bool solution : {false, true}) {
            const std::string kind = solution ? "-solution" : "";
            const std::string layoutPdf = pdfs_.File(stem + "-layout" + kind + ".pdf");
            const std::string screenPdf = pdfs_.File(stem + "-automatic" + kind + ".pdf");
            ASSERT_TRUE(Print(puzzle, layoutPdf, true, solution));
            ASSERT_TRUE(Print(puzzle, screenPdf, false, solution));
            if (paper.page.IsEmpty()) paper = test::PaperOf(layoutPdf, pdfs_.File("measure.pdf"));
            ASSERT_FALSE(paper.page.IsEmpty());
            const Rect margins = MarginRect(paper.page, PageMargins{});

            // The layout page: nothing but the border outside its innermost line.
            const Page page = test::Render(layoutPdf, "example-" + stem + "-layout" + kind);
            ASSERT_GT(page.width, 0);
            const Rect border{margins.left + kBorderInset, margins.top + kBorderInset, margins.right - kBorderInset,
                              margins.bottom - kBorderInset};
            const int32_t in = InnerEdge(layout.borderStyle);
            const PixelRect inner =
                ToPixels(paper, {border.left + in, border.top + in, border.right - in, border.bottom - in});
            const std::vector<BorderLine> lines = BorderLines(layout.borderStyle);
            const double pixelsPerPoint = double(test::kDpi) / 72.0;
            auto onBorder = [&](int x, int y) {
                for (const BorderLine& line : lines) {
                    const double reach = (line.halfWidth + 1) * pixelsPerPoint;
                    const double l = paper.X(border.left) + line.offset * pixelsPerPoint;
                    const double r = paper.X(border.right) - line.offset * pixelsPerPoint;
                    const double t = paper.Y(border.top) + line.offset * pixelsPerPoint;
                    const double b = paper.Y(border.bottom) - line.offset * pixelsPerPoint;
                    const bool alongX = x >= l - reach && x <= r + reach;
                    const bool alongY = y >= t - reach && y <= b + reach;
                    if ((std::abs(x - l) <= reach || std::abs(x - r) <= reach) && alongY) return true;
                    if ((std::abs(y - t) <= reach || std::abs(y - b) <= reach) && alongX) return true;
                }
                if (layout.borderStyle != 3) return false;
                const int corner = int(kCornerSquare * pixelsPerPoint);
                const bool nearX =
                    std::abs(x - paper.X(border.left)) < corner || std::abs(x - paper.X(border.right)) < corner;
                const bool nearY =
                    std::abs(y - paper.Y(border.top)) < corner || std::abs(y - paper.Y(border.bottom)) < corner;
                return nearX && nearY;
            };
            const auto [stray, where] = InkOutside(page, paper, inner, onBorder);
            EXPECT_EQ(stray, 0) << "layout page" << kind << ": ink outside the border's inner line, in " << where
                                << " on a page of " << paper.page.right << " x " << paper.page.bottom << " points";
            // The border whole on the page: each side's outer line inked from corner to corner.
            if (!lines.empty()) {
                const int from = paper.X(border.left + kCornerSquare), to = paper.X(border.right - kCornerSquare);
                const int down = paper.Y(border.top + kCornerSquare), up = paper.Y(border.bottom - kCornerSquare);
                EXPECT_GT(test::InkAlongRow(page, from, to, paper.Y(border.top)), 0.98) << "top" << kind;
                EXPECT_GT(test::InkAlongRow(page, from, to, paper.Y(border.bottom)), 0.98) << "bottom" << kind;
                EXPECT_GT(test::InkAlongColumn(page, paper.X(border.left), down, up), 0.98) << "left" << kind;
                EXPECT_GT(test::InkAlongColumn(page, paper.X(border.right), down, up), 0.98) << "right" << kind;
            }

            // The automatic page's title is the file's name, blanks and all.
            EXPECT_NE(test::Output("pdftotext -l 1 '" + screenPdf + "' -").find(stem), std::string::npos)
                << "the title of the automatic page" << kind;
            // The automatic page: everything inside the margins.
            const Page automatic = test::Render(screenPdf, "example-" + stem + "-automatic" + kind);
            ASSERT_GT(automatic.width, 0);
            const auto [outside, at] =
                InkOutside(automatic, paper, ToPixels(paper, margins), [](int, int) { return false; });
            EXPECT_EQ(outside, 0) << "automatic page" << kind << ": ink in the margins, in " << at;
        }
    }
}

}  // namespace
}  // namespace qm
