/*
 * Reduces a true-colour picture to 256 colours, twenty of them fixed, and dithers it to hide the
 * loss. ChoosePalette counts the distinct colours, cuts them into boxes by squared error, and
 * refines the box means with k-means rounds in which the fixed colours also compete. Dither then
 * maps the pixels to the finished table and spreads what is left over to their neighbours. Both
 * steps measure closeness with the same weighted distance. Ties are broken by explicit rules and
 * the histogram is sorted, so equal input gives an equal picture.
 */
#include "Quantize.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace artgen {
namespace {

constexpr int kPaletteSize = 256;
// The fixed colours sit ten at each end of the table, where Windows keeps its static colours on a
// 256-colour display. The chosen ones form one unbroken run between them.
constexpr int kStaticLow = 10;                       // entries 0..9
constexpr int kStaticHighFrom = 246;                 // entries 246..255
constexpr int kFree = kStaticHighFrom - kStaticLow;  // 236 entries the picture chooses

// One distinct colour as red, green and blue, with the number of pixels that have it. The count is
// a double because the weighted squares outgrow an int: 100000 pixels at 255 already make
// 6502500000.
struct Entry {
    int c[3];
    double count;
};

// Channel weights of the distance: green is seen most sharply; blue gets more than the
// usual share because the picture is mostly deep blue.
constexpr int kWeight[3] = {2, 4, 3};

// Squared and never rooted, since it is used for comparing. The largest value, black against
// white, is 9 * 255 * 255 = 585225, well inside an int.
int Distance(const int a[3], const int b[3]) {
    int d = 0;
    for (int k = 0; k < 3; ++k) {
        const int e = a[k] - b[k];
        d += kWeight[k] * e * e;
    }
    return d;
}

// A half-open range [begin, end) of the entries vector, with its squared error kept so the worst
// box is found without summing again. The boxes never overlap, so sorting inside one leaves the
// others intact.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    double sse = 0.0;
};

// Weighted squared error around the mean, from sums alone: the sum of squares less the squared sum
// over n. Two pixels that differ only in green, 10 and 20, give 4 * 500 - 4 * 900 / 2 = 200, which
// is 4 * (25 + 25).
double BoxSse(const std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
    double n = 0.0;
    double s[3] = {0, 0, 0};
    double sq = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const Entry& e = entries[i];
        n += e.count;
        for (int k = 0; k < 3; ++k) {
            s[k] += e.count * e.c[k];
            sq += e.count * kWeight[k] * e.c[k] * e.c[k];
        }
    }
    if (n <= 0.0) {
        return 0.0;
    }
    double mean = 0.0;
    for (int k = 0; k < 3; ++k) {
        mean += kWeight[k] * s[k] * s[k] / n;
    }
    return sq - mean;
}

