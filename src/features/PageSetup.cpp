/*
 * Shows the four margins as text in a dialog and, on OK alone, parses them back into the caller's
 * PageMargins. PageSetupDialog lends its reference to a PageSetupProc on the stack, and the init
 * and command handlers work on that one object, so no result has to be copied out afterwards.
 */
#include "features/PageSetup.h"

#include <string>

#include "platform/Dialogs.h"
#include "shell/Utilities.h"

namespace qm {

namespace {

constexpr int kPageSetupDialog = 14;
constexpr int kLeftEdit = 32;
constexpr int kRightEdit = 33;
constexpr int kTopEdit = 34;
constexpr int kBottomEdit = 35;
// What the classic edit read gives back at most.
constexpr size_t kMarginTextLimit = 255;

class PageSetupProc final : public platform::DialogProc {
public:
    explicit PageSetupProc(PageMargins& margins) : margins_(margins) {}

    bool OnInit(platform::Dialog dialog) override {
        platform::SetDialogItemText(dialog, kLeftEdit, FormatMargin(margins_.left));
        platform::SetDialogItemText(dialog, kTopEdit, FormatMargin(margins_.top));
        platform::SetDialogItemText(dialog, kRightEdit, FormatMargin(margins_.right));
        platform::SetDialogItemText(dialog, kBottomEdit, FormatMargin(margins_.bottom));
        platform::SetDialogFocus(dialog, kLeftEdit);
        CenterOnScreen(dialog);
        return true;
    }

    bool OnCommand(platform::Dialog dialog, int id, int) override {
        // Untouched edits are read back too: a margin of 0.52, shown as 0.5, becomes 0.5 on OK. No
        // entry keeps the dialog open.
        if (id == platform::IDOK) {
            margins_.left = Read(dialog, kLeftEdit);
            margins_.top = Read(dialog, kTopEdit);
            margins_.right = Read(dialog, kRightEdit);
            margins_.bottom = Read(dialog, kBottomEdit);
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
    // Cuts before parsing, so an entry of 300 bytes is judged by its first 255 instead of being
    // refused.
    static double Read(platform::Dialog dialog, int id) {
        std::string text = platform::GetDialogItemText(dialog, id);
        if (text.size() > kMarginTextLimit) text.resize(kMarginTextLimit);
        return ParseMargin(text);
    }

    // The caller's own margins, written only in the OK branch, so Cancel has nothing to undo.
    PageMargins& margins_;
};

}  // namespace

bool PageSetupDialog(PageMargins& margins) {
    PageSetupProc proc(margins);
    return platform::RunDialog(kPageSetupDialog, proc) == platform::IDOK;
}

}  // namespace qm
