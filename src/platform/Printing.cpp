// The print dialog, the default printer and the job brackets of printer contexts.
#include "platform/Printing.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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
