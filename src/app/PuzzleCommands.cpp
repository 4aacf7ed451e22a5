#include "app/PuzzleCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "app/CommandOutput.h"
#include "document/InfoReport.h"
#include "engine/Random.h"
#include "engine/WordTable.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "puzzle/Building.h"
#include "puzzle/PuzzleState.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

namespace {

constexpr int kAppBitmap = 128;

// Every box of the document and of building, in the order raised, answered OK.
class RecordingBoxes final : public Notices, public DocumentUi {
public:
    void Notice(std::string_view text, std::string_view caption) override {
        messages.push_back({std::string(caption), std::string(text)});
    }
    void ShowErrorBox(const std::string& text, int32_t code) override {
        messages.push_back({std::to_string(code), text});
    }
    void MessageBox(const std::string& text, const std::string& caption) override {
        messages.push_back({caption, text});
    }
    std::vector<DocumentMessage> messages;
};

// Why `file` cannot be read, as the system says ("" when it can), for the message after a
// failed opening: the document's boxes carry no reason.
std::string InputReason(const std::string& file) {
    int error = 0;
    if (platform::Files().Open(file, FileSystem::Access::ReadOnly, error)) return {};
    return std::strerror(error);
}

void TellNotOpened(const std::string& file) {
    const std::string reason = InputReason(file);
    if (reason.empty())
        std::fprintf(stderr, "The puzzle could not be opened: %s\n", file.c_str());
    else
        std::fprintf(stderr, "The puzzle could not be opened: %s: %s\n", file.c_str(), reason.c_str());
}

void TellNotWritten(const char* what, const std::string& output, const platform::OutputFile& out) {
    std::fprintf(stderr, "%s could not be written: %s: %s\n", what, output.c_str(), out.Reason().c_str());
}

struct Options {
    std::string file;
    std::string output;
    std::optional<uint32_t> seed;
    bool key = false;
    bool solution = false;
    bool layout = false;
};

// Which options a command takes.
enum class Command { Grid, Render, Print };

std::optional<uint32_t> ParseSeed(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > 0xFFFFFFFFu) return std::nullopt;
    return uint32_t(v);
}

// False on a usage error (already reported on standard error).
bool ParseOptions(const std::vector<std::string>& args, Command command, Options& out) {
    const bool render = command == Command::Render, print = command == Command::Print;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" && i + 1 < args.size()) {
            out.seed = ParseSeed(args[++i]);
            if (!out.seed) return false;
        } else if ((render || print) && a == "-o" && i + 1 < args.size() && out.output.empty()) {
            out.output = args[++i];
            if (out.output.empty()) return false;
        } else if (render && a == "--key") {
            out.key = true;
        } else if (print && a == "--solution") {
            out.solution = true;
        } else if (print && a == "--layout") {
            out.layout = true;
        } else if (!a.empty() && a[0] != '-' && out.file.empty()) {
            out.file = a;
        } else {
            return false;
        }
    }
    return !out.file.empty() && (command == Command::Grid || !out.output.empty());
}

// The puzzle at `file` opened for reading, built as the puzzle screen builds it, the generator
// seeded just before the words are placed (nothing before placement draws from it).
struct OpenedPuzzle {
    RecordingBoxes boxes;
    BitmapPictureCodec codec{App().palette};
    PuzzleState state{boxes, boxes, App()};
    bool ok = false;

    OpenedPuzzle(const std::string& file, std::optional<uint32_t> seed) {
        state.document = std::make_unique<PuzzleDocument>(platform::Files(), boxes, codec);
        state.parts.Attach(state.document.get());
        state.document->OpenForReading(file);
        state.path = file;
        if (!state.document->HasFile()) return;
        state.program.random.Seed(seed ? *seed : uint32_t(std::time(nullptr)));
        ok = BuildOpenedPuzzle(state);
    }
    ~OpenedPuzzle() { state.parts.Attach(nullptr); }
};

