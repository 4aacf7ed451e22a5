// Everything of the open puzzle that the puzzle screen holds: the document, the records, sounds
// and pictures, the word table and the grid, the scrolling list, the play, the mode and what the
// mode keeps while it lasts (its session). The code that builds, draws, solves, arranges and prints a puzzle works on
// this state and never on a screen; the puzzle screen (app/) holds one, and the command line's commands make their own.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/Notices.h"
#include "base/Types.h"
#include "document/DocumentUi.h"
#include "document/PuzzleDocument.h"
#include "engine/LetterGrid.h"
#include "engine/WordTable.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/PuzzleMode.h"
#include "shell/Application.h"

namespace qm {

// The play of the open puzzle: how it stands and how its letters show.
struct PlayState {
    bool solved = false;
    bool lowerCase = false;                   // letters are shown in lower case
    std::array<char, 2> hintMarks{'*', '*'};  // '*' marks a free slot
    Point clickPoint;                         // the last left click, play-area coordinates
};

// The scrolling word list as the screen shows it: its window, the font it was given, and whether
// it shows every word.
struct WordListView {
    WordListView() = default;
    ~WordListView();  // the window, its colours and its font go, whoever forgot them
    WordListView(const WordListView&) = delete;
    WordListView& operator=(const WordListView&) = delete;

    platform::ListBox listWindow = nullptr;
    platform::OwnedFont listFont;
    bool listFull = false;
};

// The open puzzle file: its document and the records, sounds and pictures it holds, the word
// table and the grid built from them, where it lives and whether it may be written.
struct OpenedPuzzle {
    OpenedPuzzle() = default;
    ~OpenedPuzzle();
    OpenedPuzzle(const OpenedPuzzle&) = delete;
    OpenedPuzzle& operator=(const OpenedPuzzle&) = delete;

    PuzzleRecord* puzzleRecord() const { return parts.puzzleRecord(); }
    PrintLayoutRecord* printLayoutRecord() const { return parts.printLayoutRecord(); }
    // The screen picture as a display bitmap, or null.
    platform::Bitmap ScreenBitmap() const;
    platform::Bitmap LayoutBitmap(int i) const;

    std::unique_ptr<WordTable> wordTable;
    // The records, sounds and pictures, owned here and aliased by the document.
    PuzzleParts parts;
    std::unique_ptr<LetterGrid> grid;
    std::string path;  // full path of the open puzzle file
    std::unique_ptr<PuzzleDocument> document;
    bool lockedDisk = false;  // the puzzle cannot be written: its folder, or a read-only or damaged file
};

class PuzzleState final {
public:
    // `notices` takes the plain message boxes of building and solving, `documentUi` the
    // document's, `program` is the program's context (its palette, play area, menus, margins
    // and generator); all must outlive the state.
    PuzzleState(Notices& notices, DocumentUi& documentUi, Application& program);
    ~PuzzleState();
    PuzzleState(const PuzzleState&) = delete;
    PuzzleState& operator=(const PuzzleState&) = delete;

    // Draws the screen picture in the puzzle record's picture box, at its natural size and cut
    // off at the box and the play area (nothing while there is none).
    void DrawScreenPicture(platform::Dc dc);
    // Draws the word list display (DrawListColumns).
    void DrawWordList(platform::Dc dc);
    // Warns when the column display does not show every hidden word; not in Layout Mode.
    void CheckListDisplay(const PuzzleRecord& record, const WordTable& table);

    OpenedPuzzle file;
    PuzzleMode mode = PuzzleMode::NoPuzzle;
    std::unique_ptr<ModeSession> session;  // the mode's own, while it lasts
    PlayState play;
    WordListView list;  // last, so its window goes first

    Notices& notices;
    DocumentUi& documentUi;
    Application& program;
};

// Ends Layout Mode or the Print Layout, however it ends (Close, Escape, Exit, the window closing):
// the mode's session is destroyed, which puts back what entering changed, and the puzzle is played
// again. Nothing in the other modes.
void EndMode(PuzzleState& state);

}  // namespace qm
