/*
 * Classifies single bytes as capital, small or other, and maps between the two cases and a dense
 * numbering of the capitals. One table, worked out at compile time, holds all the answers, so each
 * public function is a lookup by byte value and nothing depends on start-up order or locale.
 */
#include "base/Letters.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

namespace {

enum Kind : uint8_t { kOther, kCapital, kSmall };

struct LetterTable {
    std::array<Kind, 256> kind{};
    std::array<uint8_t, 256> pair{};  // the other case; the byte itself when it has none
    std::array<int8_t, 256> number{};
    std::array<uint8_t, kLetterCount> ofNumber{};
};

constexpr LetterTable MakeTable() {
    LetterTable t{};
    for (int b = 0; b < 256; ++b) {
        t.pair[size_t(b)] = uint8_t(b);
        t.number[size_t(b)] = -1;
    }
    auto pair = [&t](int capital, int small) {
        t.kind[size_t(capital)] = kCapital;
        t.kind[size_t(small)] = kSmall;
        t.pair[size_t(capital)] = uint8_t(small);
        t.pair[size_t(small)] = uint8_t(capital);
    };
    for (int b = 'A'; b <= 'Z'; ++b) pair(b, b + 0x20);
    pair(0x8A, 0x9A);  // Š š
    pair(0x8C, 0x9C);  // Œ œ
    pair(0x8E, 0x9E);  // Ž ž
    pair(0x9F, 0xFF);  // Ÿ ÿ
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7) pair(b, b + 0x20);  // × and ÷ are signs
    }
    // Set apart from the pairs because 0xDF + 0x20 is 0xFF, already the partner of 0x9F. Its pair
    // entry stays the byte itself, so lowering it changes nothing.
    t.kind[0xDF] = kCapital;  // ß, its own capital
    int next = 0;
    // Runs after every capital is marked; byte order fixes the numbers: 'Z' gets 25, 0x8A gets 26.
    for (int b = 0; b < 256; ++b) {
        if (t.kind[size_t(b)] != kCapital) continue;
        t.number[size_t(b)] = int8_t(next);
        t.ofNumber[size_t(next++)] = uint8_t(b);
    }
    return t;
}

constexpr LetterTable kTable = MakeTable();

// Through uint8_t first: where char is signed, 0xC0 is -64 and would index far outside the table.
constexpr size_t Index(char ch) { return size_t(uint8_t(ch)); }

static_assert(kTable.number['A'] == 0 && kTable.number['Z'] == 25);
static_assert(kTable.number[0xDF] == kLetterCount - 1);

}  // namespace

bool IsLetter(char ch) { return kTable.kind[Index(ch)] != kOther; }
bool IsCapitalLetter(char ch) { return kTable.kind[Index(ch)] == kCapital; }
char UpperLetter(char ch) { return kTable.kind[Index(ch)] == kSmall ? char(kTable.pair[Index(ch)]) : ch; }
char LowerLetter(char ch) { return kTable.kind[Index(ch)] == kCapital ? char(kTable.pair[Index(ch)]) : ch; }
int LetterNumber(char ch) { return kTable.number[Index(ch)]; }
char LetterOfNumber(int number) {
    return number >= 0 && number < kLetterCount ? char(kTable.ofNumber[size_t(number)]) : '\0';
}

}  // namespace qm
