// qm_artgen: draws the program's start picture (bitmap 128, an 8-bit BMP whose colour
// table becomes the program's palette), the Word Directions picture (bitmap 133, a 1-bit BMP)
// the Border Options arrows (bitmaps 150 and 151, 1-bit BMPs) and its icon (icon 119, PNG) into a
// folder.
//
//   qm_artgen <output folder> [--preview <folder>]
//
// --preview also writes PNG files for looking at the result: the quantised picture, the
// true-colour drawing, two 3x enlargements (the sheet's lower left, the quill) to judge the dithering,
// the icon at 48 and 32 pixels, and the directions picture at 4x. Everything is drawn by code with fixed seeds, so two
// runs give the same bytes.
#include "Art.h"
#include "Bmp.h"
#include "Drawing.h"
#include "Quantize.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::uint32_t> Pixels(const QImage& rgb) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        out.insert(out.end(), line, line + rgb.width());
    }
    return out;
}

QImage Expand(const artgen::MonoImage& mono) {
    QImage out(mono.width, mono.height, QImage::Format_RGB32);
    for (int y = 0; y < mono.height; ++y) {
        for (int x = 0; x < mono.width; ++x) {
            const bool ink = mono.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(mono.width) +
                                      static_cast<std::size_t>(x)];
            out.setPixel(x, y, ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return out;
}

bool WritePreviews(const QDir& folder, const artgen::Fonts& fonts, const QImage& picture,
                   const artgen::IndexedImage& indexed, const artgen::MonoImage& directions) {
    const QImage shown = Expand(indexed);
    const QImage arms = Expand(directions).scaled(directions.width * 4, directions.height * 4);
    const QImage sheet = shown.copy(0, 240, 320, 240).scaled(960, 720);
    const QImage quill = shown.copy(400, 140, 240, 300).scaled(720, 900);
    return shown.save(folder.filePath(QStringLiteral("bitmap128-quantised.png")), "PNG") &&
           picture.save(folder.filePath(QStringLiteral("bitmap128-truecolour.png")), "PNG") &&
           sheet.save(folder.filePath(QStringLiteral("bitmap128-zoom-sheet.png")), "PNG") &&
           quill.save(folder.filePath(QStringLiteral("bitmap128-zoom-quill.png")), "PNG") &&
           artgen::DrawIcon(fonts, 48).save(folder.filePath(QStringLiteral("icon119-48.png")), "PNG") &&
           artgen::DrawIcon(fonts, 32).save(folder.filePath(QStringLiteral("icon119-32.png")), "PNG") &&
           arms.save(folder.filePath(QStringLiteral("bitmap133-zoom.png")), "PNG");
}

int Fail(const QString& message) {
    std::fprintf(stderr, "qm_artgen: %s\n", message.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString outDir;
    QString previewDir;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size()) {
            previewDir = args[++i];
        } else if (outDir.isEmpty()) {
            outDir = args[i];
        } else {
            return Fail(QStringLiteral("usage: qm_artgen <output folder> [--preview <folder>]"));
        }
    }
    if (outDir.isEmpty()) {
        return Fail(QStringLiteral("usage: qm_artgen <output folder> [--preview <folder>]"));
    }
    if (!QDir().mkpath(outDir) || (!previewDir.isEmpty() && !QDir().mkpath(previewDir))) {
        return Fail(QStringLiteral("cannot create the output folder"));
    }
    const artgen::Fonts fonts = artgen::LoadFonts();
    if (!fonts.Complete()) {
        return Fail(QStringLiteral("the Liberation fonts are missing (Debian package fonts-liberation2)"));
    }

    const QImage picture = artgen::DrawStartPicture(fonts);
    const artgen::IndexedImage indexed = artgen::Quantize(picture.width(), picture.height(), Pixels(picture));
    const std::string bmpPath = QDir(outDir).filePath(QStringLiteral("bitmap128.bmp")).toStdString();
    if (!artgen::WriteFileBytes(bmpPath, artgen::EncodeBmp8(indexed))) {
        return Fail(QStringLiteral("cannot write ") + QString::fromStdString(bmpPath));
    }

    const artgen::MonoImage directions = artgen::DrawDirectionsPicture(fonts);
    const std::string directionsPath = QDir(outDir).filePath(QStringLiteral("bitmap133.bmp")).toStdString();
    if (!artgen::WriteFileBytes(directionsPath, artgen::EncodeBmp1(directions))) {
        return Fail(QStringLiteral("cannot write ") + QString::fromStdString(directionsPath));
    }

    for (const auto& [id, up] : {std::pair<int, bool>{150, true}, std::pair<int, bool>{151, false}}) {
        const std::string arrowPath = QDir(outDir).filePath(QStringLiteral("bitmap%1.bmp").arg(id)).toStdString();
        if (!artgen::WriteFileBytes(arrowPath, artgen::EncodeBmp1(artgen::DrawArrowPicture(up)))) {
            return Fail(QStringLiteral("cannot write ") + QString::fromStdString(arrowPath));
        }
    }

    const QImage icon = artgen::DrawIcon(fonts, 256);
    const QString iconPath = QDir(outDir).filePath(QStringLiteral("icon119.png"));
    if (!icon.save(iconPath, "PNG")) {
        return Fail(QStringLiteral("cannot write ") + iconPath);
    }

    if (!previewDir.isEmpty() && !WritePreviews(QDir(previewDir), fonts, picture, indexed, directions)) {
        return Fail(QStringLiteral("cannot write the preview files"));
    }
    return 0;
}
