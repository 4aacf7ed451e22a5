// The program's own puzzle screen, made the current screen with a puzzle put together by hand:
// a record, a grid sized on this machine's fonts, words written where the test says, every other
// cell from a fixed run of letters, the list display built. No file and no random draws, so the
// screen's keys, clicks and commands can be driven through the queue on a known grid.
//
// Header-only; a test that uses it links the app folder.
#pragma once

#include <memory>
#include <string_view>

#include "app/PuzzleScreen.h"
#include "document/Records.h"
#include "engine/LetterGrid.h"
#include "engine/WordTable.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "puzzle/Building.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "shell/Application.h"
#include "shell/Shell.h"
#include "support/Pump.h"

namespace qm::test {

// A copy of the window's surface, read in play-area coordinates.
class Shot {
public:
    Shot() : bitmap_(platform::CopyWindowSurface()) {}
    ~Shot() { platform::DeleteObject(bitmap_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    ColorRef At(int x, int y) const {
        return platform::GetBitmapPixel(bitmap_, x + App().playArea.left, y + App().playArea.top) & 0xFFFFFF;
    }
    ColorRef At(Point p) const { return At(p.x, p.y); }
    // How many pixels of `r` (play-area coordinates) differ from `other`'s.
    int Differences(const Shot& other, const Rect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) != other.At(x, y);
        return n;
    }

private:
    platform::Bitmap bitmap_;
};

class HandScreen {
public:
    // The run the cells no word was written into take: none of the letters the tests spell with.
    static constexpr std::string_view kFill = "QUVXYZJK";

    explicit HandScreen(const PuzzleRecord& record = NewPuzzleRecord()) {
        auto owned = std::make_unique<PuzzleScreen>();
        screen = owned.get();
        screen->state.file.parts.SetPuzzleRecord(std::make_unique<PuzzleRecord>(record));
        screen->state.file.wordTable = std::make_unique<WordTable>();
        screen->state.file.grid = std::make_unique<LetterGrid>();
        SizeGrid(screen->state.file, screen->state.notices, screen->state.play, false, record,
                 *screen->state.file.grid);
        CentreLetters(*screen->state.file.grid);
        App().currentScreen = std::move(owned);
    }

    PuzzleRecord& record() { return *screen->state.file.puzzleRecord(); }
    WordTable& table() { return *screen->state.file.wordTable; }
    LetterGrid& grid() { return *screen->state.file.grid; }

    // Writes the word from (row, column) one (rowStep, columnStep) at a time and lists it placed
    // there; returns its index.
    int Place(std::string_view word, int row, int column, int rowStep, int columnStep) {
        const int n = int(word.size());
        for (int k = 0; k < n; ++k) Write(row + k * rowStep, column + k * columnStep, word[size_t(k)]);
        return List(word, row, column, row + (n - 1) * rowStep, column + (n - 1) * columnStep);
    }
    // Lists the word as placed from (row, column) to (endRow, endColumn) without writing it.
    int List(std::string_view word, int row, int column, int endRow, int endColumn) {
        if (!AddWord(table(), word, notices_)) return 0;
        WordEntry& e = table().Entry(table().count);
        e.placed = true;
        e.startRow = int16_t(row);
        e.startColumn = int16_t(column);
        e.endRow = int16_t(endRow);
        e.endColumn = int16_t(endColumn);
        ++table().placedCount;
        return table().count;
    }
    void Write(int row, int column, char letter) { grid().At(row, column).letter = letter; }

    // Fills the cells left empty, builds the list display and paints the screen as opened.
    void Finish() {
        size_t next = 0;
        for (int r = 1; r <= grid().rows; ++r)
            for (int c = 1; c <= grid().columns; ++c)
                if (grid().At(r, c).letter == kEmptyCell) grid().At(r, c).letter = kFill[next++ % kFill.size()];
        CreateScrollingList(screen->state.list, screen->state.file, screen->state.play.lowerCase, true);
        LayoutListColumns(screen->state.file, screen->state.notices, record(), table(), kListFont);
        screen->state.mode = PuzzleMode::Playing;
        Paint();
    }
    static void Paint() {
        platform::InvalidateRect(nullptr, true);
        PumpAll();
    }

    // The centre of a cell in client coordinates, where a player would press.
    Point CellCentre(int row, int column) const {
        const Rect r = ToClient(screen->state.file.grid->At(row, column).cellRect);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Valid until the screen is switched away.
    PuzzleScreen* screen = nullptr;

private:
    RecordingNotices notices_;
};

}  // namespace qm::test
