// The puzzle screen (code 4): where a puzzle is opened or created, played, arranged and printed.
// The screen holds the open puzzle (a PuzzleState) and passes keys, clicks, paints and the menus'
// commands on to the code that works on it.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/CellSelection.h"
#include "puzzle/PuzzleState.h"
#include "shell/DocumentServices.h"
#include "shell/Screen.h"

namespace qm {

class PuzzleScreen final : public Screen {
public:
    PuzzleScreen();
    ~PuzzleScreen() override;

    void Activate() override;
    void KeyDown(uint32_t key, uint32_t keyData) override;
    void KeyUp(uint32_t key, uint32_t keyData) override;
    // The click goes to Layout Mode, the Print Layout or the play, by the mode.
    void LButtonDown(uint64_t keyFlags, int16_t x, int16_t y) override;
    void Paint(platform::Dc dc) override;
    // While a first click waits for the second: the outline follows the pointer whenever it has
    // moved, and the loop sleeps while it does not.
    bool HasIdleWork() const override;
    void Idle() override;
    // Every menu item and accelerator, under the wait cursor: the row of the id in the command
    // table runs, whatever the mode (the menus gray items, the routing does not).
    void Command(uint64_t wParam, uint16_t lParamLow, uint16_t lParamHigh) override;
    // Enables, grays, checks and relabels the items from the command table for the mode the
    // screen is in.
    void InitMenu(platform::Menu menu) override;
    // Closing the window takes File > Exit's way: the same questions before the program ends.
    bool CloseRequest() override;

    // Enables and grays the File menu for the state of the puzzle.
    void UpdateFileMenu();

    // Loads menu 137 as the window's bar; its Print Layout popup is kept apart until needed.
    void BuildPuzzleMenu();
    // Writes pending changes (with closeFile), destroys the document and frees the puzzle.
    void ClosePuzzle(bool closeFile);
    void ReleasePuzzle();

    // Opening and creating puzzles. A puzzle that is refused (the user was told) sends the
    // screen back to the start screen.
    void LoadPuzzle(const std::string& path);
    void NewPuzzle();
    // LoadPuzzle without the way back: false when the puzzle was refused and nothing is open.
    bool OpenPuzzle(const std::string& path);

    // Edit Word List, in Layout Mode only: the stored list edited, written at once, the puzzle
    // rebuilt from what the file then holds.
    void EditWordList();
    // Upper/Lower Case: upper case shown as lower case or back, with a new arrangement of the words.
    void ToggleLowerCase();
    // Ctrl+Space: the menu bar taken away or put back, the play area kept where it is on the
    // screen.
    void ToggleMenuBar();
    // The Puzzle Font command after its dialog: the words placed anew, chosen or not.
    void RebuildGrid();

private:
    // The puzzle of the command line, or else the Open dialog (or a new puzzle from its panel).
    void OpenAtStart();
    // The puzzle of the command line: false (the user was told) when it is not a file that can be
    // read, or it was refused.
    bool OpenStartPuzzle(const std::string& path);
    // The play click: where the player presses on the grid.
    void PlayClick(Point point);

    BitmapPictureCodec codec_;
    // Selecting with two clicks or the keys.
    CellSelection selection_;

public:
    // The open puzzle. After the codec, which its document uses until it goes.
    PuzzleState state;
};

}  // namespace qm
