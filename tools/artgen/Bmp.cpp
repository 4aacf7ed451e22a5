/*
 * Turns a palette picture or a black and white one into the bytes of an uncompressed BMP in
 * memory, and writes bytes to a file. Both encoders check the size first, work out the padded row
 * length and the offset of the pixels, then append headers, colour table and rows. The helpers
 * only add to the end of the vector, so the order of the calls is the layout of the file.
 */
#include "Bmp.h"

#include <cstdio>
#include <stdexcept>

namespace artgen {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

constexpr std::uint32_t kInfoHeaderSize = 40;

// BITMAPFILEHEADER and BITMAPINFOHEADER of an uncompressed DIB; a positive height means
// bottom-up rows.
void PutHeaders(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height, std::uint16_t bits,
                std::uint32_t colours, std::uint32_t imageBytes, std::uint32_t offBits) {
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + imageBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offBits);
    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);  // planes
    Put16(out, bits);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi, in pixels per metre
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);  // all important
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp8(const IndexedImage& image) {
    // The limit of 32767 also keeps the 32-bit sums below from overflowing: the largest image
    // takes 32768 * 32767 bytes, about 1.07 billion. The sign tests come first, so the casts to
    // size_t never see a negative.
    if (image.width <= 0 || image.height <= 0 || image.width > 32767 || image.height > 32767 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw std::invalid_argument("EncodeBmp8: inconsistent image size");
    }
    constexpr std::uint32_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 40;
    constexpr std::uint32_t kTableBytes = 256 * 4;
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    // Rows are padded to a multiple of four bytes: width 5 gives 8, width 8 stays 8.
    const std::uint32_t stride = (width + 3u) & ~3u;
    const std::uint32_t imageBytes = stride * height;
    const std::uint32_t offBits = kFileHeader + kInfoHeader + kTableBytes;
    const std::uint32_t fileBytes = offBits + imageBytes;

    std::vector<std::uint8_t> out;
    out.reserve(fileBytes);
    PutHeaders(out, width, height, 8, 256, imageBytes, offBits);
    for (const Rgb& c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Testing before the decrement lets the unsigned y run from height - 1 down to 0 and stop.
    for (std::uint32_t y = height; y-- > 0;) {
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * width;
        out.insert(out.end(), row, row + width);
        for (std::uint32_t pad = width; pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp1(const MonoImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > 32767 || image.height > 32767 ||
        image.ink.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw std::invalid_argument("EncodeBmp1: inconsistent image size");
    }
    constexpr std::uint32_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 40;
    constexpr std::uint32_t kTableBytes = 2 * 4;
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    // One bit per pixel, rounded up to whole 32-bit words: width 15 takes 4 bytes, width 108 takes
    // 16.
    const std::uint32_t stride = ((width + 31u) / 32u) * 4u;
    const std::uint32_t imageBytes = stride * height;
    const std::uint32_t offBits = kFileHeader + kInfoHeader + kTableBytes;
    const std::uint32_t fileBytes = offBits + imageBytes;

    std::vector<std::uint8_t> out;
    out.reserve(fileBytes);
    PutHeaders(out, width, height, 1, 2, imageBytes, offBits);
    Put32(out, 0x000000);  // 0: black ink
    Put32(out, 0xFFFFFF);  // 1: white paper
    for (std::uint32_t y = height; y-- > 0;) {
        std::vector<std::uint8_t> row(stride, 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The row starts as all ink, so only paper sets a bit. The leftmost pixel is the top
            // bit: x = 10 sets 0x20 in byte 1.
            if (!image.ink[static_cast<std::size_t>(y) * width + x]) {
                row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80u >> (x % 8)));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may be written out only on closing, so a failed close counts as a failed
    // write. The file is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    return wrote && closed;
}

}  // namespace artgen