// Splits the box along its widest-spread channel at the point that leaves the least
// total squared error in the two halves. Returns false when the box holds one colour.
bool SplitBox(std::vector<Entry>& entries, const Box& box, Box& first, Box& second) {
    // Entries are distinct colours, so a range shorter than two has nothing to divide.
    if (box.end - box.begin < 2) {
        return false;
    }
    int channel = 0;
    double bestVar = -1.0;
    for (int k = 0; k < 3; ++k) {
        double n = 0.0, s = 0.0, sq = 0.0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            n += entries[i].count;
            s += entries[i].count * entries[i].c[k];
            sq += entries[i].count * entries[i].c[k] * entries[i].c[k];
        }
        // Uses the weighted spread, not the plain range, so a few stray pixels count for little.
        // On a tie the earlier channel stays.
        const double var = kWeight[k] * (sq - s * s / n);
        if (var > bestVar) {
            bestVar = var;
            channel = k;
        }
    }
    auto first_it = entries.begin() + static_cast<std::ptrdiff_t>(box.begin);
    auto last_it = entries.begin() + static_cast<std::ptrdiff_t>(box.end);
    // The other channels settle ties, so no two entries compare equal and the order does not
    // depend on how std::sort treats equals.
    std::sort(first_it, last_it, [channel](const Entry& a, const Entry& b) {
        if (a.c[channel] != b.c[channel]) return a.c[channel] < b.c[channel];
        if (a.c[0] != b.c[0]) return a.c[0] < b.c[0];
        if (a.c[1] != b.c[1]) return a.c[1] < b.c[1];
        return a.c[2] < b.c[2];
    });
    // Prefix sums let every cut be scored in constant time.
    double totalN = 0.0, totalS[3] = {0, 0, 0}, totalSq = 0.0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const Entry& e = entries[i];
        totalN += e.count;
        for (int k = 0; k < 3; ++k) {
            totalS[k] += e.count * e.c[k];
            totalSq += e.count * kWeight[k] * e.c[k] * e.c[k];
        }
    }
    double n = 0.0, s[3] = {0, 0, 0}, sq = 0.0;
    double bestCost = std::numeric_limits<double>::max();
    std::size_t bestCut = box.begin + 1;
    // Stops one short of the end so the right half keeps at least one entry and rn stays above
    // zero.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        const Entry& e = entries[i];
        n += e.count;
        for (int k = 0; k < 3; ++k) {
            s[k] += e.count * e.c[k];
            sq += e.count * kWeight[k] * e.c[k] * e.c[k];
        }
        if (entries[i + 1].c[channel] == e.c[channel]) {
            continue;  // cut only between distinct values of the channel
        }
        const double rn = totalN - n;
        // The squares add up to totalSq at any cut, so the terms taken off below decide. For green
        // values 0, 10 and 100, one pixel each and the other channels 0, cutting after 0 costs
        // 16200 and after 10 only 200, so 10 stays with 0.
        double cost = sq + (totalSq - sq);
        for (int k = 0; k < 3; ++k) {
            const double rs = totalS[k] - s[k];
            cost -= kWeight[k] * (s[k] * s[k] / n + rs * rs / rn);
        }
        if (cost < bestCost) {
            bestCost = cost;
            bestCut = i + 1;
        }
    }
    if (bestCost == std::numeric_limits<double>::max()) {
        bestCut = box.begin + (box.end - box.begin) / 2;  // every value equal on this channel
    }
    // bestCut lies strictly inside the box, so neither half is empty and their means can be
    // divided by n.
    first = {box.begin, bestCut, BoxSse(entries, box.begin, bestCut)};
    second = {bestCut, box.end, BoxSse(entries, bestCut, box.end)};
    return true;
}

// On equal distance the lowest index wins, because only a smaller distance replaces the best. An
// exact match ends the search early.
int Nearest(const std::vector<std::array<int, 3>>& centres, const int c[3]) {
    int best = 0;
    int bestD = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const int d = Distance(c, centres[i].data());
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

// Lightness in thousandths: the weights add up to 1000, so white gives 255000 and integers are
// enough for sorting.
int Luma(const std::array<int, 3>& c) { return 299 * c[0] + 587 * c[1] + 114 * c[2]; }

}  // namespace

// The order matters: the first ten go to entries 0..9 and the last ten to 246..255.
const std::array<Rgb, 20>& StaticColours() {
    static const std::array<Rgb, 20> colours = {{
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    }};
    return colours;
}

