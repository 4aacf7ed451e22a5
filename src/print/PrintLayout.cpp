#include "print/PrintLayout.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Placement.h"
#include "features/LayoutMode.h"
#include "features/OptionDialogs.h"
#include "features/Paste.h"
#include "pages/PageUnits.h"
#include "pages/PreviewGeometry.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "print/LayoutDialogs.h"
#include "print/LayoutPage.h"
#include "print/PrintJob.h"
#include "puzzle/Building.h"
#include "puzzle/FontChoice.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Questions.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

// The page composed again for a preview of width x height window pixels, each shown with
// `deviceScale` device pixels: at the resolution it is shown at, so its letters are drawn at their
// shown size rather than stretched from one pixel a point.
OwnedBitmap ComposedPreview(PuzzleState& state, PrintLayoutSession& view, int32_t width, int32_t height,
                            int deviceScale) {
    const int32_t fineWidth = width * deviceScale, fineHeight = height * deviceScale;
    OwnedBitmap preview(CreateBitmap(fineWidth, fineHeight));
    OwnedDc memory(CreateMemoryDc());
    if (!preview || !memory) return nullptr;
    ScopedSelect<Bitmap> select(memory.get(), preview.get());
    // White to the last pixel, whatever the scaled page's rounding leaves.
    FillRect(memory.get(), Rect{0, 0, fineWidth, fineHeight}, GetStockBrush(StockBrush::White));
    SetContextScale(memory.get(), view.previewScale * deviceScale);
    ComposeLayoutPage(state.file, view.puzzle, state.notices, state.program.margins, state.play.lowerCase, memory.get(),
                      view.pageRect);
    return preview;
}

// The print puzzle's words placed anew into its grid, sized for the layout's puzzle box.
void RebuildPrintGrid(PuzzleState& state, PrintLayoutPuzzle& print, bool keepLetters) {
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    if (!record || !print.wordTable) return;
    ClearPlacements(*print.wordTable);
    if (!print.grid) keepLetters = false;
    if (!keepLetters) print.grid = std::make_unique<LetterGrid>();
    SizeGrid(state.file, state.notices, state.play, keepLetters, *record, *print.grid);
    Regenerate(state, *record, *print.grid, *print.wordTable);
}

// A command of the Print Layout menu: `step` runs on the shown layout's record and session and
// says whether the page is to be drawn again, which makes it a change of the layout.
template <class Step>
void LayoutCommand(PuzzleState& state, Step step) {
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    PrintLayoutSession* view = ShownPrintLayout(state);
    if (!view || !record || !view->puzzle.wordTable) return;
    if (!step(*record, *view)) return;
    DrawPrintLayoutPage(state);
    view->printLayoutChanged = true;
}

}  // namespace

PrintLayoutSession::PrintLayoutSession(Application& program, bool modifiedBefore)
    : modifiedAtEntry(modifiedBefore), program_(program) {
    ShowPrintLayoutMenu(program.menus);
    pageRect = DefaultPageRect();  // the page a job prints on, margins and all
}

PrintLayoutSession::~PrintLayoutSession() {
    ShowWordSearchMenu(program_.menus);
    if (!savedPlayArea.IsEmpty()) program_.playArea = savedPlayArea;
}

PrintLayoutSession* ShownPrintLayout(const PuzzleState& state) {
    if (state.mode != PuzzleMode::PrintLayout) return nullptr;
    return dynamic_cast<PrintLayoutSession*>(state.session.get());
}

Rect LayoutPageRect(const PuzzleState& state) {
    const PrintLayoutSession* view = ShownPrintLayout(state);
    return view ? view->pageRect : Rect{0, 0, kFallbackPageWidth, kFallbackPageHeight};
}
double PreviewScale(const PuzzleState& state) {
    const PrintLayoutSession* view = ShownPrintLayout(state);
    return view ? view->previewScale : 1.0;
}
Bitmap LayoutPageBitmap(const PuzzleState& state) {
    const PrintLayoutSession* view = ShownPrintLayout(state);
    return view ? view->pageBitmap.get() : nullptr;
}

void ShowPrintLayoutMenu(ScreenMenus& menus) { menus.ShowSecondPopup(menus.PrintLayout(), kPrintLayoutMenuTitle); }
void ShowWordSearchMenu(ScreenMenus& menus) { menus.ShowSecondPopup(menus.WordSearch(), kWordSearchMenuTitle); }

