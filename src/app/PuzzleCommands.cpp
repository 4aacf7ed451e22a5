#include "app/PuzzleCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "app/CommandOutput.h"
#include "document/DefaultPrintLayout.h"
#include "document/InfoReport.h"
#include "engine/Placement.h"
#include "engine/Random.h"
#include "engine/WordTable.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "puzzle/Building.h"
#include "puzzle/FontChoice.h"
#include "puzzle/GridDrawing.h"
#include "puzzle/PuzzleState.h"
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

void Tell(const std::string& file, const std::string& text) {
    std::fprintf(stderr, "quillmaze: %s: %s\n", file.c_str(), text.c_str());
}

void TellNotOpened(const std::string& file, bool notAPuzzle) {
    if (notAPuzzle) return Tell(file, "not a Quillmaze puzzle");
    const std::string reason = InputReason(file);
    Tell(file, reason.empty() ? "the puzzle could not be opened" : reason);
}

// How the messages name an output: `-` is standard output.
std::string OutputName(const std::string& output) { return output == "-" ? "standard output" : output; }

void TellNotWritten(const std::string& output, const platform::OutputFile& out) {
    Tell(OutputName(output), out.Reason());
}

// A number for a caption is an error box: a step of reading or writing failed.
bool IsErrorBox(const DocumentMessage& m) {
    return !m.caption.empty() && m.caption.find_first_not_of("-0123456789") == std::string::npos;
}

// The words of the list that come again after their first line, each named once, as the list
// is read (capitals only, lines of fewer than two letters left out).
std::vector<std::string> DuplicateWords(std::string_view list) {
    std::vector<std::string> seen, repeated;
    size_t position = 0;
    WordLine line{};
    while (NextWordLine(list, position, line)) {
        NormaliseWord(line);
        const std::string word(line.data(), strnlen(line.data(), line.size()));
        if (word.size() < 2) continue;
        if (std::find(seen.begin(), seen.end(), word) == seen.end())
            seen.push_back(word);
        else if (std::find(repeated.begin(), repeated.end(), word) == repeated.end())
            repeated.push_back(word);
    }
    return repeated;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// The boxes of reading and building a puzzle, in words a terminal user can act on: the
// duplicates by name, the other notices as they are; error boxes are told by the caller with
// the system's reason instead.
void TellNotices(const std::string& file, const std::vector<DocumentMessage>& messages, std::string_view list) {
    bool duplicatesTold = false;
    for (const DocumentMessage& m : messages) {
        if (IsErrorBox(m)) continue;
        if (m.text == kDuplicateWordText) {
            if (duplicatesTold) continue;
            duplicatesTold = true;
            const std::vector<std::string> words = DuplicateWords(list);
            Tell(file, "duplicate words are hidden once: " + (words.empty() ? std::string("?") : Joined(words)));
            continue;
        }
        // The words left out are named by the caller instead.
        if (m.text == kSomeWordsDoNotFitText || m.text == kNoWordsFitText) continue;
        Tell(file, m.text);
    }
}

std::vector<std::string> UnplacedWords(const WordTable& table) {
    std::vector<std::string> words;
    for (int i = 1; i <= table.Count(); ++i)
        if (!table.Entry(i).placed) words.emplace_back(table.Entry(i).Text());
    return words;
}

// The words an arrangement left out, if any; true when there were.
bool TellUnplaced(const std::string& file, const std::vector<std::string>& words, const std::string& where) {
    if (words.empty()) return false;
    Tell(file, std::to_string(words.size()) + (words.size() == 1 ? " word" : " words") + " could not be placed" +
                   where + ": " + Joined(words));
    return true;
}

struct Options {
    std::vector<std::string> files;
    std::string output;
    std::optional<uint32_t> seed;
    int copies = 1;
    int zoom = 1;
    bool key = false;
    bool solution = false;
    bool layout = false;
    bool strict = false;
    bool help = false;
    platform::PdfPaper paper = platform::PdfPaper::Default;
};

// Which options a command takes.
enum class Command { Grid, Render, Print };

constexpr int kMaxCopies = 1000;

// A whole number from 0 to `most`, in decimal digits only.
std::optional<uint64_t> ParseNumber(const std::string& text, uint64_t most) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > most) return std::nullopt;
    return v;
}

