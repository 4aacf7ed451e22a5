#include "engine/Placement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#include "base/Arith.h"
#include "base/Letters.h"

namespace qm {

namespace {

// Wide enough for a column of 80 rows.
__extension__ typedef unsigned __int128 Bits128;

// A..Z; the other letters have numbers after them, so a board of A..Z words keeps to 26.
constexpr int kPlainLetters = 26;

bool AllLetters(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char ch) { return LetterNumber(ch) >= 0; });
}

template <typename Bits>
constexpr int BitWidth() {
    return int(sizeof(Bits) * 8);
}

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

struct Cell {
    int column;
    int row;
};

// One direction of the scan: the start cells from which the word's last letter stays inside
// (a rectangle), the word as letter numbers (LetterNumber), and where the cyclic visit begins. Columns
// are visited from firstColumn to the last and on from the first; within a column, rows likewise.
struct ScanRequest {
    int dc;
    int dr;
    int columnLow;
    int columnHigh;
    int rowLow;
    int rowHigh;
    const uint8_t* letter;
    int length;
    int firstColumn;
    int firstRow;
};

// Start rows of one column as bits (bit r - 1 for row r), a column per element: one AND per
// letter of the word tests a whole column of start cells at once, and a column that fails drops
// out after a letter or two. Best where a word usually fits in the first columns visited.
template <typename Bits>
class ColumnIndex {
public:
    ColumnIndex(int rows, int columns, int letters)
        : columns_(columns),
          empty_(size_t(columns) + 1, LowBits<Bits>(rows)),
          has_((size_t(columns) + 1) * size_t(letters), Bits(0)) {}

    // The cell now holds a letter (its number), or a byte no word agrees with (-1).
    void Occupy(int column, int row, int letter) {
        empty_[size_t(column)] &= ~RowBit(row);
        if (letter >= 0) Has(letter, column) |= RowBit(row);
    }

    std::optional<Cell> FirstFit(const ScanRequest& q) const {
        const Bits startRows = LowBits<Bits>(q.rowHigh) & ~LowBits<Bits>(q.rowLow - 1);
        const Bits laterRows = ~LowBits<Bits>(q.firstRow - 1);
        auto tryColumns = [&](int from, int to) -> std::optional<Cell> {
            for (int column = from; column <= to; ++column) {
                const Bits fit = q.dr > 0   ? Agreeing<1>(startRows, column, q)
                                 : q.dr < 0 ? Agreeing<-1>(startRows, column, q)
                                            : Agreeing<0>(startRows, column, q);
                if (fit == 0) continue;
                const Bits later = fit & laterRows;
                return Cell{column, LowestBit(later != 0 ? later : fit) + 1};
            }
            return std::nullopt;
        };
        if (auto cell = tryColumns(std::max(q.firstColumn, q.columnLow), q.columnHigh)) return cell;
        return tryColumns(q.columnLow, std::min(q.firstColumn - 1, q.columnHigh));
    }

private:
    static Bits RowBit(int row) { return Bits(1) << (row - 1); }

    // The start rows of `column` from which every cell of the run is empty or holds the word's
    // letter for it. Letter k lies k rows further in direction dr.
    template <int dr>
    Bits Agreeing(Bits rows, int column, const ScanRequest& q) const {
        for (int k = 0; k < q.length && rows != 0; ++k) {
            const size_t c = size_t(column + k * q.dc);
            const Bits agree = empty_[c] | Has(q.letter[k], int(c));
            if constexpr (dr > 0)
                rows &= agree >> k;
            else if constexpr (dr < 0)
                rows &= agree << k;
            else
                rows &= agree;
        }
        return rows;
    }

    Bits& Has(int letter, int column) { return has_[size_t(letter) * size_t(columns_ + 1) + size_t(column)]; }
    Bits Has(int letter, int column) const { return has_[size_t(letter) * size_t(columns_ + 1) + size_t(column)]; }

