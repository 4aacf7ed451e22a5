// The program's start picture and its icon, drawn in true colour, and the Word Directions
// dialog's picture in black and white.
#pragma once

#include "Bmp.h"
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

constexpr int kDirectionsSize = 108;

// 108 x 108, black on white: "WORD" eight times from one W in the middle, each arm running out
// towards the Word Directions dialog's check box for its direction.
MonoImage DrawDirectionsPicture(const Fonts& fonts);

constexpr int kArrowWidth = 15;
constexpr int kArrowHeight = 9;

// 15 x 9, black on white: the Border Options dialog's arrows, a triangle pointing up (bitmap 150)
// or down (151).
MonoImage DrawArrowPicture(bool up);

}  // namespace artgen
