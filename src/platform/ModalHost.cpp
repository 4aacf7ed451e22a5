// The one host every modal runs through: scripted answers for tests, a record of what was asked.
#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QWidget>

#include "platform/Dialogs.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/QtWindow.h"

namespace qm::platform {
namespace {

qt::ModalsPart& Host() { return qt::State().modals; }

}  // namespace

void ModalHost::SetScripted(bool scripted) { Host().scripted = scripted; }
void ModalHost::QueueAnswer(ModalAnswer answer) { Host().answers.push_back(std::move(answer)); }
const std::vector<ModalRecord>& ModalHost::Shown() { return Host().shown; }
void ModalHost::ClearShown() {
    Host().shown.clear();
    ++Host().generation;
}
void ModalHost::ClearAnswers() { Host().answers.clear(); }
int ModalHost::OpenDepth() { return Host().depth; }

namespace qt {

ModalScope::ModalScope(ModalKind kind, std::string caption, std::string text, uint32_t flags, int templateId)
    : ModalScope([&] {
          ModalRecord record;
          record.kind = kind;
          record.caption = std::move(caption);
          record.text = std::move(text);
          record.flags = flags;
          record.templateId = templateId;
          return record;
      }()) {}

ModalScope::ModalScope(ModalRecord record) {
    // A box raised right after an invalidate must not sit over a stale screen.
    PaintPendingNow();
    qt::ModalsPart& host = Host();
    index_ = host.shown.size();
    generation_ = host.generation;
    host.shown.push_back(std::move(record));
    ++host.depth;
}

ModalScope::~ModalScope() { --Host().depth; }

bool ModalScope::Scripted() const { return Host().scripted; }

ModalAnswer ModalScope::TakeAnswer(int defaultResult) {
    qt::ModalsPart& host = Host();
    if (host.answers.empty()) {
        return ModalAnswer{defaultResult, {}};
    }
    ModalAnswer answer = std::move(host.answers.front());
    host.answers.pop_front();
    return answer;
}

void ModalScope::Finish(int result) {
    qt::ModalsPart& host = Host();
    if (generation_ == host.generation && index_ < host.shown.size()) {
        host.shown[index_].result = result;
    }
}

QWidget* ModalParent() { return MainWidget(); }

int ExecModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    // The screens keep painting while the modal is up: whenever its loop runs out of events (when
    // a window system hands out paint messages), what became invalid is painted.
    QMetaObject::Connection idle;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        idle =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &dialog, [] { PaintPendingNow(); });
    const int result = dialog.exec();
    QObject::disconnect(idle);
    return result;
}

}  // namespace qt
}  // namespace qm::platform
