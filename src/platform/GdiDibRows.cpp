// Device-independent rows to and from device bitmaps: 1, 4, 8 and 24 bits (32 for reading), with
// colour tables, bottom-up or top-down, rows padded to 4 bytes. Every size is checked first.
#include <cstring>
#include <unordered_map>

#include "platform/qt/GdiInternal.h"

namespace qm::platform {

namespace {

// Bounds both sides so that size products stay small in 64 bits: at 32 bits per pixel the largest
// picture takes 131068 x 32767 bytes, about 4.3 billion.
constexpr int64_t kMaxDibSide = 32767;

QRgb QuadToRgb(const RgbQuad& q) { return qRgb(q.red, q.green, q.blue); }

// Nearest colour-table entry by squared distance; exact colours are found first.
class NearestColour {
public:
    // The table is kept by reference and answers are cached, so it must outlive this object and
    // not change while it is in use.
    explicit NearestColour(const std::vector<RgbQuad>& table) : table_(table) {}
    uint8_t Index(QRgb pixel) {
        // The alpha byte is dropped so that it cannot split equal colours in the cache. On a tie
        // the earlier entry wins; with a table of black and white, grey 127 maps to 0 and grey 128
        // to 1.
        uint32_t key = pixel & 0xFFFFFFu;
        auto hit = cache_.find(key);
        if (hit != cache_.end()) return hit->second;
        int best = 0;
        int64_t bestDistance = INT64_MAX;
        for (size_t i = 0; i < table_.size(); ++i) {
            int dr = int(qRed(pixel)) - table_[i].red;
            int dg = int(qGreen(pixel)) - table_[i].green;
            int db = int(qBlue(pixel)) - table_[i].blue;
            int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
                if (d == 0) break;
            }
        }
        // Keeps memory bounded for pictures with very many colours; clearing costs only repeated
        // searches.
        if (cache_.size() > 65536) cache_.clear();
        cache_.emplace(key, uint8_t(best));
        return uint8_t(best);
    }

private:
    const std::vector<RgbQuad>& table_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

// The image row that DIB scan line `line` lands on.
int ImageRow(const DibFormat& format, int line) {
    int height = format.height < 0 ? -format.height : format.height;
    return format.height < 0 ? line : height - 1 - line;
}

}  // namespace

namespace gdi {

// Gatekeeper for formats passed in by callers; `stride` is set only on success. A colour table may
// be shorter than the depth allows but not longer or empty: 4 bits take 1 to 16 entries.
bool CheckDibFormat(const DibFormat& format, int64_t& stride) {
    int bits = format.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    // Widened before negating, because the most negative 32-bit height has no positive
    // counterpart. Once this check has passed, callers can negate the height as an int.
    int64_t height = format.height;
    if (height < 0) height = -height;
    if (format.width <= 0 || format.width > kMaxDibSide || height == 0 || height > kMaxDibSide) return false;
    if (bits <= 8 && (format.colours.empty() || format.colours.size() > (size_t(1) << bits))) return false;
    stride = DibStride(format.width, bits);
    return true;
}

// Pixels are packed from the high bits down: at 1 bit, x = 10 is bit 5 of byte 1; at 4 bits, x = 5
// is the low half of byte 2. Neither `x` nor the row length is checked here.
QRgb DibPixel(const DibFormat& format, const uint8_t* row, int x) {
    auto indexed = [&](unsigned index) {
        // An index past the table reads as black rather than past the end.
        return index < format.colours.size() ? QuadToRgb(format.colours[index]) : qRgb(0, 0, 0);
    };
    switch (format.bitsPerPixel) {
        case 1: return indexed((row[x >> 3] >> (7 - (x & 7))) & 1);
        case 4: return indexed((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
        case 8: return indexed(row[x]);
        case 24: return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        case 32: return qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        default: return qRgb(0, 0, 0);
    }
}

// Converts a whole picture, returning a null image if the format is bad, the data is too short or
// the image cannot be allocated.
QImage DibToImage(const DibFormat& format, const uint8_t* bits, size_t bitsSize) {
    int64_t stride = 0;
    if (!bits || !CheckDibFormat(format, stride)) return {};
    int height = format.height < 0 ? -format.height : format.height;
    if (uint64_t(stride) * uint64_t(height) > bitsSize) return {};
    QImage image(format.width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (int line = 0; line < height; ++line) {
        const uint8_t* row = bits + stride * line;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(ImageRow(format, line)));
        for (int x = 0; x < format.width; ++x) out[x] = DibPixel(format, row, x);
    }
    return image;
}

}  // namespace gdi

int SetDibRows(Bitmap bitmap, int startLine, int lines, const DibFormat& format, const uint8_t* bits, size_t bitsSize) {
    int64_t stride = 0;
    if (!bitmap || !bits || !gdi::CheckDibFormat(format, stride)) return 0;
    int height = format.height < 0 ? -format.height : format.height;
    if (startLine < 0 || lines <= 0 || int64_t(startLine) + lines > height) return 0;
    if (uint64_t(stride) * uint64_t(lines) > bitsSize) return 0;
    QImage& image = bitmap->image;
    // A wider DIB is cropped on the right; a narrower one leaves the remaining columns as they
    // were.
    int width = std::min(format.width, image.width());
    for (int i = 0; i < lines; ++i) {
        // `bits` begins with the row for startLine, so the source offset uses i alone while the
        // destination counts from startLine.
        int y = ImageRow(format, startLine + i);
        if (y < 0 || y >= image.height()) continue;
        const uint8_t* row = bits + stride * i;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (format.bitsPerPixel == 24) {
            // Pictures from files are mostly 24-bit: keep the per-pixel switch out of their loop.
            for (int x = 0; x < width; ++x, row += 3) out[x] = qRgb(row[2], row[1], row[0]);
        } else {
            for (int x = 0; x < width; ++x) out[x] = gdi::DibPixel(format, row, x);
        }
    }
    return lines;
}

int GetDibRows(Bitmap bitmap, Palette palette, DibFormat& format, std::vector<uint8_t>& out, size_t prefix) {
    if (!bitmap) return 0;
    const QImage& image = bitmap->image;
    int bits = format.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return 0;
    // Only the depth and the sign of the height are taken from the caller; the size and colour
    // table are overwritten.
    bool topDown = format.height < 0;
    format.width = image.width();
    format.height = topDown ? -image.height() : image.height();
    format.colours.clear();
    if (bits <= 8) {
        size_t limit = size_t(1) << bits;
        // The default palette is the display's; on a true-colour display a DIB of this depth gets
        // the standard table for it, so only a palette of the program's own is copied.
        if (palette && palette != GetDefaultPalette() && !palette->entries.empty() &&
            palette->entries.size() <= limit) {
            for (const auto& e : palette->entries) format.colours.push_back(RgbQuad{e.blue, e.green, e.red, 0});
        } else {
            // Also reached when the palette has more entries than the depth can index.
            format.colours = gdi::DefaultColourTable(bits);
        }
    }
    int64_t stride = DibStride(format.width, bits);
    int height = image.height();
    // The zero fill is needed: 1-bit and 4-bit pixels are ORed into their bytes, and the prefix
    // and row padding are never written afterwards.
    out.assign(prefix + size_t(stride) * size_t(height), 0);
    // Must follow the filling of the colour table it refers to. At 24 and 32 bits the table is
    // empty and no lookup is made.
    NearestColour nearest(format.colours);
    for (int line = 0; line < height; ++line) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(ImageRow(format, line)));
        uint8_t* row = out.data() + prefix + stride * line;
        if (bits == 24) {
            // The common case (every picture saved from the screen) without the per-pixel switch.
            for (int x = 0; x < format.width; ++x, row += 3) {
                QRgb p = in[x];
                row[0] = uint8_t(qBlue(p));
                row[1] = uint8_t(qGreen(p));
                row[2] = uint8_t(qRed(p));
            }
            continue;
        }
        for (int x = 0; x < format.width; ++x) {
            QRgb p = in[x];
            switch (bits) {
                // Same bit order as DibPixel reads: x = 10 sets bit 5 of byte 1.
                case 1: row[x >> 3] |= uint8_t((nearest.Index(p) & 1) << (7 - (x & 7))); break;
                case 4: row[x >> 1] |= uint8_t((nearest.Index(p) & 0x0F) << ((x & 1) ? 0 : 4)); break;
                case 8: row[x] = nearest.Index(p); break;
                case 24:
                    row[x * 3] = uint8_t(qBlue(p));
                    row[x * 3 + 1] = uint8_t(qGreen(p));
                    row[x * 3 + 2] = uint8_t(qRed(p));
                    break;
                case 32:
                    row[x * 4] = uint8_t(qBlue(p));
                    row[x * 4 + 1] = uint8_t(qGreen(p));
                    row[x * 4 + 2] = uint8_t(qRed(p));
                    row[x * 4 + 3] = 0;
                    break;
            }
        }
    }
    return height;
}

}  // namespace qm::platform
