// The print layout a puzzle gets when its file holds none: the screen layout moved onto a US
// Letter page (612 x 792 points) whatever printer is installed, with the file's title on top.
#pragma once

#include <string>
#include <string_view>

#include "base/Types.h"
#include "document/Records.h"

namespace qm {

constexpr int32_t kDefaultPageWidth = 612;
constexpr int32_t kDefaultPageHeight = 792;

// The file's name without its folder, cut at its first '.' ("my.word.list.qmz" gives "my").
std::string FileTitleBeforeDot(std::string_view path);

// The title's font: Arial, 18 high, weight 0.
LogFont DefaultTitleFont();

// `title` is Windows-1252 text (cut to the record's 255 characters); `titleExtent` is its size in
// DefaultTitleFont() as the screen measures it.
PrintLayoutRecord BuildDefaultPrintLayout(const PuzzleRecord& puzzle, std::string_view title, Size titleExtent);

}  // namespace qm
