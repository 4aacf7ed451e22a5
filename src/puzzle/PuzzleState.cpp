#include "puzzle/PuzzleState.h"

#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/DocumentServices.h"

namespace qm {

PuzzleState::PuzzleState(Notices& n, DocumentUi& ui, Application& p) : notices(n), documentUi(ui), program(p) {}

PuzzleState::~PuzzleState() {
    // A mode that is still on puts back what it changed while the rest of the state is whole.
    session.reset();
}

// The document must not hear of pieces freed after it is gone.
OpenedPuzzle::~OpenedPuzzle() { parts.Attach(nullptr); }

WordListView::~WordListView() { DestroyScrollingList(*this); }

void PuzzleState::DrawScreenPicture(platform::Dc dc) {
    qm::DrawScreenPicture(file, program.playArea, dc, mode == PuzzleMode::LayoutMode);
}

void PuzzleState::DrawWordList(platform::Dc dc) {
    DrawListColumns(list, file, notices, dc, play.lowerCase, mode == PuzzleMode::LayoutMode);
}

void PuzzleState::CheckListDisplay(const PuzzleRecord& record, const WordTable& table) {
    if (mode != PuzzleMode::LayoutMode)
        CheckListShowsAll(file, notices, record, table, mode == PuzzleMode::PrintLayout);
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
