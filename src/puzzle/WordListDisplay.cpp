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

Rect Shrunk(const Rect& r, int by) {
    return Rect{Low32(int64_t(r.left) + by), Low32(int64_t(r.top) + by), Low32(int64_t(r.right) - by),
                Low32(int64_t(r.bottom) - by)};
}

}  // namespace

std::string ListItemText(std::string_view word, bool found) {
    std::string text = found ? " * " : "   ";
    text += word;
    return text;
}

void CreateScrollingList(PuzzleState& state) {
    // Only one list at a time: one left from before would otherwise be lost with its colours.
    DestroyScrollingList(state.list);
    const PuzzleRecord* record = state.file.puzzleRecord();
    if (!record || record->listStyle != 0) return;

    Rect r = ToClient(Shrunk(record->listBox, 1));
    ListBox box = CreateListBox(r, kListControlId);
    if (!box) return;
    state.list.listWindow = box;
    // White, as the list box has always been, unless the list's colour reads better on the puzzle's
    // own background (pale words chosen for a dark one).
    const ColorRef background = record->backgroundColour & 0xFFFFFF;
    const ColorRef paper = ContrastRatio(record->listColour, background) > ContrastRatio(record->listColour, kWhiteInk)
                               ? background
                               : kWhiteInk;
    SetListBoxUserData(box, new ListColours{OwnedBrush(CreateSolidBrush(paper)), record->listColour, paper});
    ApplyListFont(state);
    if (state.file.wordTable) {
        const WordTable& table = *state.file.wordTable;
        for (int i = 1; i <= table.Count(); ++i) {
            const WordEntry& e = table.Entry(i);
            if (e.placed) ListBoxAddString(box, DisplayText(ListItemText(e.Text(), e.found), state.play.lowerCase));
        }
    }
    if (state.mode == PuzzleMode::LayoutMode) EnableListBox(box, false);
    ShowListBox(box, true);
}

void DestroyScrollingList(WordListView& list) {
    // The font goes even without a window: painting a scrolling-list style makes one regardless.
    list.listFont.reset();
    ListBox box = list.listWindow;
    if (!box) return;
    ShowListBox(box, false);
    auto* colours = static_cast<ListColours*>(GetListBoxUserData(box));
    SetListBoxUserData(box, nullptr);
    delete colours;  // and its brush
    DestroyListBox(box);
    list.listWindow = nullptr;
}

void ApplyListFont(PuzzleState& state) {
    state.list.listFont.reset();
    const PuzzleRecord* record = state.file.puzzleRecord();
    if (!record) return;
    state.list.listFont.reset(CreateFontIndirect(record->listFont));
    if (!state.list.listFont) return;
    SetListBoxFont(state.list.listWindow, state.list.listFont.get());
}

void LayoutListColumns(PuzzleState& state, const PuzzleRecord& record, WordTable& table, ListSlotsFor target) {
    const int columns = record.listStyle;
    if (columns == 0) return;
    std::optional<FontMeasure> font =
        MeasureFont(state, state.mode == PuzzleMode::PrintLayout ? kLayoutListFont : kListFont);
    if (!font) return;
    AssignListColumns(table, record.listBox, columns, font->textHeight);
    if (target == ListSlotsFor::Screen) {
        Rect r = ToClient(record.listBox);
        InvalidateRect(&r, false);
    }
}

void DrawListColumns(PuzzleState& state, Dc dc) {
    const PuzzleRecord* record = state.file.puzzleRecord();
    if (!record) return;
    const Rect box = ToClient(record->listBox);
    Rect savedClip;
    SetClipToRect(dc, box, savedClip);
    FontScope font(dc, record->listFont, record->listColour);
    if (record->listStyle == 0) {
        ApplyListFont(state);
        ShowListBox(state.list.listWindow, true);
    } else if (IsColumnStyle(record->listStyle) && state.file.wordTable) {
        std::optional<FontMeasure> measured = MeasureFontInPoints(state, dc, kListFont);
        const int lineHeight = measured ? measured->textHeight : 0;
        // An unfound word starts where a found word's first letter stands, after "  *".
        const int markWidth = 2 * LetterWidth(state, kListFont, ' ') + LetterWidth(state, kListFont, '*');
        const WordTable& table = *state.file.wordTable;
        for (int i = 1; i <= table.Count(); ++i) {
            const WordEntry& e = table.Entry(i);
            if (!e.placed) continue;
            std::string word = DisplayText(e.Text(), state.play.lowerCase);
            Rect slot = ToClient(e.listRect);
            int y = Low32(int64_t(slot.top) + lineHeight);
            if (e.found)
                DrawTextAt(dc, "  *" + word, slot.left, y);
            else
                DrawTextAt(dc, word, Low32(int64_t(slot.left) + markWidth), y);
        }
    }
    if (state.mode == PuzzleMode::LayoutMode) FrameWithHandle(dc, box, true, record->backgroundColour);
    SetClipToRect(dc, savedClip, savedClip);
}

void CheckListShowsAll(PuzzleState& state, const PuzzleRecord& record, const WordTable& table) {
    if (!IsColumnStyle(record.listStyle)) return;
    const bool printLayout = state.mode == PuzzleMode::PrintLayout;
    std::optional<FontMeasure> font = MeasureFont(state, printLayout ? kLayoutListFont : kListFont);
    if (!font) return;
    for (int i = 1; i <= table.Count(); ++i) {
        const WordEntry& e = table.Entry(i);
        if (!e.placed) continue;
        // The word's base line must lie in the box; the right and bottom edges are outside, but
        // on the printed page (which does not cut the list at its box) a line may end on the
        // bottom edge.
        const int64_t baseLine = int64_t(e.listRect.top) + font->textHeight - (printLayout ? 1 : 0);
        if (!record.listBox.Contains(e.listRect.left, Low32(baseLine))) {
            state.notices.Notice(printLayout ? kPrintListNotShowingAllText : kListNotShowingAllText,
                                 kListWarningCaption);
            return;
        }
    }
}

void MarkFoundInList(PuzzleState& state, int i) {
    const PuzzleRecord* record = state.file.puzzleRecord();
    if (!record || !state.file.wordTable || i < 1 || i > state.file.wordTable->Count()) return;
    const WordEntry& e = state.file.wordTable->Entry(i);
    if (record->listStyle == 0) {
        ListBox box = state.list.listWindow;
        // Whole texts, ignoring case, so a lower-case list matches and CAT never finds CATALOG.
        int index = ListBoxFindStringExact(box, ListItemText(e.Text(), false));
        if (index < 0) return;  // not listed, or marked already
        int top = ListBoxGetTopIndex(box);
        ListBoxDeleteString(box, index);
        ListBoxInsertString(box, index, DisplayText(ListItemText(e.Text(), true), state.play.lowerCase));
        ListBoxSetTopIndex(box, top);
    } else if (IsColumnStyle(record->listStyle)) {
        Rect r = ToClient(record->listBox);
        InvalidateRect(&r, true);
        UpdateMainWindow();
    }
}

}  // namespace qm
