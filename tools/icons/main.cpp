// qm_icongen: the desktop's icons in a hicolor tree, for the program (apps/quillmaze) and for its
// puzzle files (mimetypes/application-x-quillmaze): PNGs at 16 to 256 pixels drawn with the
// program icon's own code, and an SVG of each written as text in the same colours.
//
//   qm_icongen <output folder>
#include "../artgen/Art.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cstdio>

namespace {

// Pixel sizes; each one gets its own folder with both a program icon and a file icon.
constexpr std::array<int, 7> kSizes = {16, 22, 24, 32, 48, 128, 256};

// A page with a folded corner holding the program icon: the file, not the program.
QImage DrawFileIcon(const artgen::Fonts& fonts, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the page is drawn on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The page is laid out on a square of 256 units and scaled to the size asked for, outline
    // included: the pen of 8 units is half a pixel wide at size 16.
    const qreal s = size / 256.0;
    p.scale(s, s);
    QPainterPath page;
    page.moveTo(40, 8);
    page.lineTo(168, 8);
    page.lineTo(224, 64);
    page.lineTo(224, 248);
    page.lineTo(40, 248);
    page.closeSubpath();
    p.setPen(QPen(QColor(12, 26, 62), 8));
    p.setBrush(QColor(254, 247, 228));
    p.drawPath(page);
    p.setBrush(QColor(236, 218, 178));
    // The fold shares the points (168, 8) and (224, 64) with the page's cut corner, so the two
    // outlines meet there.
    p.drawPolygon(QPolygonF({QPointF(168, 8), QPointF(168, 64), QPointF(224, 64)}));
    // Back to real pixels, so that the inner icon is drawn for its final size instead of being
    // scaled with the page.
    p.resetTransform();
    // Rounded down to whole pixels: 9 at size 16, 28 at size 48, 150 at size 256.
    const int inner = size * 150 / 256;
    p.drawImage(QRectF((size - inner) / 2.0, size * 86 / 256.0, inner, inner), artgen::DrawIcon(fonts, inner));
    // Painting has to finish before the image is handed out.
    p.end();
    return image;
}

// The text starts right after the opening delimiter because an XML declaration must be the very
// first thing in a file. The letters stand on a grid of 42 units both ways, and the marker
// encloses the second row.
const char* const kProgramSvg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="14" y="14" width="228" height="228" rx="44" fill="#1a3366"/>
  <rect x="34" y="34" width="188" height="188" rx="22" fill="#f6ebcf"/>
  <rect x="48" y="88" width="160" height="38" rx="19" fill="#d64028" fill-opacity="0.22" stroke="#d64028" stroke-width="5"/>
  <g font-family="Liberation Sans, Arial, sans-serif" font-weight="bold" font-size="32" text-anchor="middle" fill="#1c284e">
    <text x="65" y="76">Q</text><text x="107" y="76">B</text><text x="149" y="76">L</text><text x="191" y="76">T</text>
    <text x="65" y="118" fill="#962414">W</text><text x="107" y="118" fill="#962414">O</text><text x="149" y="118" fill="#962414">R</text><text x="191" y="118" fill="#962414">D</text>
    <text x="65" y="160">H</text><text x="107" y="160">N</text><text x="149" y="160">E</text><text x="191" y="160">M</text>
    <text x="65" y="202">S</text><text x="107" y="202">K</text><text x="149" y="202">A</text><text x="191" y="202">U</text>
  </g>
</svg>
)svg";

// The page, its fold and their colours repeat the numbers in DrawFileIcon(), for example #fef7e4
// for 254, 247, 228. A change to one has to be made in the other too.
const char* const kFileSvg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <path d="M40 8 H168 L224 64 V248 H40 Z" fill="#fef7e4" stroke="#0c1a3e" stroke-width="8" stroke-linejoin="round"/>
  <path d="M168 8 V64 H224 Z" fill="#ecdab2" stroke="#0c1a3e" stroke-width="8" stroke-linejoin="round"/>
  <rect x="60" y="140" width="144" height="36" rx="18" fill="#d64028" fill-opacity="0.22" stroke="#d64028" stroke-width="5"/>
  <g font-family="Liberation Sans, Arial, sans-serif" font-weight="bold" font-size="30" text-anchor="middle" fill="#1c284e">
    <text x="78" y="120">Q</text><text x="114" y="120">B</text><text x="150" y="120">L</text><text x="186" y="120">T</text>
    <text x="78" y="169" fill="#962414">W</text><text x="114" y="169" fill="#962414">O</text><text x="150" y="169" fill="#962414">R</text><text x="186" y="169" fill="#962414">D</text>
    <text x="78" y="218">H</text><text x="114" y="218">N</text><text x="150" y="218">E</text><text x="186" y="218">M</text>
  </g>
</svg>
)svg";

// True only if the file opens and write() accepts the whole text; a short count or the -1 of an
// error gives false. An existing file is replaced.
bool WriteText(const QString& path, const char* text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text) == static_cast<qint64>(qstrlen(text));
}

// Returns the exit status, so that main() can report and leave in one statement.
int Fail(const QString& message) {
    std::fprintf(stderr, "qm_icongen: %s\n", message.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before it can load fonts or draw text, even into an image.
    QGuiApplication app(argc, argv);
    // Taken from the application rather than argv, because Qt has by then removed the options it
    // handles itself, such as -platform.
    const QStringList args = app.arguments();
    if (args.size() != 2) return Fail(QStringLiteral("usage: qm_icongen <output folder>"));
    const QDir out(args[1]);
    const artgen::Fonts fonts = artgen::LoadFonts();
    // Checked before anything is written, so missing fonts leave the output folder untouched.
    if (!fonts.Complete())
        return Fail(QStringLiteral("the Liberation fonts are missing (Debian package fonts-liberation2)"));
    for (const int size : kSizes) {
        // Both markers take the same number, so 48 gives hicolor/48x48/.
        const QString folder = QStringLiteral("hicolor/%1x%1/").arg(size);
        // The chain stops at the first step that fails. The folders come first because save() does
        // not create them; mkpath() also succeeds when they already exist.
        if (!out.mkpath(folder + QStringLiteral("apps")) || !out.mkpath(folder + QStringLiteral("mimetypes")) ||
            !artgen::DrawIcon(fonts, size).save(out.filePath(folder + QStringLiteral("apps/quillmaze.png")), "PNG") ||
            !DrawFileIcon(fonts, size)
                 .save(out.filePath(folder + QStringLiteral("mimetypes/application-x-quillmaze.png")), "PNG")) {
            return Fail(QStringLiteral("cannot write the %1 pixel icons").arg(size));
        }
    }
    // The SVGs fit any size, so they are written once, outside the loop, and in the same order of
    // folders before files.
    if (!out.mkpath(QStringLiteral("hicolor/scalable/apps")) ||
        !out.mkpath(QStringLiteral("hicolor/scalable/mimetypes")) ||
        !WriteText(out.filePath(QStringLiteral("hicolor/scalable/apps/quillmaze.svg")), kProgramSvg) ||
        !WriteText(out.filePath(QStringLiteral("hicolor/scalable/mimetypes/application-x-quillmaze.svg")), kFileSvg)) {
        return Fail(QStringLiteral("cannot write the scalable icons"));
    }
    return 0;
}
