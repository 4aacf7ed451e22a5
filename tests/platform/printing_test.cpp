// Printer contexts: the print dialog through the modal host and for real, the job and page
// brackets and their failures, and pages printed to PDF through the real context, read back with
// poppler (pdftotext for the text, pdftoppm for where the marks are, pdfimages for the pictures).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/qt/PrinterContext.h"
#include "platform/qt/QtGdi.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// ---- reading PDF files back ----

// The standard output of a command, which must succeed.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return out;
}

// Page 1 of a PDF file at `dpi`, also left in the test output folder for people to look at.
QImage Render(const std::string& pdf, int dpi, const std::string& shownAs) {
    const std::string prefix = pdf + "-page";
    Output("pdftoppm -r " + std::to_string(dpi) + " -png -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'");
    std::error_code ec;
    fs::copy_file(prefix + ".png", test::OutputFolder() / ("printing-" + shownAs + ".png"),
                  fs::copy_options::overwrite_existing, ec);
    return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
}

bool Ink(const QImage& image, int x, int y) { return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 160; }

// The bounds of the ink inside `region` (empty when there is none).
QRect InkIn(const QImage& image, const QRect& region) {
    QRect box;
    const QRect r = region & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Ink(image, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// ---- the fixture: the host scripted, PDF files in a fresh folder ----

class Paper : public ::testing::Test {
protected:
    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { ResetPlatformState(); }

    // A printer context on a PDF file, as the print dialog gives it.
    OwnedDc PdfContext(const std::string& path) {
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(path));
        return OwnedDc(PrintDialog("Quillmaze"));
    }

    // Prints one page in the 0.1 mm mapping mode, drawn by `draw`, and returns the file.
    std::string PrintPage(const std::string& name, const std::function<void(Dc)>& draw) {
        const std::string path = temp_.File(name + ".pdf");
        OwnedDc dc = PdfContext(path);
        EXPECT_NE(dc, nullptr);
        if (!dc) return path;
        origin_ = qt::PrinterTargetOf(dc.get())->Printer().pageLayout().paintRect(QPageLayout::Point).topLeft();
        EXPECT_GT(StartDoc(dc.get(), "Quillmaze"), 0);
        EXPECT_GT(StartPage(dc.get()), 0);
        SetMapMode(dc.get(), MM_LOMETRIC);
        draw(dc.get());
        EXPECT_GT(EndPage(dc.get()), 0);
        EXPECT_GT(EndDoc(dc.get()), 0);
        return path;
    }

    // A point `mmRight` right of and `mmDown` below the printable area's top-left, in pixels
    // of a page rendered at `dpi`.
    QPoint At(double mmRight, double mmDown, int dpi = 72) const {
        return QPoint(int(std::lround((origin_.x() / 72.0 + mmRight / 25.4) * dpi)),
                      int(std::lround((origin_.y() / 72.0 + mmDown / 25.4) * dpi)));
    }

    test::TempDir temp_;
    QPointF origin_;  // the printable area's top-left on the paper, in points
};

// ---- the dialog ----

TEST_F(Paper, TheDialogGivesAContextOnlyForAPrinterOrAPdfFile) {
    ModalHost::QueueAnswer(IDCANCEL);
    EXPECT_EQ(PrintDialog("Quillmaze"), nullptr);
    EXPECT_EQ(PrintDialog("Quillmaze"), nullptr) << "no answer queued: cancelled";

    // OK without a file prints on the printer the dialog opened on: the default one, if any.
    const bool hasDefault = !QPrinterInfo::defaultPrinter().isNull();
    ModalHost::QueueAnswer(IDOK);
    OwnedDc onDefault(PrintDialog("Quillmaze"));
    EXPECT_EQ(onDefault != nullptr, hasDefault);
    OwnedDc queried(CreateDefaultPrinterDc());
    EXPECT_EQ(queried != nullptr, hasDefault);

    OwnedDc dc = PdfContext(temp_.File("caps.pdf"));
    ASSERT_NE(dc, nullptr);
    const std::vector<ModalRecord>& shown = ModalHost::Shown();
    ASSERT_EQ(shown.size(), 4u);
    for (const ModalRecord& r : shown) {
        EXPECT_EQ(r.kind, ModalKind::CommonDialog);
        EXPECT_EQ(r.caption, "Print");
    }
    EXPECT_EQ(shown[0].result, IDCANCEL);
    EXPECT_EQ(shown[3].result, IDOK);
    EXPECT_EQ(shown[3].name, QPrinterInfo::defaultPrinter().printerName().toStdString())
        << "opens on the default printer";

    const QPrinter& printer = qt::PrinterTargetOf(dc.get())->Printer();
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);

    // The caps are those of the page: its dots and its printable millimetres.
    const int dpiX = GetDeviceCaps(dc.get(), LOGPIXELSX), dpiY = GetDeviceCaps(dc.get(), LOGPIXELSY);
    const int width = GetDeviceCaps(dc.get(), HORZRES), height = GetDeviceCaps(dc.get(), VERTRES);
    const int mmWide = GetDeviceCaps(dc.get(), HORZSIZE), mmHigh = GetDeviceCaps(dc.get(), VERTSIZE);
    EXPECT_GE(dpiX, 300);
    EXPECT_EQ(dpiX, dpiY);
    EXPECT_NEAR(mmWide, width * 25.4 / dpiX, 1.0);
    EXPECT_NEAR(mmHigh, height * 25.4 / dpiY, 1.0);
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    EXPECT_EQ(mmWide, std::lround(printable.width()));
    EXPECT_EQ(mmHigh, std::lround(printable.height()));

    // Filling the printable millimetres inks the printable area on the paper, which the
    // margins of the PDF page surround alike on both sides.
    ASSERT_GT(StartDoc(dc.get(), "Quillmaze"), 0);
    ASSERT_GT(StartPage(dc.get()), 0);
    SetMapMode(dc.get(), MM_LOMETRIC);
    OwnedBrush black(CreateSolidBrush(0));
    FillRect(dc.get(), Rect{0, 0, mmWide * 10, -mmHigh * 10}, black.get());
    ASSERT_GT(EndPage(dc.get()), 0);
    ASSERT_GT(EndDoc(dc.get()), 0);
    origin_ = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const QImage page = Render(temp_.File("caps.pdf"), 72, "caps");
    const QRect area = InkIn(page, page.rect());
    EXPECT_NEAR(area.left(), At(0, 0).x(), 1);
    EXPECT_NEAR(area.top(), At(0, 0).y(), 1);
    EXPECT_NEAR(area.width(), mmWide * 72 / 25.4, 2);
    EXPECT_NEAR(area.height(), mmHigh * 72 / 25.4, 2);
    EXPECT_NEAR(page.width() - 1 - area.right(), area.left(), 2);
    EXPECT_NEAR(page.height() - 1 - area.bottom(), area.top(), 2);
}

