#include "Layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "base/Arith.h"
#include "base/Notices.h"
#include "document/DefaultPrintLayout.h"
#include "engine/LetterGrid.h"
#include "engine/WordTable.h"
#include "pages/PageComposition.h"
#include "pages/PageMargins.h"
#include "pages/PageUnits.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "puzzle/DrawingGeometry.h"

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

// The printable areas of A4 and US Letter paper as the PDF printer reports them (10 points of
// each edge left blank), in millimetres. The layout's points are the same on every paper, but the
// margins and the border follow the paper: an example must print well on both.
struct Paper {
    const char* name;
    int32_t widthMm;
    int32_t heightMm;
    Rect Page() const { return qm::PageRectFromMillimetres(widthMm, heightMm); }
};
constexpr Paper kPapers[] = {{"A4", 203, 290}, {"Letter", 209, 272}};

// Air between the border's innermost line and anything on the page.
constexpr int32_t kBorderAir = 8;

// How far inside the border's rectangle its innermost line ends: the single line's own width,
// or three lines (or a patterned band) of which the thin last one lies 10 points in.
int32_t BorderDepth(uint16_t style) { return style == 1 ? 1 : 11; }

// Where a page's title, grid and list may go on `page`: inside the border's innermost line with
// some air, or inside the margins on a page without a border.
Rect ContentArea(const Rect& page, uint16_t borderStyle) {
    const Rect m = qm::MarginRect(page, qm::PageMargins{});
    const int32_t in = borderStyle == 0 ? 0 : qm::kBorderInset + BorderDepth(borderStyle) + kBorderAir;
    return {m.left + in, m.top + in, m.right - in, m.bottom - in};
}

