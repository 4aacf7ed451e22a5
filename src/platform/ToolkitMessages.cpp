#include "platform/ToolkitMessages.h"

#include <QString>
#include <QtGlobal>

#include "platform/qt/PlatformState.h"

namespace qm::platform {

namespace {

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                                 message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"))))
        return;
    if (QtMessageHandler previous = qt::State().toolkit.previousHandler) previous(type, context, message);
}

// For the commands: they tell their own failures in their own words, so the toolkit's lines
// (QPainter::begin(): Returned false and the like) would only be noise; a fatal one still shows.
void FilterAll(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) return;
    if (QtMessageHandler previous = qt::State().toolkit.previousHandler) previous(type, context, message);
}

}  // namespace

void QuietToolkitNotices() {
    QtMessageHandler previous = qInstallMessageHandler(&Filter);
    if (previous != &Filter && previous != &FilterAll) qt::State().toolkit.previousHandler = previous;
}

void SilenceToolkitNotices() {
    QtMessageHandler previous = qInstallMessageHandler(&FilterAll);
    if (previous != &Filter && previous != &FilterAll) qt::State().toolkit.previousHandler = previous;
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
