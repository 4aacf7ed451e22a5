// Windows-1252, the program's 8-bit text, and Unicode: what is typed and what the terminal and
// JSON speak. Every byte has a character (the five bytes Windows-1252 leaves unassigned stand for
// the C1 controls of the same value), so text read from a file always round-trips.
#pragma once

#include <string>
#include <string_view>

namespace qm {

char32_t Cp1252ToUnicode(char byte);
// The byte of a character; false when Windows-1252 cannot hold it.
bool UnicodeToCp1252(char32_t c, char& byte);

std::string Cp1252ToUtf8(std::string_view cp1252);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view bytes);

// Typed text in Windows-1252, or the first character it cannot hold.
struct Cp1252Text {
    std::string text;     // complete when nothing was refused
    std::string refused;  // UTF-8 of the first character without a byte; empty when none
    bool Refused() const { return !refused.empty(); }
};
// Text that is not well-formed UTF-8 has its first malformed byte refused (as U+FFFD).
Cp1252Text Utf8ToCp1252(std::string_view utf8);

}  // namespace qm
