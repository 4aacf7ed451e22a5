/*
 * Shows the placed words either as items of a list box control or as text painted into column
 * slots, as the record's list style says. The control keeps its own copy of the texts, so a found
 * word means swapping its item. The columns are painted from the word table each time:
 * LayoutListColumns has to store the slots there before DrawListColumns can use them, and the
 * asterisk follows each entry's found flag. A style above 9 draws no words.
 */
#include "puzzle/WordListDisplay.h"

#include "base/Contrast.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/DrawingGeometry.h"
#include "puzzle/Fonts.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/PuzzleState.h"
#include "shell/Shell.h"

namespace qm {

using namespace platform;

namespace {

bool IsColumnStyle(uint16_t style) { return style >= 1 && style <= 9; }

// The sums are made in 64 bits so that a record's extreme coordinates cannot overflow on the way.
// A box of 10, 20, 110, 220 shrunk by 1 becomes 11, 21, 109, 219.
Rect Shrunk(const Rect& r, int by) {
    return Rect{Low32(int64_t(r.left) + by), Low32(int64_t(r.top) + by), Low32(int64_t(r.right) - by),
                Low32(int64_t(r.bottom) - by)};
}

}  // namespace

// Both prefixes are three characters long. MarkFoundInList builds the unfound form again to look
// an item up, so the prefixes must stay the same for both uses.
std::string ListItemText(std::string_view word, bool found) {
    std::string text = found ? " * " : "   ";
    text += word;
    return text;
}

void CreateScrollingList(WordListView& list, const OpenedPuzzle& file, bool lowerCase, bool enabled) {
    // Only one list at a time: one left from before would otherwise be lost with its colours.
    DestroyScrollingList(list);
    const PuzzleRecord* record = file.puzzleRecord();
    // The old list is already gone here, so a change from style 0 to a column style leaves no
    // control over the columns.
    if (!record || record->listStyle != 0) return;

    Rect r = ToClient(Shrunk(record->listBox, 1));
    ListBox box = CreateListBox(r, kListControlId);
    if (!box) return;
    list.listWindow = box;
    // White, as the list box has always been, unless the list's colour reads better on the puzzle's
    // own background (pale words chosen for a dark one).
    const ColorRef background = record->backgroundColour & 0xFFFFFF;
    // The background must win outright: on equal contrast the paper stays white.
    const ColorRef paper = ContrastRatio(record->listColour, background) > ContrastRatio(record->listColour, kWhiteInk)
                               ? background
                               : kWhiteInk;
    // The list box's user data holds the only pointer to these colours; DestroyScrollingList takes
    // it back and deletes it, so the control must not be destroyed any other way.
    SetListBoxUserData(box, new ListColours{OwnedBrush(CreateSolidBrush(paper)), record->listColour, paper});
    ApplyListFont(list, *record);
    if (file.wordTable) {
        const WordTable& table = *file.wordTable;
        for (int i = 1; i <= table.Count(); ++i) {
            const WordEntry& e = table.Entry(i);
            if (e.placed) ListBoxAddString(box, DisplayText(ListItemText(e.Text(), e.found), lowerCase));
        }
    }
    if (!enabled) EnableListBox(box, false);
    ShowListBox(box, true);
}

void DestroyScrollingList(WordListView& list) {
    // The font goes even without a window: painting a scrolling-list style makes one regardless.
    list.listFont.reset();
    ListBox box = list.listWindow;
    if (!box) return;
    ShowListBox(box, false);
    auto* colours = static_cast<ListColours*>(GetListBoxUserData(box));
    // Detached before the delete, so that nothing the list box still does until it is destroyed
    // can reach freed colours.
    SetListBoxUserData(box, nullptr);
    delete colours;  // and its brush
    DestroyListBox(box);
    list.listWindow = nullptr;
}

void ApplyListFont(WordListView& list, const PuzzleRecord& record) {
    list.listFont.reset(CreateFontIndirect(record.listFont));
    if (!list.listFont) return;
    SetListBoxFont(list.listWindow, list.listFont.get());
}

void LayoutListColumns(const OpenedPuzzle& file, Notices& notices, const PuzzleRecord& record, WordTable& table,
                       FontChoice slotFont, ListSlotsFor target) {
    const int columns = record.listStyle;
    if (columns == 0) return;
    std::optional<FontMeasure> font = MeasureFont(file, notices, slotFont);
    if (!font) return;
    // The slots go into the table's entries, where DrawListColumns reads them; a new list box,
    // style or font needs this run again before the next drawing.
    AssignListColumns(table, record.listBox, columns, font->textHeight);
    if (target == ListSlotsFor::Screen) {
        Rect r = ToClient(record.listBox);
        InvalidateRect(&r, false);
    }
}

void DrawListColumns(WordListView& list, const OpenedPuzzle& file, Notices& notices, Dc dc, bool lowerCase,
                     bool layoutFrames) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record) return;
    const Rect box = ToClient(record->listBox);
    Rect savedClip;
    SetClipToRect(dc, box, savedClip);
    FontScope font(dc, record->listFont, record->listColour);
    if (record->listStyle == 0) {
        // The font is made again at each drawing, so a list font changed in the record shows
        // without building the list anew.
        ApplyListFont(list, *record);
        ShowListBox(list.listWindow, true);
    } else if (IsColumnStyle(record->listStyle) && file.wordTable) {
        std::optional<FontMeasure> measured = MeasureFontInPoints(file, notices, dc, kListFont);
        // If the font cannot be measured the height is 0 and the words are drawn from the top of
        // their slots.
        const int lineHeight = measured ? measured->textHeight : 0;
        // An unfound word starts where a found word's first letter stands, after "  *".
        const int markWidth =
            2 * LetterWidth(file, notices, kListFont, ' ') + LetterWidth(file, notices, kListFont, '*');
        const WordTable& table = *file.wordTable;
        for (int i = 1; i <= table.Count(); ++i) {
            const WordEntry& e = table.Entry(i);
            if (!e.placed) continue;
            std::string word = DisplayText(e.Text(), lowerCase);
            Rect slot = ToClient(e.listRect);
            int y = Low32(int64_t(slot.top) + lineHeight);
            // With a space 4 wide and an asterisk 6, markWidth is 14: in a slot at 100 an unfound
            // word starts at 114, and a found one is drawn from 100 with its first letter at 114,
            // so marking does not shift the word.
            if (e.found)
                DrawTextAt(dc, "  *" + word, slot.left, y);
            else
                DrawTextAt(dc, word, Low32(int64_t(slot.left) + markWidth), y);
        }
    }
    if (layoutFrames) FrameWithHandle(dc, box, true, record->backgroundColour);
    // The frame above is still held inside the list box; from here the caller's own clip applies
    // again. The early return comes before the clip is changed, so it has nothing to put back.
    SetClipToRect(dc, savedClip, savedClip);
}