    int columns_;
    std::vector<Bits> empty_;  // per column (element 0 unused)
    std::vector<Bits> has_;    // per letter and column
};

// The whole grid as one bit string, column by column with one bit more per column than it has
// rows (bit (c - 1) * (rows + 1) + r - 1 for cell (c, r); the extra bit is never set). A run in
// direction d is then a fixed distance along the string, so one shifted AND per letter tests every
// start cell at once; and a run that would leave the grid crosses an extra bit or the zeros around
// the string, so it drops out without a mask of where runs fit. Best for small grids, where many
// words fit nowhere and the scan has to look at every position.
class FlatIndex {
public:
    static constexpr int kMaxBits = 1024;
    static bool Holds(int rows, int columns) { return (rows + 1) * columns <= kMaxBits; }

    FlatIndex(int rows, int columns, int letters)
        : rows_(rows),
          span_(rows + 1),
          bits_((rows + 1) * columns),
          words_((bits_ + 63) / 64),
          pad_(words_ + 2),
          stride_(words_ + 2 * pad_),
          emptySlot_(letters) {
        // Zero words on both sides: a shifted window that leaves the string reads "no".
        store_.assign(size_t(letters + 1) * size_t(stride_), 0);
        for (int top = 0; top < bits_; top += span_) SetRange(Words(emptySlot_), top, top + rows_);
    }

    void Occupy(int column, int row, int letter) {
        const int i = (column - 1) * span_ + row - 1;
        Words(emptySlot_)[i >> 6] &= ~(uint64_t(1) << (i & 63));
        if (letter >= 0) Words(letter)[i >> 6] |= uint64_t(1) << (i & 63);
    }

    std::optional<Cell> FirstFit(const ScanRequest& q) const {
        const int count = words_;
        std::array<uint64_t, kMaxBits / 64> fit;
        fit.fill(~uint64_t(0));
        const int64_t step = int64_t(q.dc) * span_ + q.dr;
        const uint64_t* empty = Words(emptySlot_);
        for (int k = 0; k < q.length; ++k) {
            // Bit b of word i of the window is the cell k steps on from start cell i * 64 + b.
            const int64_t shift = k * step;
            const int64_t at = shift >> 6;  // rounds down, also below 0
            const int bit = int(shift & 63);
            const uint64_t* e = empty + at;
            const uint64_t* h = Words(q.letter[k]) + at;
            uint64_t any = 0;
            if (bit == 0) {
                for (int i = 0; i < count; ++i) any |= fit[size_t(i)] &= e[i] | h[i];
            } else {
                for (int i = 0; i < count; ++i) {
                    const uint64_t window = ((e[i] | h[i]) >> bit) | ((e[i + 1] | h[i + 1]) << (64 - bit));
                    any |= fit[size_t(i)] &= window;
                }
            }
            if (any == 0) return std::nullopt;
        }
        int first = FirstSet(fit.data(), (q.firstColumn - 1) * span_, bits_);
        if (first < 0) first = FirstSet(fit.data(), 0, bits_);
        const int column = first / span_ + 1;
        const int top = (column - 1) * span_;
        int at = FirstSet(fit.data(), top + q.firstRow - 1, top + rows_);
        if (at < 0) at = FirstSet(fit.data(), top, top + q.firstRow - 1);
        return Cell{column, at - top + 1};
    }

private:
    uint64_t* Words(int slot) { return store_.data() + size_t(slot) * size_t(stride_) + size_t(pad_); }
    const uint64_t* Words(int slot) const { return store_.data() + size_t(slot) * size_t(stride_) + size_t(pad_); }

