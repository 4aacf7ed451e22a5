// Selecting without a drag, for a hand that cannot hold the button down: a click on a cell marks
// it as the start and a click on another ends the run there; or the keys move a cell cursor, mark
// its cell as the start and end the run where the cursor has taken it. The run is then judged as
// a drag's is.
//
// What it shows (the cursor's frame, the start's mark, the outline) is drawn by inversion, so
// drawing it a second time takes it away and leaves every pixel as it was. Whoever draws on the
// grid while it shows takes it away first (Lift) and draws it again after (Lay); a paint that
// drew the grid anew draws it again on its context (Painted).
#pragma once

#include <cstdint>
#include <optional>

#include "base/Types.h"
#include "engine/Selection.h"
#include "platform/Gdi.h"
#include "puzzle/PuzzleState.h"

namespace qm {

class CellSelection {
public:
    // Two clicks. The first (a press released on the cell it was pressed on) marks that cell; the
    // outline then follows the pointer until the second.
    void BeginClicks(const OpenedPuzzle& file, CellPosition start);
    bool WaitsForClick() const { return by_ == By::Clicks; }
    // A press while it waits (play-area coordinates): on another cell of the puzzle box it ends
    // the run there and judges it (a word found is marked in the list and the play); on the start
    // cell, or outside the box, it cancels.
    void SecondClick(OpenedPuzzle& file, PlayState& play, const WordListView& list, Point point);
    // While it waits: whether the pointer has moved since the outline last followed it.
    bool PointerMoved() const;
    // The outline brought to the cell under the pointer (held in the grid, as a drag holds it).
    void FollowPointer(const OpenedPuzzle& file);

    // The keys: the arrows, Home, End, Page Up and Page Down move the cursor (repeats too), and
    // Space or Return, once released, mark the start and then judge. None of them is a hint.
    static bool IsSelectionKey(uint32_t key);
    void KeyDown(const OpenedPuzzle& file, uint32_t key);
    // True when the release judged a run (the caller then looks whether the puzzle is solved).
    bool KeyUp(OpenedPuzzle& file, PlayState& play, const WordListView& list, uint32_t key);

    // Escape: a run that was started is taken away and true returned; false when none was.
    bool Cancel(const OpenedPuzzle& file);
    // Before a command, another mode or a new press: everything it shows taken away.
    void Clear(const OpenedPuzzle& file);
    // The puzzle goes: nothing to take away any more.
    void Forget();

    void Lift(const OpenedPuzzle& file);
    void Lay(const OpenedPuzzle& file);
    void Painted(const OpenedPuzzle& file, platform::Dc dc);

private:
    enum class By : uint8_t { Nothing, Clicks, Keys };
    // What is shown: the cursor's cell, the start's cell and the run's end (the outline from the
    // start to it, nothing while they coincide).
    struct Marks {
        std::optional<CellPosition> cursor;
        std::optional<CellPosition> start;
        CellPosition end;
    };

    // Each mark that differs drawn away as it is and drawn as it is to be.
    void ChangeTo(const OpenedPuzzle& file, const Marks& next);
    void Judge(OpenedPuzzle& file, PlayState& play, const WordListView& list);
    // Every mark drawn once more: shown if it was gone, gone if it was shown.
    void InvertAll(const OpenedPuzzle& file);

    By by_ = By::Nothing;
    Marks marks_;
    // Where the cursor stands, also while it is hidden: it shows there again.
    CellPosition cursorCell_;
    Point lastPointer_;
    // Space or Return while down, 0 otherwise.
    uint32_t markKeyDown_ = 0;
};

}  // namespace qm
