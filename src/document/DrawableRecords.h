// Which record values the program draws. A file may hold any 32-bit number in a box edge or a
// font height; drawing, sizing and laying out work only within what a screen, a page and a font
// can have, so every record read is held to these limits before anything is built from it.
//
// The limits are wide: every value the program's own dialogs, Layout Mode and older files make
// lies inside them and is never changed. A value outside is drawn at the nearest limit, and the
// file keeps what it held: a save writes the value read, unless the user changed it since.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/Records.h"

namespace qm {

// Box edges, in play-area pixels or page points: the 16-bit range of the older records' boxes,
// of a window's size and of a page's points (a page far larger than any paper still fits).
constexpr int32_t kMinDrawnCoordinate = -32768;
constexpr int32_t kMaxDrawnCoordinate = 32767;
// Font heights, either sign: the largest font the platform makes is 16,384 pixels high (the
// font dialogs offer at most 24 points).
constexpr int32_t kMaxDrawnFontHeight = 16384;

// One value that was held to a limit: the field's name as `info` shows it
// ("puzzleBox.top", "titleFont.height"), the value read and the value drawn.
struct ClampedValue {
    std::string field;
    int32_t read = 0;
    int32_t drawn = 0;
    friend bool operator==(const ClampedValue&, const ClampedValue&) = default;
};

// Holds every box edge and font height of `record` to the limits above; the values changed, in
// field order.
std::vector<ClampedValue> ClampForDrawing(PuzzleRecord& record);
std::vector<ClampedValue> ClampForDrawing(PrintLayoutRecord& record);

// What a save writes for a record that was clamped: each clamped field that still holds the value
// it was drawn at gets the value read back; a field changed since keeps its new value.
void RestoreClamped(PuzzleRecord& record, const std::vector<ClampedValue>& clamped);
void RestoreClamped(PrintLayoutRecord& record, const std::vector<ClampedValue>& clamped);

}  // namespace qm