TEST_F(Paper, TheRealDialogOffersNoRangesAndPrintsOneCopyToTheFileChosen) {
    ModalHost::SetScripted(false);
    const std::string path = temp_.File("chosen.pdf");
    bool sawDialog = false;
    // The dialog is up once its loop runs: look at it, choose the PDF file and three copies.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        sawDialog = true;
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        EXPECT_EQ(dialog->printer()->docName(), "Quillmaze");
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !file || !copies || !buttons) {
            ADD_FAILURE() << "the dialog's controls are not where Qt 6.4 puts them";
            dialog->reject();
            return;
        }
        const int pdf = printers->findText(QStringLiteral("Print to File (PDF)"));
        EXPECT_GE(pdf, 0) << "the PDF file is among the printers";
        printers->setCurrentIndex(pdf);
        file->setText(QString::fromStdString(path));
        copies->setValue(3);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    OwnedDc dc(PrintDialog("Quillmaze"));
    ASSERT_TRUE(sawDialog);
    ASSERT_NE(dc, nullptr);
    const QPrinter& printer = qt::PrinterTargetOf(dc.get())->Printer();
    EXPECT_EQ(printer.copyCount(), 1) << "one copy whatever the dialog returns";
    EXPECT_EQ(printer.outputFileName().toStdString(), path);
    ASSERT_EQ(ModalHost::Shown().size(), 1u);
    EXPECT_EQ(ModalHost::Shown()[0].result, IDOK);
    ASSERT_GT(StartDoc(dc.get(), "Quillmaze"), 0);
    ASSERT_GT(StartPage(dc.get()), 0);
    ASSERT_GT(EndPage(dc.get()), 0);
    ASSERT_GT(EndDoc(dc.get()), 0);
    EXPECT_TRUE(fs::exists(path));

    // Cancelled, the dialog gives nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    EXPECT_EQ(PrintDialog("Quillmaze"), nullptr);
}

