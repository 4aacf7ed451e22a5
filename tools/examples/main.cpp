// qm_examplegen: writes the example puzzles into a folder with the program's own puzzle writer.
//
//   qm_examplegen <output folder> [--preview <folder>]
//
// Each puzzle is checked first with the program's fonts: every word must fit the grid in its
// directions, every listed word must show, boxes must not overlap; a puzzle that fails is not
// written and the tool exits 1. --preview also writes each picture as PNG, a picture of the play
// area as it will roughly look, and a report of the measured layouts. Everything is drawn and
// synthesised by code with fixed seeds, so two runs give the same bytes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "Catalogue.h"
#include "Layout.h"
#include "Pictures.h"
#include "Preview.h"
#include "Sounds.h"
#include "dib/PackedDib.h"
#include "document/PuzzleDocument.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace examples {
namespace {

// In this tool a picture is its packed DIB: the codec hands the bytes through unchanged.
class DibPicture : public qm::Picture {
public:
    explicit DibPicture(std::vector<uint8_t> dib) : dib_(std::move(dib)) {}
    const std::vector<uint8_t>& dib() const { return dib_; }

private:
    // Owned by the picture, so a DibPicture stays valid after the bytes it was made from are gone.
    std::vector<uint8_t> dib_;
};

class DibCodec : public qm::PictureCodec {
public:
    std::vector<uint8_t> ToPackedDib(const qm::Picture& picture) override {
        // A picture of another class has no DIB to hand over and gives an empty vector instead of
        // an error.
        const auto* p = dynamic_cast<const DibPicture*>(&picture);
        return p ? p->dib() : std::vector<uint8_t>{};
    }
    std::unique_ptr<qm::Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        // Bytes that fail the check give a null picture; the others are copied, so the result does
        // not depend on the caller's buffer.
        if (!qm::ValidateDib(dib.data(), dib.size())) return nullptr;
        return std::make_unique<DibPicture>(std::vector<uint8_t>(dib.begin(), dib.end()));
    }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return qm::DibPackedSize(header.data(), header.size());
    }
};

// The output folder is required; an empty preview means that no preview was asked for.
struct Options {
    std::string output;
    std::string preview;
};

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// Returns true only if the document reported no message. The record and the layout are not const
// because the document takes their addresses.
bool WritePuzzle(const std::string& path, const ExamplePuzzle& puzzle, qm::PuzzleRecord& record,
                 qm::PrintLayoutRecord& layout, const std::vector<uint8_t>& pictureDib) {
    qm::platform::PosixFileSystem& files = qm::platform::Files();
    // A new file every time, so nothing of an earlier build is carried over.
    if (int e = files.Remove(path); e != 0 && e != ENOENT) {
        std::fprintf(stderr, "qm_examplegen: cannot replace %s: %s\n", path.c_str(), std::strerror(e));
        return false;
    }
    // Messages are collected here instead of being shown. The ui and the codec are declared before
    // the document that uses them and so outlive it.
    qm::RecordingDocumentUi ui;
    DibCodec codec;
    qm::PuzzleDocument document(files, ui, codec);
    document.Open(path);

    const std::string text = WordListText(puzzle);
    qm::ByteBlock wordList(qm::kWordListBlockSize, 0);
    // The block starts out as zeros and at most its size less one byte is copied, so it always
    // ends in a zero. A longer word list is cut off there.
    std::memcpy(wordList.data(), text.data(), std::min(text.size(), qm::kWordListBlockSize - 1));
    // Declared outside the condition because the document is given their addresses and they must
    // still exist when it writes. A puzzle without sound never passes them on.
    qm::SoundBlock found;
    qm::SoundBlock solved;
    if (puzzle.sound != SoundKind::None) {
        found = FoundSound(puzzle.sound, puzzle.soundKey);
        solved = SolvedSound(puzzle.sound, puzzle.soundKey);
        document.SetFoundSound(&found);
        document.SetSolvedSound(&solved);
    }
    DibPicture picture(pictureDib);
    if (!pictureDib.empty()) document.SetScreenPicture(&picture);
    document.SetWordListBlock(&wordList);
    document.SetPuzzleRecord(&record);
    document.SetPrintLayoutRecord(&layout);
    document.SetModified(true);
    document.Write();
    document.Close();
    // The sounds, the word list and the picture are declared after the document and so are
    // destroyed before it. This call comes while they are still alive.
    document.ClearAliases();
    for (const qm::DocumentMessage& m : ui.messages)
        std::fprintf(stderr, "qm_examplegen: %s: %s: %s\n", path.c_str(), m.caption.c_str(), m.text.c_str());
    // The messages are the only sign of failure looked at here, so any message at all makes the
    // puzzle count as failed.
    return ui.messages.empty();
}

