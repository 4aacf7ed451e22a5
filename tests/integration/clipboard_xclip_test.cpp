// Pictures and sounds exchanged with another program through a real X server's clipboard: an X
// server of its own (Xvfb, on a display it picks itself) and xclip as the other program. Without
// either of them the tests are skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/PuzzleDocument.h"
#include "features/Copy.h"
#include "features/LayoutMode.h"
#include "features/Paste.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/GridDrawing.h"
#include "shell/Application.h"
#include "support/HandPuzzle.h"
#include "support/ScriptedModals.h"
#include "support/SoundRecording.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

namespace qm {
namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// Tries the PATH entries in order and returns the first full path this process may execute, or
// nullopt. Start needs a full path because execv does no search of its own.
std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The test is <= so that the piece after the last colon gets its turn. With "/a:/b" (size 5),
    // the first pass tries /a and moves start to 3, the second tries /b and moves it to 6, which
    // ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string candidate = all.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Starts a program with its standard input from `in` and output to `out` ("" for /dev/null).
pid_t Start(const std::vector<std::string>& args, const std::string& in = "", const std::string& out = "") {
    const pid_t child = ::fork();
    if (child == 0) {
        const int i = ::open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
        const int o = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open("/dev/null", O_WRONLY);
        // 120 marks a failed redirection and 121 a failed exec; Finish reports both as false.
        // _exit is used because exit would run the test process's own exit handlers and flush its
        // copied buffers a second time.
        if (i < 0 || o < 0 || e < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(120);
        // execv wants a null-terminated array of non-const pointers. They point into args, which
        // outlives the call.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(121);
    }
    return child;
}

void Stop(pid_t pid) {
    // -1 means "no child" here, and kill would take 0 or a negative number as a whole group of
    // processes. For a real child, the blocking waitpid after the signal reaps it, so no zombie is
    // left.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Waits for the program to end while this process goes on answering the X server (the other
// program may be asking us for the clipboard). False when it did not end in time (it is ended).
bool Finish(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const Clock::time_point until = Clock::now() + limit;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop can serve events
    // between looks. A plain blocking wait would deadlock with an xclip that is waiting for our
    // clipboard data.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            Stop(pid);
            return false;
        }
        WaitForInputOrTimeout(10);
    }
    // Ending through a signal counts as failure, as does any exit code but 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An X server for this test executable, and the platform on it.
class XServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // xclip is looked for first: without it no server is started, display_ stays empty and the
        // tests skip.
        xclip_ = FindProgram("xclip");
        if (xclip_) display_ = StartServer();
        // Both variables must be set before InitPlatform, since Qt picks its platform plugin and
        // display when the application object is made.
        if (display_) {
            ::setenv("DISPLAY", display_->c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        // Static, so that the argument count and strings outlive SetUp: a Qt application object
        // refers to them for as long as it exists.
        static int argc = 1;
        static char name[] = "quillmaze-test";
        static char* argv[] = {name, nullptr};
        InitPlatform(argc, argv);
    }
    void TearDown() override {
        ShutdownPlatform();
        // The server goes last. An X client that loses its connection while still running is
        // normally ended by its X library, which would take the test run with it.
        Stop(server_);
    }

    static inline std::optional<std::string> xclip_;
    static inline std::optional<std::string> display_;
    static inline std::string skipReason_;

private:
    std::optional<std::string> StartServer() {
        std::optional<std::string> xvfb = FindProgram("Xvfb");
        if (!xvfb) {
            skipReason_ = "no Xvfb";
            return std::nullopt;
        }
        int ready[2];
        if (::pipe(ready) != 0) return std::nullopt;
        server_ = ::fork();
        if (server_ == 0) {
            ::close(ready[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // -displayfd lets Xvfb choose a free display and write its number to this descriptor.
            // The write end stays open across exec because pipe sets no close-on-exec flag.
            const std::string fd = std::to_string(ready[1]);
            ::execl(xvfb->c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(121);
        }
        ::close(ready[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        // The parent has closed its own write end, so an Xvfb that dies early shows up as a
        // hang-up at once and not only when the ten seconds are over.
        pollfd wait{ready[0], POLLIN, 0};
        const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
        // Polling in slices of 200 ms brings the deadline up for checking again; a slice without
        // data leaves revents at 0 and goes round.
        while (Clock::now() < until && ::poll(&wait, 1, 200) >= 0) {
            char c = 0;
            if (!(wait.revents & (POLLIN | POLLHUP))) continue;
            // One byte at a time up to the newline: "99\n" gives "99", and the caller gets ":99".
            // End of file also stops the loop.
            if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(ready[0]);
        // An empty number covers both a timeout and a server that quit. The pid is set back to -1
        // after Stop, so that TearDown does not signal a process already reaped.
        if (number.empty() || server_ <= 0) {
            skipReason_ = "Xvfb did not start";
            Stop(server_);
            server_ = -1;
            return std::nullopt;
        }
        return ":" + number;
    }

    pid_t server_ = -1;
};

::testing::Environment* const kXServer = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before another program opens it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Red follows x and green follows y, each wrapping at 256, with blue fixed: pixel (7, 0) has red
// 280 & 255 = 24. A picture that comes back flipped or with channels swapped therefore shows in
// single pixels.
QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 40) & 255, (y * 40) & 255, 0x80));
    return image;
}

// Gives each test its own window, puzzle and folder. TearDown also runs after a skip, when puzzle
// is still null and offering still -1, and must cope with both.
class XclipTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::unique_ptr<test::HandPuzzle> puzzle;
    pid_t offering = -1;  // an xclip that holds the clipboard

    void SetUp() override {
        if (!XServerEnvironment::xclip_) GTEST_SKIP() << "no xclip";
        if (!XServerEnvironment::display_) GTEST_SKIP() << XServerEnvironment::skipReason_;
        test::ResetScriptedModals();
        ASSERT_TRUE(CreateMainWindow("Quillmaze", 700, 520));
        ShowMainWindow();
        App().playArea = Rect{30, 20, 670, 500};
        puzzle = std::make_unique<test::HandPuzzle>();
        puzzle->Place("FERN", 1, 1, 0, 1);
        puzzle->FillRest();
    }
    void TearDown() override {
        Stop(offering);
        puzzle.reset();
        ResetPlatformState();
    }

    // Puts the program and the common options in front, so {"-o", "-t", "image/png"} becomes a
    // full command line whose first element is the path that execv needs.
    std::vector<std::string> Xclip(std::vector<std::string> args) {
        args.insert(args.begin(), {*XServerEnvironment::xclip_, "-display", *XServerEnvironment::display_, "-selection",
                                   "clipboard"});
        return args;
    }
    // What `xclip -o -t target` reads from the clipboard, while we answer it.
    std::optional<std::vector<uint8_t>> Read(const std::string& target) {
        const std::string out = dir.File("read-" + std::to_string(::getpid()) + ".out");
        // nullopt means that xclip failed or ran out of time; an empty vector means that it
        // succeeded and wrote nothing.
        if (!Finish(Start(Xclip({"-o", "-t", target}), "", out))) return std::nullopt;
        return ReadBytes(out);
    }
    std::string Targets() {
        // TARGETS is the X convention for asking a clipboard owner which formats it has. A failed
        // read gives an empty string, in which no target is found.
        std::optional<std::vector<uint8_t>> t = Read("TARGETS");
        return t ? std::string(t->begin(), t->end()) : std::string();
    }
    // xclip takes the clipboard with the file under `target`, and keeps it until stopped.
    bool Offer(const std::string& target, const std::vector<uint8_t>& bytes) {
        const std::string file = dir.File("offered");
        WriteBytes(file, bytes);
        // -quiet keeps xclip in the foreground. Otherwise it would fork to the background, and the
        // pid kept here would not be the process holding the clipboard.
        offering = Start(Xclip({"-quiet", "-t", target, "-i", file}));
        // Bounded: 100 looks, 50 ms apart.
        for (int i = 0; i < 100; ++i) {
            // A second xclip does the asking, so success means the offer is visible to other
            // programs and not just that the first one was started.
            if (Targets().find(target) != std::string::npos) {
                WaitForInputOrTimeout(50);  // our side hears of the new owner
                return true;
            }
            WaitForInputOrTimeout(50);
        }
        // offering keeps its pid even now, so TearDown still ends the xclip.
        return false;
    }
};

TEST_F(XclipTest, AnImageThatXclipOffersIsPasted) {
    const QImage image = PatternImage(41, 27);
    struct Case {
        const char* target;
        const char* format;
    };
    for (const Case& c : {Case{"image/png", "PNG"}, Case{"image/bmp", "BMP"}}) {
        SCOPED_TRACE(c.target);
        const std::string file = dir.File("picture");
        ASSERT_TRUE(image.save(QString::fromStdString(file), c.format));
        ASSERT_TRUE(Offer(c.target, ReadBytes(file)));
        // A box that differs from the expected result in place and size, so the check below proves
        // that the paste set it.
        puzzle->record().pictureBox = {100, 100, 200, 200};
        {
            WindowDcScope window;
            PastePicture(puzzle->state.file, ShownLayoutMode(puzzle->state), App().palette.get(), App().playArea,
                         window.Get());
        }
        EXPECT_TRUE(ModalHost::Shown().empty());
        EXPECT_EQ(puzzle->record().pictureBox, (Rect{0, 0, 41, 27}));
        Bitmap pasted = puzzle->state.file.ScreenBitmap();
        ASSERT_NE(pasted, nullptr);
        // Two opposite corners and an inner pixel. (40, 26) has red 1600 & 255 = 64 and green 1040
        // & 255 = 16; (17, 9) has 168 and 104.
        for (auto [x, y] : {std::pair{0, 0}, {40, 26}, {17, 9}})
            EXPECT_EQ(GetBitmapPixel(pasted, x, y),
                      Rgb(uint8_t(qRed(image.pixel(x, y))), uint8_t(qGreen(image.pixel(x, y))), 0x80));
        // Ends this owner before the next format is offered. An ASSERT that leaves the loop early
        // relies on TearDown for the same.
        Stop(offering);
        offering = -1;
    }
}

TEST_F(XclipTest, CopyPuzzlePictIsReadByXclipAsPngAndBmp) {
    {
        WindowDcScope window;
        // The window surface is the reference for the pixel comparison below, so the puzzle has to
        // be painted on it, over a known background, before anything is copied.
        FillRect(window.Get(), App().playArea, GetStockBrush(StockBrush::White));
        PaintPuzzle(puzzle->state.file, puzzle->state.play, puzzle->state.list, puzzle->state.notices,
                    puzzle->state.program.playArea, window.Get(), false);
    }
    CopyPuzzlePict(puzzle->record(), App().palette.get());
    EXPECT_TRUE(ModalHost::Shown().empty());
    const std::string targets = Targets();
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;

    const Rect box = ToClient(puzzle->record().puzzleBox);
    // Taken once, before xclip reads anything, so both formats are compared with the same pixels.
    OwnedBitmap shot(CopyWindowSurface());
    for (const char* target : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(target);
        std::optional<std::vector<uint8_t>> bytes = Read(target);
        ASSERT_TRUE(bytes);
        const std::string magic = target == std::string("image/png") ? "\x89PNG" : "BM";
        // Guards the iterator range on the next line, which would run past the end of a shorter
        // reply.
        ASSERT_GT(bytes->size(), magic.size());
        EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + std::ptrdiff_t(magic.size())), magic);
        // Data that cannot be decoded gives a null image of size 0 x 0, which the size check then
        // catches.
        const QImage read = QImage::fromData(bytes->data(), int(bytes->size())).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), QSize(box.Width(), box.Height()));
        // Counting mismatches gives one failure with a total, not one for each wrong pixel.
        int differing = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x) {
                const ColorRef want = GetBitmapPixel(shot.get(), box.left + x, box.top + y);
                const QRgb got = read.pixel(x, y);
                differing += Rgb(uint8_t(qRed(got)), uint8_t(qGreen(got)), uint8_t(qBlue(got))) != want;
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(XclipTest, AWaveThatXclipOffersIsPastedAsASound) {
    const std::vector<uint8_t> wave = test::ToneWave(8000, 30, 660.0);
    ASSERT_TRUE(Offer("audio/x-wav", wave));
    test::SoundRecording sounds;
    // The answer has to be queued before PasteSound, which asks its question while it runs.
    ModalHost::QueueAnswer(ModalAnswer(IDOK, [](Dialog d) { ClickDialogButton(d, IDOK); }));
    PasteSound(puzzle->state.file);
    // ASSERT and not EXPECT, because the next line indexes the first entry.
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].templateId, 111);
    ASSERT_NE(puzzle->state.file.parts.foundSound(), nullptr);
    EXPECT_EQ(*puzzle->state.file.parts.foundSound(), wave);
    size_t plays = 0;
    // Adds 1 for each Play event and 0 for other kinds, so these do not disturb the count.
    for (const auto& e : sounds.events) plays += e.kind == test::SoundEvent::Play;
    EXPECT_EQ(plays, 2u) << "heard before the question, and again once stored";
}

}  // namespace
}  // namespace qm
