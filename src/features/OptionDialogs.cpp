#include "features/OptionDialogs.h"

#include <array>
#include <optional>

#include "engine/Placement.h"
#include "features/LayoutMode.h"
#include "pictures/Bitmaps.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Building.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr int kWordDirectionsDialog = 104;
constexpr int kListDisplayDialog = 110;
constexpr int kSoundSlotDialog = 111;
constexpr int kHintOptionsDialog = 118;
constexpr int kDirectionsBitmap = 133;

constexpr int kFirstDirectionBox = 1001;  // + k for bit k of `directions`
constexpr int kDirectionCount = 8;
constexpr int kFirstHintButton = 1002;  // + hintMode
constexpr int kLastHintButton = 1005;
constexpr int kFirstListButton = 1002;  // + listStyle
constexpr int kLastListButton = 1006;
constexpr int kWordFoundButton = 1007;
constexpr int kPuzzleSolvedButton = 1008;

constexpr ColorRef kWhite = 0xFFFFFF;

// Checks `id` and clears the other buttons of first..last: the dialogs whose radio buttons are
// groups of their own keep them exclusive this way.
void CheckRadioButton(Dialog dialog, int first, int last, int id) {
    for (int button = first; button <= last; ++button) CheckDialogButton(dialog, button, button == id);
}

// The whole window repainted now, without erasing.
void RepaintWindow() {
    InvalidateRect(nullptr, false);
    UpdateMainWindow();
}

// ---- Word Directions ----

class WordDirectionsProc final : public DialogProc {
public:
    WordDirectionsProc(PuzzleRecord& record, Palette palette) : record_(record), palette_(palette) {}

    bool OnInit(Dialog dialog) override {
        SetDialogFocus(dialog, IDOK);
        CenterOnScreen(dialog);
        for (int k = 0; k < kDirectionCount; ++k) {
            CheckDialogButton(dialog, kFirstDirectionBox + k, (record_.directions >> k) & 1);
        }
        picture_.reset(LoadResourceBitmap(nullptr, kDirectionsBitmap, palette_));
        if (picture_) corner_ = PictureCorner(dialog, picture_.get());
        return true;
    }

    bool OnPaint(Dialog, Dc dc) override {
        if (picture_) DrawBitmapAt(dc, picture_.get(), corner_.x, corner_.y);
        return true;
    }

    bool OnCommand(Dialog dialog, int id, int) override {
        if (id == IDOK) {
            uint8_t directions = 0;
            for (int k = 0; k < kDirectionCount; ++k) {
                if (IsDialogButtonChecked(dialog, kFirstDirectionBox + k)) directions = uint8_t(directions | (1u << k));
            }
            record_.directions = directions;
            ended_ = true;
            EndDialog(dialog, IDOK);
            return true;
        }
        if (id == IDCANCEL) {
            ended_ = true;
            EndDialog(dialog, IDCANCEL);
            return true;
        }
        return false;  // the boxes check themselves
    }

    void OnDestroy(Dialog) override { picture_.reset(); }

    bool ended() const { return ended_; }

private:
    // The picture's arms meet in the middle of the ring of boxes: its centre goes where the line
    // of the up and down boxes crosses the line of the left and right ones.
    static Point PictureCorner(Dialog dialog, Bitmap picture) {
        const Rect up = GetDialogItemRect(dialog, kFirstDirectionBox);         // direction 1
        const Rect right = GetDialogItemRect(dialog, kFirstDirectionBox + 2);  // direction 3
        const Rect size = BitmapRect(picture);
        return Point{(up.left + up.right) / 2 - size.Width() / 2, (right.top + right.bottom) / 2 - size.Height() / 2};
    }

    PuzzleRecord& record_;
    Palette palette_;
    OwnedBitmap picture_;
    Point corner_;
    bool ended_ = false;
};

// ---- the dialogs of radio buttons ----

// Dialogs 110 and 118: a working choice among buttons first..last, each a group of its own.
class ChoiceProc final : public DialogProc {
public:
    ChoiceProc(int first, int last, int choice, bool focusChoice, bool allowFirst)
        : first_(first), last_(last), choice_(choice), focusChoice_(focusChoice), allowFirst_(allowFirst) {}

    bool OnInit(Dialog dialog) override {
        if (!allowFirst_) EnableDialogItem(dialog, first_, false);
        CheckRadioButton(dialog, first_, last_, first_ + choice_);
        SetDialogFocus(dialog, focusChoice_ ? first_ + choice_ : IDOK);
        CenterOnScreen(dialog);
        return true;
    }

    bool OnCommand(Dialog dialog, int id, int) override {
        if (id >= first_ && id <= last_) {
            CheckRadioButton(dialog, first_, last_, id);
            choice_ = id - first_;
            return true;
        }
        if (id == IDOK || id == IDCANCEL) {
            ok_ = id == IDOK;
            EndDialog(dialog, id);
            return true;
        }
        return false;
    }

