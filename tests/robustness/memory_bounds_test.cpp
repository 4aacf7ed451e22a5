// What opening a hostile puzzle file costs the program: its own binary builds each file as the
// puzzle screen does (grid) and reports on it (info), and its peak memory may exceed that of
// opening an ordinary puzzle by no more than the pieces it accepts, never more than the file
// holds, plus a constant. The directory's claims (lengths, picture sizes, entries that share
// bytes) must not be what memory is allocated by.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "robustness/SaveVersions.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using test::Bytes;

// What a run may use beyond an ordinary puzzle's run and the pieces it accepts: the sanitizers'
// bookkeeping, the toolkit, one copy buffer.
constexpr long kConstantKiB = 32 * 1024;

struct Piece {
    uint64_t at;
    Bytes bytes;
};

// A file of `size` bytes holding `pieces`, zeros (holes) elsewhere.
bool WriteSparse(const std::string& path, const std::vector<Piece>& pieces, uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, off_t(size)) == 0;
    for (const Piece& p : pieces)
        ok = ok && ::pwrite(fd, p.bytes.data(), p.bytes.size(), off_t(p.at)) == ssize_t(p.bytes.size());
    return ::close(fd) == 0 && ok;
}

Bytes Directory(const std::vector<std::pair<int, ChunkEntry>>& entries) {
    ChunkDirectory d;
    for (const auto& [chunk, entry] : entries) d[chunk] = entry;
    const auto b = EncodeChunkDirectory(d);
    return Bytes(b.begin(), b.end());
}

std::vector<std::pair<int, ChunkEntry>> EveryChunk(ChunkEntry e) {
    std::vector<std::pair<int, ChunkEntry>> all;
    for (int i = 0; i < kChunkCount; ++i) all.push_back({i, e});
    return all;
}

// Records that point into a sound read as a later version and refuse the file, before anything
// else is loaded.
std::vector<std::pair<int, ChunkEntry>> AllButRecords(ChunkEntry e) {
    std::vector<std::pair<int, ChunkEntry>> all = EveryChunk(e);
    std::erase_if(all, [](const auto& c) { return c.first == PuzzleRecordChunk || c.first == PrintLayoutRecordChunk; });
    return all;
}