// Empty on success, else what is wrong (for the usage message).
std::string ParseOptions(const std::vector<std::string>& args, Command command, Options& out) {
    const bool render = command == Command::Render, print = command == Command::Print;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--seed") {
            if (!hasValue) return "--seed needs a number";
            const std::string& text = args[++i];
            const std::optional<uint64_t> seed = ParseNumber(text, 0xFFFFFFFFu);
            if (!seed) return "--seed takes a whole number from 0 to 4294967295, not \"" + text + "\"";
            out.seed = uint32_t(*seed);
        } else if ((render || print) && a == "-o" && out.output.empty()) {
            if (!hasValue || args[i + 1].empty()) return "-o needs a file name";
            out.output = args[++i];
        } else if ((render || print) && a == "--key") {
            out.key = true;
        } else if (print && a == "--solution") {
            out.solution = true;
        } else if (print && a == "--layout") {
            out.layout = true;
        } else if (print && a == "--strict") {
            out.strict = true;
        } else if (print && a == "--copies") {
            if (!hasValue) return "--copies needs a number";
            const std::string& text = args[++i];
            const std::optional<uint64_t> n = ParseNumber(text, kMaxCopies);
            if (!n || *n < 1) return "--copies takes a whole number from 1 to 1000, not \"" + text + "\"";
            out.copies = int(*n);
        } else if (render && a == "--zoom") {
            if (!hasValue) return "--zoom needs a number";
            const std::string& text = args[++i];
            const std::optional<uint64_t> z = ParseNumber(text, 8);
            if (!z || *z < 1) return "--zoom takes a whole number from 1 to 8, not \"" + text + "\"";
            out.zoom = int(*z);
        } else if (print && a == "--paper") {
            if (!hasValue) return "--paper needs a4 or letter";
            const std::string& paper = args[++i];
            if (paper == "a4")
                out.paper = platform::PdfPaper::A4;
            else if (paper == "letter")
                out.paper = platform::PdfPaper::Letter;
            else
                return "--paper takes a4 or letter, not \"" + paper + "\"";
        } else if (!a.empty() && a[0] != '-' && (print || out.files.empty())) {
            out.files.push_back(a);
        } else if (!a.empty() && a[0] == '-' && a.size() > 1) {
            return "unknown option " + a;
        } else {
            return "one puzzle file only";
        }
    }
    if (out.help) return {};
    if (out.files.empty()) return "no puzzle file given";
    if (command != Command::Grid && out.output.empty()) return "no output given (-o)";
    // Either could be meant: only the answer pages, or every puzzle page and then its key.
    if (print && out.key && out.solution)
        return "--key and --solution do not go together: --key prints the puzzle pages and then an answer page "
               "for each, --solution only answer pages";
    return {};
}

constexpr const char kGridUsage[] = "usage: quillmaze grid FILE [--seed N]\n";
constexpr const char kRenderUsage[] = "usage: quillmaze render FILE -o OUT.png [--seed N] [--key] [--zoom Z]\n";
constexpr const char kPrintUsage[] =
    "usage: quillmaze print PUZZLE.qmz [PUZZLE.qmz ...] -o OUT.pdf [--copies N] [--key] [--solution]\n"
    "                       [--layout] [--seed S] [--paper a4|letter] [--strict]\n";
constexpr const char kNewUsage[] =
    "usage: quillmaze new WORDS.txt -o PUZZLE.qmz [--force] [--strict] [--size COLUMNSxROWS]\n"
    "                     [--directions LIST] [--title TEXT] [--lower-case]\n";
constexpr const char kPrintHelp[] =
    "Prints each puzzle, in the order given, into one PDF file (-o - for standard output).\n"
    "  --copies N         N different arrangements of each puzzle (1 to 1000)\n"
    "  --key              after all puzzle pages, one answer page per puzzle page\n"
    "  --solution         only the pages with the words outlined\n"
    "  --layout           the print layout's page instead of the automatic one\n"
    "  --seed S           page i (from 1) is arranged with seed S+i-1, as grid --seed shows it;\n"
    "                     without it a random S is drawn and told on standard error\n"
    "  --paper a4|letter  the sheet (otherwise the default printer's; without a printer the\n"
    "                     paper of the locale: LC_ALL, LC_PAPER or LANG)\n"
    "  --strict           exit 3 when a word could not be placed\n";

