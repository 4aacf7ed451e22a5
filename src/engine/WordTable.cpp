/*
 * Turns typed or loaded text into the puzzle's word table and gives words and letters back for
 * display and filling. Parsing takes one line at a time, reduces it to capital letters, rejects
 * duplicates and short words, then appends to the table. Text from a file is converted and cut to
 * the stored size before it is parsed. Loops over the table go through Count(), which bounds a
 * damaged count.
 */
#include "engine/WordTable.h"

#include <algorithm>
#include <cstring>

#include "base/Cp1252.h"
#include "base/Letters.h"

namespace qm {

namespace {

constexpr bool EndsLine(char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

// The bound keeps the scan inside the array when no NUL is there.
std::string_view WordEntry::Text() const { return {text, ::strnlen(text, sizeof text)}; }

int WordTable::Count() const { return std::clamp(int(count), 0, kMaxWords); }

bool NextWordLine(std::string_view text, size_t& position, WordLine& line) {
    if (position >= text.size() || text[position] == '\0') return false;
    size_t length = 0;
    while (position < text.size()) {
        const char ch = text[position];
        if (ch == '\0' || EndsLine(ch)) break;
        if (length < kMaxLineLength) line[length++] = ch;  // the rest of a long line is skipped
        ++position;
    }
    // The length is at most 60, so the NUL fits the 61st place.
    line[length] = '\0';
    while (position < text.size() && EndsLine(text[position])) ++position;
    return true;
}

void NormaliseWord(WordLine& line) {
    // `kept` never passes `i`, so the line can be rewritten in place: "it's" becomes "ITS".
    size_t kept = 0;
    for (size_t i = 0; i < kMaxLineLength && line[i] != '\0'; ++i) {
        const char ch = UpperLetter(line[i]);
        if (IsCapitalLetter(ch)) line[kept++] = ch;
    }
    line[kept] = '\0';
}

bool AddWord(WordTable& table, std::string_view word, Notices& notices) {
    if (table.count >= kMaxWords) {
        notices.Notice(kWordListFullText, kWordListCaption);
        return false;
    }
    // A negative count is taken as 0, so the first word still lands in entry 1.
    table.count = int16_t(std::max<int>(table.count, 0) + 1);
    WordEntry& entry = table.Entry(table.count);
    // Clears the placement and found flag a previous word left in this entry.
    entry = WordEntry{};
    const size_t length = std::min(word.size(), kMaxWordLetters);
    std::memcpy(entry.text, word.data(), length);
    entry.text[length] = '\0';
    return true;
}

bool ParseWordList(std::string_view text, WordTable& table, Notices& notices) {
    // Resetting the count is enough, as AddWord clears each entry it reuses.
    table.count = 0;
    size_t position = 0;
    WordLine line{};
    while (NextWordLine(text, position, line)) {
        NormaliseWord(line);
        const std::string_view word(line.data());
        if (word.empty()) continue;
        bool duplicate = false;
        for (int i = 1; i <= table.Count() && !duplicate; ++i) duplicate = table.Entry(i).Text() == word;
        if (duplicate) {
            notices.Notice(kDuplicateWordText, kWordListCaption);
            continue;
        }
        // One-letter words are never stored, so they cannot raise the duplicate notice above.
        if (word.size() < 2) continue;
        // AddWord has already told the user that the list is full.
        if (!AddWord(table, word, notices)) return true;
    }
    return false;
}

size_t WholeLinesLength(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // For "CAT\nDOG", limit 3 falls on the break and keeps "CAT"; limit 5 falls inside DOG and
    // keeps the 4 bytes up to and including the break.
    if (EndsLine(text[limit]) || text[limit] == '\0') return limit;
    const size_t lastBreak = text.substr(0, limit).find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
}

std::string DisplayText(std::string_view text, bool lowerCase) {
    std::string shown(text);
    if (lowerCase) {
        for (char& ch : shown) ch = DisplayLetter(ch, true);
    }
    return shown;
}

char DisplayLetter(char letter, bool lowerCase) { return lowerCase ? LowerLetter(letter) : letter; }

std::string FillAlphabet(const WordTable& table) {
    std::array<bool, kLetterCount> used{};
    for (int i = 1; i <= table.Count(); ++i) {
        for (char ch : table.Entry(i).Text()) {
            if (const int n = LetterNumber(ch); n >= 0) used[size_t(n)] = true;
        }
    }
    std::string alphabet;
    for (int n = 0; n < kLetterCount; ++n) {
        // A letter used in several words is added once, because `used` holds one flag per letter.
        if (n < 26 || used[size_t(n)]) alphabet += LetterOfNumber(n);
    }
    return alphabet;
}

WordFileText WordListFromFile(std::string_view bytes, bool cutShort) {
    if (cutShort) {
        while (!bytes.empty() && (uint8_t(bytes.back()) & 0xC0) == 0x80) bytes.remove_suffix(1);
        // After the trailing continuation bytes, their lead byte goes too; this comes before the
        // UTF-8 test, which half a character could fail.
        if (!bytes.empty() && uint8_t(bytes.back()) >= 0xC0) bytes.remove_suffix(1);
    }
    WordFileText file;
    if (IsUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        Cp1252Text converted = Utf8ToCp1252(bytes);
        // A refusal returns with the text empty and `cut` false.
        if (converted.Refused()) {
            file.refused = std::move(converted.refused);
            return file;
        }
        file.text = std::move(converted.text);
    } else {
        file.text = std::string(bytes);
    }
    // Worked out before the resize below, which would hide that the text was too long.
    file.cut = cutShort || file.text.size() > kMaxWordListText;
    // Where a line ends, so that no part of a word becomes a word of its own.
    if (file.text.size() > kMaxWordListText) file.text.resize(WholeLinesLength(file.text, kMaxWordListText));
    return file;
}

std::string WordListRefusal(std::string_view refusedUtf8) {
    return std::string(refusedUtf8) + " cannot be used in a word list; " + std::string(kWesternLettersText);
}

}  // namespace qm
