#include "puzzle/FontChoice.h"

#include <cstring>

#include "platform/CommonDialogs.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "shell/Shell.h"

namespace qm {

namespace {

constexpr int kLargestSize = 24;

bool ChooseRecordFont(PuzzleState& state, LogFont& font, ColorRef& colour, int smallestSize, bool listFont) {
    LogFont offered = font;
    {
        platform::WindowDcScope window;
        if (platform::Dc dc = window.Get()) {
            platform::FontScope selected(dc, offered, colour);
            platform::TextMetrics metrics;
            if (platform::GetTextMetrics(dc, metrics)) offered.height = metrics.height - metrics.internalLeading;
        }
    }
    const int32_t heightBefore = offered.height;

    std::optional<platform::FontChoice> chosen =
        platform::ChooseFont(platform::FontRequest{offered, colour, smallestSize, kLargestSize});
    const LogFont& got = chosen ? chosen->logFont : offered;
    const ColorRef gotColour = chosen ? chosen->colour : colour;
    if (std::strncmp(got.faceName, font.faceName, sizeof font.faceName) == 0 && got.height == heightBefore &&
        got.weight == font.weight && got.italic == font.italic && got.underline == font.underline &&
        gotColour == colour)
        return false;

    font = got;
    font.faceName[sizeof font.faceName - 1] = '\0';
    colour = gotColour;
    if (listFont && state.list.listWindow) {
        if (auto* colours = static_cast<ListColours*>(platform::GetListBoxUserData(state.list.listWindow)))
            colours->textColour = colour;
    }
    return true;
}

}  // namespace

bool ChoosePuzzleFont(PuzzleState& state, PuzzleRecord& record) {
    return ChooseRecordFont(state, record.puzzleFont, record.puzzleColour, 5, false);
}

bool ChooseListFont(PuzzleState& state, PuzzleRecord& record) {
    return ChooseRecordFont(state, record.listFont, record.listColour, 7, true);
}

}  // namespace qm