// False after a usage error (told, with the usage line); with --help the usage is printed and
// `status` is 0.
bool Parsed(const std::vector<std::string>& args, Command command, Options& options, const char* usage,
            const char* help, int& status) {
    const std::string problem = ParseOptions(args, command, options);
    if (options.help && problem.empty()) {
        std::string text = std::string(usage) + (help ? help : "");
        status = WriteStandardOutput(text, "the usage") ? 0 : 1;
        return false;
    }
    if (problem.empty()) return true;
    std::fprintf(stderr, "quillmaze: %s\n%s", problem.c_str(), usage);
    status = 2;
    return false;
}

// The puzzle at `file` opened for reading, built as the puzzle screen builds it, the generator
// seeded just before the words are placed (nothing before placement draws from it).
struct CommandPuzzle {
    RecordingBoxes boxes;
    BitmapPictureCodec codec{App().palette.get()};
    PuzzleState state{boxes, boxes, App()};
    bool ok = false;
    bool notAPuzzle = false;

    CommandPuzzle(const std::string& file, uint32_t seed) {
        state.file.document = std::make_unique<PuzzleDocument>(platform::Files(), boxes, codec);
        state.file.parts.Attach(state.file.document.get());
        state.file.document->OpenForReading(file);
        state.file.path = file;
        if (!state.file.document->HasFile()) return;
        notAPuzzle = state.file.document->NotAPuzzle();
        if (notAPuzzle) return;
        state.program.random.Seed(seed);
        ok = BuildOpenedPuzzle(state);
    }
    void TellFailure(const std::string& file) const { TellNotOpened(file, notAPuzzle); }
};

// Without --seed: drawn from the system's random source (getrandom), so runs started in the
// same second differ.
uint32_t RandomSeed() {
    std::random_device source;
    return uint32_t(source());
}

std::string GridJson(CommandPuzzle& p) {
    const LetterGrid& grid = *p.state.file.grid;
    const WordTable& table = *p.state.file.wordTable;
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
    int status = 0;
    if (!Parsed(args, Command::Grid, options, kGridUsage, nullptr, status)) return status;
    const std::string& file = options.files[0];
    CommandPuzzle puzzle(file, options.seed ? *options.seed : RandomSeed());
    if (!puzzle.ok) {
        puzzle.TellFailure(file);
        return 1;
    }
    return WriteStandardOutput(GridJson(puzzle), "the arrangement") ? 0 : 1;
}

int RunRenderCommand(const std::vector<std::string>& args) {
    Options options;
    int status = 1;
    if (!Parsed(args, Command::Render, options, kRenderUsage, nullptr, status)) return status;
    const std::string& file = options.files[0];
    // Refused before anything is drawn: a place that cannot take the picture, or the puzzle itself.
    platform::OutputFile out(options.output, platform::Replacing::Allowed, {file});
    if (!out.Ready()) {
        TellNotWritten(options.output, out);
        return 1;
    }
    // A window of exactly the play area, never shown, so the scrolling list is a real list box
    // drawn as the puzzle screen draws it.
    Application& app = App();
    app.playArea = Rect{0, 0, 640, 480};
    // At a zoom the window draws every program pixel as zoom x zoom pixels, text at that
    // resolution: the picture is what such a window shows.
    platform::OverrideZoom(options.zoom);
    if (!platform::CreateMainWindow("Quillmaze", 640, 480)) {
        std::fputs("quillmaze: the picture could not be drawn\n", stderr);
        return 1;
    }
    app.palette = CreateAppPalette(kAppBitmap);
    {
        CommandPuzzle puzzle(file, options.seed ? *options.seed : RandomSeed());
        if (!puzzle.ok) {
            puzzle.TellFailure(file);
        } else {
            PuzzleState& state = puzzle.state;
            state.mode = PuzzleMode::Playing;
            platform::OwnedWindowDc window(platform::GetWindowDc());
            platform::Dc dc = window.get();
            platform::FillRect(dc, app.playArea, platform::GetStockBrush(platform::StockBrush::White));
            PaintPuzzle(state.file, state.play, state.list, state.notices, state.program.playArea, dc,
                        state.mode == PuzzleMode::LayoutMode);
            if (options.key) {
                const WordTable& table = *state.file.wordTable;
                for (int i = 1; i <= table.Count(); ++i) {
                    const WordEntry& e = table.Entry(i);
                    if (e.placed)
                        DrawWordOutline(state.file, dc, e.startRow, e.startColumn, e.endRow, e.endColumn,
                                        KeyOutlineRop(*state.file.puzzleRecord()));
                }
            }
            window.reset();
            const platform::OwnedBitmap shot(options.zoom > 1 ? platform::CopyShownSurface()
                                                              : platform::CopyWindowSurface());
            const Rect shown{0, 0, app.playArea.right * options.zoom, app.playArea.bottom * options.zoom};
            if (!shot || !platform::SaveBitmapPng(shot.get(), shown, out.WorkPath())) {
                Tell(options.output, "the picture could not be written");
            } else if (out.Commit()) {
                status = 0;
            } else {
                TellNotWritten(options.output, out);
            }
        }
    }
    app.palette.reset();  // made above for this command
    platform::DestroyMainWindow();
    return status;
}