// Returns the fixed colours in their places and up to 236 picture colours between them. Throws
// std::invalid_argument when there are no pixels, as there would be no mean to take.
Palette ChoosePalette(const std::vector<std::uint32_t>& pixels, const QuantizeOptions& options) {
    if (pixels.empty()) {
        throw std::invalid_argument("ChoosePalette: no pixels");
    }
    // Histogram in a sorted map, so the result never depends on hashing order.
    std::map<std::uint32_t, std::uint32_t> histogram;
    for (std::uint32_t p : pixels) {
        // The top byte is dropped, so pixels that differ only in alpha count as one colour.
        ++histogram[p & 0xFFFFFFu];
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram) {
        entries.push_back(
            {{static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)},
             static_cast<double>(count)});
    }

    // Starts with one box around all colours and keeps splitting the one with the largest error,
    // so entries go where the picture would suffer most.
    std::vector<Box> boxes{{0, entries.size(), BoxSse(entries, 0, entries.size())}};
    while (static_cast<int>(boxes.size()) < kFree) {
        auto worst =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.sse < b.sse; });
        if (worst->sse <= 0.0) {
            break;  // fewer distinct colours than entries: every box is one colour
        }
        Box a, b;
        // A box of one colour can still show a small error from rounding. Setting it to zero keeps
        // the loop from picking the same box forever.
        if (!SplitBox(entries, *worst, a, b)) {
            worst->sse = 0.0;
            continue;
        }
        *worst = a;
        // Comes after the write through worst, because growing the vector may invalidate that
        // iterator.
        boxes.push_back(b);
    }

    // Centres: the fixed colours first, then the box means; only the box means move.
    std::vector<std::array<int, 3>> centres;
    for (const Rgb& c : StaticColours()) {
        centres.push_back({c.r, c.g, c.b});
    }
    // Everything from here on, index 20 upwards, may move; the fixed colours before it may not.
    const std::size_t firstFree = centres.size();
    for (const Box& box : boxes) {
        double n = 0.0, s[3] = {0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            n += entries[i].count;
            for (int k = 0; k < 3; ++k) s[k] += entries[i].count * entries[i].c[k];
        }
        centres.push_back({static_cast<int>(std::lround(s[0] / n)), static_cast<int>(std::lround(s[1] / n)),
                           static_cast<int>(std::lround(s[2] / n))});
    }
    // With five distinct colours there are 25 centres and 231 are added. They tie with the fixed
    // black at index 0, which wins in Nearest, so they draw no pixels and stay black.
    while (centres.size() < static_cast<std::size_t>(kPaletteSize)) {
        centres.push_back({0, 0, 0});  // a picture of very few colours leaves spare black entries
    }

    // Each round gives every colour to its nearest centre, then moves the free centres to the mean
    // of what they received. Fixed colours take their share too, which keeps free entries from
    // being spent on shades they already cover.
    for (int round = 0; round < options.kmeansRounds; ++round) {
        std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
        for (const Entry& e : entries) {
            auto& acc = sums[static_cast<std::size_t>(Nearest(centres, e.c))];
            for (int k = 0; k < 3; ++k) acc[static_cast<std::size_t>(k)] += e.count * e.c[k];
            acc[3] += e.count;
        }
        for (std::size_t i = firstFree; i < centres.size(); ++i) {
            // A centre that drew no colours keeps its place; its mean would be a division by zero.
            if (sums[i][3] > 0.0) {
                for (std::size_t k = 0; k < 3; ++k) {
                    centres[i][k] = static_cast<int>(std::lround(sums[i][k] / sums[i][3]));
                }
            }
        }
    }

    // Free entries in order of lightness: tidy, and it makes the table easy to read.
    std::sort(centres.begin() + static_cast<std::ptrdiff_t>(firstFree), centres.end(),
              [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
                  if (Luma(a) != Luma(b)) return Luma(a) < Luma(b);
                  return a < b;
              });
    Palette palette{};
    const auto& fixed = StaticColours();
    // Puts the table together from three runs: entry 10 takes centre 20 and entry 245 takes centre
    // 255, while entry 246 takes fixed colour 10 and entry 255 takes fixed colour 19.
    for (int i = 0; i < kPaletteSize; ++i) {
        std::array<int, 3> c{};
        if (i < kStaticLow) {
            c = centres[static_cast<std::size_t>(i)];
        } else if (i >= kStaticHighFrom) {
            const Rgb& f = fixed[static_cast<std::size_t>(i - kStaticHighFrom + kStaticLow)];
            c = {f.r, f.g, f.b};
        } else {
            c = centres[firstFree + static_cast<std::size_t>(i - kStaticLow)];
        }
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                                static_cast<std::uint8_t>(c[2])};
    }
    return palette;
}