    // Bits from..to-1.
    static void SetRange(uint64_t* w, int from, int to) {
        for (int i = from; i < to;) {
            const int b = i & 63;
            const int n = std::min(64 - b, to - i);
            w[i >> 6] |= (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << b;
            i += n;
        }
    }

    // The first set bit in from..to-1, or -1.
    static int FirstSet(const uint64_t* w, int from, int to) {
        for (int i = from; i < to;) {
            const int b = i & 63;
            const uint64_t bits = w[i >> 6] >> b;
            if (bits != 0) {
                const int at = i + std::countr_zero(bits);
                return at < to ? at : -1;
            }
            i += 64 - b;
        }
        return -1;
    }

    int rows_;
    int span_;   // bits per column
    int bits_;   // bits in the string
    int words_;  // words in the string
    int pad_;
    int stride_;
    int emptySlot_;                // after the letters' slots
    std::vector<uint64_t> store_;  // the letters and the empty cells, each padded
};

uint32_t Load32(const char* at) {
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// 0x80 in every byte of v that is zero (the four low bytes of a 32-bit value widened).
constexpr uint64_t ZeroBytes(uint64_t v) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((v & low7) + low7) | v | low7) & 0x80808080ull;
}

// How many cells of each letter a board may come to hold.
using LetterCounts = std::array<int, kLetterCount>;

LetterCounts CountLetters(std::string_view word, LetterCounts counts = {}) {
    for (char ch : word) {
        if (const int n = LetterNumber(ch); n >= 0) ++counts[size_t(n)];
    }
    return counts;
}

// How many letter numbers a board of the grid must index: A..Z, or every letter when the grid
// or the words to come hold one beyond them.
int LettersInUse(const LetterGrid& grid, const LetterCounts& toCome) {
    for (int n = kPlainLetters; n < kLetterCount; ++n) {
        if (toCome[size_t(n)] > 0) return kLetterCount;
    }
    if (!grid.IsSound()) return kPlainLetters;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            if (LetterNumber(grid.At(r, c).letter) >= kPlainLetters) return kLetterCount;
        }
    }
    return kPlainLetters;
}

LetterCounts CountLetters(const WordTable& table) {
    LetterCounts counts{};
    for (int i = 1; i <= table.Count(); ++i) counts = CountLetters(table.Entry(i).Text(), counts);
    return counts;
}

// The grid's letters, bordered; for each letter the list of its cells, and for each cell the set
// of letters among its eight neighbours, so that looking for a run the grid already spells visits
// only the cells of one of the word's letters and looks closer only at those with the letters
// before and after it beside them; and an index that finds the first start cell of the scan where
// a word agrees. Both pick exactly the position a cell-by-cell scan in the same order would pick.
template <typename StartIndex>
class Board {
public:
    // toCome[l]: at most how many cells of letter l the placements to follow can write (the
    // letter's count over the words still to be placed), so that its list has room for them.
    Board(const LetterGrid& grid, const LetterCounts& toCome)
        : rows_(grid.IsSound() ? grid.rows : 0),
          columns_(grid.IsSound() ? grid.columns : 0),
          stride_(columns_ + 2),
          letterCount_(LettersInUse(grid, toCome)),
          index_(rows_, columns_, letterCount_) {
        // The border matches no letter; 4 bytes over for the loads of the row below the last.
        letters_.assign(size_t(rows_ + 2) * size_t(stride_) + 4, '\0');
        around_.assign(letters_.size(), 0);
        for (int d = 1; d <= 8; ++d) offset_[d] = kRowStep[d] * stride_ + kColumnStep[d];
        LetterCounts held{};
        int empty = 0;
        const int rows = rows_;
        const int columns = columns_;  // locals: the char stores below could alias the members
        for (int r = 1; r <= rows; ++r) {
            const GridCell* cell = &grid.At(r, 0);
            char* row = letters_.data() + At(r, 0);
            for (int c = 1; c <= columns; ++c) {
                const char letter = cell[c].letter;
                row[c] = letter;
                if (letter == kEmptyCell) {
                    ++empty;
                    continue;
                }
                const int number = LetterNumber(letter);
                index_.Occupy(c, r, number);
                if (number >= 0) ++held[size_t(number)];
            }
        }
        emptyCount_ = empty;
        for (int l = 0; l < kLetterCount; ++l) {
            first_[size_t(l + 1)] = first_[size_t(l)] + held[size_t(l)] + toCome[size_t(l)];
        }
        cellsOf_.resize(size_t(first_[kLetterCount]));
        for (int r = 1; r <= rows_ && emptyCount_ < rows_ * columns_; ++r) {
            for (int c = 1; c <= columns_; ++c) {
                if (LetterNumber(letters_[size_t(At(r, c))]) >= 0) Record(At(r, c));
            }
        }
    }

