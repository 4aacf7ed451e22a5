#include "document/DefaultPrintLayout.h"

#include <algorithm>
#include <cstring>

#include "base/Arith.h"

namespace qm {

namespace {

// Each edge on its own, as the page's margins of 5 points allow.
void ClampToPage(Rect& r) {
    if (r.left < 0) r.left = 5;
    if (r.right > kDefaultPageWidth) r.right = kDefaultPageWidth - 5;
    if (r.top < 0) r.top = 5;
    if (r.bottom > kDefaultPageHeight) r.bottom = kDefaultPageHeight - 5;
}

// Moves `r` by (dx, dy). The box comes from the file and may be of any size, so each edge is
// computed wide and cut to 32 bits: a far edge wraps instead of overflowing.
void MoveBy(Rect& r, int64_t dx, int64_t dy) {
    r.left = Low32(r.left + dx);
    r.right = Low32(r.right + dx);
    r.top = Low32(r.top + dy);
    r.bottom = Low32(r.bottom + dy);
}

// Centres `r` across the page and in the band [bandTop, bandTop + bandHeight) down it.
void CentreInBand(Rect& r, int32_t bandTop, int32_t bandHeight) {
    int32_t w = Low16(int64_t(r.right) - r.left);
    int32_t h = Low32(int64_t(r.bottom) - r.top);
    MoveBy(r, Low32((kDefaultPageWidth - w) / 2 - int64_t(r.left)), 0);
    MoveBy(r, 0, Low32(bandTop + (int64_t(bandHeight) - h) / 2 - r.top));
}

void CopyFontBasics(LogFont& to, const LogFont& from) {
    to.height = from.height;
    to.weight = from.weight;
    std::memcpy(to.faceName, from.faceName, sizeof to.faceName);
    to.faceName[sizeof to.faceName - 1] = '\0';
}

}  // namespace

std::string FileTitleBeforeDot(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.find('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

LogFont DefaultTitleFont() {
    LogFont f;
    f.height = 18;
    f.weight = 0;
    std::memcpy(f.faceName, "Arial", 6);
    return f;
}

PrintLayoutRecord BuildDefaultPrintLayout(const PuzzleRecord& p, std::string_view title, Size titleExtent) {
    PrintLayoutRecord r;
    r.version = kCurrentRecordVersion;
    CopyFontBasics(r.puzzleFont, p.puzzleFont);
    r.directions = p.directions;
    r.listStyle = p.listStyle == 0 ? 3 : p.listStyle;
    CopyFontBasics(r.listFont, p.listFont);
    r.hintMode = p.hintMode;
    r.hintWeight = p.hintWeight;
    r.lowerCase = p.lowerCase;
    r.pictureBox = p.pictureBox;
    r.puzzleColour = 0;
    r.listColour = 0;
    r.backgroundColour = 0xFFFFFF;

    Rect box = p.puzzleBox;
    CentreInBand(box, 132, 396);
    ClampToPage(box);
    r.puzzleBox = box;

    Rect list = r.puzzleBox;
    MoveBy(list, -int64_t(list.left), 0);
    int64_t wanted = int64_t(r.listFont.height) * r.listStyle * 10;
    if (list.right < wanted) list.right = Low32(wanted);
    CentreInBand(list, 528, 264);
    ClampToPage(list);
    r.listBox = list;

    size_t n = std::min(title.size(), kTitleSize - 1);
    std::memcpy(r.title, title.data(), n);
    r.title[n] = '\0';
    r.titleFont = DefaultTitleFont();
    int32_t left = Low32(306 - int64_t(titleExtent.cx) / 2);
    int32_t top = Low32((132 - int64_t(titleExtent.cy)) / 2);
    r.titleBox = {left, top, Low32(int64_t(left) + titleExtent.cx), Low32(int64_t(top) + titleExtent.cy)};

    r.borderStyle = 0;
    r.borderPattern = 1;
    for (Rect& b : r.pictureBoxes) b = Rect{};
    return r;
}

}  // namespace qm
