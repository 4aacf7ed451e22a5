// The print dialog, the default printer and the job brackets of printer contexts.
#include "platform/Printing.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "base/Paper.h"
#include "platform/Dialogs.h"
#include "platform/qt/CommonDialogsInternal.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/PrinterContext.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace {

QPageSize LocalePageSize() {
    const Paper paper = PaperOfLocale(std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG"));
    return QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
}

// A fresh printer on the default one, on its own page; without one a PDF file on the paper of the
// user's locale. Nothing of an earlier job carries over. Every job and the Print Layout's page
// start from here, so the page shown is the page printed.
std::unique_ptr<QPrinter> DefaultPrinter(const QPrinterInfo& info, std::string_view jobName) {
    std::unique_ptr<QPrinter> printer;
    if (info.isNull()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(LocalePageSize());
    } else {
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setDocName(qt::FromAnsi(jobName));
    return printer;
}

// Prints into the PDF file at `path` instead, on the same sheet with the same margins: changing
// the output alone would start again from the PDF writer's own page.
void ToPdfFile(QPrinter& printer, const QString& path) {
    const QPageLayout layout = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setOutputFileName(path);
}

// Every job is one page printed once, whatever the dialog let the user set.
void OneCopy(QPrinter& printer) {
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setPageOrder(QPrinter::FirstPageFirst);
}

// Qt's dialog lays its printer list and file field out to its own width, which cuts "Print to File
// (PDF)" to "Print to Fil" and a path to its first folders. The list is made as wide as its
// longest name once the dialog has filled it (as it is shown), and the field as wide as the path
// in it whenever that changes, each at most two thirds of the screen.
void ShowNamesWhole(QPrintDialog& dialog) {
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const int most = std::max(240, (screen ? screen->availableGeometry().width() : 800) * 2 / 3);
    if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"))) {
        printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto fit = [printers, most, guarded = QPointer<QPrintDialog>(&dialog)] {
            printers->setMinimumWidth(std::min(printers->sizeHint().width(), most));
            // Filled before it shows: centred again at its new size.
            if (guarded && !guarded->isVisible()) {
                guarded->adjustSize();
                qt::CentreOnScreen(*guarded);
            }
        };
        QObject::connect(printers->model(), &QAbstractItemModel::rowsInserted, printers, fit);
        QObject::connect(printers->model(), &QAbstractItemModel::dataChanged, printers, fit);
        fit();
    }
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        auto fit = [file, most] {
            QStyleOptionFrame option;
            option.initFrom(file);
            option.lineWidth =
                file->hasFrame() ? file->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, file) : 0;
            const int frame =
                file->width() - file->style()->subElementRect(QStyle::SE_LineEditContents, &option, file).width();
            const QMargins margins = file->textMargins();
            // The field keeps two pixels either side of its text, and the cursor a few more.
            const int text = file->fontMetrics().horizontalAdvance(file->text()) + margins.left() + margins.right() + 8;
            file->setMinimumWidth(std::min(std::max(frame, 0) + text, most));
        };
        QObject::connect(file, &QLineEdit::textChanged, file, fit);
        fit();
    }
}

int Bracket(Dc dc, int (qt::PrinterTarget::*step)()) {
    qt::PrinterTarget* target = qt::PrinterTargetOf(dc);
    const int error = target ? (target->*step)() : EINVAL;
    if (error == 0) return 1;
    qt::State().printing.lastError = error;
    return SP_ERROR;
}

}  // namespace

Dc PrintDialog(std::string_view jobName) {
    if (!QGuiApplication::instance()) return nullptr;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    ModalRecord record;
    record.kind = ModalKind::CommonDialog;
    record.caption = "Print";
    record.text = std::string(jobName);
    record.name = qt::ToAnsi(info.printerName());
    qt::ModalScope scope(std::move(record));

    std::unique_ptr<QPrinter> printer = DefaultPrinter(info, jobName);
    bool chosen = false;
    if (scope.Scripted()) {
        const ModalAnswer answer = scope.TakeAnswer(IDCANCEL);
        if (answer.result == IDOK && !answer.path.empty()) {
            ToPdfFile(*printer, QFile::decodeName(answer.path.c_str()));
            chosen = true;
        } else {
            chosen = answer.result == IDOK && !info.isNull();
        }
    } else {
        // On the heap behind a guard: the owner deletes its children if it goes meanwhile.
        QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), qt::ModalParent());
        // The PDF file stays among the printers: without it a machine with none could not print.
        dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        ShowNamesWhole(*dialog);
        dialog->adjustSize();
        qt::CentreOnScreen(*dialog);
        chosen = qt::ExecModal(*dialog) == QDialog::Accepted;
        delete dialog.data();
    }

    Dc dc = nullptr;
    if (chosen) {
        OneCopy(*printer);
        dc = qt::CreatePrinterDc(std::move(printer));
    }
    scope.Finish(dc ? IDOK : IDCANCEL);
    return dc;
}

Dc CreatePdfPrinterDc(std::string_view path, std::string_view jobName, PdfPaper paper, std::string_view creator) {
    if (!QGuiApplication::instance()) return nullptr;
    std::unique_ptr<QPrinter> printer = DefaultPrinter(QPrinterInfo::defaultPrinter(), jobName);
    ToPdfFile(*printer, QFile::decodeName(std::string(path).c_str()));
    if (paper != PdfPaper::Default)
        printer->setPageSize(QPageSize(paper == PdfPaper::A4 ? QPageSize::A4 : QPageSize::Letter));
    if (!creator.empty()) printer->setCreator(qt::FromAnsi(creator));
    OneCopy(*printer);
    return qt::CreatePrinterDc(std::move(printer));
}

Dc CreateDefaultPrinterDc() {
    if (!QGuiApplication::instance()) return nullptr;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return qt::CreatePrinterDc(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

Dc CreateDefaultPaperDc() {
    if (!QGuiApplication::instance()) return nullptr;
    return qt::CreatePrinterDc(DefaultPrinter(QPrinterInfo::defaultPrinter(), {}));
}

int StartDoc(Dc dc, std::string_view documentName) {
    qt::PrinterTarget* target = qt::PrinterTargetOf(dc);
    const int error = target ? target->StartDoc(qt::FromAnsi(documentName)) : EINVAL;
    if (error == 0) return 1;
    qt::State().printing.lastError = error;
    return SP_ERROR;
}

int StartPage(Dc dc) { return Bracket(dc, &qt::PrinterTarget::StartPage); }
int EndPage(Dc dc) { return Bracket(dc, &qt::PrinterTarget::EndPage); }
int EndDoc(Dc dc) { return Bracket(dc, &qt::PrinterTarget::EndDoc); }

int LastPrintError() { return qt::State().printing.lastError; }

}  // namespace qm::platform