    std::optional<WordRun> FindExistingRun(std::string_view word) const {
        // Every direction moves along a row or a column, so a run never holds more than 80.
        if (word.empty() || word.size() > size_t(kMaxGridSide) || !AllLetters(word)) return std::nullopt;
        const int length = int(word.size());
        // The run is looked for around the cells of the word's rarest letter on the grid, the
        // anchor; the first cell and direction of the run decide between runs found, as they
        // would in a scan from the top row.
        int anchor = 0;
        for (int k = 1; k < length; ++k) {
            if (count_[size_t(LetterNumber(word[size_t(k)]))] < count_[size_t(LetterNumber(word[size_t(anchor)]))]) {
                anchor = k;
            }
        }
        const size_t l = size_t(LetterNumber(word[size_t(anchor)]));
        const int16_t* cells = cellsOf_.data() + first_[l];
        const int count = count_[l];
        int best = INT_MAX;
        int bestDirection = DirectionUp;
        if (length == 1) {
            for (int i = 0; i < count; ++i) best = std::min<int>(best, cells[i]);
        } else {
            const bool hasAfter = anchor + 1 < length;
            const bool hasBefore = anchor > 0;
            const char after = hasAfter ? word[size_t(anchor + 1)] : '\0';
            const char before = hasBefore ? word[size_t(anchor - 1)] : '\0';
            const uint64_t need = (hasAfter ? uint64_t(1) << LetterNumber(after) : 0) |
                                  (hasBefore ? uint64_t(1) << LetterNumber(before) : 0);
            // First, without a branch per cell, the anchors with the letters on either side of it
            // among their neighbours.
            std::array<int16_t, kMaxGridSide * kMaxGridSide> near;
            int nearCount = 0;
            for (int i = 0; i < count; ++i) {
                near[size_t(nearCount)] = cells[i];
                nearCount += (around_[size_t(cells[i])] & need) == need;
            }
            for (int i = 0; i < nearCount; ++i) {
                const int q = near[size_t(i)];
                // The directions in which the next cell holds the letter after the anchor and the
                // cell before holds the letter before it.
                unsigned m = hasAfter ? DirectionsHolding(q, after) : 0xFF;
                if (hasBefore) {
                    const unsigned back = DirectionsHolding(q, before);
                    m &= ((back << 4) | (back >> 4)) & 0xFF;  // a cell behind lies in the opposite direction
                }
                for (; m != 0; m &= m - 1) {
                    const int d = std::countr_zero(m) + 1;
                    const int step = offset_[d];
                    const int p = q - anchor * step;
                    if (p > best || (p == best && d > bestDirection)) continue;
                    const int column = q % stride_ - anchor * kColumnStep[d];
                    const int row = q / stride_ - anchor * kRowStep[d];
                    if (column < 1 || column > columns_ || row < 1 || row > rows_ || !Fits(column, row, d, length)) {
                        continue;
                    }
                    int k = 0;
                    while (k < length && letters_[size_t(p + k * step)] == word[size_t(k)]) ++k;
                    if (k == length) {
                        best = p;
                        bestDirection = d;
                    }
                }
            }
        }
        if (best == INT_MAX) return std::nullopt;
        return RunOf(best % stride_, best / stride_, kColumnStep[bestDirection], kRowStep[bestDirection], length);
    }

