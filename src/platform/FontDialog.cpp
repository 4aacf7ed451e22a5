// The font dialog: our own, because Qt's has neither a colour choice nor size limits. Laid out
// as the classic one: face, style and size lists, the effects with the colour list, a sample.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/Arith.h"
#include "platform/CommonDialogs.h"
#include "platform/qt/CommonDialogsInternal.h"
#include "platform/qt/QtGdi.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace {

// Ascending order matters: FontSizesOffered copies from here in sequence, so the size list comes
// out sorted without a sort of its own.
constexpr int kSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kLargestSize = 1638;  // a height of 16384 pixels at 720 dpi; more means nothing

// The values are row numbers in the style list. Fill adds kStyleNames in order and Choice compares
// the current row with these, so the enum and the names must keep the same order.
enum Style { kRegular = 0, kItalic = 1, kBold = 2, kBoldItalic = 3 };
const char* const kStyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// Limits count only when the smallest size is positive and the largest is not below it; 0 and 0,
// or a reversed pair such as 20 and 10, mean no limits. This also keeps std::clamp in HoldToLimits
// from getting a low bound above its high one, which is undefined.
bool Limited(int minSize, int maxSize) { return minSize > 0 && maxSize >= minSize; }

// With limits 8 to 14, 20 points becomes 14. Without limits the result is still at least 1, so a
// font whose height is 0 gets a size that can be shown and accepted.
int HoldToLimits(int points, int minSize, int maxSize) {
    if (Limited(minSize, maxSize)) return std::clamp(points, minSize, maxSize);
    return std::clamp(points, 1, kLargestSize);
}

// The given font with what the dialog chooses: face, style, effects and size. The width goes
// back to 0, the natural one for the new size.
LogFont ChosenLogFont(const LogFont& given, const std::string& face, bool bold, bool italic, bool underline,
                      bool strikeOut, int points, int dpi) {
    // Starts from a copy, so whatever is not set below passes through from the caller's font
    // unchanged.
    LogFont lf = given;
    // An empty face means none was chosen, and the given one stays. Otherwise the array is zeroed
    // first and at most its size less one is copied, so the name ends in a zero even when it had
    // to be cut, and no tail of a longer old name remains.
    if (!face.empty()) {
        std::memset(lf.faceName, 0, sizeof(lf.faceName));
        std::memcpy(lf.faceName, face.data(), std::min(face.size(), sizeof(lf.faceName) - 1));
    }
    lf.height = HeightOfPointSize(points, dpi);
    lf.width = 0;
    // Only two weights come out. A given weight of 900 returns as 700 and one of 500 as 400, even
    // if the user changes nothing.
    lf.weight = bold ? 700 : 400;
    lf.italic = italic ? 1 : 0;
    lf.underline = underline ? 1 : 0;
    lf.strikeOut = strikeOut ? 1 : 0;
    return lf;
}

// The length is bounded by the array, so a name that fills it without a closing zero is not read
// past its end.
std::string FaceOf(const LogFont& lf) { return std::string(lf.faceName, strnlen(lf.faceName, sizeof(lf.faceName))); }

QFont DialogFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

QIcon Swatch(ColorRef colour) {
    QPixmap pixmap(24, 12);
    pixmap.fill(qt::ToQColor(colour));
    return QIcon(pixmap);
}

// The two edits hold the face and the size that count; their lists only feed them, and Choice
// never asks the lists for either. Style and colour come straight from the style list and the
// combo box. The widgets are children of the dialog and are deleted with it, so the raw pointers
// below own nothing.
class FontDialogWidget final : public QDialog {
public:
    FontDialogWidget(const FontRequest& request, int dpi, QWidget* parent)
        : QDialog(parent), request_(request), dpi_(dpi) {
        setWindowTitle(QStringLiteral("Font"));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        setFont(DialogFont());
        setModal(true);
        // Build must come before Fill, which uses the widgets it makes. Some changes in Fill
        // already run the connected handlers, so the sample may be updated while the lists are
        // half filled; the last UpdateSample draws the finished state.
        Build();
        Fill();
        UpdateSample();
    }

