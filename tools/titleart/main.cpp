// qm_titleart: draws the title library's art into a folder: the title picture (bitmap 22128,
// 640 x 480), the frame strips of its four inserts (bitmaps 22140 to 22143, frames stacked top
// to bottom in the order the title screen shows them) and the title chime (wave 22128). All
// five pictures are 8-bit BMPs sharing one colour table, chosen from all of them together, so
// every frame looks right through the title picture's palette.
//
//   qm_titleart <output folder> [--preview <folder>]
//
// --preview also writes PNG files of the picture at a few moments of the sequence, composed
// from the strips as the title screen composes them. Fixed seeds and no clock: two runs give
// the same bytes.
#include "../artgen/Bmp.h"
#include "../artgen/Drawing.h"
#include "../artgen/Quantize.h"
#include "TitleScene.h"
#include "TitleSound.h"
#include "title/TitleSchedule.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using qm::TitleElement;

std::vector<std::uint32_t> Pixels(const QImage& rgb, const QRect& part) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(part.width()) * static_cast<std::size_t>(part.height()));
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        out.insert(out.end(), line + part.left(), line + part.left() + part.width());
    }
    return out;
}

std::vector<std::uint32_t> Pixels(const QImage& rgb) { return Pixels(rgb, rgb.rect()); }

QRect Destination(const TitleElement& e) {
    return QRect(e.destination.x, e.destination.y, e.frameWidth, e.frameHeight);
}

// The scene with insert `k` at moment `t` of its own frames and the others at their start.
titleart::SceneState StateOf(int k, int t) {
    titleart::SceneState s;
    switch (k) {
        case 0: s.twinkle = t; break;
        case 1: s.writing = t; break;
        case 2: s.marker = t; break;
        default: s.ring = t; break;
    }
    return s;
}

// The moment a strip's frame `index` is shown at.
int MomentOf(const TitleElement& e, int index) { return e.countsDown ? e.frames - 1 - index : index; }

artgen::IndexedImage Crop(const artgen::IndexedImage& from, const QRect& part) {
    artgen::IndexedImage out;
    out.width = part.width();
    out.height = part.height();
    out.palette = from.palette;
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* row = from.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.width);
        out.pixels.insert(out.pixels.end(), row + part.left(), row + part.left() + part.width());
    }
    return out;
}

struct Art {
    artgen::IndexedImage picture;
    std::array<artgen::IndexedImage, qm::kTitleElementCount> strips;
};

Art DrawArt(const artgen::Fonts& fonts) {
    const titleart::TitleScene scene(fonts);
    const auto& elements = qm::TitleElements();
    const QImage base = scene.Render(titleart::SceneState{});
    std::array<std::vector<QImage>, qm::kTitleElementCount> frames;
    std::vector<std::uint32_t> all = Pixels(base);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        for (int i = 0; i < elements[k].frames; ++i) {
            frames[k].push_back(scene.Render(StateOf(static_cast<int>(k), MomentOf(elements[k], i))));
            const std::vector<std::uint32_t> part = Pixels(frames[k].back(), Destination(elements[k]));
            all.insert(all.end(), part.begin(), part.end());
        }
    }
    const artgen::Palette palette = artgen::ChoosePalette(all);

    Art art;
    art.picture = artgen::Dither(base.width(), base.height(), Pixels(base), palette);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const TitleElement& e = elements[k];
        artgen::IndexedImage& strip = art.strips[k];
        strip.width = e.frameWidth;
        strip.height = e.frameHeight * e.frames;
        strip.palette = palette;
        // Each frame is dithered as the whole picture and cut out, so its edges continue the
        // picture's own pattern.
        for (const QImage& frame : frames[k]) {
            const artgen::IndexedImage whole = artgen::Dither(frame.width(), frame.height(), Pixels(frame), palette);
            const artgen::IndexedImage cut = Crop(whole, Destination(e));
            strip.pixels.insert(strip.pixels.end(), cut.pixels.begin(), cut.pixels.end());
        }
    }
    return art;
}