namespace {

// The PDF's title: the print layout's title, else the file's name before its dot, as the
// automatic page titles it.
std::string PdfTitle(const PuzzleState& state) {
    if (const PrintLayoutRecord* record = state.file.printLayoutRecord()) {
        const std::string title(record->title, strnlen(record->title, sizeof record->title));
        if (!title.empty()) return title;
    }
    return platform::Utf8ToAnsi(FileTitleBeforeDot(state.file.path));
}

// One page of a run: the puzzle arranged with `seed`, printed with or without the outlines.
// 0 printed, 1 the puzzle could not be opened or the page not printed (told).
int PrintOnePage(const std::string& file, uint32_t seed, const Options& options, bool outlines, platform::Dc dc,
                 bool tellNotices, bool* unplaced, std::string_view where) {
    CommandPuzzle puzzle(file, seed);
    if (!puzzle.ok) {
        puzzle.TellFailure(file);
        return 1;
    }
    PuzzleState& state = puzzle.state;
    state.mode = PuzzleMode::Playing;
    if (options.layout) EnterPrintLayout(state);
    int status = 0;
    if (options.layout && state.mode != PuzzleMode::PrintLayout) {
        Tell(file, "the puzzle has no print layout");
        status = 1;
    } else {
        // On the first page of each puzzle: what reading it said.
        if (tellNotices) TellNotices(file, puzzle.boxes.messages, state.file.document->LoadList());
        if (unplaced) {
            const PrintLayoutSession* view = ShownPrintLayout(state);
            const WordTable* table = view ? view->puzzle.wordTable.get() : state.file.wordTable.get();
            if (table && TellUnplaced(file, UnplacedWords(*table), std::string(where))) *unplaced = true;
        }
        if (!PrintPageTo(state, dc, outlines)) status = -1;
    }
    EndMode(state);
    return status;
}

// With SOURCE_DATE_EPOCH set (reproducible builds' convention), the PDF's creation date is that
// moment instead of now. The date is rewritten in place at the same length, so the file's
// cross-reference offsets stay right.
// False when the file could not be rewritten.
bool StampCreationDate(const std::string& pdf) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) return true;
    const std::optional<uint64_t> seconds = ParseNumber(epoch, 253402300799u);  // up to the year 9999
    if (!seconds) return true;
    std::FILE* file = std::fopen(pdf.c_str(), "r+b");
    if (!file) return false;
    char head[4096];
    const size_t got = std::fread(head, 1, sizeof head, file);
    const std::string_view text(head, got);
    const std::string_view key = "/CreationDate (";
    const size_t at = text.find(key);
    const size_t end = at == std::string_view::npos ? at : text.find(')', at + key.size());
    bool ok = true;
    if (end != std::string_view::npos) {
        const std::string_view old = text.substr(at + key.size(), end - at - key.size());
        const std::time_t t = std::time_t(*seconds);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char date[32];
        std::strftime(date, sizeof date, "D:%Y%m%d%H%M%S", &utc);
        const std::string stamped = std::string(date) + (old.size() > 0 && old.back() == 'Z' ? "Z" : "+00'00'");
        if (stamped.size() == old.size()) {
            ok = std::fseek(file, long(at + key.size()), SEEK_SET) == 0 &&
                 std::fwrite(stamped.data(), 1, stamped.size(), file) == stamped.size();
        }
    }
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

