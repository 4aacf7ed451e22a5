/*
 * Moves and resizes the puzzle box, word list and screen picture with the mouse, and settles on
 * leaving whether the new layout stays. LayoutClick finds the box under a press and passes it to a
 * drag function, which polls the cursor in client coordinates, converts the result back to
 * play-area coordinates and stores it in the puzzle record. Changes are noted in the session
 * object that the state owns. AskSaveLayout needs that session, so it has to run before EndMode.
 */
#include "features/LayoutMode.h"

#include <memory>

#include "base/Arith.h"
#include "engine/Placement.h"
#include "pages/PreviewGeometry.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Questions.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr const char* kLockedDisk = "This puzzle is on a locked disk. You may edit it, but changes will not be saved.";
// Between polls of a drag the loop sleeps this long unless input arrives first.
constexpr uint32_t kDragPollMs = 10;

// The record keeps its boxes in play-area coordinates, while the cursor, the drag frame and
// invalidation use client coordinates. Every drag therefore converts on the way in and again on
// the way out.
Rect AreaToClient(const Rect& r) { return ToClient(r); }

Rect ClientToArea(const Rect& r) { return ToArea(r); }

void InvalidatePlayArea(const Rect& playArea, bool erase) { InvalidateRect(&playArea, erase); }

void InvalidateClient(const Rect& clientRect, bool erase) { InvalidateRect(&clientRect, erase); }

// What a drag ended with.
struct DragResult {
    Rect frame;  // client coordinates
    // Compares only the end with the start, so a drag out and back to the same place counts as no
    // change.
    bool changed = false;
    // Set by where the press began, even if the cursor never moves.
    bool resized = false;
};

// Follows the cursor with the drag frame until the button is released, moving or resizing the
// start rectangle (client coordinates) by the cursor's movement.
DragResult Drag(Dc dc, const Rect& start, Point click) {
    DragResult result;
    result.frame = start;
    // The press position settles move or resize for the whole drag; reaching the handle later
    // changes nothing.
    result.resized = HandleSquare(start, kHandleSize).Contains(click.x, click.y);
    // Only differences between cursor positions are used below, so they need not share an origin
    // with the client rectangle.
    Point origin = GetCursorPos();
    Point last = origin;
    auto follow = [&] {
        Point now = GetCursorPos();
        if (SamePoint(now.x, now.y, last.x, last.y)) return;
        // The frame is drawn by inversion, so drawing it again at its old place removes it. This
        // must happen before result.frame changes, or the old outline stays on the screen.
        DrawDragFrame(dc, result.frame);
        if (result.resized) {
            result.frame = start;
            // A resize is computed from the start each time. With start.right 200, origin.x 195
            // and now.x 215 the new right side is 220. Nothing here stops the sides from crossing;
            // Accepted judges that after the drag. The sums are made in 64 bits so they cannot
            // overflow int.
            result.frame.right = Low32(int64_t(start.right) + now.x - origin.x);
            result.frame.bottom = Low32(int64_t(start.bottom) + now.y - origin.y);
        } else {
            // A move adds only the step since the previous poll to all four sides, which keeps the
            // size and depends on last being updated after each redraw.
            result.frame = Rect{Low32(int64_t(result.frame.left) + now.x - last.x),
                                Low32(int64_t(result.frame.top) + now.y - last.y),
                                Low32(int64_t(result.frame.right) + now.x - last.x),
                                Low32(int64_t(result.frame.bottom) + now.y - last.y)};
        }
        DrawDragFrame(dc, result.frame);
        last = now;
    };
    DrawDragFrame(dc, result.frame);
    while (MouseStillDown()) {
        follow();
        WaitForInputOrTimeout(kDragPollMs);
    }
    // A move and the release can arrive between two polls: the box lands where it was let go.
    follow();
    // Removes the last frame, so that every drawing in this function has been paired with an
    // erasing one.
    DrawDragFrame(dc, result.frame);
    result.changed = !(result.frame == start);
    return result;
}

