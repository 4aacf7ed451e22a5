// Windows-1252 to and from QString for the texts the window half shows (menus, titles, lists).
#include "platform/qt/WindowInternal.h"

namespace qm::platform::qt {
namespace {

// 0x80-0x9F of Windows-1252; the five unassigned bytes keep their C1 code points so every byte
// round-trips.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString FromAnsi(std::string_view text) {
    QString out;
    out.reserve(qsizetype(text.size()));
    for (char ch : text) {
        auto b = uint8_t(ch);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(char(uint8_t(c)));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == c) mapped = char(uint8_t(0x80 + i));
        }
        out.push_back(mapped);
    }
    return out;
}

}  // namespace qm::platform::qt