    // The draws come first, whatever the grid and the word: they are part of the sequence.
    std::optional<WordRun> ScanAndWrite(std::string_view word, uint8_t directions, RandomGenerator& random) {
        const int columnOffset = random.Range(0, columns_ - 1);
        const int rowOffset = random.Range(0, rows_ - 1);
        const int directionOffset = random.Range(0, 7);
        if (rows_ == 0 || columns_ == 0 || word.empty() || word.size() > size_t(kMaxGridSide) || !AllLetters(word)) {
            return std::nullopt;
        }
        const int length = int(word.size());
        std::array<uint8_t, kMaxGridSide> letter{};
        for (int k = 0; k < length; ++k) letter[size_t(k)] = uint8_t(LetterNumber(word[size_t(k)]));
        ScanRequest q{};
        q.letter = letter.data();
        q.length = length;
        q.firstColumn = (1 + columnOffset) % columns_ + 1;
        q.firstRow = (1 + rowOffset) % rows_ + 1;
        const int reach = length - 1;
        for (int k = 0; k < 8; ++k) {
            const int d = (k + directionOffset) % 8;
            if (((directions >> d) & 1) == 0) continue;
            q.dc = kColumnStep[d + 1];
            q.dr = kRowStep[d + 1];
            q.columnLow = q.dc < 0 ? 1 + reach : 1;
            q.columnHigh = q.dc > 0 ? columns_ - reach : columns_;
            q.rowLow = q.dr < 0 ? 1 + reach : 1;
            q.rowHigh = q.dr > 0 ? rows_ - reach : rows_;
            if (q.columnLow > q.columnHigh || q.rowLow > q.rowHigh) continue;
            if (const auto start = index_.FirstFit(q)) {
                Write(start->column, start->row, q);
                return RunOf(start->column, start->row, q.dc, q.dr, length);
            }
        }
        return std::nullopt;
    }

    // The letters back into the grid it was made from.
    void Store(LetterGrid& grid) const {
        for (int r = 1; r <= rows_; ++r) {
            const char* row = letters_.data() + At(r, 0);
            GridCell* cell = &grid.At(r, 0);
            for (int c = 1; c <= columns_; ++c) cell[c].letter = row[c];
        }
    }

    // The letters back into the grid, every empty cell with one draw from the alphabet (not
    // empty), row by row, and every textOrigin.x centred: filling and centring in the one pass
    // over the cells.
    void StoreFilledAndCentred(LetterGrid& grid, RandomGenerator& random, std::string_view alphabet) const {
        std::array<char, kMaxGridSide * kMaxGridSide + 1> drawn;  // one over: read, never used
        const size_t empty = size_t(emptyCount_);
        // Range(0, n - 1) of each draw: n * draw / 32768; for A..Z, Range('A', 'Z') exactly.
        const int64_t n = int64_t(alphabet.size());
        const char* letters = alphabet.data();
        random.DrawMany(empty, [&](size_t i, int draw) { drawn[i] = letters[(n * draw) >> 15]; });
        drawn[empty] = kEmptyCell;
        size_t next = 0;
        const int rows = rows_;
        const int columns = columns_;  // locals: the char stores below could alias the members
        for (int r = 1; r <= rows; ++r) {
            const char* row = letters_.data() + At(r, 0);
            GridCell* cell = &grid.At(r, 0);
            for (int c = 1; c <= columns; ++c) {
                const char letter = row[c];
                const bool isEmpty = letter == kEmptyCell;
                const int64_t left = cell[c].cellRect.left;
                const int64_t right = cell[c].cellRect.right;
                // Without a branch: which cells are empty follows no pattern.
                cell[c].letter = char(letter ^ ((letter ^ drawn[next]) & -int(isEmpty)));
                cell[c].textOrigin.x = Low32(left + (right - left) / 2);
                next += isEmpty;
            }
        }
    }

private:
    int At(int row, int column) const { return row * stride_ + column; }