// Picks the nearest entry for each pixel and passes the error on, row by row. Even rows run left
// to right and odd rows back, so the error does not drift to one side. Throws
// std::invalid_argument if the size and the pixel count disagree.
IndexedImage Dither(int width, int height, const std::vector<std::uint32_t>& pixels, const Palette& palette,
                    const QuantizeOptions& options) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("Dither: inconsistent image size");
    }
    IndexedImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(pixels.size(), 0);
    out.palette = palette;
    std::vector<std::array<int, 3>> table(kPaletteSize);
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {palette[i].r, palette[i].g, palette[i].b};
    }

    // Serpentine Floyd-Steinberg.
    const std::size_t w = static_cast<std::size_t>(width);
    // One spare cell at each end lets the first and last pixels pass error sideways without a
    // bounds test; what lands there is never read.
    std::vector<std::array<float, 3>> errCur(w + 2, {0, 0, 0}), errNext(w + 2, {0, 0, 0});
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = (y % 2) == 0;
        for (int step = 0; step < width; ++step) {
            const int x = leftToRight ? step : width - 1 - step;
            const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            const std::uint32_t p = pixels[at];
            const int src[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                static_cast<int>(p & 0xFF)};
            const std::size_t ex = static_cast<std::size_t>(x) + 1;
            int want[3];
            for (int k = 0; k < 3; ++k) {
                const float v = static_cast<float>(src[k]) + errCur[ex][static_cast<std::size_t>(k)];
                // The error is later measured from this clamped value, so an excess beyond 0..255
                // is dropped and does not pile up across flat areas.
                want[k] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            }
            const int index = Nearest(table, want);
            out.pixels[at] = static_cast<std::uint8_t>(index);
            const int dir = leftToRight ? 1 : -1;
            for (int k = 0; k < 3; ++k) {
                float e =
                    static_cast<float>(want[k] - table[static_cast<std::size_t>(index)][static_cast<std::size_t>(k)]);
                // diffusion scales the error and errorClamp, which must not be negative, caps it,
                // so one poor match cannot streak over its neighbours.
                e = std::clamp(e * options.diffusion, -options.errorClamp, options.errorClamp);
                const auto kk = static_cast<std::size_t>(k);
                // The shares add up to 16/16. An error of 16 after scaling gives 7 to the next
                // pixel in the running direction, then 3 behind, 5 below and 1 ahead in the next
                // row.
                errCur[static_cast<std::size_t>(static_cast<int>(ex) + dir)][kk] += e * 7.0f / 16.0f;
                errNext[static_cast<std::size_t>(static_cast<int>(ex) - dir)][kk] += e * 3.0f / 16.0f;
                errNext[ex][kk] += e * 5.0f / 16.0f;
                errNext[static_cast<std::size_t>(static_cast<int>(ex) + dir)][kk] += e * 1.0f / 16.0f;
            }
        }
        // The errors gathered for the next row become current, and the used row is cleared before
        // it collects again.
        std::swap(errCur, errNext);
        std::fill(errNext.begin(), errNext.end(), std::array<float, 3>{0, 0, 0});
    }
    return out;
}

// Checks the size before the costly palette search. Once it passes, pixels cannot be empty, so
// ChoosePalette will not throw for that reason.
IndexedImage Quantize(int width, int height, const std::vector<std::uint32_t>& pixels, const QuantizeOptions& options) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("Quantize: inconsistent image size");
    }
    return Dither(width, height, pixels, ChoosePalette(pixels, options), options);
}

}  // namespace artgen
