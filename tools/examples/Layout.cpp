#include "Layout.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/Arith.h"
#include "base/Notices.h"
#include "document/DefaultPrintLayout.h"
#include "engine/WordTable.h"
#include "platform/Gdi.h"

namespace examples {

namespace pf = qm::platform;
using qm::LogFont;
using qm::Rect;

namespace {

constexpr Rect kPlayArea{0, 0, 640, 480};
constexpr Rect kPage{0, 0, qm::kDefaultPageWidth, qm::kDefaultPageHeight};
// What a scrolling list needs beside its text: the border, the scroll bar and a little air.
constexpr int kScrollingListMargin = 26;
constexpr int kPointsPerInch = 72;
// Where the inner line of a page border lies on the default page, in layout points.
constexpr int32_t kBorderInnerTop = 64;

// A font selected into a fresh context of the screen, released with the context.
class MeasuringContext {
public:
    explicit MeasuringContext(const LogFont& font) : dc_(pf::CreateMemoryDc(nullptr)) {
        font_ = pf::CreateFontIndirect(font);
        old_ = pf::SelectFont(dc_, font_);
    }
    ~MeasuringContext() {
        pf::SelectFont(dc_, old_);
        pf::DeleteObject(font_);
        pf::DeleteDc(dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    pf::Dc dc() const { return dc_; }

private:
    pf::Dc dc_;
    pf::Font font_ = nullptr;
    pf::Font old_ = nullptr;
};

// Measuring takes only the height and the face of a record's font, as the program does.
LogFont MeasuringFont(const LogFont& font) {
    LogFont bare;
    bare.height = font.height;
    std::memcpy(bare.faceName, font.faceName, sizeof bare.faceName);
    return bare;
}

int TextHeight(const LogFont& font) {
    MeasuringContext m(MeasuringFont(font));
    pf::TextMetrics tm;
    pf::GetTextMetrics(m.dc(), tm);
    return tm.height;
}

bool Overlap(const Rect& a, const Rect& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

bool Inside(const Rect& r, const Rect& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::string Show(const Rect& r) {
    std::string text = "(";
    for (int32_t v : {r.left, r.top, r.right, r.bottom}) {
        if (text.size() > 1) text += ", ";
        text += std::to_string(v);
    }
    return text + ")";
}

std::string Shown(const std::string& word, bool lowerCase) { return qm::DisplayText(word, lowerCase); }

int ScreenPixelsPerInch() {
    pf::Dc dc = pf::CreateMemoryDc(nullptr);
    const int dpi = pf::GetDeviceCaps(dc, pf::LOGPIXELSY);
    pf::DeleteDc(dc);
    return dpi;
}

// The checks of a column list: the slot of the last row of the fullest column must end inside
// the box, and so must that row's letters. Each word is drawn on a base line as far below its
// slot's top as the font's height read as points is high at `pixelsPerInch` (72 on paper, where
// the page's units are points), so the letters of the last row reach below its slot. Every word,
// with the mark of a found word in front, must also stay inside its slot's width.
void CheckColumns(const Rect& box, int columns, const LogFont& font, bool lowerCase,
                  const std::vector<std::string>& words, const std::string& what, int pixelsPerInch,
                  std::vector<std::string>& problems) {
    const int n = int(words.size());
    const int h = TextHeight(font);
    const int fullest = n / columns + (n % columns != 0 ? 1 : 0);
    if (box.top + int64_t(fullest) * h >= box.bottom)
        problems.push_back(what + ": " + std::to_string(fullest) + " rows of " + std::to_string(h) +
                           " pixels do not fit the list box " + Show(box));
    LogFont inPoints = MeasuringFont(font);
    inPoints.height = -qm::MulDiv(font.height, pixelsPerInch, 72);
    pf::TextMetrics drawn;
    {
        MeasuringContext m(font);
        pf::GetTextMetrics(m.dc(), drawn);
    }
    const int64_t lastBottom = box.top + int64_t(fullest - 1) * h + TextHeight(inPoints) + drawn.descent;
    if (lastBottom > box.bottom)
        problems.push_back(what + ": the last row's letters reach " + std::to_string(lastBottom) +
                           ", below the list box " + Show(box));
    const int slot = box.Width() / columns - 8;
    for (const std::string& word : words) {
        const int width = MeasureText(font, "  *" + Shown(word, lowerCase)).cx;
        if (width > slot)
            problems.push_back(what + ": " + word + " is " + std::to_string(width) + " wide, its column slot " +
                               std::to_string(slot));
    }
}

// Whether the words fit when the list box is `box` in `columns` columns (no messages).
bool ColumnsFit(const Rect& box, int columns, const LogFont& font, bool lowerCase,
                const std::vector<std::string>& words, int pixelsPerInch) {
    std::vector<std::string> problems;
    CheckColumns(box, columns, font, lowerCase, words, "", pixelsPerInch, problems);
    return problems.empty();
}

void CheckBoxes(const std::vector<std::pair<std::string, Rect>>& boxes, const Rect& area, const std::string& areaName,
                std::vector<std::string>& problems) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].second.IsEmpty()) continue;
        if (!Inside(boxes[i].second, area))
            problems.push_back(boxes[i].first + " " + Show(boxes[i].second) + " leaves the " + areaName);
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (Overlap(boxes[i].second, boxes[j].second))
                problems.push_back(boxes[i].first + " and " + boxes[j].first + " overlap");
    }
}

}  // namespace

qm::Size MeasureText(const LogFont& font, std::string_view text) {
    MeasuringContext m(font);
    return pf::GetTextExtent(m.dc(), text);
}

GridSize MeasureGrid(const qm::PuzzleRecord& record) {
    MeasuringContext m(MeasuringFont(record.puzzleFont));
    pf::TextMetrics tm;
    pf::GetTextMetrics(m.dc(), tm);
    int widest = -1;
    for (char c = 'A'; c <= 'z'; ++c) {
        if (c > 'Z' && c < 'a') continue;
        widest = std::max(widest, int(pf::GetTextExtent(m.dc(), std::string_view(&c, 1)).cx));
    }
    GridSize g;
    g.cell = std::max(widest, tm.height) * 12 / 10;
    const int cell = std::max(g.cell, 1);
    g.columns = std::min(record.puzzleBox.Width() / cell, 80);
    g.rows = std::min(record.puzzleBox.Height() / cell, 80);
    return g;
}

std::vector<std::string> NormalisedWords(const ExamplePuzzle& puzzle, std::vector<std::string>& problems) {
    const std::string text = WordListText(puzzle);
    if (text.size() > qm::kMaxWordListText) problems.push_back("the word list is longer than 2,047 characters");
    auto table = std::make_unique<qm::WordTable>();
    qm::RecordingNotices notices;
    qm::ParseWordList(text, *table, notices);
    for (const qm::RecordedNotice& n : notices.notices) problems.push_back("the list raises \"" + n.text + "\"");
    if (size_t(table->Count()) != puzzle.words.size())
        problems.push_back("the list gives " + std::to_string(table->Count()) + " words for " +
                           std::to_string(puzzle.words.size()) + " lines");
    std::vector<std::string> words;
    for (int i = 1; i <= table->Count(); ++i) words.emplace_back(table->Entry(i).Text());
    return words;
}

std::vector<std::string> CheckScreenLayout(const ExamplePuzzle& puzzle, const qm::PuzzleRecord& record,
                                           const std::vector<std::string>& words) {
    std::vector<std::string> problems;
    const GridSize grid = MeasureGrid(record);
    const bool straight = (record.directions & (kUp | kDown | kLeft | kRight)) != 0;
    const bool across = (record.directions & (kLeft | kRight)) != 0;
    const bool down = (record.directions & (kUp | kDown)) != 0;
    const bool diagonal = (record.directions & (kUpRight | kDownRight | kDownLeft | kUpLeft)) != 0;
    int letters = 0;
    for (const std::string& word : words) {
        const int n = int(word.size());
        letters += n;
        const bool fits = (across && n <= grid.columns) || (down && n <= grid.rows) ||
                          (diagonal && n <= std::min(grid.rows, grid.columns));
        if (!fits || (!straight && !diagonal))
            problems.push_back(word + " does not fit a " + std::to_string(grid.columns) + " x " +
                               std::to_string(grid.rows) + " grid in its directions");
        for (const std::string& other : words) {
            if (&other == &word) continue;
            const std::string reversed(other.rbegin(), other.rend());
            if (other.find(word) != std::string::npos || reversed.find(word) != std::string::npos)
                problems.push_back(word + " is spelled inside " + other);
        }
    }
    // A crowded grid risks words that find no place.
    const int cells = grid.rows * grid.columns;
    if (cells == 0 || letters * 100 > cells * 62)
        problems.push_back(std::to_string(letters) + " letters crowd " + std::to_string(cells) + " cells");

    const bool lower = record.lowerCase == 1;
    if (record.listStyle == 0) {
        for (const std::string& word : words) {
            const int width = MeasureText(record.listFont, " * " + Shown(word, lower)).cx;
            if (width + kScrollingListMargin > record.listBox.Width())
                problems.push_back("the scrolling list is too narrow for " + word);
        }
    } else if (record.listStyle <= 4) {
        CheckColumns(record.listBox, record.listStyle, record.listFont, lower, words, "the list",
                     ScreenPixelsPerInch(), problems);
    } else {
        problems.push_back("list style " + std::to_string(record.listStyle) + " is not offered");
    }
    const bool hasPicture = puzzle.picture != PictureKind::None;
    if (hasPicture != !record.pictureBox.IsEmpty()) problems.push_back("picture and picture box disagree");
    CheckBoxes({{"the puzzle box", record.puzzleBox}, {"the list box", record.listBox},
                {"the picture box", record.pictureBox}},
               kPlayArea, "play area", problems);
    return problems;
}

qm::PrintLayoutRecord MakePrintLayout(const ExamplePuzzle& puzzle, const qm::PuzzleRecord& record,
                                      const std::vector<std::string>& words) {
    const std::string title = puzzle.print.title;
    qm::PrintLayoutRecord layout =
        qm::BuildDefaultPrintLayout(record, title, MeasureText(qm::DefaultTitleFont(), title));

    // The example's own title font, centred the way the default centres its title.
    layout.titleFont = MakeLogFont(puzzle.print.titleFont);
    const qm::Size extent = MeasureText(layout.titleFont, title);
    const int32_t left = 306 - extent.cx / 2;
    // A page border runs across the default's title band, so a bordered page centres its title
    // between the border's inner edge and the grid instead.
    const bool bordered = puzzle.print.borderStyle != 0;
    const int32_t bandTop = bordered ? kBorderInnerTop : 0;
    const int32_t bandBottom = bordered ? layout.puzzleBox.top : 132;
    const int32_t top = bandTop + std::max(0, (bandBottom - bandTop - extent.cy) / 2);
    layout.titleBox = {left, top, left + extent.cx, top + extent.cy};
    layout.borderStyle = puzzle.print.borderStyle;
    layout.gridLines = puzzle.print.gridLines;
    layout.printListBox = puzzle.print.printListBox;

    // The default list box has the grid's height and is at least ten times the font height per
    // column wide: a tall grid pushes it over the grid, and a frame printed around it would
    // mostly hold air. The list goes under the grid instead, a quarter inch inside the half-inch
    // margins where a page border runs, just tall enough, with as few columns (from the
    // default's on) as show every word.
    const bool lower = layout.lowerCase == 1;
    const int h = TextHeight(layout.listFont);
    const int n = int(words.size());
    for (int columns = std::max<int>(layout.listStyle, 1); columns <= 4; ++columns) {
        const int rows = n / columns + (n % columns != 0 ? 1 : 0);
        const int height = rows * h + h / 2 + 4;
        const int32_t listTop = std::max(layout.puzzleBox.bottom + 18, 528 + (264 - height) / 2);
        const Rect box{54, listTop, 558, listTop + height};
        if (box.bottom <= kPage.bottom - 54 && ColumnsFit(box, columns, layout.listFont, lower, words, kPointsPerInch)) {
            layout.listStyle = uint16_t(columns);
            layout.listBox = box;
            break;
        }
    }
    return layout;
}

std::vector<std::string> CheckPrintLayout(const qm::PrintLayoutRecord& layout, const std::vector<std::string>& words) {
    std::vector<std::string> problems;
    CheckColumns(layout.listBox, std::max<int>(layout.listStyle, 1), layout.listFont, layout.lowerCase == 1, words,
                 "the printed list", kPointsPerInch, problems);
    CheckBoxes({{"the printed title", layout.titleBox}, {"the printed puzzle", layout.puzzleBox},
                {"the printed list", layout.listBox}},
               kPage, "page", problems);
    if (layout.title[0] == '\0') problems.push_back("the print layout has no title");
    return problems;
}

}  // namespace examples