    bool Fits(int column, int row, int d, int length) const {
        const int endColumn = column + kColumnStep[d] * (length - 1);
        const int endRow = row + kRowStep[d] * (length - 1);
        return endColumn >= 1 && endColumn <= columns_ && endRow >= 1 && endRow <= rows_;
    }

    // Bit d - 1 set when the cell next to p in direction d holds the letter (the border holds none).
    unsigned DirectionsHolding(int p, char letter) const {
        const char* at = letters_.data() + p;
        if constexpr (std::endian::native == std::endian::little) {
            // The three rows around p, four bytes each (the fourth lies past the neighbours):
            // a zero byte of the row XOR the letter marks a cell that holds it.
            const uint64_t letter4 = 0x01010101ull * uint8_t(letter);
            const uint64_t above = ZeroBytes(Load32(at - stride_ - 1) ^ letter4);  // 8 1 2
            const uint64_t beside = ZeroBytes(Load32(at - 1) ^ letter4);           // 7 . 3
            const uint64_t below = ZeroBytes(Load32(at + stride_ - 1) ^ letter4);  // 6 5 4
            return unsigned(((above >> 15) & 1) | ((above >> 22) & 2) | ((beside >> 21) & 4) | ((below >> 20) & 8) |
                            ((below >> 11) & 16) | ((below >> 2) & 32) | ((beside >> 1) & 64) | (above & 128));
        }
        unsigned m = 0;
        for (int d = 1; d <= 8; ++d) m |= unsigned(at[offset_[d]] == letter) << (d - 1);
        return m;
    }

    // Adds a cell that now holds a letter to the letter's list and to its neighbours' sets. The
    // room was counted when the board was made; the test only keeps a miscount from writing
    // outside the list.
    void Record(int p) {
        const size_t l = size_t(LetterNumber(letters_[size_t(p)]));
        if (first_[l] + count_[l] < first_[l + 1]) cellsOf_[size_t(first_[l] + count_[l]++)] = int16_t(p);
        uint64_t* around = around_.data() + p;
        const uint64_t bit = uint64_t(1) << l;
        const int s = stride_;
        around[-s - 1] |= bit, around[-s] |= bit, around[-s + 1] |= bit, around[-1] |= bit;
        around[1] |= bit, around[s - 1] |= bit, around[s] |= bit, around[s + 1] |= bit;
    }

    static WordRun RunOf(int column, int row, int dc, int dr, int length) {
        return {int16_t(column), int16_t(row), int16_t(column + dc * (length - 1)), int16_t(row + dr * (length - 1))};
    }

    void Write(int column, int row, const ScanRequest& q) {
        for (int k = 0; k < q.length; ++k) {
            const int c = column + k * q.dc;
            const int r = row + k * q.dr;
            const int p = At(r, c);
            if (letters_[size_t(p)] != kEmptyCell) continue;  // it holds this letter already
            letters_[size_t(p)] = LetterOfNumber(q.letter[k]);
            --emptyCount_;
            index_.Occupy(c, r, q.letter[k]);
            Record(p);
        }
    }

    int rows_ = 0;
    int columns_ = 0;
    int stride_ = 0;
    int emptyCount_ = 0;
    int letterCount_ = kPlainLetters;  // the letter numbers the index has room for
    StartIndex index_;
    std::array<int, 9> offset_{};
    std::vector<char> letters_;     // (rows + 2) x stride, bordered
    std::vector<uint64_t> around_;  // per cell: bit l when a neighbour holds letter l
    std::vector<int16_t> cellsOf_;  // the cells of each letter: count_[l] from first_[l]
    std::array<int, kLetterCount + 1> first_{};
    std::array<int, kLetterCount> count_{};
};

// Runs f on a board of the grid, with the index that suits its size.
template <typename F>
auto WithBoard(const LetterGrid& grid, const LetterCounts& toCome, F&& f) {
    const int rows = grid.IsSound() ? grid.rows : 0;
    const int columns = grid.IsSound() ? grid.columns : 0;
    if (FlatIndex::Holds(rows, columns)) {
        Board<FlatIndex> board(grid, toCome);
        return f(board);
    }
    if (rows <= 64) {
        Board<ColumnIndex<uint64_t>> board(grid, toCome);
        return f(board);
    }
    Board<ColumnIndex<Bits128>> board(grid, toCome);
    return f(board);
}