    // Reads the widgets as they stand and checks nothing. A size that is no number comes through
    // as 0, so the result is good only after accept has let the size pass, or once UpdateSample
    // has put in its own height. With no current style row, the font is regular.
    FontChoice Choice() const {
        const int row = styles_->currentRow();
        const bool bold = row == kBold || row == kBoldItalic;
        const bool italic = row == kItalic || row == kBoldItalic;
        const std::string face = qt::ToAnsi(faceEdit_->text().trimmed());
        // With the effects hidden the user had no say in them, so underline, strikeout and colour
        // come from the request and not from the hidden widgets.
        if (!request_.effects) {
            return FontChoice{ChosenLogFont(request_.logFont, face, bold, italic, request_.logFont.underline != 0,
                                            request_.logFont.strikeOut != 0, SizeTyped(), dpi_),
                              request_.colour};
        }
        return FontChoice{ChosenLogFont(request_.logFont, face, bold, italic, underline_->isChecked(),
                                        strikeOut_->isChecked(), SizeTyped(), dpi_),
                          ColorRef(colours_->currentData().toUInt())};
    }

    // Keeps the dialog open while the size is not allowed. The edit's validator is not enough: it
    // lets the edit be empty while typing, and it knows nothing of the request's limits, so with
    // limits 8 to 14 a typed 20 gets as far as this check.
    void accept() override {
        int points = 0;
        if (!SizeAllowed(points)) {
            const std::string text = Limited(request_.minSize, request_.maxSize)
                                         ? "Size must be between " + std::to_string(request_.minSize) + " and " +
                                               std::to_string(request_.maxSize) + " points."
                                         : std::string("Size must be a number of points.");
            MessageBox(text, "Font", MB_OK);
            sizeEdit_->setFocus(Qt::OtherFocusReason);
            sizeEdit_->selectAll();
            return;
        }
        QDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The style settles the size only now: centre what shows.
        QDialog::showEvent(event);
        // Centres on the first show only, so a later show leaves the dialog where it is.
        if (!centred_) qt::CentreOnScreen(*this);
        centred_ = true;
    }

private:
    // Makes the widgets, lays them out and connects them, in that order. The connections come
    // last, so no handler runs before every widget it uses exists.
    void Build() {
        faceEdit_ = new QLineEdit(this);
        faceEdit_->setObjectName(QStringLiteral("faceEdit"));
        faces_ = new QListWidget(this);
        faces_->setObjectName(QStringLiteral("faceList"));
        styles_ = new QListWidget(this);
        styles_->setObjectName(QStringLiteral("styleList"));
        sizeEdit_ = new QLineEdit(this);
        sizeEdit_->setObjectName(QStringLiteral("sizeEdit"));
        // The range is the general one and not the request's limits; those are checked in accept,
        // where the user can be told what they are.
        sizeEdit_->setValidator(new QIntValidator(1, kLargestSize, sizeEdit_));
        sizes_ = new QListWidget(this);
        sizes_->setObjectName(QStringLiteral("sizeList"));
        strikeOut_ = new QCheckBox(QStringLiteral("Stri&keout"), this);
        strikeOut_->setObjectName(QStringLiteral("strikeOut"));
        underline_ = new QCheckBox(QStringLiteral("&Underline"), this);
        underline_->setObjectName(QStringLiteral("underline"));
        colours_ = new QComboBox(this);
        colours_->setObjectName(QStringLiteral("colour"));
        sample_ = new QLabel(this);
        sample_->setObjectName(QStringLiteral("sample"));
        sample_->setAlignment(Qt::AlignCenter);
        sample_->setFixedSize(190, 60);
        sample_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A label does not paint its own background by default. This makes it fill with the
        // palette's Window colour, set to white below, so the sample stands on white whatever the
        // theme.
        sample_->setAutoFillBackground(true);
        QPalette samplePalette = sample_->palette();
        samplePalette.setColor(QPalette::Window, Qt::white);
        sample_->setPalette(samplePalette);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cancel"));

        faces_->setFixedSize(170, 120);
        styles_->setFixedSize(110, 120);
        sizes_->setFixedSize(56, 120);
        sizeEdit_->setFixedWidth(56);

        auto* faceLabel = new QLabel(QStringLiteral("&Font:"), this);
        faceLabel->setBuddy(faceEdit_);
        auto* styleLabel = new QLabel(QStringLiteral("Font st&yle:"), this);
        styleLabel->setBuddy(styles_);
        auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
        sizeLabel->setBuddy(sizeEdit_);
        // Shows the name of the current style above its list, to match the edits beside it.
        // UpdateSample fills it; it takes no typing and no focus, and the label's shortcut goes to
        // the list instead.
        auto* styleShown = new QLineEdit(this);
        styleShown->setReadOnly(true);
        styleShown->setFocusPolicy(Qt::NoFocus);
        styleShown->setFixedWidth(110);
        styleShown_ = styleShown;

        auto* lists = new QGridLayout;
        lists->setHorizontalSpacing(8);
        lists->setVerticalSpacing(2);
        lists->addWidget(faceLabel, 0, 0);
        lists->addWidget(styleLabel, 0, 1);
        lists->addWidget(sizeLabel, 0, 2);
        lists->addWidget(faceEdit_, 1, 0);
        lists->addWidget(styleShown, 1, 1);
        lists->addWidget(sizeEdit_, 1, 2);
        lists->addWidget(faces_, 2, 0);
        lists->addWidget(styles_, 2, 1);
        lists->addWidget(sizes_, 2, 2);

        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(6);
        // The label's height plus the grid's vertical spacing of 2 brings the OK button level with
        // the row of edits.
        buttons->addSpacing(faceLabel->sizeHint().height() + 2);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch(1);

        auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
        auto* effectsLayout = new QVBoxLayout(effects);
        effectsLayout->setSpacing(4);
        effectsLayout->addWidget(strikeOut_);
        effectsLayout->addWidget(underline_);
        auto* colourLabel = new QLabel(QStringLiteral("&Color:"), effects);
        colourLabel->setBuddy(colours_);
        effectsLayout->addSpacing(4);
        effectsLayout->addWidget(colourLabel);
        effectsLayout->addWidget(colours_);
        effectsLayout->addStretch(1);
        effects->setFixedWidth(170);
        effects->setObjectName(QStringLiteral("effects"));
        // The widgets are hidden, not left out, so Fill and UpdateSample can use them without
        // asking whether effects were requested.
        if (!request_.effects) effects->hide();

        auto* sample = new QGroupBox(QStringLiteral("Sample"), this);
        auto* sampleLayout = new QVBoxLayout(sample);
        sampleLayout->addWidget(sample_, 0, Qt::AlignCenter);

        auto* lower = new QHBoxLayout;
        lower->setSpacing(8);
        lower->addWidget(effects);
        lower->addWidget(sample, 1);

        auto* left = new QVBoxLayout;
        left->setSpacing(10);
        left->addLayout(lists);
        left->addLayout(lower);

        auto* all = new QHBoxLayout(this);
        all->setContentsMargins(10, 10, 10, 10);
        all->setSpacing(10);
        all->addLayout(left);
        all->addLayout(buttons);
        // Holds the dialog at its layout's size hint, so the user cannot resize it.
        all->setSizeConstraint(QLayout::SetFixedSize);

        // Connected through the base class, but accept is virtual, so a click still runs the size
        // check above.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // A face picked in the list goes into the edit, unless the change came from typing: when
        // "Ar" makes "Arial" current, the edit must keep "Ar". The setText call does not emit
        // textEdited, so the two handlers do not call each other in a circle.
        connect(faces_, &QListWidget::currentTextChanged, this, [this](const QString& face) {
            if (!face.isEmpty() && !typingFace_) faceEdit_->setText(face);
            UpdateSample();
        });
        connect(faceEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
            // Typing picks the first face that begins with what was typed, keeping the typing.
            typingFace_ = true;
            // The match ignores case. Setting the current item emits currentTextChanged at once,
            // before the call returns, which is why the flag needs to be up only around it.
            const auto hits = faces_->findItems(text, Qt::MatchStartsWith);
            if (!text.isEmpty() && !hits.isEmpty()) faces_->setCurrentItem(hits.front());
            typingFace_ = false;
            // Needed even though the list's handler updates the sample too: when the current face
            // stays the same, that handler does not run.
            UpdateSample();
        });
        connect(styles_, &QListWidget::currentRowChanged, this, [this](int) { UpdateSample(); });
        connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& size) {
            if (!size.isEmpty() && !typingSize_) sizeEdit_->setText(size);
            UpdateSample();
        });
        connect(sizeEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
            typingSize_ = true;
            // Sizes must match whole, unlike faces: a "1" typed on the way to "18" would otherwise
            // jump to "10".
            const auto hits = sizes_->findItems(text, Qt::MatchExactly);
            if (hits.isEmpty()) {
                sizes_->clearSelection();  // the current item stays, so focusing the list keeps the text
            } else {
                sizes_->setCurrentItem(hits.front());
            }
            typingSize_ = false;
            UpdateSample();
        });
        connect(strikeOut_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
        connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
        connect(colours_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    }

    void Fill() {
        const LogFont& lf = request_.logFont;
        const QStringList families = QFontDatabase::families();
        for (const QString& family : families) {
            // Leaves out families the platform keeps for its own use, which are not meant to be
            // offered to users.
            if (!QFontDatabase::isPrivateFamily(family)) faces_->addItem(family);
        }
        // The edit keeps the face as given, also one the list lacks (which the font lookup
        // substitutes); the list shows the face that draws it. A list always has a current item,
        // or focusing it would make its first face current and take the edit's text.
        const QString face = qt::FromAnsi(FaceOf(lf));
        faceEdit_->setText(face);
        // Compares the whole name without regard to case. Only if that finds nothing is the font
        // looked up, to learn which family really draws it.
        auto hits = faces_->findItems(face, Qt::MatchFixedString);
        if (hits.isEmpty()) hits = faces_->findItems(QFontInfo(qt::LogFontToQFont(lf)).family(), Qt::MatchFixedString);
        {
            // Without the blocker, making an item current would run the handler that copies its
            // text into the edit, and a face the list lacks would be lost as the dialog opens.
            const QSignalBlocker quiet(faces_);
            if (!face.isEmpty() && !hits.isEmpty()) {
                faces_->setCurrentItem(hits.front());
            } else if (faces_->count() > 0) {
                // NoUpdate makes the first face current without selecting it, so the list does not
                // show it as the chosen one.
                faces_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            }
        }
        if (faces_->currentItem() != nullptr)
            faces_->scrollToItem(faces_->currentItem(), QAbstractItemView::PositionAtCenter);

        for (const char* name : kStyleNames) styles_->addItem(QString::fromLatin1(name));
        // The same threshold as in OfferedFontChoice; the two must agree, or the dialog would open
        // with another style than a scripted OK returns.
        const bool bold = lf.weight >= 600;
        styles_->setCurrentRow(bold ? (lf.italic ? kBoldItalic : kBold) : (lf.italic ? kItalic : kRegular));

        for (int size : FontSizesOffered(request_.minSize, request_.maxSize)) {
            sizes_->addItem(QString::number(size));
        }
        // The starting size is already held to the limits: a 20-point font with limits 8 to 14
        // opens at 14, so OK works without an edit.
        const FontChoice offered = OfferedFontChoice(request_, dpi_);
        const QString size = QString::number(PointSizeOfHeight(offered.logFont.height, dpi_));
        sizeEdit_->setText(size);
        const auto sizeHits = sizes_->findItems(size, Qt::MatchExactly);
        {
            // Blocked for the same reason as the face list. A size off the list, say 13, stays in
            // the edit while the first row becomes current but not selected.
            const QSignalBlocker quiet(sizes_);
            if (!sizeHits.isEmpty()) {
                sizes_->setCurrentItem(sizeHits.front());
            } else if (sizes_->count() > 0) {
                sizes_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            }
        }

        underline_->setChecked(lf.underline != 0);
        strikeOut_->setChecked(lf.strikeOut != 0);

        int current = -1;
        for (const NamedColour& c : FontDialogColours()) {
            // The colour travels as an unsigned number in the item's data, and Choice reads it
            // back as the same type. The loop goes on after a match, since the remaining colours
            // still have to be added.
            colours_->addItem(Swatch(c.colour), QString::fromLatin1(c.name), QVariant::fromValue(uint(c.colour)));
            if (c.colour == request_.colour) current = colours_->count() - 1;
        }
        if (current < 0) {
            // A colour of the puzzle's own that the list lacks stays what it is.
            colours_->addItem(Swatch(request_.colour), QStringLiteral("Custom"),
                              QVariant::fromValue(uint(request_.colour)));
            current = colours_->count() - 1;
        }
        colours_->setCurrentIndex(current);
        faceEdit_->setFocus(Qt::OtherFocusReason);
        faceEdit_->selectAll();
    }

    // Gives 0 for an empty edit, for text that is no number and for a number too big for an int.
    // Since 0 is no valid size, callers need no separate error flag.
    int SizeTyped() const {
        bool ok = false;
        const int points = sizeEdit_->text().trimmed().toInt(&ok);
        return ok ? points : 0;
    }

    // Sets points even when the answer is false, so a caller must not use it then. Both limits are
    // allowed sizes themselves: with 8 to 14, 8 and 14 pass while 7 and 15 do not.
    bool SizeAllowed(int& points) const {
        points = SizeTyped();
        if (points <= 0 || points > kLargestSize) return false;
        return !Limited(request_.minSize, request_.maxSize) ||
               (points >= request_.minSize && points <= request_.maxSize);
    }

    void UpdateSample() {
        if (sample_ == nullptr || colours_ == nullptr || styles_ == nullptr) return;
        const int row = styles_->currentRow();
        if (row >= 0) styleShown_->setText(styles_->item(row)->text());
        int points = 0;
        // While the typed size is empty or out of range, the sample falls back to the size the
        // dialog opened with instead of vanishing or jumping.
        if (!SizeAllowed(points)) points = PointSizeOfHeight(OfferedFontChoice(request_, dpi_).logFont.height, dpi_);
        FontChoice choice = Choice();
        choice.logFont.height = HeightOfPointSize(points, dpi_);
        // At most the box's height, so a large size still shows its letters.
        choice.logFont.height = std::max(choice.logFont.height, -(sample_->height() - 6));
        sample_->setFont(qt::LogFontToQFont(choice.logFont));
        QPalette pal = sample_->palette();
        pal.setColor(QPalette::WindowText, qt::ToQColor(choice.colour));
        sample_->setPalette(pal);
        sample_->setText(QStringLiteral("AaBbYyZz"));
    }

    FontRequest request_;
    // Turns heights into points and back. Both directions must use the same value, or a size would
    // change just by passing through the dialog.
    int dpi_;
    QLineEdit* faceEdit_ = nullptr;
    QListWidget* faces_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* styleShown_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colours_ = nullptr;
    QLabel* sample_ = nullptr;
    // Up only while a typing handler moves its list's current item; they tell the list's handler
    // to leave the edit alone.
    bool typingFace_ = false;
    bool typingSize_ = false;
    bool centred_ = false;
};

}  // namespace