void BuildPrintPuzzle(PuzzleState& state, PrintLayoutPuzzle& print) {
    print.wordTable =
        state.file.wordTable ? std::make_unique<WordTable>(*state.file.wordTable) : std::make_unique<WordTable>();
    RebuildPrintGrid(state, print, false);
}

void EnterPrintLayout(PuzzleState& state) {
    PrintLayoutRecord* record = state.file.printLayoutRecord();
    const PuzzleRecord* puzzle = state.file.puzzleRecord();
    if (!record || !puzzle || state.mode == PuzzleMode::PrintLayout) return;
    auto session =
        std::make_unique<PrintLayoutSession>(state.program, state.file.document && state.file.document->modified());
    PrintLayoutSession& view = *session;

    state.session = std::move(session);
    state.mode = PuzzleMode::PrintLayout;
    PrintLayoutPuzzle& print = view.puzzle;
    print.printListBox = record->printListBox != 0;
    print.gridLines = record->gridLines != 0;
    state.play.lowerCase = record->layoutLowerCase != 0;
    record->directions = puzzle->directions;

    BuildPrintPuzzle(state, print);

    const Rect client = ClientRect();
    {
        WindowDcScope scope;
        if (Dc window = scope.Get()) {
            FillRect(window, client, GetStockBrush(StockBrush::Black));
            view.pageBitmap.reset(CreateCompatibleBitmap(window, view.pageRect.right, view.pageRect.bottom));
        }
    }
    LayoutListColumns(state.file, state.notices, *record, *print.wordTable, kLayoutListFont);

    const PagePreview preview = PreviewOfPage(client, view.pageRect.right, view.pageRect.bottom);
    view.previewScale = preview.scale;
    view.savedPlayArea = state.program.playArea;
    state.program.playArea = preview.rect;
    DrawPrintLayoutPage(state);
}

void LeavePrintLayout(PuzzleState& state) {
    PrintLayoutSession* view = ShownPrintLayout(state);
    if (!view) return;
    if (PrintLayoutRecord* record = state.file.printLayoutRecord()) {
        record->printListBox = view->puzzle.printListBox ? 1 : 0;
        record->gridLines = view->puzzle.gridLines ? 1 : 0;
        record->layoutLowerCase = state.play.lowerCase ? 1 : 0;
    }
    if (view->printLayoutChanged) {
        if (AskYesNo(kSavePrintLayoutText)) {
            if (state.file.document) {
                state.file.document->SetModified(true);
                state.file.document->Write();
            }
        } else if (state.file.document) {
            // The file's layout again, or the default one when the file holds none. What was
            // pending before the layout was shown (a pasted sound, a default record) is still
            // to be written.
            state.file.parts.SetPrintLayoutRecord(nullptr);
            LoadPrintLayout(state.file);
            state.file.document->SetModified(view->modifiedAtEntry);
        }
    }
    const bool placed = !view->savedPlayArea.IsEmpty();
    EndMode(state);  // the menus, the page, the layout's puzzle and the play area as before
    if (!placed) return;
    PositionPlayArea(qm::HasMenuBar() ? 2 : 3);
    PlaceListWindow(state.list, state.file.puzzleRecord());
    InvalidateRect(nullptr, true);
    UpdateMainWindow();
}

void DrawPrintLayoutPage(PuzzleState& state) {
    PrintLayoutSession* shown = ShownPrintLayout(state);
    if (!shown || !shown->pageBitmap) return;
    PrintLayoutSession& view = *shown;
    {
        OwnedDc memory(CreateMemoryDc());
        if (!memory) return;
        ScopedSelect<Bitmap> page(memory.get(), view.pageBitmap.get());
        ComposeLayoutPage(state.file, view.puzzle, state.notices, state.program.margins, state.play.lowerCase,
                          memory.get(), view.pageRect);
    }
    view.previewStale = true;
    Rect area = state.program.playArea;
    InvalidateRect(&area, false);
    UpdateMainWindow();
}

void RelayPrintLayoutList(PuzzleState& state, const PrintLayoutRecord& record, WordTable& table) {
    LayoutListColumns(state.file, state.notices, record, table, kLayoutListFont);
    DrawPrintLayoutPage(state);  // the new list behind the warning
    CheckListShowsAll(state.file, state.notices, record, table, true);
}

