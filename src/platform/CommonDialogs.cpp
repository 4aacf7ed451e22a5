// The Open and Save file dialogs: Qt's own (non-native) file dialog embedded in a dialog of ours,
// so the program's panel sits below its controls and the hook sees one dialog it can centre and
// end.
#include "platform/CommonDialogs.h"

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/qt/CommonDialogsInternal.h"
#include "platform/qt/DialogWidget.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace {

// The size the file part opens at: room for a few columns of names and a dozen rows.
constexpr int kFilePartWidth = 620;
constexpr int kFilePartHeight = 340;
constexpr int kFilePartMinHeight = 220;

std::string& LastFolder() { return qt::State().modals.fileDialogFolder; }

std::string FilterText(const FileDialogRequest& request) {
    return request.filterName + " (*." + request.extension + ")";
}

// Qt's file dialog with the checks the program's dialogs make before they end.
class FileChooser final : public QFileDialog {
public:
    FileChooser(QWidget* parent, bool save, std::string caption)
        : QFileDialog(parent), save_(save), caption_(std::move(caption)) {}

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const QFileInfo info(files.front());
            if (!info.isDir()) {
                const std::string shown = qt::ToAnsi(QDir::toNativeSeparators(info.absoluteFilePath()));
                if (save_ && !QFileInfo(info.absolutePath()).isDir()) {
                    MessageBox(shown + "\nThe folder does not exist.\nCheck the path and try again.", caption_, MB_OK);
                    return;
                }
                if (!save_ && !info.isFile()) {
                    MessageBox(shown + "\nFile not found.\nCheck the file name and try again.", caption_, MB_OK);
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    bool save_;
    std::string caption_;
};

// Keeps the file part over the whole dialog but the panel's strip, and the panel's controls at
// their template places in that strip, also when the user resizes the dialog.
class PanelPlacer final : public QObject {
public:
    PanelPlacer(QWidget* dialog, QWidget* filePart, int panelHeight)
        : QObject(dialog), dialog_(dialog), filePart_(filePart), panelHeight_(panelHeight) {}

    void AddControl(QWidget* control) { controls_.emplace_back(control, control->geometry()); }
    void Place() {
        const int top = std::max(0, dialog_->height() - panelHeight_);
        if (filePart_) filePart_->setGeometry(0, 0, dialog_->width(), top);
        for (auto& [control, rect] : controls_) {
            if (control) control->setGeometry(rect.translated(0, top));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_) return false;
        if (event->type() == QEvent::Resize) {
            Place();
        } else if (event->type() == QEvent::Show && !shown_) {
            // The window's frame is known only once it shows: centre it again with it.
            shown_ = true;
            qt::CentreOnScreen(*dialog_);
        }
        return false;
    }

private:
    QWidget* dialog_;
    QPointer<QWidget> filePart_;
    int panelHeight_;
    bool shown_ = false;
    std::vector<std::pair<QPointer<QWidget>, QRect>> controls_;
};

// The panel's texts were measured in the classic dialog font, a little narrower than ours:
// narrow the letters of a button whose text would touch its edges.
void FitButtonText(QPushButton& button) {
    constexpr int kMargins = 12;
    QFont font = button.font();
    for (int stretch = 100; stretch >= 85; stretch -= 3) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(button.text()) + kMargins <= button.width()) break;
    }
    button.setFont(font);
}

