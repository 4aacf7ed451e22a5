/*
 * Holds a record's box edges and font heights to drawable limits and can later put the original
 * values back. One walk per record type names the fields and hands each to a functor by reference:
 * Clamp changes the value and notes it, Restore looks the note up by name. Because both directions
 * take the same walk, their field names always match. The list from ClampForDrawing is the only
 * link between the two calls, so the caller has to keep it with its record.
 */
#include "document/DrawableRecords.h"

#include <algorithm>
#include <string_view>

namespace qm {

namespace {

struct Limit {
    int32_t low;
    int32_t high;
};
constexpr Limit kCoordinate{kMinDrawnCoordinate, kMaxDrawnCoordinate};
constexpr Limit kFontHeight{-kMaxDrawnFontHeight, kMaxDrawnFontHeight};

// Calls f(name, value, limit) for every limited field of the record, in field order.
template <typename F>
void ForEachRect(std::string_view name, Rect& r, F& f) {
    const std::string base(name);
    f(base + ".left", r.left, kCoordinate);
    f(base + ".top", r.top, kCoordinate);
    f(base + ".right", r.right, kCoordinate);
    f(base + ".bottom", r.bottom, kCoordinate);
}

template <typename F>
void ForEachPuzzleField(PuzzleRecord& r, F& f) {
    ForEachRect("puzzleBox", r.puzzleBox, f);
    f("puzzleFont.height", r.puzzleFont.height, kFontHeight);
    ForEachRect("listBox", r.listBox, f);
    f("listFont.height", r.listFont.height, kFontHeight);
    ForEachRect("pictureBox", r.pictureBox, f);
}

template <typename F>
void ForEachLayoutField(PrintLayoutRecord& r, F& f) {
    // The inherited puzzle fields go by the same names as in a plain PuzzleRecord, so a list does
    // not tell which record it belongs to.
    ForEachPuzzleField(r, f);
    ForEachRect("titleBox", r.titleBox, f);
    f("titleFont.height", r.titleFont.height, kFontHeight);
    for (int i = 0; i < 4; ++i) ForEachRect("pictureBoxes[" + std::to_string(i) + "]", r.pictureBoxes[i], f);
}

struct Clamp {
    std::vector<ClampedValue> changed;
    void operator()(const std::string& name, int32_t& value, Limit limit) {
        const int32_t drawn = std::clamp(value, limit.low, limit.high);
        // An edge of 40000 becomes 32767 and is noted with both numbers; an edge of exactly 32767
        // equals its clamp and leaves no note.
        if (drawn == value) return;
        changed.push_back({name, value, drawn});
        value = drawn;
    }
};

struct Restore {
    const std::vector<ClampedValue>& clamped;
    void operator()(const std::string& name, int32_t& value, Limit) const {
        // After 40000 was drawn as 32767, an edge still at 32767 gets 40000 back, while one since
        // moved to 100 stays at 100.
        for (const ClampedValue& c : clamped)
            if (c.field == name && value == c.drawn) value = c.read;
    }
};

}  // namespace

std::vector<ClampedValue> ClampForDrawing(PuzzleRecord& record) {
    Clamp clamp;
    ForEachPuzzleField(record, clamp);
    // A member of a local is not moved implicitly on return; without std::move the list would be
    // copied.
    return std::move(clamp.changed);
}

std::vector<ClampedValue> ClampForDrawing(PrintLayoutRecord& record) {
    Clamp clamp;
    ForEachLayoutField(record, clamp);
    return std::move(clamp.changed);
}

void RestoreClamped(PuzzleRecord& record, const std::vector<ClampedValue>& clamped) {
    if (clamped.empty()) return;
    Restore restore{clamped};
    ForEachPuzzleField(record, restore);
}

void RestoreClamped(PrintLayoutRecord& record, const std::vector<ClampedValue>& clamped) {
    if (clamped.empty()) return;
    Restore restore{clamped};
    ForEachLayoutField(record, restore);
}

}  // namespace qm