// The printer's whole name and the whole path of the file show: Qt's own layout cut them
// ("Print to Fil"), and the dialog still never grows past the screen.
TEST_F(Paper, TheRealDialogShowsThePrinterNameAndThePathWhole) {
    ModalHost::SetScripted(false);
    const QString path = QString::fromStdString(temp_.File("worksheets for the whole class/class set.pdf"));
    const QString tooLong = QStringLiteral("/") + QString(300, QLatin1Char('x')) + QStringLiteral(".pdf");
    bool looked = false;
    // The field's text area: what the style leaves inside its frame, less the two pixels the field
    // keeps either side of its text.
    auto textRoom = [](QLineEdit* file) {
        QStyleOptionFrame option;
        option.initFrom(file);
        option.lineWidth = file->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, file);
        return file->style()->subElementRect(QStyle::SE_LineEditContents, &option, file).width() - 4;
    };
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !file) {
            ADD_FAILURE() << "the dialog's controls are not where Qt 6.4 puts them";
            dialog->reject();
            return;
        }
        QStyleOptionComboBox option;
        option.initFrom(printers);
        option.editable = printers->isEditable();
        option.frame = printers->hasFrame();
        option.subControls = QStyle::SC_All;
        const int room = printers->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, printers)
                             .width();
        ASSERT_GE(printers->findText(QStringLiteral("Print to File (PDF)")), 0);
        for (int i = 0; i < printers->count(); ++i)
            EXPECT_LE(printers->fontMetrics().horizontalAdvance(printers->itemText(i)), room)
                << printers->itemText(i).toStdString();
        printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
        file->setText(path);
        // The field is laid out anew once the loop runs again.
        QTimer::singleShot(0, [&, dialog, file] {
            looked = true;
            EXPECT_GE(textRoom(file), file->fontMetrics().horizontalAdvance(path)) << path.toStdString();
            file->setText(tooLong);
            QTimer::singleShot(0, [dialog] {
                const QRect screen = dialog->screen()->availableGeometry();
                EXPECT_LE(dialog->width(), screen.width());
                dialog->reject();
            });
        });
    });
    EXPECT_EQ(PrintDialog("Quillmaze"), nullptr);
    EXPECT_TRUE(looked);
}

TEST_F(Paper, APrinterWithoutAPageIsNoPrinter) {
    struct Case {
        const char* what;
        QSizeF paper;  // millimetres
        double margin;
    };
    const Case cases[] = {
        {"margins wider than the paper", {10, 10}, 6},
        {"margins as wide as the paper", {10, 10}, 5},
    };
    for (const Case& c : cases) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(temp_.File("none.pdf")));
        printer->setPageLayout(QPageLayout(QPageSize(c.paper, QPageSize::Millimeter), QPageLayout::Portrait,
                                           QMarginsF(c.margin, c.margin, c.margin, c.margin), QPageLayout::Millimeter,
                                           QMarginsF(0, 0, 0, 0)));
        EXPECT_TRUE(qt::UsablePage(*printer).isEmpty()) << c.what;
        EXPECT_EQ(qt::CreatePrinterDc(std::move(printer)), nullptr) << c.what;
    }
}

// ---- the brackets ----

