#include "print/LayoutMouse.h"

#include <memory>

#include "base/Arith.h"
#include "engine/Placement.h"
#include "features/LayoutMode.h"
#include "pages/PreviewGeometry.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "print/PrintLayout.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

// Between polls of a drag the loop sleeps this long unless input arrives first.
constexpr uint32_t kDragPollMs = 10;

struct Drag {
    Rect frame;  // client coordinates
    bool resized = false;
    bool changed = false;
};

// Follows the cursor with the drag frame from `start` (client coordinates) until the button is
// released: the bottom-right corner when the press was in the start's 15-pixel handle and the
// box can be resized, the whole frame otherwise.
Drag Follow(const Rect& start, Point click, bool resizable) {
    Drag drag;
    drag.frame = start;
    drag.resized = resizable && HandleSquare(start, kHandleSize).Contains(click.x, click.y);
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return drag;
    // A resize keeps the distance from the cursor to the corner it had when the drag began.
    const Point cursor = GetCursorPos();
    const int64_t offsetX = Low16(int64_t(start.right) - cursor.x), offsetY = Low16(int64_t(start.bottom) - cursor.y);
    Point last = drag.resized ? cursor : click;
    auto follow = [&] {
        const Point now = GetCursorPos();
        if (SamePoint(now.x, now.y, last.x, last.y)) return;
        DrawDragFrame(dc, drag.frame);
        if (drag.resized) {
            drag.frame.right = Low32(now.x + offsetX);
            drag.frame.bottom = Low32(now.y + offsetY);
        } else {
            const int64_t dx = int64_t(now.x) - last.x, dy = int64_t(now.y) - last.y;
            drag.frame = Rect{Low32(drag.frame.left + dx), Low32(drag.frame.top + dy), Low32(drag.frame.right + dx),
                              Low32(drag.frame.bottom + dy)};
        }
        DrawDragFrame(dc, drag.frame);
        last = now;
    };
    DrawDragFrame(dc, drag.frame);
    while (MouseStillDown()) {
        follow();
        WaitForInputOrTimeout(kDragPollMs);
    }
    // The last move and the release can come between two polls: the frame lands where it was let go.
    follow();
    DrawDragFrame(dc, drag.frame);
    drag.changed = !(drag.frame == start);
    return drag;
}

// One drag of `box` (page points) on the shown layout's preview: the new box stored when it is
// accepted, the layout marked changed whenever the frame moved. Returns the drag for what the
// caller rebuilds.
Drag DragBox(PrintLayoutSession& view, Rect& box, Point click, bool resizable) {
    const double scale = view.previewScale;
    Rect start = PixelsOfBox(box, scale);
    AreaToClientRect(start);
    const Drag drag = Follow(start, click, resizable);
    if (!drag.changed) return drag;
    Rect area = drag.frame;
    ClientToAreaRect(area);
    const Rect moved = BoxOfFrame(area, scale, drag.resized, box);
    const bool accepted = drag.resized ? ResizeAccepted(moved, box) : MoveAccepted(moved, view.pageRect);
    if (accepted) box = moved;
    view.printLayoutChanged = true;  // also for a refused box
    return drag;
}

void RemovePicture(PrintLayoutSession& view, PrintLayoutRecord& record, PuzzleParts& parts, int slot) {
    record.pictureBoxes[slot] = Rect{};
    // Removed, not just freed: the next save writes nothing for the slot.
    parts.Remove(LayoutPictureChunk1 + slot);
    view.printLayoutChanged = true;
}

}  // namespace

void DragLayoutPuzzleBox(PuzzleState& state, Point click) {
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    PrintLayoutSession* view = ShownPrintLayout(state);
    if (!record || !view) return;
    const Drag drag = DragBox(*view, record->puzzleBox, click, true);
    if (!drag.changed || !view->puzzle.wordTable) return;
    PrintLayoutPuzzle& print = view->puzzle;
    if (drag.resized) {
        // Placed anew, also when the size was refused.
        ClearPlacements(*print.wordTable);
        print.grid = std::make_unique<LetterGrid>();
        SizeGrid(state.file, state.notices, state.play, false, *record, *print.grid);
        Regenerate(state, *record, *print.grid, *print.wordTable);
    } else if (print.grid) {
        SizeGrid(state.file, state.notices, state.play, true, *record, *print.grid);
        CentreLetters(*print.grid);
    }
}

void DragLayoutListBox(PuzzleState& state, Point click) {
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    PrintLayoutSession* view = ShownPrintLayout(state);
    if (!record || !view) return;
    const int style = int16_t(record->listStyle);
    if (style < 1 || style > 9) return;
    const Drag drag = DragBox(*view, record->listBox, click, true);
    if (drag.changed && view->puzzle.wordTable) {
        RelayPrintLayoutList(state, *record, *view->puzzle.wordTable);
    }
}

void DragLayoutTitle(PrintLayoutSession& view, PrintLayoutRecord& record, Point click) {
    DragBox(view, record.titleBox, click, false);
}

void DragLayoutPicture(PrintLayoutSession& view, PrintLayoutRecord& record, Point click, int slot) {
    if (slot < 0 || slot > 3) return;
    DragBox(view, record.pictureBoxes[slot], click, false);
}

void PrintLayoutMouseDown(PuzzleState& state, Point point) {
    // A press counts also when its release is already waiting (a touchpad's tap): the drags
    // then end at once, and a Shift-press still removes its picture.
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    PrintLayoutSession* view = ShownPrintLayout(state);
    if (!record || !view) return;
    const Point p = PagePointOfPixel(point, view->previewScale);
    Point click = point;
    AreaToClientPoint(click);
    auto hit = [&p](const Rect& r) { return r.Contains(p.x, p.y); };
    if (hit(HandleSquare(record->puzzleBox, kHandleSize))) {
        DragLayoutPuzzleBox(state, click);
    } else if (hit(HandleSquare(record->listBox, kHandleSize))) {
        DragLayoutListBox(state, click);
    } else if (hit(record->puzzleBox)) {
        DragLayoutPuzzleBox(state, click);
    } else if (hit(record->listBox)) {
        DragLayoutListBox(state, click);
    } else if (hit(record->titleBox)) {
        DragLayoutTitle(*view, *record, click);
    } else {
        int slot = 0;
        while (slot < 4 && !hit(record->pictureBoxes[slot])) ++slot;
        if (slot == 4) return;
        if (IsShiftDown()) {
            RemovePicture(*view, *record, state.file.parts, slot);
        } else {
            DragLayoutPicture(*view, *record, click, slot);
        }
    }
    DrawPrintLayoutPage(state);
}

}  // namespace qm
