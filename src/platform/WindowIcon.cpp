// The main window's icon from the program's resources (decoration: failures are ignored).
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

// Resources.h first: its resource-type names would otherwise shadow the handle types of Window.h.
#include "platform/Resources.h"

#include "platform/Window.h"
#include "platform/qt/QtWindow.h"

namespace qm::platform {
namespace {

QIcon MainWindowIconFrom(const QImage& image) {
    // The sizes a desktop shows, no larger: an X server without big requests refuses a
    // _NET_WM_ICON of 256 x 256 (over 256 KiB in one request), and the window would have none.
    QIcon icon;
    if (image.isNull()) return icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128}) {
        icon.addPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    return icon;
}

}  // namespace

void SetMainWindowIcon(int iconResourceId) {
    QWidget* w = qt::MainWidget();
    if (!w) return;
    // The desktop entry the window belongs to, for the docks and task bars that match by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmaze"));
    std::optional<std::vector<uint8_t>> bytes = LoadResource(ResourceType::Icon, iconResourceId);
    if (!bytes || bytes->empty()) return;
    QImage image;
    if (!image.loadFromData(bytes->data(), qsizetype(bytes->size()), "PNG")) return;
    w->setWindowIcon(MainWindowIconFrom(image));
}

}  // namespace qm::platform