// A RIFF WAVE whose format and samples lie `depth` LIST chunks deep, each holding the rest.
Bytes NestedWave(size_t depth) {
    const Bytes inner = test::PcmWave({}, test::PatternBytes(4000));
    const Bytes body(inner.begin() + 12, inner.end());  // its chunks, without the RIFF header
    Bytes out;
    const uint64_t total = 12 + depth * 12 + body.size();
    for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
    test::PutLe(out, total - 8, 4);
    for (char c : std::string("WAVE")) out.push_back(uint8_t(c));
    for (size_t level = 0; level < depth; ++level) {
        for (char c : std::string("LIST")) out.push_back(uint8_t(c));
        test::PutLe(out, total - out.size() - 4, 4);
        for (char c : std::string("wave")) out.push_back(uint8_t(c));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes DibHeaderOnly(int32_t width, int32_t height, uint16_t bits) {
    return SerialiseDib(MakeDibHeader(width, height, bits), std::vector<DibColour>(bits <= 8 ? 1u << bits : 0), {});
}

struct Peak {
    long kib = -1;
    int status = -1;
};

// The program's peak memory running `args`.
Peak PeakOf(const std::vector<std::string>& args) {
    test::ChildResult run = test::RunInChild([&] {
        if (::dup2(test::ChildReportPipe(), 1) < 0) return std::string("dup2");
        std::vector<char*> argv;
        static char runner[] = QM_PEAK_MEMORY;
        static char program[] = QM_PROGRAM;
        argv.push_back(runner);
        argv.push_back(program);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(runner, argv.data());
        return std::string("exec");
    });
    Peak peak;
    if (!run.Exited() || std::sscanf(run.report.c_str(), "%ld %d", &peak.kib, &peak.status) != 2) return {};
    return peak;
}

TEST(MemoryBoundsTest, HostileFilesCostNoMoreThanWhatTheyHoldAndTheProgramAccepts) {
    test::TempDir dir;
    constexpr uint64_t kMiB = 1 << 20;
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        uint64_t size;
        uint64_t accepted;  // bytes of pieces the program rightly takes in
    };
    const Bytes wave = test::PcmWave({}, test::PatternBytes(8 * kMiB - 44));
    const Bytes nested = NestedWave(150000);
    const std::vector<Case> cases = {
        {"every entry's length far past the end of the file", {{0, Directory(EveryChunk({80, 0xFFFFFF00u}))}}, 4096, 0},
        {"every entry on the directory itself", {{0, Directory(EveryChunk({0, 80}))}}, 80, 0},
        {"a word list of four gigabytes claimed, a megabyte of letters held",
         {{0, Directory({{WordListChunk, {80, 0xFFFFFFFFu}}})}, {80, Bytes(kMiB, 'A')}},
         80 + kMiB,
         0},
        {"pictures claiming 16384 x 16384 at 24 bits, and gigabytes of chunk",
         {{0, Directory({{ScreenPictureChunk, {80, 0xFFFF0000u}},
                         {LayoutPictureChunk1, {80, 0xFFFF0000u}},
                         {LayoutPictureChunk2, {200, 0x7FFF0000u}},
                         {LayoutPictureChunk3, {200, 40}},
                         {LayoutPictureChunk4, {80, 1}}})},
          {80, DibHeaderOnly(16384, 16384, 24)},
          {200, DibHeaderOnly(16384, -16384, 24)}},
         4096,
         0},
        {"a picture at the pixel limit without its rows",
         {{0, Directory({{ScreenPictureChunk, {80, 40 + 1024}}})}, {80, DibHeaderOnly(4096, 4096, 8)}},
         80 + 1064,
         0},
        {"every entry but the records' on one sound",
         {{0, Directory(AllButRecords({80, uint32_t(wave.size())}))}, {80, wave}},
         80 + wave.size(),
         wave.size()},
        {"a sound nested deep in LIST chunks",
         {{0, Directory({{FoundSoundChunk, {80, uint32_t(nested.size())}},
                         {SolvedSoundChunk, {80, uint32_t(nested.size())}}})},
          {80, nested}},
         80 + nested.size(),
         nested.size()},
        {"a sound one byte over the length limit, in holes",
         {{0, Directory({{FoundSoundChunk, {80, uint32_t(kMaxSoundBytes + 1)}}})},
          {80, Bytes(wave.begin(), wave.begin() + 44)}},
         80 + kMaxSoundBytes + 1,
         0},
        {"a sound at the length limit, in holes",
         {{0, Directory({{FoundSoundChunk, {80, uint32_t(kMaxSoundBytes)}}})},
          {80, Bytes(wave.begin(), wave.begin() + 44)}},
         80 + kMaxSoundBytes,
         kMaxSoundBytes},
    };

    const std::string ordinary = dir.File("ordinary.qmz");
    ASSERT_TRUE(test::WriteFileBytes(ordinary, test::OldPuzzleFile()));
    for (const char* command : {"grid", "info"}) {
        const Peak base = PeakOf({command, ordinary});
        ASSERT_GT(base.kib, 0) << command;
        ASSERT_TRUE(WIFEXITED(base.status) && WEXITSTATUS(base.status) == 0) << command << " " << base.status;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + ", " + c.name);
            const std::string file = dir.File("hostile.qmz");
            ASSERT_TRUE(WriteSparse(file, c.pieces, c.size));
            const Peak peak = PeakOf({command, file});
            ASSERT_GT(peak.kib, 0);
            // Refusing a file is fine; being killed or crashing is not.
            EXPECT_TRUE(WIFEXITED(peak.status)) << peak.status;
            const long growth = peak.kib - base.kib;
            const long allowed = long(std::min(c.accepted, c.size) / 1024) + kConstantKiB;
            EXPECT_LT(growth, allowed) << "KiB above an ordinary puzzle, for a file of " << c.size / 1024 << " KiB";
            std::printf("%-5s %-70s %8ld KiB above an ordinary puzzle (allowed %ld)\n", command, c.name, growth,
                        allowed);
        }
    }
}

}  // namespace
}  // namespace qm
