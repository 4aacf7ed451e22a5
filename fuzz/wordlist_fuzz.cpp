// The word list parser on one stored list in memory: the table it builds must be what the rest of
// the program takes for granted.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "FuzzSupport.h"
#include "base/Letters.h"
#include "engine/WordTable.h"

namespace {

// A table holding 200 words of every length, placed and found as after a game, made once.
const qm::WordTable& FullTable() {
    static const qm::WordTable full = [] {
        std::string list;
        for (int i = 0; i < qm::kMaxWords + 5; ++i)
            list += "W" + std::string(size_t(1 + i % 59), char('A' + i % 26)) + "\r\n";
        qm::WordTable table;
        qm::fuzz::QuietNotices ignored;
        qm::ParseWordList(list, table, ignored);
        for (int i = 1; i <= table.count; ++i) {
            qm::WordEntry& entry = table.Entry(i);
            entry.placed = entry.found = true;
            entry.startColumn = entry.startRow = 1;
            entry.endColumn = entry.endRow = 3;
        }
        return table;
    }();
    return full;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qm;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::QuietNotices notices;
    WordTable table;
    const bool full = ParseWordList(text, table, notices);

    QM_FUZZ_CHECK(table.count >= 0 && table.count <= kMaxWords);
    QM_FUZZ_CHECK(!full || table.count == kMaxWords);
    std::unordered_set<std::string_view> seen;
    for (int i = 1; i <= table.count; ++i) {
        const WordEntry& entry = table.Entry(i);
        QM_FUZZ_CHECK(std::memchr(entry.text, '\0', sizeof entry.text) != nullptr);
        const std::string_view word = entry.Text();
        QM_FUZZ_CHECK(word.size() >= 2 && word.size() <= kMaxLineLength);
        for (char c : word) QM_FUZZ_CHECK(IsCapitalLetter(c));
        QM_FUZZ_CHECK(seen.insert(word).second);  // no word twice
        QM_FUZZ_CHECK(!entry.placed && !entry.found);
    }
    // The table is rebuilt in place whenever it is needed: one that held a full list before
    // comes out the same as a new one.
    WordTable reused = FullTable();
    ParseWordList(text, reused, notices);
    QM_FUZZ_CHECK(reused.count == table.count);
    for (int i = 1; i <= table.count; ++i) {
        QM_FUZZ_CHECK(reused.Entry(i).Text() == table.Entry(i).Text());
        const WordEntry& entry = reused.Entry(i);
        QM_FUZZ_CHECK(!entry.placed && !entry.found && entry.startColumn == 0 && entry.endRow == 0);
    }
    return 0;
}