template <typename B>
std::optional<WordRun> PlaceOn(B& board, std::string_view word, uint8_t directions, RandomGenerator& random) {
    if (auto run = board.FindExistingRun(word)) return run;
    return board.ScanAndWrite(word, directions, random);
}

template <typename B>
void PlaceTable(B& board, WordTable& table, uint8_t directions, RandomGenerator& random, Notices& notices) {
    table.placedCount = 0;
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
    if (table.placedCount < count) {
        notices.Notice(table.placedCount == 0 ? kNoWordsFitText : kSomeWordsDoNotFitText, kPlacementCaption);
    }
}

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

void PlaceAllWords(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random, Notices& notices) {
    WithBoard(grid, CountLetters(table), [&](auto& board) {
        PlaceTable(board, table, directions, random, notices);
        board.Store(grid);
    });
}

std::optional<WordRun> PlaceWord(LetterGrid& grid, uint8_t directions, std::string_view word, RandomGenerator& random) {
    return WithBoard(grid, CountLetters(word), [&](auto& board) {
        auto run = PlaceOn(board, word, directions, random);
        board.Store(grid);
        return run;
    });
}

std::optional<WordRun> FindExistingRun(const LetterGrid& grid, std::string_view word) {
    return WithBoard(grid, LetterCounts{}, [&](auto& board) { return board.FindExistingRun(word); });
}

bool WordFits(const LetterGrid& grid, int column, int row, int direction, int64_t length) {
    if (direction < 1 || direction > 8 || length < 1) return false;
    const auto inside = [&](int64_t c, int64_t r) { return c >= 1 && c <= grid.columns && r >= 1 && r <= grid.rows; };
    const int64_t endColumn = column + kColumnStep[direction] * (length - 1);
    const int64_t endRow = row + kRowStep[direction] * (length - 1);
    return inside(column, row) && inside(endColumn, endRow);
}

bool LettersAgree(const LetterGrid& grid, int column, int row, int columnStep, int rowStep, std::string_view word) {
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

WordRun WriteWord(LetterGrid& grid, int column, int row, int columnStep, int rowStep, std::string_view word) {
    const int64_t reach = word.empty() ? 0 : int64_t(word.size()) - 1;
    for (size_t k = 0; k < word.size() && grid.IsSound(); ++k) {
        const int64_t c = column + int64_t(k) * columnStep;
        const int64_t r = row + int64_t(k) * rowStep;
        if (c >= 1 && c <= grid.columns && r >= 1 && r <= grid.rows) grid.At(int(r), int(c)).letter = word[k];
    }
    return {Low16(column), Low16(row), Low16(column + reach * columnStep), Low16(row + reach * rowStep)};
}

void FillEmptyCells(LetterGrid& grid, RandomGenerator& random, std::string_view alphabet) {
    if (!grid.IsSound()) return;
    if (alphabet.empty()) alphabet = kPlainAlphabet;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.columns; ++c) {
            GridCell& cell = grid.At(r, c);
            if (cell.letter == kEmptyCell) cell.letter = alphabet[size_t(random.Range(0, int(alphabet.size()) - 1))];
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

void PlaceAndFill(WordTable& table, LetterGrid& grid, uint8_t directions, RandomGenerator& random, Notices& notices) {
    // PlaceAllWords, FillEmptyCells and CentreLetters in one pass over the cells.
    WithBoard(grid, CountLetters(table), [&](auto& board) {
        PlaceTable(board, table, directions, random, notices);
        const std::string alphabet = FillAlphabet(table);
        board.StoreFilledAndCentred(grid, random, alphabet);
    });
}

}  // namespace qm
