#include "app/PuzzleCommands.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "document/InfoReport.h"
#include "engine/Random.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/ImageFiles.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/WordListDisplay.h"
#include "puzzle/Building.h"
#include "puzzle/PuzzleState.h"
#include "shell/Application.h"
#include "shell/DocumentServices.h"
#include "shell/Shell.h"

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

struct Options {
    std::string file;
    std::string output;
    std::optional<uint32_t> seed;
    bool key = false;
};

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
bool ParseOptions(const std::vector<std::string>& args, bool render, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" && i + 1 < args.size()) {
            out.seed = ParseSeed(args[++i]);
            if (!out.seed) return false;
        } else if (render && a == "-o" && i + 1 < args.size()) {
            out.output = args[++i];
        } else if (render && a == "--key") {
            out.key = true;
        } else if (!a.empty() && a[0] != '-' && out.file.empty()) {
            out.file = a;
        } else {
            return false;
        }
    }
    return !out.file.empty() && (!render || !out.output.empty());
}

// The puzzle at `file` opened for reading, built as the puzzle screen builds it, the generator
// seeded just before the words are placed (nothing before placement draws from it).
struct OpenedPuzzle {
    RecordingBoxes boxes;
    BitmapPictureCodec codec{App().palette};
    PuzzleState state{boxes, boxes};
    bool ok = false;

    OpenedPuzzle(const std::string& file, std::optional<uint32_t> seed) {
        state.document = std::make_unique<PuzzleDocument>(platform::Files(), boxes, codec);
        state.parts.Attach(state.document.get());
        state.document->OpenForReading(file);
        state.path = file;
        if (!state.document->HasFile()) return;
        SeedRandom(seed ? *seed : uint32_t(std::time(nullptr)));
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
    if (!ParseOptions(args, false, options)) {
        std::fputs("usage: quillmaze grid FILE [--seed N]\n", stderr);
        return 2;
    }
    OpenedPuzzle puzzle(options.file, options.seed);
    if (!puzzle.ok) {
        for (const DocumentMessage& m : puzzle.boxes.messages)
            std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        if (puzzle.boxes.messages.empty()) std::fputs("The puzzle could not be opened.\n", stderr);
        return 1;
    }
    std::string json = GridJson(puzzle);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fflush(stdout);
    return 0;
}

int RunRenderCommand(const std::vector<std::string>& args) {
    Options options;
    if (!ParseOptions(args, true, options)) {
        std::fputs("usage: quillmaze render FILE -o OUT.png [--seed N] [--key]\n", stderr);
        return 2;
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
            std::fputs("The puzzle could not be opened.\n", stderr);
        } else {
            PuzzleState& state = puzzle.state;
            state.documentLoaded = true;
            platform::Dc dc = platform::GetWindowDc();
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
            platform::ReleaseDc(dc);
            platform::Bitmap shot = platform::CopyWindowSurface();
            if (shot && platform::SaveBitmapPng(shot, app.playArea, options.output)) {
                status = 0;
            } else {
                std::fputs("The picture could not be written.\n", stderr);
            }
            if (shot) platform::DeleteObject(shot);
            DestroyScrollingList(state);
        }
    }
    if (app.palette) platform::DeleteObject(app.palette);
    app.palette = nullptr;
    platform::DestroyMainWindow();
    return status;
}

}  // namespace qm
