// Puzzle files built in memory for tests, laid out as the writer lays them out: the directory,
// then the given chunks in chunk order, absent ones with length 0.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "document/ChunkDirectory.h"

namespace qm::test {

inline std::vector<uint8_t> BuildPuzzleFile(const std::map<int, std::vector<uint8_t>>& chunks) {
    ChunkDirectory dir;
    std::vector<uint8_t> body;
    uint32_t at = kChunkDirectorySize;
    for (int i = 0; i < kChunkCount; ++i) {
        auto it = chunks.find(i);
        uint32_t length = it == chunks.end() ? 0 : uint32_t(it->second.size());
        dir[i] = {at, length};
        if (length) body.insert(body.end(), it->second.begin(), it->second.end());
        at += length;
    }
    auto head = EncodeChunkDirectory(dir);
    std::vector<uint8_t> file(head.begin(), head.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace qm::test