void PaintPrintLayout(PuzzleState& state, Dc dc) {
    PrintLayoutSession* shown = ShownPrintLayout(state);
    if (!dc || !shown || !shown->pageBitmap) return;
    PrintLayoutSession& view = *shown;
    const Rect area = state.program.playArea;
    const std::optional<int> composed = PreviewComposeScale(area, WindowDeviceScale());
    if (!composed) return;
    const int scale = *composed;
    const int64_t width = int64_t(area.right) - area.left, height = int64_t(area.bottom) - area.top;
    const int64_t fineWidth = width * scale, fineHeight = height * scale;
    BitmapInfo size;
    if (view.previewBitmap &&
        (!GetBitmapInfo(view.previewBitmap.get(), size) || size.width != fineWidth || size.height != fineHeight))
        view.previewStale = true;
    if (view.previewStale) {
        view.previewBitmap.reset();
        view.previewBitmap = ComposedPreview(state, view, int32_t(width), int32_t(height), scale);
        view.previewStale = false;
    }
    OwnedDc memory(CreateMemoryDc(dc));
    if (!memory) return;
    if (view.previewBitmap) {
        ScopedSelect<Bitmap> preview(memory.get(), view.previewBitmap.get());
        StretchBlt(dc, area.left, area.top, int(width), int(height), memory.get(), 0, 0, int(fineWidth),
                   int(fineHeight), SRCCOPY);
    } else {
        // Without the composed preview the page still shows, stretched from one pixel a point.
        ScopedSelect<Bitmap> page(memory.get(), view.pageBitmap.get());
        StretchBlt(dc, area.left, area.top, int(width), int(height), memory.get(), 0, 0, view.pageRect.right,
                   view.pageRect.bottom, SRCCOPY);
    }
}

void PrintLayoutListDisplay(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession& view) {
        // No Layout Mode to count the change in: the layout command counts its own.
        if (!ListDisplayDialog(record, false, nullptr)) return false;
        RelayPrintLayoutList(state, record, *view.puzzle.wordTable);
        return true;
    });
}

void PrintLayoutPuzzleFont(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession& view) {
        ChoosePuzzleFont(record);
        RebuildPrintGrid(state, view.puzzle, false);  // also when the dialog was cancelled
        return true;
    });
}

void PrintLayoutListFont(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession& view) {
        // The puzzle screen's scrolling list keeps its own colour: the choice is the page's.
        auto* colours =
            state.list.listWindow ? static_cast<ListColours*>(GetListBoxUserData(state.list.listWindow)) : nullptr;
        const ColorRef listColour = colours ? colours->textColour : 0;
        ChooseListFont(state.list, record);
        if (colours) colours->textColour = listColour;
        RelayPrintLayoutList(state, record, *view.puzzle.wordTable);
        return true;
    });
}

void PrintLayoutTitleFont(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession&) {
        ChooseTitleFont(record);
        return true;  // a change of the layout, chosen or not
    });
}

void PrintLayoutEditTitle(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession&) {
        EditTitle(record);
        return true;
    });
}

void PrintLayoutSwitchCase(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession& view) {
        state.play.lowerCase = !state.play.lowerCase;
        record.lowerCase = state.play.lowerCase ? 1 : 0;
        RebuildPrintGrid(state, view.puzzle, true);  // the words found again in the letters already there
        return true;
    });
}

void PrintLayoutBorderOptions(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord& record, PrintLayoutSession&) {
        return BorderOptionsDialog(record, state.program.palette.get());
    });
}

void PrintLayoutPrintListBox(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord&, PrintLayoutSession& view) {
        // The preview frames the list box whatever this says: nothing to draw.
        view.puzzle.printListBox = !view.puzzle.printListBox;
        view.printLayoutChanged = true;
        return false;
    });
}

void PrintLayoutPastePicture(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord&, PrintLayoutSession&) {
        PastePrintPicture(state.file, state.program.palette.get());
        return true;  // a change of the layout, pasted or not
    });
}

void PrintLayoutGridLines(PuzzleState& state) {
    LayoutCommand(state, [&](PrintLayoutRecord&, PrintLayoutSession& view) {
        view.puzzle.gridLines = !view.puzzle.gridLines;
        return true;
    });
}

}  // namespace qm