// What suits every paper, centred halfway between the papers' middles, so that the page sits
// nearly in the middle of each.
Rect SharedContentArea(uint16_t borderStyle) {
    Rect area{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    int64_t middles = 0;
    for (const Paper& paper : kPapers) {
        const Rect a = ContentArea(paper.Page(), borderStyle);
        area = {std::max(area.left, a.left), std::max(area.top, a.top), std::min(area.right, a.right),
                std::min(area.bottom, a.bottom)};
        middles += paper.Page().right;
    }
    const int32_t middle = int32_t(middles / (2 * int64_t(std::size(kPapers))));
    const int32_t half = std::max(0, std::min(middle - area.left, area.right - middle));
    return {middle - half, area.top, middle + half, area.bottom};
}

// A font selected into a fresh context of the screen, released with the context.
class MeasuringContext {
public:
    explicit MeasuringContext(const LogFont& font)
        : dc_(pf::CreateMemoryDc(nullptr)), font_(pf::CreateFontIndirect(font)), selected_(dc_.get(), font_.get()) {}

    pf::Dc dc() const { return dc_.get(); }

private:
    pf::OwnedDc dc_;
    pf::OwnedFont font_;
    pf::ScopedSelect<pf::Font> selected_;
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
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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
    const pf::OwnedDc dc(pf::CreateMemoryDc(nullptr));
    return pf::GetDeviceCaps(dc.get(), pf::LOGPIXELSY);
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

// The cells SizeGrid lays into `box`: as many whole cells as fit, centred in it.
Rect GridExtent(const Rect& box, const GridSize& g) {
    const int32_t width = g.columns * g.cell, height = g.rows * g.cell;
    const int32_t left = box.left + (box.Width() - width) / 2, top = box.top + (box.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

// Where the words of a column list print: each in its slot as the program gives the slots, from
// the slot's left (a found word starts there with its mark) to the end of the word with the
// mark, and down to the descenders of the lowest row.
Rect ListInk(const Rect& box, int columns, const LogFont& font, bool lowerCase, const std::vector<std::string>& words) {
    if (columns < 1 || words.empty()) return {};
    qm::WordTable table;
    std::string text;
    for (const std::string& word : words) text += word + "\r\n";
    qm::RecordingNotices notices;
    qm::ParseWordList(text, table, notices);
    for (int i = 1; i <= table.Count(); ++i) table.Entry(i).placed = true;
    table.placedCount = int16_t(table.Count());
    const int h = TextHeight(font);
    qm::AssignListColumns(table, box, columns, h);
    pf::TextMetrics drawn;
    {
        MeasuringContext m(font);
        pf::GetTextMetrics(m.dc(), drawn);
    }
    Rect ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 1; i <= table.Count(); ++i) {
        const Rect& slot = table.Entry(i).listRect;
        const int width = MeasureText(font, "  *" + Shown(std::string(table.Entry(i).Text()), lowerCase)).cx;
        ink = {std::min(ink.left, slot.left), std::min(ink.top, slot.top), std::max(ink.right, slot.left + width),
               std::max(ink.bottom, slot.top + h + drawn.descent)};
    }
    return ink;
}

// Every word must fit the grid in one of the allowed directions, and the words must leave the
// grid room: a crowded grid risks words that find no place.
void CheckWordsFit(const GridSize& grid, uint8_t directions, const std::vector<std::string>& words,
                   const std::string& what, std::vector<std::string>& problems) {
    const bool straight = (directions & (kUp | kDown | kLeft | kRight)) != 0;
    const bool across = (directions & (kLeft | kRight)) != 0;
    const bool down = (directions & (kUp | kDown)) != 0;
    const bool diagonal = (directions & (kUpRight | kDownRight | kDownLeft | kUpLeft)) != 0;
    int letters = 0;
    for (const std::string& word : words) {
        const int n = int(word.size());
        letters += n;
        const bool fits = (across && n <= grid.columns) || (down && n <= grid.rows) ||
                          (diagonal && n <= std::min(grid.rows, grid.columns));
        if (!fits || (!straight && !diagonal))
            problems.push_back(what + word + " does not fit a " + std::to_string(grid.columns) + " x " +
                               std::to_string(grid.rows) + " grid in its directions");
    }
    const int cells = grid.rows * grid.columns;
    if (cells == 0 || letters * 100 > cells * 62)
        problems.push_back(what + std::to_string(letters) + " letters crowd " + std::to_string(cells) + " cells");
}

// Each of `inks` on the Print Layout's page must lie inside the content area of every paper.
void CheckOnPapers(const std::vector<std::pair<std::string, Rect>>& inks, uint16_t borderStyle,
                   std::vector<std::string>& problems) {
    const std::string limit = borderStyle != 0 ? "the border's inner line (with air)" : "the margins";
    for (const Paper& paper : kPapers) {
        const Rect area = ContentArea(paper.Page(), borderStyle);
        for (const auto& [name, ink] : inks)
            if (!ink.IsEmpty() && !Inside(ink, area))
                problems.push_back("the Print Layout page: " + name + " " + Show(ink) + " runs past " + limit + " " +
                                   Show(area) + " on " + paper.name + " paper");
    }
}

}  // namespace

qm::Size MeasureText(const LogFont& font, std::string_view text) {
    MeasuringContext m(font);
    return pf::GetTextExtent(m.dc(), text);
}

GridSize MeasureGrid(const qm::PuzzleRecord& record) { return MeasureGrid(record.puzzleFont, record.puzzleBox); }

GridSize MeasureGrid(const LogFont& font, const Rect& box) {
    MeasuringContext m(MeasuringFont(font));
    pf::TextMetrics tm;
    pf::GetTextMetrics(m.dc(), tm);
    int widest = -1;
    for (char c = 'A'; c <= 'z'; ++c) {
        if (c > 'Z' && c < 'a') continue;
        widest = std::max(widest, int(pf::GetTextExtent(m.dc(), std::string_view(&c, 1)).cx));
    }
    // The program's own sizing of its grid from these measures.
    const qm::GridShape shape = qm::FitGrid(box, qm::FontMeasure{qm::Low16(widest), qm::Low16(tm.height)});
    GridSize g;
    g.cell = shape.cell;
    g.columns = shape.columns;
    g.rows = shape.rows;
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
    CheckWordsFit(grid, record.directions, words, "", problems);
    for (const std::string& word : words) {
        for (const std::string& other : words) {
            if (&other == &word) continue;
            const std::string reversed(other.rbegin(), other.rend());
            if (other.find(word) != std::string::npos || reversed.find(word) != std::string::npos)
                problems.push_back(word + " is spelled inside " + other);
        }
    }

    const bool lower = record.lowerCase == 1;
    if (record.listStyle == 0) {
        for (const std::string& word : words) {
            const int width = MeasureText(record.listFont, " * " + Shown(word, lower)).cx;
            if (width + kScrollingListMargin > record.listBox.Width())
                problems.push_back("the scrolling list is too narrow for " + word);
        }
    } else if (record.listStyle <= 4) {
        CheckColumns(record.listBox, record.listStyle, record.listFont, lower, words, "the list", ScreenPixelsPerInch(),
                     problems);
    } else {
        problems.push_back("list style " + std::to_string(record.listStyle) + " is not offered");
    }
    const bool hasPicture = puzzle.picture != PictureKind::None;
    if (hasPicture != !record.pictureBox.IsEmpty()) problems.push_back("picture and picture box disagree");
    CheckBoxes({{"the puzzle box", record.puzzleBox},
                {"the list box", record.listBox},
                {"the picture box", record.pictureBox}},
               kPlayArea, "play area", problems);
    return problems;
}

qm::PrintLayoutRecord MakePrintLayout(const ExamplePuzzle& puzzle, const qm::PuzzleRecord& record,
                                      const std::vector<std::string>& words) {
    const std::string title = ToCp1252(puzzle.print.title);
    qm::PrintLayoutRecord layout =
        qm::BuildDefaultPrintLayout(record, title, MeasureText(qm::DefaultTitleFont(), title));
    layout.titleFont = MakeLogFont(puzzle.print.titleFont);
    layout.borderStyle = puzzle.print.borderStyle;
    layout.gridLines = puzzle.print.gridLines;
    layout.printListBox = puzzle.print.printListBox;

    // The default centres everything on a Letter page without margins or a border; here it all
    // goes inside the border's innermost line (or the margins) of A4 and Letter paper alike.
    const bool bordered = layout.borderStyle != 0;
    const Rect area = SharedContentArea(layout.borderStyle);
    const int32_t middle = area.left + area.Width() / 2;
    const qm::Size extent = MeasureText(layout.titleFont, title);

    // The layout's puzzle font sizes the printed grid; the default copies the screen's, so the
    // printed grid has the screen's cells. A screen grid wider than the area prints with fewer
    // columns and as many more rows as keep its number of cells; one that leaves the list no
    // room below, with fewer rows and as many more columns as the area allows.
    const GridSize screen = MeasureGrid(layout.puzzleFont, record.puzzleBox);
    const int cell = std::max(screen.cell, 1);
    const int widest = area.Width() / cell;
    const int cells = screen.rows * screen.columns;
    const int narrowest = std::min(screen.columns, widest);
    auto ceilDiv = [](int a, int b) { return b > 0 ? a / b + (a % b != 0 ? 1 : 0) : 0; };
    const int32_t lowestGridTop = area.top + extent.cy + 16;

    // The list goes under the grid (a tall grid would push the default's list box over it), just
    // tall enough, in the default's columns or as few more as show every word (fewer when the
    // narrower page leaves them too little width), in the middle of the band the default gives
    // it unless the grid reaches into that band.
    const bool lower = layout.lowerCase == 1;
    const int h = TextHeight(layout.listFont);
    const int n = int(words.size());
    std::vector<int> columnChoices;
    for (int c = std::max<int>(layout.listStyle, 1); c <= 4; ++c) columnChoices.push_back(c);
    for (int c = std::max<int>(layout.listStyle, 1) - 1; c >= 1; --c) columnChoices.push_back(c);
    bool placed = false;
    for (int rows = std::min(ceilDiv(cells, narrowest), 80); rows >= 1 && !placed; --rows) {
        const int columns = std::clamp(ceilDiv(cells, rows), narrowest, std::max(widest, 1));
        const int32_t width = columns * cell, height = rows * cell;
        const int32_t top = std::max(132 + (396 - height) / 2, lowestGridTop);
        layout.puzzleBox = {middle - width / 2, top, middle - width / 2 + width, top + height};
        for (const int listColumns : columnChoices) {
            if (placed) break;
            const int listRows = ceilDiv(n, listColumns);
            const int listHeight = listRows * h + h / 2 + 4;
            const int32_t listTop = std::max(layout.puzzleBox.bottom + 18, 528 + (area.bottom - 528 - listHeight) / 2);
            const Rect box{area.left, listTop, area.right, listTop + listHeight};
            if (box.bottom <= area.bottom &&
                ColumnsFit(box, listColumns, layout.listFont, lower, words, kPointsPerInch)) {
                layout.listStyle = uint16_t(listColumns);
                layout.listBox = box;
                placed = true;
            }
        }
    }

    // The title centred over the grid: on a bordered page between the border's innermost line
    // and the grid, otherwise in the default's band at the top of the page.
    const int32_t bandTop = bordered ? area.top - kBorderAir : 0;
    const int32_t bandBottom = bordered ? layout.puzzleBox.top : 132;
    const int32_t top = std::max(area.top, bandTop + std::max(0, (bandBottom - bandTop - extent.cy) / 2));
    const int32_t left = middle - extent.cx / 2;
    layout.titleBox = {left, top, left + extent.cx, top + extent.cy};
    return layout;
}

std::vector<std::string> CheckPrintLayout(const qm::PrintLayoutRecord& layout, const std::vector<std::string>& words) {
    std::vector<std::string> problems;
    const bool lower = layout.lowerCase == 1;
    const int columns = std::max<int>(layout.listStyle, 1);
    CheckColumns(layout.listBox, columns, layout.listFont, lower, words, "the printed list", kPointsPerInch, problems);
    CheckBoxes({{"the printed title", layout.titleBox},
                {"the printed puzzle", layout.puzzleBox},
                {"the printed list", layout.listBox}},
               kPage, "page", problems);
    if (layout.title[0] == '\0') problems.push_back("the print layout has no title");

    // The printed grid has the cells of the layout's own puzzle font in the layout's box.
    const GridSize grid = MeasureGrid(layout.puzzleFont, layout.puzzleBox);
    CheckWordsFit(grid, layout.directions, words, "the printed grid: ", problems);
    std::vector<std::pair<std::string, Rect>> inks = {
        {"the title", layout.titleBox},
        {"the grid", GridExtent(layout.puzzleBox, grid)},
        {"the list's words", ListInk(layout.listBox, columns, layout.listFont, lower, words)}};
    if (layout.gridLines == 0) inks.push_back({"the grid's frame", layout.puzzleBox});
    if (layout.printListBox != 0) inks.push_back({"the list's frame", layout.listBox});
    CheckOnPapers(inks, layout.borderStyle, problems);
    return problems;
}

std::vector<std::string> CheckAutomaticPage(const qm::PuzzleRecord& record, const std::vector<std::string>& words) {
    std::vector<std::string> problems;
    for (const Paper& paper : kPapers) {
        // The automatic page puts the screen's boxes onto the page as the printed page does.
        const Rect margins = qm::MarginRect(paper.Page(), qm::PageMargins{});
        const qm::ScreenPageBoxes boxes =
            qm::PlaceScreenPageBoxes(record.puzzleBox, record.listFont.height, int(words.size()), margins);
        const GridSize grid = MeasureGrid(record.puzzleFont, boxes.puzzleBox);
        const Rect list = ListInk(boxes.listBox, boxes.listStyle, record.listFont, record.lowerCase == 1, words);
        for (const auto& [name, ink] :
             std::vector<std::pair<std::string, Rect>>{{"the grid", GridExtent(boxes.puzzleBox, grid)},
                                                       {"the grid's frame", boxes.puzzleBox},
                                                       {"the list's words", list}})
            if (!Inside(ink, margins))
                problems.push_back(std::string("the automatic page: ") + name + " " + Show(ink) +
                                   " runs into the margins " + Show(margins) + " on " + paper.name + " paper");
    }
    return problems;
}

}  // namespace examples