TEST_F(Paper, BracketsOutOfOrderFailAndSayWhy) {
    OwnedDc dc = PdfContext(temp_.File("order.pdf"));
    ASSERT_NE(dc, nullptr);
    OwnedDc memory(CreateMemoryDc());
    constexpr int kDone = 0, kRefused = -1;  // kRefused: a drawing call, which gives no reason
    struct Step {
        const char* what;
        std::function<int()> call;
        int error;  // what LastPrintError gives after it, or kDone
    };
    Dc d = dc.get();
    auto drawing = [](bool drawn) { return drawn ? 1 : SP_ERROR; };
    const Step steps[] = {
        {"no job for a memory context", [&] { return StartDoc(memory.get(), "Quillmaze"); }, EINVAL},
        {"no job without a context", [] { return StartDoc(nullptr, "Quillmaze"); }, EINVAL},
        {"a page before the job", [&] { return StartPage(d); }, EINVAL},
        {"a page's end before the job", [&] { return EndPage(d); }, EINVAL},
        {"the job's end before it starts", [&] { return EndDoc(d); }, EINVAL},
        {"the job starts", [&] { return StartDoc(d, "Quillmaze"); }, kDone},
        {"a second job on the same context", [&] { return StartDoc(d, "Quillmaze"); }, EINVAL},
        {"a page's end before it starts", [&] { return EndPage(d); }, EINVAL},
        {"drawing outside a page", [&] { return drawing(Rectangle(d, 0, 0, 100, -100)); }, kRefused},
        {"the first page", [&] { return StartPage(d); }, kDone},
        {"a page inside a page", [&] { return StartPage(d); }, EINVAL},
        {"drawing on it", [&] { return drawing(Rectangle(d, 0, 0, 100, -100)); }, kDone},
        {"its end", [&] { return EndPage(d); }, kDone},
        {"drawing between pages", [&] { return drawing(TextOut(d, 10, -10, "Between")); }, kRefused},
        {"the second page", [&] { return StartPage(d); }, kDone},
        {"text on it", [&] { return drawing(TextOut(d, 100, -100, "Second")); }, kDone},
        {"its end", [&] { return EndPage(d); }, kDone},
        {"the job's end", [&] { return EndDoc(d); }, kDone},
        {"the job's end again", [&] { return EndDoc(d); }, EINVAL},
    };
    SetMapMode(d, MM_LOMETRIC);
    for (const Step& s : steps) {
        const int result = s.call();
        if (s.error == kDone) {
            EXPECT_GT(result, 0) << s.what;
            continue;
        }
        EXPECT_EQ(result, SP_ERROR) << s.what;
        if (s.error != kRefused) {
            EXPECT_EQ(LastPrintError(), s.error) << s.what;
        }
    }
    const std::string text = Output("pdftotext '" + temp_.File("order.pdf") + "' -");
    EXPECT_NE(text.find("Second"), std::string::npos);
    EXPECT_EQ(text.find("Between"), std::string::npos);
    EXPECT_NE(Output("pdfinfo '" + temp_.File("order.pdf") + "'").find("Pages:           2"), std::string::npos);

    // Once ended, the context can start a new job (which writes the file anew).
    ASSERT_GT(StartDoc(d, "Quillmaze"), 0);
    ASSERT_GT(StartPage(d), 0);
    EXPECT_TRUE(TextOut(d, 100, -100, "Third"));
    ASSERT_GT(EndPage(d), 0);
    ASSERT_GT(EndDoc(d), 0);
    EXPECT_NE(Output("pdftotext '" + temp_.File("order.pdf") + "' -").find("Third"), std::string::npos);
}