// The order here is the order in the colour list. The array is built on the first call and lives
// until the program ends, so the reference stays valid.
const std::array<NamedColour, 16>& FontDialogColours() {
    static const std::array<NamedColour, 16> colours = {{
        {"Black", Rgb(0, 0, 0)},
        {"Maroon", Rgb(128, 0, 0)},
        {"Green", Rgb(0, 128, 0)},
        {"Olive", Rgb(128, 128, 0)},
        {"Navy", Rgb(0, 0, 128)},
        {"Purple", Rgb(128, 0, 128)},
        {"Teal", Rgb(0, 128, 128)},
        {"Gray", Rgb(128, 128, 128)},
        {"Silver", Rgb(192, 192, 192)},
        {"Red", Rgb(255, 0, 0)},
        {"Lime", Rgb(0, 255, 0)},
        {"Yellow", Rgb(255, 255, 0)},
        {"Blue", Rgb(0, 0, 255)},
        {"Fuchsia", Rgb(255, 0, 255)},
        {"Aqua", Rgb(0, 255, 255)},
        {"White", Rgb(255, 255, 255)},
    }};
    return colours;
}

// The sign is ignored, so -16 and 16 at 96 dpi both give 12. A height of 0 gives 0, which
// OfferedFontChoice then raises to the smallest size allowed.
int PointSizeOfHeight(int32_t height, int dpi) {
    if (dpi <= 0) return 0;
    // Widened before taking the absolute value, because the lowest 32-bit number has no positive
    // counterpart in 32 bits. The cap makes the cast back fit.
    const int64_t magnitude = std::min<int64_t>(std::llabs(int64_t(height)), 16384);
    return MulDiv(int32_t(magnitude), 72, dpi);
}

