#include "engine/Placement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <vector>

#include "platform/Arith.h"

namespace qm {

namespace {

// Wide enough for a column of 80 rows.
__extension__ typedef unsigned __int128 Bits128;

constexpr int kLetters = 26;

bool AllCapitals(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

template <typename Bits>
constexpr int BitWidth() { return int(sizeof(Bits) * 8); }

// Bits 0..n-1.
template <typename Bits>
constexpr Bits LowBits(int n) {
    return n >= BitWidth<Bits>() ? ~Bits(0) : (Bits(1) << n) - 1;
}

int LowestBit(uint64_t bits) { return std::countr_zero(bits); }
int LowestBit(Bits128 bits) {
    const uint64_t low = uint64_t(bits);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(uint64_t(bits >> 64));
}

// The grid's letters, indexed for placement. Each column keeps, as bits by row, which of its
// cells are empty and which hold each letter, so one AND per letter of a word tests a whole
// column of start cells at once; the cells of each letter are chained, so looking for a run the
// grid already spells visits only the cells that hold its first letter. The scan visits the
// positions in exactly the order of a cell-by-cell scan and picks the same first one.
template <typename Bits>
class Board {
public:
    explicit Board(const LetterGrid& grid) {
        if (grid.IsSound()) {
            rows_ = grid.rows;
            columns_ = grid.columns;
        }
        stride_ = columns_ + 2;  // a border of NULs that matches no letter
        letters_.assign(size_t(rows_ + 2) * size_t(stride_), '\0');
        next_.assign(letters_.size(), -1);
        head_.fill(-1);
        empty_.assign(size_t(columns_) + 1, Bits(0));
        has_.assign((size_t(columns_) + 1) * kLetters, Bits(0));
        for (int d = 1; d <= 8; ++d) offset_[d] = kRowStep[d] * stride_ + kColumnStep[d];
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= columns_; ++c) {
                const char letter = grid.At(r, c).letter;
                const int p = Index(r, c);
                letters_[size_t(p)] = letter;
                if (letter == kEmptyCell) empty_[size_t(c)] |= RowBit(r);
                else if (letter >= 'A' && letter <= 'Z') Record(p, c, r, letter);
                // any other byte is a cell no word agrees with
            }
        }
    }

    void StoreLetters(LetterGrid& grid) const {
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= columns_; ++c) grid.At(r, c).letter = letters_[size_t(Index(r, c))];
        }
    }

    std::optional<WordRun> FindExistingRun(std::string_view word) const {
        // Every direction moves along a row or a column, so a run never holds more than 80.
        if (word.empty() || word.size() > size_t(kMaxGridSide) || !AllCapitals(word)) return std::nullopt;
        const int length = int(word.size());
        int best = INT_MAX;
        int bestDirection = 0;
        for (int p = head_[size_t(word[0] - 'A')]; p >= 0; p = next_[size_t(p)]) {
            if (p >= best) continue;  // the chain is not in grid order: keep the first cell
            if (length == 1) {
                best = p;
                bestDirection = DirectionUp;
                continue;
            }
            for (int d = 1; d <= 8; ++d) {
                const int step = offset_[d];
                if (letters_[size_t(p + step)] != word[1]) continue;  // the border stops runs at the edge
                if (!Fits(p % stride_, p / stride_, d, length)) continue;
                int k = 2;
                while (k < length && letters_[size_t(p + k * step)] == word[size_t(k)]) ++k;
                if (k == length) {
                    best = p;
                    bestDirection = d;
                    break;
                }
            }
        }
        if (best == INT_MAX) return std::nullopt;
        const int column = best % stride_;
        const int row = best / stride_;
        return RunOf(column, row, kColumnStep[bestDirection], kRowStep[bestDirection], length);
    }

    // The draws come first, whatever the grid and the word: they are part of the sequence.
    std::optional<WordRun> ScanAndWrite(std::string_view word, uint8_t directions, RandomGenerator& random) {
        const int columnOffset = random.Range(0, columns_ - 1);
        const int rowOffset = random.Range(0, rows_ - 1);
        const int directionOffset = random.Range(0, 7);
        if (rows_ == 0 || columns_ == 0 || word.empty() || word.size() > size_t(kMaxGridSide) ||
            !AllCapitals(word)) {
            return std::nullopt;
        }
        const int length = int(word.size());
        std::array<uint8_t, kMaxGridSide> letter{};
        for (int k = 0; k < length; ++k) letter[size_t(k)] = uint8_t(word[size_t(k)] - 'A');
        // Columns are visited from firstColumn to the last and on from the first, rows likewise.
        const int firstColumn = (1 + columnOffset) % columns_ + 1;
        const int firstRow = (1 + rowOffset) % rows_ + 1;
        const Bits laterRows = ~LowBits<Bits>(firstRow - 1);

        for (int k = 0; k < 8; ++k) {
            const int d = (k + directionOffset) % 8;
            if (((directions >> d) & 1) == 0) continue;
            const int code = d + 1;
            const int dc = kColumnStep[code];
            const int dr = kRowStep[code];
            const int reach = length - 1;
            // The start cells from which the last letter stays inside.
            const int columnLow = dc < 0 ? 1 + reach : 1;
            const int columnHigh = dc > 0 ? columns_ - reach : columns_;
            const int rowLow = dr < 0 ? 1 + reach : 1;
            const int rowHigh = dr > 0 ? rows_ - reach : rows_;
            if (columnLow > columnHigh || rowLow > rowHigh) continue;
            const Bits startRows = LowBits<Bits>(rowHigh) & ~LowBits<Bits>(rowLow - 1);

            auto tryColumns = [&](int from, int to) -> std::optional<WordRun> {
                for (int column = from; column <= to; ++column) {
                    Bits fit = dr > 0   ? Agreeing<1>(startRows, column, dc, letter.data(), length)
                               : dr < 0 ? Agreeing<-1>(startRows, column, dc, letter.data(), length)
                                        : Agreeing<0>(startRows, column, dc, letter.data(), length);
                    if (fit == 0) continue;
                    const Bits later = fit & laterRows;
                    const int row = LowestBit(later != 0 ? later : fit) + 1;
                    Write(column, row, dc, dr, letter.data(), length);
                    return RunOf(column, row, dc, dr, length);
                }
                return std::nullopt;
            };
            if (auto run = tryColumns(std::max(firstColumn, columnLow), columnHigh)) return run;
            if (auto run = tryColumns(columnLow, std::min(firstColumn - 1, columnHigh))) return run;
        }
        return std::nullopt;
    }

