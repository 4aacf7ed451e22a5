/*
 * Decodes UTF-8 through a QString and encodes that as the program's 8-bit text.
 */
#include "platform/Text.h"

#include <QString>

#include "platform/qt/QtGdi.h"

namespace qm::platform {

std::string Utf8ToAnsi(std::string_view utf8) {
    return qt::QStringToAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

}  // namespace qm::platform
