// The main window's icon from the program's resources (decoration: failures are ignored).
#include <QIcon>
#include <QImage>
#include <QWidget>

// Resources.h first: its resource-type names would otherwise shadow the handle types of Window.h.
#include "platform/Resources.h"

#include "platform/Window.h"
#include "platform/qt/QtWindow.h"

namespace qm::platform {

void SetMainWindowIcon(int iconResourceId) {
    QWidget* w = qt::MainWidget();
    if (!w) return;
    std::optional<std::vector<uint8_t>> bytes = LoadResource(ResourceType::Icon, iconResourceId);
    if (!bytes || bytes->empty()) return;
    QImage image;
    if (!image.loadFromData(bytes->data(), qsizetype(bytes->size()), "PNG")) return;
    w->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace qm::platform