void Report(std::FILE* out, const ExamplePuzzle& puzzle, const qm::PuzzleRecord& record,
            const qm::PrintLayoutRecord& layout, const std::vector<std::string>& words) {
    // The first grid is the one on the screen, measured from the record; the second is the printed
    // one, measured from the layout's font and box.
    const GridSize g = MeasureGrid(record);
    const GridSize printed = MeasureGrid(layout.puzzleFont, layout.puzzleBox);
    size_t letters = 0;
    for (const std::string& w : words) letters += w.size();
    // The share is cut to a whole percentage: 60 letters on a grid of 15 x 12 give 6000 / 180 =
    // 33. A letter shared by two words counts twice, and the lower limit of 1 avoids dividing by
    // zero on an empty grid.
    std::fprintf(out, "%s: %zu words, %zu letters, cell %d, %d x %d grid (%d%% filled), list style %u\n",
                 puzzle.fileName, words.size(), letters, g.cell, g.columns, g.rows,
                 int(letters * 100 / size_t(std::max(1, g.rows * g.columns))), record.listStyle);
    std::fprintf(out,
                 "  print: title \"%s\" at (%d, %d, %d, %d), %d x %d grid in (%d, %d, %d, %d), list %u columns (%d, "
                 "%d, %d, %d)\n",
                 layout.title, layout.titleBox.left, layout.titleBox.top, layout.titleBox.right, layout.titleBox.bottom,
                 printed.columns, printed.rows, layout.puzzleBox.left, layout.puzzleBox.top, layout.puzzleBox.right,
                 layout.puzzleBox.bottom, layout.listStyle, layout.listBox.left, layout.listBox.top,
                 layout.listBox.right, layout.listBox.bottom);
}

int Run(const Options& options) {
    std::FILE* report = nullptr;
    // If the report cannot be opened it stays null and is skipped later on; the puzzles and
    // preview pictures are still written.
    if (!options.preview.empty()) report = std::fopen(Join(options.preview, "examples.txt").c_str(), "w");
    int failures = 0;
    for (const ExamplePuzzle& puzzle : Catalogue()) {
        // The checks all add to this list, so one run shows everything wrong with a puzzle. Any
        // entry keeps the puzzle from being written, and the loop goes on with the next one.
        std::vector<std::string> problems;
        qm::PuzzleRecord record = MakePuzzleRecord(puzzle);
        const std::vector<std::string> words = NormalisedWords(puzzle, problems);
        for (std::string& p : CheckScreenLayout(puzzle, record, words)) problems.push_back(std::move(p));
        qm::PrintLayoutRecord layout = MakePrintLayout(puzzle, record, words);
        for (std::string& p : CheckPrintLayout(layout, words)) problems.push_back(std::move(p));
        for (std::string& p : CheckAutomaticPage(record, words)) problems.push_back(std::move(p));
        if (!problems.empty()) {
            for (const std::string& p : problems)
                std::fprintf(stderr, "qm_examplegen: %s: %s\n", puzzle.fileName, p.c_str());
            ++failures;
            continue;
        }

        QImage picture;
        // Stays empty for a puzzle without a picture, which tells WritePuzzle() to set none.
        std::vector<uint8_t> dib;
        if (puzzle.picture != PictureKind::None) {
            // The picture is drawn at exactly the size of its box in the record, so the record has
            // to be made first.
            picture = DrawPicture(puzzle.picture, record.pictureBox.Width(), record.pictureBox.Height(),
                                  record.backgroundColour);
            dib = PackedDib24(picture);
        }
        if (!WritePuzzle(Join(options.output, puzzle.fileName), puzzle, record, layout, dib)) {
            ++failures;
            continue;
        }
        if (!options.preview.empty()) {
            // Drops the last four characters, a dot and three letters, so a name of nine
            // characters leaves a stem of five. File names in the catalogue must be at least four
            // characters long.
            const std::string stem(puzzle.fileName, std::strlen(puzzle.fileName) - 4);
            if (!picture.isNull())
                picture.save(QString::fromStdString(Join(options.preview, stem + "-picture.png")), "PNG");
            PreviewPlayArea(record, words, dib)
                .save(QString::fromStdString(Join(options.preview, stem + "-screen.png")), "PNG");
            if (report) Report(report, puzzle, record, layout, words);
        }
    }
    if (report) std::fclose(report);
    // One failed puzzle is enough for a status of 1, although the others have been written.
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace examples

int main(int argc, char** argv) {
    examples::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc) {
            options.preview = argv[++i];
        } else if (options.output.empty()) {
            options.output = arg;
        } else {
            // A second plain argument clears the output folder, which leads to the usage message
            // below instead of a guess at which one was meant.
            options.output.clear();
            break;
        }
    }
    if (options.output.empty()) {
        std::fputs("usage: qm_examplegen <output folder> [--preview <folder>]\n", stderr);
        // Wrong usage gives 2, to tell it apart from 1 for a folder or puzzle that failed.
        return 2;
    }
    // The folders must exist before Run(), since opening a file does not create the folder it is
    // in. An empty preview is passed over.
    for (const std::string& folder : {options.output, options.preview}) {
        if (!folder.empty() && qm::platform::CreateFolder(folder) != 0) {
            std::fprintf(stderr, "qm_examplegen: cannot create the folder %s\n", folder.c_str());
            return 1;
        }
    }
    // The platform is up before Run() draws or measures anything, and is shut down only after
    // Run() has returned and its images are gone.
    qm::platform::InitPlatform(argc, argv);
    const int status = examples::Run(options);
    qm::platform::ShutdownPlatform();
    return status;
}
