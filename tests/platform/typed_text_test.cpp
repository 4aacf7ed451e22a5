// Text typed into the Enter Word List and title dialogs, on the real Qt edits: kept in
// Windows-1252 byte for byte, and a character Windows-1252 cannot hold refused by name while the
// dialog stays open, instead of becoming '?'.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <string>

#include "platform/Dialogs.h"
#include "platform/qt/DialogWidget.h"
#include "print/LayoutDialogs.h"
#include "puzzle/WordListDialog.h"
#include "support/PlatformEnvironment.h"
#include "support/ScriptedModals.h"

namespace qm {
namespace {

using namespace platform;

constexpr int kWordListEdit = 1000;

// Types `utf8` into the edit as a keyboard would: Unicode, not through the program's own text.
void Type(Dialog d, int id, const std::string& utf8) {
    QWidget* w = d->items.at(id);
    // The two casts exclude each other: `qobject_cast` gives null for the other class, so one
    // helper serves the multi-line word list and the single-line title. A widget of neither class
    // is left as it is, without an error.
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->setPlainText(QString::fromUtf8(utf8.c_str()));
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(QString::fromUtf8(utf8.c_str()));
}

// Reads the edit back as UTF-8. Lines come joined by a bare "\n" here, while the stored block
// separates them with "\r\n", so expectations on the two differ in their line ends.
std::string Shown(Dialog d, int id) {
    QWidget* w = d->items.at(id);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->toPlainText().toStdString();
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text().toStdString();
    return {};
}

// Takes the bytes up to the first zero, or the whole block if it has none. What lies behind the
// terminator is not compared.
std::string TextOf(const ByteBlock& block) {
    return std::string(block.begin(), std::find(block.begin(), block.end(), uint8_t(0)));
}

constexpr const char* kRefusedCyrillic =
    "\u0416 cannot be used in a word list; Quillmaze keeps the letters of Western European languages.";

class TypedText : public ::testing::Test {
protected:
    // Reset on both sides of a test, so an answer that a failed test left queued cannot be taken
    // by the next one's dialog.
    void SetUp() override { test::ResetScriptedModals(); }
    void TearDown() override { test::ResetScriptedModals(); }
};

TEST_F(TypedText, TheWordListKeepsWesternLettersAndRefusesOthersByName) {
    struct Case {
        const char* name;
        std::string typed;   // UTF-8, as the keyboard gives it
        bool refused;        // then the user cancels
        std::string stored;  // Windows-1252, what the block holds afterwards
    };
    // What the block holds before each case, and what it must still hold after a refused one.
    const std::string before = "old\r\nlist";
    // The stored strings are split after some escapes because a hex escape takes every hex digit
    // that follows: "\xDC" directly before "ber" would swallow the b and the e. "\x8Cuvre" needs
    // no split, as u is no hex digit.
    const Case cases[] = {
        {"a teacher's list", "Caf\u00E9\n\u00DCber\nM\u00FCller\nStra\u00DFe\n\u0152uvre", false,
         "Caf\xE9\r\n\xDC"
         "ber\r\nM\xFCller\r\nStra\xDF"
         "e\r\n\x8Cuvre"},
        {"signs Windows-1252 holds", "\u20AC\u2019s", false, "\x80\x92s"},
        {"a Cyrillic word", "cat\n\u0416\u0443\u043A", true, before},
        {"a Greek letter after accents", "\u00E9t\u00E9\n\u03C0", true, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBlock block(kWordListBlockSize, 0);
        // Copies no terminator; the zero the block was filled with ends the text.
        std::copy(before.begin(), before.end(), block.begin());
        bool stayedOpen = false;
        ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&](Dialog d) {
            Type(d, kWordListEdit, c.typed);
            ClickDialogButton(d, IDOK);
            // `endResult` is empty until the dialog has been ended, so an empty one straight after
            // OK means the text was refused.
            stayedOpen = !d->endResult.has_value();
            if (stayedOpen) {
                EXPECT_EQ(Shown(d, kWordListEdit), c.typed) << "what was typed is still there";
                // Ends the dialog after a refusal, so `EnterWordList` returns false and the block
                // must come back unchanged.
                ClickDialogButton(d, IDCANCEL);
            }
        }));
        ModalHost::QueueAnswer(IDOK);  // the refusal's box
        EXPECT_EQ(EnterWordList(block), !c.refused);
        EXPECT_EQ(stayedOpen, c.refused);
        EXPECT_EQ(TextOf(block), c.stored);
        EXPECT_EQ(block.size(), kWordListBlockSize);
        const auto& shown = ModalHost::Shown();
        const bool boxShown = std::any_of(shown.begin(), shown.end(),
                                          [](const ModalRecord& r) { return r.kind == ModalKind::MessageBox; });
        EXPECT_EQ(boxShown, c.refused);
        // The records pile up over the loop; a box left from one case would count as shown in the
        // next.
        ModalHost::ClearShown();
        // An accepted case shows no box and leaves the second answer in the queue, where the next
        // case's dialog would take it.
        ModalHost::ClearAnswers();
    }
    // The message names the first character that cannot be kept.
    ByteBlock block(kWordListBlockSize, 0);
    ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [](Dialog d) {
        Type(d, kWordListEdit, "\u0416\u0443\u043A");
        ClickDialogButton(d, IDOK);
        ClickDialogButton(d, IDCANCEL);
    }));
    EnterWordList(block);
    const auto& shown = ModalHost::Shown();
    // Points into the list of records, so the assertion below must stop the test before `box` is
    // read if no message box was shown.
    const auto box =
        std::find_if(shown.begin(), shown.end(), [](const ModalRecord& r) { return r.kind == ModalKind::MessageBox; });
    ASSERT_NE(box, shown.end());
    EXPECT_EQ(box->caption, "Sorry");
    EXPECT_EQ(box->text, kRefusedCyrillic);
}