std::string GridJson(OpenedPuzzle& p) {
    const LetterGrid& grid = *p.state.grid;
    const WordTable& table = *p.state.wordTable;
    int32_t cell = grid.rows > 0 && grid.columns > 0 ? grid.At(1, 1).cellRect.Width() : 0;
    std::string out = "{\"rows\": " + std::to_string(grid.rows) + ", \"columns\": " + std::to_string(grid.columns) +
                      ", \"cell\": " + std::to_string(cell) + ", \"grid\": [";
    for (int r = 1; r <= grid.rows; ++r) {
        std::string row;
        for (int c = 1; c <= grid.columns; ++c) row += grid.At(r, c).letter;
        out += (r > 1 ? ", " : "") + JsonString(row);
    }
    out += "], \"words\": [";
    for (int i = 1; i <= table.Count(); ++i) {
        const WordEntry& e = table.Entry(i);
        out += (i > 1 ? ", " : "");
        out += "{\"text\": " + JsonString(e.Text()) + ", \"placed\": " + (e.placed ? "true" : "false") +
               ", \"startColumn\": " + std::to_string(e.startColumn) + ", \"startRow\": " + std::to_string(e.startRow) +
               ", \"endColumn\": " + std::to_string(e.endColumn) + ", \"endRow\": " + std::to_string(e.endRow) + "}";
    }
    out += "], \"placedCount\": " + std::to_string(table.placedCount) + ", \"messages\": [";
    for (size_t i = 0; i < p.boxes.messages.size(); ++i) {
        const DocumentMessage& m = p.boxes.messages[i];
        out += (i > 0 ? ", " : "");
        out += "{\"caption\": " + JsonString(m.caption) + ", \"text\": " + JsonString(m.text) + "}";
    }
    out += "]}\n";
    return out;
}

}  // namespace

int RunGridCommand(const std::vector<std::string>& args) {
    Options options;
    if (!ParseOptions(args, Command::Grid, options)) {
        std::fputs("usage: quillmaze grid FILE [--seed N]\n", stderr);
        return 2;
    }
    OpenedPuzzle puzzle(options.file, options.seed);
    if (!puzzle.ok) {
        for (const DocumentMessage& m : puzzle.boxes.messages)
            std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        TellNotOpened(options.file);
        return 1;
    }
    return WriteStandardOutput(GridJson(puzzle), "the arrangement") ? 0 : 1;
}

int RunRenderCommand(const std::vector<std::string>& args) {
    Options options;
    if (!ParseOptions(args, Command::Render, options)) {
        std::fputs("usage: quillmaze render FILE -o OUT.png [--seed N] [--key]\n", stderr);
        return 2;
    }
    // Refused before anything is drawn: a place that cannot take the picture, or the puzzle itself.
    platform::OutputFile out(options.output, platform::Replacing::Allowed, {options.file});
    if (!out.Ready()) {
        TellNotWritten("The picture", options.output, out);
        return 1;
    }
    // A window of exactly the play area, never shown, so the scrolling list is a real list box
    // drawn as the puzzle screen draws it.
    Application& app = App();
    app.playArea = Rect{0, 0, 640, 480};
    if (!platform::CreateMainWindow("Quillmaze", 640, 480)) {
        std::fputs("The picture could not be drawn.\n", stderr);
        return 1;
    }
    app.palette = CreateAppPalette(kAppBitmap);
    int status = 1;
    {
        OpenedPuzzle puzzle(options.file, options.seed);
        if (!puzzle.ok) {
            TellNotOpened(options.file);
        } else {
            PuzzleState& state = puzzle.state;
            state.mode = PuzzleMode::Playing;
            platform::OwnedWindowDc window(platform::GetWindowDc());
            platform::Dc dc = window.get();
            platform::FillRect(dc, app.playArea, platform::GetStockBrush(platform::StockBrush::White));
            PaintPuzzle(state, dc);
            if (options.key) {
                const WordTable& table = *state.wordTable;
                for (int i = 1; i <= table.Count(); ++i) {
                    const WordEntry& e = table.Entry(i);
                    if (e.placed)
                        DrawWordOutline(state, dc, e.startRow, e.startColumn, e.endRow, e.endColumn, platform::R2_BLACK);
                }
            }
            window.reset();
            const platform::OwnedBitmap shot(platform::CopyWindowSurface());
            if (!shot || !platform::SaveBitmapPng(shot.get(), app.playArea, out.WorkPath())) {
                std::fprintf(stderr, "The picture could not be written: %s\n", options.output.c_str());
            } else if (out.Commit()) {
                status = 0;
            } else {
                TellNotWritten("The picture", options.output, out);
            }
            DestroyScrollingList(state);
        }
    }
    platform::OwnedPalette(std::exchange(app.palette, nullptr)).reset();  // made above for this command
    platform::DestroyMainWindow();
    return status;
}

