// A picture of how an example will look on the puzzle screen, for people to judge the design:
// the play area drawn with the program's own fonts and picture, letters scattered with the words
// laid in roughly, the list in its style. Not the program's own drawing; the program places the
// words afresh every time a puzzle is opened.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "document/Records.h"

namespace examples {

QImage PreviewPlayArea(const qm::PuzzleRecord& record, const std::vector<std::string>& words,
                       const std::vector<uint8_t>& pictureDib);

}  // namespace examples
