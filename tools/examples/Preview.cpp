/*
 * Renders a still of a puzzle screen into a 640 x 480 bitmap in memory and hands it back as a
 * QImage. PreviewPlayArea runs the whole job on one memory device context: background, then the
 * picture, then the letter grid built by Letters, then the word list. Once the bitmap is released
 * from that context, its pixels are read back as 24-bit rows and copied across. The grid comes
 * from a generator with a fixed seed, so the same record and words give the same letters.
 */
#include "Preview.h"

#include <algorithm>

#include "Catalogue.h"
#include "Layout.h"
#include "dib/PackedDib.h"
#include "engine/WordTable.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"

namespace examples {

namespace pf = qm::platform;
using qm::Rect;

namespace {

// A linear congruential generator whose 32-bit state wraps on overflow, so one seed repeats one
// sequence.
class Draws {
public:
    explicit Draws(uint32_t seed) : state_(seed) {}
    int UpTo(int n) {  // 0 .. n - 1
        state_ = state_ * 214013u + 2531011u;
        // Takes 15 bits from the upper half of the state and scales them to n: a draw of 16384
        // with n = 8 gives 4. n must be positive.
        return int(((state_ >> 16) & 0x7FFFu) * uint32_t(n) / 32768u);
    }

private:
    uint32_t state_;
};

// Indexed by the bit number in the directions mask: 0 is up and the rest follow clockwise, so 2 is
// right and 4 is down. Rows grow downwards.
constexpr int kStepColumn[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kStepRow[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Letters with the words laid in at random places that agree, a few hundred tries each.
std::vector<std::string> Letters(const GridSize& g, uint8_t directions, const std::vector<std::string>& words) {
    // A dot marks a free cell until the last loop replaces it.
    std::vector<std::string> rows(size_t(g.rows), std::string(size_t(g.columns), '.'));
    Draws draw(2024);
    for (const std::string& word : words) {
        const int n = int(word.size());
        // A barred direction or a start too near the edge uses up a try too. A word that fits
        // nowhere in 400 tries is left out of the grid.
        for (int attempt = 0; attempt < 400; ++attempt) {
            const int d = draw.UpTo(8);
            if ((directions & (1u << d)) == 0) continue;
            const int c = draw.UpTo(g.columns);
            const int r = draw.UpTo(g.rows);
            // The start is inside the grid and the word runs straight, so testing its last cell is
            // enough. Five letters going right from column 8 end at column 12, which a 12-column
            // grid rejects.
            const int ec = c + kStepColumn[d] * (n - 1);
            const int er = r + kStepRow[d] * (n - 1);
            if (ec < 0 || ec >= g.columns || er < 0 || er >= g.rows) continue;
            bool agree = true;
            for (int k = 0; k < n && agree; ++k) {
                const char here = rows[size_t(r + k * kStepRow[d])][size_t(c + k * kStepColumn[d])];
                // Words may cross where they share a letter.
                agree = here == '.' || here == word[size_t(k)];
            }
            if (!agree) continue;
            for (int k = 0; k < n; ++k)
                rows[size_t(r + k * kStepRow[d])][size_t(c + k * kStepColumn[d])] = word[size_t(k)];
            break;
        }
    }
    // Filling waits until all words are placed; earlier random letters would block them.
    for (std::string& row : rows)
        for (char& ch : row)
            if (ch == '.') ch = char('A' + draw.UpTo(26));
    return rows;
}

void DrawText(pf::Dc dc, const qm::LogFont& font, qm::ColorRef colour, int x, int y, uint32_t align,
              const std::string& text) {
    const pf::OwnedFont f(pf::CreateFontIndirect(font));
    // Declared after the font, so the selection ends before the font is destroyed.
    const pf::ScopedSelect<pf::Font> selected(dc, f.get());
    pf::SetTextColor(dc, colour);
    pf::SetBkMode(dc, pf::TRANSPARENT);
    pf::SetTextAlign(dc, align);
    pf::TextOut(dc, x, y, text);
}

void DrawPicture(pf::Dc dc, const Rect& box, const std::vector<uint8_t>& dib) {
    const std::optional<qm::DibLayout> layout = qm::ValidateDib(dib);
    if (!layout) return;
    const pf::DibFormat format{layout->header.width, layout->header.height, layout->header.bitCount, {}};
    // A DIB height may be negative for top-down rows; the bitmap needs the plain size, while the
    // format keeps the sign.
    const int height = std::abs(layout->header.height);
    const pf::OwnedBitmap bitmap(pf::CreateBitmap(layout->header.width, height));
    pf::SetDibRows(bitmap.get(), 0, height, format, dib.data() + layout->bitsOffset, layout->bitsSize);
    const pf::OwnedDc source(pf::CreateMemoryDc(dc));
    const pf::ScopedSelect<pf::Bitmap> selected(source.get(), bitmap.get());
    // Copies pixel for pixel without scaling, so the picture should match its box.
    pf::BitBlt(dc, box.left, box.top, box.Width(), box.Height(), source.get(), 0, 0, pf::SRCCOPY);
}

void DrawList(pf::Dc dc, const qm::PuzzleRecord& record, const std::vector<std::string>& words) {
    const bool lower = record.lowerCase == 1;
    const Rect& box = record.listBox;
    // Words that run past the box are cut off here; the clip is lifted at the end.
    pf::SelectClipRect(dc, box);
    const int h = MeasureText(record.listFont, "Ag").cy;
    if (record.listStyle == 0) {
        pf::FillRect(dc, box, pf::OwnedBrush(pf::CreateSolidBrush(0xFFFFFF)).get());
        pf::FillRect(dc, Rect{box.right - 18, box.top + 1, box.right - 1, box.bottom - 1},
                     pf::OwnedBrush(pf::CreateSolidBrush(qm::Rgb(230, 230, 230))).get());
        pf::FrameRect(dc, box, pf::GetStockBrush(pf::StockBrush::Black));
        int y = box.top + 2;
        for (const std::string& word : words) {
            DrawText(dc, record.listFont, record.listColour, box.left + 2, y, pf::TA_LEFT | pf::TA_TOP,
                     "   " + qm::DisplayText(word, lower));
            y += h;
        }
    } else {
        const int k = record.listStyle;
        const int n = int(words.size());
        const int columnWidth = box.Width() / k;
        // Leftover words go one each to the first columns: 11 words in 3 columns give 4, 4 and 3.
        const int perColumn = n / k;
        const int extra = n % k;
        const int indent = MeasureText(record.listFont, "  *").cx;
        int row = 0;
        int column = 1;
        for (const std::string& word : words) {
            ++row;
            if (row > perColumn + (column <= extra ? 1 : 0)) {
                ++column;
                row = 1;
            }
            const int x = box.left + (column - 1) * columnWidth + 4;
            const int y = box.top + (row - 1) * h;
            DrawText(dc, record.listFont, record.listColour, x + indent, y, pf::TA_LEFT | pf::TA_TOP,
                     qm::DisplayText(word, lower));
        }
    }
    pf::ClearClip(dc);
}

}  // namespace

QImage PreviewPlayArea(const qm::PuzzleRecord& record, const std::vector<std::string>& words,
                       const std::vector<uint8_t>& pictureDib) {
    const pf::OwnedBitmap surface(pf::CreateBitmap(640, 480));
    {
        // The inner block ends the selection and the context before the pixels are read, because
        // GDI wants a bitmap deselected for that.
        const pf::OwnedDc memory(pf::CreateMemoryDc(nullptr));
        const pf::Dc dc = memory.get();
        const pf::ScopedSelect<pf::Bitmap> selected(dc, surface.get());
        pf::FillRect(dc, Rect{0, 0, 640, 480}, pf::OwnedBrush(pf::CreateSolidBrush(record.backgroundColour)).get());
        if (!pictureDib.empty()) DrawPicture(dc, record.pictureBox, pictureDib);

        const GridSize g = MeasureGrid(record);
        const std::vector<std::string> letters = Letters(g, record.directions, words);
        const int left = record.puzzleBox.left + (record.puzzleBox.Width() - g.columns * g.cell) / 2;
        const int top = record.puzzleBox.top + (record.puzzleBox.Height() - g.rows * g.cell) / 2;
        const int h = MeasureText(record.puzzleFont, "A").cy;
        // Centres the text height in the cell and steps down to the baseline: a cell of 30 with
        // text 23 high gives 3 + 23 - 1 = 25.
        const int baseline = ((g.cell - h) * 10 + 5) / 20 + h - 1;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.columns; ++c) {
                const std::string letter(1, qm::DisplayLetter(letters[size_t(r)][size_t(c)], record.lowerCase == 1));
                DrawText(dc, record.puzzleFont, record.puzzleColour, left + c * g.cell + g.cell / 2,
                         top + r * g.cell + baseline, pf::TA_CENTER | pf::TA_BASELINE, letter);
            }
        }
        DrawList(dc, record, words);
    }
    // The negative height asks for rows from the top down, matching the order of scanLine.
    pf::DibFormat format{640, -480, 24, {}};
    std::vector<uint8_t> rows;
    pf::GetDibRows(surface.get(), nullptr, format, rows);
    QImage image(640, 480, QImage::Format_RGB32);
    const size_t stride = size_t(pf::DibStride(640, 24));
    // The size test stops the copy from reading past a short result.
    for (int y = 0; y < 480 && rows.size() >= stride * 480; ++y) {
        const uint8_t* in = rows.data() + size_t(y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // DIB pixels are stored blue, green, red.
        for (int x = 0; x < 640; ++x) out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
    }
    return image;
}

}  // namespace examples