private:
    int Index(int row, int column) const { return row * stride_ + column; }
    static Bits RowBit(int row) { return Bits(1) << (row - 1); }

    bool Fits(int column, int row, int d, int length) const {
        const int endColumn = column + kColumnStep[d] * (length - 1);
        const int endRow = row + kRowStep[d] * (length - 1);
        return endColumn >= 1 && endColumn <= columns_ && endRow >= 1 && endRow <= rows_;
    }

    static WordRun RunOf(int column, int row, int dc, int dr, int length) {
        return {int16_t(column), int16_t(row), int16_t(column + dc * (length - 1)),
                int16_t(row + dr * (length - 1))};
    }

    void Record(int p, int column, int row, char letter) {
        const size_t l = size_t(letter - 'A');
        has_[size_t(column) * kLetters + l] |= RowBit(row);
        next_[size_t(p)] = int16_t(head_[l]);
        head_[l] = int16_t(p);
    }

    // The start rows of `column` (among `rows`) from which every cell of the run is empty or
    // holds the word's letter: bit r - 1 for row r. Letter k lies k rows further in direction dr.
    template <int dr>
    Bits Agreeing(Bits rows, int column, int dc, const uint8_t* letter, int length) const {
        for (int k = 0; k < length && rows != 0; ++k) {
            const size_t c = size_t(column + k * dc);
            const Bits agree = empty_[c] | has_[c * kLetters + letter[k]];
            if constexpr (dr > 0) rows &= agree >> k;
            else if constexpr (dr < 0) rows &= agree << k;
            else rows &= agree;
        }
        return rows;
    }

    void Write(int column, int row, int dc, int dr, const uint8_t* letter, int length) {
        for (int k = 0; k < length; ++k) {
            const int c = column + k * dc;
            const int r = row + k * dr;
            const int p = Index(r, c);
            if (letters_[size_t(p)] != kEmptyCell) continue;  // it holds this letter already
            letters_[size_t(p)] = char('A' + letter[k]);
            empty_[size_t(c)] &= ~RowBit(r);
            Record(p, c, r, char('A' + letter[k]));
        }
    }

    int rows_ = 0;
    int columns_ = 0;
    int stride_ = 0;
    std::array<int, 9> offset_{};
    std::vector<char> letters_;   // (rows + 2) x stride, bordered
    std::vector<int16_t> next_;   // the next cell holding the same letter, -1 at the end
    std::array<int16_t, kLetters> head_{};
    std::vector<Bits> empty_;     // per column
    std::vector<Bits> has_;       // per column and letter
};

template <typename Bits>
std::optional<WordRun> PlaceOn(Board<Bits>& board, std::string_view word, uint8_t directions,
                               RandomGenerator& random) {
    if (auto run = board.FindExistingRun(word)) return run;
    return board.ScanAndWrite(word, directions, random);
}