TEST_F(TypedText, AStoredListShowsItsLettersAndOkKeepsItsBytes) {
    // A list stored with accented letters, as an older puzzle file holds it.
    const std::string stored =
        "caf\xE9\r\n\x9C"
        "uvre\r\n\x80 \xFF";
    ByteBlock block(kWordListBlockSize, 0);
    std::copy(stored.begin(), stored.end(), block.begin());
    std::string shown;
    ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&](Dialog d) {
        shown = Shown(d, kWordListEdit);
        ClickDialogButton(d, IDOK);
    }));
    // OK on an untouched edit has to make the full round trip: byte 0x80 is shown as the euro sign
    // and stored as 0x80 again, and "\r\n" becomes "\n" and then "\r\n" again.
    EXPECT_TRUE(EnterWordList(block));
    EXPECT_EQ(shown, "caf\u00E9\n\u0153uvre\n\u20AC \u00FF");
    EXPECT_EQ(TextOf(block), stored);
}

TEST_F(TypedText, TheTitleKeepsWesternLettersAndRefusesOthersByName) {
    struct Case {
        const char* name;
        std::string typed;
        bool ok;
        std::string title;
        std::string message;  // of the box shown, if any
    };
    const Case cases[] = {
        {"French", "La cuisine fran\u00E7aise", true,
         "La cuisine fran\xE7"
         "aise",
         ""},
        {"Russian", "\u041C\u043E\u0441\u043A\u0432\u0430", false, "Before",
         "\u041C cannot be used in a title; Quillmaze keeps the letters of Western European languages."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char title[kTitleSize] = "Before";
        ModalHost::QueueAnswer(ModalAnswer(IDCANCEL, [&](Dialog d) {
            Type(d, kTitleEdit, c.typed);
            ClickDialogButton(d, IDOK);
            // Runs for the refused title alone. Accepted text has already ended the dialog, and a
            // second button press would follow its end.
            if (!d->endResult) ClickDialogButton(d, IDCANCEL);
        }));
        EXPECT_EQ(TitleDialog(std::span<char, kTitleSize>(title)), c.ok);
        EXPECT_EQ(std::string(title), c.title);
        // Stays empty if no box was shown, which is what the accepted case expects.
        std::string message;
        for (const ModalRecord& r : ModalHost::Shown()) {
            if (r.kind == ModalKind::MessageBox) message = r.text;
        }
        EXPECT_EQ(message, c.message);
        ModalHost::ClearShown();
    }
}

}  // namespace
}  // namespace qm
