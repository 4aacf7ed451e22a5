/*
 * Makes fonts for two separate uses. The measuring functions create a temporary font, select it,
 * read widths or heights and delete it within one call, without touching the module-wide slot. The
 * begin functions instead store the new font and the one it replaced in that slot, and EndFont
 * uses it to restore the context and free the font. Both ways take the font out of the context
 * before deleting it.
 */
#include "puzzle/Fonts.h"

#include <algorithm>
#include <cstring>

#include "base/Arith.h"
#include "platform/Window.h"
#include "puzzle/PuzzleState.h"

namespace qm {

using namespace platform;

namespace {

// The one slot of the begin/end pair.
ColorRef g_rememberedColour = kInitialRememberedColour;
Font g_replacedFont = nullptr;
Font g_createdFont = nullptr;

// A context always holds some font; putting back "none" means the stock one, so the font made
// here is never left selected (it could not be deleted then).
Font OrStock(Font font) { return font ? font : GetStockFont(StockFont::System); }

// Gives a pointer into the record itself, or null when that record is absent or `which` is not a
// known value. The pointer is good only as long as the record stays in place.
const LogFont* ChosenFont(const PuzzleState& state, int which) {
    const PuzzleRecord* puzzle = state.puzzleRecord();
    const PrintLayoutRecord* layout = state.printLayoutRecord();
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
void WithMeasuringFont(PuzzleState& state, Dc dc, const LogFont& lf, Measure measure) {
    // The order matters: a font still selected into a context cannot be deleted, so the old one
    // goes back in first. The measurement must therefore be finished inside `measure`.
    Font font = CreateFontIndirect(lf);
    Font old = SelectFont(dc, font);
    measure();
    SelectFont(dc, OrStock(old));
    if (!DeleteObject(font)) state.notices.Notice(kFontDeleteFailedText, kFontCaption);
}

FontMeasure MeasureSelected(Dc dc) {
    TextMetrics tm;
    GetTextMetrics(dc, tm);
    return FontMeasure{WidestLetter(dc), Low16(tm.height)};
}

// Overwrites both slot handles without freeing what they held, so the previous pair must have
// ended by now.
void SelectCreated(Dc dc, const LogFont& lf) {
    g_createdFont = CreateFontIndirect(lf);
    g_replacedFont = SelectFont(dc, g_createdFont);
}

void RememberColour(Dc dc, ColorRef colour) {
    // SetTextColor returns the colour it replaces. For colour 0 nothing is set, but the current
    // colour is still remembered, so EndFont puts back the same one.
    g_rememberedColour = colour != 0 ? SetTextColor(dc, colour) : GetTextColor(dc);
}

LogFont Scaled(const LogFont& logFont, double scale) {
    LogFont lf = logFont;
    // The sign survives scaling: a height of -20 at scale 1.5 becomes -30. The product is
    // saturated to 32 bits before its low 16 are taken.
    if (scale != 0) lf.height = Low16(SaturateToInt32(double(lf.height) * scale));
    return lf;
}

}  // namespace

std::optional<FontMeasure> MeasureFont(PuzzleState& state, int which) {
    // kLayoutPuzzleFont is turned away here although ChosenFont knows it; LetterWidth is the
    // function that accepts it.
    if (which < kPuzzleFont || which > kLayoutListFont) return std::nullopt;
    const LogFont* chosen = ChosenFont(state, which);
    if (!chosen) return std::nullopt;
    Dc dc = GetWindowDc();
    if (!dc) return std::nullopt;
    FontMeasure result;
    WithMeasuringFont(state, dc, MeasuringFont(*chosen, chosen->height), [&] { result = MeasureSelected(dc); });
    ReleaseDc(dc);
    return result;
}

std::optional<FontMeasure> MeasureFontInPoints(PuzzleState& state, Dc dc, int which) {
    if (which != kPuzzleFont && which != kListFont) return std::nullopt;
    const LogFont* chosen = ChosenFont(state, which);
    if (!chosen || !dc) return std::nullopt;
    // The stored height read as points: a character height at the context's resolution.
    int32_t pixels = MulDiv(chosen->height, GetDeviceCaps(dc, LOGPIXELSY), 72);
    FontMeasure result;
    // A negative height asks for a character height rather than a cell height: 12 points at 96
    // dots per inch is 16 pixels, passed as -16. Widening to 64 bits first keeps the negation from
    // overflowing at the smallest 32-bit value. The context belongs to the caller, so it is not
    // released here.
    WithMeasuringFont(state, dc, MeasuringFont(*chosen, Low32(-int64_t(pixels))),
                      [&] { result = MeasureSelected(dc); });
    return result;
}

int16_t LetterWidth(PuzzleState& state, int which, char c) {
    const LogFont* chosen = ChosenFont(state, which);
    if (!chosen) return 0;
    Dc dc = GetWindowDc();
    if (!dc) return 0;
    int16_t width = 0;
    WithMeasuringFont(state, dc, MeasuringFont(*chosen, chosen->height), [&] { width = CharWidth(dc, c); });
    ReleaseDc(dc);
    return width;
}

int16_t CharWidth(Dc dc, char c) { return Low16(GetTextExtent(dc, std::string_view(&c, 1)).cx); }

int16_t WidestLetter(Dc dc) {
    // Starts below any real width, so the first letter measured replaces it.
    int16_t widest = -1;
    for (char c = 'A'; c <= 'Z'; ++c) widest = std::max(widest, CharWidth(dc, c));
    for (char c = 'a'; c <= 'z'; ++c) widest = std::max(widest, CharWidth(dc, c));
    return widest;
}

void BeginFont(Dc dc, const LogFont& logFont, ColorRef colour, double scale) {
    LogFont lf = Scaled(logFont, scale);
    RememberColour(dc, colour);
    SelectCreated(dc, lf);
}

void BeginFontNoColour(Dc dc, const LogFont& logFont, double scale) { SelectCreated(dc, Scaled(logFont, scale)); }

void BeginFontByName(Dc dc, std::string_view face, int height, int weight, ColorRef colour) {
    LogFont lf;
    if (face.empty()) face = "System";
    // Longer face names are cut so that the last byte of the field stays out of the copy, leaving
    // room for the terminator.
    size_t n = std::min(face.size(), sizeof(lf.faceName) - 1);
    std::memcpy(lf.faceName, face.data(), n);
    // Must run before SelectCreated, while the context still holds the font whose height is to be
    // taken over.
    if (height == 0) {
        TextMetrics tm;
        GetTextMetrics(dc, tm);
        height = tm.height;
    }
    lf.height = height;
    lf.weight = weight == 0 ? 400 : weight;
    lf.quality = 2;  // proof quality
    RememberColour(dc, colour);
    SelectCreated(dc, lf);
}

void EndFont(Dc dc) {
    SetTextColor(dc, g_rememberedColour);
    // With no font made, only the colour is put back.
    if (g_createdFont) {
        SelectFont(dc, OrStock(g_replacedFont));
        DeleteObject(g_createdFont);
    }
    // Clearing the slot keeps a second EndFont from deleting the same font again.
    g_createdFont = nullptr;
    g_replacedFont = nullptr;
}

}  // namespace qm
