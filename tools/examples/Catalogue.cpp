/*
 * Holds the example puzzles as a fixed table and turns an entry into what a puzzle file stores.
 * The table is built on first use and then shared by reference. An entry stays in editable form,
 * with UTF-8 text and simple font choices, until WordListText and MakePuzzleRecord convert it to
 * Windows-1252 lines and a puzzle record. The two are independent and can be called in either
 * order. Titles, sounds and the picture kind are not part of either result, so a caller reads
 * those from the entry itself.
 */
#include "Catalogue.h"

#include <cstring>

#include "base/Cp1252.h"

namespace examples {

using qm::Rect;
using qm::Rgb;

namespace {

// Each list is typed longest word first: the words are hidden in the order of their lines, each at
// the first place that agrees with the letters already there, and a long word left to the end of
// a full grid too often finds no room.
std::vector<ExamplePuzzle> MakeCatalogue() {
    // Each entry is filled in a block of its own, so a field left unset keeps the default from
    // ExamplePuzzle and nothing carries over from the entry before. The order of the push_back
    // calls is the order callers see.
    std::vector<ExamplePuzzle> all;

    // Young children: big letters, words only left to right and top to bottom, sticky hints.
    {
        ExamplePuzzle p;
        p.fileName = "Animals.qmz";
        // Length here means letters alone, without spaces or hyphens. In the fruit list Sweet corn
        // follows Raspberry because both have nine letters, though the space makes it ten
        // characters. Keep to this when adding a word.
        p.words = {"Elephant", "Giraffe", "Rabbit", "Monkey", "Horse", "Sheep", "Tiger",
                   "Zebra",    "Duck",    "Lion",   "Cat",    "Dog",   "Cow",   "Pig"};
        // Boxes give left, top, right and bottom edges, not a width and height: this one is 410 -
        // 14 = 396 wide and 438 - 42 = 396 high. Nothing here checks for overlaps, so moving one
        // box means checking its neighbours.
        p.puzzleBox = {14, 42, 410, 438};
        p.puzzleFont = {"Arial", 28, 700};
        // The bits combine to 0x04 | 0x10 = 0x14.
        p.directions = kRight | kDown;
        p.listStyle = 1;
        p.listBox = {430, 28, 626, 330};
        p.listFont = {"Arial", 17, 700};
        p.hintMode = 3;
        p.lowerCase = 1;
        p.puzzleColour = Rgb(28, 78, 40);
        p.backgroundColour = Rgb(236, 246, 222);
        p.listColour = Rgb(120, 62, 20);
        p.picture = PictureKind::Meadow;
        // Ends at 438, level with the bottom of the puzzle box, and starts 8 below the word list.
        p.pictureBox = {430, 338, 626, 438};
        p.sound = SoundKind::Marimba;
        // The tonic D5; the other entries with sounds use C5, E5 or F5.
        p.soundKey = 587.33;
        // In order: title, title font, border style, grid lines, print list box. The braces
        // replace the whole PrintChoice, so a value left off the end would fall back to its
        // default there.
        p.print = {"Animals", {"Arial", 36, 700}, 3, 1, 0};
        all.push_back(p);
    }
    {
        ExamplePuzzle p;
        p.fileName = "Colours.qmz";
        p.words = {"Yellow", "Purple", "Orange", "Silver", "Green", "Brown", "Black",
                   "White",  "Blue",   "Pink",   "Grey",   "Gold",  "Red"};
        p.puzzleBox = {14, 42, 410, 438};
        p.puzzleFont = {"Arial", 28, 400};
        p.directions = kRight | kDown;
        p.listStyle = 2;
        p.listBox = {416, 42, 626, 206};
        p.listFont = {"Arial", 17, 700};
        p.hintMode = 3;
        p.puzzleColour = Rgb(96, 36, 128);
        p.backgroundColour = Rgb(255, 250, 238);
        p.listColour = Rgb(20, 82, 140);
        p.picture = PictureKind::Paints;
        p.pictureBox = {416, 214, 626, 438};
        p.sound = SoundKind::Bell;
        p.soundKey = 659.25;
        p.print = {"Colours", {"Arial", 36, 700}, 2, 1, 1};
        all.push_back(p);
    }
    // Planets under a banner of the solar system; pale letters on the night sky.
    {
        ExamplePuzzle p;
        p.fileName = "Planets.qmz";
        // Solar system leads with eleven letters, and Milky Way counts as eight, beside Asteroid.
        p.words = {"Solar system", "Telescope", "Astronaut", "Asteroid", "Milky Way", "Mercury", "Jupiter", "Neptune",
                   "Gravity",      "Eclipse",   "Saturn",    "Uranus",   "Galaxy",    "Meteor",  "Rocket",  "Venus",
                   "Earth",        "Pluto",     "Comet",     "Orbit",    "Mars",      "Moon"};
        p.puzzleBox = {14, 122, 371, 458};
        p.puzzleFont = {"Times New Roman", 18, 700};
        p.directions = kAllDirections;
        p.listStyle = 1;
        p.listBox = {392, 122, 626, 466};
        p.listFont = {"Arial", 15, 400};
        p.hintMode = 1;
        p.puzzleColour = Rgb(255, 232, 150);
        p.backgroundColour = Rgb(14, 20, 48);
        p.listColour = Rgb(196, 216, 255);
        p.picture = PictureKind::Planets;
        // The banner runs from the puzzle's left edge at 14 to the list's right edge at 626, and
        // both boxes start 10 below it. A taller banner means moving both of them down.
        p.pictureBox = {14, 10, 626, 112};
        p.sound = SoundKind::Bell;
        p.soundKey = 523.25;
        p.print = {"The Solar System", {"Times New Roman", 32, 700}, 1, 0, 0};
        all.push_back(p);
    }
    {
        ExamplePuzzle p;
        p.fileName = "Fruit.qmz";
        p.words = {"Strawberry", "Raspberry", "Sweet corn", "Kiwi fruit", "Broccoli", "Cucumber", "Cabbage", "Lettuce",
                   "Pumpkin",    "Banana",    "Orange",     "Grapes",     "Cherry",   "Carrot",   "Potato",  "Tomato",
                   "Apple",      "Lemon",     "Mango",      "Peach",      "Onion",    "Pear",     "Plum",    "Peas"};
        p.puzzleBox = {14, 14, 413, 329};
        p.puzzleFont = {"Courier New", 18, 700};
        // 0x04 | 0x08 | 0x10 = 0x1C: three neighbouring directions, so no word reads backwards or
        // upwards.
        p.directions = kRight | kDownRight | kDown;
        p.listStyle = 4;
        p.listBox = {14, 340, 626, 466};
        p.listFont = {"Arial", 16, 400};
        p.hintMode = 1;
        p.puzzleColour = Rgb(30, 96, 36);
        p.backgroundColour = Rgb(255, 248, 230);
        p.listColour = Rgb(150, 34, 30);
        p.picture = PictureKind::FruitBowl;
        // Shares its top and bottom, 14 and 329, with the puzzle box, and the list runs under both
        // from 340.
        p.pictureBox = {424, 14, 626, 329};
        p.sound = SoundKind::Marimba;
        p.soundKey = 698.46;
        p.print = {"Fruit and Vegetables", {"Arial", 30, 700}, 3, 0, 0};
        all.push_back(p);
    }
    // Older pupils: no hints, every direction, country names with spaces.
    {
        ExamplePuzzle p;
        p.fileName = "Countries.qmz";
        p.words = {"South Africa", "New Zealand", "Australia", "Argentina", "Portugal", "Thailand", "Germany",
                   "Ireland",      "Iceland",     "France",    "Brazil",    "Canada",   "Mexico",   "Norway",
                   "Sweden",       "Greece",      "Russia",    "Italy",     "Spain",    "Japan",    "China",
                   "India",        "Egypt",       "Kenya",     "Chile",     "Peru"};
        p.puzzleBox = {14, 14, 398, 446};
        p.puzzleFont = {"Times New Roman", 20, 400};
        p.directions = kAllDirections;
        p.listStyle = 2;
        p.listBox = {410, 14, 626, 466};
        p.listFont = {"Times New Roman", 17, 400};
        p.hintMode = 0;
        p.lowerCase = 1;
        p.puzzleColour = Rgb(22, 40, 100);
        p.backgroundColour = Rgb(236, 242, 250);
        p.listColour = Rgb(120, 24, 44);
        // With no picture, picture box or sound set, this entry keeps the defaults: an empty box,
        // and None for both kinds.
        p.print = {"Countries of the World", {"Times New Roman", 30, 700}, 2, 1, 1};
        all.push_back(p);
    }
    // A long list in the scrolling list box.
    {
        ExamplePuzzle p;
        p.fileName = "Human Body.qmz";
        p.words = {"Shoulder", "Skeleton", "Stomach", "Eyebrow", "Ear lobe", "Knuckle", "Toenail",
                   "Muscle",   "Finger",   "Kidney",  "Tongue",  "Elbow",    "Wrist",   "Ankle",
                   "Heart",    "Lungs",    "Brain",   "Thumb",   "Spine",    "Liver",   "Teeth",
                   "Blood",    "Head",     "Knee",    "Skin",    "Ribs",     "Chin",    "Neck"};
        p.puzzleBox = {14, 14, 440, 466};
        p.puzzleFont = {"Arial", 18, 400};
        p.directions = kAllDirections;
        // The same as the default, written out because the list style is the point of this
        // example.
        p.listStyle = 0;
        p.listBox = {456, 14, 626, 466};
        p.listFont = {"Arial", 16, 400};
        p.hintMode = 2;
        p.puzzleColour = Rgb(96, 28, 70);
        p.backgroundColour = Rgb(252, 240, 236);
        p.listColour = Rgb(60, 20, 50);
        p.print = {"The Human Body", {"Arial", 30, 700}, 1, 1, 1};
        all.push_back(p);
    }
    {
        ExamplePuzzle p;
        p.fileName = "Weather.qmz";
        p.words = {"Snowflake", "Lightning", "Hurricane", "Umbrella", "Thunder", "Rainbow", "Drizzle",
                   "Tornado",   "Shower",    "Breeze",    "Puddle",   "Cloud",   "Storm",   "Frost",
                   "Sleet",     "Wind",      "Hail",      "Mist",     "Sun",     "Fog",     "Ice"};
        p.puzzleBox = {14, 14, 374, 466};
        p.puzzleFont = {"Arial", 20, 700};
        // The four straight directions without diagonals: 0x01 | 0x04 | 0x10 | 0x40 = 0x55. Words
        // may therefore read backwards or upwards, but not at a slant.
        p.directions = kUp | kRight | kDown | kLeft;
        p.listStyle = 2;
        p.listBox = {388, 224, 626, 466};
        p.listFont = {"Arial", 17, 400};
        p.hintMode = 1;
        p.lowerCase = 1;
        p.puzzleColour = Rgb(18, 62, 124);
        p.backgroundColour = Rgb(224, 239, 251);
        p.listColour = Rgb(30, 34, 90);
        p.picture = PictureKind::Weather;
        p.pictureBox = {388, 14, 626, 214};
        p.sound = SoundKind::Bell;
        p.soundKey = 587.33;
        p.print = {"What's the Weather?", {"Arial", 32, 700}, 3, 0, 0};
        all.push_back(p);
    }
    {
        ExamplePuzzle p;
        p.fileName = "Sports.qmz";
        // Ice-skating counts as ten letters without its hyphen, so it stands among the other
        // ten-letter words.
        p.words = {"Basketball", "Volleyball", "Ice-skating", "Gymnastics", "Badminton", "Football", "Swimming",
                   "Baseball",   "Cricket",    "Cycling",     "Running",    "Netball",   "Archery",  "Sailing",
                   "Surfing",    "Tennis",     "Hockey",      "Rowing",     "Boxing",    "Karate",   "Skiing",
                   "Diving",     "Rugby",      "Golf",        "Judo"};
        // Puzzle and list are both centred on x = 320: (70 + 570) / 2 and (40 + 600) / 2. Widen
        // either one equally on both sides to keep them aligned.
        p.puzzleBox = {70, 14, 570, 294};
        p.puzzleFont = {"Arial", 18, 700};
        p.directions = kAllDirections;
        p.listStyle = 3;
        p.listBox = {40, 304, 600, 466};
        p.listFont = {"Arial", 16, 700};
        p.hintMode = 1;
        p.puzzleColour = Rgb(36, 36, 40);
        p.backgroundColour = Rgb(255, 243, 226);
        p.listColour = Rgb(0, 96, 64);
        p.print = {"Sports", {"Arial", 36, 700}, 1, 0, 1};
        all.push_back(p);
    }
    {
        ExamplePuzzle p;
        p.fileName = "Kitchen.qmz";
        p.words = {"Rolling pin", "Frying pan", "Tin opener", "Saucepan", "Colander", "Toaster", "Freezer",
                   "Spatula",     "Blender",    "Kettle",     "Fridge",   "Grater",   "Teapot",  "Spoon",
                   "Knife",       "Plate",      "Whisk",      "Ladle",    "Apron",    "Fork",    "Bowl",
                   "Oven",        "Sink",       "Cup",        "Mug"};
        p.puzzleBox = {68, 14, 572, 326};
        p.puzzleFont = {"Times New Roman", 20, 700};
        // 0x02 | 0x04 | 0x08 | 0x10 = 0x1E: the words slant or run to the right or go straight
        // down, and none runs to the left.
        p.directions = kUpRight | kRight | kDownRight | kDown;
        p.listStyle = 4;
        p.listBox = {30, 334, 610, 470};
        p.listFont = {"Times New Roman", 16, 400};
        p.hintMode = 2;
        p.puzzleColour = Rgb(74, 38, 12);
        p.backgroundColour = Rgb(250, 250, 244);
        p.listColour = Rgb(20, 70, 112);
        p.print = {"Kitchen Things", {"Times New Roman", 32, 700}, 2, 1, 0};
        all.push_back(p);
    }
    // French, as a French teacher types it: accents, a cedilla and the œ of bœuf.
    {
        ExamplePuzzle p;
        p.fileName = "Cuisine.qmz";
        // These literals must reach the compiler as UTF-8, because ToCp1252 decodes them as such.
        // Bœuf takes five bytes here and four afterwards, as Windows-1252 has a single byte for œ,
        // which Latin-1 lacks.
        p.words = {"Crème brûlée", "Pâtisserie", "Croissant", "Baguette", "Soufflé", "Fromage", "Éclair", "Gâteau",
                   "Fraise",       "Crêpe",      "Purée",     "Pêche",    "Bûche",   "Glace",   "Bœuf",   "Café",
                   "Pâté",         "Œufs",       "Miel",      "Pain",     "Thé",     "Sel"};
        p.puzzleBox = {68, 14, 572, 326};
        p.puzzleFont = {"Arial", 20, 700};
        // The Kitchen directions plus kLeft, 0x5E in all, so some words may read backwards.
        p.directions = kUpRight | kRight | kDownRight | kDown | kLeft;
        p.listStyle = 4;
        p.listBox = {30, 334, 610, 470};
        p.listFont = {"Arial", 16, 400};
        p.hintMode = 2;
        p.puzzleColour = Rgb(0, 35, 149);
        p.backgroundColour = Rgb(255, 252, 245);
        p.listColour = Rgb(150, 20, 40);
        // This title holds a ç and is UTF-8 like the words, so it needs ToCp1252 too before it
        // goes into a file. MakePuzzleRecord does not carry it over.
        p.print = {"La cuisine française", {"Times New Roman", 32, 700}, 1, 1, 0};
        all.push_back(p);
    }
    {
        ExamplePuzzle p;
        p.fileName = "Under the Sea.qmz";
        p.words = {"Jellyfish", "Submarine", "Starfish", "Seahorse", "Dolphin", "Octopus", "Lobster",
                   "Seaweed",   "Penguin",   "Turtle",   "Oyster",   "Anchor",  "Shark",   "Whale",
                   "Coral",     "Shell",     "Squid",    "Crab",     "Seal",    "Clam",    "Sand"};
        // The middle of three columns: the picture ends at 170, the puzzle spans 184 to 472 and
        // the list starts at 486, which leaves a gap of 14 on either side.
        p.puzzleBox = {184, 14, 472, 446};
        p.puzzleFont = {"Arial", 20, 400};
        p.directions = kAllDirections;
        p.listStyle = 1;
        p.listBox = {486, 14, 626, 466};
        p.listFont = {"Arial", 17, 400};
        p.hintMode = 1;
        p.puzzleColour = Rgb(0, 72, 104);
        p.backgroundColour = Rgb(222, 242, 250);
        p.listColour = Rgb(0, 58, 92);
        p.picture = PictureKind::UnderTheSea;
        p.pictureBox = {14, 14, 170, 466};
        p.sound = SoundKind::Marimba;
        p.soundKey = 523.25;
        p.print = {"Under the Sea", {"Times New Roman", 34, 700}, 3, 0, 0};
        all.push_back(p);
    }
    return all;
}

// Taking the array by reference makes sizeof the full 32 bytes rather than the size of a pointer.
// At most 31 characters are copied over zeroed memory, so the name stays terminated and the bytes
// after it are zero: Times New Roman fills 15 and leaves 17 zeros. A longer name is cut, and face
// must not be null.
void CopyFace(char (&to)[32], const char* face) {
    std::memset(to, 0, sizeof to);
    std::strncpy(to, face, sizeof to - 1);
}

}  // namespace

// The local static is built once, on the first call, even if several threads arrive together. The
// reference stays valid until the program exits, and the text pointers inside refer to string
// literals, so a copied entry remains usable too.
const std::vector<ExamplePuzzle>& Catalogue() {
    static const std::vector<ExamplePuzzle> all = MakeCatalogue();
    return all;
}

// The separator goes before each word except the first, so there is no line break at the end: Cat
// and Dog give eight bytes, Cat, CR LF, Dog. An empty list gives an empty string. The words keep
// their order, on which the placing of long words depends.
std::string WordListText(const ExamplePuzzle& puzzle) {
    std::string text;
    for (const char* word : puzzle.words) {
        if (!text.empty()) text += "\r\n";
        text += ToCp1252(word);
    }
    return text;
}

// The caller gets just the converted text and no report of characters that did not fit, so
// catalogue text has to stay within Windows-1252.
std::string ToCp1252(const char* utf8) { return qm::Utf8ToCp1252(utf8).text; }

// Sets height, weight and face; the other fields stay as a default-constructed LogFont has them.
// The height is passed on with its sign, and a positive one means the cell height.
qm::LogFont MakeLogFont(const FontChoice& font) {
    qm::LogFont lf;
    lf.height = font.height;
    lf.weight = font.weight;
    CopyFace(lf.faceName, font.face);
    return lf;
}

// Starts from a new record, so a field not assigned below keeps the value NewPuzzleRecord gave it.
// Layout, fonts, colours, directions and the list, hint and case settings come from the example,
// copied without a range check. The words are not included; WordListText supplies them.
qm::PuzzleRecord MakePuzzleRecord(const ExamplePuzzle& p) {
    qm::PuzzleRecord r = qm::NewPuzzleRecord();
    r.puzzleBox = p.puzzleBox;
    r.puzzleFont = MakeLogFont(p.puzzleFont);
    r.directions = p.directions;
    r.listStyle = p.listStyle;
    r.listBox = p.listBox;
    r.listFont = MakeLogFont(p.listFont);
    r.hintMode = p.hintMode;
    r.lowerCase = p.lowerCase;
    // The picture kind decides: with None the box is emptied even if the entry has one set, so the
    // record reserves no space for a picture that does not exist.
    r.pictureBox = p.picture == PictureKind::None ? Rect{} : p.pictureBox;
    r.puzzleColour = p.puzzleColour;
    r.backgroundColour = p.backgroundColour;
    r.listColour = p.listColour;
    return r;
}

}  // namespace examples
