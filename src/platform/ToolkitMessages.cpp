#include "platform/ToolkitMessages.h"

#include <QtGlobal>
#include <QString>

#include "platform/qt/PlatformState.h"

namespace qm::platform {

namespace {

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                                 message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"))))
        return;
    if (QtMessageHandler previous = qt::State().toolkit.previousHandler) previous(type, context, message);
}

}  // namespace

void QuietToolkitNotices() {
    QtMessageHandler previous = qInstallMessageHandler(&Filter);
    if (previous != &Filter) qt::State().toolkit.previousHandler = previous;
}

namespace qt {

void RestoreToolkitMessages() {
    if (QtMessageHandler previous = State().toolkit.previousHandler) {
        qInstallMessageHandler(previous);
        State().toolkit.previousHandler = nullptr;
    }
}

}  // namespace qt

}  // namespace qm::platform