TEST_F(Paper, AJobThatCannotBeWrittenFailsAtEveryStep) {
    struct Case {
        const char* what;
        std::string path;
        bool starts;  // StartDoc succeeds; the file is found wanting at the end
        int error;
    };
    const Case cases[] = {
        {"a folder that is not there", temp_.File("gone/page.pdf"), false, ENOENT},
        {"a folder given as the file", temp_.Path().string(), false, EISDIR},
        {"a full disk", "/dev/full", true, EIO},
    };
    for (const Case& c : cases) {
        OwnedDc dc = PdfContext(c.path);
        ASSERT_NE(dc, nullptr) << c.what;
        if (c.starts) {
            EXPECT_GT(StartDoc(dc.get(), "Quillmaze"), 0) << c.what;
            EXPECT_GT(StartPage(dc.get()), 0) << c.what;
            EXPECT_TRUE(TextOut(dc.get(), 100, 100, "Lost")) << c.what;
            EXPECT_GT(EndPage(dc.get()), 0) << c.what;
            EXPECT_EQ(EndDoc(dc.get()), SP_ERROR) << c.what;
            EXPECT_EQ(LastPrintError(), c.error) << c.what;
            continue;
        }
        // As the program goes on after each report: every later step fails too, drawing does
        // nothing, and no file is left behind.
        EXPECT_EQ(StartDoc(dc.get(), "Quillmaze"), SP_ERROR) << c.what;
        EXPECT_EQ(LastPrintError(), c.error) << c.what;
        EXPECT_EQ(StartPage(dc.get()), SP_ERROR) << c.what;
        EXPECT_FALSE(TextOut(dc.get(), 100, 100, "Lost")) << c.what;
        EXPECT_EQ(EndPage(dc.get()), SP_ERROR) << c.what;
        EXPECT_EQ(EndDoc(dc.get()), SP_ERROR) << c.what;
        EXPECT_EQ(LastPrintError(), EINVAL) << c.what;
    }
    EXPECT_FALSE(fs::exists(temp_.File("gone")));
}

TEST_F(Paper, AContextDeletedInTheMiddleOfAJobLetsItGo) {
    OwnedDc dc = PdfContext(temp_.File("dropped.pdf"));
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(StartDoc(dc.get(), "Quillmaze"), 0);
    ASSERT_GT(StartPage(dc.get()), 0);
    EXPECT_TRUE(Ellipse(dc.get(), 0, 0, 500, 500));
    dc.reset();  // no crash, no leak
    OwnedDc next = PdfContext(temp_.File("next.pdf"));
    EXPECT_NE(next, nullptr);
}

// ---- what lands on the paper ----

// A small grid of letters (row 1 on top) and a word, in a font 5 mm high.
void DrawLetters(Dc dc) {
    LogFont lf;
    std::strncpy(lf.faceName, "Arial", sizeof(lf.faceName) - 1);
    lf.height = -50;
    OwnedFont font(CreateFontIndirect(lf));
    ScopedSelect<Font> keep(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    const char* rows[] = {"QMZ", "WOR", "DSE"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) TextOut(dc, 300 + 150 * c, -(300 + 150 * r), std::string(1, rows[r][c]));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOut(dc, 300, -1000, "PUZZLE");
    TextOut(dc, 300, -1200, "T");
}

TEST_F(Paper, TextStaysTextInRowsAndUprightAtItsLogicalSize) {
    const std::string pdf = PrintPage("letters", DrawLetters);
    std::istringstream lines(Output("pdftotext -layout '" + pdf + "' -"));
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);) {
        std::string squeezed;
        for (char ch : line)
            if (ch != ' ' && ch != '\f') squeezed.push_back(ch);
        if (!squeezed.empty()) words.push_back(squeezed);
    }
    const std::vector<std::string> expected = {"QMZ", "WOR", "DSE", "PUZZLE", "T"};
    EXPECT_EQ(words, expected) << "each row of the grid is a line of text, the top row first";
    EXPECT_EQ(Output("pdfimages -list '" + pdf + "'").find("image"), std::string::npos) << "no text as pictures";

    const QImage page = Render(pdf, 72, "letters");
    // The "T" on a base line 120 mm down: its bar on top, upright, 0.69 of the 5 mm character
    // height tall (the cap height of Liberation Sans, 1409 of 2048), so sized in tenths of a millimetre.
    const QPoint base = At(30, 120);
    const QRect t = InkIn(page, QRect(base.x() - 5, base.y() - 40, 40, 48));
    ASSERT_FALSE(t.isEmpty());
    EXPECT_NEAR(t.bottom() + 1, base.y(), 1) << "stands on its base line";
    EXPECT_NEAR(t.height(), 1409.0 / 2048 * 5 * 72 / 25.4, 1.5);
    auto inkInRow = [&](int y) {
        int n = 0;
        for (int x = t.left(); x <= t.right(); ++x) n += Ink(page, x, y);
        return n;
    };
    EXPECT_GT(inkInRow(t.top()), 2 * inkInRow(t.bottom())) << "the bar is on top";
}