int RunPrintCommand(const std::vector<std::string>& args) {
    Options options;
    if (!ParseOptions(args, Command::Print, options)) {
        std::fputs("usage: quillmaze print FILE -o OUT.pdf [--solution] [--layout] [--seed N]\n", stderr);
        return 2;
    }
    // Printed into a file of its own and put in place only when complete: a failed job leaves
    // neither a partial PDF nor a damaged earlier one.
    platform::OutputFile out(options.output, platform::Replacing::Allowed, {options.file});
    if (!out.Ready()) {
        TellNotWritten("The PDF file", options.output, out);
        return 1;
    }
    // The page is drawn from the screen's layout, so the play area and its hidden window exist
    // as for render.
    Application& app = App();
    app.playArea = Rect{0, 0, 640, 480};
    if (!platform::CreateMainWindow("Quillmaze", 640, 480)) {
        std::fputs("The page could not be printed.\n", stderr);
        return 1;
    }
    app.palette = CreateAppPalette(kAppBitmap);
    int status = 1;
    {
        OpenedPuzzle puzzle(options.file, options.seed);
        if (!puzzle.ok) {
            for (const DocumentMessage& m : puzzle.boxes.messages)
                std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
            TellNotOpened(options.file);
        } else {
            PuzzleState& state = puzzle.state;
            state.mode = PuzzleMode::Playing;
            if (options.layout) EnterPrintLayout(state);
            if (options.layout && state.mode != PuzzleMode::PrintLayout) {
                std::fputs("The puzzle has no print layout.\n", stderr);
            } else {
                state.printSolution = options.solution;
                bool printed = false;
                if (platform::OwnedDc dc{platform::CreatePdfPrinterDc(out.WorkPath(), kPrintDocumentName)}) {
                    try {
                        printed = PrintCurrentPageTo(state, dc.get());
                    } catch (...) {
                        // Ending the job writes the file, with the memory that may have run out:
                        // a job cut short is dropped, and its file goes with `out`.
                        (void)dc.release();
                        throw;
                    }
                }
                if (!printed) {
                    std::fprintf(stderr, "The PDF file could not be written: %s\n", options.output.c_str());
                } else if (out.Commit()) {
                    status = 0;
                } else {
                    TellNotWritten("The PDF file", options.output, out);
                }
                state.printSolution = false;
            }
            EndMode(state);
            DestroyScrollingList(state);
        }
    }
    platform::OwnedPalette(std::exchange(app.palette, nullptr)).reset();  // made above for this command
    platform::DestroyMainWindow();
    return status;
}