void CheckListShowsAll(const OpenedPuzzle& file, Notices& notices, const PuzzleRecord& record, const WordTable& table,
                       bool printLayout) {
    if (!IsColumnStyle(record.listStyle)) return;
    // The font is chosen as ListFontFor chooses it for the slots; measuring with the other one
    // would judge the wrong line height. Style 0 needs no check, since its list scrolls.
    std::optional<FontMeasure> font = MeasureFont(file, notices, printLayout ? kLayoutListFont : kListFont);
    if (!font) return;
    if (!ListShowsAll(table, record.listBox, font->textHeight, printLayout))
        notices.Notice(printLayout ? kPrintListNotShowingAllText : kListNotShowingAllText, kListWarningCaption);
}

// The entry's found flag must be set before this call: a column display takes the asterisk from
// the flag when it repaints, while the scrolling list writes the marked text whatever the flag
// says. Entries count from 1, and an index outside the table does nothing.
void MarkFoundInList(const WordListView& list, const OpenedPuzzle& file, bool lowerCase, int i) {
    const PuzzleRecord* record = file.puzzleRecord();
    if (!record || !file.wordTable || i < 1 || i > file.wordTable->Count()) return;
    const WordEntry& e = file.wordTable->Entry(i);
    if (record->listStyle == 0) {
        ListBox box = list.listWindow;
        // Whole texts, ignoring case, so a lower-case list matches and CAT never finds CATALOG.
        int index = ListBoxFindStringExact(box, ListItemText(e.Text(), false));
        if (index < 0) return;  // not listed, or marked already
        int top = ListBoxGetTopIndex(box);
        ListBoxDeleteString(box, index);
        ListBoxInsertString(box, index, DisplayText(ListItemText(e.Text(), true), lowerCase));
        ListBoxSetTopIndex(box, top);
    } else if (IsColumnStyle(record->listStyle)) {
        Rect r = ToClient(record->listBox);
        InvalidateRect(&r, true);
        // Repainted at once, since a drag keeps control inside its press and the mark would
        // otherwise wait.
        UpdateMainWindow();
    }
}

}  // namespace qm