// Figures at known places, each probed where it must and must not put ink.
TEST_F(Paper, MarksLandWhereTheMappingPutsThem) {
    OwnedBrush black(CreateSolidBrush(0));
    OwnedPen wide(CreatePen(PenStyle::Solid, 5, 0));
    const std::string pdf = PrintPage("marks", [&](Dc dc) {
        FillRect(dc, Rect{0, 0, 20, -20}, black.get());           // at the origin
        FillRect(dc, Rect{100, -100, 120, -120}, black.get());    // 10 mm right, 10 mm down
        FillRect(dc, Rect{500, -1500, 520, -1520}, black.get());  // 50 mm right, 150 mm down
        {
            ScopedSelect<Pen> pen(dc, wide.get());
            ScopedSelect<Brush> hollow(dc, GetStockBrush(StockBrush::Null));
            Rectangle(dc, 300, -300, 700, -500);  // a frame 40 x 20 mm
            MoveTo(dc, 300, -700);
            LineTo(dc, 700, -700);  // a line 70 mm down
        }
    });
    const QImage page = Render(pdf, 72, "marks");
    struct Probe {
        double right, down;  // mm from the printable area's top-left
        bool ink;
        const char* what;
    };
    const Probe probes[] = {
        {1, 1, true, "the mark at the origin"},
        {-1, 1, false, "nothing left of the printable area"},
        {1, -1, false, "nothing above it"},
        {11, 11, true, "the mark at (100, -100)"},
        {11, 9, false, "y runs up: nothing above that mark"},
        {11, -9, false, "y runs up: no mirror image of it"},
        {51, 151, true, "the mark at (500, -1500)"},
        {30, 40, true, "the frame's left side"},
        {70, 40, true, "the frame's right side"},
        {50, 30, true, "the frame's top"},
        {50, 50, true, "the frame's bottom"},
        {50, 40, false, "the hollow frame's inside"},
        {50, 70, true, "the line"},
        {50, 72, false, "beside the line"},
        {75, 70, false, "past the line's end"},
    };
    for (const Probe& p : probes) {
        const QPoint at = At(p.right, p.down);
        EXPECT_EQ(!InkIn(page, QRect(at.x() - 1, at.y() - 1, 3, 3)).isEmpty(), p.ink) << p.what;
    }
    // The marks' corners, to the pixel at 72 dpi.
    const QRect first = InkIn(page, QRect(At(-2, -2), At(5, 5)));
    const QRect second = InkIn(page, QRect(At(8, 8), At(15, 15)));
    EXPECT_NEAR(first.left(), At(0, 0).x(), 1);
    EXPECT_NEAR(first.top(), At(0, 0).y(), 1);
    EXPECT_NEAR(second.left(), At(10, 10).x(), 1);
    EXPECT_NEAR(second.top(), At(10, 10).y(), 1);
    EXPECT_NEAR(second.width(), 2 * 72 / 25.4, 1);
}

