#include "puzzle/PuzzleState.h"

#include <algorithm>

#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"

namespace qm {

PuzzleState::PuzzleState(Notices& n, DocumentUi& ui, Application& p) : notices(n), documentUi(ui), program(p) {}

PuzzleState::~PuzzleState() {
    // A mode that is still on puts back what it changed while the rest of the state is whole.
    session.reset();
}

// The document must not hear of pieces freed after it is gone.
OpenedPuzzle::~OpenedPuzzle() { parts.Attach(nullptr); }

WordListView::~WordListView() { DestroyScrollingList(*this); }

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

}  // namespace

void PuzzleState::DrawScreenPicture(platform::Dc dc) {
    platform::Bitmap picture = file.ScreenBitmap();
    const PuzzleRecord* record = file.puzzleRecord();
    if (!picture || !record) return;
    // Never scaled: the picture's top-left corner sits at the box's, and what lies outside the
    // box or the play area is cut off.
    const Rect shown = Intersection(ToClient(record->pictureBox), program.playArea);
    Rect clip;
    platform::GetClipBox(dc, clip);
    const Rect drawn = Intersection(clip, shown);
    if (!drawn.IsEmpty()) {
        platform::SelectClipRect(dc, drawn);
        DrawBitmapAt(dc, picture, shown.left, shown.top);
        platform::SelectClipRect(dc, clip);
    }
    if (mode == PuzzleMode::LayoutMode) FrameWithHandle(dc, shown, true, record->backgroundColour);
}

void PuzzleState::DrawWordList(platform::Dc dc) { DrawListColumns(*this, dc); }

void PuzzleState::CheckListDisplay(const PuzzleRecord& record, const WordTable& table) {
    if (mode != PuzzleMode::LayoutMode) CheckListShowsAll(*this, record, table);
}

void EndMode(PuzzleState& state) {
    state.session.reset();
    if (state.mode == PuzzleMode::LayoutMode || state.mode == PuzzleMode::PrintLayout) state.mode = PuzzleMode::Playing;
}

platform::Bitmap OpenedPuzzle::ScreenBitmap() const {
    auto* picture = dynamic_cast<BitmapPicture*>(parts.screenPicture());
    return picture ? picture->Handle() : nullptr;
}

platform::Bitmap OpenedPuzzle::LayoutBitmap(int i) const {
    if (i < 0 || i > 3) return nullptr;
    auto* picture = dynamic_cast<BitmapPicture*>(parts.layoutPicture(i));
    return picture ? picture->Handle() : nullptr;
}

}  // namespace qm
