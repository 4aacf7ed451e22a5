// The commands of the program's menus and accelerator keys, one row each: the popup the item is
// in, the modes of the puzzle screen in which it is enabled, how its check mark and its label are
// found, and what it does on the puzzle screen. The puzzle screen's Command runs the row of the
// id it is sent and its InitMenu (on the Print Layout too) sets the items from the rows; the
// start screen answers two of the ids by their names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "puzzle/PuzzleMode.h"

namespace qm {

class PrintLayoutSession;
class PuzzleScreen;
struct PlayState;

// Every command by name: the ids of the menu and accelerator resources.
enum class CommandId : uint16_t {
    // The File menu (Exit and About also in the start screen's).
    Close = 116,
    PageSetup = 117,
    PrintPuzzle = 118,
    PrintSolution = 119,
    PrintLayout = 120,
    Exit = 121,
    About = 135,
    // The Word Search menu.
    LayoutMode = 101,
    EditWordList = 102,
    ListDisplay = 103,
    WordDirections = 104,
    HintOptions = 105,
    PuzzleFont = 106,
    ListFont = 107,
    Case = 108,
    PastePicture = 109,
    PasteSound = 110,
    CopyPuzzlePict = 111,
    CopyKeyPict = 112,
    CopyListPict = 113,
    CopyFramePict = 114,
    BackgroundColor = 138,
    // The Print Layout menu.
    LayoutListDisplay = 122,
    LayoutPuzzleFont = 123,
    LayoutListFont = 124,
    TitleFont = 125,
    EditTitle = 126,
    LayoutCase = 127,
    BorderOptions = 128,
    PrintListBox = 129,
    LayoutPastePicture = 130,
    GridLines = 134,
    // Keys only.
    MenuBarToggle = 133,
    PlayFoundSound = 151,
    PlaySolvedSound = 152,
};

constexpr int IdOf(CommandId id) { return int(id); }

// The popup of the menu bar an item is in; None for the commands that only a key sends.
enum class Popup : uint8_t { File, WordSearch, PrintLayout, None };

class ModeSet {
public:
    constexpr ModeSet(std::initializer_list<PuzzleMode> modes) {
        for (PuzzleMode m : modes) bits_ |= Bit(m);
    }
    constexpr bool Has(PuzzleMode m) const { return (bits_ & Bit(m)) != 0; }

private:
    static constexpr uint8_t Bit(PuzzleMode m) { return uint8_t(1u << unsigned(m)); }
    uint8_t bits_ = 0;
};

// What the menus show of the screen: its mode and the settings its items are checked or named by.
// MenuFactsOf is the one place that reads them from the puzzle's parts: the mode, the play and
// the shown Print Layout's session (ShownPrintLayout, null in the other modes).
struct MenuFacts {
    PuzzleMode mode = PuzzleMode::NoPuzzle;
    bool lowerCase = false;  // the letters are shown in lower case: the case items name upper case
    bool printListBox = false;
    bool gridLines = false;
};
MenuFacts MenuFactsOf(PuzzleMode mode, const PlayState& play, const PrintLayoutSession* printLayout);

struct CommandRow {
    CommandId id;
    Popup popup;
    ModeSet enabledIn;                            // grayed in the other modes
    bool (*checked)(const MenuFacts&);            // null: the item never has a check mark
    std::string_view (*label)(const MenuFacts&);  // null: the resource's text stays
    void (*run)(PuzzleScreen&);
};

std::span<const CommandRow> CommandTable();
// The row of the id, or null (an id of no command does nothing).
const CommandRow* FindCommand(int id);

// Whether the popup is in the bar in that mode: the Print Layout's in place of the Word Search's.
bool PopupShownIn(Popup popup, PuzzleMode mode);
// Every item of the popups shown in the facts' mode enabled or grayed, checked and named from its
// row; `only`, when given, limits it to that popup. Items of popups not in the bar are left as
// they are: the next InitMenu sets them before they can be seen.
void InitCommandMenus(const MenuFacts& facts, std::optional<Popup> only = std::nullopt);

// The case items' labels: the case they switch to.
inline constexpr std::string_view kToUpperCaseText = "Upper &Case";
inline constexpr std::string_view kToLowerCaseText = "Lower &Case";

}  // namespace qm
