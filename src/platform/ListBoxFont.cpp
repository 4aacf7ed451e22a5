// The list box's font; apart from the rest of the list box because it needs the drawing objects.
#include "platform/Window.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {

void SetListBoxFont(ListBox box, Font font) {
    QWidget* w = qt::ListBoxWidget(box);
    if (!w) return;
    // The program may delete the font object right after; the widget keeps its own copy.
    w->setFont(font ? qt::FontToQFont(font) : QFont());
    qt::RefreshListBoxColours(box);
    w->update();
}

}  // namespace qm::platform
