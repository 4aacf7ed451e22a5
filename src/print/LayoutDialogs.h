// The Print Layout's dialogs: the title text (dialog 109), the title font (the font dialog without
// effects, 9 to 24 points) and Border Options (dialog 117, the style and the pattern). After the
// title or its font the title box is as wide and high as the title in its font on the screen,
// its top-left corner kept.
#pragma once

#include <span>

#include "base/Types.h"
#include "document/Records.h"
#include "platform/Gdi.h"

namespace qm {

constexpr int kTitleDialog = 109;
constexpr int kBorderOptionsDialog = 117;
constexpr int kTitleEdit = 1000;
constexpr int kPatternEdit = 1000;
constexpr int kFirstBorderButton = 1002;  // + borderStyle
constexpr int kLastBorderButton = 1006;
constexpr int kUpArrowBitmap = 150;
constexpr int kDownArrowBitmap = 151;
// Where the pattern's arrows stand and what they answer to, in the dialog's client pixels.
constexpr Rect kUpArrowRect{136, 240, 151, 249};
constexpr Rect kDownArrowRect{136, 251, 151, 260};
// The longest title the record keeps.
constexpr size_t kMaxTitleLength = kTitleSize - 1;

// Dialog 109, starting empty. OK with an empty edit keeps the dialog open; OK with text puts its
// first 255 characters, NUL-terminated, into `text` and returns true. Cancel returns false and
// leaves `text` alone. A character Windows-1252 cannot hold is refused with a message naming it
// ("Sorry"), and the dialog stays open.
bool TitleDialog(std::span<char, kTitleSize> text);

// The title dialog on the record's title; then, OK or not, the title box sized to the title.
void EditTitle(PrintLayoutRecord& record);

// The font dialog on the title font. A font that differs in face, height, weight, italics or
// underline replaces it (all of it) and sizes the title box; true then, a change of the layout.
bool ChooseTitleFont(PrintLayoutRecord& record);

// The title box made as wide and high as the title in the title font on the screen, its top-left
// corner kept.
void SizeTitleBox(PrintLayoutRecord& record);

// Dialog 117 on the record's border style and pattern, its arrows read through `palette`; the
// arrows step the pattern through 1..7 and round again. True on OK, which stores both; Cancel
// stores nothing.
bool BorderOptionsDialog(PrintLayoutRecord& record, platform::Palette palette);

// The next and the previous pattern of the arrows: 7 goes to 1 and 1 to 7.
constexpr int NextBorderPattern(int pattern) { return pattern + 1 > 7 ? 1 : pattern + 1; }
constexpr int PreviousBorderPattern(int pattern) { return pattern - 1 < 1 ? 7 : pattern - 1; }

}  // namespace qm
