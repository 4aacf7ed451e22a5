#include "puzzle/PuzzleState.h"

#include "shell/DocumentServices.h"

namespace qm {

PuzzleState::PuzzleState(Notices& n, DocumentUi& ui) : notices(n), documentUi(ui) {}

PuzzleState::~PuzzleState() = default;

void PuzzleState::DrawScreenPicture(platform::Dc) {}

void PuzzleState::DrawWordList(platform::Dc) {}

void PuzzleState::CheckListDisplay(const PuzzleRecord&, const WordTable&) {}

platform::Bitmap PuzzleState::ScreenBitmap() const {
    auto* picture = dynamic_cast<BitmapPicture*>(parts.screenPicture());
    return picture ? picture->Handle() : nullptr;
}

platform::Bitmap PuzzleState::LayoutBitmap(int i) const {
    if (i < 0 || i > 3) return nullptr;
    auto* picture = dynamic_cast<BitmapPicture*>(parts.layoutPicture(i));
    return picture ? picture->Handle() : nullptr;
}

}  // namespace qm