// A resized rectangle must keep a positive width and height; a moved one is always taken.
bool Accepted(const DragResult& drag, const Rect& stored, const Rect& area) {
    return !drag.resized || ResizeAccepted(area, stored);
}

void PictureDrag(OpenedPuzzle& file, LayoutModeSession* layout, Dc dc, Point click) {
    PuzzleRecord& record = *file.puzzleRecord();
    Rect start = AreaToClient(record.pictureBox);
    DragResult drag = Drag(dc, start, click);
    if (!drag.changed) return;
    Rect area = ClientToArea(drag.frame);
    // Both the place left and the place reached are repainted with erasing, otherwise the picture
    // would remain visible where it used to be.
    InvalidateClient(start, true);
    InvalidateClient(drag.frame, true);
    if (Accepted(drag, record.pictureBox, area)) record.pictureBox = area;
    if (file.document) file.document->SetModified(true);
    MarkLayoutChanged(layout);
}

// A resize changes the room for letters, so the placements are cleared, the grid is sized again
// and the words are arranged anew. A plain move keeps the arrangement and only centres the letters
// in the box's new place.
void PuzzleBoxDrag(PuzzleState& state, Dc dc, Point click) {
    PuzzleRecord& record = *state.file.puzzleRecord();
    Rect start = AreaToClient(record.puzzleBox);
    DragResult drag = Drag(dc, start, click);
    if (drag.changed) {
        Rect area = ClientToArea(drag.frame);
        MarkLayoutChanged(ShownLayoutMode(state));
        if (drag.resized) {
            if (Accepted(drag, record.puzzleBox, area)) record.puzzleBox = area;
            if (state.file.wordTable && state.file.grid) {
                // Old placements refer to the grid as it was, so they go before its size changes.
                ClearPlacements(*state.file.wordTable);
                SizeGrid(state.file, state.notices, state.play, false, record, *state.file.grid);
                Regenerate(state, record, *state.file.grid, *state.file.wordTable);
            }
        } else {
            record.puzzleBox = area;
            if (state.file.grid) {
                SizeGrid(state.file, state.notices, state.play, true, record, *state.file.grid);
                CentreLetters(*state.file.grid);
            }
        }
    }
    // Reached after a press without movement too; the window is then simply repainted.
    InvalidateRect(nullptr, false);
    UpdateMainWindow();
}

void ListDrag(PuzzleState& state, Dc dc, Point click) {
    PuzzleRecord& record = *state.file.puzzleRecord();
    Rect start = AreaToClient(record.listBox);
    InvalidateClient(start, true);
    // Styles above 9 cannot be dragged, though the list's area has already been marked for
    // repainting.
    if (record.listStyle > 9) return;
    DragResult drag = Drag(dc, start, click);
    if (!drag.changed) return;
    Rect area = ClientToArea(drag.frame);
    if (Accepted(drag, record.listBox, area)) record.listBox = area;
    // Style 0 is a list window that has to be moved to the new box; the other styles are columns,
    // laid out again inside it.
    if (record.listStyle == 0) {
        PlaceListWindow(state.list, &record);
    } else if (state.file.wordTable) {
        LayoutListColumns(state.file, state.notices, record, *state.file.wordTable, ListFontFor(state.mode));
    }
    MarkLayoutChanged(ShownLayoutMode(state));
}

void ErasePicture(OpenedPuzzle& file, LayoutModeSession* layout) {
    PuzzleRecord& record = *file.puzzleRecord();
    // Invalidated first, because the next line empties the rectangle that says where the picture
    // was.
    InvalidateClient(AreaToClient(record.pictureBox), true);
    record.pictureBox = Rect{};
    // Put aside, not freed: No brings it back, and only a saved layout drops it from the file.
    if (layout) {
        // The test keeps a picture already put aside from being replaced by null when a second
        // erase finds no screen picture.
        if (file.parts.screenPicture()) layout->erasedPicture = file.parts.TakeScreenPicture();
        layout->pictureErased = true;
    } else {
        file.parts.Remove(ScreenPictureChunk);
    }
    if (file.document) file.document->SetModified(true);
    MarkLayoutChanged(layout);
}

}  // namespace