int RunPrintCommand(const std::vector<std::string>& args) {
    Options options;
    int status = 1;
    if (!Parsed(args, Command::Print, options, kPrintUsage, kPrintHelp, status)) return status;
    const uint64_t pages = uint64_t(options.files.size()) * uint64_t(options.copies);
    constexpr uint64_t kSeeds = uint64_t(0xFFFFFFFFu) + 1;
    if (options.seed && *options.seed + pages > kSeeds) {
        std::fprintf(stderr, "quillmaze: --seed %u leaves too few seeds for %llu pages (the last is 4294967295)\n%s",
                     *options.seed, static_cast<unsigned long long>(pages), kPrintUsage);
        return 2;
    }
    // Drawn so that every page's seed is one grid --seed takes.
    const uint32_t first = options.seed ? *options.seed : uint32_t(RandomSeed() % (kSeeds - pages + 1));
    if (!options.seed) std::fprintf(stderr, "seed %u\n", first);

    // Printed into a file of its own and put in place only when complete: a failed job leaves
    // neither a partial PDF nor a damaged earlier one.
    platform::OutputFile out(options.output, platform::Replacing::Allowed, options.files);
    if (!out.Ready()) {
        TellNotWritten(options.output, out);
        return 1;
    }
    // The page is drawn from the screen's layout, so the play area and its hidden window exist
    // as for render.
    Application& app = App();
    app.playArea = Rect{0, 0, 640, 480};
    if (!platform::CreateMainWindow("Quillmaze", 640, 480)) {
        std::fputs("quillmaze: the pages could not be printed\n", stderr);
        return 1;
    }
    app.palette = CreateAppPalette(kAppBitmap);
    // Every puzzle is read before anything is printed: one that is not a puzzle, or cannot be
    // opened, stops the run with nothing written. The first also gives the document's title.
    std::string title;
    status = 0;
    for (size_t i = 0; i < options.files.size(); ++i) {
        CommandPuzzle puzzle(options.files[i], uint32_t(first + i * uint64_t(options.copies)));
        if (!puzzle.ok) {
            puzzle.TellFailure(options.files[i]);
            status = 1;
            break;
        }
        if (i == 0) title = PdfTitle(puzzle.state);
    }
    if (status != 0) {
        app.palette.reset();
        platform::DestroyMainWindow();
        return status;
    }
    bool unplaced = false;
    platform::OwnedDc owned{
        platform::CreatePdfPrinterDc(out.WorkPath(), kPrintDocumentName, options.paper, "Quillmaze " QM_VERSION)};
    const platform::Dc dc = owned.get();
    bool begun = false, failed = dc == nullptr;
    status = 0;
    // The puzzle pages, then their keys in the same order and arrangements.
    try {
        for (int round = 0; round < (options.key ? 2 : 1) && status == 0 && !failed; ++round) {
            uint64_t page = 0;
            for (const std::string& file : options.files) {
                for (int copy = 0; copy < options.copies && status == 0 && !failed; ++copy, ++page) {
                    const uint32_t seed = uint32_t(first + page);
                    if (!begun) {
                        begun = BeginPagesTo(dc, title);
                        if (!begun) {
                            failed = true;
                            break;
                        }
                    }
                    const std::string where =
                        pages > 1 ? " on page " + std::to_string(page + 1) + " (seed " + std::to_string(seed) + ")"
                                  : "";
                    const bool firstOfFile = round == 0 && copy == 0;
                    const int printed = PrintOnePage(file, seed, options, round == 1 || options.solution, dc,
                                                     firstOfFile, round == 0 ? &unplaced : nullptr, where);
                    if (printed > 0) status = 1;
                    if (printed < 0) failed = true;
                }
                if (status != 0 || failed) break;
            }
        }
        if (begun && !EndPagesTo(dc)) failed = true;
    } catch (...) {
        // Ending the job writes the file, with the memory that may have run out: a job cut
        // short is dropped, and its file goes with `out`.
        (void)owned.release();
        throw;
    }
    owned.reset();
    if (status == 0) {
        if (failed) {
            Tell(OutputName(options.output),
                 std::string("the PDF file could not be written: ") + std::strerror(platform::LastPrintError()));
            status = 1;
        } else if (!StampCreationDate(out.WorkPath())) {
            Tell(OutputName(options.output), std::string("the PDF file could not be written: ") + std::strerror(errno));
            status = 1;
        } else if (!out.Commit()) {
            TellNotWritten(options.output, out);
            status = 1;
        } else if (unplaced && options.strict) {
            status = 3;
        }
    }
    app.palette.reset();  // made above for this command
    platform::DestroyMainWindow();
    return status;
}

