// The program's start picture and its icon, drawn in true colour.
#pragma once

#include "Drawing.h"

#include <QImage>

namespace artgen {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// 640 x 480, Format_RGB32: the name, a sheet of letters in perspective with found words
// ringed, a quill, and the prompt line at the foot.
QImage DrawStartPicture(const Fonts& fonts);

// A square ARGB picture of the given size with a transparent background.
QImage DrawIcon(const Fonts& fonts, int size);

}  // namespace artgen