// The picture as the title screen shows it once each insert has shown the given strip frame
// (-1: not yet).
QImage Compose(const Art& art, const std::array<int, qm::kTitleElementCount>& shown) {
    QImage out = Expand(art.picture);
    const auto& elements = qm::TitleElements();
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (shown[k] < 0) continue;
        const TitleElement& e = elements[k];
        const QImage strip = Expand(art.strips[k]);
        for (int y = 0; y < e.frameHeight; ++y) {
            for (int x = 0; x < e.frameWidth; ++x) {
                out.setPixel(e.destination.x + x, e.destination.y + y, strip.pixel(x, shown[k] * e.frameHeight + y));
            }
        }
    }
    return out;
}

bool WritePreviews(const QDir& folder, const Art& art) {
    bool ok = Expand(art.picture).save(folder.filePath(QStringLiteral("title-picture.png")), "PNG");
    for (std::size_t k = 0; k < art.strips.size(); ++k) {
        ok = ok &&
             Expand(art.strips[k]).save(folder.filePath(QStringLiteral("title-strip-%1.png").arg(22140 + k)), "PNG");
    }
    // Loops mid-way, and the end with the name ringed.
    ok = ok && Compose(art, {4, 2, 2, 2}).save(folder.filePath(QStringLiteral("title-middle.png")), "PNG");
    ok = ok && Compose(art, {5, 0, 3, 5}).save(folder.filePath(QStringLiteral("title-end.png")), "PNG");
    const QImage end = Compose(art, {5, 0, 3, 5});
    ok =
        ok &&
        end.copy(0, 90, 420, 330).scaled(1260, 990).save(folder.filePath(QStringLiteral("title-zoom-grid.png")), "PNG");
    return ok;
}

int Fail(const QString& message) {
    std::fprintf(stderr, "qm_titleart: %s\n", message.toLocal8Bit().constData());
    return 1;
}

bool WriteBmp(const QString& folder, const QString& name, const artgen::IndexedImage& image) {
    return artgen::WriteFileBytes(QDir(folder).filePath(name).toStdString(), artgen::EncodeBmp8(image));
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
            return Fail(QStringLiteral("usage: qm_titleart <output folder> [--preview <folder>]"));
        }
    }
    if (outDir.isEmpty()) return Fail(QStringLiteral("usage: qm_titleart <output folder> [--preview <folder>]"));
    if (!QDir().mkpath(outDir) || (!previewDir.isEmpty() && !QDir().mkpath(previewDir))) {
        return Fail(QStringLiteral("cannot create the output folder"));
    }
    const artgen::Fonts fonts = artgen::LoadFonts();
    if (!fonts.Complete()) {
        return Fail(QStringLiteral("the Liberation fonts are missing (Debian package fonts-liberation2)"));
    }

    const Art art = DrawArt(fonts);
    if (!WriteBmp(outDir, QStringLiteral("bitmap22128.bmp"), art.picture))
        return Fail(QStringLiteral("cannot write the title picture"));
    for (std::size_t k = 0; k < art.strips.size(); ++k) {
        const int id = qm::TitleElements()[k].stripId;
        if (!WriteBmp(outDir, QStringLiteral("bitmap%1.bmp").arg(id), art.strips[k])) {
            return Fail(QStringLiteral("cannot write strip %1").arg(id));
        }
    }
    const std::string wave = QDir(outDir).filePath(QStringLiteral("wave22128.wav")).toStdString();
    if (!artgen::WriteFileBytes(wave, titleart::WaveImage(titleart::TitleChimeSamples()))) {
        return Fail(QStringLiteral("cannot write the title chime"));
    }
    if (!previewDir.isEmpty() && !WritePreviews(QDir(previewDir), art)) {
        return Fail(QStringLiteral("cannot write the preview files"));
    }
    return 0;
}