// The modified flag is read here, before any layout change can set it; without a document it
// counts as false.
LayoutModeSession::LayoutModeSession(OpenedPuzzle& file, WordListView& list)
    : modifiedAtLayoutEntry(file.document && file.document->modified()), parts_(file.parts), list_(list) {
    if (list_.listWindow) EnableListBox(list_.listWindow, false);
}

LayoutModeSession::~LayoutModeSession() {
    // However the mode ends, unless No gave the layout up, the layout in memory is the one that
    // is written: an erased picture goes for good. (The state no longer points here by now.)
    KeepErasedPictureGone();
    if (list_.listWindow) EnableListBox(list_.listWindow, true);
}

// Clearing the flag first makes later calls do nothing, so the destructor adds nothing once the
// question has been answered either way.
void LayoutModeSession::KeepErasedPictureGone() {
    if (!pictureErased) return;
    pictureErased = false;
    erasedPicture.reset();
    // A picture pasted since the erase is the screen's picture now and stays.
    if (!parts_.screenPicture()) parts_.Remove(ScreenPictureChunk);
}

// Dropping the flag is what keeps the destructor from removing the file's piece, even when no
// picture object was put aside. If another picture has been pasted meanwhile, the old one is freed
// on return.
void LayoutModeSession::BringErasedPictureBack() {
    if (!pictureErased) return;
    pictureErased = false;
    std::unique_ptr<Picture> picture = std::move(erasedPicture);
    if (picture && !parts_.screenPicture()) parts_.SetScreenPicture(std::move(picture));
}

LayoutModeSession* ShownLayoutMode(const PuzzleState& state) {
    if (state.mode != PuzzleMode::LayoutMode) return nullptr;
    // The cast also gives null when the session is of another kind or absent, so callers have one
    // case to test.
    return dynamic_cast<LayoutModeSession*>(state.session.get());
}

void MarkLayoutChanged(LayoutModeSession* layout) {
    if (layout) layout->layoutChanged = true;
}

bool LayoutChanged(const LayoutModeSession* layout) { return layout && layout->layoutChanged; }

void BeginLayoutMode(PuzzleState& state) {
    state.session = std::make_unique<LayoutModeSession>(state.file, state.list);
    state.mode = PuzzleMode::LayoutMode;
}

// PATINVERT combines the gray brush with the pixels by exclusive or, so a second identical call
// restores them. The right and bottom bands straddle their edge: with right at 110 the band covers
// x 109 and 110. Where two bands overlap at a corner the inversions cancel, which does not disturb
// the restoring.
void DrawDragFrame(Dc dc, const Rect& r) {
    if (!dc) return;
    Brush previous = SelectBrush(dc, GetStockBrush(StockBrush::Gray));
    int width = Low32(int64_t(r.right) - r.left);
    int height = Low32(int64_t(r.bottom) - r.top);
    PatBlt(dc, r.left, r.top, width, 2, PATINVERT);
    PatBlt(dc, Low32(int64_t(r.right) - 1), r.top, 2, height, PATINVERT);
    PatBlt(dc, r.left, Low32(int64_t(r.bottom) - 1), width, 2, PATINVERT);
    PatBlt(dc, r.left, r.top, 2, height, PATINVERT);
    SelectBrush(dc, previous);
}

void PlaceListWindow(const WordListView& list, const PuzzleRecord* record) {
    if (!record || record->listStyle != 0 || !list.listWindow) return;
    MoveListBox(list.listWindow, AreaToClient(record->listBox));
}

void ToggleLayoutMode(PuzzleState& state) {
    if (state.mode == PuzzleMode::LayoutMode) {
        LeaveLayoutMode(state);
        return;
    }
    if (state.file.lockedDisk) MessageBox(kLockedDisk, "Quillmaze", MB_OK | MB_ICONINFORMATION);
    InvalidatePlayArea(state.program.playArea, true);
    BeginLayoutMode(state);
}

