// The font services every drawing of the puzzle relies on: measuring a record's font, the widths
// of letters, and the begin/end pair that selects a font and a text colour into a context.
//
// The pair has one module-wide slot (the colour and the font it replaced, the font it made), so
// pairs never nest: every BeginFont* is followed by its EndFont on the same context before the
// next begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Types.h"
#include "engine/LetterGrid.h"
#include "platform/Gdi.h"

namespace qm {

class PuzzleState;

// Which record font a measurement takes.
enum FontChoice : int {
    kPuzzleFont = 0,       // the puzzle record's puzzle font
    kListFont = 1,         // the puzzle record's list font
    kLayoutListFont = 2,   // the print layout record's list font
    kLayoutPuzzleFont = 3, // the print layout record's puzzle font (LetterWidth only)
};

// The font's widest letter and text height on the main window, the record's height as stored and
// only its height and face used. None when the record (or a context for the window) is missing.
// `which` is kPuzzleFont, kListFont or kLayoutListFont.
std::optional<FontMeasure> MeasureFont(PuzzleState& state, int which);
// The same on `dc`, the stored height taken as points at the context's vertical resolution
// (a character height). `which` is kPuzzleFont or kListFont.
std::optional<FontMeasure> MeasureFontInPoints(PuzzleState& state, platform::Dc dc, int which);
// The width of one character in a record font on the main window; 0 when it cannot be measured.
int16_t LetterWidth(PuzzleState& state, int which, char c);
// The width of one character in the context's current font.
int16_t CharWidth(platform::Dc dc, char c);
// The largest width of the single letters 'A'..'Z' and 'a'..'z' in the context's current font.
int16_t WidestLetter(platform::Dc dc);

// Selects a font made from `logFont` (its height times `scale` unless scale is 0) and, unless
// `colour` is 0, the text colour. Black (0) therefore never changes the colour.
void BeginFont(platform::Dc dc, const LogFont& logFont, ColorRef colour, double scale);
// As BeginFont, leaving the text colour; EndFont then puts back what the last BeginFont or
// BeginFontByName remembered.
void BeginFontNoColour(platform::Dc dc, const LogFont& logFont, double scale);
// A font by face ("System" when empty), height (0: the height of the current font) and weight
// (0: 400), at proof quality.
void BeginFontByName(platform::Dc dc, std::string_view face, int height, int weight, ColorRef colour);
// Puts back the remembered colour and font and deletes the font the begin made.
void EndFont(platform::Dc dc);

// A begin/end pair as an object: the font ends when it goes out of scope. The single slot still
// holds: never two at once.
class ScopedFont {
public:
    ScopedFont(platform::Dc dc, const LogFont& logFont, ColorRef colour, double scale = 0)
        : dc_(dc) {
        BeginFont(dc, logFont, colour, scale);
    }
    ~ScopedFont() { EndFont(dc_); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    platform::Dc dc_;
};

inline constexpr std::string_view kFontDeleteFailedText = "GetFontMetrics..DeleteObject failure.";
inline constexpr std::string_view kFontCaption = "Sorry";
// What EndFont puts back before any begin: palette-relative black.
inline constexpr ColorRef kInitialRememberedColour = 0x02000000;

}  // namespace qm
