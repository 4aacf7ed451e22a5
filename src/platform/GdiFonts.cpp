// Fonts from logical-font records (face substitution and the cell/character height rule), text
// metrics and extents, and the Windows-1252 table the text calls read their bytes through.
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/qt/GdiInternal.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {

namespace {

// The bytes 0x80..0x9F; the five that have no character map to the C1 controls of the same value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr int kDefaultCellHeight = 16;
// The largest em and cell, in device pixels, a font is made with.
constexpr int kLargestEm = 16384;

QString SubstituteFace(const char* face) {
    std::string name(face, strnlen(face, sizeof(LogFont::faceName)));
    auto same = [&](const char* other) {
        return QString::fromStdString(name).compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
    };
    if (name.empty() || same("Arial") || same("MS Sans Serif") || same("Helv") || same("System") ||
        same("MS Shell Dlg") || same("Helvetica"))
        return QStringLiteral("Liberation Sans");
    if (same("Times New Roman") || same("Tms Rmn") || same("Times")) return QStringLiteral("Liberation Serif");
    if (same("Courier New") || same("Courier")) return QStringLiteral("Liberation Mono");
    return qt::AnsiToQString(name);
}

// Builds everything but the size, which ResolveFont sets once it has worked out the em. Kerning is
// off so that no pair adjustment changes a string's advance.
QFont BaseFont(const LogFont& lf) {
    QFont f(SubstituteFace(lf.faceName));
    f.setStyleHint(QFont::AnyStyle, QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Weight 0 means no preference and becomes 400; other values are held within 1 to 1000, the
    // range QFont accepts.
    int weight = lf.weight == 0 ? 400 : std::clamp(int(lf.weight), 1, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(lf.italic != 0);
    f.setUnderline(lf.underline != 0);
    f.setStrikeOut(lf.strikeOut != 0);
    return f;
}

// Takes the font by value, so trying a size leaves the caller's font as it was.
int CellHeightAt(QFont f, int em) {
    f.setPixelSize(em);
    QFontMetrics m(f);
    return m.ascent() + m.descent();
}

// A positive height is the cell (ascent + descent): find the em size that gives it.
int EmForCell(const QFont& base, int cell) {
    QFont probe = base;
    probe.setPixelSize(200);
    QFontMetricsF m(probe);
    double perEm = (m.ascent() + m.descent()) / 200.0;
    if (perEm <= 0) return std::max(1, cell);
    int em = std::max(1, int(std::lround(cell / perEm)));
    int best = em;
    // The rounded metrics may land a pixel either side: take the largest em whose cell fits.
    for (int candidate = em + 1; candidate >= std::max(1, em - 2); --candidate) {
        int h = CellHeightAt(base, candidate);
        if (h == cell) return candidate;
        if (h < cell) {
            best = candidate;
            break;
        }
    }
    return best;
}

}  // namespace

namespace qt {

QString AnsiToQString(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // miss the table range.
        auto b = uint8_t(c);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b)));
    }
    return out;
}

// Reverses AnsiToQString one UTF-16 unit at a time. Units with no byte become '?', so a surrogate
// pair gives two of them.
std::string QStringToAnsi(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(char(u));
            continue;
        }
        // The position in the table gives the byte: 0x2019 sits at index 18 and becomes 0x92.
        const char16_t* hit = std::find(std::begin(kHighControls), std::end(kHighControls), u);
        out.push_back(hit != std::end(kHighControls) ? char(0x80 + (hit - kHighControls)) : '?');
    }
    return out;
}

QFont LogFontToQFont(const LogFont& lf) {
    // The temporary object takes its size cache with it, so each call resolves afresh. The height
    // is taken as device pixels, with no mapping mode applied.
    FontObject font;
    font.logFont = lf;
    return gdi::ResolveFont(font, lf.height).font;
}

QFont FontToQFont(Font font) {
    if (!font) return LogFontToQFont(LogFont{});
    return gdi::ResolveFont(*font, font->logFont.height).font;
}

}  // namespace qt

