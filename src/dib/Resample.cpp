#include "dib/Resample.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr uint32_t kOne = 1u << 16;  // the weights of one destination pixel add up to this

// Which source pixels make one destination pixel, and how much each counts.
struct Taps {
    int32_t first = 0;
    std::vector<uint32_t> weights;
};

std::vector<Taps> MakeTaps(int32_t from, int32_t to) {
    std::vector<Taps> taps(static_cast<size_t>(to));
    const double step = double(from) / double(to);  // source pixels per destination pixel
    for (int32_t d = 0; d < to; ++d) {
        Taps& t = taps[size_t(d)];
        std::vector<double> w;
        if (to < from) {
            // The destination pixel covers [a, b) of the source; each source pixel counts by how
            // much of it lies inside.
            const double a = d * step, b = (d + 1) * step;
            t.first = int32_t(std::floor(a));
            const int32_t last = std::min<int32_t>(from - 1, int32_t(std::ceil(b)) - 1);
            for (int32_t s = t.first; s <= last; ++s) w.push_back(std::min<double>(b, s + 1) - std::max<double>(a, s));
        } else {
            // The destination pixel's centre between the centres of two source pixels.
            const double centre = std::clamp((d + 0.5) * step - 0.5, 0.0, double(from - 1));
            t.first = int32_t(std::floor(centre));
            const double f = centre - t.first;
            w.push_back(1.0 - f);
            if (f > 0 && t.first + 1 < from) w.push_back(f);
        }
        double total = 0;
        for (double x : w) total += x;
        // Fixed point, the rounding left over given to the largest tap so the sum is exact.
        uint32_t sum = 0;
        size_t largest = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            t.weights.push_back(uint32_t(std::lround(w[i] / total * kOne)));
            sum += t.weights.back();
            if (w[i] > w[largest]) largest = i;
        }
        t.weights[largest] = t.weights[largest] + kOne - sum;
    }
    return taps;
}

}  // namespace

std::vector<uint8_t> ResampleRows24(std::span<const uint8_t> source, int32_t sourceWidth, int32_t sourceHeight,
                                    int32_t width, int32_t height) {
    auto inRange = [](int32_t side) { return side >= 1 && side <= kMaxResampleSide; };
    if (!inRange(sourceWidth) || !inRange(sourceHeight) || !inRange(width) || !inRange(height)) return {};
    const size_t sourceStride = size_t(Rows24Stride(sourceWidth));
    if (source.size() < sourceStride * size_t(sourceHeight)) return {};

    const std::vector<Taps> across = MakeTaps(sourceWidth, width);
    const std::vector<Taps> down = MakeTaps(sourceHeight, height);

    // Across first: every source row at the new width, in 1/256ths of a level.
    std::vector<uint16_t> middle(size_t(sourceHeight) * size_t(width) * 3);
    for (int32_t y = 0; y < sourceHeight; ++y) {
        const uint8_t* row = source.data() + size_t(y) * sourceStride;
        uint16_t* out = middle.data() + size_t(y) * size_t(width) * 3;
        for (int32_t x = 0; x < width; ++x) {
            const Taps& t = across[size_t(x)];
            uint64_t sum[3] = {0, 0, 0};
            for (size_t i = 0; i < t.weights.size(); ++i) {
                const uint8_t* p = row + (size_t(t.first) + i) * 3;
                for (int c = 0; c < 3; ++c) sum[c] += uint64_t(p[c]) * t.weights[i];
            }
            for (int c = 0; c < 3; ++c) out[size_t(x) * 3 + size_t(c)] = uint16_t((sum[c] + 128) >> 8);
        }
    }

    // Then down each column.
    const size_t stride = size_t(Rows24Stride(width));
    std::vector<uint8_t> result(stride * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        const Taps& t = down[size_t(y)];
        uint8_t* out = result.data() + size_t(y) * stride;
        for (int32_t x = 0; x < width; ++x) {
            uint64_t sum[3] = {0, 0, 0};
            for (size_t i = 0; i < t.weights.size(); ++i) {
                const uint16_t* p = middle.data() + ((size_t(t.first) + i) * size_t(width) + size_t(x)) * 3;
                for (int c = 0; c < 3; ++c) sum[c] += uint64_t(p[c]) * t.weights[i];
            }
            for (int c = 0; c < 3; ++c)
                out[size_t(x) * 3 + size_t(c)] = uint8_t(std::min<uint64_t>(255, (sum[c] + (1u << 23)) >> 24));
        }
    }
    return result;
}

}  // namespace qm
