// Loads every piece of an open puzzle into `parts` the way the puzzle screen does, so that each
// is held at once as the screen holds it; returns the word list text.
#pragma once

#include <string>

#include "document/PuzzleDocument.h"

namespace qm::test {

inline std::string LoadEveryPiece(PuzzleDocument& doc, PuzzleParts& parts) {
    parts.SetPuzzleRecord(doc.LoadPZO().record);
    parts.SetPrintLayoutRecord(doc.LoadPLO().record);
    std::string list = doc.LoadList();
    parts.SetFoundSound(doc.LoadSound(FoundSoundChunk));
    parts.SetSolvedSound(doc.LoadSound(SolvedSoundChunk));
    parts.SetScreenPicture(doc.LoadPicture(ScreenPictureChunk));
    for (int i = 0; i < 4; ++i) parts.SetLayoutPicture(i, doc.LoadPicture(LayoutPictureChunk1 + i));
    return list;
}

}  // namespace qm::test