TEST_F(Paper, ArcsRunCounterClockwiseAsSeenOnThePaper) {
    // Quarter circles of radius 20 mm about a centre 50 mm right and 50 mm down, from the radial
    // through the first point to that through the second.
    struct Case {
        const char* what;
        Point from, to;
        bool ne, nw, sw, se;  // which quarters get ink
    };
    const Case cases[] = {
        {"east to north", {700, -500}, {500, -300}, true, false, false, false},
        {"north to east", {500, -300}, {700, -500}, false, true, true, true},
        {"west to east", {300, -500}, {700, -500}, false, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string pdf = PrintPage("arc" + std::to_string(n), [&](Dc dc) {
            Arc(dc, 300, -300, 700, -700, c.from.x, c.from.y, c.to.x, c.to.y);
        });
        const QImage page = Render(pdf, 72, "arc" + std::to_string(n++));
        const double d = 20 / std::sqrt(2.0);
        auto inked = [&](double right, double down) {
            const QPoint at = At(50 + right, 50 + down);
            return !InkIn(page, QRect(at.x() - 2, at.y() - 2, 5, 5)).isEmpty();
        };
        EXPECT_EQ(inked(d, -d), c.ne) << c.what;
        EXPECT_EQ(inked(-d, -d), c.nw) << c.what;
        EXPECT_EQ(inked(-d, d), c.sw) << c.what;
        EXPECT_EQ(inked(d, d), c.se) << c.what;
    }
}

TEST_F(Paper, BrushesPrintAsLinesAndDotsEightToTheCell) {
    // At 72 dpi a brush's bit is one pixel: the lines repeat every 8 pixels from the origin.
    struct Case {
        const char* what;
        std::function<Brush()> make;
        bool vertical;  // the marks run down the page (else across it)
        int offset;     // the marked column or row within each cell of 8
    };
    const uint8_t stripes[8] = {0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    const Case cases[] = {
        {"vertical hatch", [] { return CreateHatchBrush(HatchStyle::Vertical, 0); }, true, 7},
        {"horizontal hatch", [] { return CreateHatchBrush(HatchStyle::Horizontal, 0); }, false, 7},
        {"a pattern with its third row set", [&] { return CreatePatternBrush(stripes, 0, 0xFFFFFF); }, false, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        OwnedBrush brush(c.make());
        const std::string pdf = PrintPage("brush" + std::to_string(n), [&](Dc dc) {
            FillRect(dc, Rect{200, -200, 500, -500}, brush.get());  // 30 mm square, 20 mm in
        });
        const QImage page = Render(pdf, 72, "brush" + std::to_string(n++));
        EXPECT_EQ(Output("pdfimages -list '" + pdf + "'").find("image"), std::string::npos)
            << c.what << ": paths, not a picture";
        const QRect square(At(20, 20), At(50, 50) - QPoint(1, 1));
        // A pixel of fringe where the square's edges fall inside a pixel.
        const QRect ink = InkIn(page, square.adjusted(-30, -30, 30, 30));
        EXPECT_TRUE(square.adjusted(-1, -1, 1, 1).contains(ink)) << c.what << ": only inside";
        // Through the square's middle, across the marks: ink exactly where the cells put it.
        const QPoint origin = At(0, 0);
        int marks = 0, misplaced = 0;
        for (int i = 2; i < square.width() - 2; ++i) {
            const QPoint at = c.vertical ? QPoint(square.left() + i, square.center().y())
                                         : QPoint(square.center().x(), square.top() + i);
            const int position = c.vertical ? at.x() - origin.x() : at.y() - origin.y();
            const bool inked = Ink(page, at.x(), at.y());
            marks += inked;
            misplaced += inked != (((position % 8) + 8) % 8 == c.offset);
        }
        EXPECT_GE(marks, 9) << c.what;
        EXPECT_EQ(misplaced, 0) << c.what;
    }
}

TEST_F(Paper, PicturesPrintUprightAtTheirOwnResolution) {
    // An 8 x 4 picture, bottom-up rows, a colour per quarter: red top-left, green top-right,
    // blue bottom-left, black bottom-right.
    DibFormat format{8, 4, 24, {}};
    const int64_t stride = DibStride(8, 24);
    std::vector<uint8_t> bits(size_t(stride * 4), 0);
    for (int row = 0; row < 4; ++row) {
        const bool top = row >= 2;  // bottom-up
        for (int x = 0; x < 8; ++x) {
            uint8_t* px = &bits[size_t(row * stride + x * 3)];  // blue, green, red
            const bool left = x < 4;
            if (top && left) px[2] = 255;
            if (top && !left) px[1] = 255;
            if (!top && left) px[0] = 255;
        }
    }
    // As pictures are printed: the top edge at y = -T, the height negative, so the rows run
    // down the paper; 40 x 20 mm, 20 mm right and 30 mm down.
    const std::string pdf = PrintPage("picture", [&](Dc dc) {
        EXPECT_TRUE(StretchDibits(dc, 200, -300, 400, -200, 0, 0, 8, 4, format, bits.data(), bits.size(), SRCCOPY));
    });
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    std::istringstream rows(images);
    std::string header, rule, entry, extra;
    std::getline(rows, header);
    std::getline(rows, rule);
    std::getline(rows, entry);
    EXPECT_FALSE(std::getline(rows, extra)) << "one picture: " << images;
    std::istringstream fields(entry);
    int pageNo = 0, num = 0, width = 0, height = 0;
    std::string type, colour, comp, bpc, enc;
    fields >> pageNo >> num >> type >> width >> height >> colour >> comp >> bpc >> enc;
    EXPECT_EQ(width, 8) << images;
    EXPECT_EQ(height, 4) << images;
    EXPECT_NE(enc, "jpeg") << "pictures are not made lossy";

    const QImage page = Render(pdf, 72, "picture");
    struct Probe {
        double right, down;
        QRgb colour;
    };
    const Probe probes[] = {
        {30, 35, qRgb(255, 0, 0)},     {50, 35, qRgb(0, 255, 0)},     {30, 45, qRgb(0, 0, 255)},
        {50, 45, qRgb(0, 0, 0)},       {18, 40, qRgb(255, 255, 255)}, {62, 40, qRgb(255, 255, 255)},
        {40, 28, qRgb(255, 255, 255)}, {40, 52, qRgb(255, 255, 255)},
    };
    for (const Probe& p : probes) {
        const QPoint at = At(p.right, p.down);
        EXPECT_EQ(page.pixel(at) & 0xFFFFFF, p.colour & 0xFFFFFF) << p.right << " mm right, " << p.down << " mm down";
    }
}

// The same drawing on a memory bitmap at 96 dpi and on paper read back at 96 dpi puts its ink
// in the same places: page code cannot tell the two apart.
TEST_F(Paper, PaperAndBitmapsShowTheSameDrawing) {
    auto draw = [](Dc dc) {
        OwnedBrush hatch(CreateHatchBrush(HatchStyle::DiagonalCross, 0));
        OwnedPen pen(CreatePen(PenStyle::Solid, 7, 0));
        ScopedSelect<Pen> keepPen(dc, pen.get());
        {
            ScopedSelect<Brush> keepBrush(dc, hatch.get());
            RoundRect(dc, 100, -100, 600, -400, 80, 80);
        }
        ScopedSelect<Brush> hollow(dc, GetStockBrush(StockBrush::Null));
        Ellipse(dc, 700, -100, 1000, -400);
        Arc(dc, 100, -500, 400, -800, 400, -650, 250, -500);
        MoveTo(dc, 500, -500);
        LineTo(dc, 1000, -800);
    };
    const std::string pdf = PrintPage("same", draw);
    const QImage paper = Render(pdf, 96, "same-paper");

    OwnedDc memory(CreateMemoryDc());
    OwnedBitmap bitmap(CreateBitmap(420, 340));
    ScopedSelect<Bitmap> keep(memory.get(), bitmap.get());
    qt::BitmapImage(bitmap.get())->fill(Qt::white);
    SetMapMode(memory.get(), MM_LOMETRIC);
    draw(memory.get());
    const QImage screen = qt::BitmapImage(bitmap.get())->copy();
    screen.save(QString::fromStdString((test::OutputFolder() / "printing-same-bitmap.png").string()));

    const QPoint origin = At(0, 0, 96);
    // Each figure's ink, in tenths of a millimetre (regions a little larger than the figure).
    const Rect regions[] = {{60, 60, 640, 440}, {660, 60, 1040, 440}, {60, 460, 440, 840}, {460, 460, 1040, 840}};
    for (const Rect& r : regions) {
        const QRect region(QPoint(r.left * 96 / 254, r.top * 96 / 254),
                           QPoint(r.right * 96 / 254, r.bottom * 96 / 254));
        const QRect onScreen = InkIn(screen, region);
        const QRect onPaper = InkIn(paper, region.translated(origin)).translated(-origin);
        ASSERT_FALSE(onScreen.isEmpty());
        EXPECT_NEAR(onPaper.left(), onScreen.left(), 2) << r.left << "," << r.top;
        EXPECT_NEAR(onPaper.top(), onScreen.top(), 2) << r.left << "," << r.top;
        EXPECT_NEAR(onPaper.right(), onScreen.right(), 2) << r.left << "," << r.top;
        EXPECT_NEAR(onPaper.bottom(), onScreen.bottom(), 2) << r.left << "," << r.top;
    }
}

}  // namespace
}  // namespace qm
