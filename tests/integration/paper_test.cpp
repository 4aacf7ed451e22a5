// The page shown is the page printed: without a printer the Print Layout shows, and every job
// prints on, the paper of the user's locale, with the same printable area. Each case prints the
// Print Layout and the automatic page to PDF and reads them back: the sheet with pdfinfo, the
// border with pdftoppm, beside where the preview draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/CommandTable.h"
#include "features/Borders.h"
#include "pages/PageMargins.h"
#include "pages/PreviewGeometry.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Owners.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "shell/Application.h"
#include "support/LocaleScope.h"
#include "support/PdfPages.h"
#include "support/PlatformEnvironment.h"
#include "support/ProgramFixture.h"

namespace qm {
namespace {

using namespace platform;

void Command(CommandId id) {
    PostMessage(WM_COMMAND, uint64_t(IdOf(id)), 0);
    test::PumpAll();
}

struct PaperCase {
    const char* name;
    const char* lcAll;
    const char* lcPaper;
    const char* lang;
    double width, height;  // the PDF's sheet, in points
};

class PaperTest : public test::ProgramFixture, public ::testing::WithParamInterface<PaperCase> {
protected:
    std::string PrintNow(const std::string& name) {
        const std::string pdf = home.File(name + ".pdf");
        ModalHost::QueueAnswer(ModalAnswer::PrintToFile(pdf));
        Command(CommandId::PrintPuzzle);
        EXPECT_TRUE(std::filesystem::exists(pdf)) << name;
        return pdf;
    }
};

TEST_P(PaperTest, WithoutAPrinterThePreviewAndThePdfAreTheLocalesPaper) {
    if (OwnedDc printer{CreateDefaultPrinterDc()}) GTEST_SKIP() << "a default printer decides the page here";
    const PaperCase& c = GetParam();
    const test::LocaleScope locale(c.lcAll, c.lcPaper, c.lang);
    PuzzleScreen* screen = OpenExample("Planets.qmz");
    ASSERT_NE(screen, nullptr);
    PuzzleState& state = screen->state;
    ASSERT_NE(state.file.printLayoutRecord(), nullptr);
    state.file.printLayoutRecord()->borderStyle = kSingleLineBorder;
    Command(CommandId::PrintLayout);
    ASSERT_EQ(state.mode, PuzzleMode::PrintLayout);
    test::PumpAll();
    const Rect shownPage = LayoutPageRect(state);
    const Rect border = BorderRect(MarginRect(shownPage, App().margins));

    // The preview draws the border where the page puts it.
    EXPECT_TRUE(
        SaveWindowSurfacePng((test::OutputFolder() / (std::string("paper-preview-") + c.name + ".png")).string()));
    const Rect area = App().playArea;
    Bitmap window = CopyWindowSurface();
    auto dark = [&](int x, int y) { return (GetBitmapPixel(window, x, y) & 0xFF) < 200; };
    // The share of a line's pixels that are dark, at the best of the pixels within one of `at`
    // (the reduction may put a one-point line on either neighbour).
    auto column = [&](int at, int y1, int y2) {
        double best = 0;
        for (int x = at - 1; x <= at + 1; ++x) {
            int n = 0;
            for (int y = y1; y < y2; ++y) n += dark(x, y);
            best = std::max(best, double(n) / (y2 - y1));
        }
        return best;
    };
    auto row = [&](int at, int x1, int x2) {
        double best = 0;
        for (int y = at - 1; y <= at + 1; ++y) {
            int n = 0;
            for (int x = x1; x < x2; ++x) n += dark(x, y);
            best = std::max(best, double(n) / (x2 - x1));
        }
        return best;
    };
    const Rect b = PixelsOfBox(border, PreviewScale(state));
    const int left = area.left + b.left, top = area.top + b.top, right = area.left + b.right - 1,
              bottom = area.top + b.bottom - 1;
    EXPECT_GT(column(left, top + 20, bottom - 20), 0.95);
    EXPECT_GT(column(right, top + 20, bottom - 20), 0.95);
    EXPECT_GT(row(top, left + 20, right - 20), 0.95);
    EXPECT_GT(row(bottom, left + 20, right - 20), 0.95);
    // Nothing dark between the border and the page's edge but the dotted margin guide.
    EXPECT_LT(column(left - 10, top, bottom), 0.02);
    EXPECT_LT(column(right + 10, top, bottom), 0.02);
    DeleteObject(window);

    const std::string layoutPdf = PrintNow("layout");
    const auto [width, height] = test::PdfPageSize(layoutPdf);
    EXPECT_NEAR(width, c.width, 0.5);
    EXPECT_NEAR(height, c.height, 0.5);
    // The printable area the preview shows is the one the job printed on, lying on the sheet
    // with a small margin round it.
    const test::Paper paper = test::PaperOf(layoutPdf, home.File("measure.pdf"));
    EXPECT_EQ(paper.page, shownPage);
    EXPECT_GE(paper.originX, 0);
    EXPECT_LE(paper.originX, 20);
    EXPECT_GE(paper.originY, 0);
    EXPECT_LE(paper.originY, 20);
    EXPECT_NEAR(shownPage.right * 3.5 / 254 * 72 + 2 * paper.originX, width, 1.5);
    EXPECT_NEAR(shownPage.bottom * 3.5 / 254 * 72 + 2 * paper.originY, height, 1.5);
    // And the border prints where the preview shows it on the page.
    const test::Page printed = test::Render(layoutPdf, std::string("paper-") + c.name);
    ASSERT_GT(printed.width, 0);
    const int y1 = paper.Y(border.top + 20), y2 = paper.Y(border.bottom - 20);
    const int x1 = paper.X(border.left + 20), x2 = paper.X(border.right - 20);
    EXPECT_GT(test::InkAlongColumn(printed, paper.X(border.left), y1, y2), 0.95);
    EXPECT_GT(test::InkAlongColumn(printed, paper.X(border.right), y1, y2), 0.95);
    EXPECT_GT(test::InkAlongRow(printed, x1, x2, paper.Y(border.top)), 0.95);
    EXPECT_GT(test::InkAlongRow(printed, x1, x2, paper.Y(border.bottom)), 0.95);

    // The automatic page goes on the same sheet.
    Command(CommandId::Close);
    ASSERT_NE(state.mode, PuzzleMode::PrintLayout);
    const auto [autoWidth, autoHeight] = test::PdfPageSize(PrintNow("automatic"));
    EXPECT_NEAR(autoWidth, c.width, 0.5);
    EXPECT_NEAR(autoHeight, c.height, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Locales, PaperTest,
                         ::testing::Values(PaperCase{"LcPaperLetter", nullptr, "en_US.UTF-8", "de_DE.UTF-8", 612, 792},
                                           PaperCase{"LcPaperA4", nullptr, "de_DE.UTF-8", "en_US.UTF-8", 595.3, 841.9},
                                           PaperCase{"LangLetter", nullptr, nullptr, "es_MX.UTF-8", 612, 792},
                                           PaperCase{"LcAllA4", "fr_FR.UTF-8", "en_CA.UTF-8", nullptr, 595.3, 841.9},
                                           PaperCase{"Unset", nullptr, nullptr, nullptr, 595.3, 841.9}),
                         [](const ::testing::TestParamInfo<PaperCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace qm