// A hook that handles nothing, for requests without one.
class NoHook final : public DialogProc {};

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save) {
    const std::string caption = !request.title.empty() ? request.title : save ? "Save As" : "Open";
    std::optional<DialogTemplate> panel;
    if (request.panelTemplate != 0) panel = LoadDialogResource(request.panelTemplate);

    ModalRecord record;
    record.kind = ModalKind::CommonDialog;
    record.caption = caption;
    record.text = FilterText(request);
    record.templateId = request.panelTemplate;
    record.folder = request.firstFolder;
    record.name = request.fileName;
    qt::ModalScope scope(std::move(record));

    const std::string startFolder = FolderExists(request.firstFolder) ? request.firstFolder : FileDialogFolder();

    NoHook noHook;
    DialogObject dialog;
    dialog.tmpl.id = request.panelTemplate;
    dialog.tmpl.caption = caption;
    if (panel) dialog.tmpl.controls = panel->controls;
    dialog.proc = request.hook != nullptr ? request.hook : &noHook;
    // Owned here, but the owner window deletes its children when it goes: hence the guards.
    dialog.widget = new DialogWidget(dialog, qt::ModalParent());
    DialogWidget* window = dialog.widget;

    // The file part comes first, so it is first in the focus order; scripted runs show nothing
    // and need only its room.
    QPointer<FileChooser> chooser;
    QWidget* filePart = nullptr;
    bool chosen = false;
    if (!scope.Scripted()) {
        chooser = new FileChooser(window, save, caption);
        chooser->setWindowFlags(Qt::Widget);  // a dialog is made a window whatever it is asked for
        chooser->setOption(QFileDialog::DontUseNativeDialog);
        chooser->setSizeGripEnabled(false);
        if (save) {
            chooser->setAcceptMode(QFileDialog::AcceptSave);
            chooser->setFileMode(QFileDialog::AnyFile);
            chooser->setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            chooser->setAcceptMode(QFileDialog::AcceptOpen);
            chooser->setFileMode(QFileDialog::ExistingFile);
        }
        chooser->setViewMode(QFileDialog::List);  // names in columns, as the classic dialog shows them
        if (auto* splitter = chooser->findChild<QSplitter*>(QStringLiteral("splitter"))) {
            splitter->setSizes({120, kFilePartWidth - 120});  // room for the places' names
        }
        chooser->setNameFilter(qt::FromAnsi(FilterText(request)));
        // Names match the filter in any letter case (A.QMZ as well as a.qmz).
        chooser->setFilter(chooser->filter() & ~QDir::CaseSensitive);
        chooser->setDefaultSuffix(qt::FromAnsi(request.extension));
        chooser->setDirectory(QFile::decodeName(startFolder.c_str()));
        if (!request.fileName.empty()) chooser->selectFile(QFile::decodeName(request.fileName.c_str()));
        QObject::connect(chooser, &QDialog::finished, window, [&dialog, &chosen](int code) {
            chosen = code == QDialog::Accepted;
            EndDialog(&dialog, chosen ? IDOK : IDCANCEL);
        });
        filePart = chooser;
    } else {
        filePart = new QWidget(window);
    }
    BuildControls(dialog);

    const int panelWidth = panel ? DialogUnitsToPixelsX(panel->cx) : 0;
    const int panelHeight = panel ? DialogUnitsToPixelsY(panel->cy) : 0;
    auto* placer = new PanelPlacer(window, filePart, panelHeight);
    for (QObject* child : window->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control == filePart) continue;
        placer->AddControl(control);
        if (auto* button = qobject_cast<QPushButton*>(control)) FitButtonText(*button);
    }
    window->installEventFilter(placer);
    window->setFixedSize(std::max(kFilePartWidth, panelWidth), kFilePartHeight + panelHeight);
    placer->Place();
    qt::CentreOnScreen(*window);

    dialog.proc->OnInit(&dialog);
    dialog.initialised = true;
    // The hook may have moved it (and the move fixes the size): from here the user may size it.
    window->setMinimumSize(std::max(panelWidth, kFilePartWidth / 2), kFilePartMinHeight + panelHeight);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    std::string path;
    if (scope.Scripted()) {
        ModalAnswer answer = scope.TakeAnswer(IDCANCEL);
        if (!dialog.endResult && answer.script) answer.script(&dialog);
        // Only the file part's own OK chooses a file; an end by the hook or Escape cancels.
        if (!dialog.endResult && answer.result == IDOK) {
            const std::string typed = answer.path.empty() ? request.fileName : answer.path;
            if (!typed.empty()) {
                path = ResolveTypedName(typed, startFolder, request.extension);
                chosen = true;
            }
        }
    } else if (!dialog.endResult) {
        if (chooser) chooser->setFocus(Qt::OtherFocusReason);
        dialog.running = true;
        qt::ExecModal(*window);
        dialog.running = false;
        if (chosen && chooser) {
            const QStringList files = chooser->selectedFiles();
            if (files.size() == 1) {
                path = QFile::encodeName(QFileInfo(files.front()).absoluteFilePath()).toStdString();
            }
        }
        chosen = chosen && !path.empty();
    } else {
        chosen = false;
    }

    // Where the user was is where the next dialog without a first folder starts.
    if (chosen) {
        LastFolder() = FolderOf(path);
    } else if (chooser) {
        LastFolder() = QFile::encodeName(chooser->directory().absolutePath()).toStdString();
    } else {
        LastFolder() = startFolder;
    }

    const int result = chosen ? IDOK : IDCANCEL;
    dialog.proc->OnDestroy(&dialog);
    delete dialog.widget.data();
    scope.Finish(result);
    if (!chosen) return std::nullopt;
    return path;
}

}  // namespace

namespace qt {

void CentreOnScreen(QWidget& window) {
    const ScreenMetrics m = GetScreenMetrics();
    const QRect frame = window.frameGeometry();
    window.move((m.screenWidth - frame.width()) / 2, (m.screenHeight - frame.height()) / 2);
}

}  // namespace qt

std::optional<std::string> GetOpenFileName(const FileDialogRequest& request) { return RunFileDialog(request, false); }

std::optional<std::string> GetSaveFileName(const FileDialogRequest& request) { return RunFileDialog(request, true); }

std::string FileDialogFolder() {
    if (FolderExists(LastFolder())) return LastFolder();
    return CurrentFolder();
}

void ForgetFileDialogFolder() { LastFolder().clear(); }

std::string FileNameForDisplay(std::string_view fileSystemName) {
    return qt::ToAnsi(QFile::decodeName(QByteArray(fileSystemName.data(), qsizetype(fileSystemName.size()))));
}

std::string ResolveTypedName(std::string_view name, std::string_view folder, std::string_view extension) {
    std::string path(name);
    if (path.empty() || path.front() != '/') {
        std::string base(folder);
        if (!base.empty() && base.back() != '/') base.push_back('/');
        path = base + path;
    }
    const size_t slash = path.find_last_of('/');
    const std::string_view leaf = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (!extension.empty() && !leaf.empty() && leaf.find('.') == std::string_view::npos) {
        path += ".";
        path += extension;
    }
    return path;
}

}  // namespace qm::platform
