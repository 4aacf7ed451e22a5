// Layout Mode: the puzzle box, the word list and the screen picture moved or resized with the
// mouse (by a rectangle's bottom-right 15 x 15 handle), the picture erased with Shift-click, and
// the question whether to keep the new layout.
#pragma once

#include <memory>

#include "base/Types.h"
#include "platform/Gdi.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/PuzzleState.h"

namespace qm {

// The four two-pixel bands of a client rectangle inverted with a 50 % gray; drawn again, they
// restore what was there.
void DrawDragFrame(platform::Dc dc, const Rect& clientRect);

// Moves the scrolling list's window to the record's list box (column styles have none, and
// nothing moves without a record).
void PlaceListWindow(const WordListView& list, const PuzzleRecord* record);

// What Layout Mode keeps while it is on: whether the layout changed since it began, and the
// document's modified flag of before. Made on entry (which disables the scrolling list, so presses
// on it reach the layout) and held as the state's session; destroyed however the mode ends (Close,
// Escape, Exit, the window closing), its destructor enables the list again and makes a picture
// erase final unless No gave it up. It keeps the open file's pieces and the list view (whose
// window may be made anew meanwhile); both must outlive it.
class LayoutModeSession final : public ModeSession {
public:
    LayoutModeSession(OpenedPuzzle& file, WordListView& list);
    ~LayoutModeSession() override;
    LayoutModeSession(const LayoutModeSession&) = delete;
    LayoutModeSession& operator=(const LayoutModeSession&) = delete;

    bool layoutChanged = false;
    const bool modifiedAtLayoutEntry;  // the document's modified flag when Layout Mode began
    // A screen picture erased with Shift-click stays here until a layout without it is kept (then
    // the document's piece goes too) or the layout is given up with No (then it comes back).
    // `pictureErased` also stands for a picture the file held and could not show.
    std::unique_ptr<Picture> erasedPicture;
    bool pictureErased = false;
    // The Shift-click erase of the screen picture becomes final: the document writes nothing for
    // it, not even what the file held there. Nothing when no erase is pending.
    void KeepErasedPictureGone();
    // The erase is given up: the picture comes back, unless another was pasted in its place.
    void BringErasedPictureBack();

private:
    PuzzleParts& parts_;
    WordListView& list_;
};

// Layout Mode's session while it is on, or null: what the functions below are handed.
LayoutModeSession* ShownLayoutMode(const PuzzleState& state);
// Counts a change of the layout in Layout Mode's session; nothing for null (the other modes,
// whose changes are not asked about when Layout Mode ends).
void MarkLayoutChanged(LayoutModeSession* layout);
// Layout Mode is on (`layout` is its session) and its layout changed since it began.
bool LayoutChanged(const LayoutModeSession* layout);

// Layout Mode on, without the notice or the repaint: its session made and the mode set.
void BeginLayoutMode(PuzzleState& state);
// Layout Mode: on when off (a notice on a locked disk), off when on (LeaveLayoutMode).
void ToggleLayoutMode(PuzzleState& state);
void LeaveLayoutMode(PuzzleState& state);
// Leaving for the Print Layout: the question, then Layout Mode off with the hint marks kept.
void LeaveLayoutModeForPrintLayout(PuzzleState& state);
// "Save changes to this layout?": Yes writes the puzzle now; No reads the layout back from the
// file and arranges the words anew. Nothing is asked on a locked disk, nor outside Layout Mode.
void AskSaveLayout(PuzzleState& state);

// A press in Layout Mode at `point` (play-area coordinates): the list, the puzzle box or the
// picture under it is dragged, or the picture erased with Shift held.
void LayoutClick(PuzzleState& state, Point point);

}  // namespace qm