    // The choice when the dialog ended with OK, nothing when it was cancelled or never shown.
    std::optional<int> Chosen() const { return ok_ ? std::optional<int>(choice_) : std::nullopt; }

private:
    int first_, last_;
    int choice_;
    bool focusChoice_;
    bool allowFirst_;
    bool ok_ = false;
};

// Dialog 111: one group of two buttons, the first checked to begin with.
class SoundSlotProc final : public DialogProc {
public:
    bool OnInit(Dialog dialog) override {
        CheckDialogButton(dialog, kWordFoundButton, true);
        choice_ = 1;
        CenterOnScreen(dialog);
        return true;
    }

    bool OnCommand(Dialog dialog, int id, int) override {
        switch (id) {
            case kWordFoundButton: choice_ = 1; return true;
            case kPuzzleSolvedButton: choice_ = 2; return true;
            case IDOK:
                ok_ = true;
                EndDialog(dialog, IDOK);
                return true;
            case IDCANCEL:
                choice_ = 0;
                EndDialog(dialog, IDCANCEL);
                return true;
            default: return false;
        }
    }

    int16_t Choice() const { return ok_ ? choice_ : int16_t(0); }

private:
    int16_t choice_ = 0;
    bool ok_ = false;
};

}  // namespace

void WordDirectionsDialog(PuzzleState& state) {
    PuzzleRecord* record = state.file.puzzleRecord();
    if (record == nullptr) return;
    WordDirectionsProc proc(*record, state.program.palette.get());
    // Only OK pressed in the dialog counts: a dialog that could not be shown changes nothing.
    if (RunDialog(kWordDirectionsDialog, proc) != IDOK || !proc.ended()) return;
    if (state.file.wordTable && state.file.grid) {
        ClearPlacements(*state.file.wordTable);
        SizeGrid(state.file, state.notices, state.play, false, *record, *state.file.grid);
        Regenerate(state, *record, *state.file.grid, *state.file.wordTable);
    }
    MarkLayoutChanged(ShownLayoutMode(state));
    RepaintWindow();
}

void HintOptionsDialog(PuzzleRecord& record, LayoutModeSession* layout) {
    ChoiceProc proc(kFirstHintButton, kLastHintButton, int(int16_t(record.hintMode)), false, true);
    RunDialog(kHintOptionsDialog, proc);
    const std::optional<int> chosen = proc.Chosen();
    if (!chosen) return;
    record.hintMode = uint16_t(*chosen);
    MarkLayoutChanged(layout);
    RepaintWindow();
}

bool ListDisplayDialog(PuzzleRecord& record, bool allowScrolling, LayoutModeSession* layout) {
    const int before = int(int16_t(record.listStyle));
    ChoiceProc proc(kFirstListButton, kLastListButton, before, true, allowScrolling);
    RunDialog(kListDisplayDialog, proc);
    const std::optional<int> chosen = proc.Chosen();
    // A style outside the buttons that was never changed comes back as it went in; a negative one
    // cannot be told from Cancel.
    if (!chosen || *chosen < 0) return false;
    record.listStyle = uint16_t(*chosen);
    if (*chosen != before) MarkLayoutChanged(layout);
    return true;
}

void RebuildListDisplay(PuzzleState& state) {
    PuzzleRecord* record = state.file.puzzleRecord();
    if (record == nullptr || !state.file.wordTable) return;
    DestroyScrollingList(state.list);
    if (record->listStyle == 0) {
        // Made disabled while Layout Mode is on, so presses on it reach the layout.
        CreateScrollingList(state.list, state.file, state.play.lowerCase, state.mode != PuzzleMode::LayoutMode);
    } else {
        LayoutListColumns(state.file, state.notices, *record, *state.file.wordTable, ListFontFor(state.mode));
    }
    {
        WindowDcScope window;
        if (Dc dc = window.Get()) state.DrawWordList(dc);
    }
    state.CheckListDisplay(*record, *state.file.wordTable);
}

void ListDisplayCommand(PuzzleState& state) {
    PuzzleRecord* record = state.file.puzzleRecord();
    if (record == nullptr) return;
    if (ListDisplayDialog(*record, true, ShownLayoutMode(state))) RebuildListDisplay(state);
}

int16_t SoundSlotDialog() {
    SoundSlotProc proc;
    RunDialog(kSoundSlotDialog, proc);
    return proc.Choice();
}

void ChooseBackgroundColor(PuzzleRecord& record, LayoutModeSession* layout, const Rect& playArea) {
    ColourRequest request;
    request.colour = record.backgroundColour;
    request.customColours.fill(kWhite);  // white again every time
    const std::optional<ColorRef> chosen = ChooseColour(request);
    if (!chosen) return;
    record.backgroundColour = *chosen;
    MarkLayoutChanged(layout);
    InvalidateRect(&playArea, false);
    UpdateMainWindow();
}

}  // namespace qm
