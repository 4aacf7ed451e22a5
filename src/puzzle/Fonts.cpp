/*
 * Measures fonts for sizing the grid and the list, and prepares font descriptions for drawing. A
 * font is picked from the records by number, reduced to its height and face, and selected into a
 * context just long enough to be measured. What comes back is the widest letter and the line
 * height, or one letter's width. A missing record, an unknown number or a missing context gives no
 * value or a width of 0, so callers must be ready for that.
 */
#include "puzzle/Fonts.h"

#include <algorithm>
#include <cstring>

#include "base/Arith.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/PuzzleState.h"

namespace qm {

using namespace platform;

namespace {

// Points into the record itself, so the result is good only while that record stays in place.
const LogFont* ChosenFont(const OpenedPuzzle& file, int which) {
    const PuzzleRecord* puzzle = file.puzzleRecord();
    const PrintLayoutRecord* layout = file.printLayoutRecord();
    switch (which) {
        case kPuzzleFont: return puzzle ? &puzzle->puzzleFont : nullptr;
        case kListFont: return puzzle ? &puzzle->listFont : nullptr;
        case kLayoutListFont: return layout ? &layout->listFont : nullptr;
        case kLayoutPuzzleFont: return layout ? &layout->puzzleFont : nullptr;
        default: return nullptr;
    }
}

// Measuring looks at the height and the face alone; weight, italics and the rest are ignored.
LogFont MeasuringFont(const LogFont& from, int32_t height) {
    LogFont lf;
    lf.height = height;
    std::memcpy(lf.faceName, from.faceName, sizeof(lf.faceName));
    lf.faceName[sizeof(lf.faceName) - 1] = '\0';
    return lf;
}

// Runs `measure` with the font selected into `dc`, then takes the font out again and deletes it.
template <typename Measure>
void WithMeasuringFont(Notices& notices, Dc dc, const LogFont& lf, Measure measure) {
    OwnedFont font(CreateFontIndirect(lf));
    {
        // The inner scope takes the font out of the context before DeleteNow, since GDI does not
        // delete a font that is still selected.
        ScopedSelect<Font> selected(dc, font.get());
        measure();
    }
    if (!DeleteNow(font)) notices.Notice(kFontDeleteFailedText, kFontCaption);
}

// The font to be measured must already be selected into `dc`.
FontMeasure MeasureSelected(Dc dc) {
    TextMetrics tm;
    GetTextMetrics(dc, tm);
    return FontMeasure{WidestLetter(dc), Low16(tm.height)};
}

}  // namespace

std::optional<FontMeasure> MeasureFont(Notices& notices, const LogFont& font) {
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return std::nullopt;
    FontMeasure result;
    WithMeasuringFont(notices, dc, MeasuringFont(font, font.height), [&] { result = MeasureSelected(dc); });
    return result;
}

std::optional<FontMeasure> MeasureFont(const OpenedPuzzle& file, Notices& notices, int which) {
    // Relies on kPuzzleFont and kLayoutPuzzleFont being the lowest and highest of the font
    // numbers.
    if (which < kPuzzleFont || which > kLayoutPuzzleFont) return std::nullopt;
    const LogFont* chosen = ChosenFont(file, which);
    if (!chosen) return std::nullopt;
    return MeasureFont(notices, *chosen);
}

std::optional<FontMeasure> MeasureFontInPoints(const OpenedPuzzle& file, Notices& notices, Dc dc, int which) {
    if (which != kPuzzleFont && which != kListFont) return std::nullopt;
    const LogFont* chosen = ChosenFont(file, which);
    if (!chosen || !dc) return std::nullopt;
    // The stored height read as points: a character height at the context's resolution.
    int32_t pixels = MulDiv(chosen->height, GetDeviceCaps(dc, LOGPIXELSY), 72);
    FontMeasure result;
    // Negative, so that GDI takes it as a character height and not a cell height: 12 points at 96
    // dots per inch give 12 * 96 / 72 = 16, passed as -16. Negating in 64 bits cannot overflow.
    WithMeasuringFont(notices, dc, MeasuringFont(*chosen, Low32(-int64_t(pixels))),
                      [&] { result = MeasureSelected(dc); });
    return result;
}

int16_t LetterWidth(const OpenedPuzzle& file, Notices& notices, int which, char c) {
    const LogFont* chosen = ChosenFont(file, which);
    if (!chosen) return 0;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return 0;
    int16_t width = 0;
    WithMeasuringFont(notices, dc, MeasuringFont(*chosen, chosen->height), [&] { width = CharWidth(dc, c); });
    return width;
}

int16_t CharWidth(Dc dc, char c) { return Low16(GetTextExtent(dc, std::string_view(&c, 1)).cx); }

// Only the unaccented letters A to Z in both cases count; each is measured alone.
int16_t WidestLetter(Dc dc) {
    int16_t widest = -1;
    for (char c = 'A'; c <= 'Z'; ++c) widest = std::max(widest, CharWidth(dc, c));
    for (char c = 'a'; c <= 'z'; ++c) widest = std::max(widest, CharWidth(dc, c));
    return widest;
}

LogFont ScaledFont(const LogFont& logFont, double scale) {
    LogFont lf = logFont;
    // A scale of 0 leaves the height as it is. The sign is kept, so -16 at 1.5 becomes -24, still
    // a character height.
    if (scale != 0) lf.height = Low16(SaturateToInt32(double(lf.height) * scale));
    return lf;
}

LogFont FontByName(Dc dc, std::string_view face, int height, int weight) {
    LogFont lf;
    if (face.empty()) face = "System";
    // A longer name is cut to leave room for the terminator.
    size_t n = std::min(face.size(), sizeof(lf.faceName) - 1);
    std::memcpy(lf.faceName, face.data(), n);
    // No height given: the cell height of the font now selected in `dc` is used.
    if (height == 0) {
        TextMetrics tm;
        GetTextMetrics(dc, tm);
        height = tm.height;
    }
    lf.height = height;
    // 400 is the normal weight.
    lf.weight = weight == 0 ? 400 : weight;
    lf.quality = 2;  // proof quality
    return lf;
}

}  // namespace qm