int RunNewCommand(const std::vector<std::string>& args) {
    std::string words, output;
    bool force = false;
    bool usage = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && i + 1 < args.size() && output.empty() && !args[i + 1].empty()) {
            output = args[++i];
        } else if (a == "--force") {
            force = true;
        } else if (!a.empty() && a[0] != '-' && words.empty()) {
            words = a;
        } else {
            usage = false;
            break;
        }
    }
    if (!usage || words.empty() || output.empty()) {
        std::fputs("usage: quillmaze new WORDS.txt -o PUZZLE.qmz [--force]\n", stderr);
        return 2;
    }
    // Made whole in a place of its own and then moved into place: a failure leaves no partial
    // puzzle and an existing one as it was. Without --force the move replaces nothing, also a
    // file that appeared while the puzzle was made.
    platform::OutputFile made(output, force ? platform::Replacing::Allowed : platform::Replacing::Never, {words});
    auto tellExists = [&] { std::fprintf(stderr, "%s already exists (--force replaces it).\n", output.c_str()); };
    if (!made.Ready()) {
        if (made.Error() == EEXIST)
            tellExists();
        else
            TellNotWritten("The puzzle", output, made);
        return 1;
    }
    // The list as the word list dialog keeps it: UTF-8 in Windows-1252 (or a file in Windows-1252
    // as it is), at most one byte short of the block, the rest zero.
    ByteBlock block(kWordListBlockSize, 0);
    {
        std::FILE* in = std::fopen(words.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "%s could not be read: %s\n", words.c_str(), std::strerror(errno));
            return 1;
        }
        // Room for 2,047 characters of three bytes each, many times over.
        std::string bytes(size_t(64) * 1024, '\0');
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        const bool failed = std::ferror(in) != 0;
        const bool more = !failed && got == bytes.size() && std::fgetc(in) != EOF;
        std::fclose(in);
        if (failed) {
            std::fprintf(stderr, "%s could not be read.\n", words.c_str());
            return 1;
        }
        bytes.resize(got);
        const WordFileText list = WordListFromFile(bytes, more);
        if (!list.refused.empty()) {
            std::fprintf(stderr, "%s: %s\n", words.c_str(), WordListRefusal(list.refused).c_str());
            return 1;
        }
        if (list.cut) {
            std::fprintf(stderr, "%s is longer than %zu characters: it is cut after its last whole line that fits.\n",
                         words.c_str(), kMaxWordListText);
        }
        std::memcpy(block.data(), list.text.data(), list.text.size());
    }

    const std::string& temporary = made.WorkPath();
    bool ok = false;
    RecordingBoxes boxes;
    {
        BitmapPictureCodec codec{App().palette};
        PuzzleDocument document(platform::Files(), boxes, codec);
        document.Open(temporary);
        if (document.HasFile() && !document.ReadOnly()) {
            document.SetWordListBlock(&block);
            document.SetModified(true);
            document.Write();
            document.SetWordListBlock(nullptr);
            // A failed save was reported; closing would only store the records without the list.
            ok = !document.modified();
            document.SetModified(false);
        }
        document.Close();
    }
    if (ok) {
        // Opened as the new puzzle is opened, and closed: the default records written as closing
        // writes them, and the messages of building the list (duplicates, the limit, placement).
        BitmapPictureCodec codec{App().palette};
        PuzzleState state{boxes, boxes, App()};
        state.document = std::make_unique<PuzzleDocument>(platform::Files(), boxes, codec);
        state.parts.Attach(state.document.get());
        state.document->Open(temporary);
        state.path = temporary;
        ok = state.document->HasFile() && !state.document->ReadOnly() && BuildOpenedPuzzle(state);
        state.document->Close();
        state.parts.Attach(nullptr);
        DestroyScrollingList(state);
    }
    bool failed = !ok;
    for (const DocumentMessage& m : boxes.messages) {
        std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        // A number for a caption is an error box: a step of writing failed.
        if (!m.caption.empty() && m.caption.find_first_not_of("-0123456789") == std::string::npos) failed = true;
    }
    if (failed) {
        std::fprintf(stderr, "The puzzle could not be written: %s\n", output.c_str());
        return 1;
    }
    if (made.Commit()) return 0;
    if (made.Error() == EEXIST)
        tellExists();
    else
        TellNotWritten("The puzzle", output, made);
    return 1;
}

}  // namespace qm
