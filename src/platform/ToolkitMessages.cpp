/*
 * Puts a filter in front of Qt's message handler that swallows two warnings by their opening words
 * and passes the rest on.
 */
#include "platform/ToolkitMessages.h"

#include <QtGlobal>
#include <QString>

namespace qm::platform {

namespace {

QtMessageHandler g_previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                                 message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"))))
        return;
    if (g_previous) g_previous(type, context, message);
}

}  // namespace

void QuietToolkitNotices() {
    QtMessageHandler previous = qInstallMessageHandler(&Filter);
    // On a repeated call Filter itself comes back; storing it would make Filter call itself
    // without end.
    if (previous != &Filter) g_previous = previous;
}

}  // namespace qm::platform