namespace {

// The directions a puzzle allows, by name ("all" for the eight), as the record's bits; nothing
// for a name that is none of them.
std::optional<uint8_t> ParseDirections(const std::string& list) {
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"up", DirectionUp},       {"up-right", DirectionUpRight},
        {"right", DirectionRight}, {"down-right", DirectionDownRight},
        {"down", DirectionDown},   {"down-left", DirectionDownLeft},
        {"left", DirectionLeft},   {"up-left", DirectionUpLeft}};
    uint8_t bits = 0;
    size_t from = 0;
    while (from <= list.size()) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view name = std::string_view(list).substr(from, comma - from);
        if (name == "all") {
            bits = 0xFF;
        } else {
            const auto* found =
                std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return n.first == name; });
            if (found == std::end(kNames)) return std::nullopt;
            bits = uint8_t(bits | (1u << (found->second - 1)));
        }
        from = comma + 1;
    }
    return bits;
}

struct GridSize {
    int columns = 0;
    int rows = 0;
};

// "15x12": columns and rows, each from 1 to the grid's 80; nothing for anything else.
std::optional<GridSize> ParseGridSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const std::optional<uint64_t> columns = ParseNumber(text.substr(0, x), kMaxGridSide);
    const std::optional<uint64_t> rows = ParseNumber(text.substr(x + 1), kMaxGridSide);
    if (!columns || !rows || *columns < 1 || *rows < 1) return std::nullopt;
    return GridSize{int(*columns), int(*rows)};
}

// Inside the play area, as far from its edges as the default layout's boxes.
constexpr Rect kGridRoom{14, 14, 640 - 14, 480 - 14};

}  // namespace

