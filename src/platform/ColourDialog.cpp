// The colour dialog: Qt's own (non-native), cut down to the classic one that may not be opened
// fully: the basic colours and the custom colour boxes, but nothing to mix or define colours.
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include "platform/CommonDialogs.h"
#include "platform/qt/CommonDialogsInternal.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtModal.h"

namespace qm::platform {
namespace {

constexpr ColorRef kRgbMask = 0xFFFFFF;

// The colour picker, the luminance bar, the value fields with the sample, and the buttons that
// add a custom colour or take one from the screen: what the fully opened dialog shows.
bool MixesColours(QObject* child) {
    const QString name = QString::fromLatin1(child->metaObject()->className());
    if (name.endsWith(QLatin1String("QColorPicker")) || name.endsWith(QLatin1String("QColorLuminancePicker")) ||
        name.endsWith(QLatin1String("QColorShower"))) {
        return true;
    }
    // OK and Cancel are the only buttons in the button box.
    auto* button = qobject_cast<QPushButton*>(child);
    return button != nullptr && qobject_cast<QDialogButtonBox*>(button->parentWidget()) == nullptr;
}

class ColourDialogWidget final : public QColorDialog {
public:
    // Made with the colour: one set later would leave the box of Qt's first colour (white)
    // selected when the colour is in no box.
    ColourDialogWidget(const QColor& colour, QWidget* parent) : QColorDialog(colour, parent) {
        setOption(QColorDialog::DontUseNativeDialog);
        setWindowTitle(QStringLiteral("Color"));
        for (QWidget* child : findChildren<QWidget*>()) {
            // Dropping a colour on a box would define it.
            child->setAcceptDrops(false);
            if (MixesColours(child)) child->hide();
        }
        setAcceptDrops(false);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // What shows is settled only now: centre it.
        QColorDialog::showEvent(event);
        if (!centred_) {
            adjustSize();
            qt::CentreOnScreen(*this);
        }
        centred_ = true;
    }

private:
    bool centred_ = false;
};

}  // namespace

std::optional<ColorRef> ChooseColour(const ColourRequest& request) {
    ModalRecord record;
    record.kind = ModalKind::CommonDialog;
    record.caption = "Color";
    record.colour = request.colour;
    record.customColours = request.customColours;
    qt::ModalScope scope(std::move(record));

    std::optional<ColorRef> choice;
    if (scope.Scripted()) {
        const ModalAnswer answer = scope.TakeAnswer(IDCANCEL);
        if (answer.result == IDOK) choice = answer.colour.value_or(request.colour) & kRgbMask;
    } else {
        // The custom boxes are the application's, not the dialog's: set them before it is made.
        for (int i = 0; i < int(request.customColours.size()); ++i) {
            QColorDialog::setCustomColor(i, qt::ToQColor(request.customColours[size_t(i)]));
        }
        // On the heap behind a guard: the owner deletes its children if it goes while this is up.
        // Qt decides on a native dialog while it makes one: ours must never be, as it is cut down.
        const bool nativeOff = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        QPointer<ColourDialogWidget> dialog = new ColourDialogWidget(qt::ToQColor(request.colour), qt::ModalParent());
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeOff);
        const int code = qt::ExecModal(*dialog);
        if (dialog) {
            if (code == QDialog::Accepted) choice = qt::FromQColor(dialog->currentColor());
            delete dialog.data();
        }
    }
    scope.Finish(choice ? IDOK : IDCANCEL);
    return choice;
}

}  // namespace qm::platform
