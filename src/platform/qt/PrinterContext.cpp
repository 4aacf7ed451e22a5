// The printer behind a printer context: its page, the job and page brackets on QPainter and
// QPrinter, and the checks that turn a job Qt would call done into a failure the program reports.
#include "platform/qt/PrinterContext.h"

#include <QByteArray>
#include <QFile>
#include <QPageLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>

namespace qm::platform::qt {
namespace {

bool WritesPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Qt says only that a PDF file could not be opened: ask the file system why, without changing
// the file (and removing it again when the question made it).
int OutputFileError(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    struct stat before {};
    const bool existed = ::stat(path.constData(), &before) == 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ::close(fd);
    if (!existed) ::unlink(path.constData());
    return EIO;
}

// Qt's PDF writer ignores failed writes (a full disk, a file-size limit): a complete file ends
// with the trailer's end-of-file mark, which is written last.
bool PdfFileComplete(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size < 16 || !file.seek(size - 16)) return false;
    return file.read(16).contains("%%EOF");
}

}  // namespace

QSize UsablePage(const QPrinter& printer) {
    const int dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    const QPageLayout layout = printer.pageLayout();
    // In pixels a page of no size still rounds to one.
    const QRectF exact = layout.paintRect(QPageLayout::Point);
    const QRect page = layout.paintRectPixels(printer.resolution());
    if (dpiX <= 0 || dpiY <= 0 || !(exact.width() > 0 && exact.height() > 0) || page.isEmpty()) return {};
    return page.size();
}

PrinterTarget::PrinterTarget(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    pixels_ = UsablePage(*printer_);
    dpiX_ = printer_->logicalDpiX();
    dpiY_ = printer_->logicalDpiY();
    const QRectF mm = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
    millimetres_ = QSize(int(std::lround(mm.width())), int(std::lround(mm.height())));
}

PrinterTarget::~PrinterTarget() {
    if (painter_.isActive()) {
        printer_->abort();
        painter_.end();
    }
}

QPainter* PrinterTarget::PagePainter(const QRegion& clip) {
    if (!inPage_ || !painter_.isActive()) return nullptr;
    if (!clip_ || *clip_ != clip) {
        painter_.setClipRegion(clip);
        clip_ = clip;
    }
    return &painter_;
}

int PrinterTarget::StartDoc(const QString& name) {
    if (inDoc_) return EINVAL;
    printer_->setDocName(name);
    if (!painter_.begin(printer_.get()))
        return WritesPdfFile(*printer_) ? OutputFileError(printer_->outputFileName()) : EIO;
    // Pictures go to PDF as they are, not through JPEG.
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    inDoc_ = true;
    inPage_ = false;
    pagesEnded_ = 0;
    return 0;
}

int PrinterTarget::StartPage() {
    if (!inDoc_ || inPage_) return EINVAL;
    // Beginning the job opened the first page; later ones need a new sheet.
    if (pagesEnded_ > 0 && !printer_->newPage()) return EIO;
    inPage_ = true;
    clip_.reset();
    return 0;
}

int PrinterTarget::EndPage() {
    if (!inDoc_ || !inPage_) return EINVAL;
    inPage_ = false;
    ++pagesEnded_;
    return 0;
}

int PrinterTarget::EndDoc() {
    if (!inDoc_) return EINVAL;
    inDoc_ = false;
    inPage_ = false;
    const bool ended = painter_.end();
    if (!ended || printer_->printerState() == QPrinter::Error) return EIO;
    if (WritesPdfFile(*printer_) && !PdfFileComplete(printer_->outputFileName())) return EIO;
    return 0;
}

Dc CreatePrinterDc(std::unique_ptr<QPrinter> printer) {
    if (!printer || UsablePage(*printer).isEmpty()) return nullptr;
    return gdi::NewDc(DcKind::Printer, std::make_unique<PrinterTarget>(std::move(printer)));
}

PrinterTarget* PrinterTargetOf(Dc dc) {
    if (!dc || dc->kind != DcKind::Printer) return nullptr;
    return static_cast<PrinterTarget*>(dc->target.get());
}

}  // namespace qm::platform::qt