namespace gdi {

ResolvedFont ResolveFont(FontObject& font, int deviceHeight) {
    auto found = font.byDeviceHeight.find(deviceHeight);
    if (found != font.byDeviceHeight.end()) return found->second;
    ResolvedFont r;
    r.font = BaseFont(font.logFont);
    int cell = 0;
    if (deviceHeight < 0) {
        r.em = int(std::min<int64_t>(-int64_t(deviceHeight), kLargestEm));
    } else {
        cell = deviceHeight == 0 ? kDefaultCellHeight : std::min(deviceHeight, kLargestEm);
        r.em = EmForCell(r.font, cell);
    }
    r.font.setPixelSize(r.em);
    QFontMetrics m(r.font);
    r.ascent = m.ascent();
    r.descent = m.descent();
    // Ascent and descent are rounded apart, so some cells fall between two ems; the cell asked
    // for is what the metrics report, as the classic rule promises.
    if (cell > 0 && std::abs(r.ascent + r.descent - cell) <= 1) r.descent = cell - r.ascent;
    if (font.byDeviceHeight.size() > 64) font.byDeviceHeight.clear();
    font.byDeviceHeight.emplace(deviceHeight, r);
    return r;
}

ResolvedFont DeviceFont(DcObject& dc) {
    Font font = dc.font ? dc.font : GetStockFont(StockFont::System);
    // The size is taken in 64 bits and held to what the platform makes before it is mapped: any
    // height of the record, the most negative too, has a device size.
    const int64_t h = font->logFont.height;
    const int magnitude = int(std::min<int64_t>(h < 0 ? -h : h, kLargestEm * int64_t(16)));
    int device = h == 0 ? 0 : (h < 0 ? -ToDeviceLength(dc, magnitude) : ToDeviceLength(dc, magnitude));
    if (h != 0 && device == 0) device = h < 0 ? -1 : 1;
    return ResolveFont(*font, device);
}

}  // namespace gdi

// The caller owns the result and gives it up through DeleteObject.
Font CreateFontIndirect(const LogFont& lf) {
    auto* f = new FontObject;
    f->logFont = lf;
    f->logFont.faceName[sizeof(lf.faceName) - 1] = '\0';
    return f;
}

LogFont GetFontLogFont(Font font) { return font ? font->logFont : LogFont{}; }

Font GetStockFont(StockFont which) {
    // Runs once per face; the stock mark makes DeleteObject leave these shared objects alone.
    auto make = [](const char* face, int height, int weight) {
        auto* f = new FontObject;
        f->stock = true;
        f->logFont.height = height;
        f->logFont.weight = weight;
        std::strncpy(f->logFont.faceName, face, sizeof(f->logFont.faceName) - 1);
        return f;
    };
    static FontObject* system = make("System", 16, 700);
    static FontObject* ansiVariable = make("MS Sans Serif", 13, 400);
    return which == StockFont::System ? system : ansiVariable;
}

namespace {

// Device pixels back to logical units (the y scale; the mapping is isotropic at equal dpi).
int ToLogicalLength(const DcObject& dc, int device) {
    if (dc.mapMode != MM_LOMETRIC) return device;
    // The unit is a tenth of a millimetre, 254 to the inch, so 16 pixels at 96 dpi become 42.
    return int(std::lround(device * 254.0 / dc.dpiY));
}

// The font as an unscaled context has it: a scaled context measures as the unscaled one.
ResolvedFont MeasuringFont(DcObject& dc) {
    const double scale = std::exchange(dc.scale, 1.0);
    ResolvedFont f = gdi::DeviceFont(dc);
    dc.scale = scale;
    return f;
}

}  // namespace

Size GetTextExtent(Dc dc, std::string_view text) {
    if (!dc || !QGuiApplication::instance()) return {};
    ResolvedFont f = MeasuringFont(*dc);
    QFontMetrics m(f.font);
    int width = m.horizontalAdvance(qt::AnsiToQString(text));
    return Size{ToLogicalLength(*dc, width), ToLogicalLength(*dc, f.ascent + f.descent)};
}

bool GetTextMetrics(Dc dc, TextMetrics& out) {
    if (!dc || !QGuiApplication::instance()) return false;
    ResolvedFont f = MeasuringFont(*dc);
    QFontMetrics m(f.font);
    int height = f.ascent + f.descent;
    out.height = ToLogicalLength(*dc, height);
    out.ascent = ToLogicalLength(*dc, f.ascent);
    out.descent = out.height - out.ascent;
    out.internalLeading = ToLogicalLength(*dc, std::max(0, height - f.em));
    out.externalLeading = ToLogicalLength(*dc, std::max(0, m.leading()));
    out.aveCharWidth = ToLogicalLength(*dc, m.averageCharWidth());
    out.maxCharWidth = ToLogicalLength(*dc, m.maxWidth());
    int w = dc->font ? dc->font->logFont.weight : 700;
    out.weight = w == 0 ? 400 : w;
    return true;
}

}  // namespace qm::platform
