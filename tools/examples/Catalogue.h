// The example puzzles that come with the program: a teacher's themes, each with its own layout,
// fonts, colours and directions, some with a picture and sounds drawn and synthesised here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "document/Records.h"

namespace examples {

enum class PictureKind { None, Weather, Planets, FruitBowl, UnderTheSea, Meadow, Paints };

// A key and a timbre for the found and solved chimes; None gives a puzzle without sounds.
enum class SoundKind { None, Bell, Marimba };

struct FontChoice {
    const char* face = "Arial";
    int32_t height = 18;  // positive: the cell height, as the program's own fonts are stored
    int32_t weight = 400;
};

struct PrintChoice {
    const char* title = "";  // UTF-8, as the words are
    FontChoice titleFont{"Times New Roman", 30, 700};
    uint16_t borderStyle = 0;
    uint16_t gridLines = 0;
    uint16_t printListBox = 0;
};

struct ExamplePuzzle {
    const char* fileName = "";  // inside the examples folder
    // One word per line as a person types them (UTF-8, all of it Windows-1252 can hold); the
    // program normalises them.
    std::vector<const char*> words;
    qm::Rect puzzleBox;
    FontChoice puzzleFont;
    uint8_t directions = 0xFF;
    uint16_t listStyle = 0;
    qm::Rect listBox;
    FontChoice listFont{"Arial", 16, 400};
    uint16_t hintMode = 1;
    uint16_t lowerCase = 0;
    qm::ColorRef puzzleColour = 0;
    qm::ColorRef backgroundColour = 0xFFFFFF;
    qm::ColorRef listColour = 0;
    PictureKind picture = PictureKind::None;
    qm::Rect pictureBox;  // empty without a picture
    SoundKind sound = SoundKind::None;
    double soundKey = 523.25;  // the chimes' tonic in hertz
    PrintChoice print;
};

// Direction bits: bit k allows direction k + 1 (1 up, clockwise to 8 up-left).
constexpr uint8_t kUp = 0x01, kUpRight = 0x02, kRight = 0x04, kDownRight = 0x08, kDown = 0x10, kDownLeft = 0x20,
                  kLeft = 0x40, kUpLeft = 0x80;
constexpr uint8_t kAllDirections = 0xFF;

const std::vector<ExamplePuzzle>& Catalogue();

// The word list as the Enter Word List dialog leaves it: lines joined by CR LF, in Windows-1252.
std::string WordListText(const ExamplePuzzle& puzzle);

// Text of the catalogue in the puzzle file's Windows-1252.
std::string ToCp1252(const char* utf8);

// The puzzle record for the example: a new record with the example's choices.
qm::PuzzleRecord MakePuzzleRecord(const ExamplePuzzle& puzzle);

qm::LogFont MakeLogFont(const FontChoice& font);

}  // namespace examples