template <typename Bits>
void PlaceTable(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random) {
    Board<Bits> board(grid);
    const int count = table.Count();
    for (int i = 1; i <= count; ++i) {
        WordEntry& entry = table.Entry(i);
        const auto run = PlaceOn(board, entry.Text(), directions, random);
        const WordRun at = run.value_or(WordRun{});
        entry.startColumn = at.startColumn;
        entry.startRow = at.startRow;
        entry.endColumn = at.endColumn;
        entry.endRow = at.endRow;
        entry.found = false;
        entry.placed = run.has_value();
        if (run) ++table.placedCount;
    }
    board.StoreLetters(grid);
}

// Columns of up to 64 rows fit one machine word.
bool NarrowColumns(const LetterGrid& grid) { return grid.rows <= 64; }

}  // namespace

void ClearPlacements(WordTable& table) {
    table.placedCount = 0;
    for (int i = 1; i <= table.Count(); ++i) {
        WordEntry& entry = table.Entry(i);
        entry.startColumn = entry.startRow = entry.endColumn = entry.endRow = 0;
        entry.found = false;
        entry.placed = false;
        entry.listRect = Rect{};
    }
}

void PlaceAllWords(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random,
                   Notices& notices) {
    table.placedCount = 0;
    if (NarrowColumns(grid)) PlaceTable<uint64_t>(table, grid, directions, random);
    else PlaceTable<Bits128>(table, grid, directions, random);
    const int count = table.Count();
    if (table.placedCount < count) {
        notices.Notice(table.placedCount == 0 ? kNoWordsFitText : kSomeWordsDoNotFitText, kPlacementCaption);
    }
}

std::optional<WordRun> PlaceWord(LetterGrid& grid, uint8_t directions, std::string_view word,
                                 RandomGenerator& random) {
    auto place = [&](auto& board) {
        auto run = PlaceOn(board, word, directions, random);
        board.StoreLetters(grid);
        return run;
    };
    if (NarrowColumns(grid)) {
        Board<uint64_t> board(grid);
        return place(board);
    }
    Board<Bits128> board(grid);
    return place(board);
}

std::optional<WordRun> FindExistingRun(const LetterGrid& grid, std::string_view word) {
    if (NarrowColumns(grid)) return Board<uint64_t>(grid).FindExistingRun(word);
    return Board<Bits128>(grid).FindExistingRun(word);
}

bool WordFits(const LetterGrid& grid, int column, int row, int direction, int64_t length) {
    if (direction < 1 || direction > 8 || length < 1) return false;
    const auto inside = [&](int64_t c, int64_t r) {
        return c >= 1 && c <= grid.columns && r >= 1 && r <= grid.rows;
    };
    const int64_t endColumn = column + kColumnStep[direction] * (length - 1);
    const int64_t endRow = row + kRowStep[direction] * (length - 1);
    return inside(column, row) && inside(endColumn, endRow);
}

bool LettersAgree(const LetterGrid& grid, int column, int row, int columnStep, int rowStep,
                  std::string_view word) {
    if (!grid.IsSound()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        const int64_t c = column + int64_t(k) * columnStep;
        const int64_t r = row + int64_t(k) * rowStep;
        if (c < 1 || c > grid.columns || r < 1 || r > grid.rows) return false;
        const char letter = grid.At(int(r), int(c)).letter;
        if (letter != kEmptyCell && letter != word[k]) return false;
    }
    return true;
}

WordRun WriteWord(LetterGrid& grid, int column, int row, int columnStep, int rowStep,
                  std::string_view word) {
    const int64_t reach = word.empty() ? 0 : int64_t(word.size()) - 1;
    for (size_t k = 0; k < word.size() && grid.IsSound(); ++k) {
        const int64_t c = column + int64_t(k) * columnStep;
        const int64_t r = row + int64_t(k) * rowStep;
        if (c >= 1 && c <= grid.columns && r >= 1 && r <= grid.rows) grid.At(int(r), int(c)).letter = word[k];
    }
    return {Low16(column), Low16(row), Low16(column + reach * columnStep), Low16(row + reach * rowStep)};
}

void FillEmptyCells(LetterGrid& grid, RandomGenerator& random) {
    if (!grid.IsSound()) return;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            GridCell& cell = grid.At(r, c);
            if (cell.letter == kEmptyCell) cell.letter = char(random.Range('A', 'Z'));
        }
    }
}

int DirectionBetween(int startRow, int startColumn, int endRow, int endColumn) {
    // [column sign + 1][row sign + 1]: left, same, right by above, same, below.
    static constexpr int kCodes[3][3] = {{8, 7, 6}, {1, 9, 5}, {2, 3, 4}};
    const int columnSign = (endColumn > startColumn) - (endColumn < startColumn);
    const int rowSign = (endRow > startRow) - (endRow < startRow);
    return kCodes[columnSign + 1][rowSign + 1];
}

void PlaceAndFill(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random,
                  Notices& notices) {
    PlaceAllWords(table, grid, directions, random, notices);
    FillEmptyCells(grid, random);
    CentreLetters(grid);
}

}  // namespace qm