int RunNewCommand(const std::vector<std::string>& args) {
    std::string words, output;
    bool force = false, strict = false, lowerCase = false;
    std::optional<uint8_t> directions;
    std::optional<std::string> title;
    std::optional<GridSize> size;
    std::string problem;
    bool usage = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            return WriteStandardOutput(kNewUsage, "the usage") ? 0 : 1;
        } else if (a == "-o" && i + 1 < args.size() && output.empty() && !args[i + 1].empty()) {
            output = args[++i];
        } else if (a == "--force") {
            force = true;
        } else if (a == "--strict") {
            strict = true;
        } else if (a == "--lower-case") {
            lowerCase = true;
        } else if (a == "--title" && i + 1 < args.size()) {
            title = platform::Utf8ToAnsi(args[++i]);
            if (title->size() >= kTitleSize) {
                problem = "--title takes at most " + std::to_string(kTitleSize - 1) + " characters";
                usage = false;
                break;
            }
        } else if (a == "--size" && i + 1 < args.size()) {
            size = ParseGridSize(args[++i]);
            if (!size) {
                problem = "--size takes COLUMNSxROWS, each a whole number from 1 to " + std::to_string(kMaxGridSide) +
                          ", not \"" + args[i] + "\"";
                usage = false;
                break;
            }
        } else if (a == "--directions" && i + 1 < args.size()) {
            directions = ParseDirections(args[++i]);
            if (!directions) {
                problem =
                    "--directions takes names among up, up-right, right, down-right, down, down-left, left, "
                    "up-left and all, separated by commas, not \"" +
                    args[i] + "\"";
                usage = false;
                break;
            }
        } else if (!a.empty() && a[0] != '-' && words.empty()) {
            words = a;
        } else {
            usage = false;
            break;
        }
    }
    if (!usage || words.empty() || output.empty()) {
        if (!problem.empty()) std::fprintf(stderr, "quillmaze: %s\n", problem.c_str());
        std::fputs(kNewUsage, stderr);
        return 2;
    }
    // Made whole in a place of its own and then moved into place: a failure leaves no partial
    // puzzle and an existing one as it was. Without --force the move replaces nothing, also a
    // file that appeared while the puzzle was made.
    platform::OutputFile made(output, force ? platform::Replacing::Allowed : platform::Replacing::Never, {words});
    auto tellExists = [&] { Tell(output, "already exists (--force replaces it)"); };
    if (!made.Ready()) {
        if (made.Error() == EEXIST)
            tellExists();
        else
            TellNotWritten(output, made);
        return 1;
    }
    // The list as the word list dialog keeps it: UTF-8 in Windows-1252 (or a file in Windows-1252
    // as it is), at most one byte short of the block, the rest zero.
    ByteBlock block(kWordListBlockSize, 0);
    {
        std::FILE* in = std::fopen(words.c_str(), "rb");
        if (!in) {
            Tell(words, std::strerror(errno));
            return 1;
        }
        // Room for 2,047 characters of three bytes each, many times over.
        std::string bytes(size_t(64) * 1024, '\0');
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        const bool failed = std::ferror(in) != 0;
        const bool more = !failed && got == bytes.size() && std::fgetc(in) != EOF;
        std::fclose(in);
        if (failed) {
            Tell(words, std::strerror(EIO));
            return 1;
        }
        bytes.resize(got);
        const WordFileText list = WordListFromFile(bytes, more);
        if (!list.refused.empty()) {
            Tell(words, WordListRefusal(list.refused));
            return 1;
        }
        if (list.cut) {
            Tell(words, "longer than " + std::to_string(kMaxWordListText) +
                            " characters: it is cut after its last whole line that fits");
        }
        std::memcpy(block.data(), list.text.data(), list.text.size());
    }

    const std::string& temporary = made.WorkPath();
    bool ok = false, unplaced = false, sizeRefused = false;
    std::vector<std::string> unplacedWords;
    RecordingBoxes boxes;
    {
        BitmapPictureCodec codec{App().palette.get()};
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
        BitmapPictureCodec codec{App().palette.get()};
        PuzzleState state{boxes, boxes, App()};
        state.file.document = std::make_unique<PuzzleDocument>(platform::Files(), boxes, codec);
        state.file.parts.Attach(state.file.document.get());
        state.file.document->Open(temporary);
        state.file.path = temporary;
        ok = state.file.document->HasFile() && !state.file.document->ReadOnly() && BuildOpenedPuzzle(state);
        if (ok && size) {
            // The font and the boxes for the grid asked for; the print layout made again from them.
            PuzzleRecord* fitted = state.file.puzzleRecord();
            sizeRefused = !fitted || !FitPuzzleFontToGrid(*fitted, state.notices, kGridRoom, size->columns, size->rows);
            if (!sizeRefused) {
                state.file.parts.SetPrintLayoutRecord(nullptr);
                ok = LoadPrintLayout(state.file);
            }
            ok = ok && !sizeRefused;
        }
        if (ok && (directions || title || lowerCase || size)) {
            // The choices go into the records closing writes; the grid is made again with them,
            // so the words left out are those of the puzzle as it will open.
            PuzzleRecord& record = *state.file.puzzleRecord();
            if (directions) record.directions = *directions;
            if (lowerCase) record.lowerCase = 1;
            if (PrintLayoutRecord* layout = state.file.printLayoutRecord()) {
                if (directions) layout->directions = *directions;
                if (lowerCase) layout->layoutLowerCase = layout->lowerCase = 1;
                if (title) {
                    std::fill(std::begin(layout->title), std::end(layout->title), '\0');
                    std::copy(title->begin(), title->end(), layout->title);
                }
            }
            state.file.document->SetModified(true);
            SizeGrid(state.file, state.notices, state.play, false, record, *state.file.grid);
            Regenerate(state, record, *state.file.grid, *state.file.wordTable);
        }
        if (ok) unplacedWords = UnplacedWords(*state.file.wordTable);
        unplaced = !unplacedWords.empty();
        state.file.document->Close();
    }
    if (sizeRefused) {
        std::fprintf(stderr,
                     "quillmaze: --size %dx%d: the play area cannot hold a grid of %d columns and %d rows and the word "
                     "list, not even in the smallest puzzle font (%d points)\n",
                     size->columns, size->rows, size->columns, size->rows, kSmallestPuzzleFontSize);
        return 2;
    }
    bool failed = !ok;
    // The saving steps' own words (they carry the system's reason), without their numbers.
    for (const DocumentMessage& m : boxes.messages) {
        if (!IsErrorBox(m)) continue;
        failed = true;
        Tell(output, m.text);
    }
    TellNotices(words, boxes.messages, std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
    if (failed) {
        Tell(output, "the puzzle could not be written");
        return 1;
    }
    TellUnplaced(output, unplacedWords, "");
    // Under --strict words left out are a status of their own; the puzzle is made all the same.
    if (made.Commit()) return unplaced && strict ? 3 : 0;
    if (made.Error() == EEXIST)
        tellExists();
    else
        TellNotWritten(output, made);
    return 1;
}

}  // namespace qm
