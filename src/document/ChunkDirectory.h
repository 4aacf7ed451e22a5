// The 80-byte directory at the start of a puzzle file: for each of the ten chunks, where it
// starts and how long it is (length 0: the chunk is absent). Little-endian on disk.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "document/Records.h"

namespace qm {

struct ChunkEntry {
    uint32_t offset = 0;
    uint32_t length = 0;
    friend bool operator==(const ChunkEntry&, const ChunkEntry&) = default;
};

constexpr size_t kChunkDirectorySize = 80;

struct ChunkDirectory {
    std::array<ChunkEntry, kChunkCount> entries{};

    ChunkEntry& operator[](int chunk) { return entries[size_t(chunk)]; }
    const ChunkEntry& operator[](int chunk) const { return entries[size_t(chunk)]; }
    friend bool operator==(const ChunkDirectory&, const ChunkDirectory&) = default;
};
static_assert(sizeof(ChunkEntry) == 8 && sizeof(ChunkDirectory) == kChunkDirectorySize);

inline std::array<uint8_t, kChunkDirectorySize> EncodeChunkDirectory(const ChunkDirectory& d) {
    std::array<uint8_t, kChunkDirectorySize> b{};
    for (int i = 0; i < kChunkCount; ++i) {
        WriteU32(b, size_t(8 * i), d[i].offset);
        WriteU32(b, size_t(8 * i + 4), d[i].length);
    }
    return b;
}

// Bytes missing from a short `bytes` read as zero.
inline ChunkDirectory DecodeChunkDirectory(std::span<const uint8_t> bytes) {
    ChunkDirectory d;
    for (int i = 0; i < kChunkCount; ++i) {
        d[i].offset = ReadU32(bytes, size_t(8 * i));
        d[i].length = ReadU32(bytes, size_t(8 * i + 4));
    }
    return d;
}

}  // namespace qm