// Gives a negative height, which in the GDI convention measures the characters and not the whole
// line cell: 12 points at 96 dpi is -16. The clamps hold the result to at most 1638 * 4800 / 72 =
// 109200 pixels.
int32_t HeightOfPointSize(int points, int dpi) {
    const int32_t pixels = MulDiv(std::clamp(points, 0, kLargestSize), std::clamp(dpi, 1, 4800), 72);
    return -pixels;
}

// Both limits are offered even when they are not usual sizes: 13 to 30 gives 13, 14, 16, 18, 20,
// 22, 24, 26, 28, 30. The strict comparisons keep a limit that is also a usual size from appearing
// twice, and equal limits give a single entry.
std::vector<int> FontSizesOffered(int minSize, int maxSize) {
    std::vector<int> sizes;
    const bool limited = Limited(minSize, maxSize);
    if (limited) sizes.push_back(minSize);
    for (int size : kSizes) {
        if (!limited || (size > minSize && size < maxSize)) sizes.push_back(size);
    }
    if (limited && maxSize != minSize) sizes.push_back(maxSize);
    return sizes;
}

// What OK returns if nothing is touched. The dialog takes its starting size from here and the
// scripted path its defaults, so both begin from the same size within the limits.
FontChoice OfferedFontChoice(const FontRequest& request, int dpi) {
    const LogFont& lf = request.logFont;
    const int points = HoldToLimits(PointSizeOfHeight(lf.height, dpi), request.minSize, request.maxSize);
    return FontChoice{ChosenLogFont(lf, FaceOf(lf), lf.weight >= 600, lf.italic != 0, lf.underline != 0,
                                    lf.strikeOut != 0, points, dpi),
                      request.colour};
}

