/*
 * Converts text between Windows-1252 and UTF-8 by way of single code points. Both directions share
 * the kHigh table, so a byte turned into a character comes back as the same byte. IsUtf8 and
 * Utf8ToCp1252 use one decoder, NextUtf8, and therefore agree on what is malformed.
 */
#include "base/Cp1252.h"

#include <cstddef>
#include <cstdint>

namespace qm {

namespace {

// 0x80..0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the controls of their value.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The euro sign, 0x20AC, becomes E2 82 AC: its top four bits, then two groups of six.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character at `at`, moving past it; false (and one byte passed) for a malformed sequence.
bool NextUtf8(std::string_view s, size_t& at, char32_t& c) {
    // Callers must keep `at` below the size.
    const uint8_t lead = uint8_t(s[at]);
    int more = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07, least = 0x10000;
    } else {
        // Stray continuation bytes end here, as do C0 and C1, which could only begin overlong
        // forms, and F5 upwards, which would pass U+10FFFF.
        ++at;
        return false;
    }
    // The lead byte counts too: a text ending in E2 82 has 2 bytes left where 3 are needed, and 2
    // <= 2 refuses it.
    if (s.size() - at <= size_t(more)) {
        ++at;
        return false;
    }
    for (int k = 1; k <= more; ++k) {
        const uint8_t b = uint8_t(s[at + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++at;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // `least` catches overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return false;
    }
    at += size_t(more) + 1;
    return true;
}

}  // namespace

char32_t Cp1252ToUnicode(char byte) {
    const uint8_t b = uint8_t(byte);
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b);
}

bool UnicodeToCp1252(char32_t c, char& byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = char(c);
        return true;
    }
    // Of the controls 0x80 to 0x9F only the five in the table are found; the others are refused.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) {
            byte = char(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) AppendUtf8(out, Cp1252ToUnicode(ch));
    return out;
}

bool IsUtf8(std::string_view bytes) {
    size_t at = 0;
    char32_t c = 0;
    while (at < bytes.size()) {
        if (!NextUtf8(bytes, at, c)) return false;
    }
    return true;
}

Cp1252Text Utf8ToCp1252(std::string_view utf8) {
    Cp1252Text result;
    result.text.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        char32_t c = 0;
        char byte = 0;
        if (!NextUtf8(utf8, at, c)) c = 0xFFFD;
        // U+FFFD has no byte either, so malformed input also stops here, with `text` holding what
        // was converted before it.
        if (!UnicodeToCp1252(c, byte)) {
            AppendUtf8(result.refused, c);
            return result;
        }
        result.text += byte;
    }
    return result;
}

}  // namespace qm
