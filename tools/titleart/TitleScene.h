// The title picture and the states of its four inserts, drawn in true colour. Every state is
// the whole picture, so an insert's frame is cut from it and fits its surroundings exactly.
#pragma once

#include "../artgen/Drawing.h"

#include <QImage>

namespace titleart {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// What each insert shows, in the order the frames are seen (not the order of the strips).
struct SceneState {
    int twinkle = 0;  // insert 1: the glint on the ornament under the name, 0..9, a loop
    int writing = 0;  // insert 2: letters written into two cells beside the nib, 0..4, a loop
    int marker = 0;   // insert 3: the blinking hint marker on a letter, 0..4, a loop
    int ring = -1;    // insert 4: the name found in the grid and ringed, 0..5; -1 before it begins
};

class TitleScene {
public:
    explicit TitleScene(const artgen::Fonts& fonts);
    // 640 x 480, Format_RGB32.
    QImage Render(const SceneState& state) const;

private:
    artgen::Fonts fonts_;
    QImage backdrop_;   // the ground and the soft shadows, which never change
    QImage nameLayer_;  // the gold name with its shadow
};

}  // namespace titleart
