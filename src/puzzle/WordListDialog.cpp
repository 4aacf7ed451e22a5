/*
 * Edits a word list in place through a modal dialog. EnterWordList brings the block up to size and
 * lends it to the dialog procedure, which shows the text before the first NUL and writes to the
 * block only on an accepted OK. Refused text keeps the dialog open with the block untouched, and
 * Cancel ends it without writing.
 */
#include "puzzle/WordListDialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Cp1252.h"
#include "engine/WordTable.h"
#include "platform/Dialogs.h"
#include "shell/Utilities.h"

namespace qm {

namespace {

constexpr int kWordListDialog = 101;
constexpr int kWordListEdit = 1000;

class WordListProc final : public platform::DialogProc {
public:
    explicit WordListProc(ByteBlock& block) : block_(block) {}

    bool OnInit(platform::Dialog dialog) override {
        CenterOnScreen(dialog);
        // Without a NUL, std::find gives the block's end and the whole block is shown, so the read
        // stays inside it.
        size_t end = std::find(block_.begin(), block_.end(), uint8_t(0)) - block_.begin();
        platform::SetDialogItemText(dialog, kWordListEdit,
                                    std::string_view(reinterpret_cast<const char*>(block_.data()), end));
        platform::LimitDialogItemText(dialog, kWordListEdit, kMaxWordListText);
        platform::SetDialogFocus(dialog, kWordListEdit);
        return true;
    }

    bool OnCommand(platform::Dialog dialog, int id, int notify) override {
        if (id == kWordListEdit && notify == platform::EN_MAXTEXT) {
            platform::MessageBox(kWordListCutText, "FYI", platform::MB_OK | platform::MB_ICONINFORMATION);
            return true;
        }
        if (id == platform::IDOK) {
            // Kept in Windows-1252: a character it cannot hold is refused rather than lost.
            const Cp1252Text typed = Utf8ToCp1252(platform::GetDialogItemUtf8(dialog, kWordListEdit));
            if (typed.Refused()) {
                platform::MessageBoxUtf8(WordListRefusal(typed.refused), kRefusalCaption, platform::MB_OK);
                platform::SetDialogFocus(dialog, kWordListEdit);
                return true;  // the dialog stays, with what was typed
            }
            const std::string& text = typed.text;
            // One byte is held back for the closing NUL, so a block of 2,048 bytes has room for
            // 2,047; an empty block gives 0 instead of wrapping round.
            size_t room = block_.empty() ? 0 : block_.size() - 1;
            // The edit holds no more than the block; should it, no word is cut in two.
            size_t n = WholeLinesLength(text, room);
            // Clearing first leaves nothing of a longer list behind: where 20 characters stood, a
            // new text of 5 is followed by zeros from byte 5 on.
            std::fill(block_.begin(), block_.end(), uint8_t(0));
            std::memcpy(block_.data(), text.data(), n);
            platform::EndDialog(dialog, platform::IDOK);
            return true;
        }
        if (id == platform::IDCANCEL) {
            platform::EndDialog(dialog, platform::IDCANCEL);
            return true;
        }
        return false;
    }

private:
    ByteBlock& block_;
};

}  // namespace

bool EnterWordList(ByteBlock& block) {
    // Only zeros are added, so the growth, which stays even after Cancel, does not change the
    // text.
    if (block.size() < kWordListBlockSize) block.resize(kWordListBlockSize, 0);
    WordListProc proc(block);
    return platform::RunDialog(kWordListDialog, proc) == platform::IDOK;
}

}  // namespace qm