int ScreenDpi() {
    Dc dc = CreateMemoryDc();
    // Falls back to 96 when there is no device context or it reports nothing usable, so callers
    // get a positive value to divide by.
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    DeleteDc(dc);
    return dpi > 0 ? dpi : 96;
}

// An empty result means the user cancelled. Scripted or shown, both paths use one scope and end in
// the same Finish call.
std::optional<FontChoice> ChooseFont(const FontRequest& request) {
    ModalRecord record;
    record.kind = ModalKind::CommonDialog;
    record.caption = "Font";
    record.logFont = request.logFont;
    record.colour = request.colour;
    record.minSize = request.minSize;
    record.maxSize = request.maxSize;
    record.effects = request.effects;
    qt::ModalScope scope(std::move(record));
    const int dpi = ScreenDpi();

    std::optional<FontChoice> choice;
    if (scope.Scripted()) {
        const ModalAnswer answer = scope.TakeAnswer(IDCANCEL);
        if (answer.result == IDOK) {
            const FontChoice offered = OfferedFontChoice(request, dpi);
            // The answer may give just a font or just a colour; the missing part comes from the
            // offered choice. A font it does give is taken as it is, without being held to the
            // limits.
            choice = FontChoice{answer.logFont.value_or(offered.logFont), answer.colour.value_or(offered.colour)};
        }
    } else {
        // On the heap behind a guard: the owner deletes its children if it goes while this is up.
        QPointer<FontDialogWidget> dialog = new FontDialogWidget(request, dpi, qt::ModalParent());
        // The layout must settle the size before centring can work with it. The first show centres
        // once more, as the style may still change that size.
        dialog->adjustSize();
        qt::CentreOnScreen(*dialog);
        const int code = qt::ExecModal(*dialog);
        // The guard is null if the dialog was deleted while it ran; the choice then stays empty
        // and counts as cancelled. Otherwise Choice must be read before the delete, since it reads
        // the widgets.
        if (dialog) {
            if (code == QDialog::Accepted) choice = dialog->Choice();
            delete dialog.data();
        }
    }
    scope.Finish(choice ? IDOK : IDCANCEL);
    return choice;
}

}  // namespace qm::platform