void LeaveLayoutMode(PuzzleState& state) {
    // Asked while the session still exists, since it holds the changed flag and any erased
    // picture.
    if (LayoutChanged(ShownLayoutMode(state))) AskSaveLayout(state);
    EndMode(state);  // the scrolling list enabled again
    state.play.hintMarks = {'*', '*'};
    // The record is fetched after the question, because answering No may have replaced it and left
    // earlier pointers dangling.
    if (const PuzzleRecord* record = state.file.puzzleRecord(); record && state.file.wordTable)
        state.CheckListDisplay(*record, *state.file.wordTable);
    InvalidatePlayArea(state.program.playArea, true);
}

void LeaveLayoutModeForPrintLayout(PuzzleState& state) {
    if (LayoutChanged(ShownLayoutMode(state))) AskSaveLayout(state);
    EndMode(state);  // the scrolling list enabled again
    if (const PuzzleRecord* record = state.file.puzzleRecord(); record && state.file.wordTable)
        state.CheckListDisplay(*record, *state.file.wordTable);
    InvalidatePlayArea(state.program.playArea, true);
}

void AskSaveLayout(PuzzleState& state) {
    LayoutModeSession* session = ShownLayoutMode(state);
    if (!session || state.file.lockedDisk || !state.file.document) return;
    if (AskYesNo("Save changes to this layout?")) {
        // Done before Write, so that the erased picture is already out of the parts being written.
        session->KeepErasedPictureGone();
        state.file.document->SetModified(true);
        state.file.document->Write();
    } else {
        session->BringErasedPictureBack();
        RecordLoad<PuzzleRecord> load = state.file.document->LoadPZO();
        // Three outcomes: a record that loads replaces the one in memory, a missing one is
        // replaced by a new default, and a refused one leaves the record in memory as it is.
        if (load.record) {
            state.file.parts.SetPuzzleRecord(std::move(load.record));
        } else if (!load.refused) {
            state.file.parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(NewPuzzleRecord()));
        }
        // What was pending before Layout Mode (a pasted sound, a default record) is still to be
        // written; only the layout's own changes are dropped.
        state.file.document->SetModified(session->modifiedAtLayoutEntry);
        // The words are arranged again because the restored record may have another puzzle box or
        // other directions.
        if (state.file.grid && state.file.wordTable && state.file.puzzleRecord()) {
            SizeGrid(state.file, state.notices, state.play, false, *state.file.puzzleRecord(), *state.file.grid);
            Regenerate(state, *state.file.puzzleRecord(), *state.file.grid, *state.file.wordTable);
        }
    }
    // Both answers settle the matter, so the same changes are not asked about twice.
    session->layoutChanged = false;
    InvalidateRect(nullptr, true);
}

void LayoutClick(PuzzleState& state, Point point) {
    PuzzleRecord* record = state.file.puzzleRecord();
    if (!record) return;
    WindowDcScope window;
    Dc dc = window.Get();
    if (!dc) return;
    // The hit tests below need the point in play-area coordinates, so a copy is converted for the
    // drag.
    Point click = point;
    AreaToClientPoint(click);
    // Where boxes overlap the order of these tests decides: the list wins over the puzzle box, and
    // that over the picture. Shift matters only for the picture; with the other two it still
    // starts a drag.
    if (record->listBox.Contains(point.x, point.y)) {
        ListDrag(state, dc, click);
    } else if (record->puzzleBox.Contains(point.x, point.y)) {
        PuzzleBoxDrag(state, dc, click);
    } else if (record->pictureBox.Contains(point.x, point.y)) {
        if (IsShiftDown()) {
            ErasePicture(state.file, ShownLayoutMode(state));
        } else {
            PictureDrag(state.file, ShownLayoutMode(state), dc, click);
        }
    }
}

}  // namespace qm
