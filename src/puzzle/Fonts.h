// The font services every drawing of the puzzle relies on: measuring a record's font, the widths
// of letters, and the fonts that drawing selects (through platform::FontScope) made from a
// record's font scaled or from a face and a size.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Types.h"
#include "engine/LetterGrid.h"
#include "platform/Gdi.h"

namespace qm {

class Notices;
struct OpenedPuzzle;

// Which record font a measurement takes.
enum FontChoice : int {
    kPuzzleFont = 0,        // the puzzle record's puzzle font
    kListFont = 1,          // the puzzle record's list font
    kLayoutListFont = 2,    // the print layout record's list font
    kLayoutPuzzleFont = 3,  // the print layout record's puzzle font
};

// Measuring makes a font and deletes it again; a font that cannot be deleted is told to `notices`.
//
// The font's widest letter and text height on the main window, its height as stored and only its
// height and face used. None without a context for the window.
std::optional<FontMeasure> MeasureFont(Notices& notices, const LogFont& font);
// The same for a record font of the open file. None when that record is missing.
std::optional<FontMeasure> MeasureFont(const OpenedPuzzle& file, Notices& notices, int which);
// The same on `dc`, the stored height taken as points at the context's vertical resolution
// (a character height). `which` is kPuzzleFont or kListFont.
std::optional<FontMeasure> MeasureFontInPoints(const OpenedPuzzle& file, Notices& notices, platform::Dc dc, int which);
// The width of one character in a record font on the main window; 0 when it cannot be measured.
int16_t LetterWidth(const OpenedPuzzle& file, Notices& notices, int which, char c);
// The width of one character in the context's current font.
int16_t CharWidth(platform::Dc dc, char c);
// The largest width of the single letters 'A'..'Z' and 'a'..'z' in the context's current font.
int16_t WidestLetter(platform::Dc dc);

// `logFont` with its height times `scale` (kept to 16 bits), or as it is when scale is 0; for a
// platform::FontScope.
LogFont ScaledFont(const LogFont& logFont, double scale);
// A font by face ("System" when empty), height (0: the height of the font selected in `dc` now)
// and weight (0: 400), at proof quality.
LogFont FontByName(platform::Dc dc, std::string_view face, int height, int weight);

inline constexpr std::string_view kFontDeleteFailedText = "GetFontMetrics..DeleteObject failure.";
inline constexpr std::string_view kFontCaption = "Sorry";

}  // namespace qm
