// Internal to the platform layer (Qt visible): the printer behind a printer context, its job and
// page brackets, and the painter the drawing calls use on paper. Program code never includes
// this; it uses Printing.h.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QRegion>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

#include "platform/qt/GdiInternal.h"

namespace qm::platform::qt {

// What a printer context draws on: a QPrinter and the painter of its job. The page is measured
// once, when the context is made.
class PrinterTarget final : public PaintTarget {
public:
    explicit PrinterTarget(std::unique_ptr<QPrinter> printer);
    ~PrinterTarget() override;  // a job still open is abandoned
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;

    QImage* Raster() override { return nullptr; }
    QSize PixelSize() const override { return pixels_; }
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    QSize SizeMm() const override { return millimetres_; }

    QPrinter& Printer() { return *printer_; }
    // The painter for one drawing call, clipped to `clip` (device pixels), or null while no page
    // is open.
    QPainter* PagePainter(const QRegion& clip);

    // The brackets: 0 when done, else an errno value (see LastPrintError in Printing.h).
    int StartDoc(const QString& name);
    int StartPage();
    int EndPage();
    int EndDoc();

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool inDoc_ = false;
    bool inPage_ = false;
    int pagesEnded_ = 0;
    std::optional<QRegion> clip_;  // the clip last given to the painter on this page
    QSize pixels_;
    int dpiX_ = 0;
    int dpiY_ = 0;
    QSize millimetres_;
};

// The page of a printer in device pixels, or an empty size when it reports none that can be
// printed on (a page of zero or negative size, a resolution of 0).
QSize UsablePage(const QPrinter& printer);
// A printer context on `printer`, or null when its page is not usable.
Dc CreatePrinterDc(std::unique_ptr<QPrinter> printer);
// The target of a printer context, or null for every other context.
PrinterTarget* PrinterTargetOf(Dc dc);

}  // namespace qm::platform::qt
